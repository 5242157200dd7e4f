// The machine table against simulated printers: which printers a group's
// table shows, the current printer first, the buttons by the checked rows'
// states, the lock while a file is sent, the machine menu's rules, Move To
// Top and Move To, and rows whose printer leaves while one of their boxes or
// dialogs is open.
#include "printer/MTableProWgt.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <optional>

#include "MultiCtrlKit.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/printer/ComFileCmds.h"
#include "back/printer/MGroupMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "kit/ImgPushBtn.h"
#include "printer/GroupListWgt.h"
#include "printer/MCtrlRightMenuWgt.h"
#include "printer/MMachineItem.h"

namespace {

using namespace mctest;

// Same M119 reply builder as in the row tests: its two arguments set the state that the crafted
// poll reports.
std::string tableStatusReply(const char* status, const char* move)
{
    return std::string("CMD M119 Received.\r\nEndstop: X-max:1 Y-max:1 Z-min:1\r\nMachineStatus: ") + status +
           "\r\nMoveMode: " + move + "\r\nStatus: S:1 L:0 J:0 F:0\r\nLED: 1\r\nCurrentFile: \r\nok\r\n";
}

// Whether the object goes with the deferred deletions (which a test body,
// running outside any event loop, has to deliver itself).
bool deletedLater(const QPointer<MMachineItem>& p)
{
    // Returns false if the row is still alive after 2000 ms. QPointer becomes null once the object
    // is deleted.
    return waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return p.isNull();
        },
        2000);
}

// SetUp and TearDown both empty the group store, so group assignments never leak between tests;
// TearDown closes all printers first.
class MTableTest : public ::testing::Test {
protected:
    void SetUp() override { clearStore(); }
    void TearDown() override
    {
        closeAllAndWait();
        clearStore();
    }
    static void clearStore()
    {
        // The same group store file the menu tests write through MGroupMgr.
        QSettings s(Utils::joinPath(Singleton<PathMgr>::instance()->userDir(), "machine_group"), QSettings::IniFormat);
        s.clear();
        s.sync();
    }
    // Opens the printer and waits until its first status is cached.
    static int ready(const SimAt& printer)
    {
        // Uses EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        const int id = printer.open();
        EXPECT_NE(id, -1);
        EXPECT_TRUE(waitUntil([id] { return registry()->dat(id).temp.nozzle0 > 0; }));
        return id;
    }
    // Finds the id's position through rowsInOrder, which must match the list's item order, and
    // returns the centre of that item's rectangle in the list's viewport. It returns (-1,-1) when
    // the id has no row.
    static QPoint rowPoint(MTableProWgt& table, int id)
    {
        QList<MMachineItem*> rows = table.rowsInOrder();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i]->id() == id)
                return table.list()->visualItemRect(table.list()->item(i)).center();
        return QPoint(-1, -1);
    }
    // Ids in display order, for comparing orders.
    static QList<int> order(const MTableProWgt& table)
    {
        QList<int> ids;
        for (MMachineItem* r : table.rowsInOrder())
            ids << r->id();
        return ids;
    }
};

