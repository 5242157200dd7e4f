// The edit data cache: model-name sequences, the support parameter records,
// the bookkeeping of one period of support editing and the prime-tower slots.
// Each test builds its own cache except where the scene is read.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BindModel.h"
#include "DataCache.h"
#include "GraphTypes.h"
#include "Model.h"
#include "ModelNameCache.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "Singleton.h"
#include "Support.h"
#include "SupportParam.h"
#include "TestModels.h"
#include "base/AABB.h"
#include "base/Vector.h"

using graph::DataCache;
using graph::Model;
using graph::PrimeTowerData;
using graph::Support;
using testutil::attach;
using zqmesh::Vector3;

namespace {

typedef std::shared_ptr<Support> SupportPtr;
typedef std::vector<SupportPtr> Supports;

// A model with no geometry: a name, a sequence and a box the test sets.
class NamedBox : public testutil::InertModel {
public:
    // Sets only the name and the sequence. The box comes from setFloor, and nothing else about the
    // model is defined.
    NamedBox(const std::string& name, int sequence)
    {
        setName(name);
        setSequence(sequence);
    }
    // Makes the box a unit cube whose bottom lies at z, so the floor recorded for the model is
    // exactly the value passed.
    void setFloor(float z) { m_aabb = zqmesh::AABB(Vector3(0.0f, 0.0f, z), Vector3(1.0f, 1.0f, z + 1.0f)); }

    // Returns the origin for every box, since there is no geometry to take a centre from.
    Vector3 modelCenter() const override { return Vector3(); }
};

// Names, numbers and places a box in one step. The defaults give sequence 0 and a floor at z = 0.
std::shared_ptr<NamedBox> boxModel(const std::string& name, int sequence = 0, float floor = 0.0f)
{
    auto model = std::make_shared<NamedBox>(name, sequence);
    model->setFloor(floor);
    return model;
}

// getCachedSupport fills both lists. This helper and the next each keep one of them, so a test can
// compare the additions or the removals on their own.
Supports added(const DataCache& cache)
{
    Supports a, r;
    cache.getCachedSupport(a, r);
    return a;
}

Supports removed(const DataCache& cache)
{
    Supports a, r;
    cache.getCachedSupport(a, r);
    return r;
}

// ---- Model-name sequences

TEST(DataCacheNames, SequencesCountPerNameFromZero)
{
    // Each name keeps its own counter, and each call returns the current value and then advances
    // it. Across these calls a.stl gives 0, 1, 2, 3, while b.stl, asked in between, gives 0 and
    // then 1.
    DataCache cache;
    EXPECT_EQ(0, cache.getModelNameSequence("a.stl"));
    EXPECT_EQ(1, cache.getModelNameSequence("a.stl"));
    EXPECT_EQ(0, cache.getModelNameSequence("b.stl"));
    EXPECT_EQ(2, cache.getModelNameSequence("a.stl"));
    // Byte-wise names: case and spaces make other names.
    EXPECT_EQ(0, cache.getModelNameSequence("A.stl"));
    EXPECT_EQ(0, cache.getModelNameSequence(" a.stl"));
    EXPECT_EQ(1, cache.getModelNameSequence("b.stl"));
    EXPECT_EQ(3, cache.getModelNameSequence("a.stl"));
}

TEST(DataCacheNames, PushedNameNumbersTheNextModelFromOne)
{
    // A pushed name that was unknown counts as used once, so the next model with that name gets 1.
    // Pushing a name that already has an entry leaves its counter alone: c.stl, asked twice before
    // the push, still gives 2.
    DataCache cache;
    cache.pushModelNameCache("b.stl");
    EXPECT_EQ(1, cache.getModelNameSequence("b.stl"));

    cache.getModelNameSequence("c.stl");
    cache.getModelNameSequence("c.stl");
    cache.pushModelNameCache("c.stl");  // an existing entry is kept
    EXPECT_EQ(2, cache.getModelNameSequence("c.stl"));
}

TEST(DataCacheNames, UpdateOnlyRaisesAnEntry)
{
    // Lowering an entry is ignored. After 5 and then 2 the entry stays at 5, so the next sequence
    // is 6.
    DataCache cache;
    cache.updateNameCache("a.stl", 5);
    cache.updateNameCache("a.stl", 2);
    EXPECT_EQ(6, cache.getModelNameSequence("a.stl"));
}

TEST(DataCacheNames, ResetRebuildsFromTheHighestSequencePerName)
{
    const struct {
        const char* label;
        std::vector<int> sequences;  // models all named a.stl
        int next;
    } cases[] = {
        {"empty list forgets everything", {}, 0},
        {"higher first", {3, 1}, 4},
        {"higher last", {1, 3}, 4},
        {"single model", {3}, 4},
    };
    // Before each reset the cache has handed out a.stl nine times and other.stl once. The reset
    // discards both counters and rebuilds a.stl from the models given, so the next sequence is one
    // past their highest: 3 gives 4 in either order, and an empty list starts again at 0.
    // other.stl is absent from the list and is forgotten.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DataCache cache;
        for (int i = 0; i < 9; ++i)
            cache.getModelNameSequence("a.stl");
        cache.getModelNameSequence("other.stl");

        std::vector<std::shared_ptr<Model>> models;
        for (int s : c.sequences)
            models.push_back(boxModel("a.stl", s));
        cache.resetModelNameCache(models);
        EXPECT_EQ(c.next, cache.getModelNameSequence("a.stl"));
        EXPECT_EQ(0, cache.getModelNameSequence("other.stl"));
    }
}

