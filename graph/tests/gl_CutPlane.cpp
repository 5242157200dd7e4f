// Cut disc size, placement, picking and drawing; sizing the disc compiles its
// display lists, so every test here needs the shared OpenGL context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ColorManager.h"
#include "GlTestUtil.h"
#include "MatrixChecks.h"
#include "CutPlane.h"
#include "Scene.h"
#include "Singleton.h"
#include "base/AABB.h"
#include "base/Mesh.h"

using graph::Color;
using graph::ColorManager;
using graph::CutPlane;
using graph::PickInfo;
using graph::Scene;
using graph::Singleton;
using zqmesh::AABB;
using zqmesh::Ray;
using zqmesh::Vector3;

namespace {

// The box: a 20 mm cube on the plate at the origin.
const AABB kBox(Vector3(0.0f, 0.0f, 0.0f), Vector3(20.0f, 20.0f, 20.0f));
const float kBoxRadius = std::sqrt(300.0f) + 5.0f;

using testutil::expectNear;

bool pickDown(const CutPlane& plane, float x, float y, PickInfo& info)
{
    return plane.pointPick(info, Ray(Vector3(x, y, 100.0f), Vector3(0.0f, 0.0f, -1.0f)));
}

}  // namespace

TEST(CutPlaneSize, DiscReachesFiveMillimetresPastTheBoxCorners)
{
    CutPlane plane(Vector3(0.0f, 0.0f, 1.0f), -5.0f);
    plane.setCutAABB(kBox);
    EXPECT_NEAR(22.3205f, plane.m_radius, 1e-4f);
    EXPECT_EQ(Vector3(10.0f, 10.0f, 10.0f), plane.m_center);
    ASSERT_TRUE(plane.m_disc.m_mesh);
    const AABB& disc = plane.m_disc.m_mesh->m_aabb;
    EXPECT_NEAR(kBoxRadius, disc.max.x, 1e-4f);
    EXPECT_NEAR(0.0f, disc.min.z, 1e-6f);
    EXPECT_NEAR(0.2f, disc.max.z, 1e-6f);

    // The rim is where the radius says (a vertex of the disc lies on +x).
    plane.updateTransform();
    PickInfo info;
    EXPECT_TRUE(pickDown(plane, 10.0f + kBoxRadius - 0.05f, 10.0f, info));
    EXPECT_FALSE(pickDown(plane, 10.0f + kBoxRadius + 0.05f, 10.0f, info));

    // A flat box still gets a disc of at least 5 mm.
    plane.setCutAABB(AABB(Vector3(3.0f, 4.0f, 0.0f), Vector3(3.0f, 4.0f, 0.0f)));
    EXPECT_NEAR(5.0f, plane.m_radius, 1e-6f);
    EXPECT_EQ(Vector3(3.0f, 4.0f, 0.0f), plane.m_center);
}

TEST(CutPlaneSize, MeshIsRebuiltOnlyForARealSizeChange)
{
    Scene scene;
    CutPlane plane(Vector3(0.0f, 0.0f, 1.0f), -5.0f);
    scene.setCutPlane(&plane);
    plane.setCutAABB(kBox);
    const std::shared_ptr<zqmesh::Mesh> first = plane.m_disc.m_mesh;

    // Half diagonal about 0.00014 longer: same mesh, new centre, still moved.
    plane.m_needUpdateTransform = false;
    scene.m_updateType = graph::_UT_NONE;
    plane.setCutAABB(AABB(Vector3(0.0f, 0.0f, 0.0f), Vector3(20.0f, 20.0f, 20.0005f)));
    EXPECT_EQ(first, plane.m_disc.m_mesh);
    EXPECT_NEAR(kBoxRadius, plane.m_radius, 1e-6f);
    EXPECT_NEAR(10.00025f, plane.m_center.z, 1e-6f);
    EXPECT_TRUE(plane.m_needUpdateTransform);
    EXPECT_EQ(graph::_UT_CUT_PLANE, scene.m_updateType);

    // About 0.003 longer: a new disc.
    plane.setCutAABB(AABB(Vector3(0.0f, 0.0f, 0.0f), Vector3(20.0f, 20.0f, 20.01f)));
    EXPECT_NE(first, plane.m_disc.m_mesh);
    EXPECT_NEAR(kBoxRadius + 0.00289f, plane.m_radius, 1e-4f);
    EXPECT_NEAR(plane.m_radius, plane.m_disc.m_mesh->m_aabb.max.x, 1e-4f);
    scene.setCutPlane(nullptr);
}

