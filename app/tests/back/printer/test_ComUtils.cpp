// The device helpers over the fake USB bus, the pty controller and the discovery
// responder (no real device or network is reached).
#include "back/printer/ComUtils.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include "back/profile/DataMgr.h"
#include "DiscoveryVariant.h"
#include "FakeUsb.h"
#include "SerialPrinter.h"
#include "UdpResponder.h"
#include "com/ComUsb.h"
#include "com/ComUsbTable.h"

namespace {

// A machine row whose product ids are in the USB printer table.
void addUsbMachine()
{
    // The static flag adds the machine row once per process. SetUp runs before every fixture test.
    static bool added = false;
    if (added)
        return;
    DatMachine m;
    DataMgr::initMachineBase(m);
    m.id = 9101;
    m.name = "USB test machine";
    // Product id 2 and extra id 14 are the ids the listing test expects to keep. Id 3 is not in
    // the row.
    m.usbPid = 2;
    m.extraPids = {14};
    DataMgr::addMachineForTest(m);
    added = true;
}

// A fake USB device with only vendor, product and serial set. The other fields keep their
// defaults.
sim::FakeUsbDevice device(uint16_t vid, uint16_t pid, const char* serial)
{
    sim::FakeUsbDevice d;
    d.vid = vid;
    d.pid = pid;
    d.serial = serial;
    return d;
}

struct Progress {
    std::vector<int> percents;
    // A callback for updateFirmware. The user pointer must be a Progress, and each reported
    // percentage is appended.
    static void record(int percent, float, void* user)
    {
        static_cast<Progress*>(user)->percents.push_back(percent);
    }
};

class ComUtilsUsb : public ::testing::Test {
protected:
    void SetUp() override
    {
        addUsbMachine();
        // The close wait is a static transport setting, so SetUp sets it to 0 and TearDown puts
        // 500 back for later tests.
        com::ComUsb::set_close_wait(0);
        ASSERT_TRUE(dir.isValid());
        firmware = dir.filePath("fw.bin");
        QFile f(firmware);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 9000 'f' bytes plus "end" make 9003 bytes, the size the M28 line must carry.
        content = QByteArray(9000, 'f') + QByteArray("end");
        f.write(content);
    }
    void TearDown() override { com::ComUsb::set_close_wait(500); }

    ComUtils& utils() { return *Singleton<ComUtils>::instance(); }
    QString md5() const
    {
        return QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    }

    sim::FakeUsbBus bus;
    QTemporaryDir dir;
    QString firmware;
    QByteArray content;
};

} // namespace

TEST(ComUtilsDescription, DescribesUsbAndNetworkDevices)
{
    com::usb_dev usb;
    strcpy(usb.product, "Model two");
    // USB devices are described as "USB: " followed by the product. Network devices are described
    // as "name - IP: ip", or only "IP: ip" when the name is empty.
    EXPECT_EQ(ComUtils::getDevDescription(usb), "USB: Model two");
    struct Case {
        const char* name;
        const char* ip;
        const char* text;
    };
    const Case cases[] = {
        {"Workshop", "192.168.1.20", "Workshop - IP: 192.168.1.20"},
        {"", "10.0.0.7", "IP: 10.0.0.7"},
    };
    for (const Case& c : cases) {
        com::wifi_dev dev;
        strcpy(dev.name, c.name);
        strcpy(dev.ip, c.ip);
        EXPECT_EQ(ComUtils::getDevDescription(dev), c.text);
    }
}