TEST(DataCacheNames, ResetCountsABoundGroupAndEachMember)
{
    std::vector<std::shared_ptr<Model>> members = {boxModel("a.stl", 2), boxModel("b.stl", 0)};
    auto group = std::make_shared<graph::BindModel>(members);
    group->setName("g-bind.stl");
    group->setSequence(0);

    // The reset counts the bound group under its own name and also walks into its members. The map
    // stores the highest sequence seen per name, not the next one: a.stl holds 2, so its next
    // sequence would be 3.
    DataCache cache;
    cache.resetModelNameCache({group});
    const std::map<std::string, int> expected = {{"a.stl", 2}, {"b.stl", 0}, {"g-bind.stl", 0}};
    EXPECT_EQ(expected, cache.modelNameCache());
}

// ---- Support parameters

// A model numbers its own copies from the editing state's names, the one record of
// the process.
TEST(DataCacheNames, ModelCopiesAreNumberedFromTheProcessCache)
{
    // The editing-state singleton is the same object that ModelNameCache::process() returns,
    // reached through the cast to the base class. The name used below appears nowhere else, so
    // other tests sharing the singleton cannot move its counter.
    DataCache* process = graph::Singleton<DataCache>::instance();
    EXPECT_EQ(&graph::ModelNameCache::process(), static_cast<graph::ModelNameCache*>(process));

    const std::string name = "copies-of-the-process.stl";
    // Taking `first` uses up one number. The duplicate then takes the next number from the same
    // counter, and the last check shows that the counter moved on by exactly that one copy.
    const int first = process->getModelNameSequence(name);
    auto model = std::make_shared<graph::MeshModel>(testutil::tetrahedron());
    model->setName(name);
    const auto copy = model->duplicate();
    EXPECT_EQ(first + 1, copy->sequence());
    EXPECT_EQ(first + 2, process->getModelNameSequence(name));
}

TEST(DataCacheSupportParam, BothRecordsStartAtTheEditorDefaults)
{
    // Every default is checked on both records, so the saved record starts out equal to the
    // current one.
    DataCache cache;
    for (const support::SupportParam* p : {&cache.m_supportParam, &cache.m_lastSupportParam}) {
        EXPECT_EQ(support::Tree, p->type);
        EXPECT_FLOAT_EQ(45.0f, p->overhangAngle);
        EXPECT_FLOAT_EQ(3.6f, p->pointSpacing);
        EXPECT_FLOAT_EQ(0.2f, p->layerHeight);
        EXPECT_TRUE(p->edgePoints);
        EXPECT_TRUE(p->touchPlatOnly);
        EXPECT_FALSE(p->linkPillars);
        EXPECT_FALSE(p->sphereContacts);
        EXPECT_FALSE(p->clipAtModelStart);
        EXPECT_FLOAT_EQ(0.1f, p->zOffset);
        EXPECT_FLOAT_EQ(2.0f, p->postSize);
        EXPECT_FLOAT_EQ(0.6f, p->tipSize);
        EXPECT_FLOAT_EQ(0.8f, p->sphereSize);
        EXPECT_FLOAT_EQ(3.6f, p->baseSize);
        EXPECT_EQ(16, p->segments);
        EXPECT_EQ(3, p->tipLayers);
        EXPECT_EQ(2, p->baseLayers);
        EXPECT_FLOAT_EQ(0.0f, p->modelLift);
    }
}

