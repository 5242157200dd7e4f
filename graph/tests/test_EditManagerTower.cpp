// Prime towers through the edit service: the frame test, clearing as an
// undoable step, the count and the queries. Placing and removing by pointer
// go through the camera and are tested with a context.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "BaseFrame.h"
#include "CommandManager.h"
#include "EditManagerImpl.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "Singleton.h"

using graph::EditManagerImpl;
using graph::Singleton;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// The fixture moves the scene's frame out and uses its own 200 x 200 x 180 single frame instead.
// It also copies both prime towers by value, so TearDown can return frame, mode, space and towers
// exactly as found.
class EditManagerTowerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = Singleton<graph::Scene>::instance();
        // The frame is moved, not copied, and moved back in TearDown. In between, useFrame
        // replaces it as often as a test needs.
        saved = std::move(scene->m_baseFrame);
        savedMode = scene->frameMode();
        savedSpace = scene->frameSpace();
        useFrame(Vector3(200, 200, 180), graph::_FM_SINGLE, 0.0f);
        scene->m_renderMode = graph::_RM_MODEL;
        Singleton<graph::CommandManager>::instance()->clearAllCommand();
        right = scene->primeTower(graph::_ET_RIGHT);
        left = scene->primeTower(graph::_ET_LEFT);
        // These value copies are assigned back in TearDown, which undoes every place and
        // setVisible call a test makes.
        savedRight = *right;
        savedLeft = *left;
    }

    void TearDown() override
    {
        *right = savedRight;
        *left = savedLeft;
        Singleton<graph::CommandManager>::instance()->clearAllCommand();
        scene->m_baseFrame = std::move(saved);
        scene->setFrameMode(savedMode);
        scene->setFrameSpace(savedSpace);
    }

    // Gives the scene a new frame of the given size and sets its mode and spacing. The scene takes
    // ownership of the new frame.
    void useFrame(const Vector3& size, graph::FrameMode mode, float space)
    {
        scene->m_baseFrame.reset(new graph::BaseFrame(size, scene));
        scene->setFrameMode(mode);
        scene->setFrameSpace(space);
    }

    // Sets exactly the six fields that expectSame compares.
    static void place(const std::shared_ptr<graph::PrimeTower>& t, bool visible, float size, float base,
                      float thickness, graph::ExtruderType e, const Vector2& p)
    {
        t->setVisible(visible);
        t->setSize(size);
        t->setBaseSize(base);
        t->setThickness(thickness);
        t->setExtruder(e);
        t->setPosition(p);
    }

    static void expectSame(const graph::PrimeTowerData& e, const graph::PrimeTowerData& a)
    {
        EXPECT_EQ(e.visible, a.visible);
        EXPECT_EQ(e.size, a.size);
        EXPECT_EQ(e.baseSize, a.baseSize);
        EXPECT_EQ(e.thickness, a.thickness);
        EXPECT_EQ(e.extruder, a.extruder);
        EXPECT_EQ(e.position, a.position);
    }

    graph::Scene* scene = nullptr;
    std::unique_ptr<graph::BaseFrame> saved;
    graph::FrameMode savedMode = graph::_FM_SINGLE;
    float savedSpace = 0.0f;
    std::shared_ptr<graph::PrimeTower> right, left;
    // Constructed with nullptr only to be overwritten by the copies in SetUp.
    graph::PrimeTower savedRight{nullptr}, savedLeft{nullptr};
    EditManagerImpl manager;
};

}  // namespace

