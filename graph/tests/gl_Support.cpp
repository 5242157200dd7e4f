// Supports against a real OpenGL context: colour choice per render mode, drawing
// into a framebuffer, and the template meshes' display lists.
#include <cfloat>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <GL/gl.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include "ColorManager.h"
#include "GlTestUtil.h"
#include "MeshModel.h"
#include "Scene.h"
#include "Singleton.h"
#include "Support.h"
#include "SupportStructure.h"
#include "TestModels.h"
#include "base/Mesh.h"

using graph::Color;
using graph::ColorManager;
using graph::MeshModel;
using graph::Scene;
using graph::Singleton;
using graph::Support;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

typedef std::shared_ptr<Support> SupportPtr;

// The square [-0.25, 0.25]^2 at height 1, facing +z (towards the viewer and the
// light), clear of the band where a model touches the plate.
std::shared_ptr<zqmesh::Mesh> square() { return testutil::square(1.0f, 0.25f); }

// Builds a one-piece support whose only piece is the mesh shifted by x, with default parameters;
// constructing it is what fills the mesh's m_drawBuffers (see the template mesh test), so a
// context must be current.
SupportPtr supportAt(const std::shared_ptr<zqmesh::Mesh>& mesh, float x)
{
    support::SupportStructure data;
    data.pieces = {{mesh, Matrix4::translation(Vector3(x, 0, 0))}};
    return std::make_shared<Support>(data, Support::Param());
}

// Links both directions in two separate calls: the child records its parent, and the parent lists
// the child. The drawing tests rely on the parent reaching the child to draw the branch.
void attach(const SupportPtr& parent, const SupportPtr& child)
{
    child->setParentSupport(parent);
    parent->addChild(child);
}

// Exact comparison on purpose: the colour test expects getSupportColor to hand back one of the
// stored colours unchanged, so any blending or rounding shows up as no match.
bool sameColor(const Color& a, const Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Leaves the process-wide scene and colour table as it found them.
class SceneStateGuard {
public:
    // Copies the whole colour table by value plus the two scene fields; the destructor assigns
    // them back. Tests that repaint colours or switch modes therefore leave no trace for later
    // tests in the same process.
    SceneStateGuard()
        : m_colors(*Singleton<ColorManager>::instance())
        , m_renderMode(Singleton<Scene>::instance()->m_renderMode)
        , m_highlightType(Singleton<Scene>::instance()->m_highlightType)
    {
    }
    ~SceneStateGuard()
    {
        *Singleton<ColorManager>::instance() = m_colors;
        Singleton<Scene>::instance()->m_renderMode = m_renderMode;
        Singleton<Scene>::instance()->m_highlightType = m_highlightType;
    }

private:
    // Members are initialised in this declaration order, which matches the constructor's list.
    ColorManager m_colors;
    graph::RenderMode m_renderMode;
    graph::HighlightType m_highlightType;
};

}  // namespace

// ---------------------------------------------------------------------------
// Colour choice

namespace {

// Every colour a support may take gets a value of its own.
enum ColorId {
    // kColorCount is the number of ids before it (13) and bounds the lookup loop in the colour
    // test.
    kModel0, kModel1, kPickedModel0, kPickedModel1, kModelHover0, kModelHover1,
    kPickedModelHover0, kPickedModelHover1, kSupport, kPickedSupport, kSupportHover,
    kPickedSupportHover, kPreviewError, kColorCount
};

Color colorOf(ColorId id)
{
    // Only the red channel varies, 0.05 per step: kModel0 gets 0.05 and kSupport (id 8) gets 0.45.
    // No two ids share a colour, so a returned colour identifies one id.
    return Color{0.05f * (id + 1), 0.5f, 0.25f, 1.0f};
}

// Paints every slot a support can read with its own colour. The right extruder gets no model
// colour here; the cases using it expect the kModel0 entry.
void paintDistinctColors()
{
    ColorManager* c = Singleton<ColorManager>::instance();
    c->setModelColor(graph::_ET_NONE, colorOf(kModel0));
    c->setModelColor(graph::_ET_LEFT, colorOf(kModel1));
    c->setPickedModelColor(graph::_ET_NONE, colorOf(kPickedModel0));
    c->setPickedModelColor(graph::_ET_LEFT, colorOf(kPickedModel1));
    c->setModelHoverColor(graph::_ET_NONE, colorOf(kModelHover0));
    c->setModelHoverColor(graph::_ET_LEFT, colorOf(kModelHover1));
    c->setPickedModelHoverColor(graph::_ET_NONE, colorOf(kPickedModelHover0));
    c->setPickedModelHoverColor(graph::_ET_LEFT, colorOf(kPickedModelHover1));
    c->m_supportColor = colorOf(kSupport);
    c->m_pickedSupportColor = colorOf(kPickedSupport);
    c->m_supportHoverColor = colorOf(kSupportHover);
    c->m_pickedSupportHoverColor = colorOf(kPickedSupportHover);
    c->m_supportPreviewErrorColor = colorOf(kPreviewError);
}

}  // namespace

