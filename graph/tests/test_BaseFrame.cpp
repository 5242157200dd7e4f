// The build frame's bookkeeping (drawn height, grid, out-of-volume walls,
// face picking) and the camera. Nothing here draws.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "BaseFrame.h"
#include "Camera.h"
#include "MatrixChecks.h"
#include "Scene.h"

using graph::BaseFrame;
using graph::Camera;
using graph::Scene;
using zqmesh::AABB;
using zqmesh::Ray;
using zqmesh::Vector3;

namespace {

using testutil::expectNear;

// A box of models spanning [min, max].
AABB box(const Vector3& min, const Vector3& max)
{
    return AABB(min, max);
}

TEST(BaseFrame, VolumeBoxReachesFarAroundThePlate)
{
    Scene scene;
    BaseFrame frame(Vector3(300.0f, 200.0f, 400.0f), &scene);
    // For 300 x 200 x 400 the diagonal is sqrt(290000), about 538.5, so r is about 942.4; the box
    // spans ±r in x and y and runs from 0 to the height in z.
    const float r = 1.75f * Vector3(300.0f, 200.0f, 400.0f).length();
    expectNear(frame.m_box.min, Vector3(-r, -r, 0.0f));
    expectNear(frame.m_box.max, Vector3(r, r, 400.0f));
    EXPECT_EQ(frame.m_scene, &scene);
    EXPECT_EQ(frame.m_pickedFrame, BaseFrame::_FP_NONE);
    EXPECT_TRUE(frame.m_checkFence);

    // setFrameSize recomputes the box: a 100 cube has a diagonal of about 173.2, giving r2 of
    // about 303.1.
    frame.setFrameSize(Vector3(100.0f, 100.0f, 100.0f));
    const float r2 = 1.75f * Vector3(100.0f, 100.0f, 100.0f).length();
    expectNear(frame.m_box.max, Vector3(r2, r2, 100.0f));
    expectNear(frame.m_size, Vector3(100.0f, 100.0f, 100.0f));
}

// A tall volume is drawn only 5 mm above the models, never above its real
// height; other volumes are always drawn at full height.
TEST(BaseFrame, DrawnHeightFollowsModelsInTallVolumes)
{
    struct Case {
        Vector3 size;
        AABB models;
        float drawnHeight;
        bool fullHeight;
    };
    // Worked cases: 600 > 1.5 x 300 is tall, so the frame is drawn 20 + 5 = 25 high; 596 + 5 = 601
    // exceeds 600, so it is capped at full height; without models only the 5 mm margin remains;
    // 400 < 450 is not tall; exactly 1.5 x counts as tall (10 + 5 = 15); a 200-deep plate keeps
    // 150 from counting as tall, so the width alone does not decide.
    const Case cases[] = {
        {{300, 300, 600}, box({0, 0, 0}, {10, 10, 20}), 25.0f, false},
        {{300, 300, 600}, box({0, 0, 0}, {10, 10, 700}), 600.0f, true},
        {{300, 300, 600}, box({0, 0, 0}, {10, 10, 596}), 600.0f, true},
        {{300, 300, 600}, AABB::invalid, 5.0f, false},  // no models
        {{300, 300, 400}, box({0, 0, 0}, {10, 10, 20}), 400.0f, true},
        {{100, 100, 150}, box({0, 0, 0}, {10, 10, 10}), 15.0f, false},  // exactly 1.5 x
        {{100, 200, 150}, box({0, 0, 0}, {10, 10, 10}), 150.0f, true},  // deep plate: not tall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.x << " x " << c.size.y << " x " << c.size.z
                                          << ", models up to " << c.models.max.z);
        BaseFrame frame(c.size, nullptr);
        frame.update(c.models);
        EXPECT_FLOAT_EQ(frame.m_size.z, c.drawnHeight);
        EXPECT_EQ(frame.m_fullHeight, c.fullHeight);
        // Only the drawn size shrinks; the volume box keeps the real height for the wall checks.
        EXPECT_FLOAT_EQ(frame.m_box.max.z, c.size.z) << "the real height stays in the box";
    }
}

