// Viewport, world and scene coordinates of the scene, the plate point under
// the mouse and the printable-volume tests. The conversions read the
// projection back from OpenGL and the depth buffer, so they run in the shared
// context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QOpenGLFramebufferObject>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "BaseFrame.h"
#include "GlTestUtil.h"
#include "MatrixChecks.h"
#include "MeshModel.h"
#include "PublicFunc.h"
#include "Scene.h"
#include "Simple3DObject.h"

using gltest::cube;
using gltest::kVolumeDepth;
using gltest::kVolumeHeight;
using gltest::kVolumeWidth;
using graph::BaseFrame;
using graph::MeshModel;
using graph::Model;
using graph::Scene;
using zqmesh::AABB;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// Gap between the copies in duplicate and mirror print, set by useFrameMode for every mode;
// kFrames derives a copy's half width from it as (kVolumeWidth - 10) / 4.
constexpr float kSpace = 10.0f;

using testutil::expectNear;

// Window position (pixels, float precision of the unprojected point) and depth.
void expectWindow(const Vector3& actual, const Vector3& expected)
{
    // Window x and y get a hundredth of a pixel because the round trip passes through a float
    // unprojection; the depth, which lies in [0, 1], must come back within 1e-5.
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// A 200 x 160 x 120 volume in an 800 x 600 view, home view.
class SceneConvertGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context is shared with the other tests: leave it as found.
        gltest::saveGlState();
        gltest::setUpStandardView(scene);
    }

    void TearDown() override { gltest::restoreGlState(); }

    // Calls setFrustum straight after setView so that the projection the conversions read back
    // belongs to the new view and not to the one set up before.
    void useView(graph::ViewMode view)
    {
        scene.setView(view);
        scene.setFrustum();  // as the next frame drawn would
    }

    // The gap is set before the mode and is the same kSpace in every test, so the half widths in
    // kFrames hold for whichever mode a test picks.
    void useFrameMode(graph::FrameMode mode)
    {
        scene.setFrameSpace(kSpace);
        scene.setFrameMode(mode);
    }

    // Scene point through V and the main copy's frame matrix.
    Vector3 toWorld(const Vector3& p) const { return scene.getViewMatrix() * (scene.m_frameMatrix * p); }

    // Each test builds its own scene, while the OpenGL context the conversions read from is shared
    // across tests.
    Scene scene;
};

// The round-trip and ray tests repeat for each mode because toWorld applies the main copy's frame
// matrix, and every mode must keep scene and world conversions consistent with it.
const graph::FrameMode kFrameModes[] = {graph::_FM_SINGLE, graph::_FM_DUPLICATE, graph::_FM_MIRROR};

TEST_F(SceneConvertGl, PixelAndDepthRoundTripThroughSceneAndWorld)
{
    // Pixels at the centre, near two corners and at an arbitrary spot, with depths up to 0.999,
    // just inside the far plane.
    const int pixels[][2] = {{400, 300}, {10, 20}, {790, 590}, {123, 456}};
    const float depths[] = {0.2f, 0.9f, 0.999f};
    for (graph::FrameMode mode : kFrameModes) {
        useFrameMode(mode);
        for (const auto& px : pixels) {
            for (float depth : depths) {
                SCOPED_TRACE(::testing::Message() << "mode " << mode << " pixel (" << px[0] << ", " << px[1]
                                                  << ") depth " << depth);
                // Each window point is taken out to scene coordinates and to world coordinates and
                // back; both routes must return the pixel and the depth within expectWindow's
                // tolerances.
                const Vector3 s = scene.viewportToScene(px[0], px[1], depth);
                expectWindow(scene.sceneToViewport(s), Vector3(px[0], px[1], depth));
                const Vector3 w = scene.viewportToWorld(px[0], px[1], depth);
                expectWindow(scene.worldToViewport(w), Vector3(px[0], px[1], depth));
                // Scene coordinates are world coordinates before V and the frame matrix.
                expectNear(toWorld(s), w, 1e-2f);
            }
        }
    }
}