namespace {

struct Placement {
    const char* name;
    Vector3 normal;  // not necessarily unit length
    float d;
    Vector3 foot;  // point of the plane nearest to the box centre (10, 10, 10)
};

// Planes along each axis, one facing down, one oblique and not normalised.
const Placement kPlacements[] = {
    {"along z", Vector3(0.0f, 0.0f, 1.0f), -5.0f, Vector3(10.0f, 10.0f, 5.0f)},
    {"along x", Vector3(1.0f, 0.0f, 0.0f), -10.0f, Vector3(10.0f, 10.0f, 10.0f)},
    {"along y", Vector3(0.0f, 1.0f, 0.0f), -3.0f, Vector3(10.0f, 3.0f, 10.0f)},
    {"facing down", Vector3(0.0f, 0.0f, -1.0f), 5.0f, Vector3(10.0f, 10.0f, 5.0f)},
    {"oblique", Vector3(1.0f, 1.0f, 1.0f), -15.0f, Vector3(5.0f, 5.0f, 5.0f)},
};

// A unit vector across the normal, to aim off the disc's middle.
Vector3 across(const Vector3& n)
{
    const Vector3 other = std::fabs(n.x) < 0.9f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
    return n.crossProduct(other).normalisedCopy();
}

}  // namespace

TEST(CutPlanePlacement, DiscFacesTheNormalWithItsMiddleOverThePlanePoint)
{
    for (const Placement& c : kPlacements) {
        SCOPED_TRACE(c.name);
        CutPlane plane(c.normal, c.d);
        plane.setCutAABB(kBox);
        plane.updateTransform();
        const zqmesh::Matrix4& m = plane.m_transform;

        // The disc's middle (0, 0, 0.1) lands 0.1 above the plane point.
        expectNear(c.foot + Vector3(0.0f, 0.0f, 0.1f), m * Vector3(0.0f, 0.0f, 0.1f), 1e-4f);
        // Its axis turns onto the normal, with no scale.
        expectNear(c.normal.normalisedCopy(), m.linear() * Vector3(0.0f, 0.0f, 1.0f), 1e-5f);
        EXPECT_NEAR(1.0f, m.determinant(), 1e-5f);
    }
}

// The disc reported the hit in its own coordinates (centred on the origin,
// lying on z = 0..0.2) instead of where it is in the scene.
TEST(CutPlanePick, PickReportsDiscCoordinates)
{
    for (const Placement& c : kPlacements) {
        SCOPED_TRACE(c.name);
        CutPlane plane(c.normal, c.d);
        plane.setCutAABB(kBox);
        plane.updateTransform();
        const Vector3 n = c.normal.normalisedCopy();
        const Vector3 aim = c.foot + across(n) * 6.0f;

        // From 100 mm out along the normal, straight back at the plane. The
        // face towards the normal lies 0.1 + 0.1 n.z past the plane point
        // along n (the disc is turned about its middle, not the plane point).
        PickInfo info;
        ASSERT_TRUE(plane.pointPick(info, Ray(aim + n * 100.0f, -n)));
        const float past = 0.1f + 0.1f * n.z;
        expectNear(aim + n * past, info.point, 1e-3f);
        expectNear(n, info.normal, 1e-5f);
        EXPECT_NEAR(100.0f - past, info.distance, 1e-3f);
    }
}

TEST(CutPlanePick, RayBesideOrAwayFromTheDiscMisses)
{
    CutPlane plane(Vector3(0.0f, 0.0f, 1.0f), -5.0f);
    plane.setCutAABB(kBox);
    plane.updateTransform();
    PickInfo info;
    info.distance = 3.0f;
    info.point = Vector3(1.0f, 2.0f, 3.0f);

    const Ray misses[] = {
        Ray(Vector3(10.0f + kBoxRadius + 1.0f, 10.0f, 100.0f), Vector3(0.0f, 0.0f, -1.0f)),
        Ray(Vector3(10.0f, 10.0f - kBoxRadius - 1.0f, 100.0f), Vector3(0.0f, 0.0f, -1.0f)),
        // Pointing away from a disc that lies behind the ray.
        Ray(Vector3(10.0f, 10.0f, 100.0f), Vector3(0.0f, 0.0f, 1.0f)),
        // Parallel to the disc, above it.
        Ray(Vector3(-100.0f, 10.0f, 6.0f), Vector3(1.0f, 0.0f, 0.0f)),
    };
    for (const Ray& ray : misses) {
        EXPECT_FALSE(plane.pointPick(info, ray));
        EXPECT_EQ(3.0f, info.distance);
        EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), info.point);
    }
}

namespace {

using gltest::Pixel;
using gltest::pixel;

// Draws into a 200 x 200 framebuffer seen from above: orthographic view of
// x, y in [-40, 60] (2 pixels a millimetre, scene (10, 10) at pixel 100),
// light 0 at its defaults (white, from +z), depth test on.
class CutPlaneDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedColors = *Singleton<ColorManager>::instance();
        m_scene.reset(new Scene);
        m_plane.setCutAABB(kBox);
        m_scene->setCutPlane(&m_plane);

        ASSERT_TRUE(m_target.bind(200, 200));
        m_target.setOrtho(-40, 60, -40, 60, -200, 200);
        glEnable(GL_LIGHT0);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(0, 0, 0, 1);
        clear();
    }

    void TearDown() override
    {
        m_target.release();
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
        m_scene->setCutPlane(nullptr);
        *Singleton<ColorManager>::instance() = m_savedColors;
    }

    static void clear()
    {
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void draw()
    {
        m_plane.render();
        glFinish();
    }

    static bool painted(const Pixel& p) { return gltest::drawn(p); }

    static int paintedPixels()
    {
        const std::vector<unsigned char> rgba = gltest::readRgba(200, 200);
        int count = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] || rgba[i + 1] || rgba[i + 2])
                ++count;
        return count;
    }

    static GLint stackDepth(GLenum which)
    {
        GLint depth = -1;
        glGetIntegerv(which, &depth);
        return depth;
    }

    ColorManager m_savedColors;
    std::unique_ptr<Scene> m_scene;
    CutPlane m_plane{Vector3(0.0f, 0.0f, 1.0f), -5.0f};
    gltest::OrthoTarget m_target;
};

}  // namespace