TEST(BaseFrame, GridIsFinerOnSmallPlates)
{
    struct Case {
        float width, depth;
        int step;
    };
    // The step is 5 only when both width and depth are under 100; a single side of 100 or more
    // gives 10.
    const Case cases[] = {{90, 90, 5}, {99.9f, 99.9f, 5}, {100, 50, 10}, {50, 100, 10}, {300, 300, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.depth);
        BaseFrame frame(Vector3(c.width, c.depth, 100.0f), nullptr);
        // -1 is not a valid step, so the check proves that update wrote the value.
        frame.m_gridStep = -1;
        frame.update(AABB::invalid);
        EXPECT_EQ(frame.m_gridStep, c.step);
    }
}

struct Fences {
    // One flag per wall of the volume, plus two flags for the walls that face the gap between the
    // copies.
    bool left, right, top, bottom, front, back, gapLeft, gapRight;
};

void expectFences(const BaseFrame& frame, const Fences& f)
{
    EXPECT_EQ(frame.m_leftFence, f.left);
    EXPECT_EQ(frame.m_rightFence, f.right);
    EXPECT_EQ(frame.m_topFence, f.top);
    EXPECT_EQ(frame.m_bottomFence, f.bottom);
    EXPECT_EQ(frame.m_frontFence, f.front);
    EXPECT_EQ(frame.m_backFence, f.back);
    EXPECT_EQ(frame.m_separateFenceLeft, f.gapLeft);
    EXPECT_EQ(frame.m_separateFenceRight, f.gapRight);
}

// Single print on a 200 x 100 x 150 volume: x in [-100, 100], y in [-50, 50].
TEST(BaseFrame, SinglePrintWallsMarkEachSideLeft)
{
    struct Case {
        const char* name;
        AABB models;
        Fences fences;
        bool out;
    };
    // The cases fix the tolerance: 100.002 past a side still counts as inside while 100.003 is
    // out; at the top 150.004 is inside and 150.006 is out; at the bottom -0.005 is inside and
    // -0.006 is out.
    const Case cases[] = {
        {"inside", box({-10, -10, 0}, {10, 10, 10}), {}, false},
        {"touching every side", box({-100.002f, -50.002f, -0.005f}, {100.002f, 50.002f, 150.004f}), {}, false},
        {"left", box({-100.003f, 0, 0}, {0, 1, 1}), {true, false, false, false, false, false, false, false}, true},
        {"right", box({0, 0, 0}, {100.003f, 1, 1}), {false, true, false, false, false, false, false, false}, true},
        {"top", box({0, 0, 0}, {1, 1, 150.006f}), {false, false, true, false, false, false, false, false}, true},
        {"bottom", box({0, 0, -0.006f}, {1, 1, 1}), {false, false, false, true, false, false, false, false}, true},
        {"front", box({0, -50.003f, 0}, {1, 0, 1}), {false, false, false, false, true, false, false, false}, true},
        {"back", box({0, 0, 0}, {1, 50.003f, 1}), {false, false, false, false, false, true, false, false}, true},
        {"no models", AABB::invalid, {}, false},
    };
    Scene scene;
    BaseFrame frame(Vector3(200.0f, 100.0f, 150.0f), &scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The huge box first raises every wall, so each case also proves that update clears flags
        // that no longer hold.
        frame.update(box({-500, -500, -500}, {500, 500, 500}));  // stale flags must be cleared
        frame.update(c.models);
        expectFences(frame, c.fences);
        EXPECT_EQ(frame.isOutofFrame(), c.out);
    }
}

