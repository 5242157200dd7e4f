// The scene's view transform: rotation in both spaces, zoom with its limits,
// pan, the projection switch and the thumbnail view. Nothing here draws; the
// standard views and projections, which need OpenGL, are in gl_SceneView.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BaseFrame.h"
#include "Camera.h"
#include "MatrixChecks.h"
#include "Model.h"
#include "Scene.h"
#include "TestModels.h"

using graph::BaseFrame;
using graph::Camera;
using graph::Scene;
using zqmesh::AABB;
using zqmesh::Matrix4;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

using testutil::expectNear;

// Where V sends a scene direction.
Vector3 direction(const Matrix4& m, const Vector3& d)
{
    return m * d - m * Vector3(0, 0, 0);
}

using testutil::BoxModel;

// A 200 x 200 x 200 volume with the scene's camera, at identity view.
class SceneView : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.addFrame(new BaseFrame(Vector3(200.0f, 200.0f, 200.0f), &scene));
        Camera* camera = new Camera(Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 1));
        camera->setPosition(Vector3(0, -700, 0));
        camera->setFar(1000.0);
        scene.setCamera(camera);
    }

    // Half depth of the frame's volume box: the zoom limits act on it.
    float boxReach() const { return scene.m_baseFrame->m_box.max.y; }

    Scene scene;
};

TEST_F(SceneView, ViewMatrixIsPanOfZoomOfRotation)
{
    scene.rotate(Vector3(0, 0, 90), Vector3(0, 0, 0), graph::_ROT_SCENE);
    scene.setScale(2.0f, Vector3(0, 0, 0));
    scene.translate(Vector3(5, 6, 7));
    // (1, 0, 0) turns to (0, 1, 0), is doubled, then moved.
    expectNear(scene.getViewMatrix() * Vector3(1, 0, 0), Vector3(5, 8, 7));
    EXPECT_FLOAT_EQ(scene.scaleFactor(), 2.0f);
}

// Every change must reach the cached matrix.
TEST_F(SceneView, EveryChangeRefreshesTheCachedMatrix)
{
    const Vector3 p(1, 2, 3);
    scene.getViewMatrix();
    scene.translate(Vector3(10, 0, 0));
    expectNear(scene.getViewMatrix() * p, Vector3(11, 2, 3));
    scene.translate(Vector3(0, 0, 5));
    expectNear(scene.getViewMatrix() * p, Vector3(11, 2, 8));  // pans add up
    scene.setTranslate(Vector3(0, 1, 0));
    expectNear(scene.getViewMatrix() * p, Vector3(1, 3, 3));
    scene.setPosition(Vector3(0, 0, -1));
    expectNear(scene.getViewMatrix() * p, Vector3(1, 2, 2));
    scene.setScale(3.0f, Vector3(0, 0, 0));
    expectNear(scene.getViewMatrix() * p, Vector3(3, 6, 8));
    scene.scale(2.0f, Vector3(0, 0, -1));
    expectNear(scene.getViewMatrix() * p, Vector3(6, 12, 17));
    scene.rotate(Vector3(0, 0, 180), Vector3(0, 0, 0), graph::_ROT_SCENE);
    expectNear(scene.getViewMatrix() * p, Vector3(-6, -12, 17));
}

