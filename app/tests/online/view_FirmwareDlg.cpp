// The firmware dialog as a user meets it: its refusals, the firmware list with
// introductions, the confirmation, and flashing over the fake USB bus or, for
// machine 5, a serial port through the programmer stand-in.
#include "online/FirmwareDlg.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <atomic>
#include <set>
#include <thread>

#include "FakeUsb.h"
#include "ModalSteps.h"
#include "OnlineTestKit.h"
#include "PrinterSim.h"
#include "ProgrammerKit.h"
#include "TaskTestKit.h"
#include "ViewTestKit.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/profile/DataMgr.h"
#include "com/ComUsb.h"
#include "com/ComUsbTable.h"
#include "com/testing/DeviceSeams.h"

namespace {

// Fixture shared by every test below. It registers its own machine rows, zeroes the USB close
// wait, and removes the firmware folders that ship() creates, so each test starts with no listed
// firmware.
class FirmwareDlgTest : public ViewTest {
protected:
    void SetUp() override
    {
        // Before the settings store is first used, so it keeps their settings.
        addMachine(9601, 14);
        // Machine 9602 has product ID 7, so the USB flashing test can check the second completion
        // text. Machine 9603 also carries the further product ID 10, which makes the dialog insist
        // on an attached USB printer.
        addMachine(9602, 7);
        addMachine(9603, 7, {10});
        // Machines 17 and 20 are the ones whose confirmation adds the "sys" folder line; 9601 is
        // the control case without it.
        addMachine(17, 14);
        addMachine(20, 14);
        addMachine(5, 5);
        ViewTest::SetUp();
        // TearDown sets this back to 500, so the zero wait does not outlast the test.
        com::ComUsb::set_close_wait(0);
        m_firmware = QDir(m_dir.path()).filePath("unused.bin");
    }
    void TearDown() override
    {
        // Firmware folders are named after the machine, and several tests use the same machine.
        // Without this removal, firmware shipped by one test would show up in the next; the "no
        // firmware" case of 9601 depends on that.
        for (const QString& folder : m_folders)
            QDir(folder).removeRecursively();
        com::ComUsb::set_close_wait(500);
    }
    // A machine row of the test's own; its name is its firmware type.
    static void addMachine(int id, int pid, std::set<int> extraPids = {})
    {
        // Static for the whole process, since the suite shares one process. SetUp calls addMachine
        // for every test, yet each id is added only once. A repeated id returns at once, even if
        // its product IDs differ; useMachine's checks catch such a stale row.
        static std::set<int> added;
        if (added.count(id))
            return;
        // Machine 212 serves as the template row, and only id, names and product IDs are replaced.
        // The application's process ID in the name gives each process its own firmware folder,
        // e.g. "Fw Dlg 9601 4321".
        DatMachine m = DataMgr::machine(212);
        m.id = id;
        m.name = QStringLiteral("Fw Dlg %1 %2").arg(id).arg(QCoreApplication::applicationPid());
        // The short name is what the dialog shows in its machine box and in its refusal text, e.g.
        // "Short 9603".
        m.shortName = QStringLiteral("Short %1").arg(id);
        m.usbPid = pid;
        m.extraPids = extraPids;
        DataMgr::addMachineForTest(m);
        added.insert(id);
    }
    // Makes a machine of SetUp the current one.
    const DatMachine& useMachine(int id, int pid, std::set<int> extraPids = {})
    {
        const DatMachine& m = DataMgr::machine(id);
        // Checks that the row under this id carries the product IDs the test expects. addMachine
        // ignores repeats, so a row registered earlier with other IDs would otherwise go
        // unnoticed.
        EXPECT_EQ(m.usbPid, pid);
        EXPECT_EQ(m.extraPids, extraPids);
        Singleton<UiStateMgr>::instance()->setMachineId(id, nullptr);
        return m;
    }
    // Firmware of the application for the current machine, with an English
    // introduction.
    void ship(const QString& base, const QByteArray& intro)
    {
        // The folder is firmwareDir/<machine name>. It is recorded in m_folders so TearDown can
        // delete it.
        const QString folder = Utils::joinPath(Singleton<PathMgr>::instance()->firmwareDir(),
                                               Singleton<UiStateMgr>::instance()->machine()->name);
        m_folders << folder;
        // The 30000-byte image is what the USB flashing test later finds in upload_bytes.
        ASSERT_TRUE(writeBytes(Utils::joinPath(folder, base + ".bin"), QByteArray(30000, 'f')));
        ASSERT_TRUE(writeBytes(Utils::joinPath(folder, base + "_en_US.intro"), intro));
    }
    // Opens the dialog and runs act on it once it shows; the boxes met on the
    // way are answered by the script given.
    int open(FirmwareDlg& dlg, ModalSteps& script)
    {
        // The script must start before exec(), because exec() blocks in its own event loop until
        // the script's last step closes the dialog. exec() returns 0 (Rejected) when the dialog
        // refuses to open.
        script.start();
        return dlg.exec();
    }
    static ModalSteps::Match isDialog(FirmwareDlg& dlg)
    {
        // Matches by identity, so a step meant for the dialog never fires on one of the message
        // boxes. The dialog must outlive the script.
        return [&dlg](QWidget* w) { return w == &dlg; };
    }

