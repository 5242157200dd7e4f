// Automatic supports through the edit manager: the support library's view of
// the scene, the requested models, the pillar lift, the conversion of the
// library's structures into scene supports and their undoable addition.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BindModel.h"
#include "CommandManager.h"
#include "DataCache.h"
#include "EditManagerImpl.h"
#include "MeshModel.h"
#include "PickContainer.h"
#include "Scene.h"
#include "Singleton.h"
#include "SlcModel.h"
#include "Support.h"
#include "SupportStructure.h"
#include "TestModels.h"
#include "base/Mesh.h"

using graph::BindModel;
using graph::EditManagerImpl;
using graph::Model;
using graph::Singleton;
using graph::Support;
using testutil::compiledBoxModel;
using zqmesh::Vector3;

namespace {

// The support tests hand these lists to convertModelToModelInfo and generateSupport. The first
// test shows that convertModelToModelInfo rewrites the list in place, both reordering it and
// dropping entries.
typedef std::vector<std::shared_ptr<Model>> Models;
typedef std::vector<std::shared_ptr<Support>> Supports;

// Every support of the list, branches included.
Supports everySupport(const Supports& roots)
{
    // Each root goes in first, followed at once by whatever its nestChildren returns. The result
    // is therefore grouped root by root, in the roots' input order.
    Supports all;
    for (const auto& s : roots) {
        all.push_back(s);
        const Supports nested = s->nestChildren();
        all.insert(all.end(), nested.begin(), nested.end());
    }
    return all;
}

// Returns the largest world z over every point of every support, each point taken through its own
// support's transform. This is what the lift tests compare against a model's floor.
float highestPoint(const Supports& roots)
{
    // An empty list, or supports without points, leave the result at -1e9. That is far below every
    // height these tests expect.
    float top = -1e9f;
    for (const auto& s : everySupport(roots))
        for (const Vector3& p : s->points())
            top = std::max(top, (s->transform() * p).z);
    return top;
}

// The tests go through the scene, data cache, pick container and command manager singletons, so
// their state outlives a test. The fixture clears them around each test and puts the cache's two
// support parameter sets back afterwards.
class EditManagerSupport : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = Singleton<graph::Scene>::instance();
        cache = Singleton<graph::DataCache>::instance();
        // Both parameter sets are saved. generateSupport writes m_lastSupportParam, and one test
        // assigns m_supportParam directly, so either could leak into later tests.
        saved = cache->m_lastSupportParam;
        savedCurrent = cache->m_supportParam;
        clear();
        // Support render mode is required: in _RM_MODEL, generateSupport returns 1 and hands back
        // nothing.
        scene->m_renderMode = graph::_RM_SUPPORT;
        // Three plates floating 10 mm up, each 10 x 10 x 2 mm.
        a = compiledBoxModel(Vector3(-30, -5, 10), Vector3(-20, 5, 12), "a.stl");
        // b sits 4 mm above a and c (floor 14 against 10), so a group of a and b has a step
        // between its members. None of the three is added to the scene here; each test adds or
        // binds what it needs.
        b = compiledBoxModel(Vector3(-5, -5, 14), Vector3(5, 5, 16), "b.stl");
        c = compiledBoxModel(Vector3(20, -5, 10), Vector3(30, 5, 12), "c.stl");
    }
    void TearDown() override
    {
        clear();
        cache->m_lastSupportParam = saved;
        cache->m_supportParam = savedCurrent;
    }
    // Order matters: picking is emptied before the scene's models are removed. Afterwards the
    // cached supports and all undo history are dropped, so canUndo starts false in every test.
    void clear()
    {
        Singleton<graph::PickContainer>::instance()->clearModel();
        scene->clearModel();
        scene->m_renderMode = graph::_RM_MODEL;
        cache->clearCachedSupport();
        Singleton<graph::CommandManager>::instance()->clearAllCommand();
    }
    // Builds a BindModel holding the members and registers it with the scene together with them.
    // The group is returned so a test can read its box.
    std::shared_ptr<BindModel> bind(const Models& members)
    {
        auto group = std::make_shared<BindModel>();
        for (const auto& m : members)
            group->addModel(m);
        scene->bindModel(group, members);
        return group;
    }

    graph::Scene* scene = nullptr;
    graph::DataCache* cache = nullptr;
    support::SupportParam saved, savedCurrent;
    EditManagerImpl manager;
    std::shared_ptr<graph::MeshModel> a, b, c;
};

