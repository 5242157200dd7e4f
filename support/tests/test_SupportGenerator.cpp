// The generator facade and the tree pipeline from end to end: dispatch,
// filtering, the parameter guard, the conversion of planned trees into
// structures, and the supports of the fixture shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SupportFixtures.h"
#include "SupportGenerator.h"
#include "SupportGeneratorImpl.h"
#include "SupportMesh.h"
#include "SupportSingleton.h"
#include "tree/PathNode.h"

using fixture::Reports;
using support::SupportGenerator;
using support::SupportGeneratorImpl;
using support::SupportParam;
using support::SupportPoint;
using support::SupportResults;
using support::SupportStructure;

namespace {

// Visits every structure depth-first, parents before children, with roots at depth 0. Pushing in
// reverse makes the first root and first child come off the stack first, so the order matches the
// lists.
void forEachStructure(const std::vector<std::shared_ptr<SupportStructure>>& roots,
                      const std::function<void(const SupportStructure&, int)>& f)
{
    std::vector<std::pair<const SupportStructure*, int>> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.emplace_back(it->get(), 0);
    while (!stack.empty()) {
        const auto [s, depth] = stack.back();
        stack.pop_back();
        f(*s, depth);
        for (auto it = s->children.rbegin(); it != s->children.rend(); ++it)
            stack.emplace_back(it->get(), depth + 1);
    }
}

// Every structure as one line, parents first: the whole result in comparable form.
std::vector<std::string> describe(const SupportResults& results)
{
    std::vector<std::string> lines;
    for (size_t k = 0; k < results.size(); ++k) {
        // A header per list keeps empty lists visible, so results with different list counts never
        // compare equal.
        lines.push_back("list " + std::to_string(k));
        forEachStructure(results[k], [&](const SupportStructure& s, int depth) {
            char buffer[64];
            // The top and bottom flags are joined without a space, e.g. "10", followed by the
            // piece count.
            std::string line = std::to_string(depth) + " " + std::to_string(s.topContact) +
                               std::to_string(s.bottomContact) + " " + std::to_string(s.pieces.size());
            for (const zqmesh::Vector3& p : s.points) {
                std::snprintf(buffer, sizeof(buffer), " %.4f,%.4f,%.4f", static_cast<double>(p.x),
                              static_cast<double>(p.y), static_cast<double>(p.z));
                line += buffer;
            }
            lines.push_back(line);
        });
    }
    return lines;
}

SupportResults generate(const support::ModelInfo& info, const std::vector<int>& filter,
                        const SupportParam& param = SupportParam(), Reports* reports = nullptr)
{
    SupportResults results;
    // The report callback is passed only when a Reports object is given. The caches live in the
    // singletons, so they carry over between calls.
    SupportGenerator().generateSupport(results, filter, info, param, reports ? &Reports::record : nullptr, reports);
    return results;
}

TEST(SupportConversions, LayersAndMillimetres)
{
    // Layer 10 at 0.2 mm plus a 0.1 offset is 2.1. Layer 0 stays at 0.0 even with a -0.1 offset,
    // so the plate is never moved.
    EXPECT_FLOAT_EQ(SupportGeneratorImpl::layerToMM(10, 0.2f, 0.1f), 2.1f);
    EXPECT_FLOAT_EQ(SupportGeneratorImpl::layerToMM(0, 0.2f, -0.1f), 0.0f);
    // Micrometres become millimetres (1500 → 1.5), and z is 5*0.2 - 0.1 = 0.9.
    const zqmesh::Vector3 v = SupportGeneratorImpl::convertPointToVector3(SupportPoint(1500, -250, 5), 0.2f, -0.1f);
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, -0.25f);
    EXPECT_FLOAT_EQ(v.z, 0.9f);
    // -1.7 times 1000 comes out just above -1700 in float and truncates to -1699; z is 1.0/0.2 =
    // layer 5.
    EXPECT_EQ(SupportGeneratorImpl::convertVector3ToPoint(zqmesh::Vector3(1.7f, -1.7f, 1.0f), 0.2f),
              SupportPoint(1700, -1699, 5))
        << "negative coordinates truncate toward zero";
    // Layer 4 is 6/10 of the way from layer 10 to layer 0, so x = 0.6*100 = 60 and y = 0.6*50 =
    // 30.
    EXPECT_EQ(SupportGeneratorImpl::calcInterpolationPoint(SupportPoint(0, 0, 10), SupportPoint(100, 50, 0), 4),
              ClipperLib::IntPoint(60, 30));
}

