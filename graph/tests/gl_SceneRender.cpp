// Whole frames of the scene drawn into a framebuffer: background, models in
// every render mode, the second copy of duplicate and mirror print, towers and
// the OpenGL state a frame leaves behind.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <memory>
#include <new>
#include <vector>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include "GlTestUtil.h"
#include "MeshModel.h"
#include "PrimeTower.h"
#include "RenderMesh.h"
#include "Scene.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "Support.h"
#include "SupportStructure.h"
#include "VisualTriangle.h"
#include "base/Mesh.h"
#include "LogCapture.h"

using gltest::outOfMemory;
using graph::MeshModel;
using graph::Scene;
using zqmesh::Matrix4;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

using gltest::Pixel;

// One read-back frame, rows bottom-up as OpenGL gives them.
struct Frame {
    std::vector<unsigned char> rgba;

    Pixel at(int x, int y) const
    {
        const size_t i = 4 * (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x));
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

bool near(const Pixel& a, const Pixel& b, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

int stackDepth(GLenum which)
{
    GLint depth = 0;
    glGetIntegerv(which, &depth);
    return depth;
}

// A 200 x 150 x 150 volume seen from the home view in a 320 x 240 framebuffer,
// with a scene of the test's own (the process-wide one stays untouched).
class SceneRenderGl : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Created before any viewport is set: the scene sets one when created.
        graph::Singleton<Scene>::instance();
        gltest::initShadersOnce<SceneRenderGl>();
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_target.bind(kWidth, kHeight));
        m_scene.reset(new Scene());
        m_scene->initialize(Vector3(200.0f, 150.0f, 150.0f));
        m_scene->setViewPort(0, 0, kWidth, kHeight);
        m_scene->setFrameSpace(10.0f);
    }

    void TearDown() override
    {
        m_scene.reset();
        m_target.release();
    }

    Frame draw()
    {
        m_scene->render();
        glFinish();
        return Frame{gltest::readRgba(kWidth, kHeight)};
    }

    // Framebuffer pixel of a point of the main copy (scene coordinates).
    Vector2 pixelOf(const Vector3& p) const
    {
        const Vector3 w = m_scene->sceneToViewport(p);
        return Vector2(w.x, w.y);
    }

    // Framebuffer pixel of a point on the plate, whichever copy it belongs to.
    Vector2 platePixelOf(const Vector3& p) const { return pixelOf(m_scene->m_frameMatrix.inverse() * p); }

    static bool changed(const Frame& before, const Frame& after, const Vector2& p)
    {
        const int x = static_cast<int>(p.x);
        const int y = static_cast<int>(p.y);
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "off screen: " << x << ", " << y;
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
            return false;
        return !near(before.at(x, y), after.at(x, y), 6);
    }

    // A 20 mm cube standing on the plate, centred on (x, y).
    std::shared_ptr<MeshModel> cube(float x, float y)
    {
        auto model = std::make_shared<MeshModel>(zqmesh::Simple3DObject::makeCube(20.0f));
        model->translate(Vector3(x, y, 0.0f), true);
        return model;
    }

    gltest::Target m_target;
    std::unique_ptr<Scene> m_scene;
};

TEST_F(SceneRenderGl, BackgroundIsTheDarkGradientOverTheClearColour)
{
    const Frame frame = draw();
    // Top corners take the upper colour, bottom corners the lower one; the
    // light clear colour (211, 224, 235) shows nowhere.
    const Pixel top = {37, 40, 51, 0};
    const Pixel bottom = {17, 19, 26, 0};
    EXPECT_TRUE(near(top, frame.at(0, kHeight - 1), 2));
    EXPECT_TRUE(near(top, frame.at(kWidth - 1, kHeight - 1), 2));
    EXPECT_TRUE(near(bottom, frame.at(0, 0), 2));
    EXPECT_TRUE(near(bottom, frame.at(kWidth - 1, 0), 2));
    // Halfway up it is between the two.
    const Pixel middle = frame.at(0, kHeight / 2);
    EXPECT_TRUE(near({27, 30, 38, 0}, middle, 3));
}