// Duplicate and mirror print on a 200 wide plate with a 10 mm gap: models sit
// relative to the centre of the right half, whose half width is 47.5.
TEST(BaseFrame, TwoCopyPrintWallsFollowTheSecondCopy)
{
    struct Case {
        const char* name;
        graph::FrameMode mode;
        AABB models;
        Fences fences;
        bool out;
    };
    // Per the cases: a duplicate raises the wall that was crossed together with the opposite gap
    // wall; a mirror raises both outer walls or both gap walls, and crossing into the gap does not
    // count as out of frame.
    const Case cases[] = {
        {"duplicate inside", graph::_FM_DUPLICATE, box({-47.5f, 0, 0}, {47.5f, 1, 1}), {}, false},
        {"duplicate past the outer edge", graph::_FM_DUPLICATE, box({0, 0, 0}, {47.6f, 1, 1}),
         {false, true, false, false, false, false, true, false}, true},
        {"duplicate into the gap", graph::_FM_DUPLICATE, box({-47.6f, 0, 0}, {0, 1, 1}),
         {true, false, false, false, false, false, false, true}, true},
        {"mirror past the outer edge", graph::_FM_MIRROR, box({0, 0, 0}, {47.6f, 1, 1}),
         {true, true, false, false, false, false, false, false}, true},
        {"mirror into the gap", graph::_FM_MIRROR, box({-47.6f, 0, 0}, {0, 1, 1}),
         {false, false, false, false, false, false, true, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.setFrameMode(c.mode);
        scene.setFrameSpace(10.0f);
        BaseFrame frame(Vector3(200.0f, 100.0f, 150.0f), &scene);
        frame.update(c.models);
        expectFences(frame, c.fences);
        EXPECT_EQ(frame.isOutofFrame(), c.out);
    }
}

TEST(BaseFrame, NoWallsWhileCheckingIsOff)
{
    BaseFrame frame(Vector3(200.0f, 100.0f, 150.0f), nullptr);
    // With checking off, even a box far larger than the volume raises no wall.
    frame.m_checkFence = false;
    frame.update(box({-500, -500, -500}, {500, 500, 500}));
    expectFences(frame, {});
    EXPECT_FALSE(frame.isOutofFrame());
}

// Volume 200 x 100, drawn 50 high (the frame's size is taken as drawn).
class FramePick : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size is set to the drawn 50 height; the update type is cleared so any redraw request
        // made by a pick can be seen.
        frame.m_size = Vector3(200.0f, 100.0f, 50.0f);
        scene.m_updateType = graph::_UT_NONE;
    }

    Scene scene;
    BaseFrame frame{Vector3(200.0f, 100.0f, 50.0f), &scene};
};

