// The machine row against simulated printers (network and the fake USB bus):
// the details button by protocol version, temperature and state texts, the
// start of an upload, an upload cancelled from the row, and "Skip" and
// "Failed" after a multi-send.
#include "printer/MMachineItem.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "FakeUsb.h"
#include "MultiCtrlKit.h"
#include "back/printer/ComCtrlCmds.h"
#include "back/printer/ComDatRouter.h"
#include "back/printer/ComFileCmds.h"
#include "back/printer/MultiSendMgr.h"
#include "com/ComUsb.h"
#include "com/ComUsbTable.h"
#include "kit/ImgPushBtn.h"
#include "printer/MachineDetailDlg.h"

namespace {

using namespace mctest;

// A status reply of the given machine state texts, for one poll.
std::string statusReply(const char* status, const char* move)
{
    // Builds a whole M119 reply whose MachineStatus and MoveMode lines are the arguments. The
    // tests inject it with add_fault as a Raw fault to force the state the row must show.
    return std::string("CMD M119 Received.\r\nEndstop: X-max:1 Y-max:1 Z-min:1\r\nMachineStatus: ") + status +
           "\r\nMoveMode: " + move + "\r\nStatus: S:1 L:0 J:0 F:0\r\nLED: 1\r\nCurrentFile: \r\nok\r\n";
}

// TearDown closes every connection, so a printer opened by a test that stops early does not carry
// over into the next test. m_dir is each test's scratch folder for upload files.
class MMachineItemTest : public ::testing::Test {
protected:
    void TearDown() override { closeAllAndWait(); }
    // A bound row once the printer's first temperatures are in.
    std::unique_ptr<MMachineItem> rowOf(int id)
    {
        // Waits for both a nonzero nozzle temperature and a machine name, so setup reads fields
        // that are already filled.
        EXPECT_TRUE(waitUntil([id] { return registry()->dat(id).temp.nozzle0 > 0 &&
                                            !registry()->dat(id).info.machineName.isEmpty(); }));
        // The row gets no parent, so the unique_ptr alone owns it and deletes it when the test
        // drops it.
        auto row = std::make_unique<MMachineItem>(nullptr);
        row->setup(id);
        return row;
    }
    // Writes a file of `bytes` copies of 'G' into the scratch folder and returns its path. Only
    // the size matters: 40000 bytes makes an upload long enough to watch.
    QString file(const QString& name, int bytes)
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(bytes, 'G'));
        return path;
    }
    QTemporaryDir m_dir;
};

// "2.0" and "1.0" leave the button off and "2.1" turns it on, so the rule is a version strictly
// above 2.0.
TEST_F(MMachineItemTest, DetailsButtonOnlyForProtocolsNewerThanTwoPointZero)
{
    const struct {
        const char* proto;
        bool enabled;
    } cases[] = {{"2.0", false}, {"2.1", true}, {"1.0", false}};
    int n = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proto);
        SimAt printer(n++, machineCfg("net", c.proto));
        const int id = printer.open();
        auto row = rowOf(id);
        EXPECT_EQ(row->detailsButton()->isEnabled(), c.enabled);
        // Network printers show the simulator's address in the row.
        EXPECT_EQ(row->addressLabel()->text(), QString::fromStdString(printer.address));
        // Re-enabling the row keeps the version rule.
        row->setMachineStatus(false);
        row->setMachineStatus(true);
        EXPECT_EQ(row->detailsButton()->isEnabled(), c.enabled);
        // Closed inside the loop, so each case's printer is the only one open.
        closeAllAndWait();
    }
    // Over USB there is no version: "1.0".
    com::ComUsb::set_close_wait(0);
    // A fake bus with one device, which list_dev must report alone.
    sim::FakeUsbBus bus;
    sim::FakeUsbDevice d;
    d.bus = 3;
    d.address = 7;
    d.vid = com::kVidMaker;
    d.pid = 2;
    d.product = "Desk unit";
    d.machine_type = "Tessor Dunmar 3D";
    bus.add(d);
    std::vector<com::usb_dev> devs;
    ASSERT_EQ(com::ComFact().list_dev(devs), 0);
    ASSERT_EQ(devs.size(), 1u);
    const int usb = registry()->openConnection(devs[0]);
    // Waits until the registry holds machine id 212 for the USB printer before building its row.
    ASSERT_TRUE(waitUntil([usb] { return registry()->dat(usb).info.machineId == 212; }));
    auto row = rowOf(usb);
    EXPECT_FALSE(row->detailsButton()->isEnabled());
    // A USB printer has no address, so the label is empty.
    EXPECT_EQ(row->addressLabel()->text(), "");
    row.reset();
    closeAllAndWait();
    com::ComUsb::set_close_wait(500);
}

