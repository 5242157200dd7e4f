// The multi-machine dialog: tabs per group, the current printer's tab, new,
// renamed and deleted groups with their name checks, printers moved between
// groups, and the question when the main window closes during a send.
#include "printer/MultiCtrlProDlg.h"

#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "MultiCtrlKit.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/printer/MGroupMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "kit/InputEditDlg.h"
#include "printer/ConnectMgr.h"
#include "printer/MCtrlRightMenuWgt.h"
#include "printer/MMachineItem.h"
#include "printer/MTableProWgt.h"

namespace {

using namespace mctest;

QString groupStorePath()
{
    // Group assignments live in this INI file under the user directory; clearStore and one test
    // read it directly.
    return Utils::joinPath(Singleton<PathMgr>::instance()->userDir(), "machine_group");
}

// Answers the next name dialog with text (or cancels with a null text) and
// records what it proposed.
struct NameAnswer {
    QString proposed;
    QString title;
    bool asked = false;
};
// whenModalOf arms a handler for the next InputEditDlg and returns at once. The shared pointer
// lets the handler fill in the answer after this returns. A null QString cancels; an empty
// non-null one would be typed in.
std::shared_ptr<NameAnswer> answerName(const QString& text, int timeoutMs = 10000)
{
    auto seen = std::make_shared<NameAnswer>();
    whenModalOf<InputEditDlg>([seen, text](InputEditDlg* dlg) {
        seen->asked = true;
        seen->proposed = dlg->lineEdit()->text();
        seen->title = dlg->windowTitle();
        if (text.isNull()) {
            dlg->cancelButton()->click();
            return;
        }
        dlg->lineEdit()->setText(text);
        dlg->okButton()->click();
    }, timeoutMs);
    return seen;
}

class MultiCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with no user groups stored.
        clearStore();
        // Keeps a current printer chosen as printers come and go.
        Singleton<ConnectMgr>::instance();
    }
    void TearDown() override
    {
        m_dlg.reset();
        closeAllAndWait();
        clearStore();
    }
    static void clearStore()
    {
        QSettings s(groupStorePath(), QSettings::IniFormat);
        // clear() and sync() write the emptied store back to the file.
        s.clear();
        s.sync();
    }
    MultiCtrlProDlg& dialog()
    {
        // Built on first use; later calls return the same dialog until m_dlg is reset.
        if (!m_dlg)
            m_dlg = std::make_unique<MultiCtrlProDlg>(nullptr);
        return *m_dlg;
    }
    // Returns the id once a nozzle temperature is reported. EXPECT is used instead of ASSERT, so a
    // failed open still returns -1.
    static int ready(const SimAt& printer)
    {
        const int id = printer.open();
        EXPECT_NE(id, -1);
        EXPECT_TRUE(waitUntil([id] { return registry()->dat(id).temp.nozzle0 > 0; }));
        return id;
    }
    QStringList titles()
    {
        QStringList t;
        for (int i = 0; i < dialog().groupTab()->count(); ++i)
            t << dialog().groupTab()->tabText(i);
        return t;
    }
    // The last tab is "+"; selecting it starts the new-group flow.
    void choosePlus() { dialog().groupTab()->setCurrentIndex(dialog().groupTab()->count() - 1); }
    // A right click on the current tab of the tab bar.
    void groupMenuOnCurrentTab()
    {
        QTabBar* bar = dialog().groupTab()->tabBar();
        // tabRect is in tab-bar coordinates; adding the bar's position converts it to the tab
        // widget's, which is where the signal's point is read.
        const QPoint pos = bar->tabRect(dialog().groupTab()->currentIndex()).center() + bar->pos();
        emit dialog().groupTab()->customContextMenuRequested(pos);
    }
    std::unique_ptr<MultiCtrlProDlg> m_dlg;
};