// Each case fixes the scene's render mode and highlight type, the model's extruder and status, and
// the support's kind and status, then checks which painted colour comes back. Status 1 is hover, 2
// picked, 3 both, as the case names show.
TEST(SupportColorTest, ColourFollowsRenderModeStatusAndModel)
{
    // Declared first so the scene fields changed inside the loop are restored when the test ends.
    const SceneStateGuard guard;
    paintDistinctColors();
    Scene* scene = Singleton<Scene>::instance();

    struct Case {
        const char* name;
        graph::RenderMode renderMode;
        graph::HighlightType highlight;
        graph::ModelRenderMode mode;
        // Copied into the support data's kind; 1 marks the invalid preview, and the cases show it
        // only matters in support editing outside the translucent pass.
        int kind;
        int supportStatus;
        int modelStatus;
        graph::ExtruderType modelExtruder;
        // Passed straight to getSupportColor. A value other than _ET_NONE takes precedence over
        // the model's own extruder.
        graph::ExtruderType extruder;  // given to the call
        ColorId expected;
    } cases[] = {
        // Support editing: the support colours.
        {"editing, plain", graph::_RM_SUPPORT, graph::_HT_MODEL_SUPPORT, graph::_MRM_NORMAL, 0, 0,
         0, graph::_ET_LEFT, graph::_ET_NONE, kSupport},
        {"editing, hover", graph::_RM_SUPPORT, graph::_HT_MODEL_SUPPORT, graph::_MRM_SHADED, 0, 1,
         0, graph::_ET_NONE, graph::_ET_NONE, kSupportHover},
        {"editing, picked", graph::_RM_SUPPORT, graph::_HT_MODEL_SUPPORT, graph::_MRM_NORMAL, 0,
         2, 0, graph::_ET_NONE, graph::_ET_NONE, kPickedSupport},
        {"editing, picked and hovered", graph::_RM_SUPPORT, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_GRADUAL, 0, 3, 0, graph::_ET_NONE, graph::_ET_NONE, kPickedSupportHover},
        {"editing, invalid preview", graph::_RM_SUPPORT, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_NORMAL, 1, 0, 0, graph::_ET_NONE, graph::_ET_NONE, kPreviewError},
        {"editing, invalid preview picked and hovered", graph::_RM_SUPPORT,
         graph::_HT_MODEL_SUPPORT, graph::_MRM_SHADED, 1, 3, 0, graph::_ET_NONE, graph::_ET_NONE,
         kPreviewError},
        {"editing, picked model shows its supports picked", graph::_RM_SUPPORT,
         graph::_HT_MODEL_SUPPORT, graph::_MRM_NORMAL, 0, 0, 2, graph::_ET_NONE, graph::_ET_NONE,
         kPickedSupport},
        {"editing, model status ignored without model highlight", graph::_RM_SUPPORT,
         graph::_HT_MODEL, graph::_MRM_NORMAL, 0, 0, 3, graph::_ET_NONE, graph::_ET_NONE,
         kSupport},
        // The see-through pass of support editing takes the model colours.
        {"editing, translucent pass", graph::_RM_SUPPORT, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_TRANSLUCENT, 1, 0, 0, graph::_ET_LEFT, graph::_ET_NONE, kModel1},
        // Other render modes: the model colours of an extruder.
        {"model editing, plain, model's extruder", graph::_RM_MODEL, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_NORMAL, 0, 0, 0, graph::_ET_LEFT, graph::_ET_NONE, kModel1},
        {"model editing, extruder given wins", graph::_RM_MODEL, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_NORMAL, 0, 0, 0, graph::_ET_RIGHT, graph::_ET_LEFT, kModel1},
        {"model editing, right extruder", graph::_RM_MODEL, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_NORMAL, 0, 0, 0, graph::_ET_RIGHT, graph::_ET_NONE, kModel0},
        {"model editing, kind ignored", graph::_RM_MODEL, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_NORMAL, 1, 0, 0, graph::_ET_NONE, graph::_ET_NONE, kModel0},
        {"model editing, support hovered", graph::_RM_MODEL, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_NORMAL, 0, 1, 0, graph::_ET_LEFT, graph::_ET_NONE, kModelHover1},
        {"model editing, support picked", graph::_RM_MODEL, graph::_HT_NONE, graph::_MRM_NORMAL,
         0, 2, 0, graph::_ET_LEFT, graph::_ET_NONE, kPickedModel1},
        {"model editing, support picked and hovered", graph::_RM_MODEL, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_NORMAL, 0, 3, 0, graph::_ET_NONE, graph::_ET_NONE, kPickedModelHover0},
        {"model editing, picked model", graph::_RM_MODEL, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_NORMAL, 0, 0, 2, graph::_ET_NONE, graph::_ET_NONE, kPickedModel0},
        // Picked-hover needs the support's own hover bit.
        {"model editing, picked and hovered model", graph::_RM_MODEL, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_NORMAL, 0, 0, 3, graph::_ET_NONE, graph::_ET_NONE, kModelHover0},
        {"model editing, picked model, hovered support", graph::_RM_MODEL,
         graph::_HT_MODEL_SUPPORT, graph::_MRM_NORMAL, 0, 1, 2, graph::_ET_NONE, graph::_ET_NONE,
         kPickedModelHover0},
        {"model editing, model status ignored without model highlight", graph::_RM_MODEL,
         graph::_HT_MODEL, graph::_MRM_NORMAL, 0, 0, 3, graph::_ET_NONE, graph::_ET_NONE, kModel0},
        {"preview, support picked", graph::_RM_GCODE, graph::_HT_MODEL_SUPPORT,
         graph::_MRM_SHADED, 0, 2, 0, graph::_ET_LEFT, graph::_ET_NONE, kPickedModel1},
    };

    // One mesh serves every case; only the model and support are rebuilt.
    const std::shared_ptr<zqmesh::Mesh> mesh = square();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->m_renderMode = c.renderMode;
        scene->m_highlightType = c.highlight;
        // A fresh model and support per case, so the statuses of one case never carry into the
        // next.
        const auto model = std::make_shared<MeshModel>(mesh);
        model->setExtruder(c.modelExtruder);
        model->resetStatus(c.modelStatus);
        support::SupportStructure data;
        data.kind = static_cast<uint8_t>(c.kind);
        const auto s = std::make_shared<Support>(data, Support::Param());
        s->setParentModel(model, false);
        s->resetStatus(c.supportStatus);

        const Color got = s->getSupportColor(c.mode, c.extruder);
        // Stays -1 when the colour matches no painted slot, so a failure prints -1 rather than a
        // wrong id. Because the colours are distinct, at most one id matches.
        int found = -1;
        for (int id = 0; id < kColorCount; ++id)
            if (sameColor(got, colorOf(static_cast<ColorId>(id))))
                found = id;
        EXPECT_EQ(found, c.expected);
    }
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