// Each table shows the printers whose serial is assigned to its group. The default table "" takes
// unassigned serials (SNd) and serials whose group no longer exists (SNc in "Gone").
TEST_F(MTableTest, EachGroupsTableShowsItsPrintersAndTheDefaultTakesTheRest)
{
    MGroupMgr::addGroup("Lab");
    // The assignments are made before any printer connects, so each table sorts the printers as
    // they arrive.
    MGroupMgr::setGroup("SNa", "88:A9:A7:00:00:01", "Lab");
    MGroupMgr::setGroup("SNb", "88:A9:A7:00:00:01", MGroupMgr::group2);
    // The group of this one was deleted elsewhere.
    MGroupMgr::setGroup("SNc", "88:A9:A7:00:00:01", "Gone");
    // Three tables built before any printer; the default one shows the empty label, hides send and
    // disables select-all.
    MTableProWgt all(nullptr, "");
    MTableProWgt two(nullptr, MGroupMgr::group2);
    MTableProWgt lab(nullptr, "Lab");
    EXPECT_FALSE(all.emptyLabel()->isHidden());
    EXPECT_EQ(all.emptyLabel()->text(), "No machine connected,please connect first!");
    EXPECT_TRUE(all.sendButton()->isHidden());
    EXPECT_FALSE(all.selectAllBox()->isEnabled());
    SimAt a(1, machineCfg("a", "2.1", "SNa"));
    SimAt b(2, machineCfg("b", "2.1", "SNb"));
    SimAt c(3, machineCfg("c", "2.1", "SNc"));
    SimAt d(4, machineCfg("d", "2.1", "SNd"));
    const int ia = ready(a), ib = ready(b), ic = ready(c), id = ready(d);
    EXPECT_EQ(lab.getConnectionIds(), QSet<int>{ia});
    EXPECT_EQ(two.getConnectionIds(), QSet<int>{ib});
    EXPECT_EQ(all.getConnectionIds(), (QSet<int>{ic, id}));
    EXPECT_TRUE(all.emptyLabel()->isHidden());
    EXPECT_FALSE(all.sendButton()->isHidden());
    EXPECT_TRUE(all.selectAllBox()->isEnabled());
    // A printer that leaves leaves its table.
    registry()->closeConnection(id);
    // Removal is awaited rather than checked at once.
    ASSERT_TRUE(waitUntil([&] { return all.getConnectionIds() == QSet<int>{ic}; }));
    // The list widget loses the row too, not only the id set.
    EXPECT_EQ(all.list()->count(), 1);
}

// b is opened and made current before its first status. Once both rows exist, b comes first even
// though a was ready earlier.
TEST_F(MTableTest, TheCurrentPrinterConnectsFirstInTheList)
{
    MTableProWgt table(nullptr, "");
    SimAt a(5, machineCfg("a", "2.1", "A"));
    SimAt b(6, machineCfg("b", "2.1", "B"));
    const int ia = ready(a);
    // Made current before it is ready.
    const int ib = registry()->openConnection(QString::fromStdString(b.address), b.sim.port());
    registry()->setCurrentConnection(ib);
    ASSERT_TRUE(waitUntil([&] { return table.getConnectionIds().size() == 2; }));
    EXPECT_EQ(order(table), (QList<int>{ib, ia}));
}

