// The firmware catalogue: names and versions, the server's list, downloads
// checked by SHA-1 from a loopback stand-in, the local list and the USB
// detection over the fake bus.
#include "back/online/FirmwareMgr.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QUrl>

#include <memory>
#include <set>

#include "FakeUsb.h"
#include "OnlineTestKit.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/online/OnlineCfg.h"
#include "back/online/UrlMgr.h"
#include "back/profile/DataMgr.h"
#include "com/ComUsb.h"
#include "com/ComUsbTable.h"

namespace {

// The header that every served firmware introduction begins with. The stored introduction has it
// removed.
const QByteArray kIntroMagic = QByteArray("\xEF\xBB\xBF") + "FIRMWARE_INTRO:";

// A machine row of its own for a test (added once per process).
const DatMachine& testMachine(int id, const QString& name, int pid = -1, std::set<int> extraPids = {})
{
    // DataMgr keeps its machines for the whole process, so each id is added only once. A later
    // call with the same id returns the first row, even if the name or product ids differ.
    static std::set<int> added;
    if (!added.count(id)) {
        DatMachine m;
        DataMgr::initMachineBase(m);
        m.id = id;
        m.name = name;
        m.shortName = name;
        m.usbPid = pid;
        m.extraPids = extraPids;
        DataMgr::addMachineForTest(m);
        added.insert(id);
    }
    return DataMgr::machine(id);
}

QString sha1(const QByteArray& data)
{
    // Lower-case hex digest; DownloadStoresFirmwareAndIntroductionsWithoutTheirHeader shows that
    // an upper-case one is accepted too.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

struct ListEntry {
    // "2.00" is the magic the manager takes; ListSkipsOtherMagicsAndTypes expects a group with
    // "2.01" to be passed over.
    QString magic = "2.00";
    QString machineType;
    QString sha1;
    QString firmwareUrl;
    QStringList introUrl;
};

QByteArray listText(const QList<ListEntry>& entries)
{
    QByteArray text;
    for (int n = 0; n < entries.size(); ++n) {
        const ListEntry& e = entries[n];
        text += "[general" + QByteArray::number(n) + "]\n";
        // Empty fields are left out entirely, so a test makes a group incomplete by clearing one
        // field. The introduction URLs are joined with commas.
        if (!e.magic.isEmpty())
            text += "magic=" + e.magic.toUtf8() + "\n";
        if (!e.machineType.isEmpty())
            text += "machineType=" + e.machineType.toUtf8() + "\n";
        if (!e.sha1.isEmpty())
            text += "sha1=" + e.sha1.toUtf8() + "\n";
        if (!e.firmwareUrl.isEmpty())
            text += "firmwareUrl=" + e.firmwareUrl.toUtf8() + "\n";
        if (!e.introUrl.isEmpty())
            text += "introUrl=" + e.introUrl.join(",").toUtf8() + "\n";
    }
    return text;
}

class FirmwareMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mirror.started);
        mirror.put("hello", "hi");
        Singleton<ConfigMgr>::instance()->language = "en_US";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The firmware type holds the test's name and the process id, so the firmware folders of
        // one test never clash with another test's or another process's.
        type = QStringLiteral("Fw %1 %2").arg(info->name()).arg(QCoreApplication::applicationPid());
        urls = std::make_unique<UrlMgr>(QStringList{mirror.base(), QString()});
        manager = std::make_unique<FirmwareMgr>(urls.get());
    }
    void TearDown() override
    {
        // The manager is released before its firmware folders are removed.
        manager.reset();
        QDir(appFolder()).removeRecursively();
        QDir(userFolder()).removeRecursively();
    }
    QString appFolder() const { return Utils::joinPath(Singleton<PathMgr>::instance()->firmwareDir(), type); }
    QString userFolder() const
    {
        return Utils::joinPath(Singleton<PathMgr>::instance()->firmwareDownloadDir(), type);
    }
    // A firmware file with its English introduction in folder.
    void keep(const QString& folder, const QString& base, bool withIntro = true)
    {
        // The firmware's body is its own base name, for example "Fw A 12_v1_20200101" for base "Fw
        // A 12_v1_20200101".
        ASSERT_TRUE(writeBytes(Utils::joinPath(folder, base + ".bin"), base.toUtf8()));
        if (withIntro) {
            ASSERT_TRUE(writeBytes(Utils::joinPath(folder, base + "_en_US.intro"), "intro of " + base.toUtf8()));
        }
    }
    // A firmware offered by the mirror, with its introductions.
    ListEntry offer(const QString& name, const QByteArray& data, const QStringList& languages = {"en_US"})
    {
        ListEntry e;
        e.machineType = type;
        e.sha1 = sha1(data);
        mirror.put("fw/" + name, data);
        e.firmwareUrl = mirror.url("fw/" + name);
        // The introduction of x.bin in language L is published as fw/x_L.intro and begins with the
        // header.
        const QString base = QFileInfo(name).completeBaseName();
        for (const QString& lan : languages) {
            const QString intro = QStringLiteral("fw/%1_%2.intro").arg(base, lan);
            mirror.put(intro, kIntroMagic + "notes " + lan.toUtf8());
            e.introUrl << mirror.url(intro);
        }
        return e;
    }
    QList<_FirmwareDownInfo> entries(const QList<ListEntry>& list)
    {
        QList<_FirmwareDownInfo> out;
        // Only groups of the fixture's machine type are considered.
        manager->getDownloadInfo(listText(list), type, out);
        return out;
    }
    static QStringList urlsOf(const QList<_FirmwareDownInfo>& list)
    {
        QStringList out;
        for (const _FirmwareDownInfo& e : list)
            out << QFileInfo(e.firmwareUrl).fileName();
        return out;
    }
    QStringList userFiles() const { return QDir(userFolder()).entryList(QDir::Files, QDir::Name); }

    Mirror mirror;
    QString type;
    std::unique_ptr<UrlMgr> urls;
    std::unique_ptr<FirmwareMgr> manager;
};

}  // namespace

