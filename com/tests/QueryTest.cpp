// Query reply parsers, their malformed variants and the binary answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MemCom.h"

namespace {

// Builds a canned reply in the shape the query parsers expect: the echo line "CMD <code>
// Received.", the data lines, then "ok". For example, reply("M27", "x\r\n") gives "CMD M27
// Received.\r\nx\r\nok\r\n". The data must carry its own CRLF endings. An empty data string gives
// just the echo and "ok", which is how the binary-answer tests lead into their payload.
std::string reply(const std::string& code, const std::string& data)
{
    return "CMD " + code + " Received.\r\n" + data + "ok\r\n";
}

TEST(Queries, MachineInfoFields)
{
    // The reply sets traps for the parser. "Box Two" has trailing spaces that are trimmed. A later
    // "Machine Type :" line does not replace the type. The MAC value itself contains colons and
    // still comes back whole. A line without a colon is passed over without failing the query.
    MemCom m(reply("M115", "Machine Type: Box Two  \r\nMachine Type : ignored\r\n"
                           "Machine Name: shed\r\nFirmware: v1.2\r\nSN: S9\r\n"
                           "X: 220 Y: 200 Z: 150\r\nTool Count: 2\r\n"
                           "Mac Address:88:A9:A7:90:00:01\r\nno colon\r\n"));
    std::string type, name, fw, sn, mac;
    float x, y, z;
    int tools;
    ASSERT_EQ(m.get_machine_info(type, name, fw, sn, x, y, z, tools, mac, 1000), 0);
    EXPECT_EQ(type, "Box Two");
    EXPECT_EQ(name, "shed");
    EXPECT_EQ(fw, "v1.2");
    EXPECT_EQ(sn, "S9");
    EXPECT_FLOAT_EQ(x, 220);
    EXPECT_FLOAT_EQ(y, 200);
    EXPECT_FLOAT_EQ(z, 150);
    EXPECT_EQ(tools, 2);
    EXPECT_EQ(mac, "88:A9:A7:90:00:01");
    // The query writes exactly one line, with the leading tilde and the CRLF ending.
    EXPECT_EQ(m.written, "~M115\r\n");
}

TEST(Queries, PositionVariants)
{
    // Each case gives one M114 data line and the expected code, and the axis values are checked
    // only when that code is 0. X2 and B may be absent and then read as 0. A line lacking X, Z or
    // A, or one whose X value is empty as in "X:Y:2", returns 13.
    struct Case {
        const char* name;
        std::string line;
        int rc;
        float x1, x2, y, z, a, b;
    } cases[] = {
        {"single x", "X:10.5 Y:20 Z:3.2 A:0 B:0", 0, 10.5f, 0, 20, 3.2f, 0, 0},
        {"two x", "X1:1 X2:2 Y:3 Z:4 A:5", 0, 1, 2, 3, 4, 5, 0},
        {"a and b", "X:1 Y:2 Z:3 A:4 B:6", 0, 1, 0, 2, 3, 4, 6},
        {"no z", "X:1 Y:2 A:4", 13, 0, 0, 0, 0, 0, 0},
        {"no x", "Y:2 Z:3 A:4", 13, 0, 0, 0, 0, 0, 0},
        {"y right after x", "X:Y:2 Z:3 A:4", 13, 0, 0, 0, 0, 0, 0},
        {"no a", "X:1 Y:2 Z:3", 13, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unrelated M17 reply follows the M114 reply. After a failure, unread() of 0 therefore
        // shows the query drops every pending byte, not just the rest of its own reply.
        MemCom m(reply("M114", c.line + "\r\n") + "CMD M17 Received.\r\nok\r\n");
        float x1, x2, y, z, a, b;
        ASSERT_EQ(m.get_current_position(x1, x2, y, z, a, b, 100), c.rc);
        if (c.rc == 0) {
            EXPECT_FLOAT_EQ(x1, c.x1);
            EXPECT_FLOAT_EQ(x2, c.x2);
            EXPECT_FLOAT_EQ(y, c.y);
            EXPECT_FLOAT_EQ(z, c.z);
            EXPECT_FLOAT_EQ(a, c.a);
            EXPECT_FLOAT_EQ(b, c.b);
        } else {
            EXPECT_EQ(m.unread(), 0u); // input cleared
        }
    }
}

TEST(Queries, StatusLines)
{
    MemCom m(reply("M119", "Endstop: X-max:1 Y-max:0 Z-min:1\r\nMachineStatus: READY \r\n"
                           "MoveMode: MOVING\r\nStatus: S:1 L:0 J:2 F:3\r\nLED: 1\r\n"
                           "CurrentFile: a\r\n"));
    int xs, ys, zs, s, l, j, f, led;
    std::string st, mv, file;
    ASSERT_EQ(m.get_machine_status(xs, ys, zs, st, mv, file, s, l, j, f, led, 1000), 0);
    EXPECT_EQ(xs, 1);
    EXPECT_EQ(ys, 0);
    EXPECT_EQ(zs, 1);
    EXPECT_EQ(st, "READY");
    EXPECT_EQ(mv, "MOVING");
    EXPECT_EQ(file, "a");
    EXPECT_EQ(s, 1);
    EXPECT_EQ(j, 2);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(led, 1);

    // Empty CurrentFile and LED values with no Endstop line still return 0. The file comes back
    // empty, while the LED value without digits and the absent end stops come back as -1.
    MemCom empty(reply("M119", "CurrentFile:\r\nLED:\r\n"));
    ASSERT_EQ(empty.get_machine_status(xs, ys, zs, st, mv, file, s, l, j, f, led, 1000), 0);
    EXPECT_EQ(file, "");
    EXPECT_EQ(led, -1);
    EXPECT_EQ(xs, -1);
}

TEST(Queries, BadStatusLineReturns1AndLeavesNothingPending)
{
    // A Status line holding only its S field is malformed, and this query reports that as 1 rather
    // than the 13 the other parsers use.
    MemCom m(reply("M119", "Status: S:1\r\nMachineStatus: READY\r\n") +
             "CMD M17 Received.\r\nok\r\n");
    m.chunk = 4096;
    int xs, ys, zs, s, l, j, f, led;
    std::string st, mv, file;
    EXPECT_EQ(m.get_machine_status(xs, ys, zs, st, mv, file, s, l, j, f, led, 1000), 1);
    // The reply's rest is gone; what the printer sends next is read fresh.
    m.input += "CMD M17 Received.\r\nok\r\n";
    EXPECT_EQ(m.enable_stepper_motor(100), 0);
}

TEST(Queries, Temperatures)
{
    // The six values are T0 current/target, T1 current/target and bed current/target, with T1 read
    // as 0 when absent. The bounds are exact: 2147483647 and -2147483648 pass, while 2147483648
    // and -2147483649 fail. The minimum is written as -2147483647 - 1 because 2147483648 does not
    // fit an int.
    struct Case {
        const char* name;
        std::string line;
        int rc;
        int v[6];
    } cases[] = {
        {"one extruder", "T0:25/0 B:24/0", 0, {25, 0, 0, 0, 24, 0}},
        {"two extruders", "T0:200/210 T1:190/200 B:60/60", 0, {200, 210, 190, 200, 60, 60}},
        {"no t0", "B:24/0", 13, {0, 0, 0, 0, 0, 0}},
        {"no bed", "T0:25/0", 13, {0, 0, 0, 0, 0, 0}},
        {"no slash", "T0:25 B:24", 13, {0, 0, 0, 0, 0, 0}},
        {"no bed slash", "T0:25/0 B:24", 13, {0, 0, 0, 0, 0, 0}},
        // Numbers beyond an int are malformed, never wrapped around.
        {"temperature beyond an int", "T0:99999999999999/0 B:24/0", 13, {0, 0, 0, 0, 0, 0}},
        {"target beyond an int", "T0:200/-2147483649 B:60/60", 13, {0, 0, 0, 0, 0, 0}},
        {"second extruder beyond an int", "T0:200/210 T1:4294967296/200 B:60/60", 13, {0, 0, 0, 0, 0, 0}},
        {"bed target beyond an int", "T0:25/0 B:24/2147483648", 13, {0, 0, 0, 0, 0, 0}},
        {"largest int", "T0:2147483647/-2147483648 B:24/0", 0, {2147483647, -2147483647 - 1, 0, 0, 24, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemCom m(reply("M105", c.line + "\r\n"));
        int v[6];
        ASSERT_EQ(m.get_temp(v[0], v[1], v[2], v[3], v[4], v[5], 100), c.rc);
        if (c.rc == 0) {
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(v[i], c.v[i]) << i;
        }
    }
}

TEST(Queries, PrintProgress)
{
    // Both lines are done/total pairs: bytes from "SD printing byte" and layers from "Layer:".
    MemCom m(reply("M27", "SD printing byte 100/1000\r\nLayer: 3/120\r\n"));
    int d, t, ld, lt;
    ASSERT_EQ(m.get_print_progress(d, t, ld, lt, 100), 0);
    EXPECT_EQ(d, 100);
    EXPECT_EQ(t, 1000);
    EXPECT_EQ(ld, 3);
    EXPECT_EQ(lt, 120);
}

TEST(Queries, ProgressLineWithoutSlashReturns13AtOnce)
{
    for (const char* line : {"SD printing byte 100\r\n", "Layer: 3\r\n"}) {
        SCOPED_TRACE(line);
        // A printer that would never answer again: the query must not wait for "ok".
        MemCom m(reply("M27", line));
        int d, t, ld, lt;
        // The 13 comes from the bad line itself, and unread() of 0 shows the trailing "ok" was
        // dropped rather than left for the next command.
        EXPECT_EQ(m.get_print_progress(d, t, ld, lt, 100000), 13);
        EXPECT_EQ(m.unread(), 0u);
    }
}

// A number beyond its int field makes the reply malformed: the query's malformed-reply
// code, and the rest of the reply dropped so the next command starts clean.
TEST(Queries, NumbersBeyondTheirFieldAreMalformedReplies)
{
    // Fourteen digits, far beyond the 2147483647 an int holds. The light case prefixes a minus
    // sign to cover the negative end.
    const std::string huge = "99999999999999";
    struct Case {
        const char* name;
        std::string input;
        // Each case wraps its own query and locals, because the expected code differs:
        // get_machine_status reports a malformed reply as 1, the others as 13.
        std::function<int(MemCom&)> query;
        int rc;
    } cases[] = {
        {"progress bytes", reply("M27", "SD printing byte " + huge + "/1000\r\n"),
         [](MemCom& m) { int d, t, ld, lt; return m.get_print_progress(d, t, ld, lt, 100000); }, 13},
        {"progress layers", reply("M27", "Layer: 3/" + huge + "\r\n"),
         [](MemCom& m) { int d, t, ld, lt; return m.get_print_progress(d, t, ld, lt, 100000); }, 13},
        {"status field", reply("M119", "Status: S:1 L:0 J:2 F:" + huge + "\r\nMachineStatus: READY\r\n"),
         [](MemCom& m) {
             int xs, ys, zs, s, l, j, f, led;
             std::string st, mv, file;
             return m.get_machine_status(xs, ys, zs, st, mv, file, s, l, j, f, led, 100000);
         }, 1},
        {"end stop", reply("M119", "Endstop: X-max:" + huge + " Y-max:0 Z-min:1\r\nLED: 1\r\n"),
         [](MemCom& m) {
             int xs, ys, zs, s, l, j, f, led;
             std::string st, mv, file;
             return m.get_machine_status(xs, ys, zs, st, mv, file, s, l, j, f, led, 100000);
         }, 1},
        {"light", reply("M119", "LED: -" + huge + "\r\nCurrentFile: a\r\n"),
         [](MemCom& m) {
             int xs, ys, zs, s, l, j, f, led;
             std::string st, mv, file;
             return m.get_machine_status(xs, ys, zs, st, mv, file, s, l, j, f, led, 100000);
         }, 1},
        {"projector", reply("M903", "Projector Status: " + huge + "\r\n"),
         [](MemCom& m) { int st; return m.get_projector_status(st, 100000); }, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemCom m(c.input);
        m.chunk = 4096;
        EXPECT_EQ(c.query(m), c.rc);
        EXPECT_EQ(m.unread(), 0u);
        // enable_stepper_motor must read this fresh reply, so its 0 shows nothing of the broken
        // reply is left in front of it.
        m.input += "CMD M17 Received.\r\nok\r\n";
        EXPECT_EQ(m.enable_stepper_motor(100), 0);
    }
}

TEST(Queries, ExtruderOffsetAndProjector)
{
    // The two replies sit back to back. The second query succeeds only if the first consumed
    // exactly its own reply, up to its "ok".
    MemCom m(reply("M650", "X: 1.5 Y: -2\r\n") + reply("M903", "Projector Status: 1\r\n"));
    float x, y;
    int st;
    ASSERT_EQ(m.get_machine_extrdist(x, y, 100), 0);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, -2.0f);
    ASSERT_EQ(m.get_projector_status(st, 100), 0);
    EXPECT_EQ(st, 1);
    // "Y:" carries no number, and "Projector:" lacks the "Status" key. The failed first query
    // drops the M903 reply queued behind it, so a fresh one is appended before the projector
    // query.
    MemCom bad(reply("M650", "X: 1.5 Y:\r\n") + reply("M903", "Projector: 1\r\n"));
    EXPECT_EQ(bad.get_machine_extrdist(x, y, 100), 13);
    bad.input += reply("M903", "Projector: 1\r\n");
    EXPECT_EQ(bad.get_projector_status(st, 100), 13);
    EXPECT_EQ(st, -1);
}

// Big-endian, most significant byte first: be32(3) gives 00 00 00 03. Each cast keeps only the low
// eight bits of the shifted value.
std::string be32(uint32_t v)
{
    std::string s(4, '\0');
    s[0] = static_cast<char>(v >> 24);
    s[1] = static_cast<char>(v >> 16);
    s[2] = static_cast<char>(v >> 8);
    s[3] = static_cast<char>(v);
    return s;
}

// The answer is a four-byte header and a big-endian name count, then each name as a four-byte
// marker, a big-endian length and its bytes.
std::string list_answer(const std::vector<std::string>& names)
{
    std::string s = "\x44\xAA\xAA\x44" + be32(static_cast<uint32_t>(names.size()));
    for (const std::string& n : names)
        s += "\x3A\x3A\xA3\xA3" + be32(static_cast<uint32_t>(n.size())) + n;
    return s;
}

TEST(FileList, AnswersAndMalformedVariants)
{
    struct Case {
        const char* name;
        std::string answer;
        int rc;
        size_t count;
    } cases[] = {
        {"two names", list_answer({"a.gx", "b.gx"}), 0, 2},
        {"zero count", list_answer({}), 1, 0},
        {"bad magic", "\x44\xAA\xAA\x45" + be32(1), 1, 0},
        {"truncated", list_answer({"a.gx", "b.gx"}).substr(0, 30), 1, 0},
        {"name of 127", list_answer({std::string(127, 'n')}), 0, 1},
        {"name of 128", list_answer({std::string(128, 'n')}), 1, 0},
        {"huge name length", "\x44\xAA\xAA\x44" + be32(1) + "\x3A\x3A\xA3\xA3" + be32(0xFFFFFFF0u), 1, 0},
        {"huge count", "\x44\xAA\xAA\x44" + be32(0xFFFFFFFFu), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemCom m(reply("M661", "") + c.answer);
        // The vector starts with one entry to show that get_file_list appends, and appends nothing
        // on failure. In "truncated", the 30 bytes cover the 8-byte head, the whole first entry
        // (12 bytes, ending at byte 20) and 10 bytes of the second. The count still stays 0. A
        // zero count also fails, and a name length of 128 is refused while 127 is accepted.
        std::vector<std::string> names{"kept"};
        EXPECT_EQ(m.get_file_list(names, 100), c.rc);
        EXPECT_EQ(names.front(), "kept");
        EXPECT_EQ(names.size(), 1 + c.count);
    }
}

TEST(Thumbnail, AnswersAndLengthLimit)
{
    // The answer is four header bytes, a big-endian length, then the image bytes. Length 0
    // succeeds with an empty image. Lengths of 16777217 and 4294967295 are refused, as is a length
    // of 10 with only 3 bytes present.
    const std::string head = "\x2A\x2A\xA2\xA2";
    struct Case {
        const char* name;
        std::string answer;
        int rc;
        std::string image;
    } cases[] = {
        {"three bytes", head + be32(3) + "abc", 0, "abc"},
        {"zero length: no picture", head + be32(0), 0, ""},
        {"bad magic", "\x2A\x2A\xA2\xA3" + be32(3) + "abc", 1, ""},
        {"truncated", head + be32(10) + "abc", 1, ""},
        {"over 16 MiB", head + be32(16u * 1024 * 1024 + 1), 1, ""},
        {"4 GiB", head + be32(0xFFFFFFFFu), 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemCom m(reply("M662", "") + c.answer);
        std::vector<unsigned char> image;
        // Every failure leaves the image empty, and the M662 line carries the file name after one
        // space.
        EXPECT_EQ(m.get_file_info("a.gx", image, 100), c.rc);
        EXPECT_EQ(m.written, "~M662 a.gx\r\n");
        EXPECT_EQ(std::string(image.begin(), image.end()), c.image);
    }
}

} // namespace
