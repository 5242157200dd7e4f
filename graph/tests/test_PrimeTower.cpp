// Prime tower state and notifications; nothing here draws or builds the mesh.
#include <gtest/gtest.h>

#include <memory>

#include "ColorManager.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "Singleton.h"
#include "TestModels.h"

using graph::Color;
using graph::ColorManager;
using graph::PrimeTower;
using graph::Scene;
using graph::Singleton;
using zqmesh::Vector2;

namespace {

using testutil::CountingTower;

// A visible tower in the process-wide scene, whose unsaved flag, redraw request
// and render mode are put back afterwards.
class PrimeTowerState : public ::testing::Test {
protected:
    // The scene is a process-wide singleton shared by every test, so its unsaved flag, redraw
    // request and render mode are saved before the tower is made. forget() then zeroes whatever
    // building the tower may already have caused.
    void SetUp() override
    {
        m_scene = Singleton<Scene>::instance();
        m_savedDirty = m_scene->m_dirty;
        m_savedUpdate = m_scene->m_updateType;
        m_savedMode = m_scene->m_renderMode;
        m_tower = std::make_shared<CountingTower>(m_scene);
        forget();
    }

    // Restores the saved scene fields so that later tests see the scene as it was before.
    void TearDown() override
    {
        m_scene->m_dirty = m_savedDirty;
        m_scene->m_updateType = m_savedUpdate;
        m_scene->m_renderMode = m_savedMode;
    }

    // Clears what the scene and the counters have seen so far.
    void forget()
    {
        m_scene->m_dirty = false;
        m_scene->m_updateType = graph::_UT_NONE;
        m_tower->updates = 0;
        m_tower->resaves = 0;
    }

    // True only when the scene's pending update is the prime-tower kind.
    bool redrawRequested() const { return m_scene->m_updateType == graph::_UT_PRIME_TOWER; }

    Scene* m_scene = nullptr;
    std::shared_ptr<CountingTower> m_tower;

private:
    bool m_savedDirty = false;
    graph::UpdateType m_savedUpdate = graph::_UT_NONE;
    graph::RenderMode m_savedMode = graph::_RM_MODEL;
};

}  // namespace

TEST(PrimeTowerDefaults, StartsAsSmallVisibleRightTower)
{
    const PrimeTower tower(nullptr);
    EXPECT_TRUE(tower.isVisible());
    EXPECT_FALSE(tower.isError());
    EXPECT_EQ(graph::_ET_RIGHT, tower.extruder());
    EXPECT_EQ(1.0f, tower.size());
    EXPECT_EQ(1.0f, tower.baseSize());
    EXPECT_EQ(0.1f, tower.thickness());
    EXPECT_EQ(1.0f, tower.height());
    EXPECT_EQ(0.0f, tower.position().x);
    EXPECT_EQ(0.0f, tower.position().y);
}

