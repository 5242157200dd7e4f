// Standard views, viewport and projection of the scene: these read the
// projection back from OpenGL, so they run in the shared context.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "BaseFrame.h"
#include "Camera.h"
#include "GlTestUtil.h"
#include "PublicFunc.h"
#include "Scene.h"

using graph::BaseFrame;
using graph::Scene;
using zqmesh::AABB;
using zqmesh::Matrix4;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

const double kHalfFovTangent = std::tan(22.5 * 3.14159265358979 / 180.0);

struct ViewCase {
    graph::ViewMode view;
    const char* name;
    Vector3 facing;  // outward normal of the volume face turned to the camera
    float fill;      // share of the view height the volume (or its near face) takes
    BaseFrame::FramePicked face;
};

const ViewCase kViews[] = {
    {graph::_VM_HOME, "home", Vector3(0, 0, 0), 0.85f, BaseFrame::_FP_NONE},
    {graph::_VM_TOP, "top", Vector3(0, 0, 1), 0.7f, BaseFrame::_FP_TOP},
    {graph::_VM_BOTTOM, "bottom", Vector3(0, 0, -1), 0.7f, BaseFrame::_FP_BOTTOM},
    {graph::_VM_FRONT, "front", Vector3(0, -1, 0), 0.7f, BaseFrame::_FP_FRONT},
    {graph::_VM_BACK, "back", Vector3(0, 1, 0), 0.7f, BaseFrame::_FP_BACK},
    {graph::_VM_LEFT, "left", Vector3(-1, 0, 0), 0.7f, BaseFrame::_FP_LEFT},
    {graph::_VM_RIGHT, "right", Vector3(1, 0, 0), 0.7f, BaseFrame::_FP_RIGHT},
    {static_cast<graph::ViewMode>(7), "unknown", Vector3(0, -1, 0), 0.7f, BaseFrame::_FP_FRONT},
};

const graph::ProjectionMode kProjections[] = {graph::_PRJ_PERSPECTIVE, graph::_PRJ_ORTHOGRAPHIC};

// A 200 x 160 x 120 volume in an 800 x 600 view.
class SceneViewGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        gltest::saveGlState();
        scene.initialize(Vector3(gltest::kVolumeWidth, gltest::kVolumeDepth, gltest::kVolumeHeight));
        scene.setViewPort(0, 0, 800, 600);
    }

    void TearDown() override { gltest::restoreGlState(); }

    // Window position of a scene point through camera and view, as drawn.
    Vector3 project(const Vector3& p) const
    {
        double modelView[16];
        graph::PublicFunc::toGLMatrix(scene.getCameraMatrix() * scene.getViewMatrix(), modelView);
        double x = 0, y = 0, z = 0;
        EXPECT_EQ(gluProject(p.x, p.y, p.z, modelView, scene.m_projection, scene.m_viewport, &x, &y, &z),
                  GL_TRUE);
        return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }

    // Window rectangle of points of the volume: min and max corner.
    void extent(const Vector3* points, int count, Vector2& min, Vector2& max) const
    {
        min = Vector2(FLT_MAX, FLT_MAX);
        max = Vector2(-FLT_MAX, -FLT_MAX);
        for (int i = 0; i < count; ++i) {
            const Vector3 w = project(points[i]);
            min = Vector2(std::min(min.x, w.x), std::min(min.y, w.y));
            max = Vector2(std::max(max.x, w.x), std::max(max.y, w.y));
        }
    }

    static void corners(Vector3* out)
    {
        for (int i = 0; i < 8; ++i)
            out[i] = Vector3((i & 1) ? 100.0f : -100.0f, (i & 2) ? 80.0f : -80.0f, (i & 4) ? 120.0f : 0.0f);
    }

    void useView(graph::ProjectionMode projection, graph::ViewMode view)
    {
        scene.setProjectionMode(projection);
        scene.setView(view);
        scene.setFrustum();  // as the next frame drawn would
    }

    Scene scene;
};

