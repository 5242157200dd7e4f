// The edit service's cut plane and prime towers where they go through the
// camera: a plane through a line drawn across the view, plane drags, and
// towers placed and removed at the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CommandManager.h"
#include "EditManagerImpl.h"
#include "GlTestUtil.h"
#include "MeshModel.h"
#include "PickContainer.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "Simple3DObject.h"
#include "Singleton.h"

using graph::EditManagerImpl;
using graph::Scene;
using graph::Singleton;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// The standard 200 x 160 volume in an 800 x 600 home view, model editing; a
// 20 mm cube with its foot centred at (30, 20, 0), picked.
class EditManagerCutTowerGl : public ::testing::Test {
protected:
    // Same view and cube as the other edit tests. The right and left towers and the preview tower
    // are copied so TearDown can put the shared scene towers back.
    void SetUp() override
    {
        gltest::saveGlState();
        scene = Singleton<Scene>::instance();
        gltest::setUpStandardView(*scene);
        reset();
        cube = std::make_shared<graph::MeshModel>(zqmesh::Simple3DObject::makeCube(20.0f));
        cube->translate(Vector3(30.0f, 20.0f, 0.0f), true);
        scene->addModel(cube);
        Singleton<graph::PickContainer>::instance()->addModel(cube);
        // Both pointers are kept even when they name one tower; the count check at the end allows
        // for that.
        right = scene->primeTower(graph::_ET_RIGHT);
        left = scene->primeTower(graph::_ET_LEFT);
        savedRight = *right;
        savedLeft = *left;
        savedPreview = *scene->previewPrimeTower();
    }

    // Hides the cut plane first, then restores the three towers by assignment before clearing the
    // shared singletons.
    void TearDown() override
    {
        manager.removeCutPlane();
        *right = savedRight;
        *left = savedLeft;
        *scene->previewPrimeTower() = savedPreview;
        reset();
        gltest::restoreGlState();
    }

    void reset()
    {
        Singleton<graph::PickContainer>::instance()->clearModel();
        scene->clearModel();
        scene->m_renderMode = graph::_RM_MODEL;
        Singleton<graph::CommandManager>::instance()->clearAllCommand();
    }

    // Viewport position of a scene point, rounded to whole pixels; the depth is dropped.
    Vector2 pixelOf(const Vector3& p) const
    {
        const Vector3 w = scene->sceneToViewport(p);
        return Vector2(std::round(w.x), std::round(w.y));
    }

    // Signed distance n·p + d. It is a length in millimetres only while the normal is unit length,
    // which the first test checks.
    float distanceTo(const Vector3& p) const
    {
        const zqmesh::Plane& plane = manager.cutPlane().m_plane;
        return plane.normal.dotProduct(p) + plane.d;
    }

    Scene* scene = nullptr;
    EditManagerImpl manager;
    std::shared_ptr<graph::MeshModel> cube;
    std::shared_ptr<graph::PrimeTower> right, left;
    graph::PrimeTower savedRight{nullptr}, savedLeft{nullptr}, savedPreview{nullptr};
};

}  // namespace

TEST_F(EditManagerCutTowerGl, DrawnLinePlaneContainsTheLineAndFacesPositiveX)
{
    // Corners of the cube's box at different heights. The line is drawn from b to a, yet the
    // normal must still point to +x.
    const Vector3 a(20, 10, 10), b(40, 30, 12);
    const Vector2 pa = pixelOf(a), pb = pixelOf(b);
    // This call returns false even though the plane ends up shown and registered with the scene.
    EXPECT_FALSE(manager.addCutPlane(pb.x, pb.y, pa.x, pa.y));
    ASSERT_TRUE(manager.cutPlane().m_show);
    EXPECT_EQ(scene->m_cutPlane, &manager.cutPlane());
    EXPECT_GE(manager.cutPlane().m_plane.normal.x, 0.0f);
    EXPECT_NEAR(manager.cutPlane().m_plane.normal.length(), 1.0f, 1e-5f);
    // Both points lie on the plane within a pixel's worth of millimetres.
    EXPECT_NEAR(distanceTo(a), 0.0f, 0.5f);
    EXPECT_NEAR(distanceTo(b), 0.0f, 0.5f);
}

TEST_F(EditManagerCutTowerGl, DrawnLineOutsideModelEditingChangesNothing)
{
    // Sets a known plane and hides it, so the refused drawn line can be compared against it.
    manager.addCutPlane(graph::CPT_AXIS_Z);
    manager.removeCutPlane();
    const zqmesh::Plane before = manager.cutPlane().m_plane;
    scene->m_renderMode = graph::_RM_GCODE;
    EXPECT_FALSE(manager.addCutPlane(100, 100, 500, 400));
    EXPECT_FALSE(manager.cutPlane().m_show);
    EXPECT_EQ(manager.cutPlane().m_plane.normal, before.normal);
    EXPECT_EQ(manager.cutPlane().m_plane.d, before.d);
}

