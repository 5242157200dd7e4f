// Prime tower mesh, picking and drawing; building the mesh compiles display lists,
// so every test here needs the shared OpenGL context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>

#include "ColorManager.h"
#include "GlTestUtil.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "Singleton.h"
#include "TestModels.h"

using gltest::finite;
using graph::Color;
using graph::ColorManager;
using graph::PickInfo;
using graph::PrimeTower;
using graph::Scene;
using graph::Singleton;
using zqmesh::Ray;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

using testutil::CountingTower;

std::shared_ptr<PrimeTower> makeTower(float size, float baseSize, float thickness, float height,
                                      Scene* scene = nullptr)
{
    auto tower = std::make_shared<PrimeTower>(scene);
    tower->setSize(size);
    tower->setBaseSize(baseSize);
    tower->setThickness(thickness);
    tower->setHeight(height);
    tower->updateMesh();
    return tower;
}

// Straight down onto (x, y) from z = 1000.
bool pickDown(PrimeTower& tower, float x, float y, PickInfo& info)
{
    return tower.pointPick(info, Ray(Vector3(x, y, 1000.0f), Vector3(0, 0, -1)));
}

// Along -x at height z, from x = 100 on the line y = 0.
bool pickSide(PrimeTower& tower, float z, PickInfo& info)
{
    return tower.pointPick(info, Ray(Vector3(100.0f, 0.0f, z), Vector3(-1, 0, 0)));
}

}  // namespace