TEST_F(FramePick, NearestFaceAlongTheRay)
{
    struct Case {
        const char* name;
        Ray ray;
        BaseFrame::FramePicked face;
    };
    // The ray at z = 60 passes above the drawn 50, so it picks nothing; a ray from inside the
    // volume hits the face it leaves through.
    const Case cases[] = {
        {"from the front", Ray({10, -500, 20}, {0, 1, 0}), BaseFrame::_FP_FRONT},
        {"from the back", Ray({10, 500, 20}, {0, -1, 0}), BaseFrame::_FP_BACK},
        {"from the left", Ray({-500, 10, 20}, {1, 0, 0}), BaseFrame::_FP_LEFT},
        {"from the right", Ray({500, 10, 20}, {-1, 0, 0}), BaseFrame::_FP_RIGHT},
        {"from above", Ray({10, 10, 500}, {0, 0, -1}), BaseFrame::_FP_TOP},
        {"from below", Ray({10, 10, -500}, {0, 0, 1}), BaseFrame::_FP_BOTTOM},
        {"down from inside", Ray({10, 10, 25}, {0, 0, -1}), BaseFrame::_FP_BOTTOM},
        {"slanting from above", Ray({-300, -10, 300}, Vector3(1, 0, -1).normalisedCopy()), BaseFrame::_FP_TOP},
        {"away from the volume", Ray({10, 10, 500}, {0, 0, 1}), BaseFrame::_FP_NONE},
        {"above the drawn height", Ray({10, -500, 60}, {0, 1, 0}), BaseFrame::_FP_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // face starts at a real face, so a miss must write _FP_NONE into it for the check to pass.
        BaseFrame::FramePicked face = BaseFrame::_FP_BACK;
        frame.m_pickedFrame = BaseFrame::_FP_NONE;
        EXPECT_EQ(frame.pointPick(face, c.ray), c.face != BaseFrame::_FP_NONE);
        EXPECT_EQ(face, c.face);
        EXPECT_EQ(frame.m_pickedFrame, c.face);
    }
}

TEST_F(FramePick, RedrawIsRequestedOnlyWhenThePickedFaceChanges)
{
    BaseFrame::FramePicked face = BaseFrame::_FP_NONE;
    const Ray miss({10, 10, 500}, {0, 0, 1});
    const Ray top({10, 10, 500}, {0, 0, -1});

    EXPECT_FALSE(frame.pointPick(face, miss));
    EXPECT_EQ(scene.m_updateType, graph::_UT_NONE) << "nothing was picked before";

    EXPECT_TRUE(frame.pointPick(face, top));
    EXPECT_EQ(scene.m_updateType, graph::_UT_FRAME);

    scene.m_updateType = graph::_UT_NONE;
    EXPECT_TRUE(frame.pointPick(face, top));
    EXPECT_EQ(scene.m_updateType, graph::_UT_NONE) << "same face again";

    // Losing the pick counts as a change, so a redraw is requested and the output is cleared.
    EXPECT_FALSE(frame.pointPick(face, miss));
    EXPECT_EQ(face, BaseFrame::_FP_NONE);
    EXPECT_EQ(scene.m_updateType, graph::_UT_FRAME) << "the highlight must go away";
}

TEST_F(FramePick, ResetClearsThePickOnce)
{
    // Nothing is picked yet, so reset reports that there was nothing to clear.
    EXPECT_FALSE(frame.resetPickedFrame());
    BaseFrame::FramePicked face = BaseFrame::_FP_NONE;
    frame.pointPick(face, Ray({10, 10, 500}, {0, 0, -1}));
    EXPECT_TRUE(frame.resetPickedFrame());
    EXPECT_EQ(frame.m_pickedFrame, BaseFrame::_FP_NONE);
    EXPECT_FALSE(frame.resetPickedFrame());
}

TEST(Camera, DefaultsAndClipDistances)
{
    Camera camera;
    EXPECT_EQ(camera.m_near, 1.0);
    // The far distance defaults to -1.0 until setFar is called.
    EXPECT_EQ(camera.m_far, -1.0);
    expectNear(camera.m_up, Vector3(0, 1, 0));
    camera.setNear(2.5);
    camera.setFar(800.0);
    camera.setWindow(-2, 3, -4, 5);
    EXPECT_EQ(camera.m_near, 2.5);
    EXPECT_EQ(camera.m_far, 800.0);
    // setWindow stores its four arguments in order, so indices 1 and 3 hold the second and fourth
    // values.
    EXPECT_EQ(camera.m_window[1], 3.0);
    EXPECT_EQ(camera.m_window[3], 5.0);
}

// The scene's camera: on -y, looking at the origin, +z up.
TEST(Camera, LookAtAndMovingTheEyeKeepTargetAndUp)
{
    Camera camera(Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 1));
    camera.setPosition(Vector3(0, -1000, 0));
    expectNear(camera.m_position, Vector3(0, -1000, 0));
    expectNear(camera.m_up, Vector3(0, 0, 1));
    const zqmesh::Matrix4& view = camera.getViewMatrix();
    // The view matrix puts the target 1000 units down the camera's -z axis.
    expectNear(view * Vector3(0, 0, 0), Vector3(0, 0, -1000));  // target straight ahead
    expectNear(view * Vector3(0, 0, 10), Vector3(0, 10, -1000));  // world up is screen up
    expectNear(view * Vector3(10, 0, 0), Vector3(10, 0, -1000));  // world x is screen right

    camera.setPosition(Vector3(0, -200, 0));
    expectNear(camera.getViewMatrix() * Vector3(0, 0, 0), Vector3(0, 0, -200));

    // After lookAt the target stays at the origin, and a point 10 along world y lands 10 up on the
    // screen at depth 50.
    camera.lookAt(Vector3(0, 0, 50), Vector3(0, 0, 0), Vector3(0, 1, 0));
    expectNear(camera.m_target, Vector3(0, 0, 0));
    expectNear(camera.getViewMatrix() * Vector3(0, 10, 0), Vector3(0, 10, -50));
}

}  // namespace
