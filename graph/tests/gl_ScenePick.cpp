// Ray and rectangle picks of the scene under real projections: models,
// bound groups, prime towers and the faces of the build volume.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "BaseFrame.h"
#include "BindModel.h"
#include "CutPlane.h"
#include "GlTestUtil.h"
#include "MeshModel.h"
#include "PrimeTower.h"
#include "RenderSlcData.h"
#include "Scene.h"
#include "Simple3DObject.h"
#include "SlcData.h"
#include "SlcModel.h"
#include "TestModels.h"

using gltest::cube;
using graph::BindModel;
using graph::MeshModel;
using graph::Model;
using graph::PickInfo;
using graph::Scene;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// A slice model over [-5, 5]^2 with layers from z = 20 to z = 25.5: a model kind that
// reports its hits without naming itself in the pick record.
std::shared_ptr<graph::SlcModel> slcBlock()
{
    auto data = std::make_shared<zqmesh::slc_data_t>();
    data->minZ = 20.0f;
    data->layerThickness = 0.5f;
    const std::vector<Vector2> square = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}};
    // Twelve copies of one outline at a thickness of 0.5 from z = 20: the twelfth layer sits at 20
    // + 11 × 0.5 = 25.5, the height the group test expects its hit at.
    data->layers.assign(12, {square});
    auto model = std::make_shared<graph::SlcModel>();
    model->setData(std::make_shared<graph::RenderSlcData>(data));
    return model;
}

// A model whose supports are stand-ins: a support hit `hitAt` along any ray
// and `supportCount` supports inside any rectangle. The hit records carry a
// wrong distance of their own, which the scene must replace.
class SupportStandIn : public testutil::InertModel {
public:
    SupportStandIn(float hitAt, int supportCount) : m_hitAt(hitAt), m_supportCount(supportCount) {}

    bool pointPickSupport(PickInfo& info, const zqmesh::Ray& ray) override
    {
        if (m_hitAt <= 0.0f)
            return false;
        info.point = ray.getPoint(m_hitAt);
        info.distance = 0.0f;
        return true;
    }
    bool rectanglePickSupport(std::vector<PickInfo>& out, const Vector2&, const Vector2&, const zqmesh::Matrix4&,
                              const double*, const int*) override
    {
        // Each pick is tagged with its index in normal.x so the test can check order; object is
        // left unset, so any owner seen later was filled in by the scene.
        for (int i = 0; i < m_supportCount; ++i) {
            PickInfo pick;
            pick.normal = Vector3(static_cast<float>(i), 0, 0);
            out.push_back(pick);
        }
        return m_supportCount > 0;
    }
    Vector3 modelCenter() const override { return Vector3(); }

private:
    float m_hitAt;
    int m_supportCount;
};

// Drops the depth that the viewport projections return, leaving the window position that picks
// take.
Vector2 window(const Vector3& w)
{
    return Vector2(w.x, w.y);
}

// A 200 x 160 x 120 volume in an 800 x 600 view, home view.
class ScenePickGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GL state is saved before the standard view is set up, so TearDown can restore what the
        // view changed.
        gltest::saveGlState();
        gltest::setUpStandardView(scene);
    }

    void TearDown() override
    {
        // Models are cleared before the GL state is restored.
        scene.clearModel();
        gltest::restoreGlState();
    }

    void useView(graph::ViewMode view)
    {
        scene.setView(view);
        // The frustum is reset right after the view so that picks made without drawing a frame see
        // the chosen view.
        scene.setFrustum();  // as the next frame drawn would
    }

    void add(const std::vector<std::shared_ptr<Model>>& models)
    {
        for (const std::shared_ptr<Model>& model : models)
            scene.addModel(model);
    }

    // The scene's own measure of a hit: from the ray's origin to the hit point.
    float rayDistance(const Vector2& p, const Vector3& point) const
    {
        // Tests compare each reported distance against this, so a hit's distance must be measured
        // from the same ray origin the scene builds for that window point.
        return (scene.getSceneRay(p).origin - point).length();
    }

    Scene scene;
};