    QStringList m_folders;
    QString m_firmware;
};

}  // namespace

// All tests of the suite run in one process, so the static set in addMachine and the machine rows
// persist from test to test.
TESTKIT_SUITE_SHARES_PROCESS(FirmwareDlgTest);

TEST_F(FirmwareDlgTest, BusyWorkerRefusesTheDialog)
{
    useMachine(9601, 14);
    FirmwareDlg dlg(nullptr);
    std::atomic<bool> release{false};
    // The loop keeps the task worker busy until release is set, which makes the dialog refuse to
    // open.
    FnTask slow(tasks(), [&release](FnTask&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing until released
    });
    ASSERT_TRUE(tasks()->doTask(&slow));
    ModalSteps script;
    script.thenBox("OK");
    EXPECT_EQ(open(dlg, script), 0);
    // The worker is released only after exec() returns. settle() then lets the task end before the
    // next test.
    release = true;
    settle();
    EXPECT_EQ(script.boxTexts(), QStringList{"Last task is in progress, pending..."});
}

TEST_F(FirmwareDlgTest, OpenConnectionsKeptWhenTheUserDeclines)
{
    useMachine(9601, 14);
    sim::PrinterConfig cfg;
    cfg.type = "Tessor Dunmar 3D";
    sim::PrinterSim printer(cfg);
    // Port 0 leaves the choice of port to the simulator; the port actually used is read back
    // through printer.port().
    ASSERT_TRUE(printer.start("127.0.0.1", 0));
    MultiComMgr* com = Singleton<MultiComMgr>::instance();
    ASSERT_GE(com->openConnection("127.0.0.1", printer.port()), 0);
    ASSERT_TRUE(spinUntil([com] { return com->getConnectionCnt() == 1; }));
    FirmwareDlg dlg(nullptr);
    ModalSteps script;
    script.thenBox("No");
    EXPECT_EQ(open(dlg, script), 0);
    EXPECT_EQ(script.boxTexts(), QStringList{"All connections need to be disconnected first before updating the "
                                             "firmware. Do you want to disconnect all connections?"});
    // Answering "No" leaves the one open connection in place and the dialog closed.
    EXPECT_EQ(com->getConnectionCnt(), 1);
    // Closes the connection so later tests start with none open.
    com->closeAllConnection();
    spinUntil([com] { return com->getConnectionCnt() == 0; });
}

TEST_F(FirmwareDlgTest, MachineWithFurtherProductIdsNeedsItsUsbPrinter)
{
    useMachine(9603, 7, {10});
    // With no USB device attached, machine 9603's further product ID makes the dialog refuse with
    // an "Information" box naming its short name.
    sim::FakeUsbBus bus;  // nothing attached
    FirmwareDlg dlg(nullptr);
    ModalSteps script;
    script.thenBox("OK");
    EXPECT_EQ(open(dlg, script), 0);
    EXPECT_EQ(script.boxTexts(), QStringList{"No machine available, please connect Short 9603 with USB before use "
                                             "\"Update Firmware\" function."});
    EXPECT_EQ(script.boxTitles(), QStringList{"Information"});
}