TEST_F(EditManagerTowerTest, FrameTestTellsInsideCrossingAndWhollyOutside)
{
    struct Case {
        const char* name;
        graph::FrameMode mode;
        float width;
        float space;
        Vector2 position;
        bool error;
        bool outside;
    };
    const Case cases[] = {
        {"inside", graph::_FM_SINGLE, 200, 0, Vector2(85, 0), false, false},
        {"touching the edge", graph::_FM_SINGLE, 200, 0, Vector2(90, 0), false, false},
        {"crossing", graph::_FM_SINGLE, 200, 0, Vector2(95, 0), true, false},
        {"wholly outside", graph::_FM_SINGLE, 200, 0, Vector2(115, 0), true, true},
        {"crossing the front", graph::_FM_SINGLE, 200, 0, Vector2(0, -95), true, false},
        {"duplicate inside", graph::_FM_DUPLICATE, 300, 20, Vector2(60, 0), false, false},
        {"duplicate crossing", graph::_FM_DUPLICATE, 300, 20, Vector2(65, 0), true, false},
        {"mirror crossing", graph::_FM_MIRROR, 300, 20, Vector2(-65, 0), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useFrame(Vector3(c.width, 200, 180), c.mode, c.space);
        // The flag is seeded with the opposite of the expected answer, so the check proves the
        // call wrote it.
        bool outside = !c.outside;
        EXPECT_EQ(manager.isPrimeTowerOutofFrame(c.position, 20.0f, outside), c.error);
        EXPECT_EQ(outside, c.outside);
    }
}

// Only visible towers are counted: right is hidden and left shown, giving 1. Clearing as a command
// hides both. Undo restores every field of both towers, and redo hides them again.
TEST_F(EditManagerTowerTest, ClearAsCommandHidesBothAndUndoRestoresThemExactly)
{
    place(right, false, 12, 18, 0.8f, graph::_ET_RIGHT, Vector2(30, -40));
    place(left, true, 9, 11, 1.2f, graph::_ET_LEFT, Vector2(-5, 6));
    const graph::PrimeTowerData r0 = right->data(), l0 = left->data();
    EXPECT_EQ(manager.primeTowerCount(), 1);

    manager.clearPrimeTowers(true);
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(manager.primeTowerCount(), 0);
    ASSERT_TRUE(manager.canUndo());
    ASSERT_TRUE(manager.undo());
    expectSame(r0, right->data());
    expectSame(l0, left->data());
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(manager.primeTowerCount(), 0);
}

// With no tower visible, clearing records no step. Clearing without a command hides both towers
// but also leaves nothing to undo.
TEST_F(EditManagerTowerTest, ClearWithoutVisibleTowersOrWithoutCommandRecordsNothing)
{
    place(right, false, 12, 18, 0.8f, graph::_ET_RIGHT, Vector2(0, 0));
    place(left, false, 9, 11, 1.2f, graph::_ET_LEFT, Vector2(0, 0));
    manager.clearPrimeTowers(true);
    EXPECT_FALSE(manager.canUndo());

    right->setVisible(true);
    left->setVisible(true);
    EXPECT_EQ(manager.primeTowerCount(), 2);
    manager.clearPrimeTowers(false);
    EXPECT_EQ(manager.primeTowerCount(), 0);
    EXPECT_FALSE(manager.canUndo());
}

// The parameter query succeeds for the visible right tower. The position query for the hidden left
// tower returns false, yet still writes its coordinates. resetPreviewPrimeTower hides the preview
// tower.
TEST_F(EditManagerTowerTest, QueriesReportEachTowersSettingsPositionAndVisibility)
{
    place(right, true, 12, 18, 0.8f, graph::_ET_RIGHT, Vector2(30, -40));
    place(left, false, 9, 11, 1.2f, graph::_ET_LEFT, Vector2(-5, 6));
    graph::PrimeTowerParam param;
    EXPECT_TRUE(manager.primeTowerParam(graph::_ET_RIGHT, param));
    EXPECT_EQ(param.size, 12.0f);
    EXPECT_EQ(param.baseSize, 18.0f);
    EXPECT_EQ(param.thickness, 0.8f);
    float x = 0, y = 0;
    EXPECT_FALSE(manager.primeTowerPosition(graph::_ET_LEFT, x, y));
    EXPECT_EQ(x, -5.0f);
    EXPECT_EQ(y, 6.0f);

    scene->previewPrimeTower()->setVisible(true);
    manager.resetPreviewPrimeTower();
    EXPECT_FALSE(scene->previewPrimeTower()->isVisible());
}