std::shared_ptr<support::PathNode> pathNode(std::vector<SupportPoint> points, bool top, bool bottom)
{
    auto n = std::make_shared<support::PathNode>();
    n->points = std::move(points);
    n->topContact = top;
    n->bottomContact = bottom;
    // Each hand-built node belongs to model 0.
    n->modelIndex = 0;
    return n;
}

class TreeAssembly : public ::testing::Test {
protected:
    void SetUp() override
    {
        shapes = support::Singleton<support::SupportMesh>::instance();
        // The shared shape cache needs the tree shapes set up before structures can build their
        // pieces.
        shapes->initialize(support::Tree, 1.0f, 0.3f, 0.4f, 1.8f, 16);
    }
    support::SupportMesh* shapes = nullptr;
    SupportGeneratorImpl impl;
    SupportParam param;
};

TEST_F(TreeAssembly, ContactEndsStandHalfALayerFromTheirLayer)
{
    struct Case {
        const char* name;
        std::vector<SupportPoint> points;
        bool top, bottom;
        std::vector<float> heights;
    };
    // With the default 0.2 mm layer, a top contact rises half a layer (layer 10 → 2.1, layer 20 →
    // 4.1). A bottom on the model sinks half a layer (layer 5 → 0.9). A bottom on layer 0 stays at
    // 0, and middle points stay at layer times 0.2.
    const Case cases[] = {
        {"top contact", {{0, 0, 10}, {0, 0, 0}}, true, false, {2.1f, 0.0f}},
        {"bottom on the model", {{0, 0, 20}, {0, 0, 5}}, false, true, {4.0f, 0.9f}},
        {"bottom on the plate", {{0, 0, 20}, {0, 0, 0}}, true, true, {4.1f, 0.0f}},
        {"middle points stay", {{0, 0, 20}, {0, 0, 12}, {0, 0, 5}}, true, true, {4.1f, 2.4f, 0.9f}},
        {"single point foot", {{0, 0, 5}}, false, true, {0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = impl.convertNodeToStructrue(*shapes, pathNode(c.points, c.top, c.bottom), param);
        ASSERT_EQ(s->points.size(), c.heights.size());
        for (size_t i = 0; i < c.heights.size(); ++i)
            EXPECT_FLOAT_EQ(s->points[i].z, c.heights[i]);
        EXPECT_EQ(s->topContact, c.top);
        EXPECT_EQ(s->bottomContact, c.bottom);
        EXPECT_EQ(s->kind, 0);
        // One piece per segment, so a single point gives none.
        EXPECT_EQ(s->pieces.size(), c.points.size() < 2 ? 0u : c.points.size() - 1);
    }
}

TEST_F(TreeAssembly, OnlyRootsReachingThePlateUnderTouchPlatOnly)
{
    struct Case {
        const char* name;
        std::vector<SupportPoint> points;
        bool kept;
    };
    // With default parameters, only the two-point root ending on layer 2 and the root ending on
    // the plate are kept. A single point never makes a structure.
    const Case cases[] = {{"three points ending on layer 2", {{0, 0, 40}, {0, 0, 20}, {900, 0, 2}}, false},
                          {"two points ending on layer 2", {{0, 0, 40}, {0, 0, 2}}, true},
                          {"three points ending on the plate", {{0, 0, 40}, {0, 0, 20}, {900, 0, 0}}, true},
                          {"a single point", {{0, 0, 40}}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupportResults results(1);
        impl.generateTreeSupportStructure(*shapes, {pathNode(c.points, true, true)}, param, results);
        EXPECT_EQ(results[0].size(), c.kept ? 1u : 0u);
    }
    // Without touchPlatOnly the tree on the model stays.
    param.touchPlatOnly = false;
    SupportResults results(1);
    impl.generateTreeSupportStructure(*shapes, {pathNode(cases[0].points, true, true)}, param, results);
    EXPECT_EQ(results[0].size(), 1u);
}

TEST_F(TreeAssembly, BranchesBecomeChildrenLeftFirst)
{
    auto root = pathNode({{0, 0, 30}, {0, 0, 0}}, false, true);
    root->leftChild = pathNode({{-1000, 0, 40}, {0, 0, 30}}, true, false);
    root->rightChild = pathNode({{1000, 0, 40}, {0, 0, 30}}, true, false);
    // A single-point node yields no structure and is skipped without adding a child.
    root->rightChild->rightChild = pathNode({{1000, 0, 50}}, true, false);  // one point: no structure
    const auto s = impl.createTreeSupportStructure(*shapes, root, nullptr, param);
    ASSERT_EQ(s->children.size(), 2u);
    // Children follow left then right; -1000 µm becomes -1.0 mm.
    EXPECT_FLOAT_EQ(s->children[0]->points[0].x, -1.0f);
    EXPECT_FLOAT_EQ(s->children[1]->points[0].x, 1.0f);
    EXPECT_TRUE(s->children[1]->children.empty());
    // A single-point node returns null and leaves the parent's children unchanged.
    EXPECT_EQ(impl.createTreeSupportStructure(*shapes, pathNode({{0, 0, 3}}, true, false), s, param), nullptr);
    EXPECT_EQ(s->children.size(), 2u);
}

class Generation : public ::testing::Test {
protected:
    // Clearing before and after each test keeps cached slices from passing between tests.
    void SetUp() override { SupportGenerator().clearCachedData(); }
    void TearDown() override { SupportGenerator().clearCachedData(); }
};

TEST_F(Generation, EmptyInputLeavesTheResultsAndReportsNothing)
{
    SupportResults results(2);
    Reports reports;
    // An empty ModelInfo returns 0, leaves the two existing lists in place and reports no
    // progress.
    EXPECT_EQ(SupportGenerator().generateSupport(results, {0}, support::ModelInfo(), SupportParam(), &Reports::record,
                                                 &reports),
              0);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_TRUE(reports.values.empty());
}

TEST_F(Generation, FilterChoosesAndOrdersTheLists)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::cube()),
                                       fixture::meshEntry(fixture::floatingPlate()),
                                       fixture::meshEntry(fixture::tShape(),
                                                          zqmesh::Matrix4::translation(zqmesh::Vector3(60, 0, 0)))});
    const SupportResults all = generate(info, {0, 1, 2});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[0].empty()) << "a cube on the plate needs nothing";
    EXPECT_FALSE(all[1].empty());
    EXPECT_FALSE(all[2].empty());

    // The filter fixes both which models are used and the order of the result lists.
    const SupportResults picked = generate(info, {2, 0});
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(describe({picked[0]}), describe({all[2]}));
    EXPECT_TRUE(picked[1].empty());

    EXPECT_TRUE(generate(info, {}).empty());
    // An index outside the models gives an empty list, still one per entry.
    const SupportResults outside = generate(info, {1, 3, -1, 1});
    ASSERT_EQ(outside.size(), 4u);
    EXPECT_TRUE(outside[1].empty());
    EXPECT_TRUE(outside[2].empty());
    EXPECT_EQ(describe({outside[3]}), describe({all[1]})) << "an index listed twice gives its list twice";
}