// The dialog is modal, so the check runs in whenModal inside its loop. It waits for the single
// file put on the simulator to be listed, records the names, and closes the dialog so that click()
// can return.
TEST_F(MMachineItemTest, TheDetailsButtonOpensTheDetailDialogOnTheRowsPrinter)
{
    SimAt printer(4, machineCfg("details"));
    printer.sim.put_file("0:/user/part.gx", "G1");
    const int id = printer.open();
    auto row = rowOf(id);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        QStringList shown;
        whenModal([&shown](QWidget* w) {
            auto* dlg = qobject_cast<MachineDetailDlg*>(w);
            if (dlg && waitUntil([dlg] { return dlg->fileNames().size() == 1; }))
                shown = dlg->fileNames();
            w->close();
        });
        // click() stays in the dialog's loop until the handler closes it.
        row->detailsButton()->click();
        EXPECT_EQ(shown, QStringList{"part.gx"});
        // Each opening asks for the list anew.
        EXPECT_TRUE(waitUntil([&] { return linesOf(printer.sim, "M661").size() == size_t(opening); }));
    }
    // The dialog is a child of the row, so deleting the row deletes it too.
    EXPECT_EQ(row->detailDlg()->parentWidget(), row.get());
}

// One tool shows a bare reading in the right label, and two tools add "R: " and "L: ". A target
// shows as current/target, e.g. "R: 25/200℃" while heating; the current value is matched with \d+
// because it keeps changing. No tool hides both nozzle labels, and the bed label shows in every
// case.
TEST_F(MMachineItemTest, TemperatureTextsByToolCountAndTargets)
{
    const struct {
        const char* name;
        int tools;
        bool target;
        bool rightShown, leftShown;
        const char* right;
        const char* left;
    } cases[] = {
        {"one tool", 1, false, true, false, "^25℃$", nullptr},
        {"two tools", 2, false, true, true, "^R: 25℃$", "^L: 25℃$"},
        {"two tools with a target", 2, true, true, true, "^R: \\d+/200℃$", "^L: 25℃$"},
        {"no tool", 0, false, false, false, nullptr, nullptr},
    };
    int n = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimAt printer(n++, machineCfg("temps", "2.1", "SN0", c.tools));
        const int id = printer.open();
        // With no tool there is no nozzle reading to wait on, so the bed reading shows that the
        // data is in.
        if (c.tools == 0)
            ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).temp.bed > 0; }));
        else if (c.target) {
            // Sends a temperature command and waits until nozzle0Target reads 200, which the right
            // label must then show as "/200℃".
            registry()->putCmd(id, new ComSetTemp(0.0f, 200.0f));
            ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).temp.nozzle0Target == 200; }));
        }
        // Built here rather than through rowOf, because rowOf's wait on a nonzero nozzle reading
        // could never succeed in the no-tool case.
        MMachineItem row(nullptr);
        row.setup(id);
        EXPECT_EQ(!row.rightTemp()->isHidden(), c.rightShown);
        EXPECT_EQ(!row.leftTemp()->isHidden(), c.leftShown);
        if (c.right)
            EXPECT_TRUE(QRegularExpression(c.right).match(row.rightTemp()->text()).hasMatch()) << row.rightTemp()->text().toStdString();
        if (c.left)
            EXPECT_TRUE(QRegularExpression(c.left).match(row.leftTemp()->text()).hasMatch()) << row.leftTemp()->text().toStdString();
        // The bed shows 25℃ in every configuration used here.
        EXPECT_EQ(row.platformTemp()->text(), "25℃");
        EXPECT_FALSE(row.platformTemp()->isHidden());
        closeAllAndWait();
    }
}

