/*
 * Checks the main context menu: its action list and order, its retranslation on a language change,
 * which actions are enabled for each mix of machine, loaded and picked models, frame mode,
 * extruders and binding, that showing the menu applies those rules, that each action changes the
 * plate, and that a running slice disables all but Select All. The fixture loads cubes at
 * spread-out positions and reads the enabled actions by their leading words. Each case starts from
 * a new project, so earlier picks, modes and groups do not carry over.
 */
#include <QSignalSpy>

#include <atomic>
#include <functional>

#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "back/tasks/FileTasks.h"
#include "back/tasks/TaskSlice.h"
#include "view/MainContextMenu.h"
#include "ViewTestKit.h"

namespace {

class ContextMenuTest : public ViewTest {
protected:
    void SetUp() override
    {
        // Before the settings store: it keeps the test machines' settings too.
        DataMgr::addTestMachines();
        ViewTest::SetUp();
    }
    // The first test switches the menus to German, and later tests compare English texts, so the
    // language is set back after every test.
    void TearDown() override
    {
        ConfigMgr::useLanguage("en_US");
    }
    // Loads cubes side by side; the last load's model is picked.
    void loadCubes(int n)
    {
        for (int i = 0; i < n; ++i) {
            TaskLoadFile load;
            // The counter spreads the cubes along x: cubes 0 to 4 go to -60, -30, 0, 30 and 60,
            // and the sixth wraps back to -60. It is never reset by newProj, so the file names
            // stay unique within a test.
            load.setArgs({cube(QString("c%1.stl").arg(m_cubes), -60.0f + 30.0f * (m_cubes % 5))},
                         graph::GTimeParam(), false);
            ++m_cubes;
            // An ASSERT here only leaves loadCubes, not the calling test.
            ASSERT_TRUE(runTask(&load));
        }
    }
    static graph::ModelPtrs picked()
    {
        graph::ModelPtrs models;
        graph()->getPickedModelList(models);
        return models;
    }
    // The enabled actions, by the first word of their text.
    static QStringList enabled(MainContextMenu& menu)
    {
        // Refreshed first, so the states follow the current plate and not the last popup.
        menu.updateEnabled();
        QStringList names;
        for (QAction* a : menu.actions())
            if (!a->isSeparator() && a->isEnabled())
                names << a->text().section(' ', 0, 1);
        return names;
    }

    int m_cubes = 0;
};

TESTKIT_SUITE_SHARES_PROCESS(ContextMenuTest);

TEST_F(ContextMenuTest, TenActionsInMenuOrderWithSeparators)
{
    MainContextMenu menu;
    QStringList items;
    for (QAction* a : menu.actions())
        items << (a->isSeparator() ? QString("-") : a->text());
    // Thirteen entries: ten actions and three separators.
    EXPECT_EQ(items, (QStringList{"Center Selected Models", "Delete Selected Models", "Copy Selected Models", "-",
                                  "Select All Models", "Choose Right Extruder To Print",
                                  "Choose Left Extruder To Print", "-", "Clear Platform", "-", "Binding Models",
                                  "Unbinding Models", "Align Models"}));
    // The menu that already exists is expected to retranslate once the language event has been
    // processed, without being rebuilt.
    ConfigMgr::useLanguage("de_DE");
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.centerAction()->text(), "Gewählte Modelle zentrieren");
}