using gltest::Pixel;
using gltest::depth;
using gltest::drawn;
using gltest::pixel;

// Draws into a 64 x 64 framebuffer: orthographic view of [-1, 1]^2, light 0 at
// its defaults (white, from +z), black background. A square placed at x = -0.5
// covers the pixels around (16, 32), one at x = 0.5 those around (48, 32).
class SupportDraw : public ::testing::Test {
protected:
    // Runs once before the suite's first test, ahead of any drawing.
    static void SetUpTestSuite()
    {
        // The scene's shader registry is built once per process.
        gltest::initShadersOnce<SupportDraw>();
    }

    // Builds one model with two supports on the shared square: the root at x = -0.5 and its branch
    // at x = 0.5. The root is linked to the model in both directions.
    void SetUp() override
    {
        ASSERT_TRUE(m_target.bindUnitView());

        m_scene = Singleton<Scene>::instance();
        // Model editing with the model-and-support highlight, so supports take the model colours
        // of an extruder.
        m_scene->m_renderMode = graph::_RM_MODEL;
        m_scene->m_highlightType = graph::_HT_MODEL_SUPPORT;
        m_mesh = square();
        m_model = std::make_shared<MeshModel>(m_mesh);
        m_model->setExtruder(graph::_ET_RIGHT);
        m_root = supportAt(m_mesh, -0.5f);
        m_child = supportAt(m_mesh, 0.5f);
        attach(m_root, m_child);
        m_root->setParentModel(m_model, true);
        m_model->addSupport(m_root);
    }

