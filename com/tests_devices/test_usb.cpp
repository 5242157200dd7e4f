// The USB printer table and the USB transport over the fake bus.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "FakeUsb.h"
#include "ProgressLog.h"
#include "TempDir.h"
#include "com/ComFact.h"
#include "com/ComUsb.h"
#include "com/ComUsbTable.h"

namespace {

using Clock = std::chrono::steady_clock;

sim::FakeUsbDevice device(uint16_t vid, uint16_t pid, const std::string& serial)
{
    sim::FakeUsbDevice d;
    d.vid = vid;
    d.pid = pid;
    d.serial = serial;
    return d;
}

// Byte i is (31·i + 7) mod 256, for example 7, 38, 69, and 30 at i = 9. Because 31 is odd, each
// run of 256 bytes holds all 256 values, so dropped or reordered bytes change the content.
std::string pattern(size_t size)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 31 + 7) & 0xff);
    return s;
}

// Each test gets its own fake bus and temporary folder. The close wait is set to 0 so uploads do
// not pause at the end, and it goes back to 500 afterwards.
class UsbTest : public ::testing::Test {
protected:
    void SetUp() override { com::ComUsb::set_close_wait(0); }
    void TearDown() override { com::ComUsb::set_close_wait(500); }
    sim::FakeUsbBus bus;
    TempDir dir;
};

} // namespace

// get_dev_info returns a pointer into zq_device_list, the first row whose vid and pid both match,
// or null. The all-zero row 18 ends the table, so lookups never read past it. Maker pid 8, the
// outside vid with pid 1, and the old vid with any pid but 1 have no row.
TEST(UsbTable, LookupFindsTheFirstMatchingRowAndStopsAtTheEmptyRow)
{
    struct Case {
        uint16_t vid, pid;
        int row; // -1: none
    };
    const Case cases[] = {
        {com::kVidMakerOld, 0x0001, 0}, {com::kVidMaker, 0x0001, 1},
        {com::kVidMaker, 0x000E, 15},   {com::kVidOutside, 0x8889, 16},
        {com::kVidOutside, 0x888B, 17}, {com::kVidMaker, 0x0008, -1},
        {com::kVidOutside, 0x0001, -1}, {0, 0, -1},
        {com::kVidMakerOld, 0x0002, -1},
    };
    for (const Case& c : cases) {
        const com::zq_device* row = com::get_dev_info(c.vid, c.pid);
        if (c.row < 0) {
            EXPECT_EQ(row, nullptr) << std::hex << c.vid << ":" << c.pid;
        } else {
            EXPECT_EQ(row, &com::zq_device_list[c.row]) << std::hex << c.vid << ":" << c.pid;
        }
    }
    EXPECT_EQ(com::zq_device_list[18].vid, 0);
    EXPECT_EQ(com::zq_device_list[18].pid, 0);
}

// The constructors throw std::runtime_error for a null serial, a zero vid or pid, or a serial
// longer than 131 characters. A failed library init throws with the message "init libusb failed".
TEST_F(UsbTest, ConstructorsRefuseMissingOrOverlongIdentity)
{
    EXPECT_THROW(com::ComUsb(static_cast<const char*>(nullptr), "", false), std::runtime_error);
    EXPECT_THROW(com::ComUsb(0, 1, "", false), std::runtime_error);
    EXPECT_THROW(com::ComUsb(com::kVidMaker, 0, "", false), std::runtime_error);
    EXPECT_THROW(com::ComUsb("S", com::kVidMaker, 0, "", false), std::runtime_error);
    EXPECT_THROW(com::ComUsb(std::string(132, 'x').c_str(), "", false), std::runtime_error);
    EXPECT_NO_THROW(com::ComUsb(std::string(131, 'x').c_str(), "", false));
    bus.fail_init = true;
    try {
        com::ComUsb usb(com::kVidMaker, 2, "", false);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "init libusb failed");
    }
}

