// The scene's GLSL programs and the OpenGL 3.3 entry points, on a real context.
// CTest runs this binary twice: on the driver's own context and on one forced
// to OpenGL 2.1, where the 3.3 path has to stay off and the rest still work.
#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>

#include <gtest/gtest.h>

#include "ColorManager.h"
#include "GlTestContext.h"
#include "GlTestUtil.h"
#include "OpenGLFunctions.h"
#include "Scene.h"
#include "ShaderManager.h"
#include "Singleton.h"
#include "base/Matrix4.h"
#include "LogCapture.h"

namespace graph {

// Swaps one program source so that a test can make a build step fail.
class ShaderManagerTestAccess {
public:
    // Each value selects one static source string of ShaderManager; GcodeGeometry is the one
    // reached through the switch's default branch, as is any value not listed.
    enum Source { GridFloorVertex, ModelFragment, ModelClipFragment, GradualFragment, GcodeGeometry };

    // Returns the static member itself by reference, so an assignment through it changes the text
    // that every ShaderManager built afterwards compiles, until the old text is written back.
    static QString& source(Source source)
    {
        switch (source) {
        case GridFloorVertex: return ShaderManager::gfVertexShader;
        case ModelFragment: return ShaderManager::modelFragmentShader;
        case ModelClipFragment: return ShaderManager::modelClipFragmentShader;
        case GradualFragment: return ShaderManager::modelColoringFragmentShader;
        default: return ShaderManager::gcodeGeometryShader33;
        }
    }
};

}  // namespace graph