// States 0 to 6 each have their own text. Pause shows only while printing (6), resume only while
// paused (4), and abort, the bar and the percentage for states 4 to 6.
TEST_F(MMachineItemTest, StateTextsAndPrintButtonsFollowTheMachineState)
{
    SimAt printer(9, machineCfg("states"));
    const int id = printer.open();
    auto row = rowOf(id);
    const struct {
        const char* status;
        const char* move;
        int state;
        QString text;
    } cases[] = {
        {"READY", "READY", 0, "Idle......"},
        {"READY", "MOVING", 1, "Busy"},
        {"ERROR", "READY", 2, "Error"},
        {"READY", "HOMING", 3, "Homing"},
        {"BUILDING_FROM_SD", "PAUSED", 4, "Paused"},
        {"BUILDING_FROM_SD", "WAIT_ON_TOOL", 5, "Preheat"},
        {"BUILDING_FROM_SD", "MOVING", 6, "Printing..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Idle between the cases, so that each case's state is a change.
        ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).status.state == 0; }));
        // State 0 needs no injected reply; the simulator's own polls already report idle.
        if (c.state != 0) {
            // The next case's wait for state 0 relies on this crafted reply lasting for a single
            // poll.
            printer.sim.add_fault("M119", sim::Fault{sim::Fault::Raw, statusReply(c.status, c.move), 0});
            ASSERT_TRUE(waitUntil([id, &c] { return registry()->dat(id).status.state == c.state; }));
        }
        // No wait here: once the registry holds the state, the row's texts must already match it.
        EXPECT_EQ(row->statusLabel()->text(), c.text);
        EXPECT_EQ(!row->pauseButton()->isHidden(), c.state == 6);
        EXPECT_EQ(!row->resumeButton()->isHidden(), c.state == 4);
        EXPECT_EQ(!row->abortButton()->isHidden(), c.state >= 4);
        EXPECT_EQ(!row->progressBar()->isHidden(), c.state >= 4);
        EXPECT_EQ(!row->percentLabel()->isHidden(), c.state >= 4);
    }
}

// The 3000 ms delay at block 2 keeps the upload in its sending state long enough to inspect the
// row.
TEST_F(MMachineItemTest, TheFirstSendingStateTicksTheRowAndAsksItsTableToLock)
{
    SimAt printer(10, machineCfg("sending", "1.0"));
    // The upload stalls at its third block for a while.
    printer.sim.add_fault("block:2", sim::Fault{sim::Fault::Delay, "", 3000});
    const int id = printer.open();
    auto row = rowOf(id);
    // Spy set before the send so the first emission is caught.
    QSignalSpy started(row.get(), &MMachineItem::_sendGcodeStarted);
    const QString path = file("job.gx", 40000);
    ASSERT_TRUE(Singleton<MultiSendMgr>::instance()->sendMultiGcode({id}, path, "job.gx"));
    ASSERT_TRUE(waitUntil([&] { return row->sending(); }));
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toBool(), false);
    // The row is checked and its box disabled, so the selection cannot change during the upload.
    // Details is off, but the row and its abort button stay enabled so the upload can still be
    // cancelled.
    EXPECT_TRUE(row->checkBox()->isChecked());
    EXPECT_TRUE(row->selected());
    EXPECT_FALSE(row->checkBox()->isEnabled());
    EXPECT_FALSE(row->detailsButton()->isEnabled());
    EXPECT_TRUE(row->isEnabled());
    EXPECT_TRUE(row->abortButton()->isEnabled());
    EXPECT_EQ(row->statusLabel()->text(), "Streaming printing file...");
    // The bar is the upload's (blue) from the first sending state on.
    EXPECT_TRUE(row->progressBar()->styleSheet().contains("#409cfb"));
    // The upload's progress shows in the row.
    EXPECT_TRUE(waitUntil([&] { return row->percentLabel()->text() != "0%" && row->progressBar()->value() > 0; }));
    // A poll of the print's state during the stall leaves the upload's bar.
    const int sent = row->progressBar()->value();
    // Emitted directly on the router's channel, as a poll of the print state would be.
    emit Singleton<ComDatRouter>::instance()->channel(id)->printInfoUpdated(id);
    EXPECT_TRUE(row->progressBar()->styleSheet().contains("#409cfb"));
    EXPECT_GE(row->progressBar()->value(), sent);
    // Allows up to 30 s for the stalled upload to finish.
    EXPECT_TRUE(waitUntil([&] { return !row->sending(); }, 30000));
    // Still one emission: later sending states do not repeat it.
    EXPECT_EQ(started.count(), 1);
}