TEST_F(SceneConvertGl, ViewportToWorldWithoutDepthUsesTheDepthOfTheWorldOrigin)
{
    // The origin must project strictly between the near and far planes, or the depth that the
    // two-argument viewportToWorld takes from it would be a clipped one.
    const float originDepth = scene.worldToViewport(Vector3(0, 0, 0)).z;
    ASSERT_GT(originDepth, 0.0f);
    ASSERT_LT(originDepth, 1.0f);
    for (const auto& px : {Vector2(400, 300), Vector2(30, 570), Vector2(700, 15)}) {
        // The overload takes whole pixels, so the Vector2 values are cast; each point must come
        // back at the origin's depth.
        const Vector3 w = scene.viewportToWorld(static_cast<int>(px.x), static_cast<int>(px.y));
        expectWindow(scene.worldToViewport(w), Vector3(px.x, px.y, originDepth));
    }
}

TEST_F(SceneConvertGl, PlatePointUnderTheViewCentreInTheHomeView)
{
    for (float height : {0.0f, 15.0f}) {
        SCOPED_TRACE(::testing::Message() << "height " << height);
        // The false flag asks for the unclamped point where the pixel's ray meets the plane z =
        // height; second is that point's distance from the ray's near end, checked below to a
        // relative thousandth.
        const std::pair<Vector3, float> r = scene.getPointOnXYPlane(Vector2(400, 300), height, false);
        EXPECT_FLOAT_EQ(r.first.z, height);
        const Vector3 w = scene.sceneToViewport(r.first);
        EXPECT_NEAR(w.x, 400.0f, 0.05f);
        EXPECT_NEAR(w.y, 300.0f, 0.05f);
        const Vector3 nearEnd = scene.viewportToScene(400, 300, 0.0f);
        EXPECT_NEAR(r.second, (nearEnd - r.first).length(), 1e-3f * r.second);
        // The home view keeps the volume's middle on the view axis: its plate point lies on the plate.
        EXPECT_LT(std::fabs(r.first.x), kVolumeWidth * 0.5f);
        EXPECT_LT(std::fabs(r.first.y), kVolumeDepth * 0.5f);
    }
}

// Looking level with the plate, rows above the middle never meet it.
TEST_F(SceneConvertGl, PlatePointOfARayThatMissesThePlateIsTheFarEnd)
{
    // In the front view the camera looks level with the plate, so row 590, near the top of the
    // 600-row viewport, has a ray that never comes down to z = 0.
    useView(graph::_VM_FRONT);
    const Vector3 farEnd = scene.viewportToScene(400, 590, 1.0f);
    const std::pair<Vector3, float> open = scene.getPointOnXYPlane(Vector2(400, 590), 0.0f, false);
    // A missed plate yields the ray's far end at depth 1.0, so the tolerance scales with that
    // end's distance.
    expectNear(open.first, farEnd, 1e-3f * farEnd.length());

    const AABB& box = scene.m_baseFrame->m_box;
    ASSERT_GT(farEnd.y, box.max.y) << "the far end must lie beyond the volume box for the clamp to show";
    // With the clamp on, only y is pulled back to the box's back wall; x and z stay those of the
    // far end, and the distance is measured to the clamped point, so it must be shorter than the
    // unclamped one.
    const std::pair<Vector3, float> clamped = scene.getPointOnXYPlane(Vector2(400, 590), 0.0f, true);
    EXPECT_FLOAT_EQ(clamped.first.y, box.max.y);
    EXPECT_NEAR(clamped.first.x, farEnd.x, 1e-3f);
    EXPECT_NEAR(clamped.first.z, farEnd.z, 1e-3f * std::fabs(farEnd.z));
    const Vector3 nearEnd = scene.viewportToScene(400, 590, 0.0f);
    EXPECT_NEAR(clamped.second, (nearEnd - clamped.first).length(), 1e-3f * clamped.second);
    EXPECT_LT(clamped.second, open.second);
}

TEST_F(SceneConvertGl, VerticalPointIsThePointOfTheRayOverTheGivenPoint)
{
    const int pixels[][2] = {{400, 300}, {250, 420}, {610, 130}};
    for (graph::FrameMode mode : kFrameModes) {
        useFrameMode(mode);
        for (const auto& px : pixels) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " pixel (" << px[0] << ", " << px[1] << ")");
            // A point on the pixel's ray at depth 0.99 is dropped to z = 0; getVertical3DPoint
            // must climb the vertical through it back to the same ray point.
            const Vector3 onRay = scene.viewportToScene(px[0], px[1], 0.99f);
            const Vector3 below(onRay.x, onRay.y, 0.0f);
            expectNear(scene.getVertical3DPoint(px[0], px[1], below), onRay, 1e-2f);
        }
    }
}

