// The line and pillar pipelines: which paths become structures, their
// heights, the progress of each pipeline, the supports of the T.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "SupportFixtures.h"
#include "SupportGenerator.h"
#include "SupportGeneratorImpl.h"
#include "SupportMesh.h"
#include "SupportSingleton.h"
#include "tree/PathNode.h"

using fixture::Reports;
using support::PathNode;
using support::SupportGenerator;
using support::SupportGeneratorImpl;
using support::SupportParam;
using support::SupportPath;
using support::SupportPoint;
using support::SupportResults;
using support::SupportStructure;

namespace {

// Builds a path from the given points for one model. The default model 0 is the one that
// results(1) keeps a list for, and the case with -1 is the path of no model.
SupportPath linePath(std::vector<SupportPoint> points, int model = 0)
{
    SupportPath p;
    p.points = std::move(points);
    p.modelIndex = model;
    return p;
}

// Builds a pillar node whose bottom always counts as a contact and whose first point touches the
// model only when top is set. The cases pass top false for a brace of two points.
std::shared_ptr<PathNode> node(std::vector<SupportPoint> points, bool top)
{
    auto n = std::make_shared<PathNode>();
    n->points = std::move(points);
    n->topContact = top;
    n->bottomContact = true;
    n->modelIndex = 0;
    return n;
}

class Assembly : public ::testing::Test {
protected:
    // The shape store is one instance shared by every test, so each test calls initialize with its
    // own sizes before it builds structures.
    void SetUp() override { shapes = support::Singleton<support::SupportMesh>::instance(); }
    support::SupportMesh* shapes = nullptr;
    SupportGeneratorImpl impl;
    SupportParam param;
};

TEST_F(Assembly, LineColumnsReachFromTheTopContourToTheOneBelowTheBottom)
{
    shapes->initialize(1.0f);
    struct Case {
        const char* name;
        SupportPoint a, b;
        bool made;
        float top, bottom;
    };
    // The expected heights fit a contour at 0.1 mm plus 0.2 mm for each layer. The top on layer 10
    // sits at 2.1, a bottom on layer 4 takes the contour of layer 3 at 0.7, and a bottom on layer
    // 0 stays on the plate at 0.
    const Case cases[] = {
        {"between layers 10 and 4", {1000, 2000, 10}, {1000, 2000, 4}, true, 2.1f, 0.7f},
        {"down to layer 0", {1000, 2000, 10}, {1000, 2000, 0}, true, 2.1f, 0.0f},
        {"given bottom first", {1000, 2000, 4}, {1000, 2000, 10}, true, 2.1f, 0.7f},
        {"on one layer", {1000, 2000, 4}, {1000, 2000, 4}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order of the two points does not matter, because the higher one becomes the top. Two
        // points on one layer give null.
        const auto s = impl.createLineSupport(*shapes, c.a, c.b, param);
        ASSERT_EQ(s != nullptr, c.made);
        if (!s)
            continue;
        ASSERT_EQ(s->points.size(), 2u);
        EXPECT_FLOAT_EQ(s->points[0].z, c.top);
        EXPECT_FLOAT_EQ(s->points[1].z, c.bottom);
        // The input x of 1000 comes out as 1.0, a thousandth of the given coordinate.
        EXPECT_FLOAT_EQ(s->points[0].x, 1.0f);
        EXPECT_FALSE(s->topContact || s->bottomContact);
        EXPECT_EQ(s->kind, 0);
        ASSERT_EQ(s->pieces.size(), 1u);
        // The single piece must be the same data the shape store hands out for Cuboid.
        EXPECT_EQ(s->pieces[0].first, shapes->getData(support::Cuboid));
    }
}

TEST_F(Assembly, LinePathsBecomeColumnsByTheirFirstTwoPoints)
{
    shapes->initialize(1.0f);
    struct Case {
        const char* name;
        SupportPath path;
        bool touchPlatOnly;
        std::vector<float> heights;  // of the column made, empty for none
    };
    // Only the first two points set the column, so a path running 10, 6, 3 still yields 2.1 and
    // 1.1 from layers 10 and 6. With touchPlatOnly, a path whose last point is above layer 0 is
    // dropped, while one that ends on the plate is kept.
    const Case cases[] = {
        {"running down", linePath({{0, 0, 10}, {0, 0, 4}}), false, {2.1f, 0.7f}},
        {"first two on one layer", linePath({{0, 0, 10}, {0, 0, 10}, {0, 0, 0}}), false, {}},
        {"second point above the first", linePath({{0, 0, 4}, {0, 0, 10}}), false, {}},
        {"of no model", linePath({{0, 0, 10}, {0, 0, 4}}, -1), false, {}},
        {"ending on layer 3 with the plate rule", linePath({{0, 0, 10}, {0, 0, 6}, {0, 0, 3}}), true, {}},
        {"ending on layer 3 without it", linePath({{0, 0, 10}, {0, 0, 6}, {0, 0, 3}}), false, {2.1f, 1.1f}},
        {"ending on the plate with the rule", linePath({{0, 0, 10}, {0, 0, 6}, {0, 0, 0}}), true, {2.1f, 1.1f}},
        {"a single point", linePath({{0, 0, 10}}), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        param.touchPlatOnly = c.touchPlatOnly;
        // There is one list per model. Index 0 receives the structures of paths with modelIndex 0,
        // and a path with -1 adds nothing.
        SupportResults results(1);
        impl.generateLineSupportStructure(*shapes, {c.path}, param, results);
        // An empty heights vector marks a dropped path, so the list must stay empty.
        if (c.heights.empty()) {
            EXPECT_TRUE(results[0].empty());
            continue;
        }
        ASSERT_EQ(results[0].size(), 1u);
        ASSERT_EQ(results[0][0]->points.size(), 2u);
        EXPECT_FLOAT_EQ(results[0][0]->points[0].z, c.heights[0]);
        EXPECT_FLOAT_EQ(results[0][0]->points[1].z, c.heights[1]);
    }
}

TEST_F(Assembly, PillarNodesStandOnThePlateOrCarryAPostBelowTheirTip)
{
    shapes->initialize(support::Pillar, 1.0f, 0.3f, 0.4f, 1.8f, 16);
    struct Case {
        const char* name;
        std::shared_ptr<PathNode> n;
        bool touchPlatOnly;
        bool made;
    };
    // A two-point node with a top contact must reach layer 0 even without the rule. A node with no
    // top contact is made even under the rule. A three-point node that ends on the model is
    // dropped only under the rule.
    const Case cases[] = {
        {"a tip alone ending on layer 4", node({{0, 0, 10}, {0, 0, 4}}, true), false, false},
        {"a tip alone on the plate", node({{0, 0, 3}, {0, 0, 0}}, true), false, true},
        {"a brace of two points", node({{0, 0, 10}, {5000, 0, 4}}, false), true, true},
        {"three points on the model without the rule", node({{0, 0, 10}, {0, 0, 7}, {0, 0, 4}}, true), false, true},
        {"three points on the model with the rule", node({{0, 0, 10}, {0, 0, 7}, {0, 0, 4}}, true), true, false},
        {"three points on the plate with the rule", node({{0, 0, 10}, {0, 0, 7}, {0, 0, 0}}, true), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        param.touchPlatOnly = c.touchPlatOnly;
        SupportResults results(1);
        impl.generatePillarSupportStructure(*shapes, {c.n}, param, results);
        EXPECT_EQ(results[0].size(), c.made ? 1u : 0u);
        if (c.made) {
            // The structure keeps one point per node point.
            EXPECT_EQ(results[0][0]->points.size(), c.n->points.size());
        }
    }
}

struct Spread {
    size_t count = 0;
    float minAbsX = 1e9f;  // nearest to the stem axis
    // Both start beyond any real coordinate so the first point replaces them. An empty list leaves
    // them as they are.
    float lowest = 1e9f, highest = -1e9f;
};

// Counts the structures of one model's list and gathers, over all their points, the smallest
// distance from x 0 and the lowest and highest z.
Spread spread(const std::vector<std::shared_ptr<SupportStructure>>& list)
{
    Spread s;
    for (const auto& st : list) {
        ++s.count;
        for (const zqmesh::Vector3& p : st->points) {
            s.minAbsX = std::min(s.minAbsX, std::fabs(p.x));
            s.lowest = std::min(s.lowest, p.z);
            s.highest = std::max(s.highest, p.z);
        }
    }
    return s;
}

TEST(LinePillarPipelines, SupportsOfTheTStandUnderItsArms)
{
    // The stem widens to 14 mm at the top; the arms reach 20 mm to each side at 20 mm.
    const auto info = fixture::models({fixture::meshEntry(fixture::tShape())});
    // Both pipelines must stay off the stem's top, whose half width is 7 mm, and must reach from
    // the plate up to the arms.
    for (support::SupportType type : {support::Line, support::Pillar}) {
        SCOPED_TRACE(type);
        SupportParam p;
        p.type = type;
        if (type == support::Line) {
            p.pointSpacing = 0.2f;  // as the support panel asks for line supports
            p.postSize = 1.5f;
        }
        SupportResults results;
        // The filter {0} asks for model 0 only, and no progress callback is given.
        SupportGenerator().generateSupport(results, {0}, info, p, nullptr, nullptr);
        ASSERT_EQ(results.size(), 1u);
        const Spread s = spread(results[0]);
        EXPECT_GT(s.count, 10u);
        EXPECT_GE(s.minAbsX, 7.0f) << "nothing under the stem's top";
        EXPECT_FLOAT_EQ(s.lowest, 0.0f);
        EXPECT_NEAR(s.highest, 20.1f, 0.001f) << "up to the contour of the arms' first layer";
        for (const auto& st : results[0])
            EXPECT_FALSE(st->pieces.empty());
    }
}

TEST(LinePillarPipelines, LinkedPillarsAddBracesBeforeThePillars)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::tShape())});
    SupportParam p;
    p.type = support::Pillar;
    SupportResults plain, linked;
    SupportGenerator().generateSupport(plain, {0}, info, p, nullptr, nullptr);
    p.linkPillars = true;
    SupportGenerator().generateSupport(linked, {0}, info, p, nullptr, nullptr);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(linked.size(), 1u);
    ASSERT_GT(linked[0].size(), plain[0].size());
    // Linking only adds structures, so the difference counts the braces, and they come first in
    // the list.
    const size_t braces = linked[0].size() - plain[0].size();
    for (size_t k = 0; k < braces; ++k) {
        EXPECT_EQ(linked[0][k]->points.size(), 2u);
        EXPECT_FALSE(linked[0][k]->topContact);
    }
    for (size_t k = 0; k < plain[0].size(); ++k)
        EXPECT_EQ(linked[0][braces + k]->points, plain[0][k]->points);
}

