// Contour-slice models against a real OpenGL context (their drawable data builds
// display lists when made): ray and rectangle picks on the layer contours,
// polygon trees, boxes, duplication, display lists and drawing.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QOpenGLContext>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include "DataCache.h"
#include "GlTestUtil.h"
#include "RenderMesh.h"
#include "RenderSlcData.h"
#include "Scene.h"
#include "Singleton.h"
#include "SlcData.h"
#include "SlcModel.h"
#include "Support.h"
#include "SupportStructure.h"
#include "base/Mesh.h"

using graph::PickInfo;
using graph::RenderSlcData;
using graph::SlcModel;
using zqmesh::Matrix4;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

typedef std::vector<Vector2> Contour;

// Closed like the file's contours: the last vertex repeats the first.
Contour square(float x0, float y0, float x1, float y1, bool clockwise = false)
{
    Contour c = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    if (clockwise) std::reverse(c.begin(), c.end());
    return c;
}

// `count` equal layers of `contours`.
std::shared_ptr<zqmesh::slc_data_t> stack(int count, float minZ, float thickness,
                                          const std::vector<Contour>& contours)
{
    auto data = std::make_shared<zqmesh::slc_data_t>();
    data->minZ = minZ;
    data->layerThickness = thickness;
    data->layers.assign(count, contours);
    return data;
}

std::shared_ptr<SlcModel> modelOf(const std::shared_ptr<RenderSlcData>& data)
{
    auto model = std::make_shared<SlcModel>();
    model->setData(data);
    return model;
}

// The block used by the pick tests: 12 layers of [0, 10]^2, planes at
// z = 1 + 0.5 k, the drawn top at 7.
std::shared_ptr<SlcModel> block()
{
    return modelOf(std::make_shared<RenderSlcData>(stack(12, 1.0f, 0.5f, {square(0, 0, 10, 10)})));
}

zqmesh::Ray ray(const Vector3& origin, const Vector3& direction)
{
    return zqmesh::Ray(origin, direction);
}

void expectVector(const Vector3& expected, const Vector3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

// Display lists alive in the current context. Freed names may be handed out
// again, so the whole low range is scanned rather than trusting order.
int liveListCount()
{
    int count = 0;
    for (GLuint name = 1; name < 20000; ++name)
        if (glIsList(name)) ++count;
    return count;
}

// Orthographic window: x and y of the model map to 12.5 * v + 100 in a 200 x 200
// viewport, exactly in binary; depth does not matter to the picks.
struct OrthoView {
    double projection[16] = {0.125, 0, 0, 0, 0, 0.125, 0, 0, 0, 0, -0.01, 0, 0, 0, 0, 1};
    int viewport[4] = {0, 0, 200, 200};
};

}  // namespace

