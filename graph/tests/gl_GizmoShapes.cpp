// Gizmo shapes drawn for real: what they put on screen, where their lines go
// (read back through feedback mode), ring picking and the mouse-to-angle path
// through the matrices a ring captures when drawn.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "AngleArc.h"
#include "Arrow.h"
#include "AxisArrow.h"
#include "Circle.h"
#include "GlTestUtil.h"
#include "Math.h"
#include "PublicFunc.h"
#include "RotateCircle.h"
#include "ScaleBox.h"
#include "Scene.h"
#include "Singleton.h"
#include "VisualTriangle.h"
#include "base/Matrix4.h"

using gltest::finite;
using graph::AngleShape;
using graph::Arrow;
using graph::AxisArrow;
using graph::Circle;
using graph::RotateCircle;
using graph::ScaleBox;
using graph::Scene;
using graph::Singleton;
using graph::VisualTriangle;
using zqmesh::Math;
using zqmesh::Matrix4;
using zqmesh::Ray;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// Side of the square render target in pixels; with kHalf this is one pixel per millimetre, so
// under the identity view the scene origin lands on window pixel (100, 100).
constexpr int kViewSize = 200;
// Half the visible width in millimetres: one pixel per millimetre.
constexpr double kHalf = 100.0;
// Near and far planes of glOrtho sit at ±1000 along z; feedback() relies on this value to turn
// window depth back into scene z.
constexpr double kViewDepth = 1000.0;

// One line primitive read back from feedback mode, both ends in scene coordinates.
struct Segment {
    Vector3 a, b;
};

// Lines keep their two ends together, while polygon vertices are gathered into one flat list with
// no boundaries between polygons, so tests can only ask where polygon vertices lie.
struct Feedback {
    std::vector<Segment> lines;
    std::vector<Vector3> polygonVertices;
};

float distance(const Vector3& a, const Vector3& b) { return (a - b).length(); }

// Point on a circle of `radius` in the x-y plane, counter-clockwise from +x; for example
// onCircle(40, 90) is (0, 40, 0) up to float rounding.
Vector3 onCircle(float radius, float degrees)
{
    const float a = degrees * Math::pi / 180.0f;
    return Vector3(radius * std::cos(a), radius * std::sin(a), 0.0f);
}

Matrix4 lookAt(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    Matrix4 m;
    m.lookAt(eye, target, up);
    return m;
}

