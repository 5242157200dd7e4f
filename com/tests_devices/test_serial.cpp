// The serial transport against the simulated controller behind a pseudo-terminal.
#include <gtest/gtest.h>

#include <termios.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "SerialPrinter.h"
#include "com/ComSerial.h"

namespace {

using Clock = std::chrono::steady_clock;

long ms_since(Clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Each test gets a fresh simulated printer behind a pseudo-terminal and an unopened ComSerial on
// its path. SetUp asserts that the simulator started so no test runs against a missing port.
class SerialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(printer.start());
        port = std::make_unique<com::ComSerial>(printer.path(), "", false);
    }
    // Polls until the simulator has seen the given number of bytes. The 30 s cap turns a lost
    // write into a failed check later instead of a hang.
    void wait_received(size_t bytes)
    {
        const auto start = Clock::now();
        while (printer.received().size() < bytes && ms_since(start) < 30000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing
    }
    sim::SerialPrinter printer;
    std::unique_ptr<com::ComSerial> port;
};

} // namespace

// get_com_stat reads 1 while the port is closed and 0 while it is open. The second connect asks
// for take-over, yet the simulator receives nothing.
TEST_F(SerialTest, ConnectOpensOnceAndReportsState)
{
    EXPECT_EQ(port->get_com_stat(), 1);
    ASSERT_EQ(port->connect(1000, false, false), 0);
    EXPECT_EQ(port->get_com_stat(), 0);
    EXPECT_EQ(port->connect(1000, true, false), 0); // already open: nothing sent
    EXPECT_EQ(printer.received(), "");
    EXPECT_EQ(port->disconnect(), 0);
    EXPECT_EQ(port->get_com_stat(), 1);
}

// Take-over writes "~M601 S0\r\n". When the simulator refuses control, connect returns
// COM_CMD_FAILURE and leaves the port closed again. A path that cannot be opened gives
// COM_CONNECT_FAILURE and also leaves the state at 1.
TEST_F(SerialTest, TakeOverSucceedsOrClosesThePort)
{
    ASSERT_EQ(port->connect(1000, true, false), 0);
    EXPECT_EQ(printer.received(), "~M601 S0\r\n");
    port->disconnect();

    printer.set_refuse_control(true);
    EXPECT_EQ(port->connect(1000, true, false), com::COM_CMD_FAILURE);
    EXPECT_EQ(port->get_com_stat(), 1);

    com::ComSerial missing("/nonexistent/tty-port", "", false);
    EXPECT_EQ(missing.connect(1000, false, false), com::COM_CONNECT_FAILURE);
    EXPECT_EQ(missing.get_com_stat(), 1);
}

TEST_F(SerialTest, PortIsRawEightN1At115200)
{
    ASSERT_EQ(port->connect(1000, false, false), 0);
    // A second descriptor on the same pty reads back the terminal settings the port applied,
    // because termios settings belong to the terminal, not to one descriptor.
    int fd = ::open(printer.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    ::close(fd);
    // Raw mode: no line editing, echo, signal keys, CR/NL translation, software flow control,
    // stripping or output processing. Characters are 8 bits with no parity and one stop bit. The
    // receiver is on, modem lines are ignored and the line hangs up on close.
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
    EXPECT_EQ(tio.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_NE(tio.c_cflag & CREAD, 0u);
    EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
    EXPECT_NE(tio.c_cflag & HUPCL, 0u);
    // With VMIN 1 and VTIME 10, a read waits for at least one byte, then ends after one second
    // (ten tenths) of quiet between bytes.
    EXPECT_EQ(tio.c_cc[VMIN], 1);
    EXPECT_EQ(tio.c_cc[VTIME], 10);
    // The pty keeps the speed it is given.
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B115200));
    // Hardware flow control is checked on the settings make_port_settings builds, not on the pty
    // read back above.
    termios wanted{};
    com::ComSerial::make_port_settings(wanted);
    EXPECT_NE(wanted.c_cflag & CRTSCTS, 0u);
}