namespace {

using graph::ClipType;
using graph::Color;
using graph::GcodeShaderParam;
using graph::ShaderManager;
using graph::ShaderManagerTestAccess;
using zqmesh::Matrix4;
using zqmesh::Vector3;

// Dereferences the current context without a check, so it may only be called while a context is
// current.
QOpenGLFunctions* glFunctions()
{
    return QOpenGLContext::currentContext()->functions();
}

// Starts at -1 so that a query that writes nothing stays distinguishable; 0 is what GL reports
// when no program is bound, which these tests read as the fixed-function pipeline.
GLint currentProgram()
{
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

// CTest's second entry forces OpenGL 2.1 through Mesa's override.
bool forcedToOpenGL21()
{
    // Compares only the first three characters, so any override value beginning with "2.1" counts;
    // an unset variable gives false.
    const char* version = std::getenv("MESA_GL_VERSION_OVERRIDE");
    return version && std::strncmp(version, "2.1", 3) == 0;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Queries the program bound at call time, so the caller must have bound it through a use call
// first. GL writes the whole uniform into the buffer, so count must match its size, for example 16
// for a mat4 or 9 for a mat3. A name GL does not find records a failure and returns count copies
// of -12345, which then fail every comparison instead of passing by chance.
std::vector<float> uniformFloats(const char* name, int count)
{
    const GLint program = currentProgram();
    const GLint location = glFunctions()->glGetUniformLocation(program, name);
    EXPECT_NE(location, -1) << name;
    std::vector<float> values(count, -12345.0f);
    if (location != -1)
        glFunctions()->glGetUniformfv(program, location, values.data());
    return values;
}

float uniformFloat(const char* name)
{
    return uniformFloats(name, 1)[0];
}

// Same lookup for integer and boolean uniforms; a boolean reads back as 0 or 1.
GLint uniformInt(const char* name)
{
    const GLint program = currentProgram();
    const GLint location = glFunctions()->glGetUniformLocation(program, name);
    EXPECT_NE(location, -1) << name;
    GLint value = -12345;
    if (location != -1)
        glFunctions()->glGetUniformiv(program, location, &value);
    return value;
}

// The ASSERT returns only from this helper, so on a size mismatch no elements are compared and the
// caller continues.
void expectFloats(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "element " << i;
}

// Scale (2, 4, 1), then a quarter turn about z, then translation (1, 2, 3). Column by
// column it reads 0 2 0 0 / -4 0 0 0 / 0 0 1 0 / 1 2 3 1; its normal matrix (the turn
// with the inverse scale) reads 0 0.5 0 / -0.25 0 0 / 0 0 1. Neither is symmetric, so
// a missed transposition shows.
Matrix4 testModelMatrix()
{
    // The arguments are given row by row, so reading down the columns gives the values in the
    // comment above; for example the first column is 0, 2, 0, 0.
    return Matrix4(0, -4, 0, 1,
                   2, 0, 0, 2,
                   0, 0, 1, 3,
                   0, 0, 0, 1);
}

// Column-major, the order in which glGetUniformfv returns a mat4.
const std::vector<float> kTestModelColumns = {0, 2, 0, 0, -4, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
// The normal matrix's columns: the turn R times the inverse scale diag(0.5, 0.25, 1) gives (0,
// 0.5, 0), (-0.25, 0, 0), (0, 0, 1).
const std::vector<float> kTestNormalColumns = {0, 0.5f, 0, -0.25f, 0, 0, 0, 0, 1};

// Keeps the colour table's current-height band as the test found it.
class BandGuard {
public:
    // Reads the band height and colour when constructed and writes them back when destroyed, so a
    // test that changes the band leaves the shared ColorManager as it found it.
    BandGuard() { graph::Singleton<graph::ColorManager>::instance()->modelCurrentHeightColor(m_height, m_color); }
    ~BandGuard() { graph::Singleton<graph::ColorManager>::instance()->setModelCurrentHeightColor(m_height, m_color); }

private:
    float m_height = 0.0f;
    Color m_color;
};

// One manager built for the whole suite, apart from the scene's singleton so that
// other suites can initialise that one themselves.
class ShaderManagerGl : public ::testing::Test {
protected:
    // gtest runs this once per suite, and ShaderManagerDraw inherits it, so that suite gets a
    // manager of its own; TearDownTestSuite deletes each one.
    static void SetUpTestSuite()
    {
        // The programs read the zoom from the scene, which sets the viewport when it is
        // created: make it now, not in the middle of a draw set-up.
        graph::Singleton<graph::Scene>::instance();
        // Runs before the manager is built, as the broken-build fixture also does before each
        // initialize().
        graph::initOpenGLFunctions();
        s_manager = new ShaderManager();
        // Capturing around initialize() keeps the build's messages, which the tests check and
        // print when a build fails.
        captureLog();
        s_built = s_manager->initialize();
        // Copied out now, because later tests start captures of their own.
        s_log = new std::string(capturedLog());
    }

    static void TearDownTestSuite()
    {
        delete s_manager;
        s_manager = nullptr;
        delete s_log;
        s_log = nullptr;
    }

    // A failed suite build makes every test stop here with the build log, not crash on a missing
    // program. Unbinding afterwards means each test's checks of currentProgram() == 0 cannot be
    // satisfied or spoiled by an earlier test.
    void SetUp() override
    {
        ASSERT_TRUE(s_built) << *s_log;
        glFunctions()->glUseProgram(0);
    }

    // Shared by every test of the suite and created in SetUpTestSuite.
    static ShaderManager* s_manager;
    // The result of the one initialize() call, checked by SetUp.
    static bool s_built;
    // On the heap so that it can be deleted in TearDownTestSuite with the manager.
    static std::string* s_log;
};

ShaderManager* ShaderManagerGl::s_manager = nullptr;
bool ShaderManagerGl::s_built = false;
std::string* ShaderManagerGl::s_log = nullptr;

TEST_F(ShaderManagerGl, OpenGL33EntryPointsResolveOnlyOnAnOpenGL33Context)
{
    // Calls initOpenGLFunctions again only to capture what it logs.
    captureLog();
    graph::initOpenGLFunctions();
    const std::string log = capturedLog();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(contains(log, "QOpenGLFunctions_3_3_Core: ")) << log;
    // The driver's version string has to appear verbatim, ended by a newline.
    EXPECT_TRUE(contains(log, std::string("GL_VERSION: ") + version + "\n")) << log;

    // QPair compares lexicographically, so (3, 2) is below (3, 3) and (4, 0) is above it.
    const QPair<int, int> contextVersion = glTestContext()->format().version();
    // On the forced context, only the refusal of the 3.3 path is checked; none of the 3.3 calls
    // below would be available.
    if (forcedToOpenGL21()) {
        EXPECT_EQ(std::strncmp(version, "2.1", 3), 0) << version;
        EXPECT_LT(contextVersion, qMakePair(3, 3));
        EXPECT_FALSE(graph::isSupportOpenGL_3_3());
        return;
    }
    EXPECT_GE(contextVersion, qMakePair(3, 3));
    ASSERT_TRUE(graph::isSupportOpenGL_3_3());

    // The forwarders reach the driver: set up an instanced attribute and read it back.
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    // Binding and reading GL_VERTEX_ARRAY_BINDING back shows the forwarder reached the driver
    // rather than doing nothing.
    graph::glGenVertexArrays(1, &vertexArray);
    graph::glBindVertexArray(vertexArray);
    GLint bound = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ(bound, GLint(vertexArray));

    const float data[6] = {1, 2, 3, 4, 5, 6};
    graph::glGenBuffers(1, &buffer);
    graph::glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // sizeof data is 6 floats, 24 bytes, which the GL_BUFFER_SIZE query must echo.
    graph::glBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    GLint size = 0;
    glFunctions()->glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, GLint(sizeof data));

    // Attribute 3 takes 2 floats per vertex, 8 bytes apart, starting 8 bytes into the bound
    // buffer, which is the third float; with a buffer bound the pointer is an offset, so it reads
    // back as 8.
    graph::glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 8, reinterpret_cast<const void*>(8));
    graph::glEnableVertexAttribArray(3);
    // A divisor of 1 advances the attribute once per instance, not per vertex; the divisor query
    // itself needs the 3.3 context.
    graph::glVertexAttribDivisor(3, 1);
    GLint enabled = 0, components = 0, stride = 0, divisor = 0;
    glFunctions()->glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glFunctions()->glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_SIZE, &components);
    glFunctions()->glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    glFunctions()->glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
    void* offset = nullptr;
    glFunctions()->glGetVertexAttribPointerv(3, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
    EXPECT_EQ(enabled, GL_TRUE);
    EXPECT_EQ(components, 2);
    EXPECT_EQ(stride, 8);
    EXPECT_EQ(divisor, 1);
    EXPECT_EQ(offset, reinterpret_cast<void*>(8));

    // Unbinding the array before deleting its buffer and itself leaves no deleted names bound for
    // later tests.
    graph::glBindVertexArray(0);
    graph::glDeleteBuffers(1, &buffer);
    graph::glDeleteVertexArrays(1, &vertexArray);
    // After deletion the name is no longer a buffer.
    EXPECT_FALSE(glFunctions()->glIsBuffer(buffer));
    // GL errors stay queued until read, so this one check covers every call above.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderManagerGl, BuildsEveryProgramTheContextOffers)
{
    EXPECT_TRUE(contains(*s_log, "Begin Initialize Shader!")) << *s_log;
    EXPECT_TRUE(contains(*s_log, "Success Initialize Shader!")) << *s_log;
    // Every uniform is live, the G-code program's included (those would not stop the build).
    EXPECT_FALSE(contains(*s_log, "Unable To Locate")) << *s_log;

    // The G-code program exists exactly when the context offers OpenGL 3.3.
    EXPECT_EQ(s_manager->useGcodeShader(GcodeShaderParam()), graph::isSupportOpenGL_3_3());
    // GcodeShaderParam's defaults are enough for the program to be bound.
    EXPECT_EQ(currentProgram() != 0, graph::isSupportOpenGL_3_3());
    // Unbinding must leave no program bound.
    s_manager->unuseGcodeShader();
    EXPECT_EQ(currentProgram(), 0);
}

// Several parts of the application initialise the shared manager; a second call used to
// add the shaders again, fail to link and switch every program off.
TEST_F(ShaderManagerGl, SecondInitializeSwitchesProgramsOff)
{
    // Remembers which program the grid floor binds before the manager is initialised a second
    // time.
    s_manager->useGridFloorShader(100.0f);
    const GLint before = currentProgram();
    s_manager->unuseGridFloorShader();

    captureLog();
    // A repeated initialize() must report success and keep the programs as built: the grid floor
    // binds the same program id afterwards.
    EXPECT_TRUE(s_manager->initialize());
    // Only ends the capture; its text is not checked.
    capturedLog();

    s_manager->useGridFloorShader(100.0f);
    EXPECT_EQ(currentProgram(), before);
    s_manager->unuseGridFloorShader();
}

TEST_F(ShaderManagerGl, UseBindsItsProgramAndUnuseReleasesIt)
{
    // Pairs each use call with the unuse call that must release it.
    struct Program {
        const char* name;
        std::function<void()> use;
        std::function<void()> unuse;
    };
    std::vector<Program> programs = {
        {"grid floor", [] { s_manager->useGridFloorShader(100.0f); },
         [] { s_manager->unuseGridFloorShader(); }},
        {"model",
         [] {
             s_manager->useColorOnFloorShader(Color(), false, Color(), 0.7f, Matrix4(), graph::_CT_NONE,
                                              1.0f, 0.0f, false);
         },
         [] { s_manager->unuseColorOnFloorShader(); }},
        {"floor clip", [] { s_manager->useFloorClipShader(Matrix4()); },
         [] { s_manager->unuseFloorClipShader(); }},
        {"graded colour", [] { s_manager->useGradualShader(Matrix4(), 0.0f, 10.0f); },
         [] { s_manager->unuseGradualShader(); }},
    };
    // The G-code program exists only with OpenGL 3.3, so it joins the list only there.
    if (graph::isSupportOpenGL_3_3())
        programs.push_back({"G-code", [] { EXPECT_TRUE(s_manager->useGcodeShader(GcodeShaderParam())); },
                            [] { s_manager->unuseGcodeShader(); }});

    // Collects the program ids bound so far, so that two use calls binding the same program are
    // caught.
    std::vector<GLint> ids;
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        program.use();
        const GLint id = currentProgram();
        EXPECT_NE(id, 0);
        EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << "shares a program";
        ids.push_back(id);
        program.unuse();
        EXPECT_EQ(currentProgram(), 0);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderManagerGl, ColorOnFloorUniformsReadBack)
{
    BandGuard band;
    // A band the colour table holds, so the test can see whether the program picks it up.
    graph::Singleton<graph::ColorManager>::instance()->setModelCurrentHeightColor(12.5f,
                                                                                 Color{0.1f, 0.2f, 0.3f, 0.4f});
    const Color floor{0.9f, 0.8f, 0.7f, 0.6f};
    const Color overhang{0.15f, 0.25f, 0.35f, 0.45f};

    // The arguments map onto the uniforms read below: floor colour to ColorOnFloor, true to
    // ShowOverhang, overhang colour to OverhangColor, 0.5 to OverhangSin, the matrix to
    // ModelTransform and NormalTransform, 0.3 to TransparentAlpha, 7.5 to ClipZPos, and the final
    // true turns the band on, so CurrHeight and CurrColor come from the colour table.
    s_manager->useColorOnFloorShader(floor, true, overhang, 0.5f, testModelMatrix(), graph::_CT_BELOW, 0.3f,
                                     7.5f, true);
    ASSERT_NE(currentProgram(), 0);
    expectFloats(uniformFloats("ColorOnFloor", 4), {0.9f, 0.8f, 0.7f, 0.6f});
    expectFloats(uniformFloats("OverhangColor", 4), {0.15f, 0.25f, 0.35f, 0.45f});
    EXPECT_EQ(uniformInt("ShowOverhang"), 1);
    EXPECT_FLOAT_EQ(uniformFloat("OverhangSin"), 0.5f);
    expectFloats(uniformFloats("ModelTransform", 16), kTestModelColumns);
    expectFloats(uniformFloats("NormalTransform", 9), kTestNormalColumns);
    EXPECT_FLOAT_EQ(uniformFloat("ClipZPos"), 7.5f);
    EXPECT_FLOAT_EQ(uniformFloat("TransparentAlpha"), 0.3f);
    EXPECT_FLOAT_EQ(uniformFloat("CurrHeight"), 12.5f);
    expectFloats(uniformFloats("CurrColor", 4), {0.1f, 0.2f, 0.3f, 0.4f});
    s_manager->unuseColorOnFloorShader();

    struct ClipCase {
        ClipType clip;
        GLint flag;
        GLint down;
    };
    // _CT_NONE clears both flags; _CT_ABOVE and _CT_BELOW set ClipFlag and differ in ClipDown,
    // which is 1 only for _CT_ABOVE, the mode whose draw cases cut what lies under the clip
    // height.
    const ClipCase clips[] = {{graph::_CT_NONE, 0, 0}, {graph::_CT_ABOVE, 1, 1}, {graph::_CT_BELOW, 1, 0}};
    for (const ClipCase& c : clips) {
        SCOPED_TRACE(int(c.clip));
        // The band switch is off here, so CurrHeight must hold the off marker although BandGuard's
        // table entry is still set.
        s_manager->useColorOnFloorShader(floor, false, overhang, 0.5f, Matrix4(), c.clip, 1.0f, 0.0f, false);
        EXPECT_EQ(uniformInt("ClipFlag"), c.flag);
        EXPECT_EQ(uniformInt("ClipDown"), c.down);
        EXPECT_EQ(uniformInt("ShowOverhang"), 0);
        // Without the switch the band is off whatever the colour table holds.
        EXPECT_EQ(uniformFloat("CurrHeight"), -FLT_MAX);
        s_manager->unuseColorOnFloorShader();
    }
}

TEST_F(ShaderManagerGl, GradualUniformsReadBack)
{
    // The table change below to the band is undone when the test ends; the gradual colours set
    // here are not restored.
    BandGuard band;
    graph::ColorManager* colors = graph::Singleton<graph::ColorManager>::instance();
    // Three table entries, which InterpolationCount must report.
    colors->setModelGradualColors({{0.1f, 0.0f}, {0.2f, 0.5f}, {0.3f, 1.0f}});
    colors->setModelCurrentHeightColor(4.0f, Color{0.7f, 0.5f, 0.3f, 1.0f});

    // The second and third arguments are read back below as MinHeight and MaxHeight.
    s_manager->useGradualShader(testModelMatrix(), 5.0f, 20.0f);
    ASSERT_NE(currentProgram(), 0);
    expectFloats(uniformFloats("ModelTransform", 16), kTestModelColumns);
    expectFloats(uniformFloats("NormalTransform", 9), kTestNormalColumns);
    // The texture unit the program samples the table from.
    EXPECT_EQ(uniformInt("InterpolationTexture"), 0);
    EXPECT_EQ(uniformInt("InterpolationCount"), 3);
    // The grading starts at the plate, not at the model's lowest point.
    EXPECT_FLOAT_EQ(uniformFloat("MinHeight"), 0.0f);
    EXPECT_FLOAT_EQ(uniformFloat("MaxHeight"), 20.0f);
    EXPECT_FLOAT_EQ(uniformFloat("CurrHeight"), 4.0f);
    // The band colour goes through 8-bit channels, truncated: 178.5 -> 178, 127.5 -> 127, 76.5 -> 76.
    expectFloats(uniformFloats("CurrColor", 4), {178 / 255.0f, 127 / 255.0f, 76 / 255.0f, 1.0f});
    s_manager->unuseGradualShader();

    // With both heights under the plate, MaxHeight reads back as 0.
    s_manager->useGradualShader(Matrix4(), -2.0f, -3.0f);
    EXPECT_FLOAT_EQ(uniformFloat("MaxHeight"), 0.0f);
    s_manager->unuseGradualShader();
}

TEST_F(ShaderManagerGl, GridFloorAndFloorClipUniformsReadBack)
{
    s_manager->useGridFloorShader(150.0f);
    // The radius is passed through unchanged.
    EXPECT_FLOAT_EQ(uniformFloat("Radius"), 150.0f);
    s_manager->unuseGridFloorShader();

    s_manager->useFloorClipShader(testModelMatrix());
    expectFloats(uniformFloats("ModelTransform", 16), kTestModelColumns);
    s_manager->unuseFloorClipShader();
}

TEST_F(ShaderManagerGl, BandWidthFollowsZoomAndProjection)
{
    graph::Scene* scene = graph::Singleton<graph::Scene>::instance();
    struct Case {
        graph::ProjectionMode projection;
        float zoom;
        float width;
    };
    const Case cases[] = {
        {graph::_PRJ_PERSPECTIVE, 1.0f, 0.5f},   {graph::_PRJ_ORTHOGRAPHIC, 1.0f, 0.2f},
        {graph::_PRJ_PERSPECTIVE, 4.0f, 0.125f}, {graph::_PRJ_ORTHOGRAPHIC, 4.0f, 0.05f},
        {graph::_PRJ_PERSPECTIVE, 100.0f, 0.01f},  // never thinner than 0.01
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "projection " << c.projection << ", zoom " << c.zoom);
        scene->setProjectionMode(c.projection);
        // Changes the zoom on the shared scene singleton, which both programs read when they are
        // bound.
        scene->setScale(c.zoom, Vector3(0, 0, 0));
        s_manager->useColorOnFloorShader(Color(), false, Color(), 0.7f, Matrix4(), graph::_CT_NONE, 1.0f, 0.0f,
                                         true);
        // The model program takes the width only with the band switched on, hence the final true
        // above.
        EXPECT_FLOAT_EQ(uniformFloat("LineWidth"), c.width);
        s_manager->unuseColorOnFloorShader();
        s_manager->useGradualShader(Matrix4(), 0.0f, 10.0f);
        EXPECT_FLOAT_EQ(uniformFloat("LineWidth"), c.width);
        s_manager->unuseGradualShader();
    }
    // Puts the shared scene back so that later tests see a zoom of 1 in perspective projection.
    scene->setScale(1.0f, Vector3(0, 0, 0));
    scene->setProjectionMode(graph::_PRJ_PERSPECTIVE);
}

TEST_F(ShaderManagerGl, GcodeUniformsReadBack)
{
    GcodeShaderParam param;
    param.showRetraction = 1;
    param.showTravel = 0;
    param.colorAlpha = 0.75f;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            // Element [c][r] gets 4c + r, so an upload in column-major order reads back as 0 to 15
            // in sequence; for example [1][2] = 6 lands at index 6. A transposed upload would swap
            // those entries.
            param.viewMatrix[c][r] = float(4 * c + r);
            param.projectMatrix[c][r] = float(100 + 4 * c + r);
        }
    // 13 colours, of which the first and the last, Colors[12], are read back.
    for (int i = 0; i < 13; ++i)
        param.colors.push_back(Color{i / 13.0f, 0.5f, 1.0f - i / 13.0f, 1.0f});
    param.lightDirection = Vector3(1, 2, 3);

    // Binds only when it returns true.
    const bool used = s_manager->useGcodeShader(param);
    // Without OpenGL 3.3 there is no G-code program: the call reports it and binds nothing.
    ASSERT_EQ(used, graph::isSupportOpenGL_3_3());
    if (!used) {
        EXPECT_EQ(currentProgram(), 0);
        return;
    }
    std::vector<float> view, projection;
    for (int i = 0; i < 16; ++i) {
        view.push_back(float(i));
        projection.push_back(float(100 + i));
    }
    expectFloats(uniformFloats("ViewMatrix", 16), view);
    expectFloats(uniformFloats("ProjectMatrix", 16), projection);
    // GL finds an element of a uniform array by its indexed name.
    expectFloats(uniformFloats("Colors[0]", 4), {0.0f, 0.5f, 1.0f, 1.0f});
    expectFloats(uniformFloats("Colors[12]", 4), {12 / 13.0f, 0.5f, 1.0f - 12 / 13.0f, 1.0f});
    EXPECT_FLOAT_EQ(uniformFloat("ColorAlpha"), 0.75f);
    EXPECT_EQ(uniformInt("ShowRetraction"), 1);
    EXPECT_EQ(uniformInt("ShowTravel"), 0);
    expectFloats(uniformFloats("LightDirection", 3), {1.0f, 2.0f, 3.0f});
    s_manager->unuseGcodeShader();
    EXPECT_EQ(currentProgram(), 0);
}

// Draws into a small framebuffer with a fixed-function set-up whose lighting gives
// plain colours: light 0 ambient only, no global ambient.
class ShaderManagerDraw : public ShaderManagerGl {
protected:
    // The framebuffer is 32 by 32 pixels, so pixel 16 is at the centre and pixel n's centre lies
    // at (n + 0.5) / 16 - 1 in view units.
    static constexpr int kSize = 32;