    // Releases the framebuffer, then requires that no draw left an OpenGL error behind.
    void TearDown() override
    {
        m_target.release();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }


    void clear() const { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

    // Members are constructed before SetUp runs and destroyed in reverse order, so the guard saves
    // the scene before SetUp changes it and restores it after everything else is gone.
    const SceneStateGuard m_guard;
    gltest::OrthoTarget m_target;
    Scene* m_scene = nullptr;
    std::shared_ptr<zqmesh::Mesh> m_mesh;
    std::shared_ptr<MeshModel> m_model;
    SupportPtr m_root;
    SupportPtr m_child;
};

// Covers the whole [-1, 1]^2 view and heights 0..2, enclosing the squares at z = 1.
const zqmesh::AABB kSceneBox(Vector3(-1, -1, 0), Vector3(1, 1, 2));

}  // namespace

// Hiding a support must hide its branch too, both in the normal pass and in renderForImage.
TEST_F(SupportDraw, HiddenSupportHidesItsBranches)
{
    struct Case {
        const char* name;
        bool rootVisible;
        bool childVisible;
        bool forImage;
    } cases[] = {
        {"all visible", true, true, false},
        {"branch hidden", true, false, false},
        {"root hidden", false, true, false},
        {"all visible, image", true, true, true},
        {"branch hidden, image", true, false, true},
        {"root hidden, image", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        // Visibility is set every iteration because the fixture's supports keep the state of the
        // previous case.
        c.rootVisible ? m_root->show() : m_root->hide();
        c.childVisible ? m_child->show() : m_child->hide();
        if (c.forImage)
            m_root->renderForImage();
        else
            m_root->render(graph::_MRM_NORMAL, kSceneBox, graph::_CT_NONE, FLT_MAX, 1.0f,
                           graph::_ET_NONE);
        // The view maps x to (x + 1) * 32 pixels, so x = -0.5 lands on column 16 and x = 0.5 on
        // column 48.
        EXPECT_EQ(drawn(pixel(16, 32)), c.rootVisible);
        EXPECT_EQ(drawn(pixel(48, 32)), c.rootVisible && c.childVisible);
        EXPECT_FALSE(drawn(pixel(32, 32)));  // between the two pieces
    }
}

// The extruder given to render colours the root only; the branch is drawn with its model's
// extruder.
TEST_F(SupportDraw, BranchesTakeTheirModelsExtruderColour)
{
    // The root is drawn for the left extruder (bluish); its branch falls back to
    // the model's right extruder (grey).
    ColorManager* colors = Singleton<ColorManager>::instance();
    colors->setModelColor(graph::_ET_LEFT, Color{0.2f, 0.2f, 0.7f, 1.0f});
    colors->setModelColor(graph::_ET_RIGHT, Color{0.5f, 0.5f, 0.5f, 1.0f});
    m_root->render(graph::_MRM_NORMAL, kSceneBox, graph::_CT_NONE, FLT_MAX, 1.0f,
                   graph::_ET_LEFT);
    const Pixel root = pixel(16, 32);
    const Pixel branch = pixel(48, 32);
    ASSERT_TRUE(drawn(root));
    ASSERT_TRUE(drawn(branch));
    // Under the white light, blue 0.7 against red 0.2 gives a gap of roughly 0.5 * 255, well over
    // 40. The grey branch has equal channels, so their difference stays within rounding.
    EXPECT_GT(root[2] - root[0], 40);
    EXPECT_LE(std::abs(branch[2] - branch[0]), 2);
}

// Clipped shaded passes and the translucent mode must blend without writing depth. Normal and
// graded passes, and shaded ones without a clip, must stay opaque.
TEST_F(SupportDraw, ClippedShadedPassIsTranslucent)
{
    struct Case {
        const char* name;
        graph::ModelRenderMode mode;
        graph::ClipType clip;
        bool translucent;
    } cases[] = {
        {"shaded", graph::_MRM_SHADED, graph::_CT_NONE, false},
        {"shaded, clipped above", graph::_MRM_SHADED, graph::_CT_ABOVE, true},
        {"shaded, clipped below", graph::_MRM_SHADED, graph::_CT_BELOW, true},
        {"translucent", graph::_MRM_TRANSLUCENT, graph::_CT_NONE, true},
        {"normal, clipped above", graph::_MRM_NORMAL, graph::_CT_ABOVE, false},
        {"graded", graph::_MRM_GRADUAL, graph::_CT_NONE, false},
    };

    // Opaque reference of the same piece.
    m_root->render(graph::_MRM_NORMAL, kSceneBox, graph::_CT_NONE, FLT_MAX, 1.0f,
                   graph::_ET_NONE);
    const Pixel opaque = pixel(16, 32);
    ASSERT_TRUE(drawn(opaque));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        // Clip heights that keep the whole piece: below it for "above", over it for "below".
        const float clipHeight = c.clip == graph::_CT_BELOW ? 5.0f : -5.0f;
        m_root->render(c.mode, kSceneBox, c.clip, clipHeight, 0.3f, graph::_ET_NONE);
        const Pixel p = pixel(16, 32);
        ASSERT_TRUE(drawn(p));
        if (c.translucent) {
            // A depth still at the cleared 1.0 means the square wrote no depth.
            EXPECT_FLOAT_EQ(depth(16, 32), 1.0f);  // no depth writes
            if (c.clip != graph::_CT_NONE) {  // the shader applies the alpha when clipping
                // Over the black background an alpha of 0.3 leaves well under half the opaque
                // brightness.
                EXPECT_LT(p[0] + p[1] + p[2], (opaque[0] + opaque[1] + opaque[2]) / 2);
            }
        } else {
            EXPECT_LT(depth(16, 32), 1.0f);
        }
        // The bracket restores the caller's state.
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        // Every case checks that blending is off and depth writes are back on after the draw.
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_TRUE(mask);
        GLint stack = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &stack);
        EXPECT_EQ(stack, 2);  // ours from SetUp only
    }
}

