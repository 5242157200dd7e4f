/*
 * Tests the print-mode widget. Its label joins machine name, nozzle size and frame mode. Its popup
 * menu has machine, nozzle and mode submenus, and choices made there reach UiStateMgr, ConfigMgr
 * and the settings file. Changes made through UiStateMgr by another source show up as checked
 * items. Each test sets state through the ui() and graph() singletons, then reads the widget. Some
 * tests put the frame mode or UI mode back at the end, because that state is held by singletons
 * rather than by the fixture.
 */
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <vector>

#include "Exposed.h"
#include "ComTestKit.h"
#include "ViewTestKit.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/profile/DataMgr.h"
#include "workspace/PrintModeWgt.h"

namespace {

class PrintModeTest : public ViewTest {
protected:
    void SetUp() override
    {
        // Before the settings store is first used, so it keeps their settings:
        // machine 7 has two independent extruders, 5 has one.
        DataMgr::addTestMachines();
        ViewTest::SetUp();
        // Each test starts in model editing because the mode entry can only be enabled in model
        // editing (see ModeOnlyInModelEditingOnMachinesWithIndependentExtruders).
        ui()->setUiMode(UiModeModel, nullptr);
        // On a window, as on the overlay.
        m_host.resize(700, 700);
        // The widget is a child of the 700x700 host, placed at y 500, which leaves room for the
        // menu that opens 116 px above it.
        m_wgt = std::make_unique<PrintModeWgt>(&m_host);
        m_wgt->move(200, 500);
        m_host.show();
        ASSERT_TRUE(waitExposed(&m_host));
    }
    void TearDown() override
    {
        // The menu is hidden before the widget is destroyed.
        m_wgt->menu()->hide();
        m_wgt.reset();
    }
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    static ConfigMgr* config() { return Singleton<ConfigMgr>::instance(); }
    // Texts are in group order, so comparing with a literal list checks the order as well.
    static QStringList texts(QActionGroup* group)
    {
        QStringList result;
        for (QAction* a : group->actions())
            result << a->text();
        return result;
    }
    // The checked items' texts.
    static QStringList checked(QActionGroup* group)
    {
        QStringList result;
        for (QAction* a : group->actions())
            if (a->isChecked())
                result << a->text();
        return result;
    }
    // Returns the first action whose text matches exactly, or nullptr when there is none.
    static QAction* item(QActionGroup* group, const QString& text)
    {
        for (QAction* a : group->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    void openMenu()
    {
        QTest::mouseClick(m_wgt->button(), Qt::LeftButton);
        // Waits up to 30 s for the popup, since the click may only open it on a later pass of the
        // event loop.
        ASSERT_TRUE(spinUntil([this] { return m_wgt->menu()->isVisible(); }, 30000));
    }

    QWidget m_host;
    std::unique_ptr<PrintModeWgt> m_wgt;
    // Passed as the source to UiStateMgr setters, so that each change counts as made outside the
    // widget's own menus.
    QObject m_elsewhere;  // the source of changes made elsewhere
};

TESTKIT_SUITE_SHARES_PROCESS(PrintModeTest);

TEST_F(PrintModeTest, LabelNamesMachineNozzleAndMode)
{
    struct Case {
        int machine;
        float nozzle;
        int frameMode;
        const char* label;
    };
    const Case cases[] = {
        {212, 0.4f, 0, "Dunmar 3D - 0.4 - Normal Mode"},
        {212, 0.6f, 0, "Dunmar 3D - 0.6 - Normal Mode"},
        {7, 0.3f, 1, "Twin Test - 0.3 - Duplicate Mode"},
        {7, 0.4f, 2, "Twin Test - 0.4 - Mirror Mode"},
    };
    // The label is "<machine name> - <nozzle> - <mode name>"; for example, machine 7 with nozzle
    // 0.3 and mode 1 gives "Twin Test - 0.3 - Duplicate Mode". The widget must also be at least 40
    // px wider than the label's size hint.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ui()->setMachineId(c.machine, nullptr);
        ui()->setNozzleSize(c.nozzle, nullptr);
        graph()->setFrameMode(graph::FrameMode(c.frameMode));
        EXPECT_EQ(m_wgt->label()->text(), c.label);
        EXPECT_GE(m_wgt->width(), m_wgt->label()->sizeHint().width() + 40);
    }
    // Restores frame mode 0, since the graph state is kept after the test ends.
    graph()->setFrameMode(graph::FrameMode(0));
}

TEST_F(PrintModeTest, NozzleItemsAreTheMachinesAndAChoiceIsStored)
{
    ui()->setMachineId(212, nullptr);
    ui()->setNozzleSize(0.4f, nullptr);
    NozzleSizeMenu* nozzles = m_wgt->menu()->nozzleMenu();
    // Sizes are listed in ascending order with " mm" added, and only the current size is checked.
    EXPECT_EQ(texts(nozzles->group()), (QStringList{"0.3 mm", "0.4 mm", "0.6 mm"}));
    EXPECT_EQ(checked(nozzles->group()), QStringList{"0.4 mm"});

    openMenu();
    // The submenu is popped up directly, so the visibility checks after the trigger have an open
    // submenu to look at.
    nozzles->popup(QPoint(0, 0));
    item(nozzles->group(), "0.6 mm")->trigger();
    EXPECT_EQ(ui()->nozzleSize(), 0.6f);
    // The choice is stored per machine, both in the config map and in the settings file under
    // history/nozzleSize<id>; for machine 212 the key is history/nozzleSize212.
    EXPECT_EQ(config()->nozzleSizes.at(212), 0.6f);
    QSettings file(config()->fileName(), QSettings::IniFormat);
    EXPECT_EQ(file.value("history/nozzleSize212").toFloat(), 0.6f);
    EXPECT_EQ(m_wgt->label()->text(), "Dunmar 3D - 0.6 - Normal Mode");
    // A nozzle choice leaves the menus open.
    EXPECT_TRUE(nozzles->isVisible());
    EXPECT_TRUE(m_wgt->menu()->isVisible());

    // A size chosen elsewhere checks its item.
    ui()->setNozzleSize(0.3f, &m_elsewhere);
    EXPECT_EQ(checked(nozzles->group()), QStringList{"0.3 mm"});
    // Another machine rebuilds the items with its stored size checked.
    config()->nozzleSizes.at(7) = 0.6f;
    ui()->setMachineId(7, &m_elsewhere);
    EXPECT_EQ(texts(nozzles->group()), (QStringList{"0.3 mm", "0.4 mm", "0.6 mm"}));
    EXPECT_EQ(checked(nozzles->group()), QStringList{"0.6 mm"});
    EXPECT_EQ(ui()->nozzleSize(), 0.6f);
}

TEST_F(PrintModeTest, MachineAndModeItemsFollowChangesMadeElsewhere)
{
    MTypeMenu* machines = m_wgt->menu()->machineMenu();
    FrameModeMenu* modes = m_wgt->menu()->modeMenu();
    EXPECT_EQ(texts(machines->group()), (QStringList{"Dunmar 3D", "X3G Test", "Twin Test"}));
    EXPECT_EQ(texts(modes->group()), (QStringList{"Normal Mode", "Duplicate Mode", "Mirror Mode"}));
    ui()->setMachineId(7, &m_elsewhere);
    EXPECT_EQ(checked(machines->group()), QStringList{"Twin Test"});
    graph()->setFrameMode(graph::FrameMode(2));
    EXPECT_EQ(checked(modes->group()), QStringList{"Mirror Mode"});

    // Chosen here: the state changes and the menus close.
    openMenu();
    machines->popup(QPoint(0, 0));
    // A frame mode chosen in the menu goes straight to the graph; choosing a machine then closes
    // both the submenu and the main menu.
    item(modes->group(), "Duplicate Mode")->trigger();
    EXPECT_EQ(int(graph()->getFrameMode()), 1);
    item(machines->group(), "Dunmar 3D")->trigger();
    EXPECT_EQ(ui()->machineId(), 212);
    EXPECT_FALSE(machines->isVisible());
    EXPECT_FALSE(m_wgt->menu()->isVisible());
    // The current machine again changes nothing and closes the menus too.
    openMenu();
    machines->popup(QPoint(0, 0));
    QSignalSpy changes(ui(), &UiStateMgr::machineIdChanged);
    // The item is unchecked first so that the trigger checks it again, as a click on it would.
    // Since the id is already 212, no machineIdChanged is expected.
    item(machines->group(), "Dunmar 3D")->setChecked(false);
    item(machines->group(), "Dunmar 3D")->trigger();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(m_wgt->menu()->isVisible());
    graph()->setFrameMode(graph::FrameMode(0));
}

TEST_F(PrintModeTest, ModeOnlyInModelEditingOnMachinesWithIndependentExtruders)
{
    struct Case {
        int machine;
        int uiMode;
        bool enabled;
    };
    // Only machine 7, in model mode, enables the entry. The last case repeats the first to show
    // the entry comes back after being disabled.
    const Case cases[] = {
        {7, UiModeModel, true}, {7, UiModeGcode, false}, {212, UiModeModel, false}, {5, UiModeModel, false},
        {7, UiModeModel, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.machine << " in mode " << c.uiMode);
        ui()->setUiMode(c.uiMode, nullptr);
        ui()->setMachineId(c.machine, nullptr);
        EXPECT_EQ(m_wgt->menu()->modeAction()->isEnabled(), c.enabled);
    }
    ui()->setUiMode(UiModeModel, nullptr);
}

TEST_F(PrintModeTest, MenuAndSubmenusOpenAboveTheButton)
{
    openMenu();
    PrintModeMenu* menu = m_wgt->menu();
    // The menu is 106 px high and its top sits 116 px above the button's top, which leaves a 10 px
    // gap.
    EXPECT_EQ(menu->height(), 106);
    const QPoint top = m_wgt->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(menu->pos(), top - QPoint(0, 116));
    // It follows the button when that moves.
    m_wgt->move(m_wgt->pos() + QPoint(30, -20));
    EXPECT_EQ(menu->pos(), top + QPoint(30, -20 - 116));

    const struct {
        QAction* entry;
        QMenu* submenu;
        // These are row bottoms in menu coordinates, 32 px apart. Each submenu's bottom edge must
        // line up with its row's bottom, and its left edge with the menu's right edge.
        int bottom;
    } rows[] = {{menu->machineAction(), menu->machineMenu(), 33},
                {menu->nozzleAction(), menu->nozzleMenu(), 65},
                {menu->modeAction(), menu->modeMenu(), 97}};
    // On machine 212 the mode entry is disabled, so the Right key would not open the mode submenu.
    ui()->setMachineId(7, nullptr);  // the mode entry is enabled
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bottom);
        menu->setActiveAction(r.entry);
        QTest::keyClick(menu, Qt::Key_Right);
        ASSERT_TRUE(spinUntil([&] { return r.submenu->isVisible(); }, 30000));
        // Geometry is read only after queued calls are delivered, so any repositioning queued when
        // the submenu showed has already run.
        deliverQueued();
        const QRect g = r.submenu->geometry();
        EXPECT_EQ(g.left(), menu->mapToGlobal(QPoint(menu->width(), 0)).x());
        EXPECT_EQ(g.bottom(), menu->mapToGlobal(QPoint(0, r.bottom)).y());
    }

}