// The input is [slc, a, other, c]. The list comes back as mesh models first, then the contour
// model. The BoxModel is dropped from the list, yet its box, reaching z 40, still widens info.box,
// whose min x of -30 comes from a.
TEST_F(EditManagerSupport, ModelInfoListsMeshModelsFirstThenContourModels)
{
    auto slc = std::make_shared<graph::SlcModel>();
    auto other = std::make_shared<testutil::BoxModel>(zqmesh::AABB(Vector3(90, 90, 0), Vector3(95, 95, 40)));
    Models models{slc, a, other, c};
    support::ModelInfo info;
    EditManagerImpl::convertModelToModelInfo(models, info, 0.0f);
    EXPECT_EQ(models, (Models{a, c, slc})) << "another kind only widens the box";
    ASSERT_EQ(info.meshes.size(), 2u);
    EXPECT_EQ(info.slcs.size(), 1u);
    // Pointer equality on the mesh shows the info entry refers to the model's own render mesh.
    EXPECT_EQ(info.meshes[0].mesh, a->m_renderMesh.m_mesh) << "shared, not copied";
    EXPECT_EQ(info.meshes[1].box.min, c->aabb().min);
    EXPECT_EQ(info.box.max.z, 40.0f);
    EXPECT_EQ(info.box.min.x, -30.0f);
}

// With a lift of 5, the group's lowest floor, min(10, 14) = 10, is shifted by -5. So a goes 10 ->
// 5 and b 14 -> 9, while c, standing alone, goes 10 -> 5 on its own.
TEST_F(EditManagerSupport, PillarLiftShowsEveryFloorAtTheLiftHeightAndGroupsAsAWhole)
{
    const std::shared_ptr<BindModel> group = bind({a, b});  // floors 10 and 14
    scene->addModel(c);
    Models models = scene->allModels();
    support::ModelInfo info;
    EditManagerImpl::convertModelToModelInfo(models, info, 5.0f);
    ASSERT_EQ(models, (Models{a, b, c}));
    ASSERT_EQ(info.meshes.size(), 3u);
    // The group's floor (10) comes to 5: its members keep their 4 mm step.
    const float floors[] = {5.0f, 9.0f, 5.0f};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(info.meshes[i].box.min.z, floors[i], 1e-4f);
        float lowest = 1e9f;
        for (const Vector3& v : info.meshes[i].mesh->m_vertices)
            lowest = std::min(lowest, (info.meshes[i].matrix * v).z);
        // Raw vertices taken through the entry's matrix must land on the same floor as the box, so
        // the matrix carries the same shift as the box.
        EXPECT_NEAR(lowest, floors[i], 1e-4f) << "the matrix lifts as the box does";
    }
    EXPECT_NEAR(group->aabb().min.z, 10.0f, 1e-4f) << "nothing is moved";
    // Without a lift (or a micrometre of it) the models are seen where they are.
    EditManagerImpl::convertModelToModelInfo(models, info, 0.001f);
    EXPECT_NEAR(info.meshes[1].box.min.z, 14.0f, 1e-4f);
}

TEST_F(EditManagerSupport, PillarsForAGroupMeetItsMembersOnceTheGroupIsRaised)
{
    bind({a, b});
    support::SupportParam param;
    param.type = support::Pillar;
    param.modelLift = 5.0f;
    Supports made;
    // generateSupport returns 0 on success. The two trailing arguments are passed as nullptr
    // throughout these tests.
    ASSERT_EQ(manager.generateSupport(made, scene->getModels(), param, nullptr, nullptr), 0);
    ASSERT_FALSE(made.empty());
    ASSERT_TRUE(manager.addSupport(made));
    // The addition raised the group as a whole: a's floor to 5, b's to 9.
    EXPECT_NEAR(a->aabb().min.z, 5.0f, 1e-4f);
    EXPECT_NEAR(b->aabb().min.z, 9.0f, 1e-4f);
    for (const auto& m : {a, b}) {
        SCOPED_TRACE(m->name());
        ASSERT_FALSE(m->supports().empty());
        // The contacts stand half a layer above the underside's first layer.
        EXPECT_NEAR(highestPoint(m->supports()), m->aabb().min.z + 0.1f, 0.15f);
    }
    // A single undo drops the raise of the group and the attached supports together, so addSupport
    // records both as one step.
    EXPECT_TRUE(Singleton<graph::CommandManager>::instance()->undo());
    EXPECT_NEAR(a->aabb().min.z, 10.0f, 1e-4f);
    EXPECT_TRUE(a->supports().empty());
}

// Only the Pillar type sees a lifted to 5, so its highest points sit near 5.1. Tree supports reach
// a's real floor and top out near 10.1. Each run also leaves its type in m_lastSupportParam.
TEST_F(EditManagerSupport, LiftAppliesToPillarSupportsOnly)
{
    scene->addModel(a);
    for (support::SupportType type : {support::Tree, support::Pillar}) {
        SCOPED_TRACE(type);
        support::SupportParam param;
        param.type = type;
        param.modelLift = 5.0f;
        Supports made;
        ASSERT_EQ(manager.generateSupport(made, Models{a}, param, nullptr, nullptr), 0);
        ASSERT_FALSE(made.empty());
        EXPECT_NEAR(highestPoint(made), type == support::Pillar ? 5.1f : 10.1f, 0.15f);
        EXPECT_EQ(cache->m_lastSupportParam.type, type);
    }
}