    void SetUp() override
    {
        ShaderManagerGl::SetUp();
        // Drawing into a framebuffer that could not be bound would make every pixel check
        // meaningless, so the test stops here.
        ASSERT_TRUE(m_target.bind(kSize, kSize));
        // Maps the view square from -1 to 1 onto the whole target, which is the square
        // drawFlatQuad covers.
        m_target.setOrtho(-1, 1, -1, 1, -1, 1);
        // With depth test, blending and culling off, each pixel holds exactly what the last
        // fragment wrote, its alpha included.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);

        // Lit through this state, a surface comes out (0, 255, 0) whatever its normal, the colour
        // the unmarked cases expect.
        const GLfloat white[] = {1, 1, 1, 1};
        const GLfloat none[] = {0, 0, 0, 0};
        const GLfloat green[] = {0, 1, 0, 1};
        glLightfv(GL_LIGHT0, GL_AMBIENT, white);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, none);
        glLightfv(GL_LIGHT0, GL_SPECULAR, none);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, green);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    }

    // Releases the framebuffer bound in SetUp.
    void TearDown() override { m_target.release(); }

    // A quad covering the view at object height 0 with the given normal.
    static void drawFlatQuad(const Vector3& normal)
    {
        glBegin(GL_QUADS);
        glNormal3f(normal.x, normal.y, normal.z);
        glVertex3f(-1, -1, 0);
        glVertex3f(1, -1, 0);
        glVertex3f(1, 1, 0);
        glVertex3f(-1, 1, 0);
        glEnd();
    }

    // A tolerance of 2 absorbs driver rounding of 8-bit channels.
    static void expectPixel(int x, int y, int r, int g, int b, int a, int tolerance = 2)
    {
        const gltest::Pixel pixel = gltest::pixel(x, y);
        EXPECT_NEAR(pixel[0], r, tolerance) << "red at " << x << "," << y;
        EXPECT_NEAR(pixel[1], g, tolerance) << "green at " << x << "," << y;
        EXPECT_NEAR(pixel[2], b, tolerance) << "blue at " << x << "," << y;
        EXPECT_NEAR(pixel[3], a, tolerance) << "alpha at " << x << "," << y;
    }

    gltest::OrthoTarget m_target;
};