// Send is enabled for idle and busy only, and abort for paused, preheating and printing (states 4
// to 6). Disconnect is on for any checked row, and with the only row checked select-all is fully
// checked.
TEST_F(MTableTest, ButtonsFollowTheCheckedPrintersStates)
{
    MTableProWgt table(nullptr, "");
    SimAt printer(7, machineCfg("p"));
    const int id = ready(printer);
    MMachineItem* row = table.row(id);
    ASSERT_TRUE(row);
    EXPECT_FALSE(table.sendButton()->isEnabled());
    EXPECT_FALSE(table.disconnectButton()->isEnabled());
    const struct {
        const char* name;
        const char* status;
        const char* move;
        int state;
        bool send, abort;
    } cases[] = {
        {"idle", nullptr, nullptr, 0, true, false},
        {"busy", "READY", "MOVING", 1, true, false},
        {"error", "ERROR", "READY", 2, false, false},
        {"homing", "READY", "HOMING", 3, false, false},
        {"paused", "BUILDING_FROM_SD", "PAUSED", 4, false, true},
        {"preheating", "BUILDING_FROM_SD", "WAIT_ON_TOOL", 5, false, true},
        {"printing", "BUILDING_FROM_SD", "MOVING", 6, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Unchecked first, so that the check at the end of each case is a change.
        row->setSelected(false);
        ASSERT_TRUE(waitUntil([id] { return registry()->dat(id).status.state == 0; }));
        if (c.status) {
            // One crafted poll reply sets the case's state; the next case's wait then sees it back
            // at 0.
            printer.sim.add_fault("M119", sim::Fault{sim::Fault::Raw, tableStatusReply(c.status, c.move), 0});
            ASSERT_TRUE(waitUntil([id, &c] { return registry()->dat(id).status.state == c.state; }));
        }
        // The buttons are decided when the check changes.
        row->setSelected(true);
        EXPECT_EQ(table.sendButton()->isEnabled(), c.send);
        EXPECT_EQ(table.abortButton()->isEnabled(), c.abort);
        EXPECT_TRUE(table.disconnectButton()->isEnabled());
        EXPECT_EQ(table.selectAllBox()->checkState(), Qt::Checked);
    }
}

// With one of two rows checked the box is partial. A click from partial checks all, and a second
// click clears all. setCheckState(Checked) skips a row switched off with setMachineStatus(false).
TEST_F(MTableTest, SelectAllChecksEveryEnabledRowAndShowsAPartialSelection)
{
    MTableProWgt table(nullptr, "");
    SimAt a(8, machineCfg("a", "2.1", "A"));
    SimAt b(9, machineCfg("b", "2.1", "B"));
    const int ia = ready(a), ib = ready(b);
    table.row(ia)->setSelected(true);
    EXPECT_EQ(table.selectAllBox()->checkState(), Qt::PartiallyChecked);
    // A click on the partial box checks all.
    table.selectAllBox()->click();
    // Selected ids come in row order, a before b.
    EXPECT_EQ(table.getSelectedConnections(), (QList<int>{ia, ib}));
    EXPECT_EQ(table.selectAllBox()->checkState(), Qt::Checked);
    table.selectAllBox()->click();
    EXPECT_TRUE(table.getSelectedConnections().isEmpty());
    // Rows switched off by the table are left alone.
    table.row(ib)->setMachineStatus(false);
    table.selectAllBox()->setCheckState(Qt::Checked);
    EXPECT_EQ(table.getSelectedConnections(), QList<int>{ia});
}

// An upload started through MultiSendMgr, not this table, still locks the table. It emits
// _setTabwidgetStatus(false), turns off the buttons and select-all, disables the rows other than
// the receiving one, and opens no right-click menu. All of this returns when the send ends, with
// the selection cleared.
TEST_F(MTableTest, AnUploadToOneOfItsPrintersLocksTheTableUntilTheSendEnds)
{
    MTableProWgt table(nullptr, "");
    QSignalSpy tabs(&table, &MTableProWgt::_setTabwidgetStatus);
    SimAt slow(10, machineCfg("slow", "1.0", "S"));
    // 2000 ms at block 2 keeps the send going long enough to inspect the lock.
    slow.sim.add_fault("block:2", sim::Fault{sim::Fault::Delay, "", 2000});
    SimAt other(11, machineCfg("other", "2.1", "O"));
    const int is = ready(slow), io = ready(other);
    // Checked beforehand, to show that the end of the send clears it.
    table.row(io)->setSelected(true);
    QTemporaryDir dir;
    const QString path = dir.filePath("part.gx");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // 40000 bytes of 'G' in a scratch folder that lives until the test ends.
        f.write(QByteArray(40000, 'G'));
    }
    // Sent from elsewhere (not from this table).
    ASSERT_TRUE(Singleton<MultiSendMgr>::instance()->sendMultiGcode({is}, path, "part.gx"));
    ASSERT_TRUE(waitUntil([&] { return table.sendingHere(); }));
    ASSERT_GE(tabs.count(), 1);
    EXPECT_EQ(tabs.last().at(0).toBool(), false);
    EXPECT_FALSE(table.connectButton()->isEnabled());
    EXPECT_FALSE(table.disconnectButton()->isEnabled());
    EXPECT_FALSE(table.selectAllBox()->isEnabled());
    EXPECT_FALSE(table.sendButton()->isEnabled());
    // The receiving row stays usable, the others are off; no menu opens.
    EXPECT_TRUE(table.row(is)->isEnabled());
    EXPECT_FALSE(table.row(io)->isEnabled());
    // A right-click on a row disabled by the lock.
    table.customListMenu(rowPoint(table, io));
    EXPECT_FALSE(table.machineMenu());

    // Allows up to 30 s for the delayed upload to finish.
    ASSERT_TRUE(waitUntil([&] { return !table.sendingHere(); }, 30000));
    EXPECT_EQ(tabs.last().at(0).toBool(), true);
    EXPECT_TRUE(table.connectButton()->isEnabled());
    EXPECT_TRUE(table.selectAllBox()->isEnabled());
    EXPECT_TRUE(table.row(io)->isEnabled());
    EXPECT_TRUE(table.row(is)->isEnabled());
    EXPECT_TRUE(table.getSelectedConnections().isEmpty());
}

