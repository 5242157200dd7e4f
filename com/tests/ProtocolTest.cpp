// The text exchange, line splitting, command bytes and the small helpers, over the
// in-memory transport.
#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <map>
#include <set>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "MemCom.h"

namespace {

// Good reply to M17 (enable_stepper_motor): an echo line naming the code, then a bare "ok" line;
// appended elsewhere as a known-good reply.
const std::string kOk = "CMD M17 Received.\r\nok\r\n";

// Matching is exact: a trailing space, a missing point, another code or "ok" in place of the echo
// each give 13, while LF alone is accepted as a line end.
TEST(Exchange, ExactEchoAndOkSucceedAndNearMissesFailWith13)
{
    struct Case {
        const char* name;
        std::string reply;
        int rc;
    } cases[] = {
        {"exact", "CMD M17 Received.\r\nok\r\n", 0},
        {"lf only", "CMD M17 Received.\nok\n", 0},
        {"echo trailing space", "CMD M17 Received. \r\nok\r\n", 13},
        {"echo without point", "CMD M17 Received\r\nok\r\n", 13},
        {"other code", "CMD M18 Received.\r\nok\r\n", 13},
        {"ok trailing space", "CMD M17 Received.\r\nok \r\n", 13},
        {"ok where echo", "ok\r\n", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The garbage line and the spare reply leave input behind after a failed exchange, so the
        // retry below gets the freshly appended kOk first only if that leftover was discarded.
        MemCom m(c.reply + "garbage\r\n" + kOk);
        EXPECT_EQ(m.enable_stepper_motor(100), c.rc);
        if (c.rc == 13) {
            // Pending input is dropped, so the next command starts clean.
            m.input += kOk;
            EXPECT_EQ(m.enable_stepper_motor(100), 0);
        }
    }
}

// No input and no closed peer, so every read reports 9 (silence).
TEST(Exchange, SilenceTimesOut)
{
    MemCom m;
    EXPECT_EQ(m.enable_stepper_motor(100), 9);
    // The command is written in full before the wait: "~", the code, then CRLF.
    EXPECT_EQ(m.written, "~M17\r\n");
}

// size is the destination size and a line must be shorter than it: 127 bytes fit in 128, 128 give
// 12. Only LF ends a line, and CR is removed only when it sits directly before LF.
TEST(LineSplitting, LineEndsAndBoundaries)
{
    struct Case {
        const char* name;
        std::string input;
        int size;
        int rc;
        std::string line;
    } cases[] = {
        {"crlf", "abc\r\nx", 128, 0, "abc"},
        {"lf", "abc\nx", 128, 0, "abc"},
        {"lone cr stays", "a\rb\n", 128, 0, "a\rb"},
        {"empty line", "\r\n", 128, 0, ""},
        {"127 bytes fit", std::string(127, 'a') + "\n", 128, 0, std::string(127, 'a')},
        {"128 bytes do not", std::string(128, 'a') + "\n", 128, 12, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemCom m(c.input);
        char buf[256];
        int len = -1;
        // ASSERT, so the else branch runs only after the expected result code.
        ASSERT_EQ(m.com_readline(buf, c.size, len, 100), c.rc);
        if (c.rc == 0) {
            EXPECT_EQ(std::string(buf, static_cast<size_t>(len)), c.line);
        } else {
            // The line stays buffered: a larger destination gets it.
            EXPECT_EQ(m.com_readline(buf, 256, len, 100), 0);
            // Length 128 shows that the over-long line was kept whole, neither cut nor dropped.
            EXPECT_EQ(len, 128);
        }
    }
}

// Both lines arrive in one recv_some, and the second line has to come from the buffer without
// another transport read.
TEST(LineSplitting, TwoRepliesInOneReadNeedOneTransportRead)
{
    MemCom m("CMD M17 Received.\r\nok\r\n");
    EXPECT_EQ(m.enable_stepper_motor(100), 0);
    EXPECT_EQ(m.reads, 1);
}

TEST(LineSplitting, ReplyInPiecesIsJoined)
{
    MemCom m("CMD M17 Received.\r\nok\r\n");
    m.chunk = 1;
    EXPECT_EQ(m.enable_stepper_motor(100), 0);
    // With chunk 1 every byte costs one read: the 23-byte reply takes 23 reads, and its pieces
    // must still form the two lines.
    EXPECT_EQ(m.reads, static_cast<int>(m.input.size()));
}

// The large timeout means any wait for more data would make the test slow; a closed peer must end
// the read with 1 instead of handing back the partial line.
TEST(LineSplitting, PartialLineThenClosedPeerReturns1AtOnce)
{
    MemCom m("CMD M17 Rec");
    m.peer_closed = true;
    char buf[128];
    int len = 0;
    EXPECT_EQ(m.com_readline(buf, 128, len, 100000), 1);
}

// Same partial line, but the peer is silent (9), so the read ends as a timeout instead of a close.
TEST(LineSplitting, PartialLineThenSilenceTimesOut)
{
    MemCom m("CMD M17 Rec");
    char buf[128];
    int len = 0;
    EXPECT_EQ(m.com_readline(buf, 128, len, 100), 9);
}

// 5000 bytes with no LF: once the 128-byte destination cannot hold a line, the read gives 12.
TEST(LineSplitting, FullBufferWithoutLineEndReturns12)
{
    MemCom m(std::string(5000, 'x'));
    char buf[128];
    int len = 0;
    EXPECT_EQ(m.com_readline(buf, 128, len, 100), 12);
}

// Command text of each control command, byte for byte.
TEST(Commands, BytesWritten)
{
    // Each case runs one command against a reply echoing its code and checks the text sent. Only
    // flagged axes appear ("G28 X Z", a bare "G1"), floats get three decimals (0.1f gives
    // "Z0.100", -2.0f gives "Y-2.000"), and set_extruder_temp(false, ...) sends T1 while
    // set_current_extruder(true, ...) sends T0.
    struct Case {
        const char* name;
        std::string code;
        std::string sent;
        // The call under test, returning its result code.
        int (*run)(MemCom&);
    } cases[] = {
        {"homing none", "G28", "~G28\r\n", [](MemCom& m) { return m.homing(false, false, false, 100); }},
        {"homing x z", "G28", "~G28 X Z\r\n", [](MemCom& m) { return m.homing(true, false, true, 100); }},
        {"jog z", "G1", "~G1 Z0.100\r\n",
         [](MemCom& m) { return m.jog(false, false, true, false, false, 0, 0, 0.1f, 0, 0, 100); }},
        {"jog none", "G1", "~G1\r\n",
         [](MemCom& m) { return m.jog(false, false, false, false, false, 0, 0, 0, 0, 0, 100); }},
        {"extrdist", "M612", "~M612 X1.500 Y-2.000\r\n",
         [](MemCom& m) { return m.set_machine_extrdist(true, true, 1.5f, -2.0f, 100); }},
        {"extruder temp", "M104", "~M104 S210 T1\r\n",
         [](MemCom& m) { return m.set_extruder_temp(false, 210, 100); }},
        {"current extruder", "M108", "~M108 T0\r\n",
         [](MemCom& m) { return m.set_current_extruder(true, 100); }},
        {"led", "M146", "~M146 r255 g0 b0 F1\r\n",
         [](MemCom& m) { return m.set_led_color(255, 0, 0, 1, 100); }},
        {"platform", "M140", "~M140 S60\r\n", [](MemCom& m) { return m.set_platform_temp(60, 100); }},
        {"extrcnt", "M611", "~M611 S2\r\n", [](MemCom& m) { return m.set_machine_extrcnt(2, 100); }},
        {"name", "M610", "~M610 box\r\n", [](MemCom& m) { return m.set_machine_name("box", 100); }},
        {"g92", "G92", "~G92 X1.000 E2.000\r\n",
         [](MemCom& m) { return m.set_coordinate(true, false, false, true, 1, 0, 0, 2, 100); }},
        {"pause", "M25", "~M25\r\n", [](MemCom& m) { return m.pause_print(100); }},
        {"continue", "M24", "~M24\r\n", [](MemCom& m) { return m.continue_print(100); }},
        {"abort", "M26", "~M26\r\n", [](MemCom& m) { return m.abort_print(100); }},
        {"fan on", "M106", "~M106\r\n", [](MemCom& m) { return m.start_fan(100); }},
        {"fan off", "M107", "~M107\r\n", [](MemCom& m) { return m.stop_fan(100); }},
        {"stop jog", "M112", "~M112\r\n", [](MemCom& m) { return m.stop_jog(100); }},
        {"gray", "M904", "~M904 7\r\n", [](MemCom& m) { return m.show_gray_picture(7, 100); }},
        {"speed", "M663", "~M663 S120\r\n", [](MemCom& m) { return m.set_print_speed_percentage(120, 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The echo is built from c.code, so a command that wrote another code would fail its echo
        // check with 13.
        MemCom m("CMD " + c.code + " Received.\r\nok\r\n");
        EXPECT_EQ(c.run(m), 0);
        EXPECT_EQ(m.written, c.sent);
    }
}

// jog_to sends G90, the move, then G91, and each of the three needs its own echo and ok.
TEST(Commands, JogToWrapsTheMoveInAbsoluteMode)
{
    MemCom m("CMD G90 Received.\r\nok\r\nCMD G1 Received.\r\nok\r\nCMD G91 Received.\r\nok\r\n");
    EXPECT_EQ(m.jog_to(true, false, false, false, false, 5, 0, 0, 0, 0, 100), 0);
    EXPECT_EQ(m.written, "~G90\r\n~G1 X5.000\r\n~G91\r\n");

    // The second echo names G2 while G1 was sent, so the move fails with 13 and G91 is never
    // written: the sequence stops at the first failed step.
    MemCom bad("CMD G90 Received.\r\nok\r\nCMD G2 Received.\r\nok\r\n");
    EXPECT_EQ(bad.jog_to(true, false, false, false, false, 5, 0, 0, 0, 0, 100), 13);
    EXPECT_EQ(bad.written, "~G90\r\n~G1 X5.000\r\n");
}

TEST(Commands, ArgumentChecksSendNothing)
{
    MemCom m(kOk);
    // A negative fourth value and a speed of 0 are refused with 2 before anything is written.
    EXPECT_EQ(m.check_size(1, 2, 3, -1, 100), 2);
    EXPECT_EQ(m.set_print_speed_percentage(0, 100), 2);
    EXPECT_EQ(m.written, "");
    // check_size expects a bare "ok" with no echo line; the M118 echo that other commands need
    // makes it fail with 13 below.
    MemCom ok("ok\r\n");
    EXPECT_EQ(ok.check_size(1, 2, 3, 4, 100), 0);
    EXPECT_EQ(ok.written, "~M118 X1 Y2 Z3 T4\r\n");
    MemCom echo("CMD M118 Received.\r\nok\r\n");
    EXPECT_EQ(echo.check_size(1, 2, 3, 4, 100), 13);
}

// A command line must stay under 128 bytes and hold no CR, LF or NUL, or the call returns 2 and
// writes nothing, so an argument like "a\n~M26" cannot add a second command line.
TEST(Commands, NamesThatCannotFormOneLineAreRefusedUnsent)
{
    // "~M610 " is 6 bytes, plus 119 name bytes plus CRLF makes 127, the longest allowed; one more
    // name byte makes 128 and is refused.
    const std::string longest_name(119, 'n');
    // "~M23 " is 5 bytes, plus 120 path bytes plus CRLF also makes 127.
    const std::string longest_path(120, 'p');
    struct Case {
        const char* name;
        int (*run)(MemCom&, const std::string&);
        std::string arg;
        int rc;
    } cases[] = {
        {"name fits", [](MemCom& m, const std::string& a) { return m.set_machine_name(a, 100); }, longest_name, 0},
        {"name too long", [](MemCom& m, const std::string& a) { return m.set_machine_name(a, 100); }, longest_name + "n", 2},
        {"name with lf", [](MemCom& m, const std::string& a) { return m.set_machine_name(a, 100); }, "a\n~M26", 2},
        {"name with cr", [](MemCom& m, const std::string& a) { return m.set_machine_name(a, 100); }, "a\rb", 2},
        {"name with nul", [](MemCom& m, const std::string& a) { return m.set_machine_name(a, 100); }, std::string("a\0b", 3), 2},
        {"path fits", [](MemCom& m, const std::string& a) { return m.start_remote_print(a, 100); }, longest_path, 0},
        {"path too long", [](MemCom& m, const std::string& a) { return m.start_remote_print(a, 100); }, longest_path + "p", 2},
        {"path with lf", [](MemCom& m, const std::string& a) { return m.start_remote_print(a, 100); }, "x\n~M26", 2},
        {"upload path with lf", [](MemCom& m, const std::string& a) { return m.start_print("/dev/null", a, nullptr, nullptr, "", 100); }, "x\n~M26", 2},
        {"thumbnail name with cr", [](MemCom& m, const std::string& a) { std::vector<unsigned char> img; return m.get_file_info(a, img, 100); }, "x\r~M26", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemCom m("CMD M610 Received.\r\nok\r\n");
        // Path cases meant to succeed swap in the M23 reply that start_remote_print needs, with
        // its "File opened" and "File selected" lines.
        if (c.rc == 0 && std::string(c.name).rfind("path", 0) == 0)
            m.input = "CMD M23 Received.\r\nFile opened: x Size: 1\r\nFile selected\r\nok\r\n";
        EXPECT_EQ(c.run(m, c.arg), c.rc);
        // Refused calls must write nothing; accepted ones must keep every written line under 128
        // bytes.
        if (c.rc == 2)
            EXPECT_EQ(m.written, "");
        else
            EXPECT_LT(m.written.size(), 128u);
    }
}

// start_remote_print needs both a "File opened" line and a "File selected" line before ok; "open
// failed" or a missing selected line gives 13. Text after "File selected" is still accepted, and
// the command is written in every case.
TEST(Commands, RemotePrintNeedsOpenedAndSelectedLines)
{
    struct Case {
        const char* name;
        std::string reply;
        int rc;
    } cases[] = {
        {"details", "CMD M23 Received.\r\nFile opened: a.gx Size: 9\r\nFile selected x\r\nok\r\n", 0},
        {"open failed", "CMD M23 Received.\r\nopen failed, File: a.gx\r\nok\r\n", 13},
        {"no selected", "CMD M23 Received.\r\nFile opened: a\r\nok\r\n", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemCom m(c.reply);
        EXPECT_EQ(m.start_remote_print("a.gx", 100), c.rc);
        EXPECT_EQ(m.written, "~M23 a.gx\r\n");
    }
}

TEST(Helpers, ErrorTexts)
{
    // Only some codes have a text; COM_CONTROL_FAILED, 18 and -1 give nullptr, so callers check
    // for null before printing.
    EXPECT_STREQ(com::Com::error_str(com::COM_CMD_FAILURE), "printer execute command failure");
    EXPECT_STREQ(com::Com::error_str(com::COM_SUCCESS), "success");
    EXPECT_EQ(com::Com::error_str(com::COM_CONTROL_FAILED), nullptr);
    EXPECT_EQ(com::Com::error_str(static_cast<com::com_errno>(18)), nullptr);
    EXPECT_EQ(com::Com::error_str(static_cast<com::com_errno>(-1)), nullptr);
}

TEST(Helpers, AtofReadsPrinterNumbers)
{
    // Atof skips leading spaces, takes a sign and an exponent, stops at the first character that
    // cannot continue a number ("+20.25 Y" gives 20.25), and gives 0 when no number starts the
    // text ("X").
    EXPECT_FLOAT_EQ(com::Atof("  -1.5e2"), -150.0f);
    EXPECT_FLOAT_EQ(com::Atof("X"), 0.0f);
    EXPECT_FLOAT_EQ(com::Atof("3."), 3.0f);
    EXPECT_FLOAT_EQ(com::Atof("+20.25 Y"), 20.25f);
}

TEST(Helpers, Crc32OfCheckString)
{
    MemCom m;
    // 0xCBF43926 is the standard CRC-32 check value for "123456789"; empty input gives 0.
    EXPECT_EQ(m.crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(m.crc32("", 0), 0u);
    char path[] = "/tmp/comcrcXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // 100003 is not a power of two, so a file read in fixed-size pieces ends on a partial piece,
    // and the file's checksum must still equal the one-call value.
    std::string data(100003, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 131 + 7);
    ASSERT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    close(fd);
    unsigned crc = 0;
    EXPECT_TRUE(m.check_crc32(path, crc));
    EXPECT_EQ(crc, m.crc32(data.data(), static_cast<int>(data.size())));
    unlink(path);
    // For a missing file check_crc32 returns false and must leave crc as it was; 42 shows any
    // write.
    unsigned untouched = 42;
    EXPECT_FALSE(m.check_crc32("/nonexistent/file", untouched));
    EXPECT_EQ(untouched, 42u);
}

// A scratch folder removed with its files when the test ends.
struct ScratchDir {
    std::string path;
    ScratchDir()
    {
        char tmpl[] = "/tmp/comlogXXXXXX";
        // mkdtemp fills in the XXXXXX of tmpl and returns it; path takes a copy before tmpl goes
        // out of scope.
        path = mkdtemp(tmpl);
    }
    ~ScratchDir()
    {
        // The path is in single quotes for the shell, and the command's result is ignored.
        std::string cmd = "rm -rf '" + path + "'";
        (void)!system(cmd.c_str());
    }
};

// Whole file as bytes; a file that cannot be opened gives an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Two objects that get the same log path must both append to that one file without losing each
// other's lines.
TEST(Log, TwoConnectionsInOneSecondKeepBothLogs)
{
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    std::unique_ptr<MemCom> a, b;
    // Retry across a second boundary: the point is two objects sharing one name.
    do {
        a = std::make_unique<MemCom>(kOk, dir, true);
        b = std::make_unique<MemCom>(kOk, dir, true);
    } while (a->log_path() != b->log_path());
    a->com_log("first connection line");
    b->com_log("second connection line");
    a->com_log("first again");
    std::string path = a->log_path();
    // Destroying both objects before reading, so slurp sees every line they wrote.
    a.reset();
    b.reset();
    std::string text = slurp(path);
    EXPECT_NE(text.find("first connection line\n"), std::string::npos);
    EXPECT_NE(text.find("second connection line\n"), std::string::npos);
    EXPECT_NE(text.find("first again\n"), std::string::npos);
}

TEST(Log, UnwritableFolderThrows)
{
    // With logging on, a folder that cannot be reached makes the constructor throw; with logging
    // off the folder is never used.
    EXPECT_THROW(MemCom(std::string(), "/nonexistent/folder", true), std::runtime_error);
    EXPECT_NO_THROW(MemCom(std::string(), "/nonexistent/folder", false));
}

// clear_log removes only files named "libcom-...log" older than the limit (86400 s): the two-day
// "libcom-old.log" goes, the one-minute one stays, and "libcom-x.log.bak" and "other.log" stay
// despite their age.
TEST(Log, ClearLogDeletesOnlyOldLibraryLogs)
{
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    auto touch = [&](const std::string& name, time_t age) {
        std::string p = dir + "/" + name;
        std::ofstream(p) << "x";
        // Sets both access and modification times back by age seconds, so each file's age comes
        // from its timestamp alone.
        utimbuf t{time(nullptr) - age, time(nullptr) - age};
        utime(p.c_str(), &t);
        return p;
    };
    std::string old_log = touch("libcom-old.log", 2 * 86400);
    std::string young = touch("libcom-young.log", 60);
    std::string other = touch("libcom-x.log.bak", 2 * 86400);
    std::string foreign = touch("other.log", 2 * 86400);
    EXPECT_EQ(com::Com::clear_log(dir, 86400), 0);
    EXPECT_NE(access(old_log.c_str(), F_OK), 0);
    EXPECT_EQ(access(young.c_str(), F_OK), 0);
    EXPECT_EQ(access(other.c_str(), F_OK), 0);
    EXPECT_EQ(access(foreign.c_str(), F_OK), 0);
    // A folder that cannot be read gives -1.
    EXPECT_EQ(com::Com::clear_log("/nonexistent/folder", 1), -1);
}

// Sizes of this library's logs in dir, by file name.
std::map<std::string, long> logSizes(const std::string& dir)
{
    std::map<std::string, long> sizes;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            struct stat st;
            // Counts every entry whose name starts with "libcom", including the other connection's
            // open log; entries that stat cannot read are skipped.
            if (name.rfind("libcom", 0) == 0 && stat((dir + "/" + name).c_str(), &st) == 0)
                sizes[name] = long(st.st_size);
        }
        closedir(d);
    }
    return sizes;
}

// With limits of 1000 and 3000, each log goes on in a new file after about 1000 bytes, and the
// folder total must come back to about 3000 bytes while the log still open by another connection
// is kept.
TEST(Log, LongLogGoesOnInNewFilesAndTheFolderKeepsToItsTotal)
{
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    auto plant = [&](const std::string& name, size_t bytes, time_t age) {
        const std::string p = dir + "/" + name;
        std::ofstream(p) << std::string(bytes, 'x');
        utimbuf t{time(nullptr) - age, time(nullptr) - age};
        utime(p.c_str(), &t);
        return p;
    };
    // Two planted logs of 1500 bytes each already reach the 3000-byte total; ages of 300 s and 200
    // s make them older than the new logs but younger than the other connection's file.
    const std::string oldest = plant("libcom-2024-01-01_10-00-00.log", 1500, 300);
    const std::string older = plant("libcom-2024-01-01_11-00-00.log", 1500, 200);
    com::Com::set_log_limits(1000, 3000);
    // Another connection writing the oldest log of all: never deleted under it.
    auto other = std::make_unique<MemCom>(kOk, dir, true);
    other->com_log("the other connection");
    // Backdating the other connection's open log to 400 s makes it the oldest in the folder, so
    // removal by age alone would take it first; the test expects it kept.
    utimbuf t{time(nullptr) - 400, time(nullptr) - 400};
    utime(other->log_path().c_str(), &t);

    MemCom m(kOk, dir, true);
    const std::string first = m.log_path();
    const std::string line(90, 'a');
    std::set<std::string> paths{first};
    // 40 lines of 91 bytes (90 plus the newline) come to 3640 bytes, so with a 1000-byte limit at
    // least three files are expected.
    for (int i = 0; i < 40; ++i) {
        m.com_log(line.c_str());
        paths.insert(m.log_path());
    }
    EXPECT_GE(paths.size(), 3u) << "a new file each 1000 bytes";
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        EXPECT_EQ(p.rfind(dir + "/libcom-", 0), 0u);
        EXPECT_EQ(p.substr(p.size() - 4), ".log");
    }
    // No file of the connection grows far past the limit: it goes on in the next.
    const std::map<std::string, long> sizes = logSizes(dir);
    long total = 0;
    for (const auto& entry : sizes) {
        total += entry.second;
        // A file may pass 1000 by the line that crosses the limit; 200 leaves room for that line.
        EXPECT_LT(entry.second, 1000 + 200) << entry.first;
    }
    // The sweep after the last roll kept the folder to 3000 bytes; the live file grew since.
    EXPECT_LE(total, 3000 + long(slurp(m.log_path()).size()));
    EXPECT_NE(access(other->log_path().c_str(), F_OK), -1);
    EXPECT_EQ(access(oldest.c_str(), F_OK), -1);
    EXPECT_EQ(access(older.c_str(), F_OK), -1);
    // The newest lines are in the live file.
    EXPECT_NE(slurp(m.log_path()).find(line + "\n"), std::string::npos);
    // The limits are set through a static call and would otherwise carry into later tests in the
    // same process.
    com::Com::set_log_limits(com::Com::kLogFileBytes, com::Com::kLogTotalBytes);
}

} // namespace