TEST(ComUtilsTargets, FirmwarePathsByProductId)
{
    // Product ids paired with firmware target paths. Ids with no target, such as 8, 12, 0 and 212,
    // give an empty string.
    const std::pair<int, const char*> cases[] = {
        {1, "0:/sys/sulen.bin"},  {2, "0:/sys/taviq.bin"},      {3, "0:/sys/moskin.bin"},
        {4, "0:/sys/moskin2.bin"}, {5, "0:/sys/rhelan.bin"},    {6, "0:/sys/rhelan2.bin"},
        {7, "0:/sys/taviqPlus.bin"}, {9, "0:/sys/moskin2s.bin"}, {10, "0:/sys/sulenx.bin"},
        {14, "1:/sys/brennap.bin"}, {17, "1:/sys/bm2.bin"},     {231, "0:/sys/brennam.bin"},
        {238, "0:/sys/taviqKettary.bin"}, {8, ""}, {12, ""}, {0, ""}, {212, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComUtils::firmwareTargetPath(c.first), QString(c.second)) << c.first;
}

TEST_F(ComUtilsUsb, ListingKeepsTheMachinesProductIds)
{
    bus.add(device(com::kVidMaker, 2, "A"));
    bus.add(device(com::kVidMaker, 3, "B"));
    bus.add(device(com::kVidMaker, 14, "C"));
    // devs starts with five entries. listDev replaces them with the matching devices, leaving two.
    std::vector<com::usb_dev> devs(5);
    utils().listDev(devs);
    ASSERT_EQ(devs.size(), 2u);
    EXPECT_STREQ(devs[0].serial, "A");
    EXPECT_STREQ(devs[1].serial, "C");
    // 212 and 224 are accepted without any row added here, 14 comes from the row's extra ids, and
    // 3 is rejected.
    EXPECT_TRUE(utils().isValidPid(212));
    EXPECT_TRUE(utils().isValidPid(224));
    EXPECT_TRUE(utils().isValidPid(14));
    EXPECT_FALSE(utils().isValidPid(3));
}

TEST_F(ComUtilsUsb, FirmwareUploadSendsTheFileWithItsMd5ThenM600)
{
    int index = bus.add(device(com::kVidMaker, 2, "A"));
    Progress progress;
    EXPECT_EQ(utils().updateFirmware(firmware, 2, &Progress::record, &progress), 0);
    const sim::FakeUsbState st = bus.state(index);
    // M28 carries the file size and the target path for product 2. M29 carries the hex MD5 of the
    // content. Then M600 is sent and the device is closed.
    EXPECT_EQ(st.m28_line, "~M28 9003 0:/sys/taviq.bin");
    EXPECT_EQ(QString::fromStdString(st.m29_line), "~M29 " + md5());
    EXPECT_EQ(QByteArray::fromStdString(st.upload), content);
    EXPECT_TRUE(st.m600);
    EXPECT_FALSE(st.open);
    ASSERT_FALSE(progress.percents.empty());
    EXPECT_EQ(progress.percents.back(), 100);
}

TEST_F(ComUtilsUsb, ProductOneTriesTheOlderVendorIdFirst)
{
    // With only the newer vendor id on the bus, product 1 is still found. On the second bus, with
    // both present, the older vendor's device is updated and the newer one is never opened.
    int fresh = bus.add(device(com::kVidMaker, 1, "NEW"));
    EXPECT_EQ(utils().updateFirmware(firmware, 1, nullptr, nullptr), 0);
    EXPECT_EQ(bus.state(fresh).m28_line, "~M28 9003 0:/sys/sulen.bin");

    sim::FakeUsbBus both;
    int older = both.add(device(com::kVidMakerOld, 1, "OLD"));
    int newer = both.add(device(com::kVidMaker, 1, "NEW"));
    EXPECT_EQ(utils().updateFirmware(firmware, 1, nullptr, nullptr), 0);
    EXPECT_TRUE(both.state(older).m600);
    EXPECT_EQ(both.state(newer).opens, 0);
}

TEST_F(ComUtilsUsb, FailuresBeforeTheUploadGiveOne)
{
    // Every failure before the upload returns 1. The first two cases show the device was opened
    // once and never sent M28.
    int twelve = bus.add(device(com::kVidMaker, 12, "T"));
    int two = bus.add(device(com::kVidMaker, 2, "A"));
    // No target path: connected, closed, nothing sent.
    EXPECT_EQ(utils().updateFirmware(firmware, 12, nullptr, nullptr), 1);
    EXPECT_EQ(bus.state(twelve).opens, 1);
    EXPECT_TRUE(bus.state(twelve).m28_line.empty());
    EXPECT_FALSE(bus.state(twelve).open);
    // A missing file: the printer was connected first.
    EXPECT_EQ(utils().updateFirmware(dir.filePath("missing.bin"), 2, nullptr, nullptr), 1);
    EXPECT_EQ(bus.state(two).opens, 1);
    EXPECT_TRUE(bus.state(two).m28_line.empty());
    // No printer at all.
    EXPECT_EQ(utils().updateFirmware(firmware, 5, nullptr, nullptr), 1);
}

TEST_F(ComUtilsUsb, UploadCodesPassThrough)
{
    sim::FakeUsbDevice full = device(com::kVidMaker, 2, "A");
    full.out_of_space = true;
    bus.add(full);
    // An out-of-space result from the upload is returned unchanged.
    EXPECT_EQ(utils().updateFirmware(firmware, 2, nullptr, nullptr), com::COM_OUT_OF_SPACE);

    sim::FakeUsbBus other;
    sim::FakeUsbDevice odd = device(com::kVidMaker, 3, "B");
    // An M600 reply of "succeed." is not taken as success, so the command failure code comes back.
    odd.m600_line = "succeed.";
    other.add(odd);
    EXPECT_EQ(utils().updateFirmware(firmware, 3, nullptr, nullptr), com::COM_CMD_FAILURE);
}

TEST(ComUtilsSerial, WipeClearsTheControllerOverTheSerialPort)
{
    sim::SerialPrinter printer;
    ASSERT_TRUE(printer.start());
    ComUtils& utils = *Singleton<ComUtils>::instance();
    EXPECT_EQ(utils.clearFirmwareParameters(QString::fromStdString(printer.path())), 0);
    // A successful wipe leaves all 512 EEPROM bytes at 0xFF.
    EXPECT_EQ(printer.eeprom(), std::vector<uint8_t>(512, 0xFF));
    printer.fill_eeprom(0);
    // One failing write address makes the wipe return 1.
    printer.fail_address(0x100, 4);
    EXPECT_EQ(utils.clearFirmwareParameters(QString::fromStdString(printer.path())), 1);
    EXPECT_EQ(utils.clearFirmwareParameters("/nonexistent/ttyACM0"), 1);
    // An over-long path, a missing path and an empty path each give 1.
    EXPECT_EQ(utils.clearFirmwareParameters("/dev/" + QString(140, 'x')), 1);
    EXPECT_EQ(utils.clearFirmwareParameters(QString()), 1);
}

TEST(ComUtilsNetwork, ListingKeepsTheMachinesProductIds)
{
    printf("device helper discovery test: %s variant\n", discovery_variant::name());
    ComUtils& utils = *Singleton<ComUtils>::instance();
    for (int pid : {212, 999}) {
        sim::ResponderOptions options;
        options.pid = static_cast<uint16_t>(pid);
        options.name = "Net printer";
        discovery_variant::prepare(options);
        sim::UdpResponder responder(options);
        ASSERT_TRUE(responder.start());
        std::vector<com::wifi_dev> devs(3);
        // run gets a callback that returns 0 once the responder has seen a probe, along with the
        // responder's port.
        discovery_variant::run(
            [&] {
                utils.listDev(devs);
                return responder.probes().empty() ? 1 : 0;
            },
            responder.port());
        ASSERT_FALSE(responder.probes().empty()) << pid;
        // A responder with product id 212 is listed. One with 999 is filtered out.
        if (pid == 212) {
            ASSERT_EQ(devs.size(), 1u);
            EXPECT_STREQ(devs[0].name, "Net printer");
        } else {
            EXPECT_TRUE(devs.empty());
        }
    }
}

TEST(ComUtilsSerialListing, ListsPortsUnfiltered)
{
    sim::SerialPrinter printer;
    ASSERT_TRUE(printer.start());
    QTemporaryDir dir;
    // A symlink named ttyUSB3 points at the pty, and the listing is pointed at the temporary dir,
    // then reset to "" so later tests are unaffected.
    ASSERT_EQ(symlink(printer.path().c_str(), (dir.path() + "/ttyUSB3").toUtf8().constData()), 0);
    com::testing::set_serial_listing(dir.path().toStdString(), {});
    std::vector<com::serial_dev> devs;
    Singleton<ComUtils>::instance()->listDev(devs);
    com::testing::set_serial_listing("", {});
    ASSERT_EQ(devs.size(), 1u);
    // The reported path is the symlink's own path, not its target.
    EXPECT_EQ(QString(devs[0].path), dir.path() + "/ttyUSB3");
}
