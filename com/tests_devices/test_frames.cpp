// Binary frames, their replies and the firmware update's closing exchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressLog.h"
#include "ScriptCom.h"
#include "com/ComFrame.h"

namespace {

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Builds a reply frame: start byte 0xD5, payload length, payload, then crc8 over the payload only.
// For example, reply({0x01}) gives D5 01 01 5E.
std::string reply(std::initializer_list<int> payload)
{
    std::vector<uint8_t> body;
    for (int v : payload)
        body.push_back(static_cast<uint8_t>(v));
    std::string out = bytes({0xD5, static_cast<int>(body.size())});
    out.append(body.begin(), body.end());
    out.push_back(static_cast<char>(com::frame::crc8(body.data(), body.size())));
    return out;
}

} // namespace

// "123456789" is the usual check input for this CRC. A null pointer with zero length must give 0,
// so the CRC starts from 0.
TEST(Crc8, MatchesTheDallasCheckValues)
{
    const std::string digits = "123456789";
    EXPECT_EQ(com::frame::crc8(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()),
              0xA1);
    const uint8_t one = 0x01;
    EXPECT_EQ(com::frame::crc8(&one, 1), 0x5E);
    EXPECT_EQ(com::frame::crc8(nullptr, 0), 0x00);
}

// The reply is queued first, so send_init finds an accepted status waiting. The request for
// command 1 ends up byte-for-byte the same as the reply with payload 01.
TEST(FrameRequest, InitIsStartLengthCommandAndCrc)
{
    ScriptCom com;
    com.input = reply({0x01});
    EXPECT_EQ(com.send_init(), 0);
    EXPECT_EQ(com.written, bytes({0xD5, 0x01, 0x01, 0x5E}));
}

// The expected layout is start byte, length, command, then the address as two bytes low first when
// it is not negative, then the data when the pointer is non-null and count is positive. The length
// counts command, address and data: 1 + 2 + 16 = 0x13 for the first case. A negative address such
// as -5 drops the address, and a null pointer drops the data whatever the count.
TEST(FrameRequest, LayoutWithAndWithoutAddressAndData)
{
    std::vector<uint8_t> data16(16);
    for (size_t i = 0; i < data16.size(); ++i)
        data16[i] = static_cast<uint8_t>(0xA0 + i);
    struct Case {
        const char* name;
        int address;
        const uint8_t* data;
        int count;
        std::string head; // bytes before the data
    };
    const Case cases[] = {
        {"address and data", 0x0120, data16.data(), 16, bytes({0xD5, 0x13, 0x0D, 0x20, 0x01})},
        {"address only", 0x01FF, nullptr, 16, bytes({0xD5, 0x03, 0x0D, 0xFF, 0x01})},
        {"data only", -1, data16.data(), 16, bytes({0xD5, 0x11, 0x0D})},
        {"address zero, count zero", 0, data16.data(), 0, bytes({0xD5, 0x03, 0x0D, 0x00, 0x00})},
        {"neither", -5, nullptr, 3, bytes({0xD5, 0x01, 0x0D})},
    };
    for (const Case& c : cases) {
        ScriptCom com;
        ASSERT_EQ(com.send_command(13, c.address, c.data, c.count), 0) << c.name;
        std::string expected = c.head;
        if (c.data && c.count > 0)
            expected.append(c.data, c.data + c.count);
        // The CRC covers everything after the start and length bytes, that is command, address and
        // data.
        const auto* body = reinterpret_cast<const uint8_t*>(expected.data()) + 2;
        expected.push_back(static_cast<char>(com::frame::crc8(body, expected.size() - 2)));
        EXPECT_EQ(com.written, expected) << c.name;
    }
    ScriptCom com;
    com.send_command(13, 0x0120, data16.data(), 16);
    // 1 start + 1 length + 1 command + 2 address + 16 data + 1 CRC = 22 bytes.
    EXPECT_EQ(com.written.size(), 22u);
}

// The length byte may reach 253 and no more. With an address, 1 + 2 + 250 = 253 passes and 251
// data bytes make 254, which is refused. Without an address, 1 + 252 = 253 passes and 253 is
// refused. An accepted full frame is 253 + 3 = 256 bytes, and a refused one writes nothing at all.
TEST(FrameRequest, DataBeyondTheFrameIsRefusedUnwritten)
{
    std::vector<uint8_t> data(300, 0x55);
    struct Case {
        int address;
        int count;
        int result;
    };
    const Case cases[] = {{0, 250, 0}, {0, 251, -1}, {-1, 252, 0}, {-1, 253, -1}, {0, 300, -1}};
    for (const Case& c : cases) {
        ScriptCom com;
        EXPECT_EQ(com.send_command(13, c.address, data.data(), c.count), c.result)
            << c.address << " " << c.count;
        if (c.result == 0) {
            EXPECT_EQ(com.written.size(), 256u);
            EXPECT_EQ(static_cast<uint8_t>(com.written[1]), 253);
        } else {
            EXPECT_TRUE(com.written.empty());
        }
    }
}