TEST_F(SerialTest, BytesPassUnchangedBothWaysWithoutEcho)
{
    ASSERT_EQ(port->connect(1000, false, false), 0);
    // The output holds characters a cooked terminal would act on: ^C, XON, XOFF, ^Z, DEL and bare
    // LF and CR. The length is given explicitly so the string keeps all 13 bytes.
    const std::string out("line\r\n\x03\x11\x13\x1a\x7f\n\r", 13);
    int written = 0;
    ASSERT_EQ(port->com_write(out.data(), static_cast<int>(out.size()), written, 1000), 0);
    EXPECT_EQ(written, static_cast<int>(out.size()));
    wait_received(out.size());
    // A window for stray bytes to show: they could only come late, never wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(printer.received(), out);

    // The input contains a NUL, so the explicit length of 11 keeps the literal from ending at it.
    const std::string in("ok\r\n\x03\x04\x11\x1a\r\x00\xff", 11);
    printer.send_raw(in);
    std::string got;
    char buf[64];
    // Keeps reading because one read may return only part of what was sent.
    while (got.size() < in.size()) {
        int n = 0;
        ASSERT_EQ(port->com_read(buf, sizeof buf, n, 1000), 0);
        got.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, in);
    // A window for an echo to show: it could only come late, never wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(printer.received(), out); // nothing of the input came back
}