// Square target with depth, the scene's viewport matching it, and an
// orthographic projection of kHalf millimetres each way.
class GizmoShapesGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Whatever earlier tests left behind is put back afterwards; the
        // shapes start from the default state they meet in the scene.
        ASSERT_TRUE(m_target.bind(kViewSize, kViewSize));

        // The scene's viewport is saved and then set to the whole target, so it matches the
        // glViewport call below; TearDown copies the saved values back.
        Scene* scene = Singleton<Scene>::instance();
        std::copy(scene->m_viewport, scene->m_viewport + 4, m_savedViewport);
        const int viewport[4] = {0, 0, kViewSize, kViewSize};
        std::copy(viewport, viewport + 4, scene->m_viewport);

        glViewport(0, 0, kViewSize, kViewSize);
        // Lighting, depth, blending and the rest are off so that shapes draw in flat colours; the
        // first test checks exact RGB values and that lighting and depth testing are still off
        // after each shape.
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glDepthRange(0.0, 1.0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // x and y from -100 to 100 cover the 200 pixels, so one millimetre maps to one pixel; z is
        // kept from -1000 to 1000.
        glOrtho(-kHalf, kHalf, -kHalf, kHalf, -kViewDepth, kViewDepth);
        // Copied once here so windowOf and the pick calls use the same projection as GL.
        glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
        glMatrixMode(GL_MODELVIEW);
        setView(Matrix4());
    }

    void TearDown() override
    {
        std::copy(m_savedViewport, m_savedViewport + 4, Singleton<Scene>::instance()->m_viewport);
        m_target.release();
    }

    // Keeps m_view and the GL modelview matrix in step, since windowOf and the pick calls read
    // m_view while rendering uses GL's matrix; tests call render() after setView so the ring sees
    // the new view.
    void setView(const Matrix4& view)
    {
        m_view = view;
        double m[16];
        graph::PublicFunc::toGLMatrix(view, m);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(m);
    }

    // Window position of a scene point under the current view.
    Vector2 windowOf(const Vector3& p) const
    {
        double mv[16];
        graph::PublicFunc::toGLMatrix(m_view, mv);
        const int viewport[4] = {0, 0, kViewSize, kViewSize};
        double x = 0, y = 0, z = 0;
        // Uses the same matrices and viewport that drawing uses; with the identity view, (40, 0,
        // 0) projects to window (140, 100).
        gluProject(p.x, p.y, p.z, mv, m_projection, viewport, &x, &y, &z);
        return Vector2(static_cast<float>(x), static_cast<float>(y));
    }

    void clear()
    {
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    std::vector<unsigned char> pixels()
    {
        // Finishes all drawing before the colour buffer is read back.
        glFinish();
        return gltest::readRgba(kViewSize, kViewSize);
    }

    // Scene coordinates of what `draw` sends down, identity view assumed.
    Feedback feedback(const std::function<void()>& draw)
    {
        // 65536 floats; if the draw overflows this, glRenderMode returns a negative count, which
        // the EXPECT_GE below reports.
        std::vector<GLfloat> buffer(1 << 16);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        // In feedback mode nothing is rasterised, and each vertex comes back in window
        // coordinates.
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint count = glRenderMode(GL_RENDER);
        EXPECT_GE(count, 0) << "feedback buffer overflow";

        auto vertex = [&](GLint& i) {
            // Undoes the viewport and ortho mapping: x = buffer / 200 * 200 - 100, so window x 140
            // gives scene x 40. This inversion is only right under the identity view.
            const float x = buffer[i] / kViewSize * 2.0f * kHalf - kHalf;
            const float y = buffer[i + 1] / kViewSize * 2.0f * kHalf - kHalf;
            // glOrtho with near -1000 and far 1000 gives ndc z = -z / 1000 and depth d = (ndc + 1)
            // / 2, so z = -(2d - 1) * 1000; scene z 30 gives d = 0.485 and back to 30.
            const float z = -(2.0f * buffer[i + 2] - 1.0f) * kViewDepth;
            i += 3;
            return Vector3(x, y, z);
        };
        Feedback out;
        for (GLint i = 0; i < count;) {
            // Tokens are stored as floats in the buffer, followed by their data.
            const GLint token = static_cast<GLint>(buffer[i++]);
            if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                const Vector3 a = vertex(i);
                const Vector3 b = vertex(i);
                out.lines.push_back(Segment{a, b});
            } else if (token == GL_POLYGON_TOKEN) {
                // A polygon token is followed by its vertex count, then that many vertices.
                const GLint n = static_cast<GLint>(buffer[i++]);
                for (GLint k = 0; k < n; ++k)
                    out.polygonVertices.push_back(vertex(i));
            } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
                       token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
                // Each of these tokens carries one vertex, which is read and discarded to keep the
                // index in step.
                vertex(i);
            } else if (token == GL_PASS_THROUGH_TOKEN) {
                // A pass-through token carries one value.
                ++i;
            } else {
                // An unknown token means the index is no longer on a token boundary, so parsing
                // stops instead of reading data as tokens.
                ADD_FAILURE() << "unknown feedback token " << token;
                break;
            }
        }
        return out;
    }

    Matrix4 m_view;
    double m_projection[16] = {};
    // The viewport handed to the pick calls, the same rectangle SetUp gives glViewport and the
    // scene.
    const int m_viewport[4] = {0, 0, kViewSize, kViewSize};

private:
    gltest::Target m_target;
    // Scene viewport as found before SetUp; TearDown restores it.
    int m_savedViewport[4] = {};
};

}  // namespace