// Pids 1, 2 and 17 and the outside device use endpoint 0x01 for commands and 0x03 for files. The
// other listed pids use 0x02 and 0x04. The 5000-byte upload uses the file endpoint exactly twice,
// as one 4096-byte piece and one 904-byte piece.
TEST_F(UsbTest, EndpointsFollowTheProductId)
{
    struct Case {
        uint16_t vid, pid;
        unsigned char cmd, file;
    };
    const Case cases[] = {
        {com::kVidMaker, 1, 0x01, 0x03},   {com::kVidMaker, 2, 0x01, 0x03},
        {com::kVidMaker, 4, 0x02, 0x04},   {com::kVidMaker, 6, 0x02, 0x04},
        {com::kVidMaker, 7, 0x02, 0x04},   {com::kVidMaker, 9, 0x02, 0x04},
        {com::kVidMaker, 12, 0x02, 0x04},  {com::kVidMaker, 238, 0x02, 0x04},
        {com::kVidMaker, 17, 0x01, 0x03},  {com::kVidOutside, 0x8889, 0x01, 0x03},
    };
    const std::string file = dir.write("part.gx", pattern(5000));
    for (const Case& c : cases) {
        sim::FakeUsbBus fresh;
        int index = fresh.add(device(c.vid, c.pid, "SN1"));
        com::ComUsb usb(c.vid, c.pid, "", false);
        ASSERT_EQ(usb.connect(1000, true, false), 0) << c.pid;
        EXPECT_EQ(usb.homing(true, false, false, 1000), 0) << c.pid;
        EXPECT_EQ(usb.com_send_file(file, "0:/user/part.gx", nullptr, nullptr, 100, "", 1000), 0);
        usb.disconnect();
        const sim::FakeUsbState st = fresh.state(index);
        ASSERT_FALSE(st.endpoints.empty());
        for (unsigned char ep : st.endpoints)
            EXPECT_TRUE(ep == c.cmd || ep == c.file) << c.pid << " used " << int(ep);
        EXPECT_EQ(std::count(st.endpoints.begin(), st.endpoints.end(), c.file), 2) << c.pid;
        EXPECT_EQ(st.upload, pattern(5000));
        EXPECT_NE(st.commands.find("~G28 X\r\n"), std::string::npos);
    }
}

// Two devices share vid and pid. Connecting by serial opens, claims and sets auto-detach on BBB2
// alone. Leaving the block destroys the transport and closes the device. A serial absent from the
// bus, or a serial paired with ids that do not match it, gives COM_DEV_DISCONNECTED.
TEST_F(UsbTest, ConnectBySerialOpensTheRightOneOfTwoAlikeDevices)
{
    int a = bus.add(device(com::kVidMaker, 2, "AAA1"));
    int b = bus.add(device(com::kVidMaker, 2, "BBB2"));
    {
        com::ComUsb usb("BBB2", "", false);
        ASSERT_EQ(usb.connect(1000, false, false), 0);
        EXPECT_EQ(usb.get_com_stat(), 0);
        EXPECT_FALSE(bus.state(a).open);
        EXPECT_TRUE(bus.state(b).open);
        EXPECT_TRUE(bus.state(b).claimed);
        EXPECT_TRUE(bus.state(b).auto_detach);
    }
    EXPECT_FALSE(bus.state(b).open);
    com::ComUsb usb2("AAA1", com::kVidMaker, 2, "", false);
    ASSERT_EQ(usb2.connect(1000, false, false), 0);
    EXPECT_TRUE(bus.state(a).open);
    com::ComUsb missing("CCC3", "", false);
    EXPECT_EQ(missing.connect(1000, false, false), com::COM_DEV_DISCONNECTED);
    com::ComUsb wrong_ids("BBB2", com::kVidMaker, 3, "", false);
    EXPECT_EQ(wrong_ids.connect(1000, false, false), com::COM_DEV_DISCONNECTED);
}