TEST_F(SceneRenderGl, ModelInTheMiddleIsDrawnAndHiddenModelIsNot)
{
    const Frame empty = draw();
    auto model = cube(0.0f, 0.0f);
    m_scene->addModel(model);
    const Vector2 centre = pixelOf(Vector3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(changed(empty, draw(), centre));

    model->hide();
    const Frame hidden = draw();
    EXPECT_FALSE(changed(empty, hidden, centre));
    EXPECT_TRUE(empty.rgba == hidden.rgba) << "the hidden model left a trace";
}

TEST_F(SceneRenderGl, FrameModesDrawTheSecondCopyWhereItBelongs)
{
    // (W + space) / 4: the centres of the two plate halves.
    const float a = (200.0f + 10.0f) / 4.0f;
    const Vector3 point(20.0f, 0.0f, 10.0f);  // centre of the cube, right of the origin
    const Vector3 duplicateSpot(-a + 20.0f, 0.0f, 10.0f);
    const Vector3 mirrorSpot(-a - 20.0f, 0.0f, 10.0f);
    const struct Case {
        graph::FrameMode mode;
        const char* name;
        float mainOffset;
        bool duplicate;
        bool mirror;
    } cases[] = {
        {graph::_FM_SINGLE, "single", 0.0f, false, false},
        {graph::_FM_DUPLICATE, "duplicate", a, true, false},
        {graph::_FM_MIRROR, "mirror", a, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene->setFrameMode(c.mode);
        const Frame empty = draw();
        m_scene->addModel(cube(20.0f, 0.0f));
        const Frame full = draw();
        m_scene->clearModel();

        EXPECT_TRUE(changed(empty, full, platePixelOf(point + Vector3(c.mainOffset, 0.0f, 0.0f))));
        EXPECT_EQ(c.duplicate, changed(empty, full, platePixelOf(duplicateSpot)));
        EXPECT_EQ(c.mirror, changed(empty, full, platePixelOf(mirrorSpot)));
    }
}

TEST_F(SceneRenderGl, EveryRenderModeDrawsACompleteBalancedFrame)
{
    auto model = cube(20.0f, 0.0f);
    m_scene->addModel(model);
    model->setStatus(graph::_RS_PICKED);  // box corner marks too

    // Everything each mode draws of its own: tower, preview tower, preview
    // support, picked facet.
    std::shared_ptr<graph::PrimeTower> tower = m_scene->primeTower(graph::_ET_NONE);
    tower->setSize(10.0f);
    tower->setBaseSize(12.0f);
    tower->setThickness(1.0f);
    tower->setPosition(Vector2(-50.0f, 40.0f));
    tower->setVisible(true);
    std::shared_ptr<graph::PrimeTower> preview = m_scene->previewPrimeTower();
    preview->setSize(10.0f);
    preview->setBaseSize(12.0f);
    preview->setThickness(1.0f);
    preview->setPosition(Vector2(50.0f, 40.0f));
    preview->setVisible(true);
    support::SupportStructure data;
    data.pieces = {{zqmesh::Simple3DObject::makeCube(10.0f), Matrix4::translation(Vector3(-50.0f, -40.0f, 0.0f))}};
    m_scene->setPreviewSupport(std::make_shared<graph::Support>(data, graph::Support::Param()));
    m_scene->m_pickedFacet.setTriangle(Vector3(10, -10, 20), Vector3(30, -10, 20), Vector3(30, 10, 20));
    m_scene->m_pickedFacet.m_model = model;
    m_scene->enableFacetHighligh(true);
    m_scene->showPickedFacet(true);

    const graph::FrameMode frameModes[] = {graph::_FM_SINGLE, graph::_FM_MIRROR};
    for (graph::FrameMode frameMode : frameModes) {
        m_scene->setFrameMode(frameMode);
        for (int mode = graph::_RM_MODEL; mode < graph::_RM_COUNT; ++mode) {
            SCOPED_TRACE(testing::Message() << "frame mode " << frameMode << ", render mode " << mode);
            m_scene->setRenderMode(static_cast<graph::RenderMode>(mode), true);
            m_scene->needRerender(graph::_UT_MODEL);
            const int modelView = stackDepth(GL_MODELVIEW_STACK_DEPTH);
            const int projection = stackDepth(GL_PROJECTION_STACK_DEPTH);
            const int attributes = stackDepth(GL_ATTRIB_STACK_DEPTH);
            GLint matrixMode = 0;
            glGetIntegerv(GL_MATRIX_MODE, &matrixMode);

            const Frame frame = draw();
            EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
            EXPECT_EQ(modelView, stackDepth(GL_MODELVIEW_STACK_DEPTH));
            EXPECT_EQ(projection, stackDepth(GL_PROJECTION_STACK_DEPTH));
            EXPECT_EQ(attributes, stackDepth(GL_ATTRIB_STACK_DEPTH));
            GLint matrixModeAfter = 0;
            glGetIntegerv(GL_MATRIX_MODE, &matrixModeAfter);
            EXPECT_EQ(matrixMode, matrixModeAfter);
            EXPECT_EQ(graph::_UT_NONE, m_scene->m_updateType);  // the request is served
            EXPECT_TRUE(near({37, 40, 51, 0}, frame.at(0, kHeight - 1), 2));  // background

            // The models show in every mode but the G-code preview.
            m_scene->m_models.front()->hide();
            const Frame without = draw();
            m_scene->m_models.front()->show();
            const Vector2 spot = pixelOf(Vector3(20.0f, -10.0f, 10.0f));  // front face, clear of the box marks
            EXPECT_EQ(mode != graph::_RM_GCODE, changed(without, frame, spot));
        }
        m_scene->setRenderMode(graph::_RM_MODEL, true);
    }
}

namespace {

}  // namespace

// A model whose lists run out of graphics memory ends the frame with an
// exception, which the view catches: the frame's own scopes are all undone.
TEST_F(SceneRenderGl, FrameThatRunsOutOfGraphicsMemoryLeavesTheGlStateAsItFoundIt)
{
    auto model = cube(20.0f, 0.0f);
    m_scene->addModel(model);
    const std::shared_ptr<zqmesh::Mesh>& mesh = model->m_renderMesh.m_mesh;
    const graph::FrameMode frameModes[] = {graph::_FM_SINGLE, graph::_FM_MIRROR};
    const graph::RenderMode renderModes[] = {graph::_RM_MODEL, graph::_RM_SUPPORT, graph::_RM_PRIME_TOWER};
    for (graph::FrameMode frameMode : frameModes) {
        m_scene->setFrameMode(frameMode);
        for (graph::RenderMode mode : renderModes) {
            SCOPED_TRACE(testing::Message() << "frame mode " << frameMode << ", render mode " << mode);
            m_scene->setRenderMode(mode, true);
            graph::RenderMesh::dropBuffers(*mesh);
            model->m_renderMesh.m_unrenderable = false;
            const gltest::GlStacks before = gltest::glStacks();
            graph::RenderMesh::setErrorQuery(&outOfMemory);
            captureLog();
            EXPECT_THROW(m_scene->render(), std::bad_alloc);
            capturedLog();
            graph::RenderMesh::setErrorQuery(nullptr);
            EXPECT_EQ(before, gltest::glStacks());
        }
    }
    m_scene->setRenderMode(graph::_RM_MODEL, true);
    model->m_renderMesh.m_unrenderable = false;
}

TEST_F(SceneRenderGl, TowersStandOnlyBesideModels)
{
    const std::shared_ptr<graph::PrimeTower> towers[] = {m_scene->primeTower(graph::_ET_NONE),
                                                         m_scene->previewPrimeTower()};
    for (const std::shared_ptr<graph::PrimeTower>& tower : towers) {
        tower->setSize(10.0f);
        tower->setBaseSize(12.0f);
        tower->setThickness(1.0f);
    }
    towers[0]->setPosition(Vector2(-50.0f, 40.0f));
    towers[1]->setPosition(Vector2(50.0f, 40.0f));

    // An empty scene gives a tower no height: neither the scene's tower nor
    // the preview is drawn though both are visible.
    const graph::RenderMode modes[] = {graph::_RM_MODEL, graph::_RM_PRIME_TOWER};
    for (graph::RenderMode mode : modes) {
        SCOPED_TRACE(testing::Message() << "render mode " << mode);
        m_scene->setRenderMode(mode, true);
        for (const std::shared_ptr<graph::PrimeTower>& tower : towers)
            tower->setVisible(false);
        const Frame hidden = draw();
        for (const std::shared_ptr<graph::PrimeTower>& tower : towers)
            tower->setVisible(true);
        EXPECT_TRUE(hidden.rgba == draw().rgba) << "a tower was drawn";
    }

    // Beside a model the tower rises to the models' height.
    m_scene->setRenderMode(graph::_RM_MODEL, true);
    m_scene->addModel(cube(20.0f, 0.0f));
    towers[0]->setVisible(false);
    const Frame modelOnly = draw();
    towers[0]->setVisible(true);
    const Frame both = draw();
    EXPECT_TRUE(changed(modelOnly, both, pixelOf(Vector3(-50.0f, 40.0f, 5.0f))));
    EXPECT_FLOAT_EQ(20.0f, towers[0]->height());
}

}  // namespace

namespace {

// The drawing the vertex buffers replaced: each run of triangles compiled once into
// a display list of immediate-mode triangles (a normal per face) and called from it.
struct ListPath {
    std::map<std::tuple<const zqmesh::Mesh*, size_t, size_t>, GLuint> lists;
    int calls = 0;

    static ListPath*& current()
    {
        static ListPath* path = nullptr;
        return path;
    }

    static void draw(const zqmesh::Mesh& mesh, size_t first, size_t count)
    {
        ListPath& self = *current();
        ++self.calls;
        GLuint& list = self.lists[std::make_tuple(&mesh, first, count)];
        if (list == 0) {
            list = glGenLists(1);
            glNewList(list, GL_COMPILE);
            glBegin(GL_TRIANGLES);
            for (size_t t = first; t < first + count; ++t) {
                glNormal3fv(&mesh.m_normals[t].x);
                for (int k = 0; k < 3; ++k)
                    glVertex3fv(&mesh.m_vertices[mesh.m_indices[3 * t + k]].x);
            }
            glEnd();
            glEndList();
        }
        glCallList(list);
    }

    ~ListPath()
    {
        for (const auto& entry : lists)
            glDeleteLists(entry.second, 1);
    }
};

// Frames drawn through the old list path while it is in scope.
class ListPathScope {
public:
    explicit ListPathScope(ListPath& path)
    {
        ListPath::current() = &path;
        m_previous = graph::RenderMesh::setRangeDrawer(&ListPath::draw);
    }
    ~ListPathScope()
    {
        graph::RenderMesh::setRangeDrawer(m_previous);
        ListPath::current() = nullptr;
    }

private:
    graph::RenderMesh::RangeDrawer m_previous;
};

}  // namespace

// Two hundred copies of one ball, some picked, hovered, both, outlined or faulty
// with error edges: one upload serves them all and the frame is the same, pixel
// for pixel, as the one the per-copy display lists drew.
TEST_F(SceneRenderGl, TwoHundredCopiesDrawAsTheListPathDrewThem)
{
    auto ball = std::make_shared<MeshModel>(zqmesh::Simple3DObject::makeSphere(3.5f, 16, 8));
    std::vector<std::shared_ptr<MeshModel>> copies;
    for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 20; ++i) {
            auto copy = std::static_pointer_cast<MeshModel>(ball->duplicate());
            copy->translate(Vector3(9.0f * (i - 9.5f), 9.0f * (j - 4.5f), 3.5f), true);
            m_scene->addModel(copy);
            copies.push_back(copy);
        }
    }
    m_scene->m_highlightType = graph::_HT_MODEL_SUPPORT;
    int outlined = 0;
    for (size_t n = 0; n < copies.size(); ++n) {
        MeshModel& copy = *copies[n];
        if (n % 7 == 1) copy.resetStatus(graph::_RS_PICKED);
        if (n % 11 == 2) copy.resetStatus(graph::_RS_HOVER);
        if (n % 13 == 3) copy.resetStatus(graph::_RS_PICKED | graph::_RS_HOVER);
        if (n % 5 == 4) copy.setDisplayMode(graph::_DISP_OUTLINE);
        if (n % 17 == 5) {
            copy.setError(graph::_EF_ERROR);
            copy.setErrorEdges({Vector3(-3.5f, 0, 0), Vector3(3.5f, 0, 0)});
        }
        if (copy.getDisplayMode() == graph::_DISP_OUTLINE || copy.getError() == graph::_EF_ERROR) ++outlined;
    }

    const std::shared_ptr<zqmesh::Mesh>& mesh = ball->m_renderMesh.m_mesh;
    const Frame buffers = draw();
    ASSERT_EQ(1u, mesh->m_drawBuffers.size());
    const std::vector<uint32_t> uploaded = mesh->m_drawBuffers;
    const Frame again = draw();
    EXPECT_EQ(uploaded, mesh->m_drawBuffers) << "a frame uploaded the mesh again";
    EXPECT_TRUE(buffers.rgba == again.rgba);

    ListPath lists;
    Frame old;
    {
        const ListPathScope scope(lists);
        old = draw();
    }
    // One draw per copy, a second for each outline.
    EXPECT_EQ(static_cast<int>(copies.size()) + outlined, lists.calls);
    EXPECT_EQ(1u, lists.lists.size()) << "the copies share one run of triangles";

    ASSERT_EQ(buffers.rgba.size(), old.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < old.rgba.size(); i += 4)
        if (!std::equal(&old.rgba[i], &old.rgba[i] + 3, &buffers.rgba[i])) ++differing;
    EXPECT_EQ(0u, differing) << "pixels that differ from the list path's";

    // The picture holds what is compared: the top of the picked or hovered copies
    // changes when every copy turns plain, and that of the others stays (a few
    // tops lie under a neighbour's outline or silhouette).
    for (const std::shared_ptr<MeshModel>& copy : copies) copy->resetStatus(0);
    const Frame plain = draw();
    int marked = 0, markedChanged = 0, others = 0, othersChanged = 0;
    for (size_t n = 0; n < copies.size(); ++n) {
        const bool hasStatus = n % 7 == 1 || n % 11 == 2 || n % 13 == 3;
        const Vector2 top = platePixelOf(copies[n]->aabb().getCenter() + Vector3(0, 0, 3.3f));
        const bool differs = changed(plain, buffers, top);
        (hasStatus ? marked : others) += 1;
        (hasStatus ? markedChanged : othersChanged) += differs ? 1 : 0;
    }
    EXPECT_GT(marked, 40);
    EXPECT_GE(markedChanged, marked * 9 / 10);
    EXPECT_LE(othersChanged, others / 10);
}