TEST_F(MultiCtrlTest, TabsPerGroupAndTheCurrentPrintersTabOnOpening)
{
    MGroupMgr::addGroup("Lab");
    MGroupMgr::setGroup("SNb", "88:A9:A7:00:00:01", "Lab");
    MultiCtrlProDlg& d = dialog();
    EXPECT_EQ(d.windowTitle(), "Multi-Machine Control");
    EXPECT_EQ(d.windowIcon().pixmap(32, 32).toImage(), QIcon(":/logo").pixmap(32, 32).toImage());
    // Three built-in groups come first, then stored groups, then "+". Tables exist for the first
    // four tabs only, each knowing its own index.
    EXPECT_EQ(titles(), (QStringList{"Group1", "Group2", "Group3", "Lab", "+"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d.table(i)->m_tabIndex, i);
    EXPECT_EQ(d.table(3)->groupName(), "Lab");
    EXPECT_FALSE(d.table(4));
    SimAt a(1, machineCfg("a", "2.1", "SNa"));
    SimAt b(2, machineCfg("b", "2.1", "SNb"));
    const int ia = ready(a), ib = ready(b);
    // The current printer is in "Lab", so show() moves to tab 3 despite index 1 being set.
    registry()->setCurrentConnection(ib);
    d.groupTab()->setCurrentIndex(1);
    d.show();
    EXPECT_EQ(d.groupTab()->currentIndex(), 3);
    // The dialog follows the current printer to its tab.
    registry()->setCurrentConnection(ia);
    EXPECT_EQ(d.groupTab()->currentIndex(), 0);
    // While hidden, the tab can be changed, but activateWindow brings back the current printer's
    // tab 0.
    d.hide();
    d.groupTab()->setCurrentIndex(2);
    d.activateWindow();
    EXPECT_EQ(d.groupTab()->currentIndex(), 0);
}

TEST_F(MultiCtrlTest, PlusProposesGroup4AndPutsTheNewTabBeforeIt)
{
    MultiCtrlProDlg& d = dialog();
    d.groupTab()->setCurrentIndex(1);
    // The answer is armed before choosePlus, because the name dialog opens modally inside the tab
    // change. With three built-in groups, "Group4" is proposed; the new tab sits before "+" and
    // the earlier tab stays current.
    auto seen = answerName("Group4");
    choosePlus();
    EXPECT_TRUE(seen->asked);
    EXPECT_EQ(seen->proposed, "Group4");
    EXPECT_EQ(seen->title, "New Group");
    EXPECT_EQ(titles(), (QStringList{"Group1", "Group2", "Group3", "Group4", "+"}));
    EXPECT_EQ(d.groupTab()->currentIndex(), 1);
    EXPECT_EQ(d.table(3)->groupName(), "Group4");
    EXPECT_EQ(d.table(3)->m_tabIndex, 3);
    // The store lists only user groups, not the built-in ones.
    EXPECT_EQ(MGroupMgr::allGroups(), QStringList{"Group4"});
    // The same name again is refused.
    BoxScript boxes;
    answerName("Group4");
    choosePlus();
    EXPECT_EQ(boxes.texts, QStringList{"A group with this name already exists."});
    EXPECT_EQ(d.groupTab()->count(), 5);
    // Cancelled: nothing.
    answerName(QString());
    choosePlus();
    EXPECT_EQ(d.groupTab()->count(), 5);
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(MultiCtrlTest, GroupNamesAreCheckedAgainstTabsAndTheStore)
{
    const struct {
        QString name;
        QString warning;
    } cases[] = {
        {"Group1", "A group with this name already exists."},
        {"Group3", "A group with this name already exists."},
        {"group3", ""},
        {"a/b", "Invalid group name entered."},
        {"a\\b", "Invalid group name entered."},
        {"Rather a long group name", ""},
    };
    MultiCtrlProDlg& d = dialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const int before = d.groupTab()->count();
        BoxScript boxes;
        answerName(c.name);
        choosePlus();
        EXPECT_EQ(boxes.texts, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        EXPECT_EQ(d.groupTab()->count(), before + (c.warning.isEmpty() ? 1 : 0));
        // Whatever was made is listed by the store, under its full name.
        EXPECT_EQ(MGroupMgr::allGroups().contains(c.name), c.warning.isEmpty());
    }
    // Shown elided in its tab.
    const QString shown = d.groupTab()->tabText(4);
    EXPECT_NE(shown, "Rather a long group name");
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_EQ(d.table(4)->groupName(), "Rather a long group name");
}

TEST_F(MultiCtrlTest, EightGroupsAtMost)
{
    // Three built-in and five user groups make eight, plus the "+" tab gives nine.
    for (const char* n : {"a", "b", "c", "d", "e"})
        MGroupMgr::addGroup(n);
    MultiCtrlProDlg& d = dialog();
    ASSERT_EQ(d.groupTab()->count(), 9);
    BoxScript boxes;
    // The name dialog must never open: the 300 ms handler lapses, and pumpFor(400) outlasts it.
    auto seen = answerName("f", 300);
    choosePlus();
    pumpFor(400);
    EXPECT_FALSE(seen->asked);
    EXPECT_EQ(boxes.texts, QStringList{"The max number of group is 8."});
    EXPECT_EQ(d.groupTab()->count(), 9);
}

TEST_F(MultiCtrlTest, RenameFromTheGroupMenuOfAUserGroupsTab)
{
    MGroupMgr::addGroup("Lab");
    MGroupMgr::setGroup("SNa", "88:A9:A7:00:00:01", "Lab");
    MultiCtrlProDlg& d = dialog();
    d.resize(1100, 540);
    // No menu on a built-in group's tab.
    d.groupTab()->setCurrentIndex(1);
    // Tab 1 is built-in, so no menu is made; on tab 3 ("Lab") a menu of kind 0 opens.
    groupMenuOnCurrentTab();
    EXPECT_FALSE(d.groupMenu());
    d.groupTab()->setCurrentIndex(3);
    groupMenuOnCurrentTab();
    ASSERT_TRUE(d.groupMenu());
    EXPECT_FALSE(d.groupMenu()->isHidden());
    EXPECT_EQ(d.groupMenu()->menuKind(), 0);
    EXPECT_EQ(d.groupMenu()->y(), 30);
    {
        // The unchanged name counts as taken.
        BoxScript boxes;
        // Renaming to the same name is refused, and the menu hides either way.
        auto seen = answerName("Lab");
        emit d.groupMenu()->_renameGroup();
        EXPECT_EQ(seen->proposed, "Lab");
        EXPECT_EQ(seen->title, "Rename Group");
        EXPECT_EQ(boxes.texts, QStringList{"A group with this name already exists."});
        EXPECT_TRUE(d.groupMenu()->isHidden());
    }
    // The new name reaches the tab, the table, the store and the printer's stored group.
    answerName("Workshop");
    emit d.groupMenu()->_renameGroup();
    EXPECT_EQ(d.groupTab()->tabText(3), "Workshop");
    EXPECT_EQ(d.table(3)->groupName(), "Workshop");
    EXPECT_EQ(MGroupMgr::allGroups(), QStringList{"Workshop"});
    EXPECT_EQ(MGroupMgr::getGroup("SNa", "88:A9:A7:00:00:01"), "Workshop");
    // Locked tabs open no menu.
    d.groupMenu()->hide();
    // Locking disables every tab but the current one and blocks the menu; unlocking enables all
    // tabs again, "+" included.
    emit d.table(3)->_setTabwidgetStatus(false);
    EXPECT_TRUE(d.tabLocked());
    EXPECT_FALSE(d.groupTab()->isTabEnabled(0));
    EXPECT_TRUE(d.groupTab()->isTabEnabled(3));
    groupMenuOnCurrentTab();
    EXPECT_TRUE(d.groupMenu()->isHidden());
    emit d.table(3)->_setTabwidgetStatus(true);
    EXPECT_TRUE(d.groupTab()->isTabEnabled(0));
    EXPECT_TRUE(d.groupTab()->isTabEnabled(4));
}

TEST_F(MultiCtrlTest, DeletingAGroupDisconnectsItsPrintersAndEndsOnTheRightTab)
{
    const struct {
        const char* name;
        bool otherPrinter;   // another group holds a printer
        bool currentInLab;   // the current printer is in the deleted group
        int endTab;
    } cases[] = {
        {"no printer elsewhere", false, true, 0},
        {"the current printer elsewhere", true, false, 0},
        {"the current printer deleted, another in Group2", true, true, 1},
    };
    int n = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearStore();
        MGroupMgr::addGroup("Keep");
        MGroupMgr::addGroup("Lab");
        MGroupMgr::setGroup("SNlab", "88:A9:A7:00:00:01", "Lab");
        // This printer is stored in built-in Group2, tab 1, which is where case three ends.
        MGroupMgr::setGroup("SNother", "88:A9:A7:00:00:01", MGroupMgr::group2);
        MultiCtrlProDlg& d = dialog();
        SimAt lab(n++, machineCfg("lab", "2.1", "SNlab"));
        SimAt other(n++, machineCfg("other", "2.1", "SNother"));
        const int il = ready(lab);
        // Without the other printer, io is -1; that case puts the current printer in Lab, so -1 is
        // never made current.
        const int io = c.otherPrinter ? ready(other) : -1;
        // Waits for ConnectMgr to pick a current printer before it is overridden.
        ASSERT_TRUE(waitUntil([&] { return registry()->getCurrentConnection() != -1; }));
        registry()->setCurrentConnection(c.currentInLab ? il : io);
        // Tab 4 is "Lab": three built-in groups, then "Keep", then "Lab".
        d.groupTab()->setCurrentIndex(4);
        groupMenuOnCurrentTab();
        ASSERT_TRUE(d.groupMenu());
        // The delete confirmation shows a tip instead of a line edit.
        whenModalOf<InputEditDlg>([](InputEditDlg* dlg) {
            EXPECT_EQ(dlg->windowTitle(), "Delete Group");
            EXPECT_TRUE(dlg->lineEdit()->isHidden());
            EXPECT_FALSE(dlg->tipLabel()->isHidden());
            dlg->okButton()->click();
        });
        emit d.groupMenu()->_deleteGroup();
        // "Keep" moves up to tab 3, the Lab printer's stored group is cleared and it is
        // disconnected.
        EXPECT_EQ(titles(), (QStringList{"Group1", "Group2", "Group3", "Keep", "+"}));
        EXPECT_EQ(MGroupMgr::allGroups(), QStringList{"Keep"});
        EXPECT_EQ(MGroupMgr::getGroup("SNlab", "88:A9:A7:00:00:01"), "");
        EXPECT_EQ(d.table(3)->m_tabIndex, 3);
        ASSERT_TRUE(waitUntil([&] { return !registry()->isConnected(il); }));
        EXPECT_TRUE(waitUntil([&] { return d.groupTab()->currentIndex() == c.endTab; }));
        // The tab is checked again after 300 ms so a late switch would also be caught.
        pumpFor(300);
        EXPECT_EQ(d.groupTab()->currentIndex(), c.endTab);
        m_dlg.reset();
        closeAllAndWait();
    }
}

TEST_F(MultiCtrlTest, MovedPrintersJoinTheirTargetGroupAndItsTabIsShown)
{
    MGroupMgr::addGroup("Lab");
    MGroupMgr::setGroup("SNa", "88:A9:A7:00:00:01", "Lab");
    MGroupMgr::setGroup("SNb", "88:A9:A7:00:00:01", "Lab");
    MultiCtrlProDlg& d = dialog();
    SimAt a(9, machineCfg("a", "2.1", "SNa"));
    SimAt b(10, machineCfg("b", "2.1", "SNb"));
    const int ia = ready(a), ib = ready(b);
    MTableProWgt* lab = d.table(3);
    ASSERT_EQ(lab->getConnectionIds(), (QSet<int>{ia, ib}));
    // To the default group: the store forgets the printer.
    d.groupTab()->setCurrentIndex(3);
    lab->row(ia)->setSelected(true);
    // Target 0 is Group1, the default group, and the view follows the moved printer there.
    lab->onMoveToGroup(0);
    EXPECT_EQ(d.groupTab()->currentIndex(), 0);
    EXPECT_EQ(d.table(0)->getConnectionIds(), QSet<int>{ia});
    EXPECT_EQ(lab->getConnectionIds(), QSet<int>{ib});
    // Passes if the file is missing or the key "key_group/" plus serial and address is gone: the
    // default group is never stored.
    EXPECT_FALSE(QFile(groupStorePath()).open(QIODevice::ReadOnly) &&
                 QSettings(groupStorePath(), QSettings::IniFormat).contains("key_group/SNa_88:A9:A7:00:00:01"));
    EXPECT_EQ(MGroupMgr::getGroup("SNa", "88:A9:A7:00:00:01"), "");
    // Through the list's "New Group": made, moved and shown.
    d.groupTab()->setCurrentIndex(3);
    lab->row(ib)->setSelected(true);
    // The list menu is built at the first row's centre, which sets up the targets that
    // onMoveToGroup indexes.
    lab->customListMenu(lab->list()->visualItemRect(lab->list()->item(0)).center());
    auto seen = answerName("Group4");
    // Targets here: 0 to 2 the built-in groups, 3 "Lab", 4 "New Group".
    lab->onMoveToGroup(4);
    EXPECT_TRUE(seen->asked);
    EXPECT_EQ(titles(), (QStringList{"Group1", "Group2", "Group3", "Lab", "Group4", "+"}));
    EXPECT_EQ(d.groupTab()->currentIndex(), 4);
    EXPECT_EQ(d.table(4)->getConnectionIds(), QSet<int>{ib});
    EXPECT_TRUE(lab->getConnectionIds().isEmpty());
    EXPECT_EQ(MGroupMgr::getGroup("SNb", "88:A9:A7:00:00:01"), "Group4");
}

TEST_F(MultiCtrlTest, ClosingTheMainWindowDuringASendAsksWhetherToAbort)
{
    // With no send running, this returns true without asking.
    EXPECT_TRUE(MultiCtrlProDlg::abortMultiSend());
    SimAt slow(11, machineCfg("slow", "1.0", "SNs"));
    // Delays the second block by 2500 ms, so the send is still busy when the question comes.
    slow.sim.add_fault("block:2", sim::Fault{sim::Fault::Delay, "", 2500});
    const int id = ready(slow);
    QTemporaryDir dir;
    const QString path = dir.filePath("part.gx");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(40000, 'G'));
    }
    MultiSendMgr* sends = Singleton<MultiSendMgr>::instance();
    ASSERT_TRUE(sends->sendMultiGcode({id}, path, "part.gx"));
    {
        // No keeps the send running and returns false; Yes below stops it, marks the printer
        // failed and leaves no file on it.
        BoxScript boxes({QMessageBox::No});
        EXPECT_FALSE(MultiCtrlProDlg::abortMultiSend());
        EXPECT_EQ(boxes.texts, QStringList{"Printing file is sending, do you want to abort?"});
        EXPECT_TRUE(sends->isBusy());
    }
    BoxScript boxes({QMessageBox::Yes});
    EXPECT_TRUE(MultiCtrlProDlg::abortMultiSend());
    EXPECT_FALSE(sends->isBusy());
    EXPECT_TRUE(sends->execInfo().failed.contains(id));
    EXPECT_FALSE(slow.sim.files().count("0:/user/part.gx"));
}