TEST_F(Generation, UnknownTypesBuildTrees)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::floatingPlate())});
    SupportParam tree, seven;
    // Value 7 names no known type and must give the same result as the default tree.
    seven.type = static_cast<support::SupportType>(7);
    EXPECT_EQ(describe(generate(info, {0}, seven)), describe(generate(info, {0}, tree)));
    // Lines and pillars are other supports: one-point-less columns, posts without branches.
    for (support::SupportType type : {support::Line, support::Pillar}) {
        SCOPED_TRACE(type);
        SupportParam p;
        p.type = type;
        const SupportResults results = generate(info, {0}, p);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].empty());
        EXPECT_NE(describe(results), describe(generate(info, {0}, tree)));
        // Neither line nor pillar supports have branches.
        for (const auto& s : results[0])
            EXPECT_TRUE(s->children.empty());
    }
}

TEST_F(Generation, TreeProgressPassesEveryStageBoundary)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::floatingPlate())});
    Reports reports;
    generate(info, {0}, SupportParam(), &reports);
    const std::vector<int>& v = reports.values;
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front(), 0);
    EXPECT_EQ(v.back(), 100);
    for (size_t k = 1; k < v.size(); ++k)
        EXPECT_LE(v[k - 1], v[k]);
    // Each stage boundary must appear among the reported values.
    for (int boundary : {10, 11, 17, 20, 22, 29, 95})
        EXPECT_NE(std::find(v.begin(), v.end(), boundary), v.end()) << boundary;
    // The same call again reuses the slices and the points: no slicing or placement reports.
    Reports again;
    generate(info, {0}, SupportParam(), &again);
    // Values 5 and 11 are missing from the second run, which the test comment ties to reused
    // slices and placed points.
    EXPECT_EQ(std::count(again.values.begin(), again.values.end(), 5), 0);
    EXPECT_EQ(std::count(again.values.begin(), again.values.end(), 11), 0);
    EXPECT_EQ(again.values.back(), 100);
}

