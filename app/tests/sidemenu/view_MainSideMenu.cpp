/*
 * Checks the main side menu's column of tool buttons: which are enabled for each scene state, and
 * how a click opens, toggles and places a panel. It also checks how slicing, deleting, hiding the
 * menu and UI mode changes close or restore those panels. enabledTools turns the enabled state of
 * every button from View to Connect into a string of '1' and '0', so a whole state is compared in
 * one expectation. RunningSlice starts a real slice, and spinUntil waits until the menu has
 * reacted to it. The suite shares one process and sets up each scene through the kit's load and
 * supportedProject helpers.
 */
#include <QSignalSpy>

#include "SideMenuTestKit.h"
#include "printer/ConnectMachineDlg.h"
#include "printer/ConnectMgr.h"
#include "back/core/MainWndAid.h"
#include "back/printer/MultiSendMgr.h"

namespace {

using B = MainSideMenu::Button;

// Which tools are enabled, in button order.
QString enabledTools(MainSideMenu& menu)
{
    QString s;
    // Steps through int from View to Connect, so those enumerators must be consecutive; the result
    // holds one character per button, '1' for enabled.
    for (int b = B::View; b <= B::Connect; ++b)
        s += menu.button(B(b))->isEnabled() ? '1' : '0';
    return s;
}

TESTKIT_SUITE_SHARES_PROCESS(SideMenuTest);

// Empty scene: only View, Multi and Connect are enabled (positions 1, 10, 11). A cube enables all
// eleven, and a contour-slice model in the pick turns off Cut alone.
TEST_F(SideMenuTest, ToolsFollowModelsSupportsContourSlicesAndSlicing)
{
    // Order: View Move Rotate Scale Cut Duplicate AutoLayout Supports Tower Multi Connect.
    EXPECT_EQ(enabledTools(*m_menu), "10000000011");

    load({cube("a.stl")});
    EXPECT_EQ(enabledTools(*m_menu), "11111111111");

    // A contour-slice model picked: no cut.
    load({contourSlices("s.slc")});
    graph()->pickAll();
    EXPECT_EQ(enabledTools(*m_menu), "11110111111");

    // A slice running: only View, Multi-Machine Control and Connect Machine.
    RunningSlice slice;
    ASSERT_TRUE(slice.start());
    // Waits for Move to disable, the sign that the menu has seen the slice start, before reading
    // the whole state.
    ASSERT_TRUE(spinUntil([&] { return !btn(B::Move)->isEnabled(); }));
    EXPECT_EQ(enabledTools(*m_menu), "10000000011");
    // Stopping the slice restores the pre-slice set, with Cut still off for the contour-slice
    // pick.
    slice.stop();
    EXPECT_EQ(enabledTools(*m_menu), "11110111111");
}

// One picked model carrying a support turns off Rotate, Scale and Cut (positions 3 to 5).
TEST_F(SideMenuTest, SupportsOnThePickedModelsDisableRotateScaleAndCut)
{
    supportedProject("tree.kvx", 0);
    ASSERT_EQ(graph()->getPickedModelCnt(), 1);
    ASSERT_EQ(graph()->getPickedModelSupportCnt(), 1);
    EXPECT_EQ(enabledTools(*m_menu), "11000111111");

    // Unpicked, the same scene allows every tool again.
    graph()->clearPickedModel();
    EXPECT_EQ(enabledTools(*m_menu), "11111111111");
}

// Pillar supports in the scene turn off the Supports button (position 8), even with nothing
// picked.
TEST_F(SideMenuTest, PillarSupportsInTheSceneDisableSupports)
{
    supportedProject("pillar.kvx", 2);
    ASSERT_EQ(graph()->getCurrentSupportType(), support::Pillar);
    graph()->clearPickedModel();
    EXPECT_EQ(enabledTools(*m_menu), "11111110111");
}

// Move's first click sets EditMove and shows its panel; a second click closes the panel without
// leaving EditMove. Rotate then switches the mode, hides Move's panel and unchecks Move.
TEST_F(SideMenuTest, CheckedButtonTogglesItsPanelAndAnotherSwitchesTool)
{
    load({cube("a.stl")});
    click(btn(B::Move));
    EXPECT_EQ(ui()->modelEditMode(), EditMove);
    EXPECT_TRUE(m_menu->moveDlg()->isVisible());

    click(btn(B::Move));  // closes the panel, keeps the tool
    EXPECT_FALSE(m_menu->moveDlg()->isVisible());
    EXPECT_EQ(ui()->modelEditMode(), EditMove);
    click(btn(B::Move));
    EXPECT_TRUE(m_menu->moveDlg()->isVisible());

    click(btn(B::Rotate));
    EXPECT_EQ(ui()->modelEditMode(), EditRotate);
    EXPECT_FALSE(m_menu->moveDlg()->isVisible());
    EXPECT_TRUE(m_menu->rotateDlg()->isVisible());
    EXPECT_FALSE(btn(B::Move)->isChecked());
}

// For the first seven buttons, panel(i) belongs to buttons[i]. Each opens alone, 326 px wide, with
// its right edge ending 4 px left of its button and the point 47 px below its top level with the
// button's middle.
TEST_F(SideMenuTest, PanelsOpenAtTheirButtonsAndFollowTheMenu)
{
    load({cube("a.stl")});
    const B buttons[] = {B::View, B::Move, B::Rotate, B::Scale, B::Cut, B::Duplicate, B::AutoLayout};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        click(btn(buttons[i]));  // View starts checked: its first click opens its panel
        SideMenuDlg* panel = m_menu->panel(i);
        ASSERT_TRUE(panel->isVisible());
        // Worked, with the menu at its parent's origin: a button at x = 20 gives tip.x = 16, so
        // the panel's last pixel column is 15.
        const QPoint tip = m_menu->mapToParent(QPoint(btn(buttons[i])->x() - 4,
                                                      btn(buttons[i])->y() + btn(buttons[i])->height() / 2));
        EXPECT_EQ(panel->geometry().right() + 1, tip.x());
        EXPECT_EQ(panel->y() + 47, tip.y());
        EXPECT_EQ(panel->width(), 326);
        for (int j = 0; j < 7; ++j) {
            if (j != i) {
                EXPECT_FALSE(m_menu->panel(j)->isVisible()) << j;
            }
        }
    }
    // Moving the column takes the open panel along.
    const QPoint before = m_menu->autoLayoutDlg()->pos();
    // Moving the menu by (-30, 12) must move the open AutoLayout panel by the same amount once
    // events are processed.
    m_menu->move(m_menu->pos() + QPoint(-30, 12));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_menu->autoLayoutDlg()->pos(), before + QPoint(-30, 12));
}