TEST(FirmwareVerCmp, DatesAndVersionsOfNames)
{
    struct Case {
        const char* name;
        const char* date;
        const char* version;
    };
    // The date is a valid 8-digit group; an impossible month or a 9-digit group gives 00000000. A
    // version is read only when a date was found: it is the text after "_v" up to the next
    // underscore or the end, so "20200101_v2.bin" keeps its extension as "2.bin". Otherwise the
    // version is 0.0.0.
    const Case cases[] = {
        {"model_v1.2.3_20200517.bin", "20200517", "1.2.3"},
        {"model_v1.2.3_20200517", "20200517", "1.2.3"},
        {"x_v3.bin", "00000000", "0.0.0"},
        {"x20200101_v2_20210630.bin", "20210630", "2"},
        {"x_v1_20201301.bin", "00000000", "0.0.0"},
        {"x_v1_202001011.bin", "00000000", "0.0.0"},
        {"nodate20200101.bin", "20200101", "0.0.0"},
        {"20200101_v2.bin", "20200101", "2.bin"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirmwareVerCmp::extractDate(c.name), c.date) << c.name;
        EXPECT_EQ(FirmwareVerCmp::extractVersion(c.name), c.version) << c.name;
    }
}

TEST(FirmwareVerCmp, NewerByDateThenVersion)
{
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    };
    // The date decides first, so v1.0 from 20200102 beats v2.0 from 20200101. Versions are
    // compared only on equal dates, part by part as numbers. An undated name has date 00000000 and
    // loses to a dated one.
    const Case cases[] = {
        {"x_v1.10_20200101.bin", "x_v1.9_20200101.bin", true},
        {"x_v1.9_20200101.bin", "x_v1.10_20200101.bin", false},
        {"x_v1.0_20200102.bin", "x_v2.0_20200101.bin", true},
        {"x_v1.2.1_20200101.bin", "x_v1.2_20200101.bin", true},
        {"x_v1.2_20200101.bin", "x_v1.2_20200101.bin", false},
        {"x_v3.bin", "x_v1_20000101.bin", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirmwareVerCmp::isNewVersion(c.a, c.b), c.newer) << c.a << " vs " << c.b;
    EXPECT_TRUE(FirmwareVerCmp::versionCompare("1.2.1", "1.2"));
    EXPECT_FALSE(FirmwareVerCmp::versionCompare("1.2", "1.2"));
    EXPECT_FALSE(FirmwareVerCmp::versionCompare("1.2", "1.2.1"));
    EXPECT_TRUE(FirmwareVerCmp::versionCompare("1.10", "1.9"));

    // The instance keeps the newest stored name. With none stored every candidate is new; an older
    // name added later does not replace it, and only a strictly newer name, by date or by version,
    // counts as new.
    FirmwareVerCmp stored;
    EXPECT_TRUE(stored.isNewVersion("x_v3.bin"));  // nothing stored yet
    stored.addStoredFirmware("x_v1.5_20200101.bin");
    stored.addStoredFirmware("x_v1.2_20200101.bin");  // older: ignored
    EXPECT_FALSE(stored.isNewVersion("x_v1.5_20200101.bin"));
    EXPECT_TRUE(stored.isNewVersion("x_v1.6_20200101.bin"));
    EXPECT_TRUE(stored.isNewVersion("x_v0.1_20200102.bin"));
}

