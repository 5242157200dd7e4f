// CPU side of mesh models: ray and rectangle picks, boxes and duplication. The
// meshes here come marked as already compiled (as a mesh shared with another
// model is), so no OpenGL context is needed.
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "DataCache.h"
#include "MeshModel.h"
#include "RenderMesh.h"
#include "Scene.h"
#include "Singleton.h"
#include "Support.h"
#include "SupportStructure.h"
#include "base/Mesh.h"

using graph::MeshModel;
using graph::PickInfo;
using graph::RenderMesh;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

typedef std::array<Vector3, 3> Tri;

std::shared_ptr<zqmesh::Mesh> makeMesh(const std::vector<Tri>& tris)
{
    auto mesh = std::make_shared<zqmesh::Mesh>("test");
    for (const Tri& t : tris)
        for (const Vector3& v : t) {
            mesh->m_indices.push_back(static_cast<uint32_t>(mesh->m_vertices.size()));
            mesh->m_vertices.push_back(v);
        }
    mesh->generateNormal();
    mesh->updateBoundingBox();
    // Lists already built elsewhere: nothing here compiles them.
    mesh->m_drawBuffers.push_back(0);
    return mesh;
}

// The square [x0, x1] x [y0, y1] at height z as two triangles facing +z or -z.
void addSquare(std::vector<Tri>& tris, float x0, float y0, float x1, float y1, float z, bool up)
{
    const Vector3 a(x0, y0, z), b(x1, y0, z), c(x1, y1, z), d(x0, y1, z);
    if (up) {
        tris.push_back({a, b, c});
        tris.push_back({a, c, d});
    } else {
        tris.push_back({a, c, b});
        tris.push_back({a, d, c});
    }
}

std::shared_ptr<zqmesh::Mesh> squares(std::initializer_list<std::pair<float, bool>> layers)
{
    std::vector<Tri> tris;
    for (const auto& layer : layers) addSquare(tris, 0, 0, 1, 1, layer.first, layer.second);
    return makeMesh(tris);
}

RenderMesh renderMeshOf(const std::shared_ptr<zqmesh::Mesh>& mesh)
{
    RenderMesh rm;
    rm.setMesh(mesh);
    return rm;
}

zqmesh::Ray ray(Vector3 origin, Vector3 direction)
{
    direction.normalise();
    return zqmesh::Ray(origin, direction);
}

}  // namespace