// Duplicate and AutoLayout each open their own panel, close any other and leave View checked in
// EditView.
TEST_F(SideMenuTest, DuplicateAndAutoLayoutCloseTheOthersAndSwitchToView)
{
    load({cube("a.stl")});
    click(btn(B::Move));
    ASSERT_TRUE(m_menu->moveDlg()->isVisible());

    click(btn(B::Duplicate));
    EXPECT_TRUE(m_menu->duplicateDlg()->isVisible());
    EXPECT_FALSE(m_menu->moveDlg()->isVisible());
    EXPECT_TRUE(btn(B::View)->isChecked());
    EXPECT_EQ(ui()->modelEditMode(), EditView);

    click(btn(B::AutoLayout));
    EXPECT_TRUE(m_menu->autoLayoutDlg()->isVisible());
    EXPECT_FALSE(m_menu->duplicateDlg()->isVisible());
    EXPECT_FALSE(btn(B::Duplicate)->isChecked());

    // An open view panel closes too.
    click(btn(B::View));
    ASSERT_TRUE(m_menu->viewDlg()->isVisible());
    EXPECT_FALSE(m_menu->autoLayoutDlg()->isVisible());
    click(btn(B::Duplicate));
    EXPECT_FALSE(m_menu->viewDlg()->isVisible());
    EXPECT_TRUE(btn(B::View)->isChecked());

    // A change of its enabled state unchecks the button and closes its panel.
    graph()->pickAll();
    graph()->deletePickedModel();
    EXPECT_FALSE(btn(B::Duplicate)->isChecked());
    EXPECT_FALSE(m_menu->duplicateDlg()->isVisible());
}