// A device whose ids have no table row is never opened, whether asked for by ids or by serial.
// Known ids with no such device on the bus give COM_CONNECT_FAILURE instead.
TEST_F(UsbTest, UnknownIdsAreNotOpened)
{
    int unknown = bus.add(device(com::kVidMaker, 0x0008, "S1"));
    com::ComUsb by_ids(com::kVidMaker, 0x0008, "", false);
    EXPECT_EQ(by_ids.connect(1000, false, false), com::COM_DEV_DISCONNECTED);
    com::ComUsb by_serial("S1", "", false);
    EXPECT_EQ(by_serial.connect(1000, false, false), com::COM_DEV_DISCONNECTED);
    EXPECT_EQ(bus.state(unknown).opens, 0);
    com::ComUsb absent(com::kVidMaker, 0x0005, "", false);
    EXPECT_EQ(absent.connect(1000, false, false), com::COM_CONNECT_FAILURE);
}

// When take-over is refused, connect returns COM_CONTROL_FAILED but the device stays open and
// claimed, with state 0. disconnect still closes it and sets the state back to 1.
TEST_F(UsbTest, RefusedTakeOverKeepsTheDeviceUntilDisconnect)
{
    sim::FakeUsbDevice d = device(com::kVidMaker, 3, "S1");
    d.refuse_control = true;
    int index = bus.add(d);
    com::ComUsb usb(com::kVidMaker, 3, "", false);
    EXPECT_EQ(usb.connect(1000, true, false), com::COM_CONTROL_FAILED);
    EXPECT_TRUE(bus.state(index).claimed);
    EXPECT_EQ(usb.get_com_stat(), 0);
    EXPECT_EQ(usb.disconnect(), 0);
    const sim::FakeUsbState st = bus.state(index);
    EXPECT_FALSE(st.open);
    EXPECT_NE(st.commands.find("~M602\r\n"), std::string::npos); // sent even without control
    EXPECT_EQ(usb.get_com_stat(), 1);
}

// The M28 line carries the byte count and the remote path, and M29 carries the extra string. The
// 10000 bytes go in 3 transfers: 4096, 4096 and 1808.
TEST_F(UsbTest, UploadSendsTheFileInPiecesBetweenM28AndM29)
{
    int index = bus.add(device(com::kVidMaker, 2, "S1"));
    const std::string content = pattern(10000);
    const std::string file = dir.write("a.gx", content);
    com::ComUsb usb(com::kVidMaker, 2, "", false);
    ASSERT_EQ(usb.connect(1000, true, false), 0);
    Progress progress;
    EXPECT_EQ(usb.com_send_file(file, "0:/user/a.gx", &Progress::record, &progress, 100, "d41d8",
                                1000),
              0);
    const sim::FakeUsbState st = bus.state(index);
    EXPECT_EQ(st.m28_line, "~M28 10000 0:/user/a.gx");
    EXPECT_EQ(st.m29_line, "~M29 d41d8");
    EXPECT_EQ(st.upload, content);
    EXPECT_EQ(st.upload_transfers, 3);
    EXPECT_TRUE(progress.percents.empty()); // well under half a second
}

// An empty file still gets an M28 with size 0 and an M29, which has nothing after it when the
// extra string is empty. No data transfer is made and progress is never called.
TEST_F(UsbTest, EmptyFileSendsNoDataAndNoProgress)
{
    int index = bus.add(device(com::kVidMaker, 2, "S1"));
    const std::string file = dir.write("empty.gx", "");
    com::ComUsb usb(com::kVidMaker, 2, "", false);
    ASSERT_EQ(usb.connect(1000, true, false), 0);
    Progress progress;
    EXPECT_EQ(usb.com_send_file(file, "0:/user/e.gx", &Progress::record, &progress, 100, "", 1000),
              0);
    const sim::FakeUsbState st = bus.state(index);
    EXPECT_EQ(st.m28_line, "~M28 0 0:/user/e.gx");
    EXPECT_EQ(st.m29_line, "~M29");
    EXPECT_EQ(st.upload_transfers, 0);
    EXPECT_TRUE(progress.percents.empty());
}

