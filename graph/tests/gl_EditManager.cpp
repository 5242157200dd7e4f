// The edit service's operations that go through the camera: laying a clicked
// face flat and dragging the gizmo, with mouse positions that are the viewport
// projections of scene points.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "CommandManager.h"
#include "DataCache.h"
#include "EditManagerImpl.h"
#include "GlTestUtil.h"
#include "MatrixChecks.h"
#include "MeshModel.h"
#include "PickContainer.h"
#include "Scene.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "Support.h"
#include "SupportStructure.h"
#include "TestModels.h"
#include "base/Matrix4.h"

using graph::EditManagerImpl;
using graph::Model;
using graph::PickContainer;
using graph::Scene;
using graph::Singleton;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// A box that every ray hits at a fixed point with a fixed normal, as a pick
// reports it: the normal need not be exactly unit length.
class FixedHitModel : public testutil::BoxModel {
public:
    // Stores the point and normal that every pick of this box reports.
    FixedHitModel(const zqmesh::AABB& box, const Vector3& point, const Vector3& normal)
        : BoxModel(box), m_point(point), m_normal(normal)
    {
    }
    // Ignores the ray and always reports a hit. Only point and normal are written, so the caller's
    // other PickInfo fields keep what they held.
    bool pointPick(graph::PickInfo& info, const zqmesh::Ray&) override
    {
        info.point = m_point;
        info.normal = m_normal;
        return true;
    }

private:
    // Scene coordinates of the reported hit.
    Vector3 m_point;
    // Reported as given; it may be slightly off unit length.
    Vector3 m_normal;
};

// A 200 x 160 x 120 volume in an 800 x 600 view, home view, model editing;
// one 20 mm cube with its foot centred at (30, 20, 0), picked; every history empty.
class EditManagerGl : public ::testing::Test {
protected:
    // Saves the GL state before the standard view changes it. Then reset clears the scene, pick
    // and command singletons left by earlier tests before the cube is added, so the cube is the
    // only model and the only pick.
    void SetUp() override
    {
        gltest::saveGlState();
        scene = Singleton<Scene>::instance();
        gltest::setUpStandardView(*scene);
        reset();

        cube = std::make_shared<graph::MeshModel>(zqmesh::Simple3DObject::makeCube(20.0f));
        cube->translate(Vector3(30.0f, 20.0f, 0.0f), true);
        scene->addModel(cube);
        picks()->addModel(cube);
    }

    // Leaves dragging mode first, then clears the shared singletons, then restores the GL state
    // saved in SetUp.
    void TearDown() override
    {
        manager.setDraggingMode(graph::DM_NONE);
        reset();
        gltest::restoreGlState();
    }

    // Scene, PickContainer and CommandManager are singletons shared by every test. Each setting a
    // test may change is put back to a known value, both before and after each test.
    void reset()
    {
        picks()->clearModel();
        picks()->setHoverObject(nullptr);
        picks()->m_pickMode = graph::_PM_SINGLE;
        scene->clearModel();
        scene->m_renderMode = graph::_RM_MODEL;
        scene->m_historyPerRenderMode = true;
        scene->m_drag = false;
        scene->m_pickedFacet.m_show = false;
        commands()->clearAllCommand();
    }

    static PickContainer* picks() { return Singleton<PickContainer>::instance(); }
    static graph::CommandManager* commands() { return Singleton<graph::CommandManager>::instance(); }

    // Whole viewport pixel of a scene point of the main copy.
    void screenOf(const Vector3& p, int& x, int& y) const
    {
        // Applies the main copy's frame matrix, then the view matrix, then the viewport mapping.
        // Rounding to the nearest pixel leaves the point within half a pixel of where the mouse
        // lands.
        const Vector3 w = scene->worldToViewport(scene->getViewMatrix() * (scene->m_frameMatrix * p));
        x = static_cast<int>(std::lround(w.x));
        y = static_cast<int>(std::lround(w.y));
    }

    // Counts the history by undoing until undo fails, then redoing as many steps, so the history
    // is left as it was found. An empty history gives 0.
    int undoDepth()
    {
        int depth = 0;
        while (commands()->undo())
            ++depth;
        for (int i = 0; i < depth; ++i)
            commands()->redo();
        return depth;
    }