// Covers a radio button (Move, panel 1) and a plain one (Duplicate, panel 5). A slice start closes
// the panel, unchecks Duplicate and collapses Move.
TEST_F(SideMenuTest, SliceStartClosesEveryPanel)
{
    struct Case {
        const char* name;
        B button;
        int panel;
    };
    const Case cases[] = {{"radio", B::Move, 1}, {"plain", B::Duplicate, 5}};
    load({cube("a.stl")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(btn(c.button));
        ASSERT_TRUE(m_menu->panel(c.panel)->isVisible());

        RunningSlice slice;
        ASSERT_TRUE(slice.start());
        // ASSERT, so the case stops if the panel never closes instead of timing out on every later
        // check.
        ASSERT_TRUE(spinUntil([&] { return !m_menu->panel(c.panel)->isVisible(); }));
        EXPECT_FALSE(btn(B::Duplicate)->isChecked());
        EXPECT_FALSE(static_cast<SideMenuRadioBtn*>(btn(B::Move))->isExpand());
        // View stays usable and opens its panel while the slice runs.
        click(btn(B::View));
        EXPECT_TRUE(m_menu->viewDlg()->isVisible());
        slice.stop();
        // After the slice stops, View's second click closes the panel its first click opened.
        click(btn(B::View));
        EXPECT_FALSE(m_menu->viewDlg()->isVisible());
    }
}

// Deleting the only model disables Move, so the menu falls back to View and EditView and hides
// Move's panel.
TEST_F(SideMenuTest, DeletingTheLastModelInMoveReturnsToView)
{
    load({cube("a.stl")});
    click(btn(B::Move));
    ASSERT_EQ(ui()->modelEditMode(), EditMove);
    graph()->deletePickedModel();
    EXPECT_FALSE(btn(B::Move)->isEnabled());
    EXPECT_TRUE(btn(B::View)->isChecked());
    EXPECT_EQ(ui()->modelEditMode(), EditView);
    EXPECT_FALSE(m_menu->moveDlg()->isVisible());
}

// Hiding the menu hides the open Scale panel; showing it brings back that panel and no other.
TEST_F(SideMenuTest, HidingTheMenuHidesOpenPanelsAndShowingBringsThemBack)
{
    load({cube("a.stl")});
    click(btn(B::Scale));
    ASSERT_TRUE(m_menu->scaleDlg()->isVisible());
    m_menu->hide();
    EXPECT_FALSE(m_menu->scaleDlg()->isVisible());
    m_menu->show();
    EXPECT_TRUE(m_menu->scaleDlg()->isVisible());
    EXPECT_FALSE(m_menu->moveDlg()->isVisible());

    // The UI mode's round trip leaves the tool as it was.
    ui()->setUiMode(UiModeSupport, nullptr);
    ui()->setUiMode(UiModeModel, nullptr);
    EXPECT_EQ(ui()->modelEditMode(), EditScale);
}

// A synthetic Enter on the disabled Move button shows no balloon. On View, the balloon shows the
// translated name in place of a tool tip. It is parented to the host, 50 px high, top-aligned with
// the button, and its right edge touches the button's left.
TEST_F(SideMenuTest, BalloonShowsLeftOfEnabledButtonsOnly)
{
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    // Empty scene: Move is disabled, View enabled.
    QApplication::sendEvent(btn(B::Move), &enter);
    EXPECT_FALSE(btn(B::Move)->balloon()->isVisible());

    QApplication::sendEvent(btn(B::View), &enter);
    QLabel* balloon = btn(B::View)->balloon();
    ASSERT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->text(), TextMgr::text(Tx102_View));
    EXPECT_TRUE(btn(B::View)->toolTip().isEmpty());
    EXPECT_EQ(balloon->parentWidget(), m_host.get());
    EXPECT_EQ(balloon->height(), 50);
    const QPoint buttonAt = btn(B::View)->mapTo(m_host.get(), QPoint(0, 0));
    EXPECT_EQ(balloon->geometry().right() + 1, buttonAt.x());
    EXPECT_EQ(balloon->y(), buttonAt.y());
    // The painted balloon: grey body, arrow pointing right at the button.
    const QImage img = balloon->grab().toImage();
    // Row 25 is the middle of the 50-pixel balloon. Pixels 8 px in from either side are body
    // colour; 3 px from the right lies beyond the body.
    EXPECT_EQ(img.pixelColor(8, 25), QColor("#eeeeee"));
    EXPECT_EQ(img.pixelColor(balloon->width() - 8, 25), QColor("#eeeeee"));
    EXPECT_NE(img.pixelColor(balloon->width() - 3, 25), QColor("#eeeeee"));

    QApplication::sendEvent(btn(B::View), &leave);
    // Leave hides the balloon, and so does hiding the menu while it shows.
    EXPECT_FALSE(balloon->isVisible());
    QApplication::sendEvent(btn(B::View), &enter);
    m_menu->hide();
    EXPECT_FALSE(balloon->isVisible());
}

