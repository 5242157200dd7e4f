// Bound groups over real mesh models: rays against overlapping members, the
// group drawn into a framebuffer, and copies of groups of meshes.
#include <memory>
#include <vector>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include "BindModel.h"
#include "DataCache.h"
#include "GlTestUtil.h"
#include "MeshModel.h"
#include "ModelFunc.h"
#include "Scene.h"
#include "Singleton.h"
#include "Support.h"
#include "TestModels.h"
#include "base/Mesh.h"

using graph::BindModel;
using graph::MeshModel;
using graph::Model;
using graph::PickInfo;
using testutil::square;
using zqmesh::Vector3;

namespace {

std::shared_ptr<BindModel> makeGroup(const std::vector<std::shared_ptr<Model>>& members)
{
    return std::make_shared<BindModel>(members);
}

}  // namespace

// Two squares stacked under one downward ray: the nearer one is the upper, yet
// the group reports whichever comes first in its list.
TEST(BindModelMeshPick, FirstMemberInTheListWinsOverANearerOne)
{
    auto low = std::make_shared<MeshModel>(square(1.0f));
    auto high = std::make_shared<MeshModel>(square(3.0f));
    const zqmesh::Ray down(Vector3(0.1f, 0.1f, 10.0f), Vector3(0, 0, -1));

    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Model>> members;
        std::shared_ptr<Model> expected;
        float z;
    } cases[] = {
        {"lower first", {low, high}, low, 1.0f},
        {"upper first", {high, low}, high, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PickInfo info;
        ASSERT_TRUE(makeGroup(c.members)->pointPick(info, down));
        EXPECT_EQ(c.expected, info.model);
        EXPECT_NEAR(c.z, info.point.z, 1e-4f);
        EXPECT_NEAR(0.1f, info.point.x, 1e-4f);
    }

    // A clip height between the two, handed down by the group, passes over the
    // lower member: the upper one is reported.
    auto group = makeGroup({low, high});
    group->setClipPlane(2.0f);
    PickInfo info;
    ASSERT_TRUE(group->pointPick(info, down));
    EXPECT_EQ(high, info.model);
    EXPECT_NEAR(3.0f, info.point.z, 1e-4f);

    // Beside both squares: nothing, and the record keeps its distance.
    group->setClipPlane(graph::FLOAT_MIN);
    info = PickInfo();
    EXPECT_FALSE(group->pointPick(info, zqmesh::Ray(Vector3(2, 2, 10), Vector3(0, 0, -1))));
    EXPECT_EQ(nullptr, info.model);
    EXPECT_EQ(graph::FLOAT_MAX, info.distance);
}

namespace {

using gltest::drawn;

// A 64 x 64 framebuffer showing [-1, 1]^2 orthographically; the group holds two
// half-size squares, one centred at x = -0.5 (pixels 8..24) and one at x = +0.5
// (pixels 40..56), both over pixels 24..40 in y. The members are drawn as lines
// (display mode 1), the one style that needs no shader program: each square
// shows its edges and the diagonal through its centre, in the current colour.
class BindModelMeshDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_target.bind(64, 64));
        // Made before the viewport below: the scene sets a viewport of its own.
        graph::Scene* scene = graph::Singleton<graph::Scene>::instance();
        m_target.setOrtho(-1, 1, -1, 1, -10, 10);
        glClearColor(0, 0, 0, 1);
        glColor4f(0, 1, 0, 1);

        for (float x : {-0.5f, 0.5f}) {
            auto member = std::make_shared<MeshModel>(square(0.0f));
            member->scale(Vector3(0.5f, 0.5f, 1.0f), Vector3());
            member->translate(Vector3(x, 0, 0), false);
            m_members.push_back(member);
        }
        m_group = makeGroup(m_members);
        m_group->setScene(scene);
        m_group->setDisplayMode(graph::_DISP_LINES);
    }

    void TearDown() override
    {
        m_group->setScene(nullptr);
        m_target.release();
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    }

    void draw()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_group->render(graph::_MRM_NORMAL, m_group->aabb(), graph::_CT_NONE, 0.0f, 1.0f,
                        graph::_ET_NONE);
        glFinish();
    }

    gltest::OrthoTarget m_target;
    std::vector<std::shared_ptr<Model>> m_members;
    std::shared_ptr<BindModel> m_group;
};

}  // namespace

TEST_F(BindModelMeshDraw, GroupDrawsEveryMemberAndNothingBetween)
{
    draw();
    EXPECT_TRUE(drawn(16, 32));
    EXPECT_TRUE(drawn(48, 32));
    EXPECT_FALSE(drawn(32, 32));
    EXPECT_FALSE(drawn(16, 48));
}

TEST_F(BindModelMeshDraw, MovingTheGroupMovesBothImages)
{
    m_group->translate(Vector3(0, 0.5f, 0), true);
    draw();
    EXPECT_TRUE(drawn(16, 48));
    EXPECT_TRUE(drawn(48, 48));
    EXPECT_FALSE(drawn(16, 32));
    EXPECT_FALSE(drawn(48, 32));
}

TEST_F(BindModelMeshDraw, HiddenGroupDrawsNothing)
{
    m_group->hide();
    draw();
    EXPECT_FALSE(drawn(16, 32));
    EXPECT_FALSE(drawn(48, 32));

    m_group->show();
    draw();
    EXPECT_TRUE(drawn(16, 32));
}

// A copy of a group of meshes: new member objects over the same meshes, each
// numbered for its own name, with copies of the supports attached to them.
TEST(BindModelMeshDuplicate, MembersAreCopiedWithTheirOwnSequenceAndSupports)
{
    auto left = std::make_shared<MeshModel>(square(0.0f));
    left->setName("bind-left.stl");
    auto right = std::make_shared<MeshModel>(square(0.0f));
    right->setName("bind-right.stl");
    auto support = std::make_shared<graph::Support>();
    support->setParentModel(left, false);
    left->addSupport(support);
    auto group = makeGroup({left, right});
    group->setName("bind-left-bind.stl");

    graph::DataCache* cache = graph::Singleton<graph::DataCache>::instance();
    const int leftLoaded = cache->getModelNameSequence("bind-left.stl");
    const int rightLoaded = cache->getModelNameSequence("bind-right.stl");
    const int groupLoaded = cache->getModelNameSequence("bind-left-bind.stl");

    const auto copy = graph::ModelFunc::modelToBindModel(group->duplicate());
    ASSERT_TRUE(copy);
    EXPECT_EQ(groupLoaded + 1, copy->sequence());
    ASSERT_EQ(2u, copy->models().size());
    const auto leftCopy = graph::ModelFunc::modelToMeshModel(copy->models()[0]);
    const auto rightCopy = graph::ModelFunc::modelToMeshModel(copy->models()[1]);
    ASSERT_TRUE(leftCopy && rightCopy);
    EXPECT_NE(left, leftCopy);
    EXPECT_NE(right, rightCopy);
    EXPECT_EQ(left->m_renderMesh.m_mesh, leftCopy->m_renderMesh.m_mesh);
    EXPECT_EQ(leftLoaded + 1, leftCopy->sequence());
    EXPECT_EQ(rightLoaded + 1, rightCopy->sequence());

    const auto supports = copy->supports();
    ASSERT_EQ(1u, supports.size());
    EXPECT_NE(support, supports[0]);
    EXPECT_EQ(leftCopy, supports[0]->parentModel());
    EXPECT_EQ(1u, left->supports().size());
}