// The hook cancels during the second file transfer. That piece still completes, giving 2 × 4096 =
// 8192 bytes, and then M29 closes the file. The call returns COM_CANCELED no sooner than the 500
// ms close wait set here.
TEST_F(UsbTest, CancelFinishesThePieceThenClosesTheFileAndReturns15)
{
    com::ComUsb::set_close_wait(500);
    int index = bus.add(device(com::kVidMaker, 4, "S1"));
    const std::string file = dir.write("big.gx", pattern(40000));
    com::ComUsb usb(com::kVidMaker, 4, "", false);
    ASSERT_EQ(usb.connect(1000, true, false), 0);
    bus.on_file_transfer([&usb](int n) {
        if (n == 2)
            usb.abort_start_print();
    });
    auto start = Clock::now();
    EXPECT_EQ(usb.com_send_file(file, "0:/user/big.gx", nullptr, nullptr, 100, "", 1000),
              com::COM_CANCELED);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(),
              490);
    const sim::FakeUsbState st = bus.state(index);
    EXPECT_EQ(st.upload_bytes, 8192u);
    EXPECT_EQ(st.m29_line, "~M29");
    bus.on_file_transfer(nullptr);
    // The flag is cleared by the next upload.
    EXPECT_EQ(usb.com_send_file(file, "0:/user/big.gx", nullptr, nullptr, 100, "", 1000), 0);
}

// When the device reports no space, M28 fails before any data, so no piece and no M29 are sent. A
// local file that cannot be opened gives COM_FILE_FAILURE.
TEST_F(UsbTest, OutOfSpaceSendsNoDataAndNoM29)
{
    sim::FakeUsbDevice d = device(com::kVidMaker, 2, "S1");
    d.out_of_space = true;
    int index = bus.add(d);
    const std::string file = dir.write("a.gx", pattern(100));
    com::ComUsb usb(com::kVidMaker, 2, "", false);
    ASSERT_EQ(usb.connect(1000, true, false), 0);
    EXPECT_EQ(usb.com_send_file(file, "0:/user/a.gx", nullptr, nullptr, 100, "", 1000),
              com::COM_OUT_OF_SPACE);
    const sim::FakeUsbState st = bus.state(index);
    EXPECT_EQ(st.upload_transfers, 0);
    EXPECT_TRUE(st.m29_line.empty());
    EXPECT_EQ(usb.com_send_file(dir.path() + "/missing", "x", nullptr, nullptr, 100, "", 1000),
              com::COM_FILE_FAILURE);
}

// Each failure is injected on the file endpoint 0x03. A stall becomes COM_ENDPOINT_HALTED and
// clears the halt on 0x03. A short transfer of 100 bytes becomes COM_BUF_TOO_SMALL. In every case
// M29 is still sent, and a later homing succeeds on the same link.
TEST_F(UsbTest, FileTransferFailuresStillCloseTheFile)
{
    struct Case {
        const char* name;
        int result; // libusb value, or 1 for a short transfer
        int code;
    };
    const Case cases[] = {
        {"stall", com::usb::kErrPipe, com::COM_ENDPOINT_HALTED},
        {"overflow", com::usb::kErrOverflow, com::COM_BUF_TOO_SMALL},
        {"timeout", com::usb::kErrTimeout, com::COM_TIMEOUT},
        {"other", com::usb::kErrIo, com::COM_UNKNOWN_ERROR},
        {"short", 1, com::COM_BUF_TOO_SMALL},
    };
    const std::string file = dir.write("a.gx", pattern(9000));
    for (const Case& c : cases) {
        sim::FakeUsbBus fresh;
        int index = fresh.add(device(com::kVidMaker, 2, "S1"));
        com::ComUsb usb(com::kVidMaker, 2, "", false);
        ASSERT_EQ(usb.connect(1000, true, false), 0);
        if (c.result == 1)
            fresh.short_transfer(index, 0x03, 100);
        else
            fresh.inject(index, 0x03, c.result);
        EXPECT_EQ(usb.com_send_file(file, "0:/user/a.gx", nullptr, nullptr, 100, "", 1000), c.code)
            << c.name;
        const sim::FakeUsbState st = fresh.state(index);
        EXPECT_EQ(st.m29_line, "~M29") << c.name;
        EXPECT_EQ(st.halts_cleared, c.result == com::usb::kErrPipe ? std::vector<unsigned char>{0x03}
                                                                    : std::vector<unsigned char>{})
            << c.name;
        EXPECT_EQ(usb.homing(true, true, true, 1000), 0) << c.name; // the link goes on
    }
}