TEST_F(ContextMenuTest, EnablingFollowsSelectionMachinePrintModeAndExtruders)
{
    struct Case {
        const char* name;
        int machine;
        int models;
        std::function<void()> setup;
        QStringList enabled;
    };
    const QStringList pickedOne{"Center Selected", "Delete Selected", "Copy Selected", "Select All", "Clear Platform"};
    GraphMgr* g = graph();
    const Case cases[] = {
        {"empty plate", 212, 0, {}, {}},
        {"nothing picked", 212, 2, [g] { g->clearPickedModel(); }, {"Select All", "Clear Platform"}},
        {"one picked, one extruder", 212, 1, {}, pickedOne},
        {"one picked, two extruders", 7, 1, {},
         {"Center Selected", "Delete Selected", "Copy Selected", "Select All", "Choose Right", "Choose Left",
          "Clear Platform"}},
        {"one picked, two extruders, duplicate print", 7, 1, [g] { g->setFrameMode(graph::_FM_DUPLICATE); },
         pickedOne},
        {"two picked on one extruder", 212, 2, [g] { g->pickAll(); },
         QStringList(pickedOne) << "Binding Models" << "Align Models"},
        {"a left and right pair", 7, 2,
         [g] {
             g->setPickedModelExtruder(graph::_ET_LEFT);
             g->pickAll();
         },
         {"Center Selected", "Delete Selected", "Copy Selected", "Select All", "Choose Right", "Choose Left",
          "Clear Platform", "Align Models"}},
        {"a group picked", 212, 2,
         [g] {
             g->pickAll();
             g->bindPickedModels();
         },
         QStringList(pickedOne) << "Unbinding Models"},
    };
    MainContextMenu menu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Single frame mode is restored each time because the duplicate-print case leaves the
        // duplicate mode set. The machine is chosen before the cubes load.
        g->newProj();
        g->setFrameMode(graph::_FM_SINGLE);
        Singleton<UiStateMgr>::instance()->setMachineId(c.machine, nullptr);
        loadCubes(c.models);
        if (c.setup)
            c.setup();
        // The lists are compared in order, so the enabled actions must also appear in menu order.
        EXPECT_EQ(enabled(menu), c.enabled);
    }
    // The pair test itself: one of each extruder among the picked models.
    g->newProj();
    // Both cubes use the same default extruder, so picking both does not form a pair.
    loadCubes(2);
    g->pickAll();
    EXPECT_FALSE(MainContextMenu::hasPickedDualModel());
    g->clearPickedModel();
    loadCubes(1);
    // Only the third cube is picked after its load, so only it moves to the left extruder. Picking
    // all then gives one left cube among the others.
    g->setPickedModelExtruder(graph::_ET_LEFT);
    g->pickAll();
    EXPECT_TRUE(MainContextMenu::hasPickedDualModel());
    g->clearPickedModel();
    EXPECT_FALSE(MainContextMenu::hasPickedDualModel());
}

TEST_F(ContextMenuTest, ShowingTheMenuAppliesTheRules)
{
    MainContextMenu menu;
    loadCubes(1);
    // The popup applies the enabling rules itself, without updateEnabled being called. The test
    // spins until the menu is visible because showing it goes through the event loop.
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(spinUntil([&menu] { return menu.isVisible(); }, 30000));
    EXPECT_TRUE(menu.deleteAction()->isEnabled());
    menu.hide();
    graph()->clearPickedModel();
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(spinUntil([&menu] { return menu.isVisible(); }, 30000));
    EXPECT_FALSE(menu.deleteAction()->isEnabled());
    EXPECT_TRUE(menu.selectAllAction()->isEnabled());
    menu.hide();
}