// With nothing picked, the Move and Duplicate panels show a tip, while View and AutoLayout do not;
// picking again hides it.
TEST_F(SideMenuTest, EditPanelsShowATipWhileNothingIsPicked)
{
    load({cube("a.stl")});
    click(btn(B::Move));
    EXPECT_FALSE(m_menu->moveDlg()->isTipShown());
    graph()->clearPickedModel();
    EXPECT_TRUE(m_menu->moveDlg()->isTipShown());
    EXPECT_TRUE(m_menu->duplicateDlg()->isTipShown());
    EXPECT_FALSE(m_menu->viewDlg()->isTipShown());
    EXPECT_FALSE(m_menu->autoLayoutDlg()->isTipShown());
    const QString tip = m_menu->moveDlg()->tipLabel()->text();
    EXPECT_TRUE(tip.contains(TextMgr::text(Tx559_NoModelsSelectedSelect)));
    // The line height is the first font size times 3 / 2 in integer arithmetic: 14 px gives 21, 15
    // px gives 22.
    EXPECT_TRUE(tip.contains(QString("line-height:%1px").arg(ui()->fontPixels()[0] * 3 / 2)));
    graph()->pickAll();
    EXPECT_FALSE(m_menu->moveDlg()->isTipShown());
}

// Prime Tower and Multi-Machine Control each emit one MainWndAid signal, and Connect opens a
// ConnectMachineDlg modally. A multi-printer send disables Connect until it is done, and Supports
// switches to UiModeSupport.
TEST_F(SideMenuTest, PlainButtonsReachTheirTargets)
{
    load({cube("a.stl")});
    MainWndAid* aid = Singleton<MainWndAid>::instance();
    QSignalSpy tower(aid, &MainWndAid::editPrimeTower);
    QSignalSpy multi(aid, &MainWndAid::execMultiCtrl);
    click(btn(B::PrimeTower));
    click(btn(B::MultiCtrl));
    // The connect dialog on its address page (no scan).
    Singleton<ConfigMgr>::instance()->connectMode = 0;
    ConnectMachineDlg connectDlg(nullptr);
    Singleton<ConnectMgr>::instance()->setDlg(&connectDlg, nullptr, nullptr);
    QString opened;
    // Records the modal's class name and closes it, so the click on Connect returns.
    whenModal([&opened](QWidget* modal) {
        opened = modal->metaObject()->className();
        modal->close();
    });
    click(btn(B::Connect));
    EXPECT_EQ(tower.count(), 1);
    EXPECT_EQ(multi.count(), 1);
    // Clears ConnectMgr's pointer to the local dialog, which is destroyed when the test ends.
    Singleton<ConnectMgr>::instance()->setDlg(nullptr, nullptr, nullptr);
    EXPECT_EQ(opened, "ConnectMachineDlg");

    // Connect Machine waits while a file goes to several printers.
    MultiSendMgr* send = Singleton<MultiSendMgr>::instance();
    emit send->sendMultiGcodeStart();
    EXPECT_FALSE(btn(B::Connect)->isEnabled());
    emit send->sendMultiGcodeDone(MultiCmdExecInfo());
    EXPECT_TRUE(btn(B::Connect)->isEnabled());

    click(btn(B::Supports));
    EXPECT_EQ(ui()->uiMode(), UiModeSupport);
}

// ignore() clears the accepted flag before each send, so isAccepted afterwards shows that the menu
// or the Move panel accepted the event itself. The wheel event carries one 120-unit notch.
TEST_F(SideMenuTest, PressAndWheelOverTheMenuAndPanelsStayThere)
{
    load({cube("a.stl")});
    click(btn(B::Move));
    for (QWidget* w : {static_cast<QWidget*>(m_menu.get()), static_cast<QWidget*>(m_menu->moveDlg())}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        press.ignore();
        QApplication::sendEvent(w, &press);
        EXPECT_TRUE(press.isAccepted());
        QWheelEvent wheel(QPointF(3, 3), w->mapToGlobal(QPoint(3, 3)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.ignore();
        QApplication::sendEvent(w, &wheel);
        EXPECT_TRUE(wheel.isAccepted());
    }
}

}  // namespace