TEST_F(EditManagerSupport, OnlyTheRequestedModelsGetSupportsInModelInfoOrder)
{
    bind({a, b});
    scene->addModel(c);
    support::SupportParam param;
    Supports onlyA;
    ASSERT_EQ(manager.generateSupport(onlyA, Models{a}, param, nullptr, nullptr), 0);
    ASSERT_FALSE(onlyA.empty());
    for (const auto& s : everySupport(onlyA)) {
        EXPECT_EQ(s->parentModel(), a);
        // This holds both ways. A support with no parent support must be one of the returned
        // roots, and a nested support must not be.
        EXPECT_EQ(s->parentSupport() == nullptr, std::find(onlyA.begin(), onlyA.end(), s) != onlyA.end());
    }
    EXPECT_TRUE(a->supports().empty()) << "attached to nothing before the addition";

    // Asked for c, then a: a's supports come first, as the model info lists them.
    Supports both;
    // The request lists c before a, yet the result follows the model-info order, scene order,
    // where a comes first. is_partitioned checks that all of a's supports precede all of c's.
    ASSERT_EQ(manager.generateSupport(both, Models{c, a}, param, nullptr, nullptr), 0);
    ASSERT_GT(both.size(), onlyA.size());
    EXPECT_EQ(both.front()->parentModel(), a);
    EXPECT_EQ(both.back()->parentModel(), c);
    EXPECT_TRUE(std::is_partitioned(both.begin(), both.end(),
                                    [this](const std::shared_ptr<Support>& s) { return s->parentModel() == a; }));
}

// An empty model list, or model render mode, returns 1 and empties the output even though it held
// a support beforehand. Adding an empty list returns true but leaves no undo step.
TEST_F(EditManagerSupport, RefusedOutsideSupportEditingOrForNoModels)
{
    scene->addModel(a);
    Supports made{std::make_shared<Support>()};
    EXPECT_EQ(manager.generateSupport(made, Models{}, support::SupportParam(), nullptr, nullptr), 1);
    EXPECT_TRUE(made.empty());
    scene->m_renderMode = graph::_RM_MODEL;
    EXPECT_EQ(manager.generateSupport(made, Models{a}, support::SupportParam(), nullptr, nullptr), 1);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(manager.addSupport(Supports{}));
    EXPECT_FALSE(Singleton<graph::CommandManager>::instance()->canUndo()) << "an empty addition makes no step";
}

// The structure tree has a root with two children, the left child holding one leaf. convertSupport
// mirrors it node for node: kind and topContact carry over, child order is kept, points are
// copied, every node gets model a, and each child points back to its parent.
TEST_F(EditManagerSupport, StructureTreesBecomeSupportTreesOnOneModel)
{
    auto leaf = std::make_shared<support::SupportStructure>();
    leaf->points = {{0, 0, 9}, {0, 0, 8}};
    auto left = std::make_shared<support::SupportStructure>();
    left->points = {{0, 0, 8}, {0, 0, 6}};
    left->children = {leaf};
    auto right = std::make_shared<support::SupportStructure>();
    right->points = {{1, 0, 8}, {0, 0, 6}};
    auto root = std::make_shared<support::SupportStructure>();
    root->kind = 1;
    root->topContact = true;
    root->points = {{0, 0, 6}, {0, 0, 0}};
    root->children = {left, right};
    support::SupportParam param;
    param.sphereContacts = true;
    const std::shared_ptr<Support> s =
        EditManagerImpl::convertSupport(root, a, nullptr, EditManagerImpl::convertSupportParam(param));
    EXPECT_EQ(s->kind(), 1);
    EXPECT_TRUE(s->isTopOnModel());
    ASSERT_EQ(s->children().size(), 2u);
    ASSERT_EQ(s->children()[0]->children().size(), 1u);
    EXPECT_TRUE(s->children()[1]->children().empty());
    EXPECT_EQ(s->children()[0]->children()[0]->points(), leaf->points);
    for (const auto& x : everySupport({s}))
        EXPECT_EQ(x->parentModel(), a);
    EXPECT_EQ(s->children()[0]->parentSupport(), s);
    EXPECT_EQ(s->param().ballSize, param.sphereSize) << "the sphere size is kept only with spheres";
}

// Both cache parameter sets start as Tree. While support editing lasts, the current type is the
// Line just generated; once the render mode returns to model, Tree is reported again.
TEST_F(EditManagerSupport, TypeInEffectFollowsTheEditingOnlyWhileItLasts)
{
    scene->addModel(a);
    cache->m_supportParam.type = support::Tree;
    cache->m_lastSupportParam.type = support::Tree;
    support::SupportParam line;
    line.type = support::Line;
    line.pointSpacing = 0.2f;
    line.postSize = 1.5f;
    Supports made;
    ASSERT_EQ(manager.generateSupport(made, Models{a}, line, nullptr, nullptr), 0);
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(manager.getCurrentSupportType(), support::Line);
    scene->m_renderMode = graph::_RM_MODEL;
    EXPECT_EQ(manager.getCurrentSupportType(), support::Tree);
}

}  // namespace