TEST(PrimeTowerMesh, ShapeFollowsSizesAndHeight)
{
    struct Case {
        const char* name;
        float size, baseSize, thickness, height;
        float baseHeight;  // where the skirt meets the tower
    };
    const Case cases[] = {
        {"flared skirt", 10.0f, 16.0f, 1.0f, 50.0f, 6.0f * PrimeTower::tan5},
        {"skirt cut at a low tower", 10.0f, 16.0f, 1.0f, 0.3f, 0.3f},
        {"base narrower than the tower", 16.0f, 10.0f, 1.0f, 20.0f, 6.0f * PrimeTower::tan5},
        {"wide thin tower", 40.0f, 60.0f, 0.5f, 120.0f, 20.0f * PrimeTower::tan5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tower = makeTower(c.size, c.baseSize, c.thickness, c.height);
        const float a = c.size / 2, b = c.baseSize / 2;
        PickInfo info;

        // The inner floor, 0.1 above the plate, faces up.
        ASSERT_TRUE(pickDown(*tower, 0.0f, 0.0f, info));
        EXPECT_NEAR(0.1f, info.point.z, 1e-4f);
        EXPECT_NEAR(999.9f, info.distance, 1e-3f);
        EXPECT_NEAR(1.0f, info.normal.z, 1e-5f);
        EXPECT_NEAR(0.0f, info.normal.x, 1e-5f);
        EXPECT_NEAR(0.0f, info.normal.y, 1e-5f);

        // The top of the wall is at the tower height (aimed off the diagonal
        // that splits the rim into triangles).
        ASSERT_TRUE(pickDown(*tower, a - c.thickness / 4, 0.0f, info));
        EXPECT_NEAR(c.height, info.point.z, 1e-4f);

        // Beside the widest part nothing is hit and the distance says so.
        EXPECT_FALSE(pickDown(*tower, std::max(a, b) + 0.5f, 0.0f, info));
        EXPECT_EQ(FLT_MAX, info.distance);

        // Halfway up the skirt its outer face is halfway between the two sizes.
        ASSERT_TRUE(pickSide(*tower, c.baseHeight / 2, info));
        EXPECT_NEAR((a + b) / 2, info.point.x, 1e-3f);

        // Above the skirt the wall stands at the tower size.
        if (c.baseHeight < c.height) {
            ASSERT_TRUE(pickSide(*tower, (c.baseHeight + c.height) / 2, info));
            EXPECT_NEAR(a, info.point.x, 1e-4f);
        }
    }
}

// Equal size and base size leave no skirt. Without the mend the mesh took the
// skirt slope 0/0 for its inner floor: NaN vertices, a NaN box, and picks and
// frame tests that failed whatever the ray.
TEST(PrimeTowerMesh, EqualSizesGiveNaNTower)
{
    const auto tower = makeTower(10.0f, 10.0f, 1.0f, 20.0f);
    PickInfo info;

    ASSERT_TRUE(pickDown(*tower, 0.0f, 0.0f, info));
    EXPECT_TRUE(finite(info.point));
    EXPECT_TRUE(finite(info.normal));
    EXPECT_NEAR(0.1f, info.point.z, 1e-4f);
    EXPECT_NEAR(1.0f, info.normal.z, 1e-5f);

    // The floor reaches the inside of the wall (half-width B - t = 4).
    ASSERT_TRUE(pickDown(*tower, 3.95f, 0.0f, info));
    EXPECT_NEAR(0.1f, info.point.z, 1e-4f);
    ASSERT_TRUE(pickDown(*tower, 4.05f, 0.0f, info));
    EXPECT_NEAR(20.0f, info.point.z, 1e-4f);

    // No flare: just above the plate the wall stands at the tower size.
    ASSERT_TRUE(pickSide(*tower, 0.05f, info));
    EXPECT_NEAR(5.0f, info.point.x, 1e-4f);
    EXPECT_TRUE(std::isfinite(info.distance));
}

TEST(PrimeTowerPick, FollowsPositionAndHeight)
{
    const auto tower = makeTower(10.0f, 16.0f, 1.0f, 50.0f);
    tower->setPosition(Vector2(30.0f, -20.0f));
    PickInfo info;

    // Hits come back in scene coordinates.
    ASSERT_TRUE(pickDown(*tower, 30.0f, -20.0f, info));
    EXPECT_NEAR(30.0f, info.point.x, 1e-4f);
    EXPECT_NEAR(-20.0f, info.point.y, 1e-4f);
    EXPECT_NEAR(0.1f, info.point.z, 1e-4f);
    EXPECT_NEAR(1.0f, info.normal.z, 1e-5f);
    EXPECT_FALSE(pickDown(*tower, 0.0f, 0.0f, info));
    EXPECT_FALSE(pickDown(*tower, 30.0f + 8.5f, -20.0f, info));

    // A ray from the side meets the wall facing it.
    ASSERT_TRUE(tower->pointPick(info, Ray(Vector3(30.0f, 100.0f, 10.0f), Vector3(0, -1, 0))));
    EXPECT_NEAR(-15.0f, info.point.y, 1e-4f);
    EXPECT_NEAR(1.0f, info.normal.y, 1e-5f);
    EXPECT_NEAR(115.0f, info.distance, 1e-3f);

    // A new height shows once the mesh is rebuilt, as the next draw does.
    tower->setHeight(5.0f);
    tower->updateMesh();
    ASSERT_TRUE(pickDown(*tower, 30.0f + 4.75f, -20.0f, info));
    EXPECT_NEAR(5.0f, info.point.z, 1e-4f);
}

TEST(PrimeTowerPick, TowerNeverBuiltHitsNothing)
{
    PrimeTower tower(nullptr);
    PickInfo info;
    info.distance = 3.0f;
    EXPECT_FALSE(pickDown(tower, 0.0f, 0.0f, info));
    EXPECT_EQ(FLT_MAX, info.distance);
}

TEST(PrimeTowerDuplicate, CopySharesTheMeshUntilItChanges)
{
    const auto tower = makeTower(10.0f, 16.0f, 1.0f, 50.0f);
    const std::shared_ptr<PrimeTower> copy = tower->duplicate();
    PickInfo info;

    // Shared, already built: the copy picks before any draw of its own.
    ASSERT_TRUE(pickDown(*copy, 4.75f, 0.0f, info));
    EXPECT_NEAR(50.0f, info.point.z, 1e-4f);

    copy->setSize(30.0f);
    copy->setBaseSize(30.0f);
    copy->updateMesh();
    EXPECT_TRUE(pickDown(*copy, 12.0f, 0.0f, info));
    EXPECT_FALSE(pickDown(*tower, 12.0f, 0.0f, info));
}

namespace {

// A built, visible tower in the process-wide scene, whose unsaved flag and
// redraw request are put back afterwards.
class PrimeTowerNotify : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scene = Singleton<Scene>::instance();
        m_savedDirty = m_scene->m_dirty;
        m_savedUpdate = m_scene->m_updateType;
        rebuild();
    }

    // A fresh tower, 10 on a base of 16, 50 high, drawn once.
    void rebuild()
    {
        m_tower = std::make_shared<CountingTower>(m_scene);
        m_tower->setSize(10.0f);
        m_tower->setBaseSize(16.0f);
        m_tower->setThickness(1.0f);
        m_tower->setHeight(50.0f);
        m_tower->updateMesh();
        forget();
    }

    void TearDown() override
    {
        m_scene->m_dirty = m_savedDirty;
        m_scene->m_updateType = m_savedUpdate;
    }

    void forget()
    {
        m_scene->m_dirty = false;
        m_scene->m_updateType = graph::_UT_NONE;
        m_tower->updates = 0;
        m_tower->resaves = 0;
    }

    Scene* m_scene = nullptr;
    std::shared_ptr<CountingTower> m_tower;

private:
    bool m_savedDirty = false;
    graph::UpdateType m_savedUpdate = graph::_UT_NONE;
};

}  // namespace

