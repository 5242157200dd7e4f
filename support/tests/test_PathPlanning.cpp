// Tree path growth and merging: tips, merges of close and of free branch
// ends, targets, blocked branches, the straightening passes and the trees'
// ownership.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SupportFixtures.h"
#include "SupportParam.h"
#include "slice/ModelSliceData.h"
#include "tree/PathPlanning.h"

using fixture::Reports;
using support::PathNode;
using support::PathNodes;
using support::PathPlanning;
using support::SupportParam;
using support::SupportPath;
using support::SupportPoint;

namespace {

// Builds an unlinked node holding the given points, and the tests wire trees by hand with link().
std::shared_ptr<PathNode> node(std::vector<SupportPoint> points)
{
    auto n = std::make_shared<PathNode>();
    n->points = std::move(points);
    return n;
}

// Sets both child slots, so omitting right clears any earlier right child, and points each child
// back at the parent through setParent.
void link(const std::shared_ptr<PathNode>& parent, const std::shared_ptr<PathNode>& left,
          const std::shared_ptr<PathNode>& right = nullptr)
{
    parent->leftChild = left;
    parent->rightChild = right;
    left->setParent(parent);
    if (right)
        right->setParent(parent);
}

// A slice cache holding `info` and a planner over it with the start values.
class Planner : public ::testing::Test {
protected:
    // Re-slices from an empty cache without progress over 0 to 10, then sets the planner's
    // parameters.
    void slice(const support::ModelInfo& info, const SupportParam& p = SupportParam())
    {
        cache.clear();
        cache.sliceModel(info, p, nullptr, nullptr, 0, 10);
        planner.setSupportParam(p);
        // Set after setSupportParam so these values are the ones in force: a 1300 um clearance and
        // a 16000 um merge limit, eight diameters of the 2 mm start post; a pair exactly 16000
        // apart is not merged.
        planner.m_clearance = 1300;
        planner.m_maxMergeDistance = 16000;
    }
    // A 1 mm block far out at x = 100 mm, 20 mm high: layers exist and the
    // branches near the origin meet no model.
    void sliceEmptyRegion() { slice(fixture::models({fixture::meshEntry(fixture::box(100, 100, 0, 101, 101, 20))})); }