TEST_F(FirmwareMgrTest, ListStopsAtAnIncompleteGroup)
{
    const ListEntry a = offer(type + "_v1_20200101.bin", "a");
    ListEntry b = offer(type + "_v2_20200101.bin", "b");
    const ListEntry c = offer(type + "_v3_20200101.bin", "c");
    // A group without its digest ends the reading: c is not taken even though it is complete.
    b.sha1.clear();
    EXPECT_EQ(urlsOf(entries({a, b, c})), QStringList{type + "_v1_20200101.bin"});
    ListEntry noIntro = b;
    // A digest without introduction URLs ends the reading in the same way.
    noIntro.sha1 = "00";
    noIntro.introUrl.clear();
    EXPECT_EQ(urlsOf(entries({a, noIntro, c})), QStringList{type + "_v1_20200101.bin"});
}

TEST_F(FirmwareMgrTest, ListSkipsOtherMagicsAndTypes)
{
    ListEntry a = offer(type + "_v1_20200101.bin", "a");
    a.magic = "2.01";
    ListEntry b = offer(type + "_v2_20200101.bin", "b");
    b.machineType = type + "X";
    const ListEntry c = offer(type + "_v3_20200101.bin", "c");
    // A group with another magic or another type is only skipped; reading goes on to c.
    EXPECT_EQ(urlsOf(entries({a, b, c})), QStringList{type + "_v3_20200101.bin"});
}

TEST_F(FirmwareMgrTest, ListTakesOnlyFirmwareNewerThanTheApplicationsOwn)
{
    keep(appFolder(), type + "_v1.5_20200101");
    keep(appFolder(), type + "_v1.2_20200101");
    keep(appFolder(), type + "_v9.0_20190101", false);  // without introduction: not counted
    const QList<ListEntry> list = {offer(type + "_v1.4_20200101.bin", "a"), offer(type + "_v1.6_20200101.bin", "b"),
                                   offer(type + "_v1.0_20200102.bin", "c"), offer(type + "_v1.5_20200101.bin", "d")};
    // The newest firmware of the application, counting only files with an introduction, is v1.5
    // from 20200101. v1.4 is older and v1.5 is the same, so neither is newer; v1.6 is newer by
    // version and v1.0 from 20200102 by date. The result keeps the list's order.
    EXPECT_EQ(urlsOf(entries(list)), (QStringList{type + "_v1.6_20200101.bin", type + "_v1.0_20200102.bin"}));
}