TEST(DataCacheSupportParam, NewRecordPushesTheCurrentOneAside)
{
    // setSupportParam moves the current record into the saved one before it takes the new values.
    // The new record, Line with post size 5, becomes current, and the saved record holds the
    // defaults Tree and 2.
    DataCache cache;
    support::SupportParam param;
    param.type = support::Line;
    param.postSize = 5.0f;
    cache.setSupportParam(param);
    EXPECT_EQ(support::Line, cache.m_supportParam.type);
    EXPECT_FLOAT_EQ(5.0f, cache.m_supportParam.postSize);
    EXPECT_EQ(support::Tree, cache.m_lastSupportParam.type);
    EXPECT_FLOAT_EQ(2.0f, cache.m_lastSupportParam.postSize);
}

// Leaving support editing passes the saved record itself; copying the
// current record over it first would leave both records equal.
TEST(DataCacheSupportParam, SavedRecordAsArgumentSwapsTheRecords)
{
    // Before the call the current record is Pillar with tip 1.5 and the saved record is Line with
    // tip 0.4; afterwards the two are exchanged field for field.
    DataCache cache;
    cache.m_supportParam.type = support::Pillar;
    cache.m_supportParam.tipSize = 1.5f;
    cache.m_lastSupportParam.type = support::Line;
    cache.m_lastSupportParam.tipSize = 0.4f;

    cache.setSupportParam(cache.m_lastSupportParam);
    EXPECT_EQ(support::Line, cache.m_supportParam.type);
    EXPECT_FLOAT_EQ(0.4f, cache.m_supportParam.tipSize);
    EXPECT_EQ(support::Pillar, cache.m_lastSupportParam.type);
    EXPECT_FLOAT_EQ(1.5f, cache.m_lastSupportParam.tipSize);
}

// ---- Support bookkeeping

// Two pre-existing trees: p1 with the child c1 and the grandchild g1, and p2
// alone; plus supports n1, n2 made during editing.
class DataCacheSupportTest : public ::testing::Test {
protected:
    // c1 hangs under p1, and g1 hangs under c1. Only the two roots are listed as pre-existing, so
    // c1 and g1 count as pre-existing through nesting alone. n1 and n2 belong to no tree.
    void SetUp() override
    {
        attach(p1, c1);
        attach(c1, g1);
        cache.m_cachedSupports = {p1, p2};
    }

    DataCache cache;
    SupportPtr p1 = std::make_shared<Support>();
    SupportPtr c1 = std::make_shared<Support>();
    SupportPtr g1 = std::make_shared<Support>();
    SupportPtr p2 = std::make_shared<Support>();
    SupportPtr n1 = std::make_shared<Support>();
    SupportPtr n2 = std::make_shared<Support>();
};

TEST_F(DataCacheSupportTest, PreExistingMeansListedOrNestedUnderAListedSupport)
{
    // supportInCached accepts a support that is listed directly or that can be reached by going
    // down from a listed one. An empty list contains nothing, and a search from a child never
    // reaches its parent.
    EXPECT_TRUE(cache.supportInCached(p2, cache.m_cachedSupports));
    EXPECT_TRUE(cache.supportInCached(c1, cache.m_cachedSupports));
    EXPECT_TRUE(cache.supportInCached(g1, cache.m_cachedSupports));
    EXPECT_FALSE(cache.supportInCached(n1, cache.m_cachedSupports));
    EXPECT_FALSE(cache.supportInCached(p1, {}));
    // Nesting counts downwards only: a parent is not inside its child.
    EXPECT_FALSE(cache.supportInCached(p1, {c1}));
}

TEST_F(DataCacheSupportTest, WithoutPreExistingSupportsEveryAdditionCounts)
{
    // With the list emptied nothing is pre-existing, so both additions are recorded. Removing the
    // new p1 drops it from the additions. Removing n1, which was never added, changes nothing, and
    // no removal is recorded.
    cache.m_cachedSupports.clear();
    cache.addCachedSupport({p1, c1});
    EXPECT_EQ(Supports({p1, c1}), added(cache));

    cache.removeCachedSupport({p1, n1});
    EXPECT_EQ(Supports({c1}), added(cache));
    EXPECT_TRUE(removed(cache).empty());
}

TEST_F(DataCacheSupportTest, NewSupportsAreAddedAndPreExistingOnesAreNot)
{
    // c1 and g1 put back onto their tree are not new, whatever their depth.
    cache.addCachedSupport({n1, c1, g1, p2, n2});
    // Only n1 and n2 are recorded, in the order given. c1, g1 and p2 are skipped because each is
    // listed or nested under p1.
    EXPECT_EQ(Supports({n1, n2}), added(cache));
    EXPECT_TRUE(removed(cache).empty());
}