// Codes come from the command write endpoint 0x02 and the read endpoint 0x81. An overflow means
// COM_BUF_TOO_SMALL on a write but COM_UNKNOWN_ERROR on a read. Each pipe error clears that
// endpoint's halt, so the order recorded is the write, the readline, then the clear.
TEST_F(UsbTest, TransferErrorsMapToCodes)
{
    struct Case {
        int result;
        int write_code;
        int read_code;
    };
    const Case cases[] = {
        {com::usb::kErrPipe, com::COM_ENDPOINT_HALTED, com::COM_ENDPOINT_HALTED},
        {com::usb::kErrOverflow, com::COM_BUF_TOO_SMALL, com::COM_UNKNOWN_ERROR},
        {com::usb::kErrTimeout, com::COM_TIMEOUT, com::COM_TIMEOUT},
        {com::usb::kErrNoDevice, com::COM_DEV_DISCONNECTED, com::COM_DEV_DISCONNECTED},
        {com::usb::kErrIo, com::COM_UNKNOWN_ERROR, com::COM_UNKNOWN_ERROR},
        {com::usb::kErrOther, com::COM_UNKNOWN_ERROR, com::COM_UNKNOWN_ERROR},
    };
    for (const Case& c : cases) {
        sim::FakeUsbBus fresh;
        int index = fresh.add(device(com::kVidMaker, 6, "S1"));
        com::ComUsb usb(com::kVidMaker, 6, "", false);
        ASSERT_EQ(usb.connect(1000, false, false), 0);
        fresh.inject(index, 0x02, c.result);
        int written = 0;
        EXPECT_EQ(usb.com_write("~M119\r\n", 7, written, 1000), c.write_code) << c.result;
        fresh.inject(index, 0x81, c.result);
        char line[128];
        int len = 0;
        EXPECT_EQ(usb.com_readline(line, sizeof line, len, 1000), c.read_code) << c.result;
        fresh.inject(index, 0x81, c.result);
        EXPECT_EQ(usb.com_clear_buffer(1000), c.read_code) << c.result;
        const sim::FakeUsbState st = fresh.state(index);
        if (c.result == com::usb::kErrPipe) {
            EXPECT_EQ(st.halts_cleared, (std::vector<unsigned char>{0x02, 0x81, 0x81}));
        } else {
            EXPECT_TRUE(st.halts_cleared.empty());
        }
    }
}

// A short command write still returns 0 with written set to 3 of 7, so callers must check written
// to detect a partial send.
TEST_F(UsbTest, ShortCommandWriteStillSucceeds)
{
    int index = bus.add(device(com::kVidMaker, 2, "S1"));
    com::ComUsb usb(com::kVidMaker, 2, "", false);
    ASSERT_EQ(usb.connect(1000, false, false), 0);
    bus.short_transfer(index, 0x01, 3);
    int written = 0;
    EXPECT_EQ(usb.com_write("~M119\r\n", 7, written, 1000), 0);
    EXPECT_EQ(written, 3);
}

