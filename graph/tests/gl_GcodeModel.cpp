// Drawing the G-code preview into a framebuffer, on the driver's own context (the
// OpenGL 3.3 program) and, in the second CTest run, on one forced to OpenGL 2.1
// (shared display lists).
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>

#include <gtest/gtest.h>

#include "G1Command.h"
#include "GcodeDrawUnit_1_4.h"
#include "GcodeFiles.h"
#include "GcodeLayerCache.h"
#include "GcodeModel.h"
#include "GlTestContext.h"
#include "GlTestUtil.h"
#include "ModelLoader.h"
#include "OpenGLFunctions.h"
#include "ShaderManager.h"
#include "Singleton.h"
#include "LogCapture.h"

namespace {

using graph::G1Command;
using graph::GcodeModel;
using graph::LayerCommand;
using graph::PathCommand;

const int kPixels = 200;     // framebuffer side
const float kExtent = 20.0f;  // mm shown across it: 0.1 mm per pixel
const float kArea = 3.14159265f * 0.875f * 0.875f;

// Writes one path of moves, extruding for the bead width asked.
class PathWriter {
public:
    PathWriter(float z, float layerHeight) : m_z(z) { m_path.height = layerHeight; }

    PathWriter& start(float x, float y, int extruder = graph::_ET_RIGHT)
    {
        return add(x, y, m_z, graph::_GS_OTHER, extruder);
    }
    PathWriter& extrude(float x, float y, float width, int structure,
                        int extruder = graph::_ET_RIGHT)
    {
        const G1Command& last = m_path.commands.back();
        const float length = std::hypot(x - last.x, y - last.y);
        m_e += width * m_path.height * length / kArea;
        return add(x, y, m_z, structure, extruder);
    }
    PathWriter& travel(float x, float y) { return add(x, y, m_z, graph::_GS_TRAVEL); }
    PathWriter& retract()
    {
        m_e -= 1.0f;
        const G1Command last = m_path.commands.back();
        return add(last.x, last.y, m_z, graph::_GS_RETRACTION);
    }
    LayerCommand layer() const { return LayerCommand{{m_path}}; }

private:
    PathWriter& add(float x, float y, float z, int structure, int extruder = graph::_ET_RIGHT)
    {
        m_path.commands.push_back(G1Command{x, y, z, 1800.0f, m_e, extruder, structure});
        return *this;
    }