// The upload ends and its print starts while the closing question is open:
// Yes stops that print too, and the call returns once the printer has taken
// the cancel (the window closes its connections next).
TEST_F(MultiCtrlTest, YesToTheClosingQuestionStopsAPrintThatBeganWhileItWasOpen)
{
    sim::PrinterConfig cfg = machineCfg("late", "2.1", "SNl");
    cfg.print_rate = 10;  // bytes a second: the print outlasts the test
    SimAt late(12, cfg);
    const int id = ready(late);
    sim::Fault hold;
    // The M29 reply is held for up to 20 s, so the upload cannot finish until release_holds.
    hold.kind = sim::Fault::Hold;
    hold.ms = 20000;
    late.sim.add_fault("M29", hold);
    QTemporaryDir dir;
    const QString path = dir.filePath("late.gx");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4000, 'G'));
    }
    MultiSendMgr* sends = Singleton<MultiSendMgr>::instance();
    ASSERT_TRUE(sends->sendMultiGcode({id}, path, "late.gx"));
    // Waits until the printer has M29, the last step of the upload.
    ASSERT_TRUE(waitUntil([&] { return !linesOf(late.sim, "M29").empty(); }));

    auto asked = std::make_shared<QString>();
    // While the question is open, the handler releases the hold so the upload ends and the print
    // starts. It clicks Yes only once the sender is idle, or rejects after 30 s. QPointer skips
    // the click if the box is already gone.
    whenModalOf<QMessageBox>([asked, &late, sends](QMessageBox* box) {
        *asked = box->text();
        late.sim.release_holds();
        QPointer<QMessageBox> shown = box;
        whenTrue([sends] { return !sends->isBusy(); },
                 [shown] {
                     if (shown)
                         shown->button(QMessageBox::Yes)->click();
                 },
                 30000, [shown] {
                     if (shown)
                         shown->reject();
                 });
    });
    EXPECT_TRUE(MultiCtrlProDlg::abortMultiSend());
    EXPECT_EQ(*asked, "Printing file is sending, do you want to abort?");
    // The print began exactly once, M26 was sent exactly once, and the printer is back to READY.
    EXPECT_EQ(linesOf(late.sim, "M23"), std::vector<std::string>{"~M23 0:/user/late.gx\r\n"});
    EXPECT_EQ(linesOf(late.sim, "M26"), std::vector<std::string>{"~M26\r\n"});
    EXPECT_EQ(late.sim.status(), "READY");
}

}  // namespace