// The same write failure is reported differently by caller: send_command returns -1, while
// send_init and write_eeprom return 1.
TEST(FrameRequest, FailedWriteGivesMinusOneAndInitOne)
{
    ScriptCom com;
    com.write_fail = com::COM_TIMEOUT;
    EXPECT_EQ(com.send_command(1, -1, nullptr, 0), -1);
    EXPECT_EQ(com.send_init(), 1);
    unsigned char data[2] = {1, 2};
    EXPECT_EQ(com.write_eeprom(0, data, 2), 1);
}

// Status bytes 01, 06, 81 and 86 are accepted, and a status-81 reply may carry extra data. Any
// other status, a flipped CRC bit or a zero length gives -1. Bytes before the 0xD5 start are
// skipped. The "cut short" case promises three payload bytes but delivers one, so the parse fails
// once input runs out.
TEST(FrameReply, StatusCrcAndLengthDecideTheResult)
{
    std::string bad_crc = reply({0x06});
    bad_crc.back() = static_cast<char>(bad_crc.back() ^ 0x40);
    struct Case {
        const char* name;
        std::string input;
        int result;
    };
    const Case cases[] = {
        {"status 01", reply({0x01}), 0},
        {"status 06", reply({0x06}), 0},
        {"status 81", reply({0x81, 7, 8}), 0},
        {"status 86", reply({0x86}), 0},
        {"refusing status 02", reply({0x02}), -1},
        {"status 00", reply({0x00}), -1},
        {"bad crc", bad_crc, -1},
        {"zero length", bytes({0xD5, 0x00, 0x00}), -1},
        {"noise before the start", "ok\r\n\x01" + reply({0x06}), 0},
        {"nothing", "", -1},
        {"cut short", bytes({0xD5, 0x03, 0x01}), -1},
    };
    for (const Case& c : cases) {
        ScriptCom com;
        com.input = c.input;
        EXPECT_EQ(com.parse_response(), c.result) << c.name;
    }
}

// The request is command 0x0C, address 0x40 low byte first, then a count byte of 3, making the
// length 4. The reply's first payload byte is the status and the next three are copied into the
// buffer.
TEST(FrameReply, ReadEepromCopiesTheReplyData)
{
    ScriptCom com;
    com.input = reply({0x01, 0x10, 0x20, 0x30});
    unsigned char buffer[3] = {};
    EXPECT_EQ(com.read_eeprom(0x40, buffer, 3), 0);
    EXPECT_EQ(com.written.substr(0, 6), bytes({0xD5, 0x04, 0x0C, 0x40, 0x00, 0x03}));
    EXPECT_EQ(buffer[0], 0x10);
    EXPECT_EQ(buffer[2], 0x30);
}

// update_firmware first uploads the file, which passes the extra string through. It then writes
// "~M600\r\n" and needs three lines in order: the M600 echo, exactly "succeed", then "ok". Any
// other line gives 13 after one buffer clear. Silence gives COM_TIMEOUT and no clear. Progress
// receives a single 100 only on success.
TEST(UpdateFirmware, AcceptsOnlyTheExactConfirmation)
{
    struct Case {
        const char* name;
        std::string replies;
        int result;
    };
    const Case cases[] = {
        {"confirmed", "CMD M600 Received.\r\nsucceed\r\nok\r\n", 0},
        {"trailing point", "CMD M600 Received.\r\nsucceed.\r\nok\r\n", 13},
        {"trailing space", "CMD M600 Received.\r\nsucceed \r\nok\r\n", 13},
        {"other echo", "CMD M601 Received.\r\nsucceed\r\nok\r\n", 13},
        {"no ok", "CMD M600 Received.\r\nsucceed\r\nerror\r\n", 13},
        {"silence after the echo", "CMD M600 Received.\r\n", com::COM_TIMEOUT},
    };
    for (const Case& c : cases) {
        ScriptCom com;
        com.input = c.replies;
        Progress progress;
        EXPECT_EQ(com.update_firmware("fw.bin", "0:/sys/fw.bin", &Progress::record, &progress,
                                      "abc", 100),
                  c.result)
            << c.name;
        EXPECT_EQ(com.written, "~M600\r\n") << c.name;
        EXPECT_EQ(com.sent_extra, "abc");
        EXPECT_EQ(progress.percents == std::vector<int>{100}, c.result == 0) << c.name;
        EXPECT_EQ(com.clear_calls, c.result == 13 ? 1 : 0) << c.name;
    }
}

// The upload's own code is returned, and M600 is never written after a failed upload.
TEST(UpdateFirmware, UploadFailurePassesThroughWithoutM600)
{
    for (int code : {com::COM_CANCELED, com::COM_OUT_OF_SPACE, com::COM_FILE_FAILURE}) {
        ScriptCom com;
        com.send_file_result = code;
        EXPECT_EQ(com.update_firmware("a", "b", nullptr, nullptr, "", 100), code);
        EXPECT_TRUE(com.written.empty());
    }
}