TEST_F(Generation, UnusableParametersGiveNoSupports)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::floatingPlate())});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(SupportParam&)> set;
    };
    const Case cases[] = {
        {"layer height 0", [](SupportParam& p) { p.layerHeight = 0; }},
        {"layer height below a micrometre", [](SupportParam& p) { p.layerHeight = 0.0009f; }},
        {"negative layer height", [](SupportParam& p) { p.layerHeight = -0.2f; }},
        {"point spacing 0", [](SupportParam& p) { p.pointSpacing = 0; }},
        {"angle not a number", [nan](SupportParam& p) { p.overhangAngle = nan; }},
        {"infinite post", [inf](SupportParam& p) { p.postSize = inf; }},
        {"z offset not a number", [nan](SupportParam& p) { p.zOffset = nan; }},
        {"infinite lift", [inf](SupportParam& p) { p.modelLift = -inf; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (support::SupportType type : {support::Tree, support::Line, support::Pillar}) {
            SCOPED_TRACE(type);
            SupportParam p;
            c.set(p);
            p.type = type;
            Reports reports;
            // The filter holds a repeated index and an out-of-range one, and every list must still
            // be empty.
            const SupportResults results = generate(info, {0, 0, 5}, p, &reports);
            ASSERT_EQ(results.size(), 3u);
            for (const auto& list : results)
                EXPECT_TRUE(list.empty());
            ASSERT_FALSE(reports.values.empty());
            // Even a refused run ends its progress at 100.
            EXPECT_EQ(reports.values.back(), 100);
        }
    }
}

TEST_F(Generation, HandPlacedSupportsRefuseUnusableParametersAndPoints)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::floatingPlate())});
    SupportGenerator g;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SupportParam usable;
    // The same calls make supports with usable parameters.
    ASSERT_NE(g.generateSingleTreeSupport(info, {0, 0, 10}, {0, 0, 0}, true, false, usable), nullptr);
    ASSERT_NE(g.generateSingleLineSupport(info, info.box, {0, 0, 10}, true, 12, usable).first, nullptr);
    ASSERT_NE(g.generateSinglePillarSupport_1(info, {0, 0, 10}, {0, 0, -1}, usable), nullptr);
    // With usable parameters each of the four hand-placed calls returns a support, so the null
    // results below come from the bad input alone.
    ASSERT_NE(g.generateSinglePillarSupport_2(info, {0, 0, 10}, {0, 0, -1}, {0, 0, 0}, {0, 0, 1}, true, false,
                                              usable),
              nullptr);
    struct Case {
        const char* name;
        std::function<void(SupportParam&)> set;
        zqmesh::Vector3 top;
    };
    const Case cases[] = {
        {"layer height 0", [](SupportParam& p) { p.layerHeight = 0; }, {0, 0, 10}},
        {"layer height below a micrometre", [](SupportParam& p) { p.layerHeight = 0.0005f; }, {0, 0, 10}},
        {"post not a number", [nan](SupportParam& p) { p.postSize = nan; }, {0, 0, 10}},
        {"a point not a number", [](SupportParam&) {}, {nan, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupportParam p;
        c.set(p);
        EXPECT_EQ(g.generateSingleTreeSupport(info, c.top, {0, 0, 0}, true, false, p), nullptr);
        const auto line = g.generateSingleLineSupport(info, info.box, c.top, true, 12, p);
        EXPECT_EQ(line.first, nullptr);
        // A refused line support also returns -1 as its second value.
        EXPECT_EQ(line.second, -1);
        EXPECT_EQ(g.generateSinglePillarSupport_1(info, c.top, {0, 0, -1}, p), nullptr);
        EXPECT_EQ(g.generateSinglePillarSupport_2(info, c.top, {0, 0, -1}, {0, 0, 0}, {0, 0, 1}, true, false, p),
                  nullptr);
    }
}

TEST_F(Generation, FlatAndUprightAnglesActAsTheNearestUsableOnes)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::steepFlare())});
    struct Case {
        float angle, same;
    };
    // Angles of 0 or below give the same supports as 1, and 90 or above give the same as 89.
    for (const Case& c : {Case{0, 1}, Case{-20, 1}, Case{90, 89}, Case{120, 89}}) {
        SCOPED_TRACE(c.angle);
        SupportParam given, clamped;
        given.overhangAngle = c.angle;
        clamped.overhangAngle = c.same;
        EXPECT_EQ(describe(generate(info, {0}, given)), describe(generate(info, {0}, clamped)));
    }
}