TEST_F(SceneViewGl, EachViewTurnsItsFaceToTheCamera)
{
    for (graph::ProjectionMode projection : kProjections) {
        for (const ViewCase& c : kViews) {
            if (c.view == graph::_VM_HOME)
                continue;
            SCOPED_TRACE(::testing::Message() << c.name << " view, projection " << projection);
            scene.scale(3.0f, Vector3(0, 0, 0));
            useView(projection, c.view);
            EXPECT_FLOAT_EQ(scene.scaleFactor(), 1.0f) << "a view resets the zoom";
            EXPECT_EQ(scene.m_translate.x, 0.0f);
            EXPECT_EQ(scene.m_translate.y, 0.0f);

            const Matrix4& v = scene.getViewMatrix();
            const Vector3 towardCamera = v * c.facing - v * Vector3(0, 0, 0);
            EXPECT_NEAR(towardCamera.x, 0.0f, 1e-5f);
            EXPECT_NEAR(towardCamera.y, -1.0f, 1e-5f);
            EXPECT_NEAR(towardCamera.z, 0.0f, 1e-5f);

            // The ray through the middle of the view meets that face first.
            const zqmesh::Ray ray = graph::PublicFunc::getRay(Vector2(400, 300), scene.getCameraMatrix() * v,
                                                              scene.m_viewport, scene.m_projection);
            BaseFrame::FramePicked face = BaseFrame::_FP_NONE;
            EXPECT_TRUE(scene.m_baseFrame->pointPick(face, ray));
            EXPECT_EQ(face, c.face);
        }
    }
}

// Orthographic: the whole volume fills the view's share and sits in the middle.
TEST_F(SceneViewGl, OrthographicViewsFrameTheWholeVolume)
{
    Vector3 points[8];
    corners(points);
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(c.name);
        useView(graph::_PRJ_ORTHOGRAPHIC, c.view);
        Vector2 min, max;
        extent(points, 8, min, max);
        EXPECT_NEAR((max.y - min.y) / 600.0f, c.fill, 0.002f);
        EXPECT_NEAR((min.x + max.x) / 2, 400.0f, 0.5f);
        EXPECT_NEAR((min.y + max.y) / 2, 300.0f, 0.5f);
        // The volume centre lands in the middle of the view.
        const Vector3 centre = project(Vector3(0, 0, 60));
        EXPECT_NEAR(centre.x, 400.0f, 0.5f);
        EXPECT_NEAR(centre.y, 300.0f, 0.5f);
    }
}

// Perspective: the face nearest to the camera fills the view's share; the
// home view keeps the volume centred left to right.
TEST_F(SceneViewGl, PerspectiveViewsFrameTheNearFace)
{
    Vector3 points[8];
    corners(points);
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(c.name);
        useView(graph::_PRJ_PERSPECTIVE, c.view);
        if (c.view == graph::_VM_HOME) {
            EXPECT_NEAR(project(Vector3(0, 0, 60)).x, 400.0f, 0.5f);
            Vector2 min, max;
            extent(points, 8, min, max);
            EXPECT_GT(min.y, 0.0f) << "the whole volume in view";
            EXPECT_LT(max.y, 600.0f);
            continue;
        }
        const Matrix4& v = scene.getViewMatrix();
        Vector3 face[4];
        int n = 0;
        for (const Vector3& p : points) {
            const Vector3 d = p - Vector3(0, 0, 60);
            if (d.dotProduct(c.facing) > 0.0f)
                face[n++] = p;
        }
        ASSERT_EQ(n, 4);
        Vector2 min, max;
        extent(face, 4, min, max);
        EXPECT_NEAR((max.y - min.y) / 600.0f, c.fill, 0.002f);
        EXPECT_NEAR((min.x + max.x) / 2, 400.0f, 0.5f);
        EXPECT_LT(scene.m_camera->m_position.y, (v * face[0]).y) << "the camera stays outside";
    }
}

TEST_F(SceneViewGl, FrontViewCameraDistance)
{
    useView(graph::_PRJ_PERSPECTIVE, graph::_VM_FRONT);
    // Half height 60 at 0.7 of the view, seen through 45 degrees, in front of
    // the face at y = -80.
    const double expected = -(60.0 / 0.7 / kHalfFovTangent + 80.0);
    EXPECT_NEAR(scene.m_camera->m_position.y, expected, 0.01);
    EXPECT_GE(scene.m_camera->m_far, 1000.0);
    // In perspective the volume is lowered only part of the way to the axis.
    EXPECT_NEAR(scene.m_translate.z, -(1.0 - kHalfFovTangent) * 60.0, 0.01);
}