TEST_F(SceneConvertGl, SceneRayRunsFromTheNearToTheFarEndUnderThePixel)
{
    useFrameMode(graph::_FM_MIRROR);
    // The ray must start at the near-plane point under the pixel and point, normalised, at the
    // far-plane one.
    const zqmesh::Ray ray = scene.getSceneRay(Vector2(250, 420));
    const Vector3 nearEnd = scene.viewportToScene(250, 420, 0.0f);
    const Vector3 farEnd = scene.viewportToScene(250, 420, 1.0f);
    expectNear(ray.origin, nearEnd, 1e-3f);
    Vector3 direction = farEnd - nearEnd;
    direction.normalise();
    expectNear(ray.direction, direction, 1e-4f);
}

// Points under a pixel need the depth buffer of a drawn frame.
class SceneDepthGl : public SceneConvertGl {
protected:
    void SetUp() override
    {
        SceneConvertGl::SetUp();
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        // The size of the view the fixture describes, so pixel coordinates map one to one; the
        // combined depth-stencil attachment gives the depth buffer that getViewportDepth reads.
        m_fbo.reset(new QOpenGLFramebufferObject(800, 600, format));
        ASSERT_TRUE(m_fbo->bind());
        // Depth cleared to 1.0, so every pixel the test leaves undrawn reads as background, which
        // the background tests compare exactly.
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void TearDown() override
    {
        // Released before the base TearDown puts the saved state back, the reverse of SetUp's
        // order.
        m_fbo->release();
        SceneConvertGl::TearDown();
    }

    // The square [-50, 50]^2 at height z, drawn as the scene draws its models.
    void drawSquare(float z)
    {
        // Loads the scene's own projection and camera view matrices, so the depths drawn are the
        // ones the conversions expect to unproject.
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(scene.m_projection);
        glMatrixMode(GL_MODELVIEW);
        double modelView[16];
        graph::PublicFunc::toGLMatrix(scene.getCameraViewMatrix(), modelView);
        glLoadMatrixd(modelView);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Culling off so the square shows whichever face the camera sees.
        glDisable(GL_CULL_FACE);
        glBegin(GL_QUADS);
        glVertex3f(-50.0f, -50.0f, z);
        glVertex3f(50.0f, -50.0f, z);
        glVertex3f(50.0f, 50.0f, z);
        glVertex3f(-50.0f, 50.0f, z);
        glEnd();
        // Waits for the drawing to complete so getViewportDepth reads the written depths.
        glFinish();
    }

    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
};

TEST_F(SceneDepthGl, PointUnderAPixelOnADrawnSurface)
{
    for (graph::FrameMode mode : kFrameModes) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode);
        useFrameMode(mode);
        // Cleared per mode so each pass reads only the square it drew itself.
        glClear(GL_DEPTH_BUFFER_BIT);
        drawSquare(20.0f);
        const Vector3 target(5.0f, -10.0f, 20.0f);
        const Vector3 w = scene.sceneToViewport(target);
        const int x = static_cast<int>(std::lround(w.x));
        const int y = static_cast<int>(std::lround(w.y));
        // A depth under 1.0 shows the square covers the pixel; viewportToScene without a depth
        // then reads that buffer value.
        EXPECT_LT(scene.getViewportDepth(x, y), 1.0f);
        const Vector3 p = scene.viewportToScene(x, y);
        // The depth is sampled at the pixel's middle, the unprojection is at its corner.
        EXPECT_NEAR(p.z, 20.0f, 0.5f);
        EXPECT_NEAR(p.x, target.x, 1.0f);
        EXPECT_NEAR(p.y, target.y, 1.0f);
    }
}

TEST_F(SceneDepthGl, PointUnderABackgroundPixelOverThePlateLiesOnThePlate)
{
    // Nothing drawn: the pixel keeps the cleared depth 1.0, and the point returned must be the
    // plate point exactly, z included.
    EXPECT_EQ(scene.getViewportDepth(400, 300), 1.0f);
    const Vector3 p = scene.viewportToScene(400, 300);
    EXPECT_EQ(p.z, 0.0f);
    expectNear(p, scene.getPointOnXYPlane(Vector2(400, 300), 0.0f, false).first, 1e-4f);
}