TEST_F(DataCacheSupportTest, RemovingPreExistingSupportsAtAnyDepthIsRecorded)
{
    // g1, two levels under p1, and the listed p2 are recorded as removed. n1 was never
    // pre-existing, so it is dropped.
    cache.removeCachedSupport({g1, p2, n1});
    EXPECT_EQ(Supports({g1, p2}), removed(cache));
    EXPECT_TRUE(added(cache).empty());
}

TEST_F(DataCacheSupportTest, UndoingAStepLeavesBothListsAsTheyWere)
{
    cache.addCachedSupport({n1});
    cache.removeCachedSupport({p2});

    // Removing a pre-existing support and putting it back.
    cache.removeCachedSupport({c1});
    // Putting a removed pre-existing support back takes it off the removal list instead of
    // recording an addition, so c1 ends up in neither list.
    cache.addCachedSupport({c1});
    EXPECT_EQ(Supports({n1}), added(cache));
    EXPECT_EQ(Supports({p2}), removed(cache));

    // Adding a new support and taking it out again.
    cache.addCachedSupport({n2});
    // Taking out a support that was new removes it from the additions and records no removal.
    cache.removeCachedSupport({n2});
    EXPECT_EQ(Supports({n1}), added(cache));
    EXPECT_EQ(Supports({p2}), removed(cache));
}

TEST_F(DataCacheSupportTest, GetCachedSupportReplacesTheCallersLists)
{
    cache.addCachedSupport({n1});
    cache.removeCachedSupport({p1});
    // Both lists already hold entries, including a duplicate. getCachedSupport overwrites them
    // instead of appending, so only the cache's n1 and p1 remain.
    Supports a = {n2, n2, p2};
    Supports r = {n2};
    cache.getCachedSupport(a, r);
    EXPECT_EQ(Supports({n1}), a);
    EXPECT_EQ(Supports({p1}), r);
}

TEST_F(DataCacheSupportTest, ClearReleasesEverySupportHeld)
{
    cache.addCachedSupport({n1});
    cache.removeCachedSupport({p2});
    cache.m_supportModelZ = {1.0f, 2.0f};
    // Once the test drops its own pointers, the cache's lists hold the last references to n1 and
    // p2. Their expiry after clearCachedSupport shows that the cache released them; the floor list
    // set just before is emptied too.
    std::weak_ptr<Support> watchNew = n1, watchOld = p2;
    n1.reset();
    p2.reset();
    ASSERT_FALSE(watchNew.expired());
    ASSERT_FALSE(watchOld.expired());

    cache.clearCachedSupport();
    EXPECT_TRUE(cache.m_cachedSupports.empty());
    EXPECT_TRUE(added(cache).empty());
    EXPECT_TRUE(removed(cache).empty());
    EXPECT_TRUE(cache.getSupportModelZCached().empty());
    EXPECT_TRUE(watchNew.expired());
    EXPECT_TRUE(watchOld.expired());
}

// initCachedSupport reads the shared scene; the scene's model list is put
// back afterwards.
class DataCacheSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Swaps the shared scene's model list for an empty one, so each test fills it with its own
        // models. TearDown swaps the original back.
        scene = graph::Singleton<graph::Scene>::instance();
        saved.swap(scene->m_models);
    }
    void TearDown() override { saved.swap(scene->m_models); }

    graph::Scene* scene = nullptr;
    std::vector<std::shared_ptr<Model>> saved;
};

TEST_F(DataCacheSceneTest, InitRecordsSupportsAndFloorsInSceneOrder)
{
    auto a = boxModel("a.stl", 0, 5.0f);
    auto b = boxModel("b.stl", 0, -1.0f);
    auto c = boxModel("c.stl", 0, 2.5f);
    const SupportPtr a1 = std::make_shared<Support>(), a2 = std::make_shared<Support>();
    const SupportPtr c1 = std::make_shared<Support>(), child = std::make_shared<Support>();
    attach(c1, child);
    a->addSupport(a1);
    a->addSupport(a2);
    c->addSupport(c1);
    scene->m_models = {a, b, c};

    DataCache cache;
    cache.initCachedSupport();
    // Top-level supports only: children are pre-existing through their root.
    EXPECT_EQ(Supports({a1, a2, c1}), cache.m_cachedSupports);
    // There is one floor per model in scene order, including b, which has no supports: 5, -1 and
    // 2.5 are the bottoms that boxModel set.
    EXPECT_EQ(std::vector<float>({5.0f, -1.0f, 2.5f}), cache.getSupportModelZCached());
    EXPECT_TRUE(added(cache).empty());
    EXPECT_TRUE(removed(cache).empty());

    // child is not listed itself, but it sits under the listed c1, so its removal is recorded.
    cache.removeCachedSupport({child});
    EXPECT_EQ(Supports({child}), removed(cache));
}

