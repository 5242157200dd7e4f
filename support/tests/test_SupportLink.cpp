// Cross links between pillars: the distances and rises, the zig-zag of the
// braces, collisions, the thinning of the link graph and the output order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "SupportFixtures.h"
#include "pillar/SupportLink.h"
#include "slice/ModelSliceData.h"

using ClipperLib::IntPoint;
using support::ModelSliceData;
using support::PathNode;
using support::PathNodeList;
using support::SupportLink;
using support::SupportLinkInfo;
using support::SupportNode;
using support::SupportParam;

namespace {

// A vertical pillar at (x, y) mm from `top` down to `bottom` (layers).
std::shared_ptr<PathNode> pillar(float x, float y, int top, int bottom = 0)
{
    auto p = std::make_shared<PathNode>();
    const int64_t X = static_cast<int64_t>(std::lround(x * 1000)), Y = static_cast<int64_t>(std::lround(y * 1000));
    p->points = {{X, Y, top}, {X, Y, top - 3}, {X, Y, bottom}};
    p->topContact = true;
    p->modelIndex = 0;
    return p;
}

// A brace as (upper pillar index, upper layer, lower pillar index, lower layer).
struct Brace {
    size_t upper;
    int zUpper;
    size_t lower;
    int zLower;
    bool operator==(const Brace& o) const
    {
        return upper == o.upper && zUpper == o.zUpper && lower == o.lower && zLower == o.zLower;
    }
};

std::ostream& operator<<(std::ostream& os, const Brace& b)
{
    return os << "(" << b.upper << "@" << b.zUpper << " -> " << b.lower << "@" << b.zLower << ")";
}

class Links : public ::testing::Test {
protected:
    // The slices of a far cube, 100 layers high, and the blocks given.
    void slice(std::vector<std::shared_ptr<zqmesh::Mesh>> blocks = {})
    {
        std::vector<support::MeshInfo> meshes{fixture::meshEntry(fixture::box(200, 200, 0, 201, 201, 20))};
        for (const auto& b : blocks)
            meshes.push_back(fixture::meshEntry(b));
        cache.clear();
        cache.sliceModel(fixture::models(meshes), param, nullptr, nullptr, 0, 100);
    }

    // Links the pillars; the braces found, by the pillars they join.
    std::vector<Brace> link(const PathNodeList& pillars)
    {
        SupportLink linker;
        linker.init(&cache, param);
        PathNodeList out;
        linker.linkSupports(pillars, out);
        EXPECT_GE(out.size(), pillars.size());
        const size_t braces = out.size() - pillars.size();
        for (size_t i = 0; i < pillars.size(); ++i)
            EXPECT_EQ(out[braces + i], pillars[i]) << "the pillars follow the braces in their order";
        std::vector<Brace> found;
        for (size_t k = 0; k < braces; ++k) {
            const PathNode& b = *out[k];
            EXPECT_EQ(b.points.size(), 2u);
            EXPECT_FALSE(b.topContact || b.bottomContact);
            EXPECT_EQ(b.normal, zqmesh::Vector3(0, 0, -1));
            auto owner = [&](const support::SupportPoint& p) {
                for (size_t i = 0; i < pillars.size(); ++i)
                    if (pillars[i]->points[0].X == p.X && pillars[i]->points[0].Y == p.Y)
                        return i;
                return pillars.size();
            };
            found.push_back({owner(b.points[0]), b.points[0].layer, owner(b.points[1]), b.points[1].layer});
            EXPECT_EQ(b.parent(), pillars[found.back().upper]) << "a brace hangs from its upper pillar";
        }
        return found;
    }

    static std::set<std::pair<size_t, size_t>> pairs(const std::vector<Brace>& braces)
    {
        std::set<std::pair<size_t, size_t>> p;
        for (const Brace& b : braces)
            p.insert({std::min(b.upper, b.lower), std::max(b.upper, b.lower)});
        return p;
    }

