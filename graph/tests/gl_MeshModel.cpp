// Mesh models against a real OpenGL context: the vertex buffer upload and its
// failures, buffer release across threads, and drawing into a framebuffer.
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include "GlTestUtil.h"
#include "MeshModel.h"
#include "RenderMesh.h"
#include "Scene.h"
#include "Singleton.h"
#include "TestModels.h"
#include "base/Mesh.h"
#include "LogCapture.h"

using gltest::ErrorQueryGuard;
using gltest::outOfMemory;
using graph::MeshModel;
using graph::RenderMesh;
using testutil::square;
using zqmesh::Vector3;

namespace {

// `count` copies of one small triangle inside the unit clip volume, so that each
// one survives clipping when drawn with identity matrices.
std::shared_ptr<zqmesh::Mesh> triangleSoup(size_t count)
{
    auto mesh = std::make_shared<zqmesh::Mesh>("soup");
    mesh->m_vertices = {Vector3(-0.5f, -0.5f, 0), Vector3(0.5f, -0.5f, 0), Vector3(0, 0.5f, 0)};
    mesh->m_indices.reserve(3 * count);
    for (size_t t = 0; t < count; ++t) mesh->m_indices.insert(mesh->m_indices.end(), {0, 1, 2});
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

// Triangles that `draw` sends, counted through feedback mode.
template <typename Draw>
int trianglesDrawn(Draw draw, size_t capacity)
{
    std::vector<GLfloat> buffer(8 * capacity + 64);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint values = glRenderMode(GL_RENDER);
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    if (values < 0) return -1;  // overflow

    int polygons = 0;
    for (GLint i = 0; i < values;) {
        const GLint token = static_cast<GLint>(buffer[i]);
        if (token == GL_POLYGON_TOKEN) {
            ++polygons;
            i += 2 + 2 * static_cast<GLint>(buffer[i + 1]);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 2;
        } else {
            return -2;  // nothing else is drawn
        }
    }
    return polygons;
}

QOpenGLFunctions* functions() { return QOpenGLContext::currentContext()->functions(); }

bool isBuffer(unsigned int name) { return name != 0 && functions()->glIsBuffer(name); }

GLint bufferBytes(unsigned int name)
{
    GLint bytes = -1;
    functions()->glBindBuffer(GL_ARRAY_BUFFER, name);
    functions()->glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    functions()->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return bytes;
}

// Every buffer name in use among the first 65536.
std::set<unsigned int> liveBuffers()
{
    std::set<unsigned int> names;
    for (unsigned int n = 1; n < 65536; ++n)
        if (isBuffer(n)) names.insert(n);
    return names;
}

}  // namespace

TEST(RenderMeshBuffers, OneBufferHoldsEveryTriangleWithABoxPerRun)
{
    struct Case {
        size_t triangles;
        size_t runs;
    } cases[] = {
        {25000, 3}, {20000, 2}, {10001, 2}, {10000, 1}, {1, 1}, {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.triangles);
        auto mesh = triangleSoup(c.triangles);
        RenderMesh rm(mesh);
        ASSERT_EQ(1u, mesh->m_drawBuffers.size());
        EXPECT_TRUE(isBuffer(mesh->m_drawBuffers[0]));
        // Three corners of position and normal per triangle.
        EXPECT_EQ(static_cast<GLint>(c.triangles * 3 * 6 * sizeof(float)),
                  bufferBytes(mesh->m_drawBuffers[0]));
        EXPECT_EQ(c.runs, mesh->m_chunkBoxes.size());
        EXPECT_EQ(static_cast<int>(c.triangles), trianglesDrawn([&rm] { rm.render(); }, c.triangles));
    }
}

TEST(RenderMeshBuffers, ClippedDrawSkipsOnlyRunsWhollyOnTheDiscardedSide)
{
    // Three runs of flat triangles at heights 0, 2 and 1.
    auto mesh = std::make_shared<zqmesh::Mesh>("steps");
    const size_t perRun = RenderMesh::kTrianglesPerChunk;
    for (int level = 0; level < 3; ++level) {
        const uint32_t base = static_cast<uint32_t>(mesh->m_vertices.size());
        const float z = static_cast<float>((2 * level) % 3);  // 0, 2, 1: the kept runs need not touch
        mesh->m_vertices.insert(mesh->m_vertices.end(),
                                {Vector3(-0.5f, -0.5f, z), Vector3(0.5f, -0.5f, z), Vector3(0, 0.5f, z)});
        for (size_t t = 0; t < perRun; ++t) mesh->m_indices.insert(mesh->m_indices.end(), {base, base + 1, base + 2});
    }
    mesh->generateNormal();
    mesh->updateBoundingBox();
    RenderMesh rm(mesh);
    // The orthographic view of the feedback keeps z in [-1, 1]: world z is scaled down.
    const zqmesh::Matrix4 toWorld;  // identity
    struct Case {
        graph::ClipType clip;
        float height;
        int runs;
    } cases[] = {
        {graph::_CT_NONE, 0.0f, 3},  {graph::_CT_ABOVE, 1.5f, 1}, {graph::_CT_ABOVE, 0.5f, 2},
        {graph::_CT_BELOW, 0.5f, 1}, {graph::_CT_BELOW, 1.5f, 2}, {graph::_CT_BELOW, 5.0f, 3},
        {graph::_CT_ABOVE, 5.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " at " << c.height);
        const int drawn = trianglesDrawn(
            [&] {
                glScalef(1.0f, 1.0f, 0.25f);
                rm.render(toWorld, c.clip, c.height);
            },
            3 * perRun);
        EXPECT_EQ(c.runs * static_cast<int>(perRun), drawn);
    }
}

TEST(RenderMeshBuffers, ReuploadingReplacesTheBufferAndSharedMeshesShareIt)
{
    auto mesh = triangleSoup(12000);
    RenderMesh first(mesh);
    const std::vector<uint32_t> before = mesh->m_drawBuffers;
    RenderMesh second(mesh);  // a duplicate's renderer: no new upload
    EXPECT_EQ(before, mesh->m_drawBuffers);

    ASSERT_EQ(0, first.uploadBuffer());
    ASSERT_EQ(1u, mesh->m_drawBuffers.size());
    EXPECT_TRUE(isBuffer(mesh->m_drawBuffers[0]));
    // GL may hand the freed name straight back; any other old name is gone.
    if (before[0] != mesh->m_drawBuffers[0]) {
        EXPECT_FALSE(isBuffer(before[0]));
    }
    EXPECT_EQ(12000, trianglesDrawn([&second] { second.render(); }, 12000));
}

namespace {

int g_queryCalls = 0;
unsigned int g_failOnCall = 0;
unsigned int g_failWith = GL_NO_ERROR;
std::set<unsigned int> g_liveAtFailure;

unsigned int failingQuery()
{
    glGetError();
    if (++g_queryCalls == static_cast<int>(g_failOnCall)) {
        g_liveAtFailure = liveBuffers();
        return g_failWith;
    }
    return GL_NO_ERROR;
}

void armFailure(unsigned int onCall, unsigned int error)
{
    g_queryCalls = 0;
    g_failOnCall = onCall;
    g_failWith = error;
    g_liveAtFailure.clear();
}

}  // namespace

TEST(RenderMeshBuffers, OutOfMemoryWhileUploadingThrowsAndMarksUnrenderable)
{
    auto model = std::make_shared<MeshModel>(triangleSoup(25000));
    const std::vector<uint32_t> oldNames = model->m_renderMesh.m_mesh->m_drawBuffers;
    ASSERT_EQ(1u, oldNames.size());
    ASSERT_FALSE(model->isUnrenderable());

    const std::set<unsigned int> liveBefore = liveBuffers();
    {
        ErrorQueryGuard guard(failingQuery);
        armFailure(1, GL_OUT_OF_MEMORY);  // the storage could not be had
        EXPECT_THROW(model->updateMesh(), std::bad_alloc);
    }
    EXPECT_TRUE(model->isUnrenderable());
    // The buffer made before the failure is gone again, as is the old one.
    ASSERT_FALSE(g_liveAtFailure.empty());
    for (unsigned int name : g_liveAtFailure) {
        if (!liveBefore.count(name)) {
            EXPECT_FALSE(isBuffer(name)) << name;
        }
    }
    // The mesh names no deleted buffer (GL may reuse the names) and draws nothing.
    EXPECT_TRUE(model->m_renderMesh.m_mesh->m_drawBuffers.empty());
    const std::set<unsigned int> liveAfter = liveBuffers();
    for (unsigned int name : oldNames) EXPECT_EQ(0u, liveAfter.count(name)) << name;
    EXPECT_EQ(0, trianglesDrawn([&model] { model->m_renderMesh.render(); }, 10));
    EXPECT_EQ(liveAfter, liveBuffers());

    // A fresh model over an unrenderable mesh fails in its constructor.
    ErrorQueryGuard guard(failingQuery);
    armFailure(1, GL_OUT_OF_MEMORY);
    EXPECT_THROW(std::make_shared<MeshModel>(triangleSoup(10)), std::bad_alloc);
}

TEST(RenderMeshBuffers, OtherErrorsReturnTheCodeAndFreeTheNewBuffer)
{
    auto mesh = triangleSoup(100);
    RenderMesh rm;
    rm.m_mesh = mesh;
    const std::set<unsigned int> liveBefore = liveBuffers();
    {
        ErrorQueryGuard guard(failingQuery);
        armFailure(2, GL_INVALID_OPERATION);  // after the data went in
        EXPECT_EQ(GL_INVALID_OPERATION, rm.uploadBuffer());
    }
    EXPECT_FALSE(rm.m_unrenderable);
    EXPECT_TRUE(mesh->m_drawBuffers.empty());
    EXPECT_EQ(nullptr, mesh->m_destroyCB);
    EXPECT_EQ(liveBefore, liveBuffers());

    EXPECT_EQ(0, rm.uploadBuffer());
    EXPECT_EQ(1u, mesh->m_drawBuffers.size());
}

// A failed re-upload deletes the old buffer; if the mesh kept its name, GL could give it
// to another mesh whose buffer the first mesh's destruction would then delete.
TEST(RenderMeshBuffers, FailedReuploadKeepsNoNameThatBelongsToAnotherMeshLater)
{
    auto first = triangleSoup(100);
    RenderMesh rm;
    rm.m_mesh = first;
    ASSERT_EQ(0, rm.uploadBuffer());
    {
        ErrorQueryGuard guard(failingQuery);
        armFailure(1, GL_INVALID_OPERATION);
        EXPECT_EQ(GL_INVALID_OPERATION, rm.uploadBuffer());
    }
    EXPECT_TRUE(first->m_drawBuffers.empty());

    auto second = triangleSoup(100);
    RenderMesh other;
    other.m_mesh = second;
    ASSERT_EQ(0, other.uploadBuffer());
    const std::vector<unsigned int> secondNames = second->m_drawBuffers;
    rm.m_mesh.reset();
    first.reset();
    for (unsigned int name : secondNames) EXPECT_TRUE(isBuffer(name)) << name;
}

TEST(RenderMeshBuffers, LastReleaseWithAContextFreesTheBufferAtOnce)
{
    auto mesh = triangleSoup(20001);
    RenderMesh(mesh).render();
    const std::vector<uint32_t> names = mesh->m_drawBuffers;
    ASSERT_EQ(1u, names.size());
    ASSERT_TRUE(isBuffer(names[0]));
    mesh.reset();
    EXPECT_FALSE(isBuffer(names[0]));
}

// The loading thread has no context: it releases models and builds new ones.
// Neither may touch OpenGL, and the released buffers wait for a thread that can.
TEST(RenderMeshBuffers, BuffersReleasedOnAThreadWithoutContextAreFreedByTheNextDraw)
{
    auto model = std::make_shared<MeshModel>(triangleSoup(15000));
    const std::vector<uint32_t> names = model->m_renderMesh.m_mesh->m_drawBuffers;
    ASSERT_EQ(1u, names.size());
    RenderMesh other(triangleSoup(3));  // drawn later on this thread

    bool contextOnWorker = true;
    std::shared_ptr<MeshModel> loaded;
    std::thread worker([m = std::move(model), &contextOnWorker, &loaded]() mutable {
        contextOnWorker = QOpenGLContext::currentContext() != nullptr;
        m.reset();  // the last reference: model, mesh, destroy callback
        loaded = std::make_shared<MeshModel>(triangleSoup(4));  // as a load would
        loaded->m_renderMesh.uploadBuffer();                     // as a repair would
    });
    worker.join();
    ASSERT_FALSE(contextOnWorker);
    for (unsigned int name : names) EXPECT_TRUE(isBuffer(name)) << name;
    EXPECT_TRUE(loaded->m_renderMesh.m_mesh->m_drawBuffers.empty());

    // The next draw on a thread with the context frees them.
    other.render();
    for (unsigned int name : names) EXPECT_FALSE(isBuffer(name)) << name;

    // The model built without a context uploads its buffer at its first draw.
    EXPECT_EQ(4, trianglesDrawn([&loaded] { loaded->m_renderMesh.render(); }, 4));
    const std::vector<uint32_t>& loadedNames = loaded->m_renderMesh.m_mesh->m_drawBuffers;
    ASSERT_EQ(1u, loadedNames.size());
    EXPECT_TRUE(isBuffer(loadedNames[0]));

    // Display lists (slice layers, error edges) follow the same path.
    std::vector<unsigned int> loose = {glGenLists(1), 0};
    glNewList(loose[0], GL_COMPILE);
    glEndList();
    const unsigned int looseName = loose[0];
    std::thread([&loose]() { RenderMesh::destoryDisplayList(loose); }).join();
    EXPECT_TRUE(loose.empty());
    EXPECT_TRUE(glIsList(looseName));
    RenderMesh::deletePending();
    EXPECT_FALSE(glIsList(looseName));
}

namespace {

using gltest::Pixel;
using gltest::depth;
using gltest::isClear;
using gltest::pixel;

// Draws into a 64 x 64 framebuffer with depth and stencil: orthographic view of
// [-1, 1]^2, light 0 at its defaults (white, from +z). The unit square of `square`
// covers pixels 16..47 in x and y.
class MeshModelDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Made before any test sets its viewport: the scene sets one when created.
        graph::Singleton<graph::Scene>::instance();
        // The scene's shader registry is built once per process.
        gltest::initShadersOnce<MeshModelDraw>();
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_target.bindUnitView());
        glColor4f(0, 1, 0, 1);