TEST_F(FirmwareDlgTest, ListsFirmwareNewestFirstWithItsIntroduction)
{
    useMachine(9601, 14);
    const QString name = Singleton<UiStateMgr>::instance()->machine()->name;
    // v1 is shipped first, yet the list must show v2 above it, so the order is not simply the
    // order the files were written.
    ship(name + "_v1_20200101", "old notes");
    // Markup in an introduction is text: nothing of it loads.
    ship(name + "_v2_20210101", "new <b>notes</b> & <img src=\"/dev/zero\">\nsecond line");
    FirmwareDlg dlg(nullptr);
    QStringList rows;
    QString machineRow;
    QStringList intros;
    // Starts true, so the false expectation below also proves the step read the serial box.
    bool serialShown = true;
    ModalSteps script;
    script.then(isDialog(dlg), [&](QWidget*) {
        for (int i = 0; i < dlg.firmwareBox()->count(); ++i)
            rows << dlg.firmwareBox()->itemText(i);
        machineRow = dlg.machineTypeBox()->itemText(0);
        serialShown = dlg.serialBox()->isVisible();
        intros << dlg.intro();
        // Selecting the second row (v1) must replace the shown introduction with v1's notes.
        dlg.firmwareBox()->setCurrentIndex(1);
        intros << dlg.intro();
        auto* label = qobject_cast<QLabel*>(dlg.introArea()->widget());
        // The label wraps the introduction in a paragraph with a line height. An empty string is
        // kept when the area holds no QLabel, so the comparison then fails instead of crashing.
        intros << (label ? label->text() : QString());
        dlg.cancelButton()->click();
    });
    EXPECT_EQ(open(dlg, script), QDialog::Rejected);
    EXPECT_EQ(rows, (QStringList{name + "_v2_20210101", name + "_v1_20200101"}));
    EXPECT_EQ(machineRow, "Short 9601");
    EXPECT_FALSE(serialShown);
    // Line height is the first font size times 3 / 2 in integer arithmetic; a 13-pixel font gives
    // 19px.
    const int lineHeight = Singleton<UiStateMgr>::instance()->fontPixels()[0] * 3 / 2;
    // The first introduction is v2's, escaped, with its newline turned into <br/>. The plain "old
    // notes" follows after the selection, then the same text as the label holds it.
    EXPECT_EQ(intros, (QStringList{"new &lt;b&gt;notes&lt;/b&gt; &amp; &lt;img src=&quot;/dev/zero&quot;&gt;<br/>second line",
                                   "old notes",
                                   QStringLiteral("<p style='line-height:%1px'>old notes</p>").arg(lineHeight)}));
}