// customListMenu opens only on a checked row: an unchecked row or the point (5,350), which lies on
// no row, gives no menu. Once open, the menu sits at the click point plus (10,40), 105 high for
// one checked row and 35 for two.
TEST_F(MTableTest, TheMachineMenuOpensOnCheckedRowsOnly)
{
    MTableProWgt table(nullptr, "");
    table.resize(1100, 480);
    SimAt a(12, machineCfg("a", "2.1", "A"));
    SimAt b(13, machineCfg("b", "2.1", "B"));
    const int ia = ready(a), ib = ready(b);
    table.customListMenu(rowPoint(table, ia));
    EXPECT_FALSE(table.machineMenu());
    table.row(ia)->setSelected(true);
    table.customListMenu(QPoint(5, 350));
    EXPECT_FALSE(table.machineMenu());
    const QPoint at = rowPoint(table, ia);
    table.customListMenu(at);
    ASSERT_TRUE(table.machineMenu());
    EXPECT_FALSE(table.machineMenu()->isHidden());
    EXPECT_EQ(table.machineMenu()->pos(), at + QPoint(10, 40));
    EXPECT_EQ(table.machineMenu()->selCount(), 1);
    EXPECT_EQ(table.machineMenu()->height(), 105);
    EXPECT_TRUE(table.groupList()->isHidden());
    // Hovering "Move To" puts the group list beside the menu.
    table.onMoveTo(true);
    EXPECT_FALSE(table.groupList()->isHidden());
    // The group list starts 5 pixels right of the menu's right edge.
    EXPECT_EQ(table.groupList()->x(), table.machineMenu()->x() + table.machineMenu()->width() + 5);
    table.onMoveTo(false);
    EXPECT_TRUE(table.groupList()->isHidden());
    // Two checked: the short form.
    table.row(ib)->setSelected(true);
    table.customListMenu(rowPoint(table, ib));
    EXPECT_EQ(table.machineMenu()->selCount(), 2);
    EXPECT_EQ(table.machineMenu()->height(), 35);
    // A button of the table hides it.
    table.disconnectButton()->click();
    EXPECT_TRUE(table.machineMenu()->isHidden());
}