TEST_F(SceneDepthGl, PointUnderABackgroundPixelOffThePlateTakesTheDepthOfTheSceneOrigin)
{
    useView(graph::_VM_FRONT);
    // Row 590 of the front view misses the plate, its unclamped point lying beyond the box, so the
    // depth falls back to that of the scene origin, which p must reproduce.
    const Vector3 farEnd = scene.getPointOnXYPlane(Vector2(400, 590), 0.0f, false).first;
    ASSERT_GT(farEnd.y, scene.m_baseFrame->m_box.max.y);
    const float originDepth = scene.sceneToViewport(Vector3(0, 0, 0)).z;
    const Vector3 p = scene.viewportToScene(400, 590);
    expectNear(p, scene.viewportToScene(400, 590, originDepth), 1e-4f);
    EXPECT_NEAR(scene.sceneToViewport(p).z, originDepth, 1e-5f);
}

// Inside the volume: the print area of one copy is the whole plate in
// single print and a plate half less half the gap in duplicate and mirror print.
struct FrameCase {
    graph::FrameMode mode;
    // Half the width of one copy's print area, centred on that copy.
    float hw;  // half width of the print area
};

// With the gap kSpace = 10, a copy of a plate of width W is (W - 10) / 2 wide, so its half width
// is (W - 10) / 4.
const FrameCase kFrames[] = {
    {graph::_FM_SINGLE, kVolumeWidth * 0.5f},
    {graph::_FM_DUPLICATE, (kVolumeWidth - kSpace) * 0.25f},
    {graph::_FM_MIRROR, (kVolumeWidth - kSpace) * 0.25f},
};

TEST_F(SceneConvertGl, PointInFrameAllowsTwoAndAHalfThousandthsBeyondTheEdges)
{
    const float hd = kVolumeDepth * 0.5f;
    for (const FrameCase& f : kFrames) {
        useFrameMode(f.mode);
        // The edge cases pin the allowed overshoot between 0.002 and 0.003 on both x and y; x = 60
        // must count as inside only in single print, beyond a copy's half width.
        const struct {
            Vector2 p;
            bool in;
        } cases[] = {
            {Vector2(0, 0), true},
            {Vector2(f.hw, hd), true},
            {Vector2(f.hw + 0.002f, 0), true},
            {Vector2(f.hw + 0.003f, 0), false},
            {Vector2(-f.hw - 0.002f, 0), true},
            {Vector2(-f.hw - 0.003f, 0), false},
            {Vector2(0, hd + 0.002f), true},
            {Vector2(0, hd + 0.003f), false},
            {Vector2(0, -hd - 0.003f), false},
            {Vector2(60, 0), f.mode == graph::_FM_SINGLE},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "mode " << f.mode << " point (" << c.p.x << ", " << c.p.y << ")");
            EXPECT_EQ(scene.isPointInFrame(c.p), c.in);
        }
    }
}

TEST_F(SceneConvertGl, BoxInFrameTouchingTheWallsAndJustOutside)
{
    const float hd = kVolumeDepth * 0.5f;
    for (const FrameCase& f : kFrames) {
        useFrameMode(f.mode);
        // A box exactly the size of one copy's print area and the full height; the cases allow
        // between 0.0049 and 0.0051 below the plate and above the top, but only 0.002 to 0.003 at
        // the sides.
        const AABB touching(Vector3(-f.hw, -hd, 0), Vector3(f.hw, hd, kVolumeHeight));
        const struct {
            const char* what;
            Vector3 min;
            Vector3 max;
            bool in;
        } cases[] = {
            {"touching every wall", touching.min, touching.max, true},
            {"small, inside", Vector3(-5, -5, 0), Vector3(5, 5, 10), true},
            {"bottom 0.0049 under the plate", Vector3(-5, -5, -0.0049f), Vector3(5, 5, 10), true},
            {"bottom 0.0051 under the plate", Vector3(-5, -5, -0.0051f), Vector3(5, 5, 10), false},
            {"top 0.0049 over the volume", Vector3(-5, -5, 0), Vector3(5, 5, kVolumeHeight + 0.0049f), true},
            {"top 0.0051 over the volume", Vector3(-5, -5, 0), Vector3(5, 5, kVolumeHeight + 0.0051f), false},
            {"right 0.002 out", Vector3(0, 0, 0), Vector3(f.hw + 0.002f, 5, 5), true},
            {"right 0.003 out", Vector3(0, 0, 0), Vector3(f.hw + 0.003f, 5, 5), false},
            {"left 0.003 out", Vector3(-f.hw - 0.003f, 0, 0), Vector3(0, 5, 5), false},
            {"front 0.003 out", Vector3(0, -hd - 0.003f, 0), Vector3(5, 0, 5), false},
            {"back 0.003 out", Vector3(0, 0, 0), Vector3(5, hd + 0.003f, 5), false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "mode " << f.mode << ": " << c.what);
            EXPECT_EQ(scene.isAABBInFrame(AABB(c.min, c.max)), c.in);
        }
    }
}

