// Cutting models through the edit service: the stored plane, the cut of mesh
// models and bound groups into halves, and the replacement as one undo step.
// The models' meshes come marked as compiled, so no OpenGL context is needed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BaseFrame.h"
#include "BindModel.h"
#include "CommandManager.h"
#include "DataCache.h"
#include "EditManagerImpl.h"
#include "MatrixChecks.h"
#include "MeshModel.h"
#include "ModelFunc.h"
#include "PickContainer.h"
#include "Scene.h"
#include "Singleton.h"
#include "TestModels.h"
#include "base/Mesh.h"

using graph::BindModel;
using graph::EditManagerImpl;
using graph::MeshModel;
using graph::Model;
using graph::ModelFunc;
using graph::Singleton;
using testutil::compiledBoxModel;
using testutil::expectNear;
using zqmesh::Vector3;

namespace {

// Equality on these lists compares the shared pointers in order, so cuts and undo are checked by
// identity.
typedef std::vector<std::shared_ptr<Model>> Models;

// A 200 x 200 plate in model editing with a 20 mm cube "part.stl" standing
// on [-10, 10]^2, picked.
class EditManagerCutTest : public ::testing::Test {
protected:
    // The scene, selection and name cache are singletons shared with other tests. ownFrame records
    // whether this fixture added the base frame, so only a frame it made is dropped.
    void SetUp() override
    {
        scene = Singleton<graph::Scene>::instance();
        picks = Singleton<graph::PickContainer>::instance();
        cache = Singleton<graph::DataCache>::instance();
        ownFrame = !scene->m_baseFrame;
        if (ownFrame)
            scene->addFrame(new graph::BaseFrame(Vector3(200, 200, 180), scene));
        reset();
        // The cube spans x and y from -10 to 10 and z from 0 to 20, and is the only picked model.
        cube = compiledBoxModel(Vector3(-10, -10, 0), Vector3(10, 10, 20), "part.stl");
        scene->addModel(cube);
        picks->addModel(cube);
    }

    void TearDown() override
    {
        // The gizmo and the cut plane must leave the scene before this manager is destroyed and
        // the scene outlives it.
        manager.setDraggingMode(graph::DM_NONE);
        manager.removeCutPlane();
        reset();
        if (ownFrame)
            scene->m_baseFrame.reset();
    }

    void reset()
    {
        // Clears the picks, models, render mode, every history and the name cache that the cut
        // names count from.
        picks->clearModel();
        scene->clearModel();
        scene->m_renderMode = graph::_RM_MODEL;
        Singleton<graph::CommandManager>::instance()->clearAllCommand();
        cache->resetModelNameCache({});
    }

    graph::Scene* scene = nullptr;
    graph::PickContainer* picks = nullptr;
    graph::DataCache* cache = nullptr;
    bool ownFrame = false;
    EditManagerImpl manager;
    std::shared_ptr<MeshModel> cube;
};

}  // namespace

TEST_F(EditManagerCutTest, AxisPlanePassesThroughThePickedBoxCentre)
{
    struct Case {
        graph::CutPlaneType type;
        Vector3 normal;
        float distance;
    };
    const Case cases[] = {{graph::CPT_AXIS_X, Vector3(1, 0, 0), 0.0f},
                          {graph::CPT_AXIS_Y, Vector3(0, 1, 0), 0.0f},
                          {graph::CPT_AXIS_Z, Vector3(0, 0, 1), 10.0f}};
    // The move makes each plane's distance show the box centre: x gives 0 + 5, y gives 0 - 3, and
    // z passes through half the 20 mm height, 10.
    cube->translate(Vector3(5, -3, 0), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_TRUE(manager.addCutPlane(c.type));
        // Adding a plane installs the manager's own plane object in the scene, and each later add
        // replaces the axis.
        EXPECT_EQ(scene->m_cutPlane, &manager.cutPlane());
        float nx = 0, ny = 0, nz = 0, distance = 0;
        ASSERT_TRUE(manager.getCutPlaneInfo(nx, ny, nz, distance));
        expectNear(c.normal, Vector3(nx, ny, nz));
        const float shift = c.type == graph::CPT_AXIS_X ? 5.0f : c.type == graph::CPT_AXIS_Y ? -3.0f : 0.0f;
        EXPECT_NEAR(distance, c.distance + shift, 1e-4f);
    }
}