TEST_F(PrimeTowerNotify, OnlyRealChangesRedrawOrMarkTheProject)
{
    struct Case {
        const char* name;
        std::function<void(PrimeTower&)> change;
        int updates;
        bool dirty;
    };
    const Case cases[] = {
        {"same size", [](PrimeTower& t) { t.setSize(10.0f); }, 0, false},
        {"new size", [](PrimeTower& t) { t.setSize(12.0f); }, 1, true},
        {"same base size", [](PrimeTower& t) { t.setBaseSize(16.0f); }, 0, false},
        {"new base size", [](PrimeTower& t) { t.setBaseSize(20.0f); }, 1, true},
        {"same thickness", [](PrimeTower& t) { t.setThickness(1.0f); }, 0, false},
        {"new thickness", [](PrimeTower& t) { t.setThickness(0.4f); }, 1, true},
        {"same height", [](PrimeTower& t) { t.setHeight(50.0f); }, 0, false},
        {"new height", [](PrimeTower& t) { t.setHeight(60.0f); }, 1, false},
        {"same extruder", [](PrimeTower& t) { t.setExtruder(graph::_ET_RIGHT); }, 0, false},
        {"new extruder", [](PrimeTower& t) { t.setExtruder(graph::_ET_LEFT); }, 0, true},
        {"same error", [](PrimeTower& t) { t.setError(false); }, 0, false},
        {"new error", [](PrimeTower& t) { t.setError(true); }, 1, false},
        // Placing is always taken as an edit, even onto the same spot.
        {"same position", [](PrimeTower& t) { t.setPosition(Vector2()); }, 0, true},
        {"new position", [](PrimeTower& t) { t.setPosition(Vector2(3.0f, 4.0f)); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        c.change(*m_tower);
        EXPECT_EQ(c.updates, m_tower->updates);
        EXPECT_EQ(c.updates > 0, m_scene->m_updateType == graph::_UT_PRIME_TOWER);
        EXPECT_EQ(c.dirty, m_scene->m_dirty);
    }
}

TEST_F(PrimeTowerNotify, RebuildIsRequestedOnceUntilTheNextDraw)
{
    m_tower->setSize(12.0f);
    m_tower->setSize(14.0f);
    m_tower->setThickness(0.5f);
    EXPECT_EQ(1, m_tower->updates);
    EXPECT_EQ(3, m_tower->resaves);

    m_tower->updateMesh();
    m_tower->setHeight(5.0f);
    EXPECT_EQ(2, m_tower->updates);
}

TEST_F(PrimeTowerNotify, HiddenTowerResizesWithoutMarkingTheProject)
{
    m_tower->setVisible(false);
    forget();

    m_tower->setSize(30.0f);
    m_tower->setBaseSize(30.0f);
    EXPECT_FALSE(m_scene->m_dirty);

    m_tower->updateMesh();
    PickInfo info;
    EXPECT_TRUE(pickDown(*m_tower, 12.0f, 0.0f, info));
}

namespace {

using gltest::Pixel;
using gltest::depth;
using gltest::isClear;
using gltest::pixel;

// Draws into a 64 x 64 framebuffer seen from above: orthographic view of
// [-1, 1]^2, light 0 at its defaults (white, from +z). A tower of size 1 at
// the origin covers pixels 16..47 in x and y.
class PrimeTowerDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gltest::initShadersOnce<PrimeTowerDraw>();
    }

    void SetUp() override
    {
        m_savedColors = *Singleton<ColorManager>::instance();
        m_scene = Singleton<Scene>::instance();
        m_savedMode = m_scene->m_renderMode;
        m_scene->m_renderMode = graph::_RM_MODEL;

        ASSERT_TRUE(m_target.bindUnitView());

        Singleton<ColorManager>::instance()->towerColor(graph::_ET_RIGHT) =
            Color{0.5f, 0.25f, 0.75f, 1.0f};
        m_tower = makeTower(1.0f, 1.0f, 0.2f, 1.0f);
    }

    void TearDown() override
    {
        m_target.release();
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
        *Singleton<ColorManager>::instance() = m_savedColors;
        m_scene->m_renderMode = m_savedMode;
    }

    void draw(float alpha)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);  // the tower leaves depth writes as it set them
        m_tower->render(alpha);
        glPopAttrib();
        glFinish();
    }

    gltest::OrthoTarget m_target;
    std::shared_ptr<PrimeTower> m_tower;
    Scene* m_scene = nullptr;

