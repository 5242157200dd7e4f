// Drawing the build frame into a framebuffer object and reading it back.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "BaseFrame.h"
#include "GlTestUtil.h"
#include "Model.h"
#include "PublicFunc.h"
#include "Scene.h"
#include "TestModels.h"

using graph::BaseFrame;
using graph::Scene;
using zqmesh::AABB;
using zqmesh::Matrix4;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// Side of the square framebuffer in pixels, so kSize * kSize / 20 in the tests below is 3276
// pixels, one twentieth of the image.
constexpr int kSize = 256;

using testutil::BoxModel;

// Counts taken from one readback of the framebuffer, filled by draw() from the RGBA bytes.
struct Pixels {
    std::vector<unsigned char> rgba;
    int lit = 0;         // not background
    int red = 0;         // clearly red: the walls and the x axis
    long long sum = 0;   // brightness
};

// A 200 x 200 x 200 volume drawn into a square framebuffer from a chosen view.
class BaseFrameDraw : public ::testing::Test {
protected:
    // The target is bound first so that the scene's setup and every later GL call go to the
    // framebuffer object; the viewport covers the whole target.
    void SetUp() override
    {
        ASSERT_TRUE(m_target.bind(kSize, kSize));
        scene.initialize(Vector3(200.0f, 200.0f, 200.0f));
        scene.setViewPort(0, 0, kSize, kSize);
    }

    void TearDown() override { m_target.release(); }

    // The frame alone, as the scene would draw it at the end of a frame.
    Pixels draw(graph::ViewMode view)
    {
        // The view is chosen before the frustum is set, and the modelview matrix is then loaded
        // from the camera matrix times the view matrix, converted into the 16 doubles
        // glLoadMatrixd takes.
        scene.setView(view);
        scene.setFrustum();
        glMatrixMode(GL_MODELVIEW);
        double m[16];
        graph::PublicFunc::toGLMatrix(scene.getCameraMatrix() * scene.getViewMatrix(), m);
        glLoadMatrixd(m);
        // glClear only clears depth while depth writes are on, and the frame leaves them off, so a
        // second draw() would keep the old depth without this call.
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.m_baseFrame->render();
        // glFinish makes sure the frame is fully drawn before the pixels are read back.
        glFinish();

        Pixels p;
        p.rgba = gltest::readRgba(kSize, kSize);
        // Four bytes per pixel; alpha is ignored and only red, green and blue count.
        for (int i = 0; i < kSize * kSize; ++i) {
            const int r = p.rgba[4 * i];
            const int g = p.rgba[4 * i + 1];
            const int b = p.rgba[4 * i + 2];
            if (r + g + b > 0)
                ++p.lit;
            // A pixel counts as red only when red leads both other channels by more than 10: (200,
            // 50, 50) counts, while (200, 195, 190) does not.
            if (r > g + 10 && r > b + 10)
                ++p.red;
            p.sum += r + g + b;
        }
        return p;
    }

    Scene scene;

private:
    gltest::Target m_target;
};

// Lighting is switched on and blending off beforehand, so the checks after the draw show the frame
// restores both, leaves stippling off and pops every matrix it pushed.
TEST_F(BaseFrameDraw, FrameShowsAndLeavesTheStateAsFound)
{
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    GLint stackBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &stackBefore);

    const Pixels p = draw(graph::_VM_HOME);
    EXPECT_GT(p.lit, kSize * kSize / 20) << "grid, plate band and outline";

    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    GLint stackAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &stackAfter);
    EXPECT_EQ(stackAfter, stackBefore);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_FALSE(depthWrites) << "left off for the scene to restore";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BaseFrameDraw, WallShowsWhereAModelLeavesTheVolume)
{
    // This box lies well within the volume, so the frame reports no model out of the volume.
    auto model = std::make_shared<BoxModel>(AABB(Vector3(-20, -20, 0), Vector3(20, 20, 40)));
    scene.addModel(model);
    const Pixels inside = draw(graph::_VM_HOME);
    EXPECT_FALSE(scene.m_baseFrame->isOutofFrame());

    // The first box is removed so that only the second one, reaching x = 120, decides which fence
    // shows.
    scene.removeModel(model);
    scene.addModel(std::make_shared<BoxModel>(AABB(Vector3(60, -20, 0), Vector3(120, 20, 40))));
    const Pixels outside = draw(graph::_VM_HOME);
    EXPECT_TRUE(scene.m_baseFrame->m_rightFence);
    EXPECT_GT(outside.red, inside.red + kSize * kSize / 20) << "a translucent red wall";
}

// In support editing the plate seen from below is only a faint hint, so the
// supports under the models stay visible.
TEST_F(BaseFrameDraw, PlateSeenFromBelowIsFaintInSupportEditing)
{
    // The plain bottom view is drawn first as the reference; in support mode the brightness sum
    // must drop below half of it, while some pixels stay lit.
    const Pixels normal = draw(graph::_VM_BOTTOM);
    scene.setRenderMode(graph::_RM_SUPPORT, true);
    const Pixels below = draw(graph::_VM_BOTTOM);
    EXPECT_GT(below.lit, 0);
    EXPECT_LT(below.sum * 2, normal.sum);

    // The top view is drawn in support mode and again in model mode, and the two brightness sums
    // must be equal.
    const Pixels above = draw(graph::_VM_TOP);
    scene.setRenderMode(graph::_RM_MODEL, true);
    const Pixels modelTop = draw(graph::_VM_TOP);
    EXPECT_EQ(above.sum, modelTop.sum) << "from above the mode changes nothing";
}

}  // namespace