TEST_F(EditManagerCutTest, DistanceActsOnlyWhileThePlaneIsShownAndTheRemovedPlaneIsKept)
{
    float nx = 0, ny = 0, nz = 0, distance = -1;
    // With no plane shown, setting, reading and dragging are all refused, and the read leaves its
    // -1 sentinel in place.
    EXPECT_FALSE(manager.setCutPlaneDistance(3.0f));
    EXPECT_FALSE(manager.getCutPlaneInfo(nx, ny, nz, distance));
    EXPECT_EQ(distance, -1.0f);
    EXPECT_FALSE(manager.beginDragCutPlane(10, 10));
    EXPECT_FALSE(manager.dragCutPlane(20, 20));

    manager.addCutPlane(graph::CPT_AXIS_Z);
    // The distance set along +z reads back as 4.
    EXPECT_TRUE(manager.setCutPlaneDistance(4.0f));
    ASSERT_TRUE(manager.getCutPlaneInfo(nx, ny, nz, distance));
    EXPECT_EQ(distance, 4.0f);

    EXPECT_TRUE(manager.removeCutPlane());
    EXPECT_EQ(scene->m_cutPlane, nullptr);
    EXPECT_FALSE(manager.setCutPlaneDistance(7.0f));
    EXPECT_FALSE(manager.dragCutPlane(20, 20));
    // The removed plane keeps its last value: a distance of 4 along the normal is stored as d =
    // -4, the plane n·p + d = 0.
    EXPECT_EQ(manager.cutPlane().m_plane.d, -4.0f);
}