// Supports of the fixture shapes.

struct Summary {
    size_t structures = 0;
    std::vector<zqmesh::Vector3> contacts;  // first points of structures touching the model at the top
    std::vector<zqmesh::Vector3> feet;      // last points of the roots
};

Summary summarize(const std::vector<std::shared_ptr<SupportStructure>>& roots)
{
    // Feet come only from roots, while contacts are collected from every structure in the tree.
    Summary s;
    for (const auto& r : roots)
        s.feet.push_back(r->points.back());
    forEachStructure(roots, [&](const SupportStructure& st, int) {
        ++s.structures;
        if (st.topContact)
            s.contacts.push_back(st.points.front());
    });
    return s;
}

TEST_F(Generation, FloatingPlateStandsOnTreesFromThePlateToItsUnderside)
{
    const SupportResults results = generate(fixture::models({fixture::meshEntry(fixture::floatingPlate())}), {0});
    ASSERT_EQ(results.size(), 1u);
    const Summary s = summarize(results[0]);
    ASSERT_FALSE(s.feet.empty());
    for (const zqmesh::Vector3& foot : s.feet)
        EXPECT_FLOAT_EQ(foot.z, 0.0f) << "every root stands on the plate";
    ASSERT_GE(s.contacts.size(), 9u);
    for (const zqmesh::Vector3& c : s.contacts) {
        // The underside at 10 mm plus half a 0.2 mm layer gives 10.1.
        EXPECT_NEAR(c.z, 10.1f, 1e-4) << "half a layer into the underside at 10 mm";
        EXPECT_LE(std::fabs(c.x), 10.0f);
        EXPECT_LE(std::fabs(c.y), 10.0f);
    }
}

TEST_F(Generation, CubeOnThePlateNeedsNothing)
{
    const SupportResults results = generate(fixture::models({fixture::meshEntry(fixture::cube())}), {0});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].empty());
}