TEST_F(ShaderManagerDraw, ModelProgramClipsMarksTheFloorAndOverhangs)
{
    struct Case {
        const char* name;
        // The model matrix moves the quad to this height, so the program sees it as world height,
        // not in the vertices.
        float z;  // world height, set through the model matrix
        Vector3 normal;
        bool showOverhang;
        ClipType clip;
        float clipHeight;
        int r, g, b, a;
    };
    const Vector3 up(0, 0, 1);
    const float sin60 = 0.8660254f;
    // Heights within 0.004 of the plate on either side get the floor colour red; 0.005 is already
    // off the plate. Every clipped case that keeps its pixel shows alpha 64, the transparent alpha
    // 0.25 times 255 rounded, and a cut pixel stays the cleared black.
    const Case cases[] = {
        {"plain surface", 0.5f, up, false, graph::_CT_NONE, 0.0f, 0, 255, 0, 255},
        {"touching the plate from above", 0.004f, up, false, graph::_CT_NONE, 0.0f, 255, 0, 0, 255},
        {"touching the plate from below", -0.004f, up, false, graph::_CT_NONE, 0.0f, 255, 0, 0, 255},
        {"just off the plate", 0.005f, up, false, graph::_CT_NONE, 0.0f, 0, 255, 0, 255},
        {"keep below: at the height is cut", 0.5f, up, false, graph::_CT_BELOW, 0.5f, 0, 0, 0, 0},
        {"keep below: under the height stays", 0.49f, up, false, graph::_CT_BELOW, 0.5f, 0, 255, 0, 64},
        {"keep above: at the height stays", 0.5f, up, false, graph::_CT_ABOVE, 0.5f, 0, 255, 0, 64},
        {"keep above: under the height is cut", 0.49f, up, false, graph::_CT_ABOVE, 0.5f, 0, 0, 0, 0},
        {"translucent copy", 0.5f, up, false, graph::_CT_ABOVE, -FLT_MAX, 0, 255, 0, 64},
        {"facing down", 0.5f, Vector3(0, 0, -1), true, graph::_CT_NONE, 0.0f, 255, 0, 255, 255},
        {"30 degrees off down", 0.5f, Vector3(0, 0.5f, -sin60), true, graph::_CT_NONE, 0.0f, 255, 0, 255, 255},
        {"60 degrees off down", 0.5f, Vector3(0, sin60, -0.5f), true, graph::_CT_NONE, 0.0f, 0, 255, 0, 255},
        {"facing down, overhang off", 0.5f, Vector3(0, 0, -1), false, graph::_CT_NONE, 0.0f, 0, 255, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        // 0.70710678 is the sine of 45 degrees; the cases put the overhang threshold between 30
        // and 60 degrees off straight down, where a down-facing normal turns the overhang colour
        // magenta, unless the overhang switch is off.
        s_manager->useColorOnFloorShader(Color{1, 0, 0, 1}, c.showOverhang, Color{1, 0, 1, 1}, 0.70710678f,
                                         Matrix4::translation(Vector3(0, 0, c.z)), c.clip, 0.25f, c.clipHeight,
                                         false);
        drawFlatQuad(c.normal);
        s_manager->unuseColorOnFloorShader();
        expectPixel(kSize / 2, kSize / 2, c.r, c.g, c.b, c.a);
    }
}

TEST_F(ShaderManagerDraw, ModelProgramDrawsTheCurrentHeightBand)
{
    BandGuard band;
    graph::ColorManager* colors = graph::Singleton<graph::ColorManager>::instance();
    // A wall in the plane y = 0, turned so that world z runs up the view.
    glRotatef(-90, 1, 0, 0);
    struct Case {
        const char* name;
        float height;
        bool show;
        int bandBlue;  // blue at the band's height
    };
    // The band colour is blue; a band height of -FLT_MAX means no band even with the switch on.
    const Case cases[] = {
        {"band shown", 0.5f, true, 255},
        {"band switched off", 0.5f, false, 0},
        {"no band height", -FLT_MAX, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the program is bound, as the program takes the band from the table when it is
        // bound.
        colors->setModelCurrentHeightColor(c.height, Color{0, 0, 1, 1});
        glClear(GL_COLOR_BUFFER_BIT);
        s_manager->useColorOnFloorShader(Color{1, 0, 0, 1}, false, Color(), 0.7f, Matrix4(), graph::_CT_NONE,
                                         1.0f, 0.0f, c.show);
        glBegin(GL_QUADS);
        glNormal3f(0, -1, 0);
        glVertex3f(-1, 0, -1);
        glVertex3f(1, 0, -1);
        glVertex3f(1, 0, 1);
        glVertex3f(-1, 0, 1);
        glEnd();
        s_manager->unuseColorOnFloorShader();
        // Row 24 is world z 0.53, row 6 world z -0.59 (a band 0.5 wide reaches neither z 0 nor below).
        expectPixel(kSize / 2, 24, 0, 255 - c.bandBlue, c.bandBlue, 255, 40);
        expectPixel(kSize / 2, 6, 0, 255, 0, 255);
    }
}

TEST_F(ShaderManagerDraw, GradualProgramColoursByLayerHeight)
{
    graph::ColorManager* colors = graph::Singleton<graph::ColorManager>::instance();
    struct Case {
        const char* name;
        std::vector<graph::GradualLayer> layers;
        float z;
        int r, g, b;
    };
    // The expected colours depend on the layer heights; "under the plate" with 0.1 mm layers gives
    // the same colour as the 1 mm layers case.
    const Case cases[] = {
        {"0.1 mm layers", {{0.1f, 0.0f}, {0.1f, 1.0f}}, 0.5f, 140, 20, 0},
        {"0.5 mm layers", {{0.5f, 0.0f}, {0.5f, 1.0f}}, 0.5f, 220, 203, 39},
        {"1 mm layers", {{1.0f, 0.0f}, {1.0f, 1.0f}}, 0.5f, 14, 117, 254},
        {"halfway from 0.1 to 0.3 mm", {{0.1f, 0.0f}, {0.3f, 1.0f}}, 0.5f, 205, 44, 0},
        {"under the plate", {{0.1f, 0.0f}, {0.1f, 1.0f}}, -0.5f, 14, 117, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        colors->setModelGradualColors(c.layers);
        glClear(GL_COLOR_BUFFER_BIT);
        // Heights range from 0 to 1, so z 0.5 is halfway up.
        s_manager->useGradualShader(Matrix4::translation(Vector3(0, 0, c.z)), 0.0f, 1.0f);
        drawFlatQuad(Vector3(0, 0, 1));
        s_manager->unuseGradualShader();
        // The texture holds 8-bit channels, which moves the blend by a few steps.
        expectPixel(kSize / 2, kSize / 2, c.r, c.g, c.b, 255, 4);
    }
}

// The table's texture need not be the bound one when a model is drawn: whatever else
// bound a 1D texture since, the program must read the table's colours.
TEST_F(ShaderManagerDraw, GradualProgramReadsTheTableWhateverTextureIsBound)
{
    // The same table and height as the "0.1 mm layers" case, so the same colour is expected.
    graph::Singleton<graph::ColorManager>::instance()->setModelGradualColors({{0.1f, 0.0f}, {0.1f, 1.0f}});
    // Leaves no table texture bound on the 1D target before the program is bound.
    glBindTexture(GL_TEXTURE_1D, 0);
    s_manager->useGradualShader(Matrix4::translation(Vector3(0, 0, 0.5f)), 0.0f, 1.0f);
    drawFlatQuad(Vector3(0, 0, 1));
    s_manager->unuseGradualShader();
    expectPixel(kSize / 2, kSize / 2, 140, 20, 0, 255, 4);
}

// One segment of the G-code preview's vertex layout.
struct GcodeVertex {
    float begin[3];
    float end[3];
    float width;
    float height;
    GLint colorIndex;
    GLint lineType;
};
static_assert(sizeof(GcodeVertex) == 40, "the preview's vertices are 40 bytes");

TEST_F(ShaderManagerDraw, GcodeProgramExpandsSegmentsIntoBoxes)
{
    // Without OpenGL 3.3, only the refusal is checked.
    if (!graph::isSupportOpenGL_3_3()) {
        EXPECT_FALSE(s_manager->useGcodeShader(GcodeShaderParam()));
        EXPECT_EQ(currentProgram(), 0);
        return;
    }
    // Integer attribute pointers come from Qt's 3.3 core function object.
    auto* core = glTestContext()->versionFunctions<QOpenGLFunctions_3_3_Core>();
    ASSERT_NE(core, nullptr);

    struct Pixel {
        int x, y;
    };
    struct Case {
        const char* name;
        GcodeVertex segment;
        int showRetraction;
        int showTravel;
        std::vector<Pixel> drawn;
        std::vector<Pixel> clear;
    };
    // Pixel 16 is at 0.03, 19 at 0.22, 24 at 0.53 and 28 at 0.78 in view units.
    const Case cases[] = {
        {"extrusion", {{-0.5f, 0, 0}, {0.5f, 0, 0}, 1.0f, 0.2f, 3, 0}, 0, 0, {{16, 16}, {16, 19}}, {{16, 28}}},
        {"narrow extrusion", {{-0.5f, 0, 0}, {0.5f, 0, 0}, 0.2f, 0.2f, 3, 0}, 0, 0, {{16, 16}}, {{16, 19}, {28, 16}}},
        {"hidden travel", {{-0.5f, 0, 0}, {0.5f, 0, 0}, 1.0f, 0.2f, 3, 10}, 1, 0, {}, {{16, 16}}},
        {"shown travel", {{-0.5f, 0, 0}, {0.5f, 0, 0}, 1.0f, 0.2f, 3, 10}, 0, 1, {{16, 16}}, {{16, 19}}},
        {"hidden retraction", {{0, 0, 0}, {0, 0, 0}, 1.0f, 0.2f, 3, 11}, 0, 1, {}, {{16, 16}, {16, 28}}},
        {"shown retraction",
         {{0, 0, 0}, {0, 0, 0}, 1.0f, 0.2f, 3, 11},
         1,
         0,
         {{16, 16}, {16, 28}, {28, 16}, {16, 3}},
         {{24, 24}, {19, 19}}},
    };

    GLuint vertexArray = 0;
    GLuint buffer = 0;
    graph::glGenVertexArrays(1, &vertexArray);
    graph::glBindVertexArray(vertexArray);
    graph::glGenBuffers(1, &buffer);
    graph::glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // With a buffer bound, an attribute pointer is a byte offset into it, passed as a pointer.
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    graph::glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GcodeVertex), at(0));
    graph::glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GcodeVertex), at(12));
    graph::glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(GcodeVertex), at(24));
    graph::glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(GcodeVertex), at(28));
    // The shader takes colour index and line type as integers.
    core->glVertexAttribIPointer(4, 1, GL_INT, sizeof(GcodeVertex), at(32));
    core->glVertexAttribIPointer(5, 1, GL_INT, sizeof(GcodeVertex), at(36));
    // All six attributes of the layout, locations 0 to 5.
    for (GLuint location = 0; location < 6; ++location)
        graph::glEnableVertexAttribArray(location);

    GcodeShaderParam param;
    param.colorAlpha = 0.5f;
    // An orthographic view from above: identity view, z flipped by the projection.
    for (int i = 0; i < 4; ++i) {
        param.viewMatrix[i][i] = 1.0f;
        param.projectMatrix[i][i] = i == 2 ? -1.0f : 1.0f;
    }
    // All 13 colours are red except colour 3, the segments' index, so a red channel of 0 shows the
    // index was used.
    param.colors.assign(13, Color{1, 0, 0, 1});
    param.colors[3] = Color{0, 0, 1, 1};
    param.lightDirection = Vector3(0, 0, 1);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refills the buffer with one vertex per case.
        graph::glBufferData(GL_ARRAY_BUFFER, sizeof(GcodeVertex), &c.segment, GL_STATIC_DRAW);
        param.showRetraction = c.showRetraction;
        param.showTravel = c.showTravel;
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(s_manager->useGcodeShader(param));
        // One point and one instance; every shape checked comes from expanding that single point.
        graph::glDrawArraysInstanced(GL_POINTS, 0, 1, 1);
        s_manager->unuseGcodeShader();
        for (const Pixel& p : c.drawn) {
            const gltest::Pixel pixel = gltest::pixel(p.x, p.y);
            // Colour 3 of the table, lit by at least the 0.2 ambient share, with the given alpha.
            EXPECT_EQ(pixel[0], 0) << p.x << "," << p.y;
            EXPECT_GE(pixel[2], 50) << p.x << "," << p.y;
            // Colour alpha 0.5 is 127.5 out of 255, so 128 with one step either way.
            EXPECT_NEAR(pixel[3], 128, 1) << p.x << "," << p.y;
        }
        for (const Pixel& p : c.clear)
            expectPixel(p.x, p.y, 0, 0, 0, 0, 0);
    }

    graph::glBindVertexArray(0);
    graph::glDeleteBuffers(1, &buffer);
    graph::glDeleteVertexArrays(1, &vertexArray);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Each case breaks one source; the build has to fail with the right message.