TEST_F(FirmwareMgrTest, ListSkipsNamesOutsideTheFirmwareFolder)
{
    ListEntry evil = offer(type + "_v2_20200101.bin", "evil");
    // A firmware name with encoded "../" segments is dropped from the list, and the next good
    // group is still read.
    evil.firmwareUrl = mirror.base() + "fw/..%2F..%2F" + type + "_v2_20200101.bin";
    const ListEntry fine = offer(type + "_v3_20200101.bin", "fine");
    EXPECT_EQ(urlsOf(entries({evil, fine})), QStringList{type + "_v3_20200101.bin"});
    ListEntry evilIntro = offer(type + "_v4_20200101.bin", "evil intro");
    evilIntro.introUrl = QStringList{mirror.base() + "fw/..%2Fescaped_en_US.intro"};
    mirror.rule("/fw/..%2Fescaped_en_US.intro", [] {
        httpsim::Rule r;
        r.has_body = true;
        r.body = kIntroMagic.toStdString() + "evil";
        return r;
    }());
    // The introduction URL is not checked while reading the list, so the entry is taken. Its
    // download must then fail and store nothing, in the user folder or anywhere under the home
    // folder.
    QList<_FirmwareDownInfo> list;
    manager->getDownloadInfo(listText({evilIntro}), type, list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_FALSE(manager->downloadFirmware(list));
    EXPECT_TRUE(userFiles().isEmpty());
    QDirIterator all(Singleton<PathMgr>::instance()->homeDir(), QDir::Files, QDirIterator::Subdirectories);
    while (all.hasNext())
        EXPECT_FALSE(all.next().contains("escaped"));
}

TEST_F(FirmwareMgrTest, DownloadStoresFirmwareAndIntroductionsWithoutTheirHeader)
{
    const QByteArray data = QByteArray("FIRMWARE") + QByteArray(3000, '\x5a');
    const QString name = type + "_v2_20200101.bin";
    ListEntry e = offer(name, data, {"en_US", "de_DE"});
    // The digest is compared regardless of case.
    e.sha1 = e.sha1.toUpper();
    QList<_FirmwareDownInfo> list;
    manager->getDownloadInfo(listText({e}), type, list);
    EXPECT_TRUE(manager->downloadFirmware(list));
    const QString base = type + "_v2_20200101";
    EXPECT_EQ(userFiles(), (QStringList{name, base + "_de_DE.intro", base + "_en_US.intro"}));
    EXPECT_EQ(readBytes(Utils::joinPath(userFolder(), name)), data);
    EXPECT_EQ(readBytes(Utils::joinPath(userFolder(), base + "_de_DE.intro")), "notes de_DE");
    // Stored names are not fetched again, even with another digest.
    mirror.sim.clear_requests();
    // A firmware already stored under its name is not fetched again: no request is made and
    // downloadFirmware returns false.
    list[0].sha1 = sha1("something else");
    EXPECT_FALSE(manager->downloadFirmware(list));
    EXPECT_TRUE(mirror.requests().isEmpty());
}

TEST_F(FirmwareMgrTest, WrongDigestStoresNoFirmware)
{
    ListEntry e = offer(type + "_v2_20200101.bin", "payload");
    e.sha1 = sha1("another payload");
    QList<_FirmwareDownInfo> list;
    manager->getDownloadInfo(listText({e}), type, list);
    EXPECT_FALSE(manager->downloadFirmware(list));
    // The introduction is stored before the firmware's digest fails, so it stays while the
    // firmware is dropped.
    EXPECT_EQ(userFiles(), QStringList{type + "_v2_20200101_en_US.intro"});
}

TEST_F(FirmwareMgrTest, IntroductionWithoutItsHeaderStopsTheEntry)
{
    ListEntry e = offer(type + "_v2_20200101.bin", "payload");
    mirror.put("fw/" + type + "_v2_20200101_en_US.intro", "no header");
    QList<_FirmwareDownInfo> list;
    manager->getDownloadInfo(listText({e}), type, list);
    EXPECT_FALSE(manager->downloadFirmware(list));
    EXPECT_TRUE(userFiles().isEmpty());
    // An introduction without the header stops the entry before the firmware is even requested,
    // and nothing is stored.
    EXPECT_FALSE(mirror.requests().contains("GET /fw/" + QUrl::toPercentEncoding(type + "_v2_20200101.bin", "/")));
}

TEST_F(FirmwareMgrTest, OnlineCheckDownloadsOncePerHourPerProductId)
{
    // firmwareUpdate and product id 31 are set on a copy, which is then handed to the manager
    // through setMachine.
    DatMachine m = testMachine(9401, type + "-machine");
    m.firmwareUpdate = true;
    m.usbPid = 31;
    // The machine's firmware type is its name.
    type = m.name;
    mirror.put("firmwareInfo", listText({offer(type + "_v2_20200101.bin", "new firmware")}));
    manager->setMachine(m);
    QSignalSpy downloaded(manager.get(), &FirmwareMgr::firmwareDownloaded);
    QSignalSpy detected(manager.get(), &FirmwareMgr::machineDetectFinished);
    // The poll downloads the firmware and signals it once. With no firmware product ids there is
    // no detection signal.
    manager->pollOnce();
    EXPECT_EQ(downloaded.count(), 1);
    EXPECT_EQ(detected.count(), 0);
    EXPECT_EQ(userFiles(), (QStringList{type + "_v2_20200101.bin", type + "_v2_20200101_en_US.intro"}));
    mirror.sim.clear_requests();
    // A second poll for the same product id makes no request at all.
    manager->pollOnce();
    EXPECT_TRUE(mirror.requests().isEmpty());
    EXPECT_EQ(downloaded.count(), 1);
}

TEST_F(FirmwareMgrTest, StalledServerGivesUpTheCheck)
{
    DatMachine m = testMachine(9405, type + "-stalled");
    m.firmwareUpdate = true;
    type = m.name;
    const QString name = type + "_v2_20200101.bin";
    mirror.put("firmwareInfo", listText({offer(name, "new firmware")}));
    struct Case {
        const char* name;
        QString target;
        int pid;
        QStringList stored;
    };
    // Each case uses its own product id, so the once-per-hour limit does not skip the second
    // case's check.
    const Case cases[] = {
        {"the list", "/firmwareInfo", 41, {}},
        {"the firmware file", "/fw/" + QUrl::toPercentEncoding(name, "/"), 42, {type + "_v2_20200101_en_US.intro"}},
    };
    OnlineCfg::setHttpTimeoutMs(400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mirror.sim.clear_rules();
        mirror.rule(c.target, delayed(60000));
        m.usbPid = c.pid;
        manager->setMachine(m);
        QSignalSpy downloaded(manager.get(), &FirmwareMgr::firmwareDownloaded);
        QElapsedTimer clock;
        clock.start();
        manager->pollOnce();
        EXPECT_LT(clock.elapsed(), 5000);
        // The stalled file must still have been requested, so the timeout is what ended the check.
        EXPECT_TRUE(mirror.requests().contains("GET " + c.target));
        EXPECT_EQ(downloaded.count(), 0);
        EXPECT_EQ(userFiles(), c.stored);
    }
    OnlineCfg::setHttpTimeoutMs(OnlineCfg::kHttpTimeoutMs);
}

TEST_F(FirmwareMgrTest, LocalListPutsNewerDownloadsFirst)
{
    const DatMachine& m = testMachine(9402, type);
    keep(appFolder(), type + "_v1_20200101");
    keep(appFolder(), type + "_v2_20200101");
    keep(appFolder(), type + "_v5_20200101", false);
    keep(userFolder(), type + "_v3_20200101");
    keep(userFolder(), type + "_v0_20190101");
    keep(userFolder(), type + "_v4_20200101");
    QList<FirmwareInfo> list;
    // The application's own firmware with an introduction is v1 and v2; v5 has none and is left
    // out. Downloads newer than v2 from 20200101 (v4, v3) come first, newest first, and the older
    // v0 from 20190101 is dropped.
    manager->getFirmware(m.id, 0, list);
    QStringList names;
    for (const FirmwareInfo& info : list) {
        names << QFileInfo(info.firmwarePath).completeBaseName();
        EXPECT_EQ(info.machineType, type);
        EXPECT_EQ(info.introPath, Utils::joinPath(QFileInfo(info.firmwarePath).absolutePath(),
                                                  QFileInfo(info.firmwarePath).completeBaseName() + "_en_US.intro"));
    }
    EXPECT_EQ(names, (QStringList{type + "_v4_20200101", type + "_v3_20200101", type + "_v2_20200101",
                                  type + "_v1_20200101"}));
    // Without firmware of the application's own, the downloads as they are.
    QDir(appFolder()).removeRecursively();
    // The list is refilled rather than appended to. With no firmware of the application's own, all
    // three downloads are listed and the oldest, v0, comes last.
    manager->getFirmware(m.id, 0, list);
    ASSERT_EQ(list.size(), 3);
    EXPECT_TRUE(list[2].firmwarePath.endsWith("_v0_20190101.bin"));
}

TEST_F(FirmwareMgrTest, IntroductionFollowsTheLanguage)
{
    const DatMachine& m = testMachine(9403, type);
    keep(appFolder(), type + "_v1_20200101");
    ASSERT_TRUE(writeBytes(Utils::joinPath(appFolder(), type + "_v1_20200101_de_DE.intro"), "de"));
    // de_AT falls back to the de_DE introduction. The language is reset right after the call,
    // before any assertion can end the test.
    Singleton<ConfigMgr>::instance()->language = "de_AT";
    QList<FirmwareInfo> list;
    manager->getFirmware(m.id, 0, list);
    Singleton<ConfigMgr>::instance()->language = "en_US";
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list[0].introPath.endsWith("_de_DE.intro"));
}