    // Centre of the bottom face of the cube's box: mid x, mid y, lowest z. For the fixture cube
    // this is (30, 20, 0).
    Vector3 footCentre() const
    {
        const zqmesh::AABB& box = cube->aabb();
        return Vector3((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, box.min.z);
    }

    // Where the placement turns the cube's own direction `local`.
    Vector3 placedDirection(const std::shared_ptr<Model>& model, const Vector3& local) const
    {
        // Only the linear part is used and then normalised, so translation and any uniform scale
        // drop out. For example, after laying the front face flat, local (0, -1, 0) should come
        // out as (0, 0, -1).
        Vector3 d = model->fullTransformedMatrix().linear() * local;
        d.normalise();
        return d;
    }

    Scene* scene = nullptr;
    EditManagerImpl manager;
    std::shared_ptr<Model> cube;
};

// ------------------------------------------------------------------ lay flat

TEST_F(EditManagerGl, OrientLaysTheClickedFaceOnThePlate)
{
    // The cube spans x 20..40, y 10..30, z 0..20. So (32, 22, 20) lies on the top face and (33,
    // 10, 12) on the front face at y = 10.
    struct Case {
        const char* name;
        Vector3 point;   // on the face, scene coordinates
        Vector3 normal;  // the face's outward normal
    } cases[] = {
        {"top face", Vector3(32, 22, 20), Vector3(0, 0, 1)},
        {"front face", Vector3(33, 10, 12), Vector3(0, -1, 0)},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const zqmesh::Matrix4 before = cube->transformedMatrix();
        int x = 0, y = 0;
        screenOf(testCase.point, x, y);
        graph::PickInfo seen;
        // Checks that the rounded pixel really shows the intended face before orienting, so a
        // wrong view fails here and not in the placement checks.
        ASSERT_TRUE(scene->pointPick(seen, Vector2(static_cast<float>(x), static_cast<float>(y))));
        ASSERT_LT((seen.normal - testCase.normal).length(), 1e-3f) << "the view does not show the face";

        // Shown beforehand so the test can see orientModel hide it.
        scene->showPickedFacet(true);
        // Starts true so the test shows orientModel clearing it.
        bool hasSupport = true;
        ASSERT_TRUE(manager.orientModel(static_cast<float>(x), static_cast<float>(y), hasSupport));
        EXPECT_FALSE(hasSupport);
        EXPECT_FALSE(scene->m_pickedFacet.m_show);
        // The clicked face now points straight down, the cube rests on the plate, and its height
        // is still 20, so the turn did not stretch it.
        EXPECT_LT((placedDirection(cube, testCase.normal) - Vector3(0, 0, -1)).length(), 1e-3f);
        EXPECT_NEAR(cube->aabb().min.z, 0.0f, 1e-3f);
        EXPECT_NEAR(cube->aabb().getSize().z, 20.0f, 1e-3f);

        // A lay-flat is one undo step, and undo restores the original matrix. The history is
        // cleared so the next case starts empty.
        EXPECT_EQ(undoDepth(), 1);
        ASSERT_TRUE(manager.undo());
        EXPECT_LT(testutil::maxDifference(cube->transformedMatrix(), before), 1e-4f);
        commands()->clearAllCommand();
    }
}

TEST_F(EditManagerGl, OrientOnNothingOrOnASupportedModelChangesNothing)
{
    const zqmesh::Matrix4 before = cube->transformedMatrix();
    bool hasSupport = true;
    // The corner of the view shows no model.
    EXPECT_FALSE(manager.orientModel(2.0f, 2.0f, hasSupport));
    EXPECT_FALSE(hasSupport);

    // A single 2 mm post at the cube's foot, made the cube's support. With it attached,
    // orientModel refuses, reports hasSupport, leaves the matrix unchanged and records nothing.
    std::shared_ptr<zqmesh::Mesh> post = zqmesh::Simple3DObject::makeCube(2.0f);
    support::SupportStructure structure;
    structure.pieces.push_back({post, zqmesh::Matrix4::translation(Vector3(30, 20, 0))});
    auto support = std::make_shared<graph::Support>(structure, graph::Support::Param());
    support->setParentModel(cube, true);
    cube->addSupport(support);

    int x = 0, y = 0;
    screenOf(Vector3(31, 21, 20), x, y);
    EXPECT_FALSE(manager.orientModel(static_cast<float>(x), static_cast<float>(y), hasSupport));
    EXPECT_TRUE(hasSupport);
    EXPECT_LT(testutil::maxDifference(cube->transformedMatrix(), before), 1e-6f);
    EXPECT_FALSE(manager.canUndo());
}

TEST_F(EditManagerGl, OrientWithANormalRoundedPastUnitStaysFinite)
{
    scene->clearModel();
    picks()->clearModel();
    // The smallest float above 1, so each reported normal is just over unit length.
    const float past = std::nextafter(1.0f, 2.0f);
    struct Case {
        const char* name;
        Vector3 point;
        Vector3 normal;
        // True when laying the hit face down needs a half turn, sending the box's +z to -z. A face
        // already facing down keeps +z up.
        bool turnedOver;
    } cases[] = {
        {"facing up", Vector3(30, 20, 20), Vector3(0, 0, past), true},
        {"facing down", Vector3(30, 20, 0), Vector3(0, 0, -past), false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Box spanning x 20..40, y 10..30, z 0..20. Because it reports the same hit for any ray,
        // the view centre (400, 300) of the 800 x 600 viewport is enough.
        auto box = std::make_shared<FixedHitModel>(
            zqmesh::AABB(Vector3(20, 10, 0), Vector3(40, 30, 20)), testCase.point, testCase.normal);
        scene->addModel(box);
        bool hasSupport = true;
        ASSERT_TRUE(manager.orientModel(400.0f, 300.0f, hasSupport));
        EXPECT_FALSE(hasSupport);
        ASSERT_TRUE(testutil::isFinite(box->transformedMatrix()));
        EXPECT_NEAR(placedDirection(box, Vector3(0, 0, 1)).z, testCase.turnedOver ? -1.0f : 1.0f,
                    1e-4f);
        // Removes this case's box so the next case's box is the only model.
        scene->clearModel();
    }
}

// ------------------------------------------------------------------ dragging

TEST_F(EditManagerGl, GizmoDragThroughTheManagerIsOneUndoableStep)
{
    manager.setDraggingMode(graph::DM_TRANSLATE);
    const zqmesh::Matrix4 before = cube->transformedMatrix();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Mouse positions of the foot centre and of points 4 mm and 10 mm further along +x on the
    // plate.
    screenOf(Vector3(30, 20, 0), x0, y0);
    screenOf(Vector3(34, 20, 0), x1, y1);
    screenOf(Vector3(40, 20, 0), x2, y2);

    manager.beginDragPickedModel(x0, y0);
    // Pressing alone does not start a drag; the first move to another pixel does.
    EXPECT_FALSE(scene->isDrag());
    manager.dragPickedModel(x1, y1, false);
    EXPECT_TRUE(scene->isDrag());
    manager.dragPickedModel(x2, y2, false);

    // Live: the cube follows, the label shows, nothing is recorded yet.
    EXPECT_NEAR(footCentre().x, 40.0f, 1.0f);
    EXPECT_NEAR(footCentre().y, 20.0f, 1.0f);
    // Nothing is recorded while the drag is live.
    EXPECT_FALSE(manager.canUndo());
    graph::TextInfo tx, ty, tz;
    manager.getDragTextInfo(tx, ty, tz);
    EXPECT_TRUE(tx.text.startsWith("X = "));
    EXPECT_TRUE(tx.text.endsWith("mm"));
    const Vector3 moved = footCentre();

    // Ending records exactly one step, leaves the cube where the last move put it and clears the
    // label text.
    manager.endDragPickedModel();
    EXPECT_FALSE(scene->isDrag());
    EXPECT_LT((footCentre() - moved).length(), 1e-4f);
    EXPECT_EQ(undoDepth(), 1);
    manager.getDragTextInfo(tx, ty, tz);
    EXPECT_TRUE(tx.text.isEmpty());

    ASSERT_TRUE(manager.undo());
    EXPECT_LT(testutil::maxDifference(cube->transformedMatrix(), before), 1e-4f);
    ASSERT_TRUE(manager.redo());
    EXPECT_LT((footCentre() - moved).length(), 1e-3f);
}

TEST_F(EditManagerGl, DragWithoutMovementOrOutsideModelEditingDoesNothing)
{
    manager.setDraggingMode(graph::DM_TRANSLATE);
    const zqmesh::Matrix4 before = cube->transformedMatrix();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    screenOf(Vector3(30, 20, 0), x0, y0);
    screenOf(Vector3(50, 20, 0), x1, y1);

    // A move event at the press point does not start the drag.
    manager.beginDragPickedModel(x0, y0);
    // A move to the press pixel itself.
    manager.dragPickedModel(x0, y0, false);
    EXPECT_FALSE(scene->isDrag());
    manager.endDragPickedModel();
    EXPECT_FALSE(manager.canUndo());

    // In support editing the drag is ignored.
    scene->m_renderMode = graph::_RM_SUPPORT;
    manager.beginDragPickedModel(x0, y0);
    manager.dragPickedModel(x1, y1, false);
    EXPECT_FALSE(scene->isDrag());
    manager.endDragPickedModel();
    scene->m_renderMode = graph::_RM_MODEL;
    EXPECT_FALSE(manager.canUndo());
    EXPECT_LT(testutil::maxDifference(cube->transformedMatrix(), before), 1e-6f);
}

}  // namespace

// ------------------------------------------------------------------ support type

TEST_F(EditManagerGl, CurrentSupportTypeIsTheEditedOneOnlyDuringSupportEditing)
{
    // DataCache is a shared singleton, so both parameter sets are saved here and restored at the
    // end.
    graph::DataCache* cache = Singleton<graph::DataCache>::instance();
    const support::SupportParam savedLast = cache->m_lastSupportParam;
    const support::SupportParam saved = cache->m_supportParam;
    cache->m_supportParam.type = support::Pillar;
    cache->m_lastSupportParam.type = support::Line;

    struct Case {
        graph::RenderMode mode;
        support::SupportType expected;
    };
    // Only support editing reports the last support type (Line); every other mode listed reports
    // the current one (Pillar).
    const Case cases[] = {{graph::_RM_MODEL, support::Pillar}, {graph::_RM_SUPPORT, support::Line},
                          {graph::_RM_PRIME_TOWER, support::Pillar}, {graph::_RM_GCODE, support::Pillar}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        scene->m_renderMode = c.mode;
        EXPECT_EQ(manager.getCurrentSupportType(), c.expected);
    }
    cache->m_lastSupportParam = savedLast;
    cache->m_supportParam = saved;
}