TEST_F(FirmwareDlgTest, OkNeedsAFirmwareAndForMachineFiveAPort)
{
    struct Case {
        const char* name;
        int machine;
        bool withFirmware;
        QString warning;
    };
    const Case cases[] = {
        {"no firmware", 9601, false, "No firmware available."},
        {"machine 5 without a serial port", 5, true, "No machine available."},
    };
    QTemporaryDir ports;
    // Serial ports are listed from an empty temporary folder, keeping only names that start with
    // "fake-". Machine 5 therefore finds no port.
    com::testing::set_serial_listing(ports.path().toStdString(), {"fake-"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Machine 5 has product ID 5 and 9601 has 14, as registered in SetUp.
        useMachine(c.machine, c.machine == 5 ? 5 : 14);
        if (c.withFirmware)
            ship(Singleton<UiStateMgr>::instance()->machine()->name + "_v1_20200101", "notes");
        FirmwareDlg dlg(nullptr);
        bool stillOpen = false;
        bool serialShown = false;
        // Starts as "unset", so an empty intro for the no-firmware case shows the dialog set it
        // and the step ran.
        QString intro = "unset";
        ModalSteps script;
        script.then(isDialog(dlg), [&](QWidget*) {
            serialShown = dlg.serialBox()->isVisible();
            intro = dlg.intro();
            dlg.okButton()->click();
        });
        // After the warning is acknowledged, the dialog must still be showing; the next step
        // records that and rejects it.
        script.thenBox("OK");
        script.then(isDialog(dlg), [&](QWidget*) {
            stillOpen = dlg.isVisible();
            dlg.reject();
        });
        EXPECT_EQ(open(dlg, script), QDialog::Rejected);
        EXPECT_EQ(script.boxTexts(), QStringList{c.warning});
        EXPECT_EQ(script.boxTitles(), QStringList{"Warning"});
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(serialShown, c.machine == 5);
        if (!c.withFirmware) {
            EXPECT_EQ(intro, QString());
        }
    }
    // Restores the normal serial listing for later tests.
    com::testing::set_serial_listing("", {});
}

TEST_F(FirmwareDlgTest, ConfirmationNamesTheSysFolderForMachines17And20)
{
    const QString plain = "Upgrading firmware might interrupt the printer's task, ensure your printer is in an idle state.";
    struct Case {
        int machine;
        QString text;
    };
    const Case cases[] = {
        {17, "Please make sure there is a \"sys\" folder in the root directory in SD card when updating the "
             "firmware.\n" + plain},
        {20, "Please make sure there is a \"sys\" folder in the root directory in SD card when updating the "
             "firmware.\n" + plain},
        {9601, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        useMachine(c.machine, 14);
        ship(Singleton<UiStateMgr>::instance()->machine()->name + "_v1_20200101", "notes");
        FirmwareDlg dlg(nullptr);
        bool stillOpen = false;
        ModalSteps script;
        script.then(isDialog(dlg), [&dlg](QWidget*) { dlg.okButton()->click(); });
        // Declining the confirmation must leave the dialog open and start no task, as the isBusy
        // check below confirms.
        script.thenBox("No");
        script.then(isDialog(dlg), [&](QWidget*) {
            stillOpen = true;
            dlg.reject();
        });
        open(dlg, script);
        EXPECT_EQ(script.boxTexts(), QStringList{c.text});
        EXPECT_TRUE(stillOpen);
        EXPECT_FALSE(tasks()->isBusy());
    }
}

TEST_F(FirmwareDlgTest, FlashingOverUsbEndsWithTheTextOfTheProductId)
{
    struct Case {
        int machine;
        int pid;
        QString text;
    };
    const Case cases[] = {
        {9601, 14, "Firmware has been uploaded, reboot your printer to complete the update."},
        {9602, 7, "Firmware has successfully uploaded to the printer. Please follow the directions on the "
                  "printer's display to complete the upgrade."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid);
        useMachine(c.machine, c.pid);
        ship(Singleton<UiStateMgr>::instance()->machine()->name + "_v1_20200101", "notes");
        sim::FakeUsbBus bus;
        sim::FakeUsbDevice printer;
        // The device takes the maker's vendor ID and the case's product ID; the product ID decides
        // which completion text appears.
        printer.vid = com::kVidMaker;
        printer.pid = uint16_t(c.pid);
        const int index = bus.add(printer);
        FirmwareDlg dlg(nullptr);
        ModalSteps script;
        script.then(isDialog(dlg), [&dlg](QWidget*) { dlg.okButton()->click(); });
        script.thenBox("Yes");
        script.thenBox("OK");
        EXPECT_EQ(open(dlg, script), QDialog::Accepted);
        // Flashing runs on the worker, so this waits up to 30000 ms for the script's last box.
        // value(1) is the second box text, the completion message.
        EXPECT_TRUE(spinUntil([&script] { return script.finished(); }, 30000));
        EXPECT_EQ(script.boxTexts().value(1), c.text);
        // Every byte of the 30000-byte image shipped by ship() must have reached the device.
        EXPECT_EQ(bus.state(index).upload_bytes, 30000u);
        // Lets pending work finish before bus and device go out of scope at the end of the
        // iteration.
        settle();
    }
}

TEST_F(FirmwareDlgTest, TaskThatCannotStartKeepsTheDialogOpen)
{
    useMachine(9601, 14);
    ship(Singleton<UiStateMgr>::instance()->machine()->name + "_v1_20200101", "notes");
    FirmwareDlg dlg(nullptr);
    std::atomic<bool> release{false};
    FnTask slow(tasks(), [&release](FnTask&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // pacing until released
    });
    bool stillOpen = false;
    ModalSteps script;
    script.then(isDialog(dlg), [&](QWidget*) {
        // Another task takes the worker while the dialog is open.
        ASSERT_TRUE(tasks()->doTask(&slow));
        dlg.okButton()->click();
    });
    script.thenBox("Yes");
    script.thenBox("OK");
    script.then(isDialog(dlg), [&](QWidget*) {
        stillOpen = dlg.isVisible();
        dlg.reject();
    });
    EXPECT_EQ(open(dlg, script), QDialog::Rejected);
    release = true;
    settle();
    // The first box is the confirmation, the second the refusal.
    EXPECT_EQ(script.boxTexts().value(1), "Last task is in progress, pending...");
    EXPECT_TRUE(stillOpen);
}

TEST_F(FirmwareDlgTest, MachineFiveFlashesOverTheChosenSerialPort)
{
    useMachine(5, 5);
    ship(Singleton<UiStateMgr>::instance()->machine()->name + "_v1_20200101", "notes");
    ASSERT_TRUE(installProgrammer());
    QTemporaryDir ports;
    const QString port = QDir(ports.path()).filePath("fake-full");
    // A link to /dev/null named with the "fake-" prefix becomes the only port the listing shows.
    ASSERT_TRUE(QFile::link("/dev/null", port));
    com::testing::set_serial_listing(ports.path().toStdString(), {"fake-"});
    FirmwareDlg dlg(nullptr);
    QStringList listed;
    ModalSteps script;
    script.then(isDialog(dlg), [&](QWidget*) {
        for (int i = 0; i < dlg.serialBox()->count(); ++i)
            listed << dlg.serialBox()->itemText(i);
        dlg.okButton()->click();
    });
    script.thenBox("Yes");
    script.thenBox("OK");
    EXPECT_EQ(open(dlg, script), QDialog::Accepted);
    EXPECT_TRUE(spinUntil([&script] { return script.finished(); }, 30000));
    EXPECT_EQ(listed, QStringList{port});
    EXPECT_EQ(script.boxTexts().value(1), "Firmware has been uploaded, reboot your printer to complete the update.");
    // The programmer's command line is read from port + ".args", one argument per line.
    const QStringList args = QString::fromUtf8(readBytes(port + ".args")).split('\n', Qt::SkipEmptyParts);
    // -P must name the chosen port, and -Uflash:w: must name the shipped image with the ":i"
    // suffix.
    EXPECT_TRUE(args.contains("-P" + port));
    EXPECT_TRUE(args.contains("-Uflash:w:" + Utils::joinPath(Utils::joinPath(Singleton<PathMgr>::instance()->firmwareDir(),
                                                                            Singleton<UiStateMgr>::instance()->machine()->name),
                                                             Singleton<UiStateMgr>::instance()->machine()->name +
                                                                 "_v1_20200101.bin") +
                              ":i"));
    com::testing::set_serial_listing("", {});
    settle();
}

TEST_F(FirmwareDlgTest, NewDownloadIsAnnouncedWhetherShownOrNot)
{
    useMachine(9601, 14);
    FirmwareDlg dlg(nullptr);
    ModalSteps script;
    script.thenBox("OK");
    // exec() is never called: the box must appear even though the dialog is not shown. spinUntil
    // pumps events until the script has answered it.
    script.start();
    emit Singleton<FirmwareMgr>::instance()->firmwareDownloaded();
    EXPECT_TRUE(spinUntil([&script] { return script.finished(); }));
    EXPECT_EQ(script.boxTexts(), QStringList{"A new version of the firmware has been downloaded, you can upgrade it now."});
}
