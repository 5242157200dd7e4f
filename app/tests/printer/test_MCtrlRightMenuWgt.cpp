// The group menu, the machine menu and the group list popup: their entries,
// sizes and the signals of hovering and clicking.
#include "printer/MCtrlRightMenuWgt.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/printer/MGroupMgr.h"
#include "printer/GroupListWgt.h"

namespace {

// Delivers a left-button release at (5,5) through sendEvent, so the widget handles it before the
// call returns. No press comes first; the tests expect the entries to react to this release alone.
void release(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Sends a bare Enter event synchronously, as when the pointer moves onto the widget, to drive the
// entries' hover handling.
void enter(QWidget* w)
{
    QEvent e(QEvent::Enter);
    QCoreApplication::sendEvent(w, &e);
}

// The store holding exactly these user groups.
void userGroups(const QStringList& names)
{
    // Empties the group store file in the user directory before adding, so groups left by an
    // earlier test cannot shift the entry positions these tests count. sync writes the cleared
    // store out at once.
    QSettings s(Utils::joinPath(Singleton<PathMgr>::instance()->userDir(), "machine_group"), QSettings::IniFormat);
    s.clear();
    s.sync();
    for (const QString& n : names)
        MGroupMgr::addGroup(n);
}

// Entries are 35 pixels high, so the height follows the visible count: three machine entries give
// 3 × 35 = 105, "Move To" alone gives 35, and the two group entries give 70.
TEST(MCtrlRightMenuTest, EntriesAndSizeBySelectionCount)
{
    QWidget owner;
    MCtrlRightMenuWgt& menu = *new MCtrlRightMenuWgt(&owner);
    // A selection count of one shows the machine panel with all three entries and hides the group
    // panel.
    menu.setArgs(1, 1);
    EXPECT_TRUE(menu.groupPanel()->isHidden());
    EXPECT_FALSE(menu.machinePanel()->isHidden());
    EXPECT_FALSE(menu.renameMachineEntry()->isHidden());
    EXPECT_FALSE(menu.moveToTopEntry()->isHidden());
    EXPECT_EQ(menu.height(), 105);
    EXPECT_EQ(menu.moveToEntry()->textLabel()->text(), "Move To");
    EXPECT_EQ(menu.renameMachineEntry()->textLabel()->text(), "Rename Machine");
    EXPECT_EQ(menu.moveToTopEntry()->textLabel()->text(), "Move To Top");
    EXPECT_FALSE(menu.moveToEntry()->arrowLabel()->isHidden());
    EXPECT_TRUE(menu.renameMachineEntry()->arrowLabel()->isHidden());
    // As the top of three stacked entries, "Move To" carries no bottom-left rounding.
    EXPECT_FALSE(menu.moveToEntry()->styleSheet().contains("border-bottom-left-radius"));

    // Several printers: "Move To" alone, rounded all round.
    menu.setArgs(3, 1);
    // With several selected, Rename and Move To Top hide, leaving one 35-pixel entry, hence the
    // height of 35.
    EXPECT_TRUE(menu.renameMachineEntry()->isHidden());
    EXPECT_TRUE(menu.moveToTopEntry()->isHidden());
    EXPECT_EQ(menu.height(), 35);
    EXPECT_TRUE(menu.moveToEntry()->alone());
    EXPECT_TRUE(menu.moveToEntry()->styleSheet().contains("border-bottom-left-radius:6px"));
    EXPECT_TRUE(menu.moveToEntry()->styleSheet().contains("border-top-right-radius:6px"));

    // A count of zero switches to the group panel: two entries, 2 × 35 = 70.
    menu.setArgs(0, 0);
    EXPECT_FALSE(menu.groupPanel()->isHidden());
    EXPECT_TRUE(menu.machinePanel()->isHidden());
    EXPECT_EQ(menu.height(), 70);
    EXPECT_EQ(menu.renameGroupEntry()->text(), "Rename Group");
    EXPECT_EQ(menu.deleteGroupEntry()->text(), "Delete Group");
    EXPECT_EQ(menu.objectName(), "RightMenu");
    // Drawn over its owner, without a window of its own.
    EXPECT_FALSE(menu.isWindow());
    // isWindow is false because the menu has a parent, yet the frameless flag is still set on it.
    EXPECT_TRUE(menu.windowFlags() & Qt::FramelessWindowHint);
}

// Entering an entry emits _moveToMac each time: true for "Move To", false for the other two. So
// there is one emission per enter, not one per change of value.
TEST(MCtrlRightMenuTest, HoverAndClickSignals)
{
    MCtrlRightMenuWgt menu(nullptr);
    menu.setArgs(1, 1);
    QSignalSpy moveTo(&menu, &MCtrlRightMenuWgt::_moveToMac);
    QSignalSpy rename(&menu, &MCtrlRightMenuWgt::_renameMac);
    QSignalSpy top(&menu, &MCtrlRightMenuWgt::_movetoTopMac);
    QSignalSpy renameGroup(&menu, &MCtrlRightMenuWgt::_renameGroup);
    QSignalSpy deleteGroup(&menu, &MCtrlRightMenuWgt::_deleteGroup);
    enter(menu.moveToEntry());
    enter(menu.renameMachineEntry());
    enter(menu.moveToTopEntry());
    ASSERT_EQ(moveTo.count(), 3);
    EXPECT_EQ(moveTo.at(0).at(0).toBool(), true);
    EXPECT_EQ(moveTo.at(1).at(0).toBool(), false);
    EXPECT_EQ(moveTo.at(2).at(0).toBool(), false);
    // Hovered: white text on the accent colour.
    EXPECT_TRUE(menu.moveToTopEntry()->styleSheet().contains("#0cd89c"));

    // A release on "Move To" must not fire the rename or top signals.
    release(menu.moveToEntry());
    EXPECT_EQ(rename.count() + top.count(), 0);
    release(menu.renameMachineEntry());
    EXPECT_EQ(rename.count(), 1);
    release(menu.moveToTopEntry());
    ASSERT_EQ(top.count(), 1);
    // Move To Top from the menu passes -1, the value the table tests also give to onMoveToTop.
    EXPECT_EQ(top.at(0).at(0).toInt(), -1);

    // The group entries are released while their panel is hidden, and each still emits once, so
    // the release reaches them whatever the panel's visibility.
    release(menu.renameGroupEntry());
    release(menu.deleteGroupEntry());
    EXPECT_EQ(renameGroup.count(), 1);
    EXPECT_EQ(deleteGroup.count(), 1);
}

// The entry for the table the list was opened from is left out, and the others keep their target
// numbers. For "[Group3]" the list is Group1, Group2, Lab, Office, New Group with targets 0, 1, 3,
// 4, 5, so target 2 is skipped. The empty table drops Group1.
TEST(GroupListTest, EntriesAndTargetsByTheOpeningTable)
{
    // Two user groups take targets 3 and 4 after the three built-in ones, which puts New Group at
    // 5.
    userGroups({"Lab", "Office"});
    const struct {
        QString table;
        QStringList texts;
        QList<int> targets;
    } cases[] = {
        {"", {"Group2", "Group3", "Lab", "Office", "New Group"}, {1, 2, 3, 4, 5}},
        {"[Group3]", {"Group1", "Group2", "Lab", "Office", "New Group"}, {0, 1, 3, 4, 5}},
        {"[Group2]", {"Group1", "Group3", "Lab", "Office", "New Group"}, {0, 2, 3, 4, 5}},
        {"Lab", {"Group1", "Group2", "Group3", "Office", "New Group"}, {0, 1, 2, 4, 5}},
    };
    // One list serves every case, so setArgs has to rebuild the entries rather than add to them.
    GroupListWgt list("", nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        list.setArgs(c.table);
        QStringList texts;
        QList<int> targets;
        int widest = 0;
        for (int i = 0; i < list.entryCount(); ++i) {
            texts << list.entry(i)->text();
            targets << list.targetOf(i);
            // The list's width must equal its widest entry.
            widest = std::max(widest, list.entry(i)->sizeHint().width());
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(targets, c.targets);
        // 35 pixels per entry: five entries give a height of 175.
        EXPECT_EQ(list.size(), QSize(widest, 35 * int(c.texts.size())));
        // A fresh spy per case, so the count covers only this case's release.
        QSignalSpy moved(&list, &GroupListWgt::_moveToGroup);
        // The last entry is New Group, whose target stays 5 in every case because only one of the
        // lower targets is ever removed.
        release(list.entry(list.entryCount() - 1));
        ASSERT_EQ(moved.count(), 1);
        EXPECT_EQ(moved.at(0).at(0).toInt(), 5);
    }
    // Leaves the store empty for the tests that follow.
    userGroups({});
}

// Three built-ins minus the current Group1, plus seven user groups, plus New Group give 2 + 7 + 1
// = 10 entries. User group i sits at entry 2 + i with target 3 + i, and New Group gets target 3 +
// 7 = 10.
TEST(GroupListTest, MoreUserGroupsThanTheUsualEightEntriesAllGetOne)
{
    const QStringList names = {"a", "b", "c", "d", "e", "f", "g"};
    userGroups(names);
    GroupListWgt list("", nullptr);
    ASSERT_EQ(list.entryCount(), 10);
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(list.entry(2 + i)->text(), names[i]);
        EXPECT_EQ(list.targetOf(2 + i), 3 + i);
    }
    EXPECT_EQ(list.entry(9)->text(), "New Group");
    QSignalSpy moved(&list, &GroupListWgt::_moveToGroup);
    release(list.entry(9));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 10);
    // Ten entries of 35 pixels give 350, so the height has no cap.
    EXPECT_EQ(list.height(), 350);
    userGroups({});
}

}  // namespace