TEST_F(SceneViewGl, OrthographicCameraStandsBackByHalfTheBox)
{
    useView(graph::_PRJ_ORTHOGRAPHIC, graph::_VM_FRONT);
    const AABB box = graph::PublicFunc::transformBox(scene.getViewMatrix(), scene.m_baseFrame->m_box);
    EXPECT_NEAR(scene.m_camera->m_position.y, -box.getSize().length() / 2, 0.01f);
    EXPECT_NEAR(scene.m_orthoHalfHeight, 60.0f / 0.7f, 0.01f);

    useView(graph::_PRJ_PERSPECTIVE, graph::_VM_FRONT);
    EXPECT_NEAR(scene.m_camera->m_position.y, -(60.0 / 0.7 / kHalfFovTangent + 80.0), 0.01);
}

TEST_F(SceneViewGl, FlatViewportIsOnePixelHigh)
{
    scene.setViewPort(0, 0, 640, 0);
    int viewport[4] = {};
    scene.getViewport(viewport);
    EXPECT_EQ(viewport[3], 1);
    GLint gl[4] = {};
    glGetIntegerv(GL_VIEWPORT, gl);
    EXPECT_EQ(gl[2], 640);
    EXPECT_EQ(gl[3], 1);
    scene.setViewPort(10, 20, 300, -5);
    glGetIntegerv(GL_VIEWPORT, gl);
    EXPECT_EQ(gl[0], 10);
    EXPECT_EQ(gl[1], 20);
    EXPECT_EQ(gl[3], 1);
}

TEST_F(SceneViewGl, FrustumFollowsViewportProjectionAndZoom)
{
    scene.setViewPort(0, 0, 800, 400);
    scene.setFrustum();
    double current[16];
    glGetDoublev(GL_PROJECTION_MATRIX, current);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(scene.m_projection[i], current[i]) << "kept as read back, element " << i;
    const double focal = 1.0 / kHalfFovTangent;
    EXPECT_NEAR(scene.m_projection[5], focal, 1e-6);
    EXPECT_NEAR(scene.m_projection[0], focal / 2.0, 1e-6);
    EXPECT_EQ(scene.m_projection[11], -1.0);

    scene.setProjectionMode(graph::_PRJ_ORTHOGRAPHIC);
    scene.setFrustum();
    const double a = scene.m_orthoHalfHeight;
    EXPECT_NEAR(scene.m_projection[5], 1.0 / a, 1e-9);
    EXPECT_NEAR(scene.m_projection[0], 1.0 / (2.0 * a), 1e-9);
    EXPECT_EQ(scene.m_projection[11], 0.0);
    EXPECT_EQ(scene.m_projection[15], 1.0);

    // Zoom scales the scene and narrows the box: the picture grows twice over.
    scene.setScale(2.0f, Vector3(0, 0, 0));
    scene.setFrustum();
    EXPECT_NEAR(scene.m_projection[5], 2.0 / a, 1e-9);
}

// Perspective: the point under the mouse, at the depth of the view centre,
// stays under the mouse while zooming in and out.
TEST_F(SceneViewGl, MouseZoomKeepsThePointUnderTheMouse)
{
    useView(graph::_PRJ_PERSPECTIVE, graph::_VM_HOME);
    const float factors[] = {2.0f, 0.5f, 0.5f};
    for (float factor : factors) {
        SCOPED_TRACE(factor);
        // The scene point shown at (600, 200) at the depth of the world origin.
        const float depth = project(scene.getViewMatrix().inverse() * Vector3(0, 0, 0)).z;
        double modelView[16];
        graph::PublicFunc::toGLMatrix(scene.getCameraMatrix() * scene.getViewMatrix(), modelView);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(gluUnProject(600, 200, depth, modelView, scene.m_projection, scene.m_viewport, &x, &y, &z),
                  GL_TRUE);
        const Vector3 p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        const float before = scene.scaleFactor();

        scene.mouseScale(factor, 600.0f, 200.0f);
        EXPECT_FLOAT_EQ(scene.scaleFactor(), before * factor);
        const Vector3 w = project(p);
        EXPECT_NEAR(w.x, 600.0f, 0.5f);
        EXPECT_NEAR(w.y, 200.0f, 0.5f);
    }
}

}  // namespace