// Each shape is drawn hidden and then shown on a cleared target. The hidden draw must leave every
// byte zero; the shown draw must light over 50 pixels, in one exact colour where the case says so,
// and leave stacks, lighting, depth test and the error flag as they were.
TEST_F(GizmoShapesGl, EachShapeDrawsOnlyWhenShownAndRestoresState)
{
    Arrow arrow(30.0);
    arrow.m_rotation = Vector3(0, 90, 0);
    arrow.m_color = graph::Color{1, 1, 0, 1};
    arrow.m_highlightColor = graph::Color{0, 1, 0, 1};

    AxisArrow axisArrow(Vector3(30, 20, 0), Vector3(-10, -10, 0));
    axisArrow.m_dragging = true;

    AngleShape angle(40.0f, 90.0f);
    angle.m_color = graph::Color{0, 1, 1, 1};

    Circle circle(40.0f, 2.0f);
    circle.m_color = graph::Color{1, 0, 1, 1};

    RotateCircle rings(40.0f);
    // In the pick test a mask of 0 lets either the X or the Z ring be picked, while masks 1, 2 and
    // 4 restrict picking to single rings.
    rings.show(0);

    ScaleBox box(Vector3(-30, -30, -30), Vector3(30, 30, 30));

    VisualTriangle facet(Vector3(-40, -40, 0), Vector3(40, -40, 0), Vector3(0, 40, 0));

    const struct {
        const char* name;
        std::function<void(bool)> draw;
        bool checkColor;  // every lit pixel has this exact colour
        unsigned char rgb[3];
    } cases[] = {
        {"arrow", [&](bool on) { arrow.m_show = on; arrow.render(); }, true, {255, 255, 0}},
        {"highlighted arrow",
         [&](bool on) {
             arrow.m_show = on;
             arrow.m_highlight = true;
             arrow.render();
             // Highlight is cleared again so the flag does not outlive this case.
             arrow.m_highlight = false;
         },
         true,
         {0, 255, 0}},
        {"axis arrows", [&](bool on) { axisArrow.m_dragging = on; axisArrow.render(); }, false, {}},
        {"angle", [&](bool on) { angle.m_show = on; angle.render(); }, true, {0, 255, 255}},
        {"ring", [&](bool on) { circle.m_show = on; circle.render(); }, true, {255, 0, 255}},
        {"three rings",
         [&](bool on) {
             if (on)
                 rings.show(0);
             else
                 rings.hide();
             rings.render();
         },
         false,
         {}},
        {"scale box", [&](bool on) { box.m_show = on; box.render(); }, true, {255, 255, 255}},
        {"facet", [&](bool on) { facet.m_show = on; facet.render(); }, true, {255, 0, 0}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Depths are taken before each case, so a shape that leaves a push without its matching
        // pop fails the checks below.
        GLint matrixDepth = 0, attribDepth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &matrixDepth);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribDepth);

        clear();
        c.draw(false);
        const std::vector<unsigned char> hidden = pixels();
        // The clear colour is 0, 0, 0, 0, so every channel including alpha must stay zero when the
        // shape is hidden.
        EXPECT_TRUE(std::all_of(hidden.begin(), hidden.end(), [](unsigned char v) { return v == 0; }));

        clear();
        c.draw(true);
        const std::vector<unsigned char> shown = pixels();
        int lit = 0, wrong = 0;
        for (int i = 0; i < kViewSize * kViewSize; ++i) {
            const unsigned char* p = &shown[4 * i];
            // A pixel counts as lit if any colour channel is nonzero; alpha is ignored.
            if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                continue;
            ++lit;
            if (c.checkColor && (p[0] != c.rgb[0] || p[1] != c.rgb[1] || p[2] != c.rgb[2]))
                ++wrong;
        }
        EXPECT_GT(lit, 50);
        EXPECT_EQ(wrong, 0);

        GLint matrixAfter = 0, attribAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &matrixAfter);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribAfter);
        EXPECT_EQ(matrixAfter, matrixDepth);
        EXPECT_EQ(attribAfter, attribDepth);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        // glGetError also clears the flag, so one case's error cannot show up in the next.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(GizmoShapesGl, ScaleBoxDrawsTheTwelveEdgesOfItsBox)
{
    // Box from the origin to (10, 20, 30), well inside the ortho volume, so no edge is clipped and
    // feedback returns scene coordinates directly.
    ScaleBox box(Vector3(0, 0, 0), Vector3(10, 20, 30));
    const Feedback fb = feedback([&] { box.render(); });
    ASSERT_EQ(fb.lines.size(), 12u);

    std::vector<float> lengths;
    for (const Segment& s : fb.lines) {
        lengths.push_back(distance(s.a, s.b));
        for (const Vector3& v : {s.a, s.b}) {
            // Each end must be one of the eight corners, each coordinate matched to within 1e-3.
            const bool corner = (std::fabs(v.x) < 1e-3f || std::fabs(v.x - 10) < 1e-3f) &&
                                (std::fabs(v.y) < 1e-3f || std::fabs(v.y - 20) < 1e-3f) &&
                                (std::fabs(v.z) < 1e-3f || std::fabs(v.z - 30) < 1e-3f);
            EXPECT_TRUE(corner) << v.x << ", " << v.y << ", " << v.z;
        }
    }
    std::sort(lengths.begin(), lengths.end());
    // Four edges run along each axis: four of length 10, four of 20 and four of 30 once sorted.
    const float expected[12] = {10, 10, 10, 10, 20, 20, 20, 20, 30, 30, 30, 30};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(lengths[i], expected[i], 1e-3f) << i;
}