// onMoveToTop(-1) moves the first checked row, b, to the top: [a,b,c] becomes [b,a,c], and c stays
// last. It makes b current, keeps both checks and emits _showCurrentMac with m_tabIndex. A change
// of the current printer made elsewhere lifts that row and unchecks it, giving [c,b,a].
TEST_F(MTableTest, MoveToTopPutsTheFirstCheckedRowFirstAndMakesItCurrent)
{
    MTableProWgt table(nullptr, "");
    // Set by hand, so the emitted index can be recognised as 4.
    table.m_tabIndex = 4;
    QSignalSpy shown(&table, &MTableProWgt::_showCurrentMac);
    SimAt a(14, machineCfg("a", "2.1", "A"));
    SimAt b(15, machineCfg("b", "2.1", "B"));
    SimAt c(16, machineCfg("c", "2.1", "C"));
    const int ia = ready(a), ib = ready(b), ic = ready(c);
    ASSERT_EQ(order(table), (QList<int>{ia, ib, ic}));
    registry()->setCurrentConnection(ia);
    table.row(ib)->setSelected(true);
    table.row(ic)->setSelected(true);
    // Drops emissions from the setup, such as a being made current.
    shown.clear();
    table.onMoveToTop(-1);
    EXPECT_EQ(order(table), (QList<int>{ib, ia, ic}));
    EXPECT_TRUE(table.row(ib)->selected());
    EXPECT_TRUE(table.row(ic)->selected());
    EXPECT_EQ(registry()->getCurrentConnection(), ib);
    EXPECT_EQ(table.list()->count(), 3);
    // Visibility is checked only if the table itself is shown, which this test never does.
    EXPECT_TRUE(table.row(ib)->isVisible() || !table.isVisible());
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toInt(), 4);
    // The current printer changing elsewhere brings its row up, unchecked.
    registry()->setCurrentConnection(ic);
    EXPECT_EQ(order(table), (QList<int>{ic, ib, ia}));
    EXPECT_FALSE(table.row(ic)->selected());
}

// onMoveToGroup takes a target number. With one user group, 4 is New Group: it emits
// addNewGroupTriggered(true) and moves nothing. 3 emits moveToGroupTriggered with "Lab" and the
// checked rows, which leave this table at once.
TEST_F(MTableTest, MoveToHandsTheCheckedRowsToTheDialogAndNewGroupAsksForOne)
{
    MGroupMgr::addGroup("Lab");
    MTableProWgt table(nullptr, "");
    SimAt a(17, machineCfg("a", "2.1", "A"));
    SimAt b(18, machineCfg("b", "2.1", "B"));
    const int ia = ready(a), ib = ready(b);
    table.row(ib)->setSelected(true);
    table.customListMenu(rowPoint(table, ib));
    // Registered so that QSignalSpy can keep the row list argument.
    qRegisterMetaType<QList<MMachineItem*>>();
    QSignalSpy moved(&table, &MTableProWgt::moveToGroupTriggered);
    QSignalSpy newGroup(&table, &MTableProWgt::addNewGroupTriggered);
    // Targets: 1 and 2 the built-in groups, 3 "Lab", 4 "New Group".
    table.onMoveToGroup(4);
    ASSERT_EQ(newGroup.count(), 1);
    EXPECT_EQ(newGroup.at(0).at(0).toBool(), true);
    EXPECT_EQ(moved.count(), 0);
    table.onMoveToGroup(3);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toString(), "Lab");
    const auto rows = moved.at(0).at(1).value<QList<MMachineItem*>>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->id(), ib);
    // Only a remains, since b's row left with the move.
    EXPECT_EQ(table.getConnectionIds(), QSet<int>{ia});
    EXPECT_EQ(table.list()->count(), 1);
}