    // Declared before the planner so the cache exists when the planner is built with its address.
    support::ModelSliceData cache;
    PathPlanning planner{&cache};
};

TEST(PathPoints, PointsOnOneLineInXYReplaceTheLast)
{
    struct Case {
        const char* name;
        std::vector<SupportPoint> before;
        SupportPoint p;
        bool force;
        std::vector<SupportPoint> after;
    };
    // An added point replaces the last when the three are collinear in XY, whatever their layers.
    // It is appended when forced, when it reaches layer 0, or when only one point precedes it. A
    // vertical drop puts the first two at one XY, so any third point lies on their line.
    const Case cases[] = {
        {"collinear", {{0, 0, 30}, {0, 0, 20}}, {0, 0, 10}, false, {{0, 0, 30}, {0, 0, 10}}},
        {"collinear in XY whatever the layers", {{0, 0, 30}, {100, 0, 20}}, {300, 0, 25}, false,
         {{0, 0, 30}, {300, 0, 25}}},
        {"bent", {{0, 0, 30}, {100, 0, 20}}, {105, 5, 10}, false, {{0, 0, 30}, {100, 0, 20}, {105, 5, 10}}},
        {"after a vertical drop every point is on the line", {{0, 0, 30}, {0, 0, 20}}, {5, 0, 10}, false,
         {{0, 0, 30}, {5, 0, 10}}},
        {"forced", {{0, 0, 30}, {0, 0, 20}}, {0, 0, 10}, true, {{0, 0, 30}, {0, 0, 20}, {0, 0, 10}}},
        {"on the plate", {{0, 0, 30}, {0, 0, 20}}, {0, 0, 0}, false, {{0, 0, 30}, {0, 0, 20}, {0, 0, 0}}},
        {"one point before", {{0, 0, 30}}, {0, 0, 10}, false, {{0, 0, 30}, {0, 0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SupportPoint> points = c.before;
        PathPlanning::pushPathPoint(points, c.p, c.force);
        EXPECT_EQ(points, c.after);
    }
}

TEST(PathPoints, PositionAtALayerFollowsTheStraightLine)
{
    // a is at layer 10 and b at layer 0, so layer 5 is halfway: (500, -250).
    const SupportPoint a(0, 0, 10), b(1000, -500, 0);
    EXPECT_EQ(PathPlanning::calcInterpolationPoint(a, b, 10), ClipperLib::IntPoint(0, 0));
    EXPECT_EQ(PathPlanning::calcInterpolationPoint(a, b, 0), ClipperLib::IntPoint(1000, -500));
    EXPECT_EQ(PathPlanning::calcInterpolationPoint(a, b, 5), ClipperLib::IntPoint(500, -250));
    // When both ends share a layer the first end's XY comes back, whatever layer is asked.
    EXPECT_EQ(PathPlanning::calcInterpolationPoint(a, SupportPoint(9, 9, 10), 3), ClipperLib::IntPoint(0, 0));
}

TEST_F(Planner, OverhangAngleAboveFortyFiveActsAsFortyFive)
{
    struct Case {
        float angle, tan, invTan;
    };
    // tan 30 degrees is 0.57735 and its inverse 1.73205, while 60 degrees gives the same values as
    // 45.
    for (const Case& c : {Case{60, 1.0f, 1.0f}, Case{45, 1.0f, 1.0f}, Case{30, 0.57735f, 1.73205f}}) {
        SCOPED_TRACE(c.angle);
        SupportParam p;
        p.overhangAngle = c.angle;
        planner.setSupportParam(p);
        EXPECT_NEAR(planner.m_tanAngle, c.tan, 1e-5);
        EXPECT_NEAR(planner.m_invTanAngle, c.invTan, 1e-4);
    }
}

TEST_F(Planner, EmptySeedListLeavesTheOutputAlone)
{
    PathNodes nodes{node({{1, 2, 3}})};
    // Returns 0 and neither clears nor fills nodes.
    EXPECT_EQ(planner.generatePaths({}, nodes, nullptr, nullptr, 22, 95), 0);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->points[0], SupportPoint(1, 2, 3));
}

TEST_F(Planner, TipsGoStraightDownUnlessTheContactFacesSideways)
{
    sliceEmptyRegion();
    std::vector<SupportPath> seeds(3);
    seeds[0].points = {{0, 0, 40}};
    seeds[0].normal = zqmesh::Vector3(0, 0, -1);
    seeds[1].points = {{5000, 0, 2}};
    seeds[1].normal = zqmesh::Vector3(0, 0, -1);
    seeds[2].points = {{9000, 0, 40}};
    // A normal almost in the XY plane marks a contact facing sideways, and that seed is removed
    // from the vector.
    seeds[2].normal = zqmesh::Vector3(0.9995f, 0, -0.001f);
    planner.generateTopPaths(seeds);
    ASSERT_EQ(seeds.size(), 2u) << "a contact not facing down has no tip";
    EXPECT_EQ(seeds[0].points, (std::vector<SupportPoint>{{0, 0, 40}, {0, 0, 37}})) << "tipLayers lower";
    EXPECT_EQ(seeds[1].points, (std::vector<SupportPoint>{{5000, 0, 2}, {5000, 0, 0}})) << "down to the plate";
}

TEST_F(Planner, TipInsideTheModelMovesWithinTheConeOrTheSeedGoes)
{
    // Contacts under the floating plate's top half: straight down is the plate.
    slice(fixture::models({fixture::meshEntry(fixture::floatingPlate())}));
    std::vector<SupportPath> seeds(1);
    seeds[0].points = {{0, 0, 58}};
    seeds[0].normal = zqmesh::Vector3(0, 0, -1);
    planner.generateTopPaths(seeds);
    EXPECT_TRUE(seeds.empty()) << "no free point within the overhang cone";
}

TEST_F(Planner, ValidPointLiesWithinTheConeOutsideTheModel)
{
    slice(fixture::models({fixture::meshEntry(fixture::floatingPlate())}));
    SupportPoint out;
    // Beside the plate's footprint the branch is drawn toward it by the cone's step.
    ASSERT_TRUE(planner.getValidPathPoint(out, SupportPoint(30000, 0, 55), 3, true));
    // 600 um is three layers of 200 um at a slope of one.
    EXPECT_EQ(out, SupportPoint(30000 - 600, 0, 52));
    // Under the plate, above layers without model: nothing to test against, no point.
    EXPECT_FALSE(planner.getValidPathPoint(out, SupportPoint(0, 0, 51), 3, true));
    // Even on failure out holds the layer tried, three below 51.
    EXPECT_EQ(out.layer, 48);
}

TEST_F(Planner, ValidPointNearThePlateTakesTheStepOfTheLayersLeft)
{
    slice(fixture::models({fixture::meshEntry(fixture::tShape())}));
    SupportPoint out;
    // From layer 2 with three layers to go: layer 0, and the step of a two-layer drop.
    ASSERT_TRUE(planner.getValidPathPoint(out, SupportPoint(30000, 0, 2), 3, true));
    // Only two layers remain below layer 2, so the step is 400 um rather than 600.
    EXPECT_EQ(out, SupportPoint(30000 - 400, 0, 0));
}

TEST_F(Planner, ProbesHitTheModelAtTheirOwnPointFirst)
{
    slice(fixture::models({fixture::meshEntry(fixture::floatingPlate())}));
    ClipperLib::IntPoint hit;
    // A point inside the section is tried before any probe, so it returns itself.
    ASSERT_TRUE(planner.isHitLayerPolygon(ClipperLib::IntPoint(0, 0), 0.5f, 55, hit));
    EXPECT_EQ(hit, ClipperLib::IntPoint(0, 0));
    ASSERT_TRUE(planner.isHitLayerPolygon(ClipperLib::IntPoint(10300, 0), 0.5f, 55, hit));
    EXPECT_EQ(hit, ClipperLib::IntPoint(10300 - 400, 0)) << "probes 0.8 x radius away";
    // The probe toward the plate lands at 10100 and misses, so the section edge lies between 9900
    // and 10100.
    EXPECT_FALSE(planner.isHitLayerPolygon(ClipperLib::IntPoint(10500, 0), 0.5f, 55, hit));
}

TEST_F(Planner, StraightPathClearsTheModelOrNot)
{
    slice(fixture::models({fixture::meshEntry(fixture::floatingPlate())}));
    SupportPath path;
    // Fewer than two points give no segment to test, and the path passes.
    EXPECT_TRUE(planner.checkPath(path));
    path.points = {{0, 0, 70}};
    EXPECT_TRUE(planner.checkPath(path));
    path.points = {{0, 0, 70}, {0, 0, 0}};
    EXPECT_FALSE(planner.checkPath(path)) << "straight through the plate";
    path.points = {{20000, 0, 70}, {20000, 0, 0}};
    EXPECT_TRUE(planner.checkPath(path));
    path.points = {{0, 0, 70}, {0, 0, 68}};
    // 70 to 68 is two layers, shorter than the three-layer tip, so the plate below is never
    // reached.
    EXPECT_TRUE(planner.checkPath(path)) << "not longer than the tip";
}

TEST_F(Planner, FreeEndsOneAndAHalfMillimetresApartMeetBelowTheirMidpoint)
{
    sliceEmptyRegion();
    auto a = node({{0, 0, 50}}), b = node({{1500, 0, 50}});
    PathNodes list{a, b};
    planner.combinePaths(list, 50, 1000);
    EXPECT_FALSE(a->hasParent()) << "1500 is not below the post radius";
    // groupPaths places a new merge node below the pair and makes a and b its left and right
    // children.
    planner.groupPaths(list, 50);
    ASSERT_TRUE(a->hasParent());
    const std::shared_ptr<PathNode> n = a->parent();
    EXPECT_EQ(b->parent(), n);
    // The merge node holds a single point, and its branches keep their own.
    ASSERT_EQ(n->points.size(), 1u);
    EXPECT_EQ(n->points[0], SupportPoint(750, 0, 46)) << "k = trunc((1500 + 200) x 0.5 / 200) = 4 layers";
    EXPECT_FALSE(n->topContact);
    EXPECT_EQ(n->leftChild, a);
    EXPECT_EQ(n->rightChild, b);
}

TEST_F(Planner, MergesPlannedByDistanceAndLayer)
{
    sliceEmptyRegion();
    struct Case {
        const char* name;
        SupportPoint a, b;
        bool merged;
        SupportPoint at;
    };
    // With k = trunc((distance + 200) x 0.5 / 200), 1500 apart gives 4 layers, so from layer 6 the
    // merge lands on layer 2, the top base layer, and from 5 on layer 1, which is refused. 150 or
    // 100 apart gives 0, raised to one layer below the lower end.
    const Case cases[] = {
        {"within a layer thickness: one layer below the lower end", {0, 0, 50}, {150, 0, 50}, true, {150, 0, 49}},
        {"merge point at the base layers", {0, 0, 6}, {1500, 0, 6}, true, {750, 0, 2}},
        {"merge point below the base layers", {0, 0, 5}, {1500, 0, 5}, false, {}},
        {"beyond eight post diameters", {0, 0, 50}, {16000, 0, 50}, false, {}},
        {"close ends on other layers", {0, 0, 50}, {100, 0, 40}, true, {100, 0, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = node({c.a}), b = node({c.b});
        PathNodes list{a, b};
        planner.groupPaths(list, 50);
        ASSERT_EQ(a->hasParent(), c.merged);
        if (c.merged) {
            EXPECT_EQ(a->parent()->points[0], c.at);
        }
    }
}

TEST_F(Planner, PairSearchRunsOnChunksOfTwoHundredFifty)
{
    sliceEmptyRegion();
    // Node i sits at 20 mm x i, beyond the 16 mm limit from every other, so the only close pair is
    // node 0 and the last node, 1.5 mm apart. With 250 nodes both fall in the first chunk; with
    // 251 the last node starts a chunk of its own and the pair is not found.
    for (size_t count : {250u, 251u}) {
        SCOPED_TRACE(count);
        PathNodes c;
        for (size_t i = 0; i + 1 < count; ++i)
            c.push_back(node({{static_cast<ClipperLib::cInt>(i) * 20000, 50000, 50}}));
        c.push_back(node({{1500, 50000, 50}}));  // beside the first
        support::NodePair pair;
        SupportPoint at;
        EXPECT_EQ(planner.getValidNodePair(pair, at, c), count == 250);
    }
}

TEST_F(Planner, EndingAGrowthUnwindsTheMergesBelow)
{
    auto target = node({{0, 0, 10}});
    auto merge = node({{0, 0, 30}});
    auto a = node({{0, 0, 40}}), b = node({{500, 0, 32}});
    link(target, merge);
    link(merge, a, b);
    // b ends at layer 32, below 35, so nothing is left above the merge, and it is unlinked from
    // both its children and its target.
    planner.endPathGrowth(a, 35);
    EXPECT_FALSE(a->hasParent());
    EXPECT_FALSE(b->hasParent()) << "the sibling already lies below the layer";
    EXPECT_FALSE(merge->leftChild);
    EXPECT_FALSE(merge->rightChild);
    EXPECT_FALSE(merge->hasParent());
    EXPECT_FALSE(target->leftChild);

    // A sibling still above the layer gets an explicit point there and stays.
    auto merge2 = node({{0, 0, 20}});
    auto c = node({{0, 0, 40}}), d = node({{1000, 0, 40}});
    link(merge2, c, d);
    // d is still at 40, and its straight line toward merge2 at (0, 0, 20) passes layer 30 halfway,
    // at x = 500.
    planner.endPathGrowth(c, 30);
    EXPECT_EQ(d->parent(), merge2);
    EXPECT_EQ(d->points.back(), SupportPoint(500, 0, 30));
    EXPECT_FALSE(d->ending);
}

TEST_F(Planner, SingleChildChainsCollapseIntoOnePolyline)
{
    auto root = node({{0, 0, 10}, {0, 0, 0}});
    auto child = node({{0, 0, 30}, {0, 0, 10}});
    auto grandchildLeft = node({{-500, 0, 35}, {0, 0, 30}}), grandchildRight = node({{500, 0, 35}, {0, 0, 30}});
    child->topContact = false;
    link(root, child);
    link(child, grandchildLeft, grandchildRight);
    // root and its only child join into one polyline from 30 to 0; the collinear point at 10 is
    // dropped, and root adopts the grandchildren.
    planner.optimizePath(root);
    EXPECT_EQ(root->points, (std::vector<SupportPoint>{{0, 0, 30}, {0, 0, 0}})) << "no collinear interior point";
    EXPECT_EQ(root->leftChild, grandchildLeft);
    EXPECT_EQ(root->rightChild, grandchildRight);
    EXPECT_EQ(grandchildLeft->parent(), root);
    EXPECT_FALSE(root->topContact);
}

TEST_F(Planner, FootIsAStraightSegmentOverTheBaseLayers)
{
    auto root = node({{0, 0, 40}, {4000, 0, 0}});
    root->bottomContact = true;
    EXPECT_TRUE(planner.backAdjustPath(root, root->points.back(), 2)) << "the bottom may be the node's own point";
    // The foot starts at base layer 2, 38/40 of the way from (0, 0, 40) to (4000, 0, 0), which
    // puts x at 3800.
    EXPECT_EQ(root->points, (std::vector<SupportPoint>{{0, 0, 40}, {3800, 0, 2}, {4000, 0, 0}}));
    ASSERT_EQ(planner.m_nodes.size(), 1u);
    EXPECT_EQ(planner.m_nodes[0], root);

    // A root wholly below the foot hands it to its branches.
    planner.m_nodes.clear();
    auto low = node({{0, 0, 1}, {0, 0, 0}});
    low->bottomContact = true;
    auto left = node({{0, 0, 20}, {0, 0, 1}}), right = node({{2000, 0, 20}, {0, 0, 1}});
    link(low, left, right);
    // low runs only from layer 1 to 0, below the foot top at 2, so each branch becomes a root
    // reaching the bottom point.
    EXPECT_TRUE(planner.backAdjustPath(low, SupportPoint(0, 0, 0), 2));
    ASSERT_EQ(planner.m_nodes.size(), 2u);
    EXPECT_EQ(planner.m_nodes[0], left);
    EXPECT_EQ(planner.m_nodes[1], right);
    EXPECT_TRUE(right->bottomContact);
    EXPECT_EQ(right->points.back(), SupportPoint(0, 0, 0));
    EXPECT_EQ(right->points[right->points.size() - 2].layer, 2);
}

TEST_F(Planner, BranchWhoseTargetLiesOnItsOwnLayerGoesStraightDown)
{
    sliceEmptyRegion();
    auto target = node({{3000, 0, 5}});
    auto branch = node({{0, 0, 20}, {1000, 0, 5}});
    link(target, branch);
    // The target shares layer 5 with the branch's end, so the branch keeps its XY and drops to the
    // plate as a root.
    planner.finishPaths({branch});
    EXPECT_EQ(branch->points.back(), SupportPoint(1000, 0, 0));
    ASSERT_EQ(planner.m_nodes.size(), 1u);
    EXPECT_TRUE(branch->bottomContact);
}

TEST_F(Planner, NodesThatJoinAreAppendedInOrderOfArrival)
{
    sliceEmptyRegion();
    // Two branches far apart each reach their target on layer 29; whichever
    // target was made first, the first to arrive is appended first.
    for (bool firstArrivalMadeFirst : {true, false}) {
        SCOPED_TRACE(firstArrivalMadeFirst);
        std::shared_ptr<PathNode> ta, tb;
        if (firstArrivalMadeFirst) {
            ta = node({{0, 0, 29}});
            tb = node({{30000, 0, 29}});
        } else {
            tb = node({{30000, 0, 29}});
            ta = node({{0, 0, 29}});
        }
        ta->topContact = tb->topContact = false;
        auto a = node({{0, 0, 40}, {0, 0, 30}}), b = node({{30000, 0, 40}, {30000, 0, 30}});
        link(ta, a);
        link(tb, b);
        PathNodes working{a, b};
        // Both branches end at layer 30, so growing at layer 30 takes each to its target on 29,
        // and the targets replace them in working.
        planner.growPaths(working, 30);
        ASSERT_EQ(working.size(), 2u);
        EXPECT_EQ(working[0], ta);
        EXPECT_EQ(working[1], tb);
        EXPECT_EQ(a->points.back(), SupportPoint(0, 0, 29));
    }
}

TEST_F(Planner, BranchesOfAMergeThatMeetsTheModelBecomeRootsOnce)
{
    // A merge node just joined on layer 60, straight above the plate's top
    // layer: its first step hits the plate, so both branches end there, also
    // the one still on its way to it.
    slice(fixture::models({fixture::meshEntry(fixture::floatingPlate())}));
    auto target = node({{0, 0, 40}});
    auto merge = node({{0, 0, 60}});
    auto arrived = node({{-800, 0, 70}, {0, 0, 60}}), coming = node({{800, 0, 65}});
    merge->topContact = target->topContact = false;
    link(target, merge);
    link(merge, arrived, coming);
    PathNodes working{merge, coming};
    planner.growPaths(working, 60);
    // m_nodes takes arrived before coming, the order of the merge's children, each once.
    ASSERT_EQ(planner.m_nodes.size(), 2u);
    EXPECT_EQ(planner.m_nodes[0], arrived);
    EXPECT_EQ(planner.m_nodes[1], coming);
    EXPECT_TRUE(coming->bottomContact);
    EXPECT_TRUE(working.empty()) << "a branch that became a root grows no further";
}

// Seeds ignore the plate argument: a 7 x 7 grid, 3 mm apart from -9 to 9 mm, at layer 50, all
// pointing down and tied to model 0.
std::vector<SupportPath> seedsUnder(const std::shared_ptr<zqmesh::Mesh>& plate)
{
    (void)plate;
    std::vector<SupportPath> seeds;
    for (int x = -9000; x <= 9000; x += 3000)
        for (int y = -9000; y <= 9000; y += 3000) {
            SupportPath s;
            s.points = {{x, y, 50}};
            s.normal = zqmesh::Vector3(0, 0, -1);
            s.modelIndex = 0;
            seeds.push_back(s);
        }
    return seeds;
}

TEST_F(Planner, TreesUnderAPlateStandOnThePlateAndRiseSteadily)
{
    const auto plate = fixture::floatingPlate();
    slice(fixture::models({fixture::meshEntry(plate)}));
    PathNodes nodes;
    Reports reports;
    ASSERT_EQ(planner.generatePaths(seedsUnder(plate), nodes, &Reports::record, &reports, 22, 95), 0);
    ASSERT_FALSE(nodes.empty());
    for (const auto& root : nodes) {
        EXPECT_EQ(root->points.back().layer, 0);
        EXPECT_TRUE(root->bottomContact);
    }
    // Progress runs over 22 to 95, and (95 - 22) / 10 = 7.3 above 22 gives the first report of 29.
    ASSERT_FALSE(reports.values.empty());
    EXPECT_EQ(reports.values.front(), 29) << "a tenth of the range after the tips";
    for (size_t k = 1; k < reports.values.size(); ++k)
        EXPECT_LT(reports.values[k - 1], reports.values[k]) << "never repeated, never decreasing";
    EXPECT_LE(reports.values.back(), 95);
}

TEST_F(Planner, FinishedTreesAreFreedWithTheirRoots)
{
    const auto plate = fixture::floatingPlate();
    slice(fixture::models({fixture::meshEntry(plate)}));
    // Weak pointers observe every node without keeping it alive.
    std::vector<std::weak_ptr<PathNode>> all;
    {
        PathNodes nodes;
        // The planner, nodes and stack all live in this block, so leaving it drops every strong
        // reference the test holds.
        PathPlanning local(&cache);
        local.setSupportParam(SupportParam());
        local.generatePaths(seedsUnder(plate), nodes, nullptr, nullptr, 22, 95);
        // Depth-first walk through both child slots from every root.
        std::vector<std::shared_ptr<PathNode>> stack(nodes.begin(), nodes.end());
        while (!stack.empty()) {
            std::shared_ptr<PathNode> n = stack.back();
            stack.pop_back();
            all.push_back(n);
            for (const auto& child : {n->leftChild, n->rightChild})
                if (child)
                    stack.push_back(child);
        }
        // More nodes than roots, so the expiry check below covers inner branches too.
        ASSERT_GT(all.size(), nodes.size()) << "the trees have branches";
    }
    for (const auto& w : all)
        EXPECT_TRUE(w.expired()) << "a parent and its child must not keep each other alive";
}

} // namespace