// Space 0 turns in the scene's own axes (the new turn comes first), space 1
// in view axes (the new turn comes last).
TEST_F(SceneView, RotationSpacesComposeInOppositeOrders)
{
    struct Case {
        graph::RotateSpace space;
        Vector3 sceneXTo;
    };
    const Case cases[] = {{graph::_ROT_SCENE, Vector3(0, 1, 0)}, {graph::_ROT_VIEW, Vector3(0, 0, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        Scene s;
        s.rotate(Vector3(0, 0, 90), Vector3(0, 0, 0), graph::_ROT_SCENE);
        s.rotate(Vector3(90, 0, 0), Vector3(0, 0, 0), c.space);
        expectNear(direction(s.getViewMatrix(), Vector3(1, 0, 0)), c.sceneXTo);
    }
}

TEST_F(SceneView, SceneSpaceTurnsAboutASceneCentre)
{
    scene.rotate(Vector3(0, 0, 90), Vector3(10, 0, 0), graph::_ROT_SCENE);
    expectNear(scene.getViewMatrix() * Vector3(10, 0, 0), Vector3(10, 0, 0));
    expectNear(scene.getViewMatrix() * Vector3(20, 0, 0), Vector3(10, 10, 0));
}

// The view-space centre is where the point shows before panning: it stays put
// whatever the zoom.
TEST_F(SceneView, ViewSpaceTurnsAboutAViewCentreUnderZoom)
{
    scene.rotate(Vector3(0, 0, 30), Vector3(0, 0, 0), graph::_ROT_SCENE);
    scene.setScale(2.0f, Vector3(5, 5, 5));
    const Vector3 centre(20, -40, 10);
    const Vector3 p = scene.getViewMatrix().inverse() * centre;
    const Vector3 other = p + Vector3(0, 10, 0);
    const Vector3 before = scene.getViewMatrix() * other;

    scene.rotate(Vector3(90, 0, 0), centre, graph::_ROT_VIEW);
    expectNear(scene.getViewMatrix() * p, centre);
    // The offset from the centre turns about the view's x axis.
    const Vector3 offset = before - centre;
    expectNear(scene.getViewMatrix() * other - centre, Vector3(offset.x, -offset.z, offset.y));
}

// Zooming in stops before the volume box passes 100000 in y; zooming out
// stops before its half depth falls under 1.
TEST_F(SceneView, ZoomStopsAtBothLimits)
{
    const float reach = boxReach();
    struct Case {
        float factor;
        float low, high;  // the last accepted zoom lies in [low, high)
    };
    const Case cases[] = {{2.0f, 100000.0f / reach / 2.0f, 100000.0f / reach},
                          {0.5f, 1.0f / reach, 2.0f / reach}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        scene.setScale(1.0f, Vector3(0, 0, 0));
        float last = scene.scaleFactor();
        for (int i = 0; i < 60; ++i) {
            scene.scale(c.factor, Vector3(0, 0, 0));
            if (scene.scaleFactor() == last)
                break;
            last = scene.scaleFactor();
        }
        EXPECT_GE(last, c.low);
        EXPECT_LT(last, c.high);
        const Matrix4 before = scene.m_scaleMatrix;
        scene.scale(c.factor, Vector3(0, 0, 0));
        EXPECT_EQ(scene.m_scaleMatrix, before) << "a refused zoom changes nothing";
        EXPECT_FALSE(scene.canScale(scene.makeScaleMatrix(Vector3(c.factor, c.factor, c.factor), Vector3()) *
                                    scene.m_scaleMatrix));
        EXPECT_TRUE(scene.canScale(scene.makeScaleMatrix(Vector3(1, 1, 1), Vector3()) * scene.m_scaleMatrix));
    }
}

TEST_F(SceneView, ZoomLimitsTestTheBoxEnds)
{
    const float reach = boxReach();
    EXPECT_TRUE(scene.canScale(Matrix4()));
    EXPECT_TRUE(scene.canScale(Matrix4::scaling(Vector3(1, 1.0f / reach * 1.01f, 1))));
    EXPECT_FALSE(scene.canScale(Matrix4::scaling(Vector3(1, 1.0f / reach * 0.99f, 1))));
    EXPECT_TRUE(scene.canScale(Matrix4::scaling(Vector3(1, 99000.0f / reach, 1))));
    EXPECT_FALSE(scene.canScale(Matrix4::scaling(Vector3(1, 101000.0f / reach, 1))));
    // Shifted boxes: one past the far end, one that no longer reaches y = -1.
    EXPECT_FALSE(scene.canScale(Matrix4::translation(Vector3(0, 100000.0f, 0))));
    EXPECT_FALSE(scene.canScale(Matrix4::translation(Vector3(0, reach, 0))));
}

// The point shown at the zoom centre stays where it is, pan and turn included.
TEST_F(SceneView, ZoomKeepsItsCentreInPlace)
{
    scene.rotate(Vector3(20, 0, 40), Vector3(0, 0, 0), graph::_ROT_SCENE);
    scene.translate(Vector3(5, 0, 3));
    const Vector3 centre(10, 0, 20);
    const Vector3 p = scene.getViewMatrix().inverse() * centre;
    const Vector3 q = scene.getViewMatrix().inverse() * Vector3(30, 0, 20);
    scene.scale(1.5f, centre);
    expectNear(scene.getViewMatrix() * p, centre);
    expectNear(scene.getViewMatrix() * q, Vector3(40, 0, 20));
    EXPECT_FLOAT_EQ(scene.scaleFactor(), 1.5f);
}

TEST_F(SceneView, AbsoluteZoomHasOnlyALowerBound)
{
    scene.setScale(0.1f, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(scene.scaleFactor(), 0.2f);
    scene.setScale(1.0e6f, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(scene.scaleFactor(), 1.0e6f);
    scene.setScale(3.0f, Vector3(10, 0, 0));  // about its centre
    expectNear(scene.getViewMatrix() * Vector3(10, 0, 0), Vector3(10, 0, 0));
}

// Nothing of the zoomed volume may fall behind the far plane.
TEST_F(SceneView, FarPlaneFollowsTheZoom)
{
    EXPECT_GE(scene.m_camera->m_far, 1000.0);
    scene.scale(8.0f, Vector3(0, 0, 0));
    EXPECT_GE(scene.m_camera->m_far, 2.0 * 8.0 * boxReach());
    scene.setScale(1.0f, Vector3(0, 0, 0));
    EXPECT_GE(scene.m_camera->m_far, 1000.0);
    EXPECT_LT(scene.m_camera->m_far, 2.0 * 8.0 * boxReach());
}

TEST_F(SceneView, LeavingOrthographicRestoresThePerspectiveDistance)
{
    scene.m_updateType = graph::_UT_NONE;
    scene.setProjectionMode(graph::_PRJ_PERSPECTIVE);
    EXPECT_EQ(scene.m_updateType, graph::_UT_NONE) << "same mode";

    scene.setProjectionMode(graph::_PRJ_ORTHOGRAPHIC);
    EXPECT_EQ(scene.m_projectionMode, graph::_PRJ_ORTHOGRAPHIC);
    EXPECT_EQ(scene.m_updateType, graph::_UT_ALL);
    scene.updateCamera();
    const float reach = Vector3(2 * boxReach(), 2 * boxReach(), 200).length() / 2;
    EXPECT_NEAR(scene.m_camera->m_position.y, -reach, 0.01f) << "far enough for the whole box";

    scene.setProjectionMode(graph::_PRJ_PERSPECTIVE);
    EXPECT_FLOAT_EQ(scene.m_camera->m_position.y, -700.0f);
    expectNear(scene.getCameraMatrix() * Vector3(0, 0, 0), Vector3(0, 0, -700));
}

TEST_F(SceneView, CameraViewMatrixCarriesTheMainCopysPlace)
{
    scene.setFrameMode(graph::_FM_DUPLICATE);  // main copy on the right half: +50
    scene.translate(Vector3(0, 0, 10));
    expectNear(scene.getCameraViewMatrix() * Vector3(1, 0, 0), Vector3(51, 10, -700));
}

TEST_F(SceneView, ReplacingTheCameraTakesItOver)
{
    Camera* camera = new Camera(Vector3(0, -5, 0), Vector3(0, 0, 0), Vector3(0, 0, 1));
    scene.setCamera(camera);
    EXPECT_EQ(scene.m_camera.get(), camera);
    scene.setCamera(camera);  // the same camera again must not free it
    expectNear(scene.getCameraMatrix() * Vector3(0, 0, 0), Vector3(0, 0, -5));
}

TEST(SceneViewDeathTest, MissingCameraOrViewportStops)
{
    Scene scene;
    EXPECT_DEATH(scene.getCameraMatrix(), "m_camera");
    EXPECT_DEATH(scene.getViewport(nullptr), "viewport");
}

TEST(SceneViewport, ViewportCopiesOut)
{
    Scene scene;
    int viewport[4] = {};
    scene.getViewport(viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
}

TEST(SceneViewImage, EmptySceneLooksThroughTheIdentity)
{
    Scene scene;
    EXPECT_EQ(scene.getHomeviewMatrixForImage(true), Matrix4());
    scene.addModel(std::make_shared<BoxModel>(AABB::invalid));
    EXPECT_EQ(scene.getHomeviewMatrixForImage(false), Matrix4()) << "models without geometry";
}

// The models' centre sits straight ahead, their diagonal away, seen from above.
TEST(SceneViewImage, ThumbnailViewAimsAtTheModels)
{
    Scene scene;
    scene.addModel(std::make_shared<BoxModel>(AABB(Vector3(0, 0, 0), Vector3(20, 10, 30))));
    scene.addModel(std::make_shared<BoxModel>(AABB(Vector3(-20, 0, 0), Vector3(0, 10, 10))));
    const Matrix4 view = scene.getHomeviewMatrixForImage(false);
    const float diagonal = Vector3(40, 10, 30).length();
    const Vector3 centre(0, 5, 15);
    expectNear(view * centre, Vector3(0, 0, -diagonal));
    const Vector3 up = direction(view, Vector3(0, 0, 1));
    EXPECT_GT(up.y, 0.0f) << "up stays up on screen";
    EXPECT_GT(up.z, 0.0f) << "the top leans toward the eye";
    EXPECT_NEAR(up.length(), 1.0f, 1e-4f) << "no zoom";
    // Turned 30 degrees about z: scene x runs to the right and away.
    const Vector3 x = direction(view, Vector3(1, 0, 0));
    EXPECT_NEAR(x.x, std::cos(30.0f * 3.14159265f / 180.0f), 1e-4f);
}

}  // namespace