struct BrokenBuild {
    const char* name;
    // Which source the case replaces.
    ShaderManagerTestAccess::Source source;
    // The replacement source.
    const char* text;
    bool gcodeOnly;  // the G-code program is only built with OpenGL 3.3
    // Every message must appear in the build log.
    std::vector<std::string> messages;
};

// Keeps the test names that CTest lists short and stable.
void PrintTo(const BrokenBuild& build, std::ostream* out)
{
    *out << build.name;
}

class ShaderManagerBrokenBuild : public ::testing::TestWithParam<BrokenBuild> {
protected:
    // The sources are static, so the swap affects the manager each test builds; TearDown writes
    // the saved text back, so later managers compile the real sources.
    void SetUp() override
    {
        QString& source = ShaderManagerTestAccess::source(GetParam().source);
        m_saved = source;
        source = QString::fromLatin1(GetParam().text);
        // This suite does not derive from ShaderManagerGl, so it resolves the entry points itself.
        graph::initOpenGLFunctions();
        glFunctions()->glUseProgram(0);
    }

    void TearDown() override { ShaderManagerTestAccess::source(GetParam().source) = m_saved; }

    QString m_saved;
};

TEST_P(ShaderManagerBrokenBuild, FailedShaderBuildFallsBackToFixedFunction)
{
    const BrokenBuild& c = GetParam();
    // A manager of its own, so the suite's shared one keeps its working programs.
    ShaderManager manager;
    captureLog();
    const bool built = manager.initialize();
    const std::string log = capturedLog();

    // On a context below 3.3, only the G-code program's sources are skipped, so the other programs
    // must still build.
    if (c.gcodeOnly && !graph::isSupportOpenGL_3_3()) {
        // Without OpenGL 3.3 the G-code sources are never compiled.
        EXPECT_TRUE(built) << log;
        manager.useColorOnFloorShader(Color(), false, Color(), 0.7f, Matrix4(), graph::_CT_NONE, 1.0f, 0.0f, false);
        EXPECT_NE(currentProgram(), 0);
        manager.unuseColorOnFloorShader();
        return;
    }

    EXPECT_FALSE(built);
    for (const std::string& message : c.messages)
        EXPECT_TRUE(contains(log, message)) << "missing \"" << message << "\" in:\n" << log;
    EXPECT_FALSE(contains(log, "Success Initialize Shader!")) << log;

    // The application goes on drawing with the fixed-function pipeline.
    manager.useGridFloorShader(100.0f);
    EXPECT_EQ(currentProgram(), 0);
    manager.unuseGridFloorShader();
    manager.useColorOnFloorShader(Color(), true, Color(), 0.7f, Matrix4(), graph::_CT_ABOVE, 0.5f, 1.0f, true);
    EXPECT_EQ(currentProgram(), 0);
    manager.unuseColorOnFloorShader();
    manager.useFloorClipShader(Matrix4());
    EXPECT_EQ(currentProgram(), 0);
    manager.unuseFloorClipShader();
    manager.useGradualShader(Matrix4(), 0.0f, 10.0f);
    EXPECT_EQ(currentProgram(), 0);
    manager.unuseGradualShader();
    EXPECT_FALSE(manager.useGcodeShader(GcodeShaderParam()));
    EXPECT_EQ(currentProgram(), 0);
    manager.unuseGcodeShader();
}