private:
    ColorManager m_savedColors;
    graph::RenderMode m_savedMode = graph::_RM_MODEL;
};

}  // namespace

TEST_F(PrimeTowerDraw, OpaqueTowerWritesColourAndDepth)
{
    GLint matrices = 0, attributes = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &matrices);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attributes);

    draw(1.0f);

    const Pixel floor = pixel(32, 32);
    EXPECT_FALSE(isClear(floor));
    // The tower colour's proportions, lit from above.
    EXPECT_GT(floor[2], floor[0]);
    EXPECT_GT(floor[0], floor[1]);
    EXPECT_LT(depth(32, 32), 1.0f);
    EXPECT_TRUE(isClear(pixel(4, 4)));
    EXPECT_EQ(1.0f, depth(4, 4));

    GLint matricesAfter = 0, attributesAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &matricesAfter);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attributesAfter);
    EXPECT_EQ(matrices, matricesAfter);
    EXPECT_EQ(attributes, attributesAfter);
}

TEST_F(PrimeTowerDraw, TranslucentTowerBlendsWithoutWritingDepth)
{
    draw(1.0f);
    const Pixel opaque = pixel(32, 32);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Seen from above only the inner floor faces the view: one layer to blend.
    glEnable(GL_CULL_FACE);
    draw(0.6f);
    glDisable(GL_CULL_FACE);
    const Pixel blended = pixel(32, 32);
    EXPECT_EQ(1.0f, depth(32, 32));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(0.6 * opaque[i], blended[i], 3.0);
    }
    EXPECT_GT(blended[2], 40);
}

TEST_F(PrimeTowerDraw, DrawsAtItsPositionOnlyWhenVisible)
{
    m_tower->setPosition(Vector2(0.5f, 0.5f));
    draw(1.0f);
    EXPECT_FALSE(isClear(pixel(48, 48)));
    EXPECT_TRUE(isClear(pixel(20, 20)));

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_tower->setVisible(false);
    draw(1.0f);
    EXPECT_TRUE(isClear(pixel(48, 48)));
}

TEST_F(PrimeTowerDraw, ErrorTowerIsDrawnRed)
{
    m_tower->setError(true);
    draw(1.0f);
    const Pixel p = pixel(32, 32);
    EXPECT_EQ(255, p[0]);
    EXPECT_EQ(0, p[1]);
    EXPECT_EQ(0, p[2]);
}

TEST_F(PrimeTowerDraw, FirstDrawBuildsTheMesh)
{
    auto tower = std::make_shared<PrimeTower>(nullptr);
    tower->setSize(1.0f);
    tower->setBaseSize(1.2f);
    tower->setThickness(0.2f);
    PickInfo info;
    ASSERT_FALSE(pickDown(*tower, 0.0f, 0.0f, info));

    m_tower = tower;
    draw(1.0f);
    EXPECT_FALSE(isClear(pixel(32, 32)));
    EXPECT_TRUE(pickDown(*tower, 0.0f, 0.0f, info));
}