TEST_F(EditManagerCutTowerGl, DraggingMovesThePlaneWithThePointerAlongItsNormal)
{
    // An x-axis plane; its normal is checked below to be exactly (1, 0, 0).
    ASSERT_TRUE(manager.addCutPlane(graph::CPT_AXIS_X));
    // The pointer is read at the depth of the picked box's centre: the plane
    // ends up through the point under the pointer at that depth.
    const Vector3 centre = Singleton<graph::PickContainer>::instance()->getModelAABB().getCenter();
    const Vector2 from = pixelOf(centre);
    const float depth = scene->sceneToViewport(centre).z;
    // 80 pixels right and 10 up. target is the scene point at that pixel and at the centre's
    // depth, and the assert makes sure it is over 5 mm further along x.
    const Vector2 to(from.x + 80.0f, from.y - 10.0f);
    const Vector3 target = scene->viewportToScene(int(to.x), int(to.y), depth);
    ASSERT_GT(target.x - centre.x, 5.0f);
    manager.beginDragCutPlane(from.x, from.y);
    EXPECT_TRUE(manager.dragCutPlane(to.x, to.y));
    EXPECT_TRUE(manager.endDragCutPlane());
    float nx = 0, ny = 0, nz = 0, distance = 0;
    ASSERT_TRUE(manager.getCutPlaneInfo(nx, ny, nz, distance));
    EXPECT_EQ(nx, 1.0f);
    EXPECT_NEAR(distanceTo(target), 0.0f, 0.3f);

    // Hidden, the plane does not follow.
    manager.removeCutPlane();
    EXPECT_FALSE(manager.beginDragCutPlane(to.x, to.y));
    EXPECT_FALSE(manager.dragCutPlane(from.x, from.y));
    EXPECT_EQ(-manager.cutPlane().m_plane.d, distance);
}

TEST_F(EditManagerCutTowerGl, PreviewShowsErrorOrHidesAndPlacingAcrossTheEdgeOrOverAModelIsRefused)
{
    // Hidden first so that a successful placement shows up as it becoming visible.
    right->setVisible(false);
    // As the checks below read it: size 10, base 20, thickness 1.
    const graph::PrimeTowerParam param{10.0f, 20.0f, 1.0f};
    const std::shared_ptr<graph::PrimeTower> preview = scene->previewPrimeTower();
    struct Case {
        const char* name;
        Vector3 at;
        bool shown;
        bool error;
    };
    // With a 20 mm base, a tower at (45, 35) covers x 35..55 and y 25..45. That overlaps the
    // cube's corner at (40, 30) even though its centre is off the cube.
    const Case cases[] = {{"inside", Vector3(50, 0, 0), true, false},
                          {"crossing", Vector3(95, 0, 0), true, true},
                          {"wholly outside", Vector3(150, 0, 0), false, true},
                          {"over the model", Vector3(30, 20, 0), true, true},
                          {"base over the model's edge", Vector3(45, 35, 0), true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 p = pixelOf(c.at);
        // In preview mode every case returns true; only the preview's visibility, error flag and
        // position change.
        EXPECT_TRUE(manager.addPrimeTower(graph::_ET_NONE, int(p.x), int(p.y), param, true));
        EXPECT_EQ(preview->isVisible(), c.shown);
        EXPECT_EQ(preview->isError(), c.error);
        EXPECT_NEAR(preview->position().x, c.at.x, 0.5f);
        EXPECT_EQ(preview->baseSize(), 20.0f);
    }

    // Real placements at the crossing point and over the model are refused. The right tower stays
    // hidden, and the refusal reason is recorded.
    const Vector2 crossing = pixelOf(Vector3(95, 0, 0));
    EXPECT_TRUE(manager.addPrimeTower(graph::_ET_NONE, int(crossing.x), int(crossing.y), param, false));
    EXPECT_FALSE(right->isVisible());
    EXPECT_EQ(manager.lastPlacementRefusal(), graph::PlacementRefusal::TowerOffPlate);
    const Vector2 overModel = pixelOf(Vector3(35, 25, 0));
    EXPECT_TRUE(manager.addPrimeTower(graph::_ET_NONE, int(overModel.x), int(overModel.y), param, false));
    EXPECT_FALSE(right->isVisible());
    EXPECT_EQ(manager.lastPlacementRefusal(), graph::PlacementRefusal::TowerOverModel);

    const Vector2 inside = pixelOf(Vector3(50, -20, 0));
    // Made visible so the test can show that a successful placement hides the preview.
    scene->previewPrimeTower()->setVisible(true);
    EXPECT_TRUE(manager.addPrimeTower(graph::_ET_NONE, int(inside.x), int(inside.y), param, false));
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(manager.lastPlacementRefusal(), graph::PlacementRefusal::None);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_NEAR(right->position().x, 50.0f, 0.5f);
    EXPECT_NEAR(right->position().y, -20.0f, 0.5f);
    EXPECT_EQ(right->size(), 10.0f);
    EXPECT_EQ(right->thickness(), 1.0f);
    EXPECT_EQ(manager.primeTowerCount(), right == left ? 2 : 1);
}

TEST_F(EditManagerCutTowerGl, ClickOnATowerRemovesItAndAMissChangesNothing)
{
    // Double towers are turned on so a left tower can be placed; they are turned off again at the
    // end.
    manager.setDoublePrimeTower(true);
    const graph::PrimeTowerParam param{10.0f, 20.0f, 1.0f};
    const Vector2 p = pixelOf(Vector3(-60, -40, 0));
    manager.addPrimeTower(graph::_ET_LEFT, int(p.x), int(p.y), param, false);
    ASSERT_TRUE(left->isVisible());
    // Gives the tower a 10 mm body, so the hit at z = 5 lands halfway up it.
    left->setHeight(10.0f);
    left->updateMesh();

    // The point mirrored through the origin, where no tower stands.
    const Vector2 miss = pixelOf(Vector3(60, 40, 0));
    EXPECT_FALSE(manager.removePrimeTower(int(miss.x), int(miss.y)));
    EXPECT_TRUE(left->isVisible());
    const Vector2 hit = pixelOf(Vector3(-60, -40, 5));
    EXPECT_TRUE(manager.removePrimeTower(int(hit.x), int(hit.y)));
    EXPECT_FALSE(left->isVisible());
    manager.setDoublePrimeTower(false);
}