// Both paths end with the printer in the send's failed set and no file left on it. The same call
// with status 2 then shows idle after a cancel from the row but "Failed" after a refusal.
TEST_F(MMachineItemTest, AbortDuringAnUploadCancelsItAndTheRowShowsNoFailure)
{
    const struct {
        const char* name;
        bool abort;
        QString shown;
    } cases[] = {{"cancelled from the row", true, "Idle......"}, {"failed by the printer", false, "Failed"}};
    int n = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PrinterConfig cfg = machineCfg("abort", "1.0");
        // The printer without room for the file refuses it.
        if (!c.abort)
            cfg.capacity = 1000;
        SimAt printer(n++, cfg);
        // The delay at block 2 leaves a window to click abort while the upload is still sending.
        printer.sim.add_fault("block:2", sim::Fault{sim::Fault::Delay, "", 2000});
        const int id = printer.open();
        auto row = rowOf(id);
        MultiCmdExecInfo info;
        bool done = false;
        // ctx ties the connection to this iteration: it disconnects when ctx is destroyed, so a
        // later case's done signal cannot write into this case's locals.
        QObject ctx;
        QObject::connect(Singleton<MultiSendMgr>::instance(), &MultiSendMgr::sendMultiGcodeDone, &ctx,
                         [&](const MultiCmdExecInfo& i) {
                             info = i;
                             done = true;
                         });
        ASSERT_TRUE(Singleton<MultiSendMgr>::instance()->sendMultiGcode({id}, file("job.gx", 40000), "job.gx"));
        if (c.abort) {
            ASSERT_TRUE(waitUntil([&] { return row->sending(); }));
            // BoxScript answers the question with Yes and records its text, so click() returns
            // without a user.
            BoxScript boxes({QMessageBox::Yes});
            row->abortButton()->click();
            EXPECT_EQ(boxes.texts, QStringList{"Printing file is sending, do you want to abort?"});
            // Once the abort is confirmed, the row disables itself.
            EXPECT_FALSE(row->isEnabled());
        }
        ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
        // A cancelled upload counts among the failed printers too.
        EXPECT_TRUE(info.failed.contains(id));
        EXPECT_FALSE(printer.sim.files().count("0:/user/job.gx"));
        // What the table does at the end of the send, once the printer is idle again.
        ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).status.state == 0; }));
        row->sendGcodeStatus(2);
        EXPECT_EQ(row->statusLabel()->text(), c.shown);
        closeAllAndWait();
    }
}