// Removing a tower, or switching off the second one, hides it. Without the mend
// the unsaved test ran after the hide, saw an invisible tower and marked nothing:
// closing the project then lost the change without a save prompt.
TEST_F(PrimeTowerState, HiddenTowerSkipsSavePrompt)
{
    struct Case {
        const char* name;
        bool visibleBefore;
        bool requested;
        bool changes;
    };
    // A change counts only when visibility flips. The scene is then marked unsaved, the tower gets
    // exactly one update and a redraw is requested. Setting the value it already has does none of
    // these.
    const Case cases[] = {
        {"hide a visible tower", true, false, true},
        {"show a hidden tower", false, true, true},
        {"show a visible tower", true, true, false},
        {"hide a hidden tower", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tower->setVisible(c.visibleBefore);
        // Clears the effects of the first setVisible, so only the second call is measured.
        forget();

        m_tower->setVisible(c.requested);

        EXPECT_EQ(c.requested, m_tower->isVisible());
        EXPECT_EQ(c.changes, m_scene->m_dirty);
        EXPECT_EQ(c.changes ? 1 : 0, m_tower->updates);
        EXPECT_EQ(c.changes, redrawRequested());
    }
}

TEST_F(PrimeTowerState, HiddenTowerChangesAreNotUnsavedWork)
{
    // The tower is hidden before the changes, and forget() clears the dirty mark left by hiding
    // it.
    m_tower->setVisible(false);
    forget();

    m_tower->setSize(20.0f);
    m_tower->setBaseSize(30.0f);
    m_tower->setThickness(2.0f);
    m_tower->setExtruder(graph::_ET_LEFT);
    m_tower->setPosition(Vector2(5.0f, 6.0f));

    // No unsaved mark is set, yet every value is still stored.
    EXPECT_FALSE(m_scene->m_dirty);
    EXPECT_EQ(20.0f, m_tower->size());
    EXPECT_EQ(30.0f, m_tower->baseSize());
    EXPECT_EQ(2.0f, m_tower->thickness());
    EXPECT_EQ(graph::_ET_LEFT, m_tower->extruder());
    EXPECT_EQ(5.0f, m_tower->position().x);
    EXPECT_EQ(6.0f, m_tower->position().y);
}

TEST_F(PrimeTowerState, TowerWithoutSceneTellsNobody)
{
    // This tower has no scene, so none of these setters may reach the singleton scene, which must
    // stay clean with no update request.
    PrimeTower tower(nullptr);
    tower.setVisible(false);
    tower.setVisible(true);
    tower.setSize(3.0f);
    tower.setBaseSize(4.0f);
    tower.setThickness(0.5f);
    tower.setHeight(9.0f);
    tower.setExtruder(graph::_ET_LEFT);
    tower.setError(true);
    tower.setPosition(Vector2(1.0f, 2.0f));
    tower.setDirtyFlag();

    EXPECT_FALSE(m_scene->m_dirty);
    EXPECT_EQ(graph::_UT_NONE, m_scene->m_updateType);
}

TEST_F(PrimeTowerState, DuplicateCopiesParametersIntoAFreshObject)
{
    // Every parameter is given a value other than its default, so the copy can't pass merely by
    // holding defaults.
    m_tower->setSize(12.0f);
    m_tower->setBaseSize(18.0f);
    m_tower->setThickness(1.5f);
    m_tower->setHeight(30.0f);
    m_tower->setExtruder(graph::_ET_LEFT);
    m_tower->setPosition(Vector2(-7.0f, 8.0f));
    m_tower->setError(true);
    m_tower->setStatus(graph::_RS_HOVER);
    m_tower->setDirtyFlag();
    m_tower->setVisible(false);

    // duplicate() must return a new object rather than the original.
    const std::shared_ptr<PrimeTower> copy = m_tower->duplicate();
    ASSERT_TRUE(copy);
    ASSERT_NE(m_tower.get(), copy.get());
    EXPECT_EQ(12.0f, copy->size());
    EXPECT_EQ(18.0f, copy->baseSize());
    EXPECT_EQ(1.5f, copy->thickness());
    EXPECT_EQ(30.0f, copy->height());
    EXPECT_EQ(graph::_ET_LEFT, copy->extruder());
    EXPECT_EQ(-7.0f, copy->position().x);
    EXPECT_EQ(8.0f, copy->position().y);
    EXPECT_TRUE(copy->isError());
    // The Object part starts afresh.
    EXPECT_EQ(0, static_cast<int>(copy->status()));
    EXPECT_FALSE(copy->isDirty());
    EXPECT_TRUE(copy->isVisible());

    // The copy reports to the same scene and changes on its own.
    forget();
    // Changing the copy marks the shared scene dirty, while the original keeps its size of 12.
    copy->setSize(14.0f);
    EXPECT_TRUE(m_scene->m_dirty);
    EXPECT_EQ(12.0f, m_tower->size());
}

TEST_F(PrimeTowerState, ColourFollowsErrorRenderModeHoverAndExtruder)
{
    Scene* scene = m_scene;
    ColorManager* colors = Singleton<ColorManager>::instance();
    // The colour manager is a singleton too, so a copy is kept and written back at the end.
    const ColorManager savedColors = *colors;

    // Every candidate colour gets a red value of its own.
    const graph::ExtruderType extruders[] = {graph::_ET_NONE, graph::_ET_LEFT, graph::_ET_RIGHT};
    // Index 0, 1, 2 stands for none, left, right. A red of 0.1x is a plain colour, 0.2x an edit
    // colour and 0.3x a hover colour, with the last digit naming the extruder: 0.12 is the right
    // extruder's plain colour and 0.21 the left's edit colour.
    for (int i = 0; i < 3; ++i) {
        colors->towerColor(extruders[i]) = Color{0.1f + 0.01f * i, 0, 0, 1};
        colors->towerEditColor(extruders[i]) = Color{0.2f + 0.01f * i, 0, 0, 1};
        colors->towerHoverColor(extruders[i]) = Color{0.3f + 0.01f * i, 0, 0, 1};
    }
    colors->m_supportPreviewErrorColor = Color{0.9f, 0, 0, 1};

    struct Case {
        const char* name;
        bool inScene;
        graph::RenderMode mode;
        bool hover;
        bool error;
        graph::ExtruderType extruder;
        float red;
    };
    // In model and support modes the plain colour is used and hover is ignored. In tower mode the
    // edit colour is used, or the hover colour when hovered. An error overrides all of them with
    // 0.9. A tower with no scene in tower mode still gets the edit colour.
    const Case cases[] = {
        {"model editing", true, graph::_RM_MODEL, false, false, graph::_ET_RIGHT, 0.12f},
        {"model editing ignores hover", true, graph::_RM_MODEL, true, false, graph::_ET_LEFT, 0.11f},
        {"support editing", true, graph::_RM_SUPPORT, false, false, graph::_ET_NONE, 0.10f},
        {"tower editing", true, graph::_RM_PRIME_TOWER, false, false, graph::_ET_LEFT, 0.21f},
        {"tower editing, hover", true, graph::_RM_PRIME_TOWER, true, false, graph::_ET_RIGHT, 0.32f},
        {"tower editing, no extruder", true, graph::_RM_PRIME_TOWER, true, false, graph::_ET_NONE,
         0.30f},
        {"error in model editing", true, graph::_RM_MODEL, false, true, graph::_ET_RIGHT, 0.9f},
        {"error beats hover", true, graph::_RM_PRIME_TOWER, true, true, graph::_ET_LEFT, 0.9f},
        {"preview tower while editing", false, graph::_RM_PRIME_TOWER, false, false,
         graph::_ET_LEFT, 0.21f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->m_renderMode = c.mode;
        // The render mode is set on the singleton scene before the tower is built, whether or not
        // the tower gets that scene.
        PrimeTower tower(c.inScene ? scene : nullptr);
        tower.setExtruder(c.extruder);
        tower.setError(c.error);
        if (c.hover)
            tower.setStatus(graph::_RS_HOVER);
        EXPECT_FLOAT_EQ(c.red, tower.renderColor().r);
    }

    *colors = savedColors;
}