// Only the two devices with table rows are listed, and the unknown one is never opened. Empty
// serial and manufacturer strings come back as empty strings. Afterwards no device is left open,
// and every library init was matched by an exit.
TEST_F(UsbTest, ListingShowsKnownDevicesWithTheirStrings)
{
    sim::FakeUsbDevice known = device(com::kVidMaker, 2, "K-1");
    known.bus = 3;
    known.address = 9;
    known.product = "Model two";
    int k = bus.add(known);
    int unknown = bus.add(device(0x1234, 2, "U-1"));
    sim::FakeUsbDevice blank = device(com::kVidOutside, 0x888B, "");
    blank.manufacturer = "";
    bus.add(blank);
    std::vector<com::usb_dev> devs(3);
    EXPECT_EQ(com::ComFact().list_dev(devs), 0);
    ASSERT_EQ(devs.size(), 2u);
    EXPECT_EQ(devs[0].bus, 3);
    EXPECT_EQ(devs[0].address, 9);
    EXPECT_STREQ(devs[0].serial, "K-1");
    EXPECT_STREQ(devs[0].product, "Model two");
    EXPECT_STREQ(devs[0].manufacturer, "Tessor");
    EXPECT_EQ(devs[0].vid, com::kVidMaker);
    EXPECT_EQ(devs[1].pid, 0x888B);
    EXPECT_STREQ(devs[1].serial, "");
    EXPECT_STREQ(devs[1].manufacturer, "");
    EXPECT_EQ(bus.state(unknown).opens, 0);
    EXPECT_FALSE(bus.state(k).open);
    EXPECT_EQ(bus.inits, bus.exits);
}

// A device that fails to open is left out while the others are still listed, and the result is
// COM_CONNECT_FAILURE. A failed device list gives COM_LIST_DEV_FAILURE and an empty vector. A
// failed library init gives COM_INIT_LIB_FAILURE.
TEST_F(UsbTest, ListingResultsForLibraryAndOpenFailures)
{
    sim::FakeUsbDevice locked = device(com::kVidMaker, 2, "L-1");
    locked.open_fails = true;
    bus.add(locked);
    bus.add(device(com::kVidMaker, 3, "OK-1"));
    std::vector<com::usb_dev> devs;
    EXPECT_EQ(com::ComFact().list_dev(devs), com::COM_CONNECT_FAILURE);
    ASSERT_EQ(devs.size(), 1u);
    EXPECT_STREQ(devs[0].serial, "OK-1");
    bus.fail_list = true;
    EXPECT_EQ(com::ComFact().list_dev(devs), com::COM_LIST_DEV_FAILURE);
    EXPECT_TRUE(devs.empty());
    bus.fail_init = true;
    EXPECT_EQ(com::ComFact().list_dev(devs), com::COM_INIT_LIB_FAILURE);
}

// A transport made from the second listed entry opens BBB2, and take-over reaches that device's
// text side. Made from ids alone, the factory returns a ComUsb.
TEST_F(UsbTest, FactoryMakesATransportForAListedDevice)
{
    bus.add(device(com::kVidMaker, 2, "AAA1"));
    int b = bus.add(device(com::kVidMaker, 2, "BBB2"));
    std::vector<com::usb_dev> devs;
    ASSERT_EQ(com::ComFact().list_dev(devs), 0);
    ASSERT_EQ(devs.size(), 2u);
    std::unique_ptr<com::Com> usb(com::ComFact().create_com(devs[1], "", false));
    ASSERT_EQ(usb->connect(1000, true, false), 0);
    EXPECT_TRUE(bus.state(b).text.controlled);
    std::unique_ptr<com::Com> by_ids(com::ComFact().create_com(com::kVidMaker, 2, "", false));
    EXPECT_NE(dynamic_cast<com::ComUsb*>(by_ids.get()), nullptr);
}