TEST_F(ScenePickGl, ClickAtAModelsProjectedCentrePicksIt)
{
    const std::vector<std::shared_ptr<Model>> models = {cube(20, Vector3(-60, 0, 0)), cube(20, Vector3(0, 0, 0)),
                                                        cube(20, Vector3(60, 0, 0))};
    add(models);
    const graph::FrameMode modes[] = {graph::_FM_SINGLE, graph::_FM_DUPLICATE, graph::_FM_MIRROR};
    for (graph::FrameMode mode : modes) {
        // The frame space is set before every mode so duplicate and mirror lay out their copies
        // with the same gap.
        scene.setFrameSpace(10.0f);
        scene.setFrameMode(mode);
        for (size_t i = 0; i < models.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "frame mode " << mode << ", model " << i);
            // Each centre is projected two ways: by hand through the view matrix and
            // m_frameMatrix, and by sceneToViewport; both must agree to 0.01 pixel before the
            // click is trusted.
            const Vector3 centre = models[i]->aabb().getCenter();
            // The main copy is drawn through V and the frame matrix.
            const Vector3 w =
                scene.worldToViewport(scene.getViewMatrix() * (scene.m_frameMatrix * centre));
            const Vector3 s = scene.sceneToViewport(centre);
            EXPECT_NEAR(w.x, s.x, 1e-2f);
            EXPECT_NEAR(w.y, s.y, 1e-2f);

            PickInfo info;
            ASSERT_TRUE(scene.pointPick(info, window(w)));
            EXPECT_EQ(info.object, models[i]);
            EXPECT_EQ(info.model, models[i]);
            EXPECT_NEAR(info.distance, rayDistance(window(w), info.point), 1e-3f);
            // The ray enters the cube on its way to the centre.
            EXPECT_LT(info.distance, rayDistance(window(w), centre));
            const zqmesh::AABB& box = models[i]->aabb();
            const Vector3 q = info.point;
            // The hit must lie inside the box, with a 0.01 margin for float error.
            EXPECT_TRUE(q.x >= box.min.x - 1e-2f && q.x <= box.max.x + 1e-2f && q.y >= box.min.y - 1e-2f &&
                        q.y <= box.max.y + 1e-2f && q.z >= box.min.z - 1e-2f && q.z <= box.max.z + 1e-2f);
            // The smallest gap to the six face planes is near zero only when the point is on the
            // surface, not somewhere inside the volume.
            const float faceGap = std::min({std::fabs(q.x - box.min.x), std::fabs(q.x - box.max.x),
                                            std::fabs(q.y - box.min.y), std::fabs(q.y - box.max.y),
                                            std::fabs(q.z - box.min.z), std::fabs(q.z - box.max.z)});
            EXPECT_LT(faceGap, 1e-2f) << "the hit lies on a face";
        }
    }
}