// The frame draws a tall volume lower than it is; the test keeps the real height.
TEST_F(SceneConvertGl, BoxInFrameJudgesTheRealNotTheDrawnHeight)
{
    // Only the drawn height m_size.z is lowered to 30; a 100-high box, far above it, must still
    // fit and one a millimetre over the real height must not.
    scene.m_baseFrame->m_size.z = 30.0f;
    EXPECT_TRUE(scene.isAABBInFrame(AABB(Vector3(-5, -5, 0), Vector3(5, 5, 100))));
    EXPECT_FALSE(scene.isAABBInFrame(AABB(Vector3(-5, -5, 0), Vector3(5, 5, kVolumeHeight + 1))));
}

TEST_F(SceneConvertGl, ModelsInFrameByTheirBoxInEachFrameMode)
{
    // Size 20 at x = 85 reaches x = 95: on the plate, but over a plate half.
    const std::vector<std::shared_ptr<MeshModel>> nearRight = {cube(20, Vector3(0, 0, 0)),
                                                               cube(20, Vector3(85, 0, 0))};
    const std::vector<std::shared_ptr<MeshModel>> centre = {cube(20, Vector3(0, 0, 0))};
    const std::vector<std::shared_ptr<MeshModel>> tooTall = {cube(kVolumeHeight + 1, Vector3(0, 0, 0))};
    for (const FrameCase& f : kFrames) {
        SCOPED_TRACE(::testing::Message() << "mode " << f.mode);
        useFrameMode(f.mode);
        EXPECT_TRUE(scene.isModelInFrame(centre));
        // nearRight reaches x = 95, past the half width of a copy in duplicate and mirror print.
        EXPECT_EQ(scene.isModelInFrame(nearRight), f.mode == graph::_FM_SINGLE);
        EXPECT_FALSE(scene.isModelInFrame(tooTall));
    }
}

// Without models the fences of the last frame drawn decide; the gap walls of
// duplicate and mirror print do not count.
TEST_F(SceneConvertGl, EmptyModelListAsksTheFencesOfTheLastFrame)
{
    BaseFrame& frame = *scene.m_baseFrame;
    // With every fence flag clear, the empty list counts as in frame.
    frame.resetFenceFlag();
    EXPECT_TRUE(scene.isModelInFrame({}));
    frame.m_separateFenceLeft = true;
    frame.m_separateFenceRight = true;
    EXPECT_TRUE(scene.isModelInFrame({}));
    bool* sides[] = {&frame.m_leftFence,   &frame.m_rightFence, &frame.m_topFence,
                     &frame.m_bottomFence, &frame.m_frontFence, &frame.m_backFence};
    // Each pass clears all flags and sets one, so every one of the six wall fences alone must put
    // the empty list out of frame.
    for (bool* side : sides) {
        frame.resetFenceFlag();
        *side = true;
        EXPECT_FALSE(scene.isModelInFrame({}));
    }
}

TEST_F(SceneConvertGl, NoGcodeModelIsNotInFrame)
{
    // Without a preview model the answer is no.
    EXPECT_FALSE(scene.isGcodeInFrame(nullptr));
}

TEST_F(SceneConvertGl, ModelsOnPlatformWithinFiveThousandths)
{
    // Each case uses a 10 mm cube with its foot at z; the cases bound the allowed offset between
    // 0.004 and 0.006 either way, one lifted model in either position fails the whole list, and an
    // empty list passes.
    const auto at = [](float z) { return std::static_pointer_cast<Model>(cube(10, Vector3(0, 0, z))); };
    const struct {
        const char* what;
        std::vector<std::shared_ptr<Model>> models;
        bool on;
    } cases[] = {
        {"no models", {}, true},
        {"standing on the plate", {at(0.0f)}, true},
        {"0.004 above", {at(0.004f)}, true},
        {"0.004 below", {at(-0.004f)}, true},
        {"0.006 above", {at(0.006f)}, false},
        {"0.006 below", {at(-0.006f)}, false},
        {"one of two lifted", {at(0.0f), at(1.0f)}, false},
        {"lifted one first", {at(1.0f), at(0.0f)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scene.isModelOnPlatform(c.models), c.on);
    }
}

}  // namespace