// Moving the root must move its drawn pieces: after one unit in x, the square shows at column 48
// and not at 16.
TEST_F(SupportDraw, PiecesFollowTheSupportPlacement)
{
    m_child->hide();
    m_root->translate(Vector3(1, 0, 0));  // from x = -0.5 to x = 0.5
    m_root->render(graph::_MRM_NORMAL, kSceneBox, graph::_CT_NONE, FLT_MAX, 1.0f,
                   graph::_ET_NONE);
    EXPECT_FALSE(drawn(pixel(16, 32)));
    EXPECT_TRUE(drawn(pixel(48, 32)));
}

// Several supports, and duplicates of them, built on one template mesh share its single vertex
// buffer, and a duplicate's render mesh points at the same mesh object.
TEST(SupportTemplateMeshTest, VertexBufferIsUploadedOncePerTemplate)
{
    const std::shared_ptr<zqmesh::Mesh> mesh = square();
    ASSERT_TRUE(mesh->m_drawBuffers.empty());
    const SupportPtr first = supportAt(mesh, 0);
    ASSERT_FALSE(mesh->m_drawBuffers.empty());
    const std::vector<uint32_t> names = mesh->m_drawBuffers;
    ASSERT_EQ(1u, names.size());
    // The Qt function table is used because glIsBuffer is not declared in the plain GL header.
    EXPECT_TRUE(QOpenGLContext::currentContext()->functions()->glIsBuffer(names[0]));

    const SupportPtr second = supportAt(mesh, 1);
    // A duplicate must reuse the buffer rather than upload another one; the next check compares
    // the buffer names.
    const SupportPtr copy = first->duplicate(nullptr, nullptr);
    EXPECT_EQ(mesh->m_drawBuffers, names);
    EXPECT_EQ(copy->renderMeshes()[0].renderMesh.m_mesh, mesh);
}