    float m_z;
    float m_e = 0.0f;
    PathCommand m_path;
};

// Where each kind of line of the test model lies, in mm.
struct Probe {
    const char* name;
    float x;
    float y;
};
const Probe kFirstLayer = {"first layer", 10.0f, 2.0f};
const Probe kSecondLayer = {"second layer", 10.0f, 6.0f};
const Probe kTopFirst = {"top layer, first segment", 5.0f, 10.0f};
const Probe kTopSecond = {"top layer, second segment", 10.0f, 12.0f};
const Probe kTravel = {"travel", 13.05f, 14.05f};
const Probe kRetraction = {"retraction", 16.05f, 13.55f};
const Probe kProbes[] = {kFirstLayer, kSecondLayer, kTopFirst, kTopSecond, kTravel, kRetraction};

// Three layers: a right-extruder shell, a left-extruder infill, and a top layer of
// two shell segments, a travel and a retraction.
std::unique_ptr<GcodeModel> makeModel()
{
    std::vector<LayerCommand> layers;
    layers.push_back(PathWriter(0.2f, 0.2f).start(2, 2).extrude(18, 2, 0.6f, graph::_GS_OUTER_SHELL).layer());
    layers.push_back(PathWriter(0.4f, 0.2f)
                         .start(2, 6, graph::_ET_LEFT)
                         .extrude(18, 6, 0.6f, graph::_GS_SPARSE_INFILL, graph::_ET_LEFT)
                         .layer());
    layers.push_back(PathWriter(0.6f, 0.2f)
                         .start(2, 10)
                         .extrude(10, 10, 0.6f, graph::_GS_OUTER_SHELL)
                         .extrude(10, 14.05f, 0.6f, graph::_GS_OUTER_SHELL)
                         .travel(16.05f, 14.05f)
                         .retract()
                         .layer());
    std::unique_ptr<GcodeModel> model(new GcodeModel("preview.gcode"));
    model->initlize(layers);
    model->calcAABB();
    model->calcHeightRange(layers);
    return model;
}

QOpenGLFunctions* gl()
{
    return glTestContext()->functions();
}

struct Rgb {
    int r, g, b;
    int max() const { return std::max(r, std::max(g, b)); }
};

class GcodeModelGl : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        captureLog();
        graph::initOpenGLFunctions();
        s_shadersBuilt = graph::Singleton<graph::ShaderManager>::instance()->initialize();
        s_log = new std::string(capturedLog());
    }

    static void TearDownTestSuite()
    {
        delete s_log;
        s_log = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_shadersBuilt) << *s_log;
        m_fbo.reset(new QOpenGLFramebufferObject(
            kPixels, kPixels, QOpenGLFramebufferObject::CombinedDepthStencil));
        ASSERT_TRUE(m_fbo->bind());
        glViewport(0, 0, kPixels, kPixels);
        // Looking down on the plate, x and y straight onto the pixels.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kExtent, 0, kExtent, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The scene's light 0.
        const GLfloat position[] = {0.0f, 0.0f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glEnable(GL_LIGHT0);
        clear();
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override
    {
        m_fbo->release();
        m_fbo.reset();
        glDisable(GL_LIGHT0);
    }

    static void clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    static Rgb pixel(float x, float y)
    {
        GLubyte p[4] = {};
        glReadPixels(int(x * kPixels / kExtent), int(y * kPixels / kExtent), 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    static bool drawn(const Probe& probe) { return pixel(probe.x, probe.y).max() > 0; }

    // Draws as the scene does and checks that nothing leaked out of the call.
    static void render(GcodeModel& model, float alpha, bool secondCopy)
    {
        const gltest::GlStacks before = gltest::glStacks();
        model.render(alpha, secondCopy);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(before, gltest::glStacks());
    }

    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
    static bool s_shadersBuilt;
    static std::string* s_log;
};

bool GcodeModelGl::s_shadersBuilt = false;
std::string* GcodeModelGl::s_log = nullptr;

TEST_F(GcodeModelGl, BoxHoldsEveryBead)
{
    std::unique_ptr<GcodeModel> model = makeModel();
    ASSERT_EQ(model->layerCount(), 3);
    EXPECT_NEAR(model->m_aabb.min.x, 2.0f, 1e-4f);
    EXPECT_NEAR(model->m_aabb.min.y, 1.7f, 1e-4f);  // half of the 0.6 mm bead
    EXPECT_NEAR(model->m_aabb.min.z, 0.0f, 1e-4f);
    EXPECT_NEAR(model->m_aabb.max.x, 18.0f, 1e-4f);
    EXPECT_NEAR(model->m_aabb.max.y, 14.1f, 1e-4f);  // the travel's 0.1 mm thread
    EXPECT_NEAR(model->m_aabb.max.z, 0.6f, 1e-4f);
}

TEST_F(GcodeModelGl, DrawsTheShownLayersAndSegments)
{
    struct Case {
        const char* name;
        int layer;     // setCurrentLayer
        bool only;     // current layer only
        int limit;     // setCurrentLayerPath; -1 leaves the initial 0
        bool travel;
        bool retraction;
        std::vector<bool> drawn;  // per probe, in kProbes order
    };
    const Case cases[] = {
        {"all layers, top limited to nothing", -1, false, -1, false, false,
         {true, true, false, false, false, false}},
        {"all layers and segments", -1, false, 100, false, false,
         {true, true, true, true, false, false}},
        {"first segment of the top layer", -1, false, 1, false, false,
         {true, true, true, false, false, false}},
        {"travel shown", -1, false, 100, true, false, {true, true, true, true, true, false}},
        {"retraction shown", -1, false, 100, false, true, {true, true, true, true, false, true}},
        {"two layers", 2, false, 100, true, true, {true, true, false, false, false, false}},
        {"second layer only", 2, true, 100, true, true, {false, true, false, false, false, false}},
        {"no layer", 0, true, 100, true, true, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GcodeModel> model = makeModel();
        model->setCurrentLayer(c.layer);
        model->setCurrentLayerOnly(c.only);
        if (c.limit >= 0)
            model->setCurrentLayerPath(unsigned(c.limit));
        model->setTravelVisible(c.travel);
        model->setRetractionVisible(c.retraction);
        clear();
        render(*model, 1.0f, false);
        for (size_t k = 0; k < c.drawn.size(); ++k) {
            SCOPED_TRACE(kProbes[k].name);
            EXPECT_EQ(drawn(kProbes[k]), c.drawn[k]);
        }
    }
}

TEST_F(GcodeModelGl, SecondCopyIsTranslucentInTheLeftExtruderColour)
{
    std::unique_ptr<GcodeModel> model = makeModel();
    model->setRenderMode(graph::_GRM_EXTRUDER);
    model->setCurrentLayerPath(100);

    // As the scene draws duplicate print: the main copy, then the second one moved.
    render(*model, 1.0f, false);
    glPushMatrix();
    glTranslatef(0.0f, 2.0f, 0.0f);
    render(*model, 0.3f, true);
    glPopMatrix();

    // The right extruder's blue, the left one's green.
    const Rgb main = pixel(kFirstLayer.x, kFirstLayer.y);
    EXPECT_GT(main.b, main.g);
    const Rgb mainLeft = pixel(kSecondLayer.x, kSecondLayer.y);
    EXPECT_GT(mainLeft.g, mainLeft.b);
    // The second copy's first layer was printed on the right, but shows the left colour.
    const Rgb second = pixel(kFirstLayer.x, kFirstLayer.y + 2.0f);
    EXPECT_GT(second.g, second.b);
    EXPECT_GT(second.max(), 0);
    EXPECT_LT(second.max(), mainLeft.max() / 2);  // blended at 0.3 over black

    // The main copy keeps its colours after the second copy's were built.
    clear();
    render(*model, 1.0f, false);
    const Rgb again = pixel(kFirstLayer.x, kFirstLayer.y);
    EXPECT_GT(again.b, again.g);
}

TEST_F(GcodeModelGl, ColouringFollowsTheRenderMode)
{
    std::unique_ptr<GcodeModel> model = makeModel();
    model->setCurrentLayerPath(100);
    render(*model, 1.0f, false);
    // Outer shell #fbb992: red above blue.
    const Rgb structure = pixel(kFirstLayer.x, kFirstLayer.y);
    EXPECT_GT(structure.r, structure.b);

    model->setRenderMode(graph::_GRM_EXTRUDER);
    clear();
    render(*model, 1.0f, false);
    const Rgb extruder = pixel(kFirstLayer.x, kFirstLayer.y);
    EXPECT_EQ(extruder.r, 0);
    EXPECT_GT(extruder.b, extruder.g);
}

// Names of buffers and vertex arrays that exist now.
std::set<GLuint> existingNames(bool vertexArrays)
{
    auto* core = glTestContext()->versionFunctions<QOpenGLFunctions_3_3_Core>();
    std::set<GLuint> names;
    for (GLuint name = 1; name < 4096; ++name) {
        if (vertexArrays ? core->glIsVertexArray(name) : gl()->glIsBuffer(name))
            names.insert(name);
    }
    return names;
}

TEST_F(GcodeModelGl, DestructorFreesTheDrawingResources)
{
    std::unique_ptr<GcodeModel> model = makeModel();
    model->setRenderMode(graph::_GRM_EXTRUDER);
    model->setCurrentLayerPath(100);

    if (!graph::isSupportOpenGL_3_3()) {
        render(*model, 1.0f, false);
        const GLuint bar = graph::GcodeDrawUnit_1_4::s_displayListId;
        const GLuint cross = graph::GcodeDrawUnit_1_4::s_retractionID;
        ASSERT_TRUE(glIsList(bar));
        ASSERT_TRUE(glIsList(cross));
        model.reset();
        EXPECT_FALSE(glIsList(bar));
        EXPECT_FALSE(glIsList(cross));
        EXPECT_EQ(graph::GcodeDrawUnit_1_4::s_displayListId, 0u);
        EXPECT_EQ(graph::GcodeDrawUnit_1_4::s_retractionID, 0u);
        // The next model makes them again.
        std::unique_ptr<GcodeModel> next = makeModel();
        next->setCurrentLayerPath(100);
        clear();
        render(*next, 1.0f, false);
        EXPECT_TRUE(drawn(kFirstLayer));
        return;
    }

    const std::set<GLuint> buffersBefore = existingNames(false);
    const std::set<GLuint> arraysBefore = existingNames(true);
    render(*model, 1.0f, false);
    render(*model, 0.3f, true);
    std::vector<GLuint> buffers;
    std::vector<GLuint> arrays;
    for (GLuint name : existingNames(false))
        if (!buffersBefore.count(name))
            buffers.push_back(name);
    for (GLuint name : existingNames(true))
        if (!arraysBefore.count(name))
            arrays.push_back(name);
    // Each layer: its colouring and the second copy's, a vertex array for each.
    EXPECT_EQ(buffers.size(), 6u);
    EXPECT_EQ(arrays.size(), 6u);

    model.reset();
    auto* core = glTestContext()->versionFunctions<QOpenGLFunctions_3_3_Core>();
    for (GLuint name : buffers) EXPECT_FALSE(gl()->glIsBuffer(name)) << name;
    for (GLuint name : arrays) EXPECT_FALSE(core->glIsVertexArray(name)) << name;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GcodeModelGl, ModelBuiltOnAThreadWithoutContextDrawsHere)
{
    // A first layer of one 0.6 mm bead under the first probe.
    gcodetest::Files files;
    const std::string path = files.write(
        "loaded.gcode", ";layer:0.2\nG1 X2 Y2 Z0.2 F1200\nG1 X18 Y2 E0.7984\n");
    graph::GTimeParam param;
    param.acceleration = 500.0f;

    // As the loading thread runs before any scene was set up: no context, no
    // OpenGL version known.
    std::unique_ptr<GcodeModel> model;
    captureLog();
    std::thread loader([&] {
        graph::initOpenGLFunctions();
        graph::FrameMode frameMode = graph::_FM_SINGLE;
        model.reset(graph::ModelLoader::getGcodeModel(frameMode, path, param, nullptr, nullptr,
                                                      graph::_CCT_PLANNED));
    });
    loader.join();
    graph::initOpenGLFunctions();  // this context's functions again
    capturedLog();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->layerCount(), 1);

    model->setCurrentLayerPath(100);
    clear();
    render(*model, 1.0f, false);
    EXPECT_TRUE(drawn(kFirstLayer));
    EXPECT_FALSE(drawn(kSecondLayer));

    // Another model made and released on a thread without a context leaves this
    // context's shared drawing resources alone.
    const GLuint bar = graph::GcodeDrawUnit_1_4::s_displayListId;
    std::thread shortLived([&] {
        graph::FrameMode frameMode = graph::_FM_SINGLE;
        delete graph::ModelLoader::getGcodeModel(frameMode, path, param, nullptr, nullptr,
                                                 graph::_CCT_HEADER);
    });
    shortLived.join();
    EXPECT_EQ(graph::GcodeDrawUnit_1_4::s_displayListId, bar);
    clear();
    render(*model, 1.0f, false);
    EXPECT_TRUE(drawn(kFirstLayer));
}

// `count` layers of two crossing beads each, placed so that higher layers cover
// parts of lower ones; structures alternate so that the colours differ.
std::unique_ptr<GcodeModel> makeTallModel(int count)
{
    std::vector<LayerCommand> layers;
    for (int l = 0; l < count; ++l) {
        const float z = 0.05f * float(l + 1);  // within the view's depth range
        const float y = 2.0f + float((l * 7) % 16);
        const float x = 2.0f + float((l * 5) % 16);
        const int structure = l % 2 ? graph::_GS_SPARSE_INFILL : graph::_GS_OUTER_SHELL;
        layers.push_back(PathWriter(z, 0.05f)
                             .start(1, y)
                             .extrude(19, y, 0.8f, structure)
                             .travel(x, 1)
                             .extrude(x, 19, 0.8f, structure)
                             .layer());
    }
    std::unique_ptr<GcodeModel> model(new GcodeModel("tall.gcode"));
    model->initlize(layers);
    model->setCurrentLayerPath(100);
    return model;
}

std::vector<GLubyte> readFrame()
{
    std::vector<GLubyte> rgba(size_t(4 * kPixels * kPixels));
    glReadPixels(0, 0, kPixels, kPixels, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// A layer step draws only the layers above the nearest kept picture of the layers
// below, and the frame is the one that drawing every layer gives, going up, down,
// jumping, after a turn of the view and after a change of colouring.
TEST_F(GcodeModelGl, LayerStepsDrawFromTheKeptPictureAndMatchAFullDrawing)
{
    const int kLayers = 150;
    std::unique_ptr<GcodeModel> model = makeTallModel(kLayers);
    ASSERT_EQ(model->layerCount(), kLayers);
    struct Step {
        const char* what;
        int layer;
        int mostDrawn;  // layers below the top drawn at most
    };
    std::vector<Step> steps = {{"first frame", 100, 99}, {"up", 101, 1}, {"up", 102, 1},
                               {"jump up", 140, 38},     {"down", 139, 7}, {"down", 138, 7}};
    // Below the picture at 128 the walk starts again from the empty frame once, below
    // 120 from the picture at 64; the other steps find one a few layers below.
    for (int layer = 137; layer >= 120; --layer)
        steps.push_back({"walking down", layer, layer == 128 ? 127 : layer == 120 ? 55 : 8});
    steps.push_back({"far down", 3, 2});
    steps.push_back({"up from the bottom", 4, 1});
    std::vector<GLubyte> lastFrame;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.what << " to " << step.layer);
        model->setCurrentLayer(step.layer);
        clear();
        render(*model, 1.0f, false);
        const std::vector<GLubyte> stepped = readFrame();
        const graph::GcodeLayerCache& cache = model->layerCache();
        EXPECT_TRUE(cache.enabled());
        EXPECT_EQ(step.layer - 1, cache.lastDrawn());
        EXPECT_LE(cache.lastDrawn() - cache.lastStart(), step.mostDrawn);

        std::unique_ptr<GcodeModel> reference = makeTallModel(kLayers);
        reference->setCurrentLayer(step.layer);
        clear();
        render(*reference, 1.0f, false);
        EXPECT_EQ(0, reference->layerCache().lastStart());
        EXPECT_TRUE(readFrame() == stepped);
        EXPECT_FALSE(stepped == lastFrame);
        lastFrame = stepped;
    }

    struct Change {
        const char* what;
        void (*apply)(GcodeModel&);
    } changes[] = {
        {"view turned", [](GcodeModel&) { glRotatef(5.0f, 0.0f, 0.0f, 1.0f); }},
        {"colouring", [](GcodeModel& m) { m.setRenderMode(graph::_GRM_EXTRUDER); }},
        {"travel shown", [](GcodeModel& m) { m.setTravelVisible(true); }},
    };
    model->setCurrentLayer(60);
    clear();
    render(*model, 1.0f, false);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        glLoadIdentity();
        change.apply(*model);
        model->setCurrentLayer(61);
        clear();
        render(*model, 1.0f, false);
        EXPECT_EQ(0, model->layerCache().lastStart()) << "a stale picture was used";
        const std::vector<GLubyte> changed = readFrame();

        std::unique_ptr<GcodeModel> reference = makeTallModel(kLayers);
        glLoadIdentity();
        change.apply(*reference);
        reference->setTravelVisible(model->isTravelVisible());
        reference->setRenderMode(model->renderMode());
        reference->setCurrentLayer(61);
        clear();
        render(*reference, 1.0f, false);
        EXPECT_TRUE(readFrame() == changed);
    }
    glLoadIdentity();
}

}  // namespace