// The first read returns the 3 waiting bytes though 8 were asked for. With nothing waiting, a 300
// ms read waits out its whole time-out and sets got to 0. A zero time-out checks once and returns
// COM_TIMEOUT at once.
TEST_F(SerialTest, ReadReturnsWhatIsWaiting)
{
    ASSERT_EQ(port->connect(1000, false, false), 0);
    printer.send_raw("abc");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // pacing: the read waits for them anyway
    char buf[8];
    int got = 0;
    EXPECT_EQ(port->com_read(buf, 8, got, 1000), 0);
    EXPECT_EQ(got, 3);
    auto start = Clock::now();
    EXPECT_EQ(port->com_read(buf, 8, got, 300), com::COM_TIMEOUT);
    EXPECT_EQ(got, 0);
    EXPECT_GE(ms_since(start), 290);
    start = Clock::now();
    EXPECT_EQ(port->com_read(buf, 8, got, 0), com::COM_TIMEOUT); // no wait at all
    EXPECT_LT(ms_since(start), 250);  // well short of the 300 ms wait above
    // Once the bytes have come through the terminal, a read without a wait returns them.
    printer.send_raw("xy");
    start = Clock::now();
    int code = com::COM_TIMEOUT;
    // A zero time-out never blocks, so this loop polls until the two bytes have crossed the
    // terminal, capped at 30 s.
    while ((code = port->com_read(buf, 8, got, 0)) == com::COM_TIMEOUT && ms_since(start) < 30000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing
    EXPECT_EQ(code, 0);
    EXPECT_EQ(got, 2);
}

// The line arrives in three writes. readline must join them, drop the CRLF and return the text
// NUL-terminated. The second call returns the "ok" that came in the same piece as the first line's
// end, so bytes read past a line end are kept for the next call.
TEST_F(SerialTest, ReadlineJoinsALineDeliveredInPieces)
{
    ASSERT_EQ(port->connect(1000, false, false), 0);
    // Pacing between the pieces (a slow reader may get them at once, which reads the same).
    std::thread sender([this] {
        printer.send_raw("CMD M1");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        printer.send_raw("19 Rece");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        printer.send_raw("ived.\r\nok\r\n");
    });
    char line[128];
    int len = 0;
    EXPECT_EQ(port->com_readline(line, sizeof line, len, 2000), 0);
    EXPECT_EQ(std::string(line, static_cast<size_t>(len)), "CMD M119 Received.");
    EXPECT_EQ(port->com_readline(line, sizeof line, len, 2000), 0);
    EXPECT_EQ(std::string(line), "ok");
    sender.join();
}

// A line with no ending gives COM_TIMEOUT once the 400 ms time-out has passed.
TEST_F(SerialTest, ReadlineGivesUpAtTheTimeOutOnAnUnendedLine)
{
    ASSERT_EQ(port->connect(1000, false, false), 0);
    printer.send_raw("partial");
    auto start = Clock::now();
    char line[128];
    int len = 0;
    EXPECT_EQ(port->com_readline(line, sizeof line, len, 400), com::COM_TIMEOUT);
    EXPECT_GE(ms_since(start), 390);
    EXPECT_LT(ms_since(start), 4000);  // gives up rather than waits on
}

// After the pty is hung up, both readline with half a line buffered and a plain read return
// COM_UNKNOWN_ERROR at once instead of waiting for the time-out.
TEST_F(SerialTest, HungUpPeerFailsAtOnce)
{
    ASSERT_EQ(port->connect(1000, false, false), 0);
    printer.send_raw("half a li");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // pacing
    printer.hang_up();
    auto start = Clock::now();
    char line[128];
    int len = 0;
    EXPECT_EQ(port->com_readline(line, sizeof line, len, 5000), com::COM_UNKNOWN_ERROR);
    EXPECT_LT(ms_since(start), 4000);  // well short of the 5 s time-out
    char buf[4];
    start = Clock::now();
    EXPECT_EQ(port->com_read(buf, 4, len, 5000), com::COM_UNKNOWN_ERROR);
    EXPECT_LT(ms_since(start), 4000);
}

// With nothing arriving, the clear lasts its whole 300 ms and returns COM_TIMEOUT.
TEST_F(SerialTest, ClearBufferDrainsUntilQuiet)
{
    ASSERT_EQ(port->connect(1000, false, false), 0);
    auto start = Clock::now();
    EXPECT_EQ(port->com_clear_buffer(300), com::COM_TIMEOUT);
    EXPECT_GE(ms_since(start), 290);

    // Noise every 50 ms (pacing), then quiet: the clear lasts until a second after the last.
    Clock::time_point last;
    std::atomic<bool> begun{false};
    std::thread sender([this, &last, &begun] {
        for (int i = 0; i < 6; ++i) {
            printer.send_raw("noise\r\n");
            last = Clock::now();
            begun = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // Waits for the first burst so the clear starts while noise is still arriving.
    while (!begun)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // pacing
    start = Clock::now();
    EXPECT_EQ(port->com_clear_buffer(1000), com::COM_TIMEOUT);
    const auto ended = Clock::now();
    sender.join();
    // At least about a second elapses between the last noise and the end of the clear, so the 1000
    // ms time-out counts from the last byte received, not from the call.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(ended - last).count(), 990);
    // Text sent after the clear is read whole, so only the earlier noise was dropped.
    printer.send_raw("fresh\n");
    char line[128];
    int len = 0;
    EXPECT_EQ(port->com_readline(line, sizeof line, len, 1000), 0);
    EXPECT_EQ(std::string(line), "fresh");
}

// Connects with take-over; homing and set_platform_temp then each return 0 against the simulator's
// replies.
TEST_F(SerialTest, TextCommandsRunOverThePort)
{
    ASSERT_EQ(port->connect(1000, true, false), 0);
    EXPECT_EQ(port->homing(true, true, true, 1000), 0);
    EXPECT_EQ(port->set_platform_temp(60, 1000), 0);
    EXPECT_EQ(port->com_send_file("/nonexistent", "x", nullptr, nullptr, 99, "", 100), 0);
}

// One fault list is queued per write while the port stays connected across cases. The silent case
// takes at least about 950 ms but under 4 s, which bounds how long a frame reply is awaited.
TEST_F(SerialTest, FrameRepliesDecideTheResult)
{
    ASSERT_EQ(port->connect(1000, false, false), 0);
    struct Case {
        const char* name;
        std::vector<sim::FrameFault> faults;
        int result;
    };
    const Case cases[] = {
        {"accepted", {}, 0},
        {"refusing status", {sim::FrameFault::Refuse}, -1},
        {"bad crc", {sim::FrameFault::BadCrc}, -1},
        {"zero length", {sim::FrameFault::ZeroLength}, -1},
        {"silence", {sim::FrameFault::Silent}, -1},
    };
    unsigned char data[4] = {1, 2, 3, 4};
    for (const Case& c : cases) {
        printer.queue_faults(c.faults);
        auto start = Clock::now();
        EXPECT_EQ(port->write_eeprom(0x20, data, 4), c.result) << c.name;
        EXPECT_LT(ms_since(start), 4000) << c.name;  // gives up rather than waits on
        // Compared as std::string because == on two char pointers would compare addresses.
        if (c.name == std::string("silence")) {
            EXPECT_GE(ms_since(start), 950);
        }
    }
    // Only the accepted case stored its data: 0x20 + 3 holds the last data byte, 4.
    EXPECT_EQ(printer.eeprom()[0x23], 4);
    unsigned char back[4] = {};
    EXPECT_EQ(port->read_eeprom(0x20, back, 4), 0);
    EXPECT_EQ(std::vector<unsigned char>(back, back + 4), std::vector<unsigned char>(data, data + 4));
}

// The stale text waiting on the line does not stop the wipe. The 512-byte EEPROM is written in
// 16-byte blocks of 0xFF, so there are 32 writes at 0, 16, …, 496, each exactly once and in order.
TEST_F(SerialTest, WipeWritesEveryBlockWithFF)
{
    ASSERT_EQ(port->connect(1000, false, false), 0);
    printer.send_raw("stale bytes\r\n");
    ASSERT_EQ(port->clear_firmware_parameters(), 0);
    EXPECT_EQ(printer.eeprom(), std::vector<uint8_t>(512, 0xFF));
    std::vector<int> expected;
    for (int a = 0; a < 512; a += 16)
        expected.push_back(a);
    EXPECT_EQ(printer.write_addresses(), expected);
}

// Three failures at 0x40 followed by a success cost three extra writes: 32 + 3 = 35. A second
// simulator starts with clean records. With four failures the wipe returns 1 and stops at 0x40.
// That block keeps its old bytes, while 0x3F, the last byte of block 0x30, was already filled.
TEST_F(SerialTest, WipeRetriesABlockUpToFourTimes)
{
    ASSERT_EQ(port->connect(1000, false, false), 0);
    printer.fail_address(0x40, 3);
    ASSERT_EQ(port->clear_firmware_parameters(), 0);
    EXPECT_EQ(printer.eeprom(), std::vector<uint8_t>(512, 0xFF));
    EXPECT_EQ(printer.write_addresses().size(), 35u);

    sim::SerialPrinter second;
    ASSERT_TRUE(second.start());
    com::ComSerial other(second.path(), "", false);
    ASSERT_EQ(other.connect(1000, false, false), 0);
    second.fail_address(0x40, 4);
    EXPECT_EQ(other.clear_firmware_parameters(), 1);
    const std::vector<int> writes = second.write_addresses();
    ASSERT_EQ(writes.size(), 8u); // 0x00..0x30 once, then 0x40 four times
    EXPECT_EQ(writes.back(), 0x40);
    EXPECT_NE(second.eeprom()[0x40], 0xFF);
    EXPECT_EQ(second.eeprom()[0x3F], 0xFF);
}

#include "TempDir.h"
#include "com/ComFact.h"
#include "com/testing/DeviceSeams.h"

// Only ttyACM0 qualifies: it is a link to a character device with a port-like prefix. other0 has
// the wrong prefix, ttyUSB7 points nowhere and ttyACM1 is a regular file. The link with the
// 146-character name must not appear whether or not it could be created, which is why symlink's
// result is not checked.
TEST(SerialListing, ListsCharacterDevicesByPrefixFollowingLinks)
{
    sim::SerialPrinter printer;
    ASSERT_TRUE(printer.start());
    TempDir dir;
    ASSERT_EQ(symlink(printer.path().c_str(), (dir.path() + "/ttyACM0").c_str()), 0);
    ASSERT_EQ(symlink(printer.path().c_str(), (dir.path() + "/other0").c_str()), 0);
    ASSERT_EQ(symlink("/nonexistent", (dir.path() + "/ttyUSB7").c_str()), 0);
    dir.write("ttyACM1", "a regular file named like a port");
    const std::string long_name = "ttyUSB" + std::string(140, 'x');
    symlink(printer.path().c_str(), (dir.path() + "/" + long_name).c_str());
    com::testing::set_serial_listing(dir.path(), {});
    // The vector starts with three entries, so the test shows that list_dev replaces the contents
    // instead of appending.
    std::vector<com::serial_dev> devs(3);
    EXPECT_EQ(com::ComFact().list_dev(devs), 0);
    ASSERT_EQ(devs.size(), 1u);
    EXPECT_EQ(std::string(devs[0].path), dir.path() + "/ttyACM0");

    // A transport made from the listed entry opens the link's target, and take-over reaches the
    // simulator.
    std::unique_ptr<com::Com> port(com::ComFact().create_com(devs[0], "", false));
    EXPECT_EQ(port->connect(1000, true, false), 0);
    EXPECT_EQ(printer.received(), "~M601 S0\r\n");

    // A listing directory that does not exist gives 1 and an empty vector.
    com::testing::set_serial_listing(dir.path() + "/missing", {});
    EXPECT_EQ(com::ComFact().list_dev(devs), 1);
    EXPECT_TRUE(devs.empty());
    com::testing::set_serial_listing("", {});
}