TEST_F(EditManagerCutTest, CubeCutMovesTheHalvesApartOrKeepsThemInPlace)
{
    // sqrt(1200) is the cube's diagonal, sqrt(3 * 20²), about 34.64. Apart, each half moves 10% of
    // it, s ≈ 3.46, along x and y: the upper half by +s and the lower by -s.
    const float s = 0.1f * std::sqrt(1200.0f);
    struct Case {
        bool keep;
        Vector3 offset;
    };
    const Case cases[] = {{false, Vector3(s, s, 0)}, {true, Vector3(0, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        // Resetting the name cache lets each case's sequence count start again.
        cache->resetModelNameCache({});
        manager.addCutPlane(graph::CPT_AXIS_Z);
        Models made, replaced;
        // The arguments are the halves out, the replaced models out, the models to cut, whether to
        // keep the halves in place, and a progress callback with its user data.
        ASSERT_EQ(manager.cutModel(made, replaced, {cube}, c.keep, nullptr, nullptr), 0);
        ASSERT_EQ(made.size(), 2u);
        ASSERT_EQ(replaced.size(), 1u);
        EXPECT_EQ(replaced[0], cube);
        const zqmesh::AABB upper = made[0]->aabb();
        const zqmesh::AABB lower = made[1]->aabb();
        expectNear(Vector3(-10, -10, 10) + c.offset, upper.min);
        expectNear(Vector3(10, 10, 20) + c.offset, upper.max);
        expectNear(Vector3(-10, -10, 0) - c.offset, lower.min);
        expectNear(Vector3(10, 10, 10) - c.offset, lower.max);
        for (const std::shared_ptr<Model>& half : made) {
            EXPECT_TRUE(ModelFunc::isMeshModel(half));
            EXPECT_EQ(half->name(), "part-cut.stl");
        }
        // Upper half first, then lower, both named "part-cut.stl", with consecutive sequences.
        EXPECT_EQ(made[1]->sequence(), made[0]->sequence() + 1);
    }
}

TEST_F(EditManagerCutTest, CutByAGivenPlaneIgnoresTheStoredOne)
{
    // The stored plane runs across Y; the given one across Z at height 5.
    manager.addCutPlane(graph::CPT_AXIS_Y);
    Models made, replaced;
    // The overload with a normal and distance cuts across z at height 5: the upper half spans 5 to
    // 20 and the lower 0 to 5.
    ASSERT_EQ(manager.cutModel(made, replaced, {cube}, 0, 0, 1, 5.0f, true, nullptr, nullptr), 0);
    ASSERT_EQ(made.size(), 2u);
    expectNear(Vector3(-10, -10, 5), made[0]->aabb().min);
    expectNear(Vector3(10, 10, 20), made[0]->aabb().max);
    expectNear(Vector3(-10, -10, 0), made[1]->aabb().min);
    expectNear(Vector3(10, 10, 5), made[1]->aabb().max);
    // The stored plane is left as it was.
    float nx = 0, ny = 0, nz = 0, distance = 0;
    ASSERT_TRUE(manager.getCutPlaneInfo(nx, ny, nz, distance));
    expectNear(Vector3(0, 1, 0), Vector3(nx, ny, nz));

    // A removed plane is no obstacle either: the given plane alone counts.
    manager.removeCutPlane();
    // made and replaced still hold the first cut; getting exactly two halves back shows the call
    // refills them rather than appending. The side the normal points to, x ≥ -2, comes first.
    ASSERT_EQ(manager.cutModel(made, replaced, {cube}, 1, 0, 0, -2.0f, true, nullptr, nullptr), 0);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(made[0]->aabb().min.x, -2.0f, 1e-3f);
    EXPECT_NEAR(made[1]->aabb().max.x, -2.0f, 1e-3f);
}

TEST_F(EditManagerCutTest, PlaneMissingEveryModelCutsNothing)
{
    // d = -50 puts the plane at z = 50, above the cube, so the call succeeds and cuts nothing.
    manager.addCutPlane(zqmesh::Plane(Vector3(0, 0, 1), -50.0f));
    Models made, replaced;
    EXPECT_EQ(manager.cutModel(made, replaced, {cube}, false, nullptr, nullptr), 0);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(replaced.empty());
}

TEST_F(EditManagerCutTest, GroupsWithoutMembersCutNothingAndReportSuccess)
{
    manager.addCutPlane(graph::CPT_AXIS_Z);
    // Both lists start non-empty, so their emptying shows that the call clears them even when
    // nothing is cut.
    Models made{cube}, replaced{cube};
    EXPECT_EQ(manager.cutModel(made, replaced, {std::make_shared<BindModel>()}, false, nullptr, nullptr), 0);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(replaced.empty());
}

TEST_F(EditManagerCutTest, GroupWhollyOnOneSideIsNotReplaced)
{
    // Both members lie at z = 12 or above, over the plane at z = 10.
    auto m1 = compiledBoxModel(Vector3(-10, -10, 12), Vector3(10, 10, 20), "m1.stl");
    auto m2 = compiledBoxModel(Vector3(30, -5, 12), Vector3(40, 5, 18), "m2.stl");
    auto group = ModelFunc::bindModels({m1, m2});
    group->setName("g.stl");
    manager.addCutPlane(zqmesh::Plane(Vector3(0, 0, 1), -10.0f));
    Models made, replaced;
    EXPECT_EQ(manager.cutModel(made, replaced, {group}, false, nullptr, nullptr), 0);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(replaced.empty());
}

TEST_F(EditManagerCutTest, GroupCrossingThePlaneBecomesANewGroupAndALoneHalf)
{
    auto m1 = compiledBoxModel(Vector3(-10, -10, 0), Vector3(10, 10, 20), "m1.stl");
    auto m2 = compiledBoxModel(Vector3(30, -5, 12), Vector3(40, 5, 18), "m2.stl");
    auto group = ModelFunc::bindModels({m1, m2});
    group->setName("g.stl");
    group->setExtruder(graph::_ET_LEFT);
    manager.addCutPlane(zqmesh::Plane(Vector3(0, 0, 1), -10.0f));
    Models made, replaced;
    // m1 crosses z = 10 and m2 lies wholly above it. Kept in place, the upper side becomes a new
    // group of m1's top half and a copy of m2, and the lower side becomes m1's bottom half alone.
    ASSERT_EQ(manager.cutModel(made, replaced, {group}, true, nullptr, nullptr), 0);
    ASSERT_EQ(made.size(), 2u);
    ASSERT_EQ(replaced, Models{group});

    ASSERT_TRUE(ModelFunc::isBindModel(made[0]));
    const auto upper = ModelFunc::modelToBindModel(made[0]);
    ASSERT_EQ(upper->models().size(), 2u);
    EXPECT_EQ(upper->name(), "g-cut.stl");
    // The copy of the uncut member keeps its place.
    expectNear(Vector3(30, -5, 12), upper->models()[1]->aabb().min);
    // The copy stands where m2 does but is a new object.
    EXPECT_NE(upper->models()[1], m2);

    ASSERT_TRUE(ModelFunc::isMeshModel(made[1]));
    EXPECT_EQ(made[1]->name(), "g-cut.stl");
    expectNear(Vector3(-10, -10, 0), made[1]->aabb().min);
    expectNear(Vector3(10, 10, 10), made[1]->aabb().max);
    // Both sides carry the group's name with "-cut" and its left extruder.
    for (const std::shared_ptr<Model>& side : made)
        EXPECT_EQ(side->extruder(), graph::_ET_LEFT);
}

TEST_F(EditManagerCutTest, ProgressSplitsTheRangeOverTheModels)
{
    Models models{cube, compiledBoxModel(Vector3(20, 0, 0), Vector3(30, 10, 20), "b.stl"),
                  compiledBoxModel(Vector3(40, 0, 0), Vector3(50, 10, 20), "c.stl")};
    manager.addCutPlane(zqmesh::Plane(Vector3(0, 0, 1), -10.0f));
    std::vector<int> seen;
    Models made, replaced;
    // The callback gets the user pointer back and records each reported percentage.
    ASSERT_EQ(manager.cutModel(made, replaced, models, false,
                               [](int p, void* user) { static_cast<std::vector<int>*>(user)->push_back(p); },
                               &seen),
              0);
    EXPECT_EQ(made.size(), 6u);
    // Five reports per model, each model taking a third of 0 to 99 (33). The first model reports 9
    // = int(33 * 0.3) and ends at 33; the second starts at 33 + 9 = 42 and ends at 66; the last
    // ends at 99.
    ASSERT_EQ(seen.size(), 15u);
    EXPECT_EQ(seen[0], 9);  // 0 + 33 * 0.3
    EXPECT_EQ(seen[4], 33);
    EXPECT_EQ(seen[5], 42);
    EXPECT_EQ(seen[9], 66);
    EXPECT_EQ(seen[14], 99);
}

TEST_F(EditManagerCutTest, ReplacingWithTheHalvesIsOneUndoStep)
{
    manager.addCutPlane(graph::CPT_AXIS_Z);
    Models made, replaced;
    ASSERT_EQ(manager.cutModel(made, replaced, {cube}, false, nullptr, nullptr), 0);
    // The replacement is the single recorded step, as the cut itself records none. Undo brings
    // back the cube alone, and redo brings back the same halves in the same order.
    ASSERT_TRUE(manager.replaceModel(made, replaced));
    EXPECT_EQ(scene->getModels(), made);
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(scene->getModels(), Models{cube});
    EXPECT_FALSE(manager.canUndo());
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(scene->getModels(), made);
}