TEST(SlcModelPick, BlockNormalsFromAboveTheSideAndBelow)
{
    auto model = block();
    struct Case {
        const char* what;
        Vector3 origin, direction;
        bool hit;
        Vector3 point, normal;
        float distance;
    } cases[] = {
        // The plane of the last layer, one thickness below the drawn top.
        {"from above", {5, 5, 20}, {0, 0, -1}, true, {5, 5, 6.5f}, {0, 0, 1}, 13.5f},
        {"from below", {5, 5, -20}, {0, 0, 1}, true, {5, 5, 1}, {0, 0, -1}, 21.0f},
        // Enters the side at x = 0 and meets the plane of layer 5 inside.
        {"slanted into the middle of a wall", {-0.25f, 5, 3.75f}, {1, 0, -0.5f}, true,
         {0.25f, 5, 3.5f}, {1, 1, 0}, 0.5590170f},
        {"through the block parallel to the layers", {-5, 5, 3.2f}, {1, 0, 0.0005f}, false, {}, {},
         FLT_MAX},
        {"beside the block", {15, 5, 20}, {0, 0, -1}, false, {}, {}, FLT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PickInfo info;
        info.support = std::make_shared<graph::Support>();
        ASSERT_EQ(c.hit, model->pointPick(info, ray(c.origin, c.direction)));
        EXPECT_NEAR(c.distance, info.distance, 1e-4f);
        if (!c.hit) continue;
        expectVector(c.point, info.point);
        expectVector(c.normal, info.normal);
        EXPECT_FALSE(info.support);
    }
}

TEST(SlcModelPick, MovedMirroredModelGivesWorldPointAndFlippedNormal)
{
    auto model = block();
    model->scale(Vector3(1, 1, -1), Vector3(0, 0, 0));  // z 1..7 becomes -7..-1
    model->translate(Vector3(100, 0, 0), false);

    PickInfo info;
    ASSERT_TRUE(model->pointPick(info, ray({105, 5, 20}, {0, 0, -1})));
    // The first layer's plane is now the top face, and its normal points up.
    expectVector(Vector3(105, 5, -1), info.point);
    expectVector(Vector3(0, 0, 1), info.normal);
    EXPECT_FALSE(model->pointPick(info, ray({5, 5, 20}, {0, 0, -1})));
}

TEST(SlcModelPick, HitsMoreThanAThousandthBelowTheClipHeightAreDropped)
{
    struct Case {
        float clip;
        bool hit;
    } cases[] = {{6.0f, true}, {6.5f, true}, {6.5009f, true}, {6.502f, false}, {20.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        auto model = block();
        model->setClipPlane(c.clip);
        PickInfo info;
        EXPECT_EQ(c.hit, model->pointPick(info, ray({5, 5, 20}, {0, 0, -1})));
    }
}

TEST(SlcModelPick, PlaneBehindTheRayOriginIsNotHit)
{
    auto model = block();
    PickInfo info;
    // Starts inside the block 0.1 above the plane at 3.0, looking up.
    ASSERT_TRUE(model->pointPick(info, ray({5, 5, 3.1f}, {0, 0, 1})));
    EXPECT_NEAR(3.5f, info.point.z, 1e-5f);
    EXPECT_NEAR(0.4f, info.distance, 1e-5f);
}

TEST(SlcModelDeathTest, LayerOutsideTheStackStopsTheProgram)
{
    auto model = block();
    const OrthoView view;
    const double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const char* message = "layer >= 0 && layer < \\(int\\)m_data->data\\(\\)->layers\\.size\\(\\)";
    EXPECT_DEATH(model->layerZValue(12), message);
    EXPECT_DEATH(model->layerZValue(-1), message);
    EXPECT_DEATH(model->isIntersectLayerAABB({0, 0}, {1, 1}, modelView, view.projection,
                                             view.viewport, graph::AABB2f(), 12),
                 message);
}

TEST(SlcModelPick, PointInLayerCountsOuterBoundariesAgainstHoles)
{
    // Layer 0: a counter-clockwise square, a clockwise hole, a counter-clockwise
    // island in the hole, and a contour without a vertex. Layer 1: the square alone.
    auto data = std::make_shared<zqmesh::slc_data_t>();
    data->minZ = 0.0f;
    data->layerThickness = 0.2f;
    data->layers = {{square(0, 0, 10, 10), square(3, 3, 7, 7, true), square(4, 4, 6, 6), {}},
                    {square(0, 0, 10, 10)}};
    auto model = modelOf(std::make_shared<RenderSlcData>(data));
    struct Case {
        const char* what;
        Vector2 p;
        int layer;
        bool inside;
    } cases[] = {
        {"in the solid ring", {1, 1}, 0, true},
        {"in the hole", {3.5f, 3.5f}, 0, false},
        {"on the island", {5, 5}, 0, true},
        {"outside the layer box", {11, 5}, 0, false},
        {"single contour, inside", {5, 5}, 1, true},
        {"single contour, outside", {-1, 5}, 1, false},
        {"below the stack", {5, 5}, -1, false},
        {"above the stack", {5, 5}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.inside, model->isPointInPolygons(c.p, c.layer));
    }
}

TEST(SlcModelPick, RectangleAgainstProjectedContours)
{
    const OrthoView view;
    // Ring [0, 8]^2 with the hole [2, 6]^2: window ring 100..200, hole 125..175.
    auto model = modelOf(std::make_shared<RenderSlcData>(
        stack(12, 1.0f, 0.5f, {square(0, 0, 8, 8), square(2, 2, 6, 6, true)})));
    // Layers seen edge-on: window y = 100 - 12.5 z. The layer planes (z 1..6.5)
    // span y 18.75..87.5, the stack's box (z 1..7) y 12.5..87.5.
    Matrix4 side;
    side.m[1][1] = 0.0f;
    side.m[1][2] = -1.0f;
    side.m[2][1] = 1.0f;
    side.m[2][2] = 0.0f;
    struct Case {
        const char* what;
        Vector2 p1, p2;
        Matrix4 view;
        bool hit;
    } cases[] = {
        {"on the ring", {105, 105}, {110, 110}, Matrix4::identity, true},
        {"corners given in reverse", {110, 110}, {105, 105}, Matrix4::identity, true},
        {"inside the hole", {130, 130}, {170, 170}, Matrix4::identity, false},
        {"touching the outer edge from outside", {200, 120}, {210, 130}, Matrix4::identity, true},
        {"far away", {10, 10}, {20, 20}, Matrix4::identity, false},
        {"side view across the stack", {105, 40}, {110, 50}, side, true},
        {"side view between the last plane and the drawn top", {105, 13}, {110, 17}, side, false},
        {"side view beside the stack", {105, 92}, {110, 98}, side, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.hit, model->rectanglePick(c.p1, c.p2, c.view, view.projection, view.viewport));
    }

    // The placement counts: moved 8 left the ring covers window x 0..100.
    EXPECT_FALSE(model->rectanglePick({25, 105}, {30, 110}, Matrix4::identity, view.projection,
                                      view.viewport));
    model->translate(Vector3(-8, 0, 0), false);
    EXPECT_TRUE(model->rectanglePick({25, 105}, {30, 110}, Matrix4::identity, view.projection,
                                     view.viewport));
}

TEST(SlcModelBox, ProjectionBoxOfContoursAndOfAnEmptyStack)
{
    const OrthoView view;
    auto model = modelOf(std::make_shared<RenderSlcData>(stack(3, 0.0f, 1.0f, {square(0, 0, 8, 4)})));
    zqmesh::AABB box = model->projectionAABB(Matrix4::identity, view.projection, view.viewport, false);
    EXPECT_NEAR(100.0f, box.min.x, 1e-3f);
    EXPECT_NEAR(100.0f, box.min.y, 1e-3f);
    EXPECT_NEAR(200.0f, box.max.x, 1e-3f);
    EXPECT_NEAR(150.0f, box.max.y, 1e-3f);
    EXPECT_EQ(0.0f, box.min.z);
    EXPECT_EQ(0.0f, box.max.z);

    auto empty = modelOf(std::make_shared<RenderSlcData>(stack(0, 0.0f, 1.0f, {})));
    box = empty->projectionAABB(Matrix4::identity, view.projection, view.viewport, false);
    EXPECT_EQ(FLT_MAX, box.min.x);
    EXPECT_EQ(FLT_MAX, box.min.y);
    EXPECT_EQ(-FLT_MAX, box.max.x);
    EXPECT_EQ(-FLT_MAX, box.max.y);
    EXPECT_EQ(0.0f, box.min.z);
}

TEST(SlcModelBox, DataBoxThenTransformedBoxRecomputedOutsideDrags)
{
    auto data = std::make_shared<RenderSlcData>(stack(12, 1.0f, 0.5f, {square(0, 0, 10, 4)}));
    expectVector(Vector3(0, 0, 1), data->aabb().min);
    expectVector(Vector3(10, 4, 7), data->aabb().max);

    auto model = modelOf(data);
    expectVector(Vector3(0, 0, 1), model->aabb().min);
    expectVector(Vector3(10, 4, 7), model->aabb().max);
    expectVector(Vector3(5, 2, 4), model->modelCenter());

    graph::Scene* scene = graph::Singleton<graph::Scene>::instance();
    model->rotate(Vector3(0, 0, 1), static_cast<float>(M_PI / 2), Vector3(0, 0, 0));
    scene->setDragFlag(true);
    expectVector(Vector3(10, 4, 7), model->aabb().max);  // stale while dragging
    scene->setDragFlag(false);
    expectVector(Vector3(-4, 0, 1), model->aabb().min);
    expectVector(Vector3(0, 10, 7), model->aabb().max);
    // The centre stays in the data's own coordinates.
    expectVector(Vector3(5, 2, 4), model->modelCenter());

    // Mirrored in z the range is taken the right way round.
    model->scale(Vector3(1, 1, -1), Vector3(0, 0, 0));
    model->needUpdateAABB();  // scaling moves the box itself: force the full pass
    EXPECT_NEAR(-7.0f, model->aabb().min.z, 1e-4f);
    EXPECT_NEAR(-1.0f, model->aabb().max.z, 1e-4f);
}

namespace {

// A support of one piece (a small square mesh marked as compiled).
std::shared_ptr<graph::Support> pieceSupport()
{
    auto mesh = std::make_shared<zqmesh::Mesh>("piece");
    mesh->m_vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    mesh->m_indices = {0, 1, 2};
    mesh->generateNormal();
    mesh->updateBoundingBox();
    mesh->m_drawBuffers.push_back(0);
    support::SupportStructure structure;
    structure.pieces.emplace_back(mesh, Matrix4::identity);
    return std::make_shared<graph::Support>(structure, graph::Support::Param());
}

}  // namespace

TEST(SlcModelDuplicate, SharesTheDataTakesTheNextNumberAndCopiesSupports)
{
    auto data = std::make_shared<RenderSlcData>(stack(4, 0.0f, 1.0f, {square(0, 0, 10, 4)}));
    auto source = modelOf(data);
    source->setName("slc-dup-check.slc");
    source->translate(Vector3(3, 4, 0), false);
    auto support = pieceSupport();
    source->addSupport(support);
    // The loader numbers the first model of a name; copies count on from there.
    EXPECT_EQ(0, graph::Singleton<graph::DataCache>::instance()->getModelNameSequence(
                     "slc-dup-check.slc"));
    const long owners = data.use_count();

    for (int expected = 1; expected <= 2; ++expected) {
        SCOPED_TRACE(expected);
        auto copy = std::dynamic_pointer_cast<SlcModel>(source->duplicate());
        ASSERT_TRUE(copy);
        EXPECT_EQ(owners + 1, data.use_count());
        EXPECT_EQ(expected, copy->sequence());
        EXPECT_EQ(source->fullTransformedMatrix(), copy->fullTransformedMatrix());
        expectVector(source->aabb().min, copy->aabb().min);
        expectVector(source->aabb().max, copy->aabb().max);
        const auto supports = copy->supports();
        ASSERT_EQ(1u, supports.size());
        EXPECT_NE(support, supports[0]);
        EXPECT_EQ(copy, supports[0]->parentModel());
    }
    EXPECT_EQ(owners, data.use_count());
}

TEST(RenderSlcDataTree, ContoursGroupIntoPolygonsWithTheirHoles)
{
    const Contour outer = square(0, 0, 10, 10);
    const Contour hole = square(3, 3, 7, 7, true);
    const Contour island = square(4, 4, 6, 6);
    const Contour bigHole = square(2, 2, 8, 8, true);
    struct Case {
        const char* what;
        std::vector<Contour> contours;
        std::vector<std::vector<int>> polygons;  // contour indexes, boundary first
    } cases[] = {
        {"square with a hole", {outer, hole}, {{0, 1}}},
        {"hole listed before its square", {hole, outer}, {{1, 0}}},
        {"two separate squares", {outer, square(20, 0, 30, 10)}, {{0}, {1}}},
        {"square, hole and island", {outer, hole, island}, {{0, 1}, {2}}},
        {"two islands in one hole", {outer, bigHole, square(3, 3, 4, 4), square(6, 6, 7, 7)},
         {{0, 1}, {2}, {3}}},
        // Equal contours: the one sorting first becomes the other's child.
        {"a contour equal to another", {outer, outer}, {{1, 0}}},
        {"no contours", {}, {}},
        {"a contour without a vertex stays out", {outer, {}, hole}, {{0, 2}}},
        {"a single-vertex contour inside", {outer, {{5, 5}}}, {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderSlcData data(stack(1, 0.0f, 1.0f, c.contours));
        ASSERT_EQ(1u, data.layerPolygons().size());
        const graph::LayerPolygonTree& tree = data.layerPolygons()[0];
        ASSERT_EQ(c.polygons.size(), tree.polygons.size());
        graph::AABB2f all = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
        for (size_t p = 0; p < c.polygons.size(); ++p) {
            const graph::LayerPolygon& polygon = tree.polygons[p];
            ASSERT_EQ(c.polygons[p].size(), polygon.contours.size()) << "polygon " << p;
            graph::AABB2f box = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
            for (size_t k = 0; k < polygon.contours.size(); ++k) {
                const graph::ContourBox& item = polygon.contours[k];
                EXPECT_EQ(c.polygons[p][k], item.index) << "polygon " << p << " contour " << k;
                for (const Vector2& v : c.contours[item.index]) {
                    EXPECT_TRUE(v.x >= item.box.minX && v.x <= item.box.maxX &&
                                v.y >= item.box.minY && v.y <= item.box.maxY);
                }
                data.mergeAABB2f(box, item.box);
            }
            EXPECT_EQ(box.minX, polygon.box.minX);
            EXPECT_EQ(box.maxX, polygon.box.maxX);
            EXPECT_EQ(box.minY, polygon.box.minY);
            EXPECT_EQ(box.maxY, polygon.box.maxY);
            data.mergeAABB2f(all, polygon.box);
        }
        EXPECT_EQ(all.minX, tree.box.minX);
        EXPECT_EQ(all.minY, tree.box.minY);
        EXPECT_EQ(all.maxX, tree.box.maxX);
        EXPECT_EQ(all.maxY, tree.box.maxY);
    }
}

TEST(RenderSlcDataLists, LayersAreCutIntoListsAtWholeLayersAndFreedOneByOne)
{
    struct Case {
        const char* what;
        int layers;
        int vertices;  // per contour, the closing one included
        int lists;
    } cases[] = {
        // 29997 doubles a face: every layer after the first starts a list.
        {"100 layers of 10,000 vertices", 100, 10000, 100},
        // 12 doubles a face: one list holds everything.
        {"12 small layers", 12, 5, 1},
        {"no layers", 0, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Contour circle(c.vertices);
        for (int i = 0; i + 1 < c.vertices; ++i) {
            const double a = 2.0 * M_PI * i / (c.vertices - 1);
            circle[i] = Vector2(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
        }
        circle.back() = circle.front();

        const int before = liveListCount();
        auto data = std::make_unique<RenderSlcData>(stack(c.layers, 0.0f, 0.1f, {circle}));
        EXPECT_EQ(c.lists, liveListCount() - before);
        EXPECT_FALSE(data->isOutOfMemory());
        data.reset();
        EXPECT_EQ(before, liveListCount());
    }
}

// Without the mend the walls read the first vertex of an empty contour and the
// face count of an empty contour wraps around, so building the lists fails.
TEST(RenderSlcDataLists, EmptyAndSingleVertexContoursAreSkipped)
{
    // A layer of nothing but an empty contour, then layers where empty and
    // single-vertex contours sit beside a square.
    auto slices = stack(3, 0.0f, 0.5f, {{}, square(0, 0, 4, 4), {{1, 1}}, {}});
    slices->layers.insert(slices->layers.begin(), std::vector<Contour>(1));
    std::unique_ptr<RenderSlcData> data;
    ASSERT_NO_THROW(data.reset(new RenderSlcData(slices)));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
    ASSERT_EQ(4u, data->layerPolygons().size());
    EXPECT_TRUE(data->layerPolygons()[0].polygons.empty());
    for (int layer = 1; layer < 4; ++layer) {
        const graph::LayerPolygonTree& tree = data->layerPolygons()[layer];
        ASSERT_EQ(1u, tree.polygons.size());
        ASSERT_EQ(2u, tree.polygons[0].contours.size());
        EXPECT_EQ(1, tree.polygons[0].contours[0].index);
        EXPECT_EQ(2, tree.polygons[0].contours[1].index);
    }
    auto model = modelOf(std::shared_ptr<RenderSlcData>(std::move(data)));
    PickInfo info;
    ASSERT_TRUE(model->pointPick(info, ray({2, 2, 5}, {0, 0, -1})));
    EXPECT_NEAR(1.5f, info.point.z, 1e-5f);
    const OrthoView view;
    EXPECT_TRUE(model->rectanglePick({115, 115}, {125, 125}, Matrix4::identity, view.projection,
                                     view.viewport));
}

// Without the mend the thread that drops the last reference calls OpenGL with no
// context current, and the lists are never freed.
TEST(RenderSlcDataLists, ListsReleasedWithoutAContextAreFreedByTheNextBuild)
{
    const int before = liveListCount();
    auto model = block();
    const int withModel = liveListCount();
    ASSERT_LT(before, withModel);
    bool contextOnWorker = true;
    std::thread worker([m = std::move(model), &contextOnWorker]() mutable {
        contextOnWorker = QOpenGLContext::currentContext() != nullptr;
        m.reset();  // the last reference: model, data, lists
    });
    worker.join();
    ASSERT_FALSE(contextOnWorker);
    EXPECT_EQ(withModel, liveListCount());  // nothing freed without a context

    // The next list building on a thread with the context frees them.
    auto other = std::make_shared<RenderSlcData>(stack(1, 0.0f, 1.0f, {square(0, 0, 1, 1)}));
    EXPECT_EQ(before + 1, liveListCount());  // only the new data's list
}

namespace {

using gltest::drawn;

// Draws into a 64 x 64 framebuffer, orthographic view of [-1, 1]^2 from +z with
// light 0 at its defaults. The ring [-0.75, 0.75]^2 with the hole [-0.25, 0.25]^2
// covers pixels 8..55 except 24..39.
class SlcModelDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        graph::Singleton<graph::Scene>::instance();
        gltest::initShadersOnce<SlcModelDraw>();
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_target.bindUnitView());
    }

    void TearDown() override
    {
        m_target.release();
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    }

    static std::shared_ptr<SlcModel> ring(const std::vector<Contour>& extra = {})
    {
        std::vector<Contour> contours = extra;
        contours.push_back(square(-0.75f, -0.75f, 0.75f, 0.75f));
        contours.push_back(square(-0.25f, -0.25f, 0.25f, 0.25f, true));
        return modelOf(std::make_shared<RenderSlcData>(stack(3, 0.1f, 0.1f, contours)));
    }

    static void draw(SlcModel& model)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        model.render(graph::_MRM_NORMAL, model.aabb(), graph::_CT_NONE, 0.0f, 1.0f,
                     graph::_ET_NONE);
        glFinish();
    }

    gltest::OrthoTarget m_target;
};

}  // namespace

TEST_F(SlcModelDraw, RingIsFilledAndItsHoleLeftOpen)
{
    auto model = ring();
    model->setScene(graph::Singleton<graph::Scene>::instance());
    draw(*model);
    EXPECT_TRUE(drawn(12, 32));
    EXPECT_TRUE(drawn(32, 50));
    EXPECT_FALSE(drawn(32, 32));  // the hole
    EXPECT_FALSE(drawn(3, 32));   // outside
    // The drawing leaves the matrix stack and attributes as it found them.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(2, depth);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));

    // Drawn again from its lists.
    draw(*model);
    EXPECT_TRUE(drawn(12, 32));
    EXPECT_FALSE(drawn(32, 32));
    model->setScene(nullptr);
}

TEST_F(SlcModelDraw, HiddenOrSceneLessModelDrawsNothing)
{
    auto model = ring();
    draw(*model);  // no scene
    EXPECT_FALSE(drawn(12, 32));

    model->setScene(graph::Singleton<graph::Scene>::instance());
    model->hide();
    draw(*model);
    EXPECT_FALSE(drawn(12, 32));
    model->setScene(nullptr);
}

TEST_F(SlcModelDraw, EmptyContoursLeaveTheLayerDrawable)
{
    auto model = ring({{}, {{0.5f, 0.5f}}});
    model->setScene(graph::Singleton<graph::Scene>::instance());
    draw(*model);
    EXPECT_TRUE(drawn(12, 32));
    EXPECT_FALSE(drawn(32, 32));
    model->setScene(nullptr);
}