TEST_F(FirmwareMgrTest, DetectionReportsTheFirstPrinterThatTakesFirmware)
{
    // The close wait is set to 0 for this test and back to 500 at its end.
    com::ComUsb::set_close_wait(0);
    // Product ids of the USB printer table: 7 takes firmware, 10 does not.
    DatMachine m = testMachine(9404, type, 7, {10});
    // Only product id 7 takes firmware; 10 belongs to the machine but does not.
    m.firmwarePids = {7};
    manager->setMachine(m);
    QSignalSpy detected(manager.get(), &FirmwareMgr::machineDetectFinished);
    // takeLast also removes the signal from the spy, so each count checks only new signals, and
    // the final count of zero relies on it.
    auto last = [&detected]() { return detected.takeLast(); };
    {
        sim::FakeUsbBus bus;
        manager->pollOnce();  // no printer at all
        ASSERT_EQ(detected.count(), 1);
        // Each poll reports the machine id and whether a firmware-taking printer was found. An
        // empty bus, or a printer with id 10 only, gives false.
        EXPECT_EQ(last(), (QList<QVariant>{9404, false}));
        sim::FakeUsbDevice other;
        other.vid = com::kVidMaker;
        other.pid = 10;
        other.address = 1;
        bus.add(other);
        manager->pollOnce();
        EXPECT_EQ(last(), (QList<QVariant>{9404, false}));
        sim::FakeUsbDevice taker = other;
        taker.pid = 7;
        taker.address = 2;
        taker.serial = "T1";
        bus.add(taker);
        manager->pollOnce();
        EXPECT_EQ(last(), (QList<QVariant>{9404, true}));
    }
    {
        sim::FakeUsbBus bus;
        // A printer held by an open connection counts through the reported list.
        com::usb_dev held;
        held.pid = 7;
        // The reported list counts even when the bus is empty, and clearing it turns the report
        // back to false.
        manager->syncConnectedDevList({held});
        manager->pollOnce();
        EXPECT_EQ(last(), (QList<QVariant>{9404, true}));
        manager->syncConnectedDevList({});
        manager->pollOnce();
        EXPECT_EQ(last(), (QList<QVariant>{9404, false}));
    }
    // Neither a firmware update nor firmware product ids: nothing is reported.
    m.firmwarePids.clear();
    manager->setMachine(m);
    manager->pollOnce();
    EXPECT_EQ(detected.count(), 0);
    com::ComUsb::set_close_wait(500);
}