TEST_F(GizmoShapesGl, AxisArrowPointsFromTheOriginAlongTheMove)
{
    const Vector3 origin(5, -4, 3);
    const struct {
        const char* name;
        Vector3 offset;
        Vector3 direction;
    } cases[] = {
        {"+X", Vector3(12, 0, 0), Vector3(1, 0, 0)},  {"-X", Vector3(-12, 0, 0), Vector3(-1, 0, 0)},
        {"+Y", Vector3(0, 12, 0), Vector3(0, 1, 0)},  {"-Y", Vector3(0, -12, 0), Vector3(0, -1, 0)},
        {"+Z", Vector3(0, 0, 12), Vector3(0, 0, 1)},  {"-Z", Vector3(0, 0, -12), Vector3(0, 0, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Arguments are the move and then the origin, as in the first test's construction.
        AxisArrow arrows(c.offset, origin);
        arrows.m_dragging = true;
        const Feedback fb = feedback([&] { arrows.render(); });

        // The shaft: origin to 2 short of the tip.
        ASSERT_EQ(fb.lines.size(), 1u);
        // The tip is 12 from the origin, so a shaft ending 2 short of it ends at origin +
        // direction * 10.
        const Vector3 shaftEnd = origin + c.direction * 10.0f;
        const Segment& s = fb.lines.front();
        EXPECT_LT(distance(s.a, origin), 1e-3f);
        EXPECT_LT(distance(s.b, shaftEnd), 1e-3f);

        // The cone: nothing beyond the tip, 12 from the origin, and the tip is drawn.
        ASSERT_FALSE(fb.polygonVertices.empty());
        // Each cone vertex is projected onto the direction; the maximum must be exactly 12, which
        // means the cone reaches the tip and nothing goes beyond it.
        float furthest = -1e9f;
        for (const Vector3& v : fb.polygonVertices)
            furthest = std::max(furthest, (v - origin).dotProduct(c.direction));
        EXPECT_NEAR(furthest, 12.0f, 1e-3f);
    }
}

TEST_F(GizmoShapesGl, RingPickHitsTheTubeAndMissesTheHole)
{
    const struct {
        const char* name;
        Vector3 rotation;
        Ray ray;
        bool hit;
        float distance;
    } cases[] = {
        {"flat ring, through the tube", Vector3(0, 0, 0),
         Ray(Vector3(40, 0, 100), Vector3(0, 0, -1)), true, 99.5f},
        {"flat ring, through the centre", Vector3(0, 0, 0),
         Ray(Vector3(0, 0, 100), Vector3(0, 0, -1)), false, 0.0f},
        {"flat ring, inside the hole", Vector3(0, 0, 0),
         Ray(Vector3(39, 0, 100), Vector3(0, 0, -1)), false, 0.0f},
        {"flat ring, outside", Vector3(0, 0, 0), Ray(Vector3(41, 0, 100), Vector3(0, 0, -1)),
         false, 0.0f},
        // Turned about -y: the ring stands in the y-z plane.
        {"standing ring, through the tube", Vector3(0, -90, 0),
         Ray(Vector3(100, 0, 40), Vector3(-1, 0, 0)), true, 99.5f},
        {"standing ring, through the centre", Vector3(0, -90, 0),
         Ray(Vector3(100, 0, 0), Vector3(-1, 0, 0)), false, 0.0f},
        {"standing ring, where the flat one is", Vector3(0, -90, 0),
         Ray(Vector3(40, 0, 100), Vector3(0, 0, -1)), false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ring of radius 40 with a tube of 0.5; a ray from z = 100 at x = 40 first meets the tube
        // at z = 0.5, so the expected distance is 99.5. Rays at x = 39 and x = 41 pass a full unit
        // away from the centre line of the tube, and miss.
        Circle ring(40.0f, 0.5f);
        ring.m_rotation = c.rotation;
        const std::pair<bool, float> hit = ring.pointPick(c.ray);
        EXPECT_EQ(hit.first, c.hit);
        if (c.hit) {
            EXPECT_NEAR(hit.second, c.distance, 0.02f);
        }
    }
}

TEST_F(GizmoShapesGl, RotateCirclePicksTheNearestShownRing)
{
    // One ray through a point of the X ring (standing in the y-z plane) and
    // then a point of the Z ring, clear of the Y ring; rings at `centre`.
    const Vector3 centre(10, -5, 3);
    // y² + z² = 400 + 1200 = 1600, so this point is at radius 40 in the y-z plane, on the X ring.
    // onZ is the matching point in the x-y plane; both have y = 20, so the line between them stays
    // clear of the Y ring, which lies in the x-z plane.
    const Vector3 onX(0, 20, 40 * std::sqrt(0.75f));
    const Vector3 onZ(40 * std::sqrt(0.75f), 20, 0);
    Vector3 dir = onZ - onX;
    dir.normalise();

    const struct {
        const char* name;
        bool fromXSide;
        int mask;
        int axis;
    } cases[] = {
        {"X ring first", true, 0, 1},
        {"Z ring first", false, 0, 4},
        {"X ring hidden", true, 4, 4},
        {"only Y shown", true, 2, 0},
        {"X and Y shown", false, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The eye sits 200 back along the ray from the first point it should meet: before onX from
        // the X side, or beyond onZ looking back from the Z side. The target lies on the line of
        // sight through the window centre, where the pick happens.
        const Vector3 eye = c.fromXSide ? centre + onX - dir * 200.0f : centre + onZ + dir * 200.0f;
        const Vector3 target = c.fromXSide ? centre + onX : centre + onZ;
        const Matrix4 view = lookAt(eye, target, Vector3(0, 1, 0));

        RotateCircle rings(40.0f);
        rings.setPosition(centre);
        rings.show(c.mask);
        // Cleared so the check below shows whether pointPick itself sets the flag.
        rings.m_needRerender = false;
        const int axis =
            rings.pointPick(Vector2(kViewSize / 2, kViewSize / 2), view, m_projection, m_viewport);
        EXPECT_EQ(axis, c.axis);
        EXPECT_EQ(rings.getRotateAxis(), c.axis);
        // A rerender is flagged only when a ring was hit.
        EXPECT_EQ(rings.isNeedRerender(), c.axis != 0);
    }

    RotateCircle hidden(40.0f);
    hidden.initRotateAxis();
    // No ring is shown and the stored axis is set to 2; a pick that misses returns 0 and leaves
    // the stored axis at 2.
    hidden.m_pickedAxis = 2;
    EXPECT_EQ(hidden.pointPick(Vector2(kViewSize / 2, kViewSize / 2), Matrix4(), m_projection, m_viewport), 0);
    EXPECT_EQ(hidden.getRotateAxis(), 2);
}

TEST_F(GizmoShapesGl, MouseOnADrawnRingGivesItsAngleAndPoint)
{
    // A flat ring seen from above and a standing ring (turned about -y) seen
    // from +x; the mouse over a scene point of each ring.
    const struct {
        const char* name;
        Vector3 rotation;
        Matrix4 view;
        Vector3 scenePoint;
        float degrees;
    } cases[] = {
        {"flat, right", Vector3(0, 0, 0), Matrix4(), Vector3(40, 0, 0), 0.0f},
        {"flat, left", Vector3(0, 0, 0), Matrix4(), Vector3(-40, 0, 0), 180.0f},
        {"flat, bottom", Vector3(0, 0, 0), Matrix4(), Vector3(0, -40, 0), -90.0f},
        {"flat, at 350", Vector3(0, 0, 0), Matrix4(), onCircle(40, 350), 350.0f},
        // Half way to the ring still points at it.
        {"flat, inside at 135", Vector3(0, 0, 0), Matrix4(), onCircle(20, 135), 135.0f},
        {"standing, top", Vector3(0, -90, 0),
         lookAt(Vector3(100, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 1)), Vector3(0, 0, 40), 0.0f},
        {"standing, +y", Vector3(0, -90, 0),
         lookAt(Vector3(100, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 1)), Vector3(0, 40, 0), 90.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The view is set before render so the ring is drawn under the view each case projects
        // with.
        setView(c.view);
        Circle ring(40.0f, 0.5f);
        ring.m_rotation = c.rotation;
        clear();
        ring.render();

        // Seeded with junk so the check below proves the call wrote the point.
        Vector3 point(1, 2, 3);
        float degrees = -1.0f;
        ring.getIntersectPointAndDegree(windowOf(c.scenePoint), point, degrees);
        EXPECT_NEAR(degrees, c.degrees, 0.5f);
        // The expected point is the mouse's scene point pushed out to radius 40; onCircle(20, 135)
        // becomes onCircle(40, 135).
        Vector3 expected = c.scenePoint;
        expected.normalise();
        expected = expected * 40.0f;
        EXPECT_LT(distance(point, expected), 0.3f) << point.x << ", " << point.y << ", " << point.z;
    }
}

TEST_F(GizmoShapesGl, DragAcrossZeroKeepsCountingTheTurn)
{
    // A thick tube, so that the whole-pixel pick ray surely meets it.
    RotateCircle rings(40.0f);
    rings.setSize(3.0f);
    rings.show(0);
    clear();
    rings.render();
    const Vector2 start = windowOf(onCircle(40, 10));
    // Under the top-down view the flat ring is picked as axis 4, the Z ring.
    ASSERT_EQ(rings.pointPick(start, m_view, m_projection, m_viewport), 4);

    Vector3 point;
    // The drag starts at 10 degrees: the arc shape is turned to the start angle and sweeps nothing
    // yet.
    EXPECT_NEAR(rings.setBeginAngleArc(start, point), 10.0f, 0.5f);
    EXPECT_NEAR(rings.m_angleShape.m_rotation.z, 10.0f, 0.5f);
    EXPECT_DOUBLE_EQ(rings.m_angleShape.m_degree, 0.0);

    const struct {
        float raw, unwrapped, sweep;
    } moves[] = {{90, 90, 80}, {180, 180, 170}, {270, 270, 260}, {350, 350, 340}, {20, 380, 10}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.raw);
        const float a = rings.setEndAngleArc(windowOf(onCircle(40, m.raw)), point);
        EXPECT_NEAR(a, m.unwrapped, 0.5f);
        EXPECT_NEAR(rings.m_currentAngle, m.unwrapped, 0.5f);
        EXPECT_NEAR(rings.m_angleShape.m_degree, m.sweep, 0.5f);
        EXPECT_LT(distance(point, onCircle(40, m.raw)), 0.3f);
    }
}

// Seen exactly edge-on, the mouse ray runs parallel to the ring's plane: the
// crossing used to be a division by zero whose NaN angle went on into the
// rotation of the models.
TEST_F(GizmoShapesGl, EdgeOnRingSendsNaNAngleToTheRotation)
{
    RotateCircle rings(40.0f);
    rings.setSize(3.0f);
    rings.show(4);
    clear();
    rings.render();
    ASSERT_EQ(rings.pointPick(windowOf(onCircle(40, 10)), m_view, m_projection, m_viewport), 4);
    Vector3 point;
    rings.setBeginAngleArc(windowOf(onCircle(40, 10)), point);
    // A drag to 60 degrees under the top view gives the state the edge-on moves must preserve.
    ASSERT_NEAR(rings.setEndAngleArc(windowOf(onCircle(40, 60)), point), 60.0f, 0.5f);
    const float turned = rings.m_currentAngle;
    const Vector3 lastPoint = point;
    const double sweep = rings.m_angleShape.m_degree;

    // Side view: the Z ring's plane holds the line of sight.
    setView(lookAt(Vector3(0, -200, 0), Vector3(0, 0, 0), Vector3(0, 0, 1)));
    clear();
    rings.render();

    // Mouse positions are taken in the x-z plane, which faces this view.
    const Vector3 mice[] = {Vector3(0, 0, 0), Vector3(25, 0, 0), Vector3(-30, 0, 12),
                            Vector3(10, 0, -40)};
    for (const Vector3& m : mice) {
        SCOPED_TRACE(testing::Message() << m.x << ", " << m.z);
        const Vector2 pos = windowOf(m);

        // With the ring seen edge-on, the angle, the current angle, the point and the sweep must
        // all stay as the last good move left them, with no NaN.
        const float a = rings.setEndAngleArc(pos, point);
        EXPECT_TRUE(std::isfinite(a));
        EXPECT_FLOAT_EQ(a, turned);
        EXPECT_FLOAT_EQ(rings.m_currentAngle, turned);
        EXPECT_EQ(point, lastPoint);
        EXPECT_DOUBLE_EQ(rings.m_angleShape.m_degree, sweep);

        // The Z ring inside the set is queried directly. Its plane crossing must be finite, and
        // the angle query must leave both of its outputs untouched.
        Circle& ring = rings.m_zCircle;
        EXPECT_TRUE(finite(ring.getIntersectPointOnPlane(pos)));
        Vector3 ringPoint(1, 2, 3);
        float degrees = 77.0f;
        ring.getIntersectPointAndDegree(pos, ringPoint, degrees);
        EXPECT_EQ(ringPoint, Vector3(1, 2, 3));
        EXPECT_FLOAT_EQ(degrees, 77.0f);
    }

    // Back on top the ring answers again.
    setView(Matrix4());
    clear();
    rings.render();
    EXPECT_NEAR(rings.setEndAngleArc(windowOf(onCircle(40, 90)), point), 90.0f, 0.5f);
}

TEST_F(GizmoShapesGl, RingNeverDrawnGivesNoAngle)
{
    // No matrices captured yet: nothing to unproject with.
    Circle ring(40.0f, 0.5f);
    Vector3 point(1, 2, 3);
    float degrees = 5.0f;
    // Under the identity view, window (150, 100) would be scene (50, 0), but the ring has captured
    // no matrices. Both outputs must keep their seeded values, and the plane crossing must still
    // be finite.
    ring.getIntersectPointAndDegree(Vector2(150, 100), point, degrees);
    EXPECT_EQ(point, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(degrees, 5.0f);
    EXPECT_TRUE(finite(ring.getIntersectPointOnPlane(Vector2(150, 100))));
}
