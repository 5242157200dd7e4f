// Supports placed by hand: the two-click tree and pillar, the one-click line
// and pillar, and what each refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "SupportFixtures.h"
#include "SupportGenerator.h"

using support::SupportGenerator;
using support::SupportParam;
using zqmesh::Vector3;

namespace {

void expectPoints(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f);
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-4f);
    }
}

class HandPlaced : public ::testing::Test {
protected:
    // The 20 mm plate floating 10 mm up; a block below x 30..40 whose slices
    // reach layer 9 (it ends at 1.95 mm); a cube far out at x 60.
    const support::ModelInfo info = fixture::models({fixture::meshEntry(fixture::floatingPlate()),
                                                     fixture::meshEntry(fixture::box(30, -5, 0, 40, 5, 1.95f)),
                                                     fixture::meshEntry(fixture::box(60, 0, 0, 61, 1, 1))});
    SupportGenerator g;
    SupportParam p;
};

TEST_F(HandPlaced, TreeRunsBetweenTheTwoPointsWithTipsWhereTheyMeetTheModel)
{
    const Vector3 a(0, 0, 10), b(3, 0, 0);
    struct Case {
        const char* name;
        bool top, bottom;
        std::vector<Vector3> points;
    };
    // Layer 50 to layer 0: the point at layer L lies 3 mm x (50 - L) / 50 along x.
    const Case cases[] = {
        {"free at both ends", false, false, {a, b}},
        {"on the model at the top", true, false, {a, {0.18f, 0, 9.4f}, b}},
        {"on the plate at the bottom", false, true, {a, {2.88f, 0, 0.4f}, b}},
        {"on the model at both ends", true, true, {a, {0.18f, 0, 9.4f}, {2.88f, 0, 0.4f}, b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = g.generateSingleTreeSupport(info, a, b, c.top, c.bottom, p);
        ASSERT_NE(s, nullptr);
        expectPoints(s->points, c.points);
        EXPECT_EQ(s->topContact, c.top);
        EXPECT_EQ(s->bottomContact, c.bottom);
        EXPECT_EQ(s->kind, 0);
        EXPECT_FALSE(s->pieces.empty());
    }
    // Given the other way round the upper point still comes first; the flags keep their ends.
    const auto swapped = g.generateSingleTreeSupport(info, b, a, true, false, p);
    ASSERT_NE(swapped, nullptr);
    expectPoints(swapped->points, {a, {0.18f, 0, 9.4f}, b});
    EXPECT_TRUE(swapped->topContact);
}

TEST_F(HandPlaced, TreeIsRefusedWhereItCannotStand)
{
    struct Case {
        const char* name;
        Vector3 a, b;
        bool top, bottom;
    };
    const Case cases[] = {
        // Two tips of 3 layers need 1.2 mm; the points are 0.5 mm apart.
        {"shorter than its tips", {0, 0, 5}, {0, 0, 4.5f}, true, true},
        {"both points at one height", {0, 0, 5}, {4, 0, 5}, false, false},
        {"through the plate", {0, 0, 15}, {0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.generateSingleTreeSupport(info, c.a, c.b, c.top, c.bottom, p), nullptr);
    }
}

TEST_F(HandPlaced, LineRunsToTheSurfaceBelowOrAboveThePoint)
{
    const zqmesh::AABB box = info.box;
    struct Case {
        const char* name;
        Vector3 point;
        bool downward;
        float top, bottom;
        int kind;
        int model;
    };
    const Case cases[] = {
        {"down onto the block reached on layer 9", {35, 0, 5}, true, 5.0f, 2.0f, 0, 1},
        {"down onto the plate", {15, 0, 5}, true, 5.0f, 0.0f, 0, -1},
        {"up under the floating plate", {0, 0, 0}, false, 10.0f, 0.0f, 0, 0},
        {"up under nothing", {20, 0, 0}, false, 12.0f, 0.0f, 1, -1},
        // Off the models' box nothing is reached.
        {"down beside every model", {100, 100, 5}, true, 5.0f, 0.0f, 0, -1},
        {"up beside every model", {100, 100, 0}, false, 12.0f, 0.0f, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = g.generateSingleLineSupport(info, box, c.point, c.downward, 12.0f, p);
        ASSERT_NE(r.first, nullptr);
        EXPECT_EQ(r.second, c.model);
        expectPoints(r.first->points, {{c.point.x, c.point.y, c.top}, {c.point.x, c.point.y, c.bottom}});
        EXPECT_EQ(r.first->kind, c.kind);
        EXPECT_FALSE(r.first->topContact || r.first->bottomContact);
        EXPECT_EQ(r.first->pieces.size(), 1u);
    }
    // Less than a layer above the block there is no line.
    const auto shortLine = g.generateSingleLineSupport(info, box, {35, 0, 2.1f}, true, 12.0f, p);
    EXPECT_EQ(shortLine.first, nullptr);
    EXPECT_EQ(shortLine.second, -1);
}

TEST_F(HandPlaced, OneClickPillarLeavesSteepWallsLessSideways)
{
    struct Case {
        const char* name;
        Vector3 normal;
        float tipX;  // the tip's x after 0.6 mm along the (possibly turned) normal
    };
    const Case cases[] = {
        // (1, 0, -0.5) faces more than 45 degrees away from straight down:
        // its normal becomes (0.5, 0, -0.5), that is (0.707, 0, -0.707).
        {"a steep wall", {1, 0, -0.5f}, 0.424f},
        {"a face turned less", {0.5f, 0, -1}, 0.3f},
        {"straight down", {0, 0, -1}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = g.generateSinglePillarSupport_1(info, {0, 0, 10}, c.normal, p);
        ASSERT_NE(s, nullptr);
        // Contact raised a layer, tip, foot top, plate.
        expectPoints(s->points, {{0, 0, 10.2f}, {c.tipX, 0, 9.4f}, {c.tipX, 0, 0.4f}, {c.tipX, 0, 0}});
        EXPECT_TRUE(s->topContact);
        EXPECT_TRUE(s->bottomContact);
    }
    EXPECT_EQ(g.generateSinglePillarSupport_1(info, {0, 0, 0.005f}, {0, 0, -1}, p), nullptr) << "on the plate";
    EXPECT_EQ(g.generateSinglePillarSupport_1(info, {0, 0, 10}, {1, 0, 0}, p), nullptr) << "a vertical wall";
}

TEST_F(HandPlaced, TwoClickPillarLeansNoMoreThanTheOverhangAngle)
{
    const Vector3 down(0, 0, -1), up(0, 0, 1);
    // Straight: a tip of 0.6 mm along the top's normal (no sideways part).
    const auto straight = g.generateSinglePillarSupport_2(info, {0, 0, 10}, down, {0, 0, 0}, up, true, false, p);
    ASSERT_NE(straight, nullptr);
    expectPoints(straight->points, {{0, 0, 10}, {0, 0, 9.4f}, {0, 0, 0}});
    // Leaning 38.7 degrees: 4 mm across needs 4 mm of the 5 mm drop, leaving
    // 1 mm of tip along the lean at the top.
    const auto leaning = g.generateSinglePillarSupport_2(info, {0, 0, 10}, down, {4, 0, 5}, up, true, false, p);
    ASSERT_NE(leaning, nullptr);
    expectPoints(leaning->points, {{0, 0, 10}, {4 / std::sqrt(41.0f), 0, 9}, {4, 0, 5}});
    // 50 degrees from the vertical is past 45.
    const float across = 5 * std::tan(50 * 3.14159265f / 180);
    EXPECT_EQ(g.generateSinglePillarSupport_2(info, {0, 0, 10}, down, {across, 0, 5}, up, true, false, p), nullptr);
    // Lower point first: the points are swapped, the flags are not.
    const auto swapped = g.generateSinglePillarSupport_2(info, {0, 0, 0}, up, {0, 0, 10}, down, true, false, p);
    ASSERT_NE(swapped, nullptr);
    EXPECT_NEAR(swapped->points.front().z, 10.0f, 1e-5f);
    EXPECT_NEAR(swapped->points.back().z, 0.0f, 1e-5f);
    EXPECT_TRUE(swapped->topContact);
    EXPECT_FALSE(swapped->bottomContact);
    // Through the plate.
    EXPECT_EQ(g.generateSinglePillarSupport_2(info, {0, 0, 15}, up, {0, 0, 0}, up, false, false, p), nullptr);
}

} // namespace