// Inside the T, more than `margin` mm from its surface.
bool insideT(const zqmesh::Vector3& p, float margin)
{
    // The stem widens from half-width 5 at the floor to 7 at z = 20; at z = 10 with margin 0.05
    // the limit is 5 + 1 - 0.05 = 5.95. The arms span z 20..25, |x| < 20 and |y| < 7.
    if (p.z > margin && p.z < 20.0f - margin) {
        const float w = 5.0f + 2.0f * p.z / 20.0f - margin;
        return std::fabs(p.x) < w && std::fabs(p.y) < w;
    }
    return p.z >= 20.0f + margin && p.z < 25.0f - margin && std::fabs(p.x) < 20.0f - margin &&
           std::fabs(p.y) < 7.0f - margin;
}

TEST_F(Generation, TeeGetsTreesUnderItsArmsOnly)
{
    const SupportResults results = generate(fixture::models({fixture::meshEntry(fixture::tShape())}), {0});
    ASSERT_EQ(results.size(), 1u);
    const Summary s = summarize(results[0]);
    ASSERT_FALSE(s.contacts.empty());
    bool left = false, right = false;
    for (const zqmesh::Vector3& c : s.contacts) {
        EXPECT_NEAR(c.z, 20.1f, 1e-4) << "on the arms' underside, none under the flaring stem";
        // A contact at |x| of 7 or more lies beyond the stem's top half-width, out on an arm.
        EXPECT_GE(std::fabs(c.x), 7.0f);
        EXPECT_LE(std::fabs(c.x), 20.0f);
        EXPECT_LE(std::fabs(c.y), 7.0f);
        left = left || c.x < 0;
        right = right || c.x > 0;
    }
    EXPECT_TRUE(left && right);
    for (const zqmesh::Vector3& foot : s.feet)
        EXPECT_FLOAT_EQ(foot.z, 0.0f);

    // No centre line passes through the model, but the contact tips end in it.
    forEachStructure(results[0], [&](const SupportStructure& st, int) {
        for (size_t k = 1; k < st.points.size(); ++k) {
            // The first segment of a top-contact structure starts half a layer inside the arm, so
            // it is skipped.
            if (k == 1 && st.topContact)
                continue;  // the tip: its top lies half a layer inside the arm
            const zqmesh::Vector3 a = st.points[k - 1], b = st.points[k];
            // Samples 51 evenly spaced points along each segment, both ends included.
            for (int t = 0; t <= 50; ++t) {
                const zqmesh::Vector3 p = a + (b - a) * (static_cast<float>(t) / 50.0f);
                EXPECT_FALSE(insideT(p, 0.05f)) << p.x << "," << p.y << "," << p.z;
            }
        }
    });
}

TEST_F(Generation, FlareSteeperThanTheAngleGetsSupports)
{
    const SupportResults results = generate(fixture::models({fixture::meshEntry(fixture::steepFlare())}), {0});
    const Summary s = summarize(results[0]);
    ASSERT_FALSE(s.contacts.empty());
    bool onFlare = false;
    for (const zqmesh::Vector3& c : s.contacts)
        onFlare = onFlare || (c.z > 10.0f && c.z < 15.0f);
    EXPECT_TRUE(onFlare);
}

TEST_F(Generation, SameInputGivesTheSameSupportsWithOrWithoutTheCaches)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::tShape()),
                                       fixture::meshEntry(fixture::floatingPlate(),
                                                          zqmesh::Matrix4::translation(zqmesh::Vector3(0, 40, 0)))});
    const auto first = describe(generate(info, {0, 1}));
    EXPECT_EQ(describe(generate(info, {0, 1})), first) << "slices and points reused";
    SupportGenerator().clearCachedData();
    EXPECT_EQ(describe(generate(info, {0, 1})), first) << "after the caches were cleared";
    // More than ten lines shows the compared result is not trivially empty.
    EXPECT_GT(first.size(), 10u);
}

} // namespace