TEST(LinePillarPipelines, ProgressPassesEachPipelinesBoundaries)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::floatingPlate())});
    struct Case {
        support::SupportType type;
        std::vector<int> boundaries;
    };
    // Each pipeline must report every one of its listed values exactly. The Pillar list ends at
    // 40, yet the last report must still be 100.
    for (const Case& c : {Case{support::Line, {0, 25, 60, 62, 95, 100}}, Case{support::Pillar, {0, 15, 30, 32, 40}}}) {
        SCOPED_TRACE(c.type);
        // Cached data is cleared first, so each run starts without data left by the previous one.
        SupportGenerator().clearCachedData();
        SupportParam p;
        p.type = c.type;
        Reports reports;
        SupportResults results;
        SupportGenerator().generateSupport(results, {0}, info, p, &Reports::record, &reports);
        ASSERT_FALSE(reports.values.empty());
        EXPECT_TRUE(std::is_sorted(reports.values.begin(), reports.values.end()));
        EXPECT_EQ(reports.values.back(), 100);
        for (int b : c.boundaries)
            EXPECT_TRUE(reports.has(b)) << b;
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].empty());
    }
}

TEST(LinePillarPipelines, NoModelRequestedGivesEmptyResultsAndFullProgress)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::floatingPlate())});
    for (support::SupportType type : {support::Line, support::Pillar}) {
        SCOPED_TRACE(type);
        SupportParam p;
        p.type = type;
        Reports reports;
        SupportResults results;
        // An empty model filter yields no lists at all but still reports completion.
        SupportGenerator().generateSupport(results, {}, info, p, &Reports::record, &reports);
        EXPECT_TRUE(results.empty());
        ASSERT_FALSE(reports.values.empty());
        EXPECT_EQ(reports.values.back(), 100);
        // A filter naming the model twice gives its list twice.
        SupportResults twice;
        SupportGenerator().generateSupport(twice, {0, 0}, info, p, nullptr, nullptr);
        ASSERT_EQ(twice.size(), 2u);
        // Both copies come from the same model and hold the same number of structures.
        EXPECT_EQ(twice[0].size(), twice[1].size());
        EXPECT_FALSE(twice[0].empty());
    }
}

} // namespace