// One downward column: a tall narrow cube inside a low wide one, seen from the top.
TEST_F(ScenePickGl, NearestModelWinsAndEqualHitsKeepTheEarlierModel)
{
    useView(graph::_VM_TOP);
    const std::shared_ptr<Model> low = cube(20, Vector3(0, 0, 0));
    const std::shared_ptr<Model> tall = cube(8, Vector3(0, 0, 0));
    // Scaled by 4 in z about the origin, the narrow cube rises above the wide one, so from the top
    // its face is met first.
    tall->scale(Vector3(1, 1, 4), Vector3(0, 0, 0));  // 32 high
    const std::shared_ptr<Model> twin = cube(20, Vector3(0, 0, 0));
    const struct {
        const char* what;
        std::vector<std::shared_ptr<Model>> models;
        std::shared_ptr<Model> expected;
    } cases[] = {
        {"nearer listed last", {low, tall}, tall},
        {"nearer listed first", {tall, low}, tall},
        {"equally near", {twin, low}, twin},
        {"equally near, other order", {low, twin}, low},
    };
    // A point at z = 40 above (1, 1) lies over both footprints, so the downward ray passes through
    // every cube in the column.
    const Vector2 p = window(scene.sceneToViewport(Vector3(1, 1, 40)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.clearModel();
        add(c.models);
        PickInfo info;
        ASSERT_TRUE(scene.pointPick(info, p));
        EXPECT_EQ(info.object, c.expected);
        // The winner is hit on its top face, the first surface met from above.
        EXPECT_NEAR(info.point.z, c.expected->aabb().max.z, 1e-2f);
        EXPECT_NEAR(info.distance, rayDistance(p, info.point), 1e-3f);
    }
}

TEST_F(ScenePickGl, ClickOnEmptySpacePicksNothing)
{
    PickInfo info;
    // The record is seeded with values no pick would write, so any change to it shows.
    info.distance = 7.5f;
    info.object = cube(5, Vector3(0, 0, 0));
    const PickInfo before = info;

    // Without models the record is left exactly as it was.
    EXPECT_FALSE(scene.pointPick(info, Vector2(400, 300)));
    EXPECT_FALSE(scene.pointPickSupport(info, Vector2(400, 300)));
    EXPECT_EQ(info.distance, before.distance);
    EXPECT_EQ(info.object, before.object);

    add({cube(20, Vector3(0, 0, 0)), cube(20, Vector3(60, 0, 0))});
    EXPECT_FALSE(scene.pointPick(info, Vector2(5, 5)));
    // Once models are present, a miss resets the distance to FLT_MAX, unlike the empty scene,
    // which leaves the record alone.
    EXPECT_EQ(info.distance, FLT_MAX);
    // Models without supports: a support pick misses too.
    info.distance = 7.5f;
    EXPECT_FALSE(scene.pointPickSupport(info, window(scene.sceneToViewport(Vector3(0, 0, 10)))));
    EXPECT_EQ(info.distance, FLT_MAX);
}

// A bound group hit first leaves its member in the scratch record; a nearer
// plain model that does not name itself must not report that member.
TEST_F(ScenePickGl, NearerPlainModelHitReportsNoGroupMember)
{
    useView(graph::_VM_TOP);
    const std::shared_ptr<Model> member = cube(20, Vector3(0, 0, 0));
    const std::shared_ptr<Model> other = cube(20, Vector3(60, 0, 0));
    auto group = std::make_shared<BindModel>(std::vector<std::shared_ptr<Model>>{member, other});
    const std::shared_ptr<Model> block = slcBlock();
    add({group, block});

    // Top view at (1, 1): the ray crosses the block's top layer at 25.5 before the member cube
    // below, so the block is nearer even though the group is listed first.
    const Vector2 p = window(scene.sceneToViewport(Vector3(1, 1, 25.5f)));
    PickInfo info;
    ASSERT_TRUE(scene.pointPick(info, p));
    EXPECT_EQ(info.object, block);
    EXPECT_EQ(info.model, block);
    EXPECT_NEAR(info.point.z, 25.5f, 1e-2f) << "the top layer, above the group's cube";

    // The group alone still reports the member that was hit.
    const Vector2 q = window(scene.sceneToViewport(Vector3(55, 5, 20)));
    // info still holds the block pick; model must be overwritten with the group member that was
    // hit, here the cube at x = 60.
    ASSERT_TRUE(scene.pointPick(info, q));
    EXPECT_EQ(info.object, group);
    EXPECT_EQ(info.model, other);
}

// A flat disc over or inside a cube, seen from the top.
TEST_F(ScenePickGl, CutPlaneNearerThanEveryModelWinsWithoutAnObject)
{
    useView(graph::_VM_TOP);
    const std::shared_ptr<Model> model = cube(20, Vector3(0, 0, 0));
    // With normal (0, 0, 1) and d = -30 the disc lies at z = 30, above the cube; the cases below
    // check the hit at z = -d.
    graph::CutPlane plane(Vector3(0, 0, 1), -30.0f);
    plane.setCutAABB(model->aabb());
    // The scene keeps the address of this local plane, so it is cleared again at the end before
    // the plane goes out of scope.
    scene.setCutPlane(&plane);
    const Vector2 p = window(scene.sceneToViewport(Vector3(1, 1, 20)));

    // Without models nothing is tested, not even the disc.
    plane.updateTransform();
    PickInfo info;
    // Even with a disc set, an empty scene reports no hit.
    EXPECT_FALSE(scene.pointPick(info, p));

    add({model});
    const struct {
        const char* what;
        float d;
        bool planeWins;
    } cases[] = {
        {"disc above the cube", -30.0f, true},
        {"disc inside the cube", -10.0f, false},
        {"disc above again", -25.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The plane is moved and its transform rebuilt before each pick, as done for the
        // empty-scene pick above.
        plane.update(Vector3(0, 0, 1), c.d);
        plane.updateTransform();
        PickInfo info;
        ASSERT_TRUE(scene.pointPick(info, p));
        // The third case checks that m_picked turns true again after the inside case left it
        // false.
        EXPECT_EQ(plane.m_picked, c.planeWins);
        if (c.planeWins) {
            EXPECT_FALSE(info.object);
            EXPECT_FALSE(info.model);
            // The disc hit is checked to half a unit, looser than the model hits.
            EXPECT_NEAR(info.point.z, -c.d, 0.5f);
        } else {
            EXPECT_EQ(info.object, model);
            // With the disc at z = 10 inside the cube, the cube's top face at 20 is met first and
            // wins.
            EXPECT_NEAR(info.point.z, 20.0f, 1e-2f);
        }
    }
    scene.setCutPlane(nullptr);
}

TEST_F(ScenePickGl, SupportPicksNameTheModelWhoseSupportWasHit)
{
    const std::shared_ptr<Model> farther = std::make_shared<SupportStandIn>(50.0f, 2);
    const std::shared_ptr<Model> none = std::make_shared<SupportStandIn>(0.0f, 0);
    const std::shared_ptr<Model> nearer = std::make_shared<SupportStandIn>(30.0f, 1);
    // Listed farther first, then a model that never hits, then nearer; the nearer one must win
    // even when found last.
    add({farther, none, nearer});

    PickInfo info;
    ASSERT_TRUE(scene.pointPickSupport(info, Vector2(400, 300)));
    EXPECT_EQ(info.object, nearer);
    EXPECT_EQ(info.model, nearer);
    EXPECT_NEAR(info.distance, 30.0f, 1e-3f);

    // The vector starts with one stale entry; the count of three (2 + 0 + 1) shows it is dropped,
    // not appended to.
    std::vector<PickInfo> picks(1);
    ASSERT_TRUE(scene.rectanglePickSupport(picks, Vector2(0, 0), Vector2(800, 600)));
    ASSERT_EQ(picks.size(), 3u);
    const std::shared_ptr<Model> owners[] = {farther, farther, nearer};
    const float indices[] = {0, 1, 0};
    for (size_t i = 0; i < picks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(picks[i].object, owners[i]);
        EXPECT_EQ(picks[i].normal.x, indices[i]) << "each model's own order is kept";
    }
}

TEST_F(ScenePickGl, RectanglePickCollectsTheModelsInsideInListOrder)
{
    const std::vector<std::shared_ptr<Model>> models = {cube(20, Vector3(-60, 0, 0)), cube(20, Vector3(0, 0, 0)),
                                                        cube(20, Vector3(60, 0, 0))};
    // One stale entry, to show whether a pick clears or keeps old results.
    std::vector<PickInfo> picks(1);

    // No models: nothing is touched.
    EXPECT_FALSE(scene.rectanglePick(picks, Vector2(0, 0), Vector2(800, 600)));
    EXPECT_EQ(picks.size(), 1u);

    add(models);
    const Vector3 a = scene.sceneToViewport(models[0]->aabb().getCenter());
    const Vector3 b = scene.sceneToViewport(models[1]->aabb().getCenter());
    // A rectangle spanning the first two projected centres with 3 pixels of margin; the cube at x
    // = 60 stays outside it.
    const Vector2 p1(std::min(a.x, b.x) - 3, std::min(a.y, b.y) - 3);
    const Vector2 p2(std::max(a.x, b.x) + 3, std::max(a.y, b.y) + 3);
    ASSERT_TRUE(scene.rectanglePick(picks, p1, p2));
    ASSERT_EQ(picks.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(picks[i].object, models[i]);
        EXPECT_FALSE(picks[i].model);
        // Rectangle picks fill in the object only: no member model and no distance.
        EXPECT_EQ(picks[i].distance, FLT_MAX);
    }

    ASSERT_TRUE(scene.rectanglePick(picks, Vector2(0, 0), Vector2(800, 600)));
    EXPECT_EQ(picks.size(), 3u);

    // Empty space: the old result is cleared.
    EXPECT_FALSE(scene.rectanglePick(picks, Vector2(2, 2), Vector2(12, 12)));
    // With models present a rectangle that catches nothing empties the vector, unlike the empty
    // scene above.
    EXPECT_TRUE(picks.empty());
    picks.resize(1);
    EXPECT_FALSE(scene.rectanglePickSupport(picks, Vector2(0, 0), Vector2(800, 600)));
    // A support rectangle over models with no supports also empties the vector and returns false.
    EXPECT_TRUE(picks.empty()) << "models without supports";
}

// Two towers in one line of sight from the front: the nearer wins, from either slot.
TEST_F(ScenePickGl, NearestPrimeTowerWins)
{
    useView(graph::_VM_FRONT);
    const auto place = [](graph::PrimeTower& tower, const Vector2& at) {
        tower.setVisible(true);
        tower.setSize(20.0f);
        tower.setBaseSize(24.0f);
        tower.setThickness(2.0f);
        tower.setHeight(30.0f);
        tower.setPosition(at);
        // The mesh is rebuilt last, after every size and the position, so it is built from the
        // final values.
        tower.updateMesh();
    };
    const Vector2 front(0, -40);
    const Vector2 back(0, 40);
    // y = -50 is the near face of a size-20 tower placed at y = -40, the hit height checked below
    // whichever slot holds the front tower.
    const Vector2 p = window(scene.sceneToViewport(Vector3(0, -50, 20)));
    const struct {
        const char* what;
        Vector2 first;
        Vector2 second;
        bool firstWins;
    } cases[] = {
        {"first slot nearer", front, back, true},
        {"second slot nearer", back, front, false},
        {"same place", front, front, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        place(*scene.m_primeTower, c.first);
        place(*scene.m_secondPrimeTower, c.second);
        PickInfo info;
        ASSERT_TRUE(scene.pointPickPrimeTower(info, p));
        EXPECT_EQ(info.primeTower, c.firstWins ? scene.m_primeTower : scene.m_secondPrimeTower);
        EXPECT_NEAR(info.point.y, -50.0f, 1e-2f);
        EXPECT_NEAR(info.distance, rayDistance(p, info.point), 1e-3f);
    }

    PickInfo info;
    EXPECT_FALSE(scene.pointPickPrimeTower(info, Vector2(5, 5)));
    EXPECT_EQ(info.distance, FLT_MAX);
    // A miss resets the distance and clears primeTower even after earlier hits on the same scene.
    EXPECT_FALSE(info.primeTower);
}

TEST_F(ScenePickGl, FramePickTurnsTheFaceUnderTheMouseIntoAView)
{
    const struct {
        graph::ViewMode from;
        graph::ViewMode expected;
    } cases[] = {
        {graph::_VM_TOP, graph::_VM_TOP},     {graph::_VM_BOTTOM, graph::_VM_BOTTOM},
        {graph::_VM_FRONT, graph::_VM_FRONT}, {graph::_VM_BACK, graph::_VM_BACK},
        {graph::_VM_LEFT, graph::_VM_LEFT},   {graph::_VM_RIGHT, graph::_VM_RIGHT},
    };
    for (const auto& c : cases) {
        // Looking straight along an axis, the viewport centre falls on the volume face turned to
        // the camera, which must map back to that same view.
        SCOPED_TRACE(::testing::Message() << "looking from view " << c.from);
        useView(c.from);
        graph::ViewMode view = graph::_VM_HOME;
        EXPECT_TRUE(scene.pointPickFrame(view, Vector2(400, 300)));
        EXPECT_EQ(view, c.expected);
    }

    useView(graph::_VM_HOME);
    graph::ViewMode view = graph::_VM_BACK;
    // In the home view a point near the window corner misses the volume.
    EXPECT_FALSE(scene.pointPickFrame(view, Vector2(2, 598)));
    EXPECT_EQ(view, graph::_VM_BACK) << "a miss leaves the view alone";
}

// The volume does not move with the copies of duplicate print.
TEST_F(ScenePickGl, FramePickIgnoresTheFrameMatrix)
{
    scene.setFrameSpace(10.0f);
    scene.setFrameMode(graph::_FM_DUPLICATE);
    useView(graph::_VM_FRONT);
    const Vector3 nearLeftEdge(-90.0f, -80.0f, 60.0f);
    // The point is projected through the view matrix alone, without m_frameMatrix; the face must
    // still be found there while duplicate mode is on.
    const Vector3 w = scene.worldToViewport(scene.getViewMatrix() * nearLeftEdge);
    graph::ViewMode view = graph::_VM_HOME;
    EXPECT_TRUE(scene.pointPickFrame(view, window(w)));
    EXPECT_EQ(view, graph::_VM_FRONT);
}

TEST_F(ScenePickGl, PickedFacetTakesTriangleAndModelButKeepsItsShownFlag)
{
    const auto model = cube(10, Vector3(0, 0, 0));
    const zqmesh::Triangle facet(Vector3(0, 0, 1), Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9));
    // Both values are tried so that a flag which merely matched a default could not pass as kept.
    for (bool shown : {false, true}) {
        scene.m_pickedFacet.m_show = shown;
        scene.setPickedFacet(facet, model);
        EXPECT_EQ(scene.m_pickedFacet.m_model, model);
        // vertices[1] is the third constructor argument, (4, 5, 6), so the first argument is not
        // stored among the vertices.
        EXPECT_EQ(scene.m_pickedFacet.m_triangle.vertices[1], Vector3(4, 5, 6));
        EXPECT_EQ(scene.m_pickedFacet.m_show, shown);
    }
}

}  // namespace