TEST_F(PrintModeTest, ClickOnTheButtonWhileOpenClosesIt)
{
    openMenu();
    PrintModeMenu* menu = m_wgt->menu();
    // As the window system delivers a click while a popup is open: the press
    // to the popup (which holds the pointer), the release to whichever window
    // is under the pointer by then.
    const QPoint global = m_wgt->button()->mapToGlobal(QPoint(20, 20));
    QTest::mousePress(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, menu->mapFromGlobal(global));
    // Whether the press has already closed the popup decides which window gets the release.
    QWidget* under = menu->isVisible() ? static_cast<QWidget*>(menu) : &m_host;
    QTest::mouseRelease(under->windowHandle(), Qt::LeftButton, Qt::NoModifier, under->mapFromGlobal(global));
    EXPECT_TRUE(spinUntil([menu] { return !menu->isVisible(); }, 30000));
    // The menu must stay closed after the release, rather than being reopened by the button.
    deliverQueued();  // a reopening the release set off would come now
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(PrintModeTest, ConnectedPrinterLocksTheMachineToItsOwn)
{
    ui()->setMachineId(7, nullptr);
    MTypeMenu* machines = m_wgt->menu()->machineMenu();
    SimPrinter printer;  // reports machine 212
    ASSERT_TRUE(printer.started);
    MultiComMgr* coms = Singleton<MultiComMgr>::instance();
    // Connects to the local simulator on the port it listens on; the id returned names the
    // connection in later calls.
    const int id = coms->openConnection("127.0.0.1", printer.sim.port());
    ASSERT_TRUE(waitUntil([&] {
        std::vector<int> ready;
        coms->getReadyConnections(ready);
        // Waits until the connection is ready and has reported machine 212, so that making it
        // current can lock the machine.
        return std::find(ready.begin(), ready.end(), id) != ready.end() && coms->dat(id).info.machineId == 212;
    }));
    ASSERT_TRUE(coms->setCurrentConnection(id));
    EXPECT_EQ(ui()->machineId(), 212);
    EXPECT_EQ(checked(machines->group()), QStringList{"Dunmar 3D"});
    // While the printer is current, every machine item is disabled, including the checked one.
    for (QAction* a : machines->group()->actions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(m_wgt->label()->text().section(" - ", 0, 0), "Dunmar 3D");

    coms->closeConnection(id);
    // After closing, the current connection becomes -1. The items are enabled again, but the
    // machine stays at the printer's 212.
    ASSERT_TRUE(waitUntil([&] { return coms->getCurrentConnection() == -1; }));
    for (QAction* a : machines->group()->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(checked(machines->group()), QStringList{"Dunmar 3D"});
    EXPECT_EQ(ui()->machineId(), 212);
}

}  // namespace