    SupportParam param;
    ModelSliceData cache;
};

TEST_F(Links, DistancesAndMarginsComeFromThePostSpacingAndLayer)
{
    SupportLink linker;
    linker.init(&cache, param);
    EXPECT_EQ(linker.m_minLinkDistance, 2500.0f);
    EXPECT_EQ(linker.m_linkDistance, 5400.0f);
    EXPECT_EQ(linker.m_farLinkDistance, 12600.0f);
    EXPECT_EQ(linker.m_idealLinkDistance, 1800.0f);
    EXPECT_EQ(linker.m_linkDistanceRange, 3600.0f);
    EXPECT_EQ(linker.m_layerThickness, 200);
    EXPECT_EQ(linker.m_bottomMargin, 5);
    EXPECT_EQ(linker.m_topMargin, 5);
    EXPECT_EQ(linker.m_minRise, 30);
    EXPECT_EQ(linker.m_tallHeight, 50);
}

TEST_F(Links, PillarsAreLinkedWithinTheLinkDistanceOrFartherWhenAlone)
{
    slice();
    struct Case {
        const char* name;
        std::vector<float> xs;
        std::set<std::pair<size_t, size_t>> linked;
    };
    const Case cases[] = {
        {"closer than 1.25 posts", {0, 2.4f}, {}},
        {"at the link distance", {0, 5.4f}, {{0, 1}}},
        {"beyond it, both alone", {0, 5.5f}, {{0, 1}}},
        {"beyond the far distance", {0, 12.7f}, {}},
        // 0-1 and 2-3 link at 5.4 mm; 1-2, 5.5 mm apart, both linked already.
        {"beyond it, both linked", {0, 5.4f, 10.9f, 16.3f}, {{0, 1}, {2, 3}}},
        // 2 is alone after the first pass and looks as far as 12.6 mm.
        {"a lone pillar links far", {0, 5.4f, 15.0f}, {{0, 1}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathNodeList pillars;
        for (float x : c.xs)
            pillars.push_back(pillar(x, 0, 100));
        EXPECT_EQ(pairs(link(pillars)), c.linked);
    }
}

TEST_F(Links, BracesZigZagTwoRisesApartOverTheSharedHeight)
{
    slice();
    struct Case {
        const char* name;
        float distance;
        int height;
        std::vector<Brace> braces;
    };
    const Case cases[] = {
        // 4 mm runs 20 layers, raised to the minimum rise of 30. Usable
        // layers 5 to 95: heights 20 and 80 on the second pillar, 50 on the first.
        {"a long span", 4.0f, 100, {{0, 50, 1, 20}, {1, 80, 0, 50}}},
        // 6 mm rises 30 layers as it runs; the same heights.
        {"a long span, rise from the distance", 6.0f, 100, {{0, 50, 1, 20}, {1, 80, 0, 50}}},
        // Usable layers 5 to 45: one brace, at the candidate one rise below.
        {"a short span", 4.0f, 50, {{1, 40, 0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(link({pillar(0, 0, c.height), pillar(c.distance, 0, c.height)}), c.braces);
    }
}

TEST_F(Links, OnlyPillarsOnThePlateAreLinkedWhenTheyMustTouchIt)
{
    slice();
    param.touchPlatOnly = true;
    EXPECT_TRUE(link({pillar(0, 0, 100, 10), pillar(4, 0, 100, 10)}).empty());
    EXPECT_EQ(link({pillar(0, 0, 100), pillar(4, 0, 100)}).size(), 2u);
    param.touchPlatOnly = false;
    EXPECT_FALSE(link({pillar(0, 0, 100, 10), pillar(4, 0, 100, 10)}).empty());
}

TEST_F(Links, BracesThatWouldPassThroughTheModelAreNotMade)
{
    // A thin post between the pillars; its clearance (1.3 mm) spans x 1 to 4 mm.
    slice({fixture::box(2.3f, -0.2f, 0, 2.7f, 0.2f, 20)});
    EXPECT_TRUE(link({pillar(0, 0, 100), pillar(5, 0, 100)}).empty());
    slice({fixture::box(2.3f, 9.8f, 0, 2.7f, 10.2f, 20)});
    EXPECT_EQ(link({pillar(0, 0, 100), pillar(5, 0, 100)}).size(), 2u);
}

TEST_F(Links, TwoShortPillarsDoNotStayLinked)
{
    slice();
    // 40 layers is short (below 5 posts over the layer height: 50); 60 is tall.
    EXPECT_TRUE(link({pillar(0, 0, 40), pillar(4, 0, 40)}).empty());
    EXPECT_FALSE(link({pillar(0, 0, 60), pillar(4, 0, 60)}).empty());
}

// Thinning on hand-made link graphs: node 0 at the origin, peers around it.
class LinkGraph : public ::testing::Test {
protected:
    void SetUp() override { linker.init(nullptr, SupportParam()); }

    // A peer at (x, y) um linked to node 0 by one brace; returns its index.
    size_t addPeer(int64_t x, int64_t y, int32_t height = 100)
    {
        nodes.push_back(std::make_shared<SupportNode>());
        SupportNode& peer = *nodes.back();
        peer.top = IntPoint(x, y);
        peer.height = height;
        auto brace = std::make_shared<PathNode>();
        brace->points = {{0, 0, 50}, {x, y, 20}};
        braces.push_back(brace);
        SupportLinkInfo toPeer, toCentre;
        toPeer.peer = &peer;
        toPeer.braces = {brace};
        toCentre.peer = centre();
        toCentre.braces = {brace};
        centre()->links.push_back(toPeer);
        peer.links.push_back(toCentre);
        return nodes.size() - 1;
    }
    SupportNode* centre() { return nodes.front().get(); }
    std::vector<IntPoint> peersOfCentre()
    {
        std::vector<IntPoint> p;
        for (const SupportLinkInfo& l : centre()->links)
            p.push_back(l.peer->top);
        return p;
    }

    SupportLink linker;
    std::vector<std::shared_ptr<SupportNode>> nodes{std::make_shared<SupportNode>()};
    PathNodeList braces;
};

TEST_F(LinkGraph, OfTwoLinksInNearlyOneDirectionTheNearerStays)
{
    centre()->height = 100;
    const size_t far = addPeer(5200, 200);  // 2.2 degrees from the nearer one
    addPeer(5000, 0);
    addPeer(0, 5000);
    linker.removeLappedLinks(*centre());
    EXPECT_EQ(peersOfCentre(), (std::vector<IntPoint>{{5000, 0}, {0, 5000}}));
    EXPECT_TRUE(nodes[far]->links.empty()) << "the peer forgets the link too";
    EXPECT_TRUE(braces[0]->points.empty()) << "its braces are emptied";
    support::SupportLink::eraseRemovedDstNodes(braces);
    EXPECT_EQ(braces.size(), 2u);
}

TEST_F(LinkGraph, ANodeWithManyLinksKeepsItsBestPairAndOneThird)
{
    centre()->height = 100;
    // Five peers at the ideal distance (1.8 mm) in five directions.
    const float degrees[] = {0, 180, 90, 45, 250};
    for (float d : degrees) {
        const float a = d * 3.14159265f / 180.0f;
        addPeer(std::lround(1800 * std::cos(a)), std::lround(1800 * std::sin(a)));
    }
    linker.reduceNodeLinks(*centre());
    // The opposite pair scores highest; of the rest the peer square to it
    // splits the angles best.
    EXPECT_EQ(peersOfCentre(), (std::vector<IntPoint>{{1800, 0}, {-1800, 0}, {0, 1800}}));
}

TEST_F(LinkGraph, ScoresOfNearlyParallelLinksStayNumbers)
{
    centre()->height = 100;
    // (1000, 13) and (2000, 26) point the same way; their float cosine
    // rounds to 1.0000001, beyond the domain of acos.
    // Short peers: no bonus for poorly linked tall ones.
    addPeer(1000, 13, 30);
    addPeer(2000, 26, 30);
    addPeer(-1800, 0, 30);
    const float lu = static_cast<float>(std::sqrt(1000.0 * 1000 + 13 * 13));
    const float lv = static_cast<float>(std::sqrt(2000.0 * 2000 + 26 * 26));
    const float parallel = (0.0f + (1.0f - std::fabs(1800.0f - lu) / 3600.0f) +
                            (1.0f - std::fabs(1800.0f - lv) / 3600.0f) + 2.0f * std::sqrt(0.1f)) *
                           1000000.0f / 5.0f;
    EXPECT_EQ(linker.calcLinkPairVal(*centre(), 0, 1), static_cast<int32_t>(parallel));
    // The third link along the first: b1 = 0, b2 the angle to the opposite peer.
    const float b2 = static_cast<float>(std::acos(-2000.0 / std::sqrt(2000.0 * 2000 + 26 * 26)));
    const float third = ((1.0f - b2 / 3.14159274f) + (1.0f - std::fabs(1800.0f - lv) / 3600.0f) +
                         b2 / (2.0f * 3.14159274f)) *
                        100000000.0f;
    EXPECT_NEAR(linker.calcLinkPair3Val(*centre(), 0, 2, 1), static_cast<int32_t>(third), 100);
}

TEST_F(Links, UnusableLayerHeightMakesNoBraces)
{
    slice();
    const PathNodeList pillars{pillar(0, 0, 100), pillar(4, 0, 100)};
    for (float h : {0.0f, 0.0004f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(h);
        param.layerHeight = h;
        SupportLink linker;
        linker.init(&cache, param);
        PathNodeList out;
        linker.linkSupports(pillars, out);
        EXPECT_EQ(out, pillars);
    }
}

} // namespace