        m_model = std::make_shared<MeshModel>(square(1.0f));
        m_model->setScene(graph::Singleton<graph::Scene>::instance());
    }

    void TearDown() override
    {
        m_model->setScene(nullptr);
        m_target.release();
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    }

    void draw(graph::ModelRenderMode mode = graph::_MRM_NORMAL, graph::ClipType clip = graph::_CT_NONE,
              float clipHeight = 0.0f, float alpha = 1.0f)
    {
        m_model->render(mode, m_model->aabb(), clip, clipHeight, alpha, graph::_ET_NONE);
        glFinish();
    }

    gltest::OrthoTarget m_target;
    std::shared_ptr<MeshModel> m_model;
};

}  // namespace

TEST_F(MeshModelDraw, ShadedModelCoversItsPixelsOnly)
{
    draw();
    const Pixel centre = pixel(32, 32);
    EXPECT_FALSE(isClear(centre));
    // Grey model colour, lit from the front: the three channels alike.
    EXPECT_EQ(centre[0], centre[1]);
    EXPECT_EQ(centre[0], centre[2]);
    EXPECT_TRUE(isClear(pixel(4, 4)));
    EXPECT_TRUE(isClear(pixel(32, 48)));  // just outside the top edge
    // The drawing leaves the matrix stack and attributes as it found them.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(2, depth);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST_F(MeshModelDraw, StyleFollowsDisplayModeAndErrorState)
{
    struct Case {
        const char* what;
        graph::DisplayMode display;
        graph::ErrorFlag error;
        graph::ModelRenderMode mode;
        Pixel edge;      // just outside the silhouette
        bool interior;   // a pixel inside, away from every edge, is drawn
    } cases[] = {
        {"shaded", graph::_DISP_SHADED, graph::_EF_SOUND, graph::_MRM_NORMAL, {0, 0, 0, 255}, true},
        {"outline", graph::_DISP_OUTLINE, graph::_EF_SOUND, graph::_MRM_NORMAL, {255, 255, 255, 255}, true},
        {"faulty outlined", graph::_DISP_OUTLINE, graph::_EF_ERROR, graph::_MRM_NORMAL, {255, 255, 255, 255}, true},
        {"faulty shaded", graph::_DISP_SHADED, graph::_EF_ERROR, graph::_MRM_NORMAL, {255, 0, 0, 255}, true},
        {"faulty lines, always shaded", graph::_DISP_LINES, graph::_EF_ERROR, graph::_MRM_SHADED, {255, 0, 0, 255}, true},
        {"graded", graph::_DISP_OUTLINE, graph::_EF_SOUND, graph::_MRM_GRADUAL, {0, 0, 0, 255}, true},
        {"faulty graded", graph::_DISP_SHADED, graph::_EF_ERROR, graph::_MRM_GRADUAL, {0, 0, 0, 255}, true},
        // Lines only, in the current colour: the border but not the inside.
        {"lines", graph::_DISP_LINES, graph::_EF_SOUND, graph::_MRM_NORMAL, {0, 255, 0, 255}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glColor4f(0, 1, 0, 1);
        m_model->setDisplayMode(c.display);
        m_model->setError(c.error);
        draw(c.mode);
        const Pixel edge = pixel(32, 48);
        EXPECT_EQ(c.edge[0], edge[0]);
        EXPECT_EQ(c.edge[1], edge[1]);
        EXPECT_EQ(c.edge[2], edge[2]);
        EXPECT_EQ(c.interior, !isClear(pixel(22, 40)));
    }
}

TEST_F(MeshModelDraw, ClipCullsModelsWhollyOnTheCutAwaySide)
{
    // The model is the flat square at z = 1.
    struct Case {
        graph::ClipType clip;
        float height;
        bool drawn;
    } cases[] = {
        {graph::_CT_BELOW, 1.0005f, false},  // box bottom within 0.001 of the height
        {graph::_CT_BELOW, 1.5f, true},
        {graph::_CT_ABOVE, 0.9995f, false},
        {graph::_CT_ABOVE, 0.5f, true},
        {graph::_CT_NONE, 5.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " at " << c.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw(graph::_MRM_NORMAL, c.clip, c.height);
        EXPECT_EQ(c.drawn, !isClear(pixel(32, 32)));
    }
}

TEST_F(MeshModelDraw, HiddenOrSceneLessModelDrawsNothing)
{
    m_model->hide();
    draw();
    EXPECT_TRUE(isClear(pixel(32, 32)));
    m_model->show();
    m_model->setScene(nullptr);
    draw();
    EXPECT_TRUE(isClear(pixel(32, 32)));
    m_model->setScene(graph::Singleton<graph::Scene>::instance());
    draw();
    EXPECT_FALSE(isClear(pixel(32, 32)));
}

TEST_F(MeshModelDraw, SelectionColoursFollowTheStatusBits)
{
    graph::Scene* scene = graph::Singleton<graph::Scene>::instance();
    const graph::HighlightType saved = scene->m_highlightType;
    struct Case {
        graph::HighlightType highlight;
        int status;
        bool differsFromPlain;
    } cases[] = {
        {graph::_HT_MODEL_SUPPORT, graph::_RS_PICKED, true},
        {graph::_HT_MODEL, graph::_RS_HOVER, true},
        {graph::_HT_SUPPORT, graph::_RS_PICKED, false},  // support editing: models stay plain
        {graph::_HT_NONE, graph::_RS_HOVER, false},
    };
    draw();
    const Pixel plain = pixel(32, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.highlight << "/" << c.status);
        scene->m_highlightType = c.highlight;
        m_model->resetStatus(c.status);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        EXPECT_EQ(c.differsFromPlain, pixel(32, 32) != plain);
    }
    m_model->resetStatus(0);
    scene->m_highlightType = saved;
}

TEST_F(MeshModelDraw, TranslucentModeBlendsWithoutWritingDepth)
{
    draw();
    const Pixel opaque = pixel(32, 32);
    EXPECT_LT(depth(32, 32), 1.0f);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // As the scene draws the second copy: clipped above -FLT_MAX, so only alpha applies.
    draw(graph::_MRM_TRANSLUCENT, graph::_CT_ABOVE, -FLT_MAX, 0.5f);
    const Pixel blended = pixel(32, 32);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(opaque[c] / 2.0, blended[c], 2.0) << c;
    EXPECT_EQ(1.0f, depth(32, 32));
}

TEST_F(MeshModelDraw, ThumbnailDrawingCutsBelowThePlateAndIgnoresSelection)
{
    graph::Scene* scene = graph::Singleton<graph::Scene>::instance();
    const graph::HighlightType saved = scene->m_highlightType;
    scene->m_highlightType = graph::_HT_MODEL_SUPPORT;

    m_model->renderForImage();
    const Pixel plain = pixel(32, 32);
    EXPECT_FALSE(isClear(plain));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_model->resetStatus(graph::_RS_PICKED | graph::_RS_HOVER);
    m_model->renderForImage();
    EXPECT_EQ(plain, pixel(32, 32));
    m_model->resetStatus(0);
    scene->m_highlightType = saved;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    MeshModel below(square(-1.0f));
    below.renderForImage();
    EXPECT_TRUE(isClear(pixel(32, 32)));
}

namespace {

}  // namespace

// Compiling the lists at the draw runs out of graphics memory and throws: the
// attribute and matrix stacks, the matrix mode and the bound program are the
// same afterwards as before, in every drawing style.
TEST_F(MeshModelDraw, DrawThatRunsOutOfGraphicsMemoryLeavesTheGlStateAsItFoundIt)
{
    struct Case {
        const char* what;
        graph::DisplayMode display;
        graph::ErrorFlag error;
        graph::ModelRenderMode mode;
        graph::ClipType clip;
        bool forImage;  // the thumbnail's drawing instead
    } cases[] = {
        {"shaded", graph::_DISP_SHADED, graph::_EF_SOUND, graph::_MRM_NORMAL, graph::_CT_NONE, false},
        {"translucent", graph::_DISP_SHADED, graph::_EF_SOUND, graph::_MRM_TRANSLUCENT, graph::_CT_NONE, false},
        {"clipped", graph::_DISP_SHADED, graph::_EF_SOUND, graph::_MRM_NORMAL, graph::_CT_BELOW, false},
        {"graded", graph::_DISP_SHADED, graph::_EF_SOUND, graph::_MRM_GRADUAL, graph::_CT_NONE, false},
        {"faulty", graph::_DISP_SHADED, graph::_EF_ERROR, graph::_MRM_NORMAL, graph::_CT_NONE, false},
        {"outline", graph::_DISP_OUTLINE, graph::_EF_SOUND, graph::_MRM_NORMAL, graph::_CT_NONE, false},
        {"lines", graph::_DISP_LINES, graph::_EF_SOUND, graph::_MRM_NORMAL, graph::_CT_NONE, false},
        {"thumbnail", graph::_DISP_SHADED, graph::_EF_SOUND, graph::_MRM_NORMAL, graph::_CT_NONE, true},
    };
    const std::shared_ptr<zqmesh::Mesh>& mesh = m_model->m_renderMesh.m_mesh;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderMesh::dropBuffers(*mesh);  // uploaded again at the draw
        m_model->m_renderMesh.m_unrenderable = false;
        m_model->setDisplayMode(c.display);
        m_model->setError(c.error);
        const gltest::GlStacks before = gltest::glStacks();
        {
            const ErrorQueryGuard noMemory(&outOfMemory);
            captureLog();
            if (c.forImage)
                EXPECT_THROW(m_model->renderForImage(), std::bad_alloc);
            else
                EXPECT_THROW(draw(c.mode, c.clip, 2.0f), std::bad_alloc);
            capturedLog();
        }
        EXPECT_EQ(before, gltest::glStacks());
        EXPECT_TRUE(m_model->isUnrenderable());
    }
    m_model->m_renderMesh.m_unrenderable = false;
}