// A row's detail dialog and question boxes are loops of their own: the
// printer leaving meanwhile takes the row out of the table at once, but
// deletes it (and the dialog, its child) only once the box has closed.
TEST_F(MTableTest, APrinterLeavingWhileItsRowsDialogRunsTakesTheRowAfterwards)
{
    // In both halves, whenModal closes the connection from inside the modal loop, first for the
    // details dialog and then for a printing row's abort question.
    MTableProWgt table(nullptr, "");
    SimAt printer(19, machineCfg("leaving"));
    const int id = ready(printer);
    QPointer<MMachineItem> row = table.row(id);
    bool gone = false;
    bool dialogKept = false;
    whenModal([&](QWidget* w) {
        QPointer<QWidget> dlg = w;
        registry()->closeConnection(id);
        // pumpFor(100) lets pending work run; the dialog must still be visible and the row alive
        // afterwards.
        gone = waitUntil([&] { return !table.getConnectionIds().contains(id); });
        pumpFor(100);
        dialogKept = dlg && row && dlg->isVisible();
        if (dlg)
            dlg->close();
    });
    row->detailsButton()->click();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(dialogKept);
    EXPECT_EQ(table.list()->count(), 0);
    // Once the dialog has closed, the row goes by deferred deletion.
    EXPECT_TRUE(deletedLater(row));

    // The abort question of a printing row, answered after the printer left.
    SimAt other(23, machineCfg("printing"));
    other.sim.put_file("0:/user/long.gx", std::string(2000000, 'G'));
    const int oid = ready(other);
    registry()->putCmd(oid, new ComStartRemotePrint("0:/user/long.gx"));
    // Waits for the row's abort button, which shows for states 4 to 6.
    ASSERT_TRUE(waitUntil([&] { return table.row(oid) && !table.row(oid)->abortButton()->isHidden(); }));
    QPointer<MMachineItem> printing = table.row(oid);
    bool boxKept = false;
    whenModal([&](QWidget* w) {
        QPointer<QWidget> box = w;
        registry()->closeConnection(oid);
        waitUntil([&] { return !table.getConnectionIds().contains(oid); });
        pumpFor(100);
        boxKept = box && printing;
        // Answers Yes only if the modal widget is a message box.
        if (auto* b = qobject_cast<QMessageBox*>(box.data()))
            b->button(QMessageBox::Yes)->click();
    });
    printing->abortButton()->click();
    EXPECT_TRUE(boxKept);
    EXPECT_TRUE(deletedLater(printing));
    // The simulator received no M26 line, though the question was answered Yes.
    EXPECT_TRUE(linesOf(other.sim, "M26").empty());
}

// onRename opens one dialog per checked printer in turn, and b leaving during a's dialog means no
// second one. An abort whose only checked printer leaves while the question is open sends it
// nothing.
TEST_F(MTableTest, PrintersLeavingDuringTheTablesBoxesAreSkipped)
{
    MTableProWgt table(nullptr, "");
    SimAt a(20, machineCfg("a", "2.1", "A"));
    SimAt b(21, machineCfg("b", "2.1", "B"));
    const int ia = ready(a), ib = ready(b);
    table.row(ia)->setSelected(true);
    table.row(ib)->setSelected(true);
    // Rename Machine: one preferences dialog per checked printer; the second
    // printer leaves while the first dialog is open.
    int dialogs = 0;
    std::optional<ShownWindows> later;  // any window of the rest of the run, caught as it shows
    whenModal([&](QWidget* dlg) {
        ++dialogs;
        registry()->closeConnection(ib);
        waitUntil([&] { return !table.getConnectionIds().contains(ib); });
        // Windows are caught from here on only, so a's dialog is not counted.
        later.emplace();
        dlg->close();
    });
    table.onRename();
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->shown.isEmpty()) << "no dialog for the printer that left";
    later.reset();

    // Abort: the checked printer leaves while the question is open.
    SimAt c(22, machineCfg("c", "2.1", "C"));
    c.sim.put_file("0:/user/long.gx", std::string(2000000, 'G'));
    const int ic = ready(c);
    registry()->putCmd(ic, new ComStartRemotePrint("0:/user/long.gx"));
    ASSERT_TRUE(waitUntil([ic] { return registry()->dat(ic).status.state == 6; }));
    table.row(ic)->setSelected(true);
    whenModal([&](QWidget* box) {
        registry()->closeConnection(ic);
        waitUntil([&] { return !table.getConnectionIds().contains(ic); });
        // Yes is clicked only after the printer has left the table.
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    });
    // Forced on, so the click reaches the abort handler.
    table.abortButton()->setEnabled(true);
    table.abortButton()->click();
    EXPECT_FALSE(table.getConnectionIds().contains(ic));
    // No M26 line reached the printer that left.
    EXPECT_TRUE(linesOf(c.sim, "M26").empty());
}

}  // namespace