TEST_F(ContextMenuTest, EachActionActsOnThePickOrThePlate)
{
    struct Case {
        const char* name;
        int models;
        // An accessor pointer, so each case names the action that it triggers.
        QAction* (MainContextMenu::*action)();
        std::function<void()> check;
    };
    GraphMgr* g = graph();
    Singleton<UiStateMgr>::instance()->setMachineId(7, nullptr);
    const Case cases[] = {
        {"center", 1, &MainContextMenu::centerAction,
         [g] {
             float x = 9, y = 9, z = 9;
             g->getPickedModelPos(x, y, z);
             EXPECT_NEAR(x, 0.0f, 1e-3f);
             EXPECT_NEAR(y, 0.0f, 1e-3f);
         }},
        {"delete", 2, &MainContextMenu::deleteAction, [g] { EXPECT_EQ(g->getModelCnt(), 1); }},
        {"copy", 2, &MainContextMenu::copyAction, [g] { EXPECT_EQ(g->getModelCnt(), 3); }},
        {"select all", 3, &MainContextMenu::selectAllAction, [g] { EXPECT_EQ(g->getPickedModelCnt(), 3); }},
        {"left extruder", 2, &MainContextMenu::leftExtruderAction,
         [this, g] {
             graph::ModelPtrs p = picked();
             ASSERT_EQ(p.size(), 1u);
             EXPECT_EQ(g->getModelExtruder(p[0]), graph::_ET_LEFT);
         }},
        {"right extruder after left", 1, &MainContextMenu::rightExtruderAction,
         [this, g] {
             graph::ModelPtrs p = picked();
             ASSERT_EQ(p.size(), 1u);
             EXPECT_EQ(g->getModelExtruder(p[0]), graph::_ET_RIGHT);
         }},
        {"clear platform", 3, &MainContextMenu::clearPlatformAction, [g] { EXPECT_EQ(g->getModelCnt(), 0); }},
        {"bind", 2, &MainContextMenu::bindAction,
         [g] {
             EXPECT_EQ(g->getModelCnt(), 1);
             EXPECT_TRUE(g->hasBindModelPicked());
         }},
        {"unbind", 2, &MainContextMenu::unbindAction,
         [g] {
             EXPECT_EQ(g->getModelCnt(), 2);
             EXPECT_FALSE(g->hasBindModelPicked());
         }},
        {"align", 2, &MainContextMenu::alignAction, [g] { EXPECT_EQ(g->getModelCnt(), 2); }},
    };
    MainContextMenu menu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->newProj();
        loadCubes(c.models);
        const QString name = c.name;
        // The per-case preparation is chosen by name. Select all first clears the pick so the
        // action has an effect, unbind first binds a group, and the extruder case sets left first
        // so that a change to right can be seen.
        if (name == "select all" || name == "bind" || name == "unbind" || name == "align")
            g->pickAll();
        if (name == "unbind")
            g->bindPickedModels();
        if (name == "right extruder after left")
            g->setPickedModelExtruder(graph::_ET_LEFT);
        if (name == "select all")
            g->clearPickedModel();
        // The spy is created after the preparation, so only the action's own edit is counted.
        // Select all is exempt because picking is not checked as an edit.
        QSignalSpy edited(g, &GraphMgr::projEdited);
        QAction* action = (menu.*c.action)();
        menu.updateEnabled();
        // A disabled action's trigger would do nothing, so each action must be enabled for its
        // case.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        c.check();
        if (name != "select all") {
            EXPECT_FALSE(edited.isEmpty());
        }
    }
}

TEST_F(ContextMenuTest, OnlySelectAllStaysEnabledWhileASliceRuns)
{
    class HeldSlice : public TaskSlice {
    public:
        explicit HeldSlice(TaskMgr* worker) : TaskSlice(worker) {}
        // The task only blocks its thread until it is released, which keeps a slice running for as
        // long as the test needs.
        void run() override
        {
            while (!release)
                QThread::msleep(1);  // pacing until released
        }
        std::atomic<bool> release{false};
    };
    Singleton<UiStateMgr>::instance()->setMachineId(7, nullptr);
    loadCubes(2);
    graph()->pickAll();
    MainContextMenu menu;
    // Two cubes are picked on the two-extruder machine, so every action is enabled except
    // Unbinding.
    EXPECT_EQ(enabled(menu).size(), 9);  // all but Unbinding
    HeldSlice slice(tasks());
    ASSERT_TRUE(tasks()->doTask(&slice));
    EXPECT_EQ(enabled(menu), QStringList{"Select All"});
    slice.release = true;
    // This waits for the held task to finish before checking that the enabled set is restored.
    ASSERT_TRUE(settle());
    EXPECT_EQ(enabled(menu).size(), 9);
}

}  // namespace