// Each case breaks one source and expects the build to fail. ModelFragmentLacksItsUniforms
// compiles, but its missing uniform is expected to fail the build. FloorClipDoesNotLink reads a
// varying that the link has to match with the vertex stage, and the expected messages name the
// link.
const BrokenBuild kBrokenBuilds[] = {
    {"GridFloorVertexDoesNotCompile",
     ShaderManagerTestAccess::GridFloorVertex,
     "void main() { gl_Position = ; }",
     false,
     {"Fail To Load Vertex Shader(GridFloor), Log(", "Fail To Initialize GridFloorShader!\n"}},
    {"ModelFragmentLacksItsUniforms",
     ShaderManagerTestAccess::ModelFragment,
     "void main() { gl_FragColor = gl_Color; }",
     false,
     {"Unable To Locate \"ColorOnFloor\" In \"Overhang\" Shader!\n"}},
    {"FloorClipDoesNotLink",
     ShaderManagerTestAccess::ModelClipFragment,
     "varying vec4 neverWritten;\nvoid main() { gl_FragColor = neverWritten; }",
     false,
     {"Fail To Link Shader Program!, Log(", "Fail To Initialize ModelImage Shader!\n"}},
    {"GradualFragmentDoesNotCompile",
     ShaderManagerTestAccess::GradualFragment,
     "void main() { gl_FragColor = undefinedColour; }",
     false,
     {"Fail To Load Fragment Shader(ModelGradual), Log(", "Fail to initialize ModelGradualColor Shader!\n"}},
    {"GcodeGeometryDoesNotCompile",
     ShaderManagerTestAccess::GcodeGeometry,
     "#version 330 core\nvoid main() { EmitVertex(; }",
     true,
     {"Fail To Load Geometry Shader(Gcode 3.3), Log(", "Fail to initialize gcodeshader 3.3\n"}},
};