// On an idle printer, status 0 shows "Skip" and 2 shows "Failed". The result holds for about five
// seconds (4900 ms leaves room for timer slack) before the state text returns. On a printing
// printer (state 6) no result shows at all.
TEST_F(MMachineItemTest, SkipAndFailedStayFiveSecondsOnIdlePrintersOnly)
{
    SimAt printer(13, machineCfg("result"));
    const int id = printer.open();
    auto row = rowOf(id);
    ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).status.state == 0; }));
    row->sendGcodeStatus(0);
    EXPECT_EQ(row->statusLabel()->text(), "Skip");
    EXPECT_TRUE(row->showingResult());
    // Status updates leave it for five seconds, then the state text returns.
    QElapsedTimer clock;
    clock.start();
    // The 8000 ms bound covers the five-second hold. The return value is not asserted; the checks
    // after it are.
    waitUntil([&] { return row->statusLabel()->text() != "Skip"; }, 8000);
    EXPECT_GE(clock.elapsed(), 4900);
    EXPECT_EQ(row->statusLabel()->text(), "Idle......");
    row->sendGcodeStatus(2);
    EXPECT_EQ(row->statusLabel()->text(), "Failed");

    // A printing printer shows nothing.
    printer.sim.put_file("0:/user/long.gx", std::string(2000000, 'G'));
    registry()->putCmd(id, new ComStartRemotePrint("0:/user/long.gx"));
    ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).status.state == 6; }, 30000));
    row->sendGcodeStatus(0);
    EXPECT_NE(row->statusLabel()->text(), "Skip");
    EXPECT_FALSE(row->showingResult());
    // The printing text must come back within the wait.
    EXPECT_TRUE(waitUntil([&] { return row->statusLabel()->text() == "Printing..."; }));
}

// The picture resource follows the reported machine type, and only the first type shows the
// platform temperature. A name too long for the row is cut with '…' (U+2026), while the tooltip
// keeps it whole in a white-space:pre paragraph.
TEST_F(MMachineItemTest, PictureAndPlatformByMachineIdWithOrWithoutAMachineRecord)
{
    const struct {
        const char* type;
        QString picture;
        bool platform;
    } cases[] = {
        {"Tessor Dunmar 3D", ":/mac-olvar3", true},
        {"Quillon Olvar 4", ":/mac-olvar4", false},
        {"Quillon Brenna 4", ":/mac-brenna4", false},
        {"Quillon Rhelan", ":/mac-rhelan", false},
    };
    int n = 14;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A name long enough to force the cut.
        sim::PrinterConfig cfg = machineCfg("A rather long printer name that does not fit the row");
        cfg.type = c.type;
        SimAt printer(n++, cfg);
        const int id = printer.open();
        auto row = rowOf(id);
        EXPECT_EQ(row->iconResource(), c.picture);
        EXPECT_EQ(row->icon()->styleSheet(), "image:url('" + c.picture + "')");
        EXPECT_EQ(!row->platformTemp()->isHidden(), c.platform);
        EXPECT_TRUE(row->nameLabel()->text().contains(QChar(0x2026)));
        EXPECT_EQ(row->nameLabel()->toolTip(),
                  "<p style='white-space:pre;'>A rather long printer name that does not fit the row");
        row.reset();
        closeAllAndWait();
    }
}

// Only the current printer's row has a mark pixmap; switching the current connection to b clears
// a's mark and sets b's.
TEST_F(MMachineItemTest, TheCurrentMarkFollowsTheCurrentPrinter)
{
    SimAt first(18, machineCfg("first"));
    SimAt second(19, machineCfg("second"));
    const int a = first.open();
    const int b = second.open();
    auto rowA = rowOf(a);
    auto rowB = rowOf(b);
    registry()->setCurrentConnection(a);
    EXPECT_FALSE(rowA->currentMark()->pixmap()->isNull());
    EXPECT_TRUE(rowB->currentMark()->pixmap()->isNull());
    registry()->setCurrentConnection(b);
    EXPECT_TRUE(rowA->currentMark()->pixmap()->isNull());
    EXPECT_FALSE(rowB->currentMark()->pixmap()->isNull());
}

}  // namespace