TEST(RenderMeshPick, BackFacingAndGrazingFacesAreNeverHit)
{
    const RenderMesh rm = renderMeshOf(squares({{0.0f, true}}));
    struct Case {
        const char* what;
        zqmesh::Ray ray;
        bool hit;
        float distance;
    } cases[] = {
        {"front face from above", ray({0.3f, 0.6f, 5}, {0, 0, -1}), true, 5.0f},
        {"back face from below", ray({0.3f, 0.6f, -5}, {0, 0, 1}), false, 0},
        {"front face behind the origin", ray({0.3f, 0.6f, -5}, {0, 0, -1}), false, 0},
        // n.d = -0.0005 lies inside the edge-on tolerance, -0.0015 outside it.
        {"grazing inside the tolerance", ray({0, 0.5f, 0.0002f}, {1, 0, -0.0005f}), false, 0},
        {"grazing outside the tolerance", ray({0, 0.5f, 0.0006f}, {1, 0, -0.0015f}), true, 0.4f},
        {"beside the box", ray({5, 5, 5}, {0, 0, -1}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RenderMesh::PickResult> out(3);  // stale entries must go
        EXPECT_EQ(c.hit, rm.pointPick(c.ray, out));
        ASSERT_EQ(c.hit ? 1u : 0u, out.size());
        if (c.hit) {
            EXPECT_NEAR(c.distance, out[0].distance, 1e-3f);
        }
    }
}

TEST(RenderMeshPick, HitsComeNearestFirstWithTheirTriangleAndNormal)
{
    // Up-facing squares at z = 0 and z = 1 and a down-facing one at z = 2 (a back
    // face for a downward ray).
    const RenderMesh rm = renderMeshOf(squares({{0.0f, true}, {1.0f, true}, {2.0f, false}}));
    std::vector<RenderMesh::PickResult> out;
    ASSERT_TRUE(rm.pointPick(ray({0.25f, 0.75f, 5}, {0, 0, -1}), out));
    ASSERT_EQ(2u, out.size());
    EXPECT_FLOAT_EQ(4.0f, out[0].distance);
    EXPECT_FLOAT_EQ(5.0f, out[1].distance);
    EXPECT_EQ(3u, out[0].index);  // second triangle of the z = 1 square
    EXPECT_EQ(1u, out[1].index);
    EXPECT_FLOAT_EQ(1.0f, out[0].point.z);
    EXPECT_EQ(Vector3(0, 0, 1), out[0].normal);
}

TEST(MeshModelPick, NearestFrontFacingHitWins)
{
    auto model = std::make_shared<MeshModel>(squares({{0.0f, true}, {1.0f, true}, {2.0f, false}}));
    PickInfo info;
    ASSERT_TRUE(model->pointPick(info, ray({0.5f, 0.25f, 5}, {0, 0, -1})));
    EXPECT_FLOAT_EQ(1.0f, info.point.z);
    EXPECT_FLOAT_EQ(4.0f, info.distance);
}

TEST(MeshModelPick, HitsUnderTheClipHeightArePassedOver)
{
    // Down-facing squares at z = 0 and z = 1, seen from below.
    auto model = std::make_shared<MeshModel>(squares({{0.0f, false}, {1.0f, false}}));
    const zqmesh::Ray up = ray({0.5f, 0.5f, -5}, {0, 0, 1});
    struct Case {
        float clip;
        bool hit;
        float z;
    } cases[] = {{-FLT_MAX, true, 0.0f}, {0.5f, true, 1.0f}, {1.005f, true, 1.0f}, {2.0f, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        model->setClipPlane(c.clip);
        PickInfo info;
        info.distance = 123.0f;
        EXPECT_EQ(c.hit, model->pointPick(info, up));
        if (c.hit) {
            EXPECT_FLOAT_EQ(c.z, info.point.z);
        } else {
            EXPECT_EQ(123.0f, info.distance);  // untouched
        }
    }
}

TEST(MeshModelPick, HitIsReportedInWorldCoordinates)
{
    auto model = std::make_shared<MeshModel>(squares({{0.0f, true}}));
    model->setInitMatrix(zqmesh::Matrix4::translation(Vector3(0, 0, 5)));
    // A quarter turn about x: the up face now looks towards -y.
    model->rotate(Vector3(1, 0, 0), 1.5707964f, Vector3(0, 0, 0));
    model->translate(Vector3(10, 0, 0), false);
    // (x, y, z) -> (x + 10, -(z + 5), y): the square lies in the plane y = -5.
    PickInfo info;
    info.support = std::make_shared<graph::Support>();
    ASSERT_TRUE(model->pointPick(info, ray({10.5f, -20, 0.5f}, {0, 1, 0})));
    EXPECT_FALSE(info.support);
    EXPECT_NEAR(10.5f, info.point.x, 1e-4f);
    EXPECT_NEAR(-5.0f, info.point.y, 1e-4f);
    EXPECT_NEAR(0.5f, info.point.z, 1e-4f);
    EXPECT_NEAR(15.0f, info.distance, 1e-4f);
    EXPECT_NEAR(-1.0f, info.normal.y, 1e-5f);
    EXPECT_NEAR(1.0f, info.normal.length(), 1e-5f);
    for (const Vector3& v : info.triangle.vertices) {
        EXPECT_NEAR(-5.0f, v.y, 1e-4f);
        EXPECT_GE(v.x, 10.0f - 1e-4f);
    }
}

// Without the mend the scene gets no pointer to the model that was actually hit.
TEST(MeshModelPick, PickRecordMissesHitModel)
{
    auto model = std::make_shared<MeshModel>(squares({{0.0f, true}}));
    PickInfo info;
    ASSERT_TRUE(model->pointPick(info, ray({0.5f, 0.5f, 5}, {0, 0, -1})));
    EXPECT_EQ(model, info.model);

    PickInfo miss;
    EXPECT_FALSE(model->pointPick(miss, ray({5, 5, 5}, {0, 0, -1})));
    EXPECT_FALSE(miss.model);
}

namespace {

// Orthographic view of x, y in [-10, 10] on a 200 x 200 viewport: window = 100 + 10 * p.
struct OrthoView {
    double projection[16] = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, -0.01, 0, 0, 0, 0, 1};
    int viewport[4] = {0, 0, 200, 200};
};

// One triangle whose window image is (100, 100), (200, 100), (100, 200).
std::shared_ptr<zqmesh::Mesh> bigTriangle()
{
    return makeMesh({{Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(0, 10, 0)}});
}

}  // namespace

TEST(RenderMeshPick, RectangleAgainstProjectedTriangles)
{
    const OrthoView view;
    const RenderMesh rm = renderMeshOf(bigTriangle());
    struct Case {
        const char* what;
        Vector2 p1, p2;
        bool hit;
    } cases[] = {
        {"inside the triangle", {110, 110}, {120, 120}, true},
        {"corners given in reverse", {120, 120}, {110, 110}, true},
        {"holding the whole triangle", {50, 50}, {250, 250}, true},
        {"a thin band across it, no corner inside either", {90, 150}, {250, 152}, true},
        {"touching a vertex", {200, 90}, {210, 100}, true},
        {"a corner on the long edge", {150, 150}, {160, 160}, true},
        {"in its box but past the long edge", {180, 180}, {190, 190}, false},
        {"beside it", {10, 10}, {50, 50}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.hit, rm.rectanglePick(zqmesh::Matrix4::identity, view.projection,
                                          view.viewport, c.p1, c.p2));
    }
}

TEST(RenderMeshPick, RectangleBesideProjectedBoxSkipsTriangles)
{
    // The box says the mesh lies far away: the triangles under the rectangle are
    // never looked at.
    const OrthoView view;
    auto mesh = bigTriangle();
    mesh->m_aabb = zqmesh::AABB(Vector3(-9, -9, 0), Vector3(-8, -8, 0));
    const RenderMesh rm = renderMeshOf(mesh);
    EXPECT_FALSE(rm.rectanglePick(zqmesh::Matrix4::identity, view.projection, view.viewport,
                                  Vector2(110, 110), Vector2(120, 120)));
}

TEST(MeshModelPick, RectangleUsesViewTimesPlacement)
{
    const OrthoView view;
    auto model = std::make_shared<MeshModel>(bigTriangle());
    model->translate(Vector3(5, 0, 0), false);
    // view x placement: x -> 0.5 (x + 5); window triangle (125,100), (175,100), (125,150).
    const zqmesh::Matrix4 half = zqmesh::Matrix4::scaling(Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(model->rectanglePick(Vector2(165, 101), Vector2(170, 102), half, view.projection,
                                     view.viewport));
    // Inside the image the reversed order (placement x view) would give.
    EXPECT_FALSE(model->rectanglePick(Vector2(190, 101), Vector2(195, 102), half,
                                      view.projection, view.viewport));
}

TEST(MeshModelBox, StaleBoxIsRecomputedButNotDuringADrag)
{
    auto model = std::make_shared<MeshModel>(squares({{0.0f, true}}));
    graph::Scene* scene = graph::Singleton<graph::Scene>::instance();
    EXPECT_FLOAT_EQ(1.0f, model->aabb().max.x);

    model->rotate(Vector3(0, 0, 1), 3.14159265f, Vector3(0, 0, 0));  // x 0..1 -> -1..0
    scene->setDragFlag(true);
    EXPECT_FLOAT_EQ(1.0f, model->aabb().max.x);
    scene->setDragFlag(false);
    EXPECT_NEAR(0.0f, model->aabb().max.x, 1e-5f);
    EXPECT_NEAR(-1.0f, model->aabb().min.x, 1e-5f);
}

namespace {

// A support of one piece: the unit square at height z, facing down, placed at `at`.
std::shared_ptr<graph::Support> squareSupport(float z, const Vector3& at)
{
    support::SupportStructure structure;
    structure.pieces.emplace_back(squares({{z, false}}), zqmesh::Matrix4::translation(at));
    return std::make_shared<graph::Support>(structure, graph::Support::Param());
}

}  // namespace

TEST(MeshModelPick, NearestSupportWinsWithEuclideanDistance)
{
    auto model = std::make_shared<MeshModel>(squares({{0.0f, true}}));
    // Seen from below: the support at z = -3 is met first.
    auto far = squareSupport(-1.0f, Vector3(0, 0, 0));
    auto near = squareSupport(-3.0f, Vector3(0, 0, 0));
    model->addSupport(far);
    model->addSupport(near);

    PickInfo info;
    ASSERT_TRUE(model->pointPickSupport(info, ray({0.3f, 0.6f, -10}, {0, 0, 1})));
    EXPECT_EQ(near, info.support);
    EXPECT_NEAR(7.0f, info.distance, 1e-4f);

    PickInfo miss;
    EXPECT_FALSE(model->pointPickSupport(miss, ray({5, 5, -10}, {0, 0, 1})));
    EXPECT_EQ(FLT_MAX, miss.distance);
}

TEST(MeshModelPick, RectangleSupportPickAppendsTheSupport)
{
    const OrthoView view;
    auto model = std::make_shared<MeshModel>(squares({{0.0f, true}}));
    auto support = squareSupport(0.0f, Vector3(5, 5, 0));  // window 150..160
    model->addSupport(support);

    std::vector<PickInfo> out;
    EXPECT_FALSE(model->rectanglePickSupport(out, Vector2(10, 10), Vector2(20, 20),
                                             zqmesh::Matrix4::identity, view.projection,
                                             view.viewport));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(model->rectanglePickSupport(out, Vector2(152, 152), Vector2(154, 154),
                                            zqmesh::Matrix4::identity, view.projection,
                                            view.viewport));
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(support, out[0].support);
    EXPECT_FALSE(out[0].object);
}

TEST(MeshModelDuplicate, SharesTheMeshTakesTheNextNumberAndCopiesSupports)
{
    auto source = std::make_shared<MeshModel>(squares({{0.0f, true}}));
    source->setName("dup-check.stl");
    source->setExtruder(graph::_ET_LEFT);
    source->translate(Vector3(3, 4, 0), false);
    source->m_errorEdges = {Vector3(0, 0, 0), Vector3(1, 0, 0)};
    source->m_errorEdgeList = 77;
    source->m_renderMesh.m_unrenderable = true;
    auto support = squareSupport(-1.0f, Vector3(0, 0, 0));
    source->addSupport(support);
    // The loader numbers the first model of a name (0); copies count on from there.
    EXPECT_EQ(0, graph::Singleton<graph::DataCache>::instance()->getModelNameSequence(
                     "dup-check.stl"));

    for (int expected = 1; expected <= 2; ++expected) {
        SCOPED_TRACE(expected);
        auto copy = std::dynamic_pointer_cast<MeshModel>(source->duplicate());
        ASSERT_TRUE(copy);
        EXPECT_EQ(source->m_renderMesh.m_mesh, copy->m_renderMesh.m_mesh);
        EXPECT_EQ(expected, copy->sequence());
        EXPECT_EQ("dup-check-" + std::to_string(expected) + ".stl", copy->fullName());
        EXPECT_EQ(graph::_ET_LEFT, copy->extruder());
        EXPECT_EQ(source->fullTransformedMatrix(), copy->fullTransformedMatrix());
        EXPECT_TRUE(copy->isUnrenderable());
        EXPECT_EQ(77u, copy->m_errorEdgeList);
        EXPECT_TRUE(copy->m_errorEdges.empty());
        EXPECT_EQ(nullptr, copy->scene());

        const auto supports = copy->supports();
        ASSERT_EQ(1u, supports.size());
        EXPECT_NE(support, supports[0]);
        EXPECT_EQ(copy, supports[0]->parentModel());
        EXPECT_FALSE(supports[0]->parentSupport());
    }
    ASSERT_EQ(1u, source->supports().size());
    EXPECT_EQ(support, source->supports()[0]);
}