TEST_F(CutPlaneDraw, PaintsOnlyWhenShownInTheTableColours)
{
    ColorManager* colors = Singleton<ColorManager>::instance();
    colors->m_cutPlaneColor = Color{0.0f, 0.5f, 0.0f, 1.0f};
    colors->m_pickedCutPlaneColor = Color{0.0f, 0.0f, 0.75f, 1.0f};
    glEnable(GL_LIGHTING);

    m_plane.hide();
    draw();
    EXPECT_EQ(0, paintedPixels());

    // Lit head-on: diffuse plus the 0.2 scene ambient, 1.2 x the colour.
    m_plane.show();
    draw();
    const Pixel middle = pixel(100, 100);
    EXPECT_EQ(0, middle[0]);
    EXPECT_NEAR(153, middle[1], 2);
    EXPECT_EQ(0, middle[2]);
    // The disc covers a circle of about 22.3 mm around (10, 10), nothing beyond.
    EXPECT_TRUE(painted(pixel(100 + 43, 100)));
    EXPECT_FALSE(painted(pixel(100 + 46, 100)));
    EXPECT_FALSE(painted(pixel(100 + 33, 100 + 33)));

    clear();
    m_plane.setPicked(true);
    draw();
    const Pixel picked = pixel(100, 100);
    EXPECT_EQ(0, picked[0]);
    EXPECT_EQ(0, picked[1]);
    EXPECT_NEAR(230, picked[2], 2);

    clear();
    m_plane.hide();
    draw();
    EXPECT_EQ(0, paintedPixels());
}

TEST_F(CutPlaneDraw, DrawingPlacesTheDiscAfterAPlaneChange)
{
    // Moved to x = 29.75 and turned upright: seen from above a 0.2 mm strip
    // (x 29.65..29.85) across y 10 +- 22.3, which holds the centres of pixel
    // column 139 only.
    m_plane.update(Vector3(1.0f, 0.0f, 0.0f), -29.75f);
    draw();
    EXPECT_FALSE(m_plane.m_needUpdateTransform);
    EXPECT_FALSE(painted(pixel(100, 100)));
    EXPECT_FALSE(painted(pixel(138, 100)));
    EXPECT_TRUE(painted(pixel(139, 100)));
    EXPECT_TRUE(painted(pixel(139, 100 + 40)));
    EXPECT_FALSE(painted(pixel(140, 100)));
}

TEST_F(CutPlaneDraw, ZoomChangesTheDrawnThicknessButNotThePick)
{
    // Upright, facing x: seen from above its thickness runs across the view.
    m_plane.update(Vector3(1.0f, 0.0f, 0.0f), -10.0f);

    struct Case {
        float zoom;
        int columns;  // 0.2 mm / zoom at 2 pixels a millimetre
    };
    const Case cases[] = {{0.1f, 4}, {0.02f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        m_scene->m_scaleMatrix = zqmesh::Matrix4::scaling(Vector3(c.zoom, c.zoom, c.zoom));
        clear();
        draw();
        int first = -1, count = 0;
        for (int x = 0; x < 200; ++x) {
            if (painted(pixel(x, 100))) {
                if (first < 0)
                    first = x;
                ++count;
            }
        }
        EXPECT_NEAR(c.columns, count, 1);
        // It grows away from the plane: the near side stays at x = 9.9.
        EXPECT_NEAR(100, first, 1);

        PickInfo info;
        ASSERT_TRUE(m_plane.pointPick(info, Ray(Vector3(100.0f, 12.0f, 10.0f), Vector3(-1.0f, 0.0f, 0.0f))));
        EXPECT_NEAR(10.1f, info.point.x, 1e-4f);
        EXPECT_NEAR(89.9f, info.distance, 1e-3f);
    }
}

TEST_F(CutPlaneDraw, DiscWithoutMeshDrawsNothingAndKeepsTheStacks)
{
    CutPlane bare(Vector3(0.0f, 0.0f, 1.0f), -5.0f);
    m_scene->setCutPlane(&bare);
    const GLint matrices = stackDepth(GL_MODELVIEW_STACK_DEPTH);
    const GLint attributes = stackDepth(GL_ATTRIB_STACK_DEPTH);
    bare.render();
    glFinish();
    EXPECT_EQ(0, paintedPixels());
    EXPECT_EQ(matrices, stackDepth(GL_MODELVIEW_STACK_DEPTH));
    EXPECT_EQ(attributes, stackDepth(GL_ATTRIB_STACK_DEPTH));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    m_scene->setCutPlane(&m_plane);
}