// The floors are read back by top-level position (a group counting once), so
// they are recorded that way; the supports come from the group's members.
TEST_F(DataCacheSceneTest, BoundGroupGivesOneFloorAndItsMembersSupports)
{
    auto m1 = boxModel("m1.stl", 0, 3.0f);
    auto m2 = boxModel("m2.stl", 0, 1.0f);
    auto plain = boxModel("p.stl", 0, 7.0f);
    const SupportPtr s1 = std::make_shared<Support>(), s2 = std::make_shared<Support>();
    const SupportPtr s3 = std::make_shared<Support>();
    m1->addSupport(s1);
    m2->addSupport(s2);
    plain->addSupport(s3);
    auto group = std::make_shared<graph::BindModel>(std::vector<std::shared_ptr<Model>>{m1, m2});
    scene->m_models = {group, plain};

    DataCache cache;
    cache.initCachedSupport();
    EXPECT_EQ(Supports({s1, s2, s3}), cache.m_cachedSupports);
    // The group records a single floor, 1, the lower of its members' bottoms 3 and 1, followed by
    // the plain model's 7. The supports come from the members in member order, then from the plain
    // model.
    EXPECT_EQ(std::vector<float>({1.0f, 7.0f}), cache.getSupportModelZCached());
}

// ---- Prime towers

TEST(DataCachePrimeTower, SlotOneIsTheLeftExtrudersOnly)
{
    // Slot 0 holds 10 and slot 1 holds 20, so each lookup shows which slot it read. Only the left
    // extruder reads slot 1; none and right both read slot 0.
    DataCache cache;
    cache.m_primeTowerData[0].size = 10.0f;
    cache.m_primeTowerData[1].size = 20.0f;
    const struct {
        int extruder;
        float size;
    } cases[] = {{graph::_ET_NONE, 10.0f}, {graph::_ET_LEFT, 20.0f}, {graph::_ET_RIGHT, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extruder);
        PrimeTowerData data;
        // No slot holds -1, so a lookup that left the output untouched would fail the check.
        data.size = -1.0f;
        cache.primeTowerCached(static_cast<graph::ExtruderType>(c.extruder), data);
        EXPECT_FLOAT_EQ(c.size, data.size);
    }
}

TEST(DataCachePrimeTower, CachedStateCopiesEveryFieldOfBothTowers)
{
    auto right = std::make_shared<graph::PrimeTower>(nullptr);
    right->setVisible(true);
    right->setSize(12.0f);
    right->setBaseSize(18.0f);
    right->setThickness(0.8f);
    right->setExtruder(graph::_ET_RIGHT);
    right->setPosition(zqmesh::Vector2(30.0f, -40.0f));
    auto left = std::make_shared<graph::PrimeTower>(nullptr);
    left->setVisible(false);
    left->setSize(9.0f);
    left->setBaseSize(11.0f);
    left->setThickness(1.2f);
    left->setExtruder(graph::_ET_LEFT);
    left->setPosition(zqmesh::Vector2(-5.0f, 6.0f));

    DataCache cache;
    // The right tower is passed first. The lookups below show that it lands in the slot the right
    // extruder reads and the left tower in the slot the left extruder reads. The values are copied
    // when the call is made, so the changes after it do not show.
    cache.setPrimeTowerCached(right, left);
    // Later changes of the towers do not reach the cached state.
    right->setSize(99.0f);
    left->setVisible(true);

    PrimeTowerData r, l;
    cache.primeTowerCached(graph::_ET_RIGHT, r);
    cache.primeTowerCached(graph::_ET_LEFT, l);
    EXPECT_TRUE(r.visible);
    EXPECT_FLOAT_EQ(12.0f, r.size);
    EXPECT_FLOAT_EQ(18.0f, r.baseSize);
    EXPECT_FLOAT_EQ(0.8f, r.thickness);
    EXPECT_EQ(graph::_ET_RIGHT, r.extruder);
    EXPECT_FLOAT_EQ(30.0f, r.position.x);
    EXPECT_FLOAT_EQ(-40.0f, r.position.y);
    EXPECT_FALSE(l.visible);
    EXPECT_FLOAT_EQ(9.0f, l.size);
    EXPECT_FLOAT_EQ(11.0f, l.baseSize);
    EXPECT_FLOAT_EQ(1.2f, l.thickness);
    EXPECT_EQ(graph::_ET_LEFT, l.extruder);
    EXPECT_FLOAT_EQ(-5.0f, l.position.x);
    EXPECT_FLOAT_EQ(6.0f, l.position.y);
}

}  // namespace