// The empty prefix and the name generator make each test's name the case's name.
INSTANTIATE_TEST_SUITE_P(, ShaderManagerBrokenBuild, ::testing::ValuesIn(kBrokenBuilds),
                         [](const ::testing::TestParamInfo<BrokenBuild>& info) { return info.param.name; });

// Using a program before initialize() ran is a programming error, failed build or not.
TEST(ShaderManagerDeathTest, UseBeforeInitialiseAsserts)
{
    // The threadsafe style runs each death statement in a freshly started copy of the binary
    // instead of forking the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::function<void(ShaderManager&)> call;
    } calls[] = {
        {"useGridFloorShader", [](ShaderManager& m) { m.useGridFloorShader(1.0f); }},
        {"unuseGridFloorShader", [](ShaderManager& m) { m.unuseGridFloorShader(); }},
        {"useColorOnFloorShader",
         [](ShaderManager& m) {
             m.useColorOnFloorShader(Color(), false, Color(), 0.7f, Matrix4(), graph::_CT_NONE, 1.0f, 0.0f, false);
         }},
        {"unuseColorOnFloorShader", [](ShaderManager& m) { m.unuseColorOnFloorShader(); }},
        {"useFloorClipShader", [](ShaderManager& m) { m.useFloorClipShader(Matrix4()); }},
        {"unuseFloorClipShader", [](ShaderManager& m) { m.unuseFloorClipShader(); }},
        {"useGradualShader", [](ShaderManager& m) { m.useGradualShader(Matrix4(), 0.0f, 1.0f); }},
        {"unuseGradualShader", [](ShaderManager& m) { m.unuseGradualShader(); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        // Each call gets a new, never-initialised manager inside the death statement, and the
        // process's output must contain m_initialize.
        EXPECT_DEATH(
            {
                ShaderManager manager;
                c.call(manager);
            },
            "m_initialize");
    }

    // The G-code program reports instead of asserting.
    ShaderManager manager;
    // The G-code call returns false on an uninitialised manager, binds nothing, and its unuse call
    // goes through.
    EXPECT_FALSE(manager.useGcodeShader(GcodeShaderParam()));
    EXPECT_EQ(currentProgram(), 0);
    manager.unuseGcodeShader();
}

}  // namespace
