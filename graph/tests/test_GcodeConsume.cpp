// The print time and filament estimate: the planner's trapezoids and junctions,
// planning per path, filament across retractions, held header values, and
// machine rows that would divide by zero.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "G1Command.h"
#include "GcodeFiles.h"
#include "GcodeConsume.h"
#include "TimeConsume.h"

namespace {

using graph::G1Command;
using graph::GcodeConsume;
using graph::GTimeParam;
using graph::LayerCommand;
using graph::PathCommand;
using graph::TimeConsume;

// No axis limit is reached unless a test lowers one.
GTimeParam looseParam()
{
    return gcodetest::looseTimeParam();
}

// The initializer puts feed before e, so at() takes (x, y, z, e, feed) and swaps the last two into
// place. The extruder defaults to right, and every move is marked as outer shell.
G1Command at(float x, float y, float z, float e, float feed, int extruder = graph::_ET_RIGHT)
{
    return G1Command{x, y, z, feed, e, extruder, graph::_GS_OUTER_SHELL};
}

// Plans every command on a fresh planner and returns calculate() in seconds. GcodeConsume, by
// contrast, reports minutes.
float seconds(const std::vector<G1Command>& commands, const GTimeParam& p)
{
    TimeConsume planner(p);
    for (const G1Command& c : commands) planner.plan(c);
    return planner.calculate();
}

TEST(TimeConsumePlan, OneLongMoveAcceleratesCruisesAndBrakes)
{
    const std::vector<G1Command> move = {at(0, 0, 0, 0, 6000), at(100, 0, 0, 0, 6000)};
    TimeConsume planner(looseParam());
    for (const G1Command& c : move) planner.plan(c);
    const float t = planner.calculate();
    EXPECT_NEAR(t, 0.18f + 0.801f + 0.2f, 1e-4f);
    ASSERT_EQ(planner.blocks().size(), 1u);
    const TimeConsume::Block& b = planner.blocks()[0];
    EXPECT_NEAR(b.initialSpeed, 10.0f, 1e-5f);  // the safe speed: half the XY jerk
    EXPECT_NEAR(b.accelerateUntil, 9.9f, 1e-4f);
    EXPECT_NEAR(b.decelerateAfter, 90.0f, 1e-4f);
    EXPECT_EQ(b.finalSpeed, 0.0f);
}

TEST(TimeConsumePlan, JunctionsAndLimitsShapeTheTime)
{
    GTimeParam p = looseParam();
    // Huge accelerations and jerks leave only the cruise: time = length / speed.
    p.acceleration = p.maxAccelX = p.maxAccelY = p.maxAccelZ = p.maxAccelE = 1e9f;
    // With acceleration and jerk effectively unlimited, every case reduces to time = length /
    // speed.
    p.maxJerkXY = p.maxJerkZ = p.maxJerkE = 1e6f;
    struct Case {
        const char* name;
        std::vector<G1Command> commands;
        float maxFeedrateE;
        float minFeedrate;
        float expected;
    };
    // Straight run: 60 mm / 50 mm/s = 1.2 s. The E-only move is 1 mm at 40 mm/s, capped to 25
    // giving 0.04 s, or left at 40 under a limit of 50. Feed 0 falls back to the minimum of 5, so
    // 10 / 5 = 2 s. With a repeated point, only the 10 mm at 10 mm/s counts.
    const Case cases[] = {
        {"straight run at 50 mm/s", {at(0, 0, 0, 0, 3000), at(30, 0, 0, 0, 3000), at(60, 0, 0, 0, 3000)},
         1000, 0, 60.0f / 50.0f},
        {"extrusion-only move is timed by its E feed limit",
         {at(5, 5, 0, 3, 2400), at(5, 5, 0, 2, 2400)}, 25, 0, 1.0f / 25.0f},
        {"under the E limit the feed rate holds", {at(5, 5, 0, 3, 2400), at(5, 5, 0, 2, 2400)}, 50, 0,
         1.0f / 40.0f},
        {"F 0 runs at the minimum feed rate", {at(0, 0, 0, 0, 0), at(10, 0, 0, 0, 0)}, 1000, 5,
         10.0f / 5.0f},
        {"a repeated point adds nothing", {at(0, 0, 0, 0, 600), at(0, 0, 0, 0, 600), at(10, 0, 0, 0, 600)},
         1000, 0, 1.0f},
        {"one command is no move", {at(3, 3, 3, 3, 600)}, 1000, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GTimeParam q = p;
        q.maxFeedrateE = c.maxFeedrateE;
        q.minFeedrate = c.minFeedrate;
        EXPECT_NEAR(seconds(c.commands, q), c.expected, 1e-4f);
    }

    // A sharp corner must slow down; a straight continuation need not.
    GTimeParam corner = looseParam();
    // The straight path is the same 100 mm as the single-move test, 1.181 s, so the junction at 50
    // costs nothing. The turned path goes back almost the way it came and must slow near zero at
    // the corner.
    const float straight = seconds({at(0, 0, 0, 0, 6000), at(50, 0, 0, 0, 6000), at(100, 0, 0, 0, 6000)},
                                   corner);
    const float turned = seconds({at(0, 0, 0, 0, 6000), at(50, 0, 0, 0, 6000), at(0, 0.01f, 0, 0, 6000)},
                                 corner);
    EXPECT_NEAR(straight, 1.181f, 1e-3f);
    EXPECT_GT(turned, straight + 0.1f);
}

// Each 10 mm move at 600 mm/min takes 1 s when acceleration is off, so three moves take 3 s. A
// zero, negative or zero-X acceleration must give constant speed rather than a division by zero. A
// zero feed with no minimum gives 0 s, not infinity.
TEST(TimeConsumePlan, MachineRowsWithoutAccelerationOrSpeedStayFinite)
{
    struct Case {
        const char* name;
        float acceleration;
        float maxAccelX;
        float minFeedrate;
        float feed;
        float expected;  // seconds for a 10 mm move
    };
    const Case cases[] = {
        {"no acceleration: constant speed", 0, 10000, 0, 600, 1.0f},
        {"negative acceleration: constant speed", -5, 10000, 0, 600, 1.0f},
        {"no X acceleration: constant speed", 500, 0, 0, 600, 1.0f},
        {"no speed at all: nothing", 500, 10000, 0, 0, 0.0f},
        {"no speed and no acceleration", 0, 10000, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GTimeParam p = looseParam();
        p.acceleration = c.acceleration;
        p.maxAccelX = c.maxAccelX;
        p.minFeedrate = c.minFeedrate;
        const std::vector<G1Command> moves = {at(0, 0, 0, 0, c.feed), at(10, 0, 0, 0, c.feed),
                                              at(20, 0, 0, 0, c.feed), at(30, 0, 0, 0, c.feed)};
        const float t = seconds(moves, p);
        EXPECT_TRUE(std::isfinite(t));
        EXPECT_NEAR(t, 3.0f * c.expected, 1e-4f);

        // The same moves go through GcodeConsume as one path of one layer, whose total must stay
        // finite too.
        std::vector<LayerCommand> layers = {LayerCommand{{PathCommand{0.2f, moves}}}};
        const GcodeConsume planned(layers, p);
        EXPECT_TRUE(std::isfinite(planned.getTimeConsume()));
    }

    // Moves between points at both ends of the float range.
    const std::vector<G1Command> far = {at(-3e38f, 0, 0, 0, 600), at(3e38f, 0, 0, 0, 600),
                                        at(3e38f, 3e38f, 3e38f, 3e38f, 600)};
    // The x distance of 6e38 exceeds the largest float of about 3.4e38. Time and filament must
    // still come out finite.
    const GcodeConsume huge(std::vector<LayerCommand>{LayerCommand{{PathCommand{0.2f, far}}}},
                            looseParam());
    EXPECT_TRUE(std::isfinite(huge.getTimeConsume()));
    EXPECT_TRUE(std::isfinite(huge.getExtrusionConsume(graph::_ET_RIGHT)));
}

// A long path of corners, curves and straights at changing speeds, with lifts,
// retractions and moves that stand still.
std::vector<G1Command> longPath(int count)
{
    // The path is fully determined by count. The angle cycles every 50 steps with a slow drift,
    // the radius runs 5..21 mm and the feed 600..7200 mm/min. Steps 7 to 10 of every 31 retract,
    // lift, come back, and repeat a point.
    std::vector<G1Command> c;
    float e = 0.0f;
    float z = 0.2f;
    for (int k = 0; k < count; ++k) {
        const float a = 0.37f * float(k % 50) + 0.002f * float(k);
        const float r = 5.0f + float(k % 17);
        const float feed = 600.0f + 300.0f * float(k % 23);
        switch (k % 31) {
        case 7:
            e -= 1.0f;  // retraction in place
            break;
        case 8:
            z += 0.4f;  // lift
            break;
        case 9:
            z -= 0.4f;
            e += 1.0f;  // and back
            break;
        case 10:
            break;  // a repeated point
        default:
            e += 0.01f * float(k % 5);
        }
        // The repeated point copies the previous command whole, including its E and feed. The
        // emptiness guard covers a path whose first step would land here.
        if (k % 31 == 10 && !c.empty()) {
            c.push_back(c.back());
            continue;
        }
        c.push_back(at(r * std::cos(a), r * std::sin(a), z, e, feed));
    }
    return c;
}

TEST(TimeConsumePlan, SettlingBlocksKeepsTheTimeOfTheWholePath)
{
    struct Case {
        const char* name;
        GTimeParam param;
    };
    GTimeParam slow = looseParam();
    slow.acceleration = slow.maxAccelX = slow.maxAccelY = 150.0f;
    slow.maxJerkXY = 2.0f;
    GTimeParam firm = looseParam();
    firm.maxFeedrateX = firm.maxFeedrateY = 80.0f;
    firm.maxAccelZ = 50.0f;
    const Case cases[] = {{"loose machine", looseParam()}, {"slow corners", slow}, {"axis limits", firm}};
    const std::vector<G1Command> path = longPath(12000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built with 0, this planner is the reference: its block count and time are what the
        // settling planners must match.
        TimeConsume whole(c.param, 0);
        for (const G1Command& m : path) whole.plan(m);
        const size_t blocks = whole.blocks().size();
        const float expected = whole.calculate();
        EXPECT_GT(expected, 0.0f);
        // Each settling planner drops blocks during planning yet must reproduce the reference time
        // exactly, compared with EXPECT_EQ. Settling after every block leaves fewer than a tenth
        // of them.
        for (size_t settleAfter : {size_t(1), size_t(2), size_t(64), TimeConsume::kSettleAfter}) {
            SCOPED_TRACE(settleAfter);
            TimeConsume settled(c.param, settleAfter);
            for (const G1Command& m : path) settled.plan(m);
            // Blocks were dropped on the way, yet the time is the same to the bit.
            EXPECT_LT(settled.blocks().size(), blocks);
            if (settleAfter == 1) {
                EXPECT_LT(settled.blocks().size(), blocks / 10);
            }
            EXPECT_EQ(settled.calculate(), expected);
        }
    }
}

TEST(GcodeConsumeTotals, PathHandedOverInPiecesIsPlannedAsOnePath)
{
    const GTimeParam p = looseParam();
    std::vector<G1Command> moves = longPath(9000);
    // Commands 4000..4499 run on the left extruder, so both extruders' filament totals get
    // compared.
    for (size_t k = 4000; k < 4500; ++k) moves[k].extruder = graph::_ET_LEFT;
    const PathCommand onePath{0.2f, moves};
    const GcodeConsume whole({LayerCommand{{onePath}}}, p);

    GcodeConsume pieces(p);
    size_t at = 0;
    // Piece lengths grow 1, 4, 13, 40, 121, ..., so the cuts fall at irregular places. The final
    // piece is clipped to the end of the moves.
    for (size_t length = 1; at < moves.size(); length = length * 3 + 1) {
        const size_t end = std::min(moves.size(), at + length);
        pieces.addPathMoves(moves.data() + at, moves.data() + end);
        at = end;
    }
    pieces.finish();
    EXPECT_GT(whole.getTimeConsume(), 0.0f);
    EXPECT_GT(whole.getExtrusionConsume(graph::_ET_LEFT), 0.0f);
    EXPECT_EQ(pieces.getTimeConsume(), whole.getTimeConsume());
    EXPECT_EQ(pieces.getExtrusionConsume(graph::_ET_RIGHT), whole.getExtrusionConsume(graph::_ET_RIGHT));
    EXPECT_EQ(pieces.getExtrusionConsume(graph::_ET_LEFT), whole.getExtrusionConsume(graph::_ET_LEFT));

    // A layer given after pieces ends their path first: the layer starts from rest.
    const PathCommand head{0.2f, std::vector<G1Command>(moves.begin(), moves.begin() + 3000)};
    // Cutting the same moves at 3000 into two layers yields two paths. Since each starts from
    // rest, the total differs from the single path (checked below).
    const PathCommand tail{0.2f, std::vector<G1Command>(moves.begin() + 3000, moves.end())};
    const GcodeConsume twoPaths({LayerCommand{{head}}, LayerCommand{{tail}}}, p);
    GcodeConsume then(p);
    then.addPathMoves(head.commands.data(), head.commands.data() + head.commands.size());
    then.addLayer(LayerCommand{{tail}});
    then.finish();
    EXPECT_EQ(then.getTimeConsume(), twoPaths.getTimeConsume());
    EXPECT_NE(twoPaths.getTimeConsume(), whole.getTimeConsume());
    EXPECT_EQ(then.getExtrusionConsume(graph::_ET_LEFT), twoPaths.getExtrusionConsume(graph::_ET_LEFT));
}

// Each 100 mm move at 6000 mm/min takes 1.181 s, as in the planner test, and totals are given in
// minutes. Single-command paths and the empty layer add no time.
TEST(GcodeConsumeTotals, EachPathStartsFromRestAndFilamentCarriesOver)
{
    const GTimeParam p = looseParam();
    const PathCommand first{0.2f, {at(0, 0, 0.2f, 0, 6000), at(100, 0, 0.2f, 3, 6000)}};
    const PathCommand second{0.2f, {at(100, 0, 0.2f, 3, 6000), at(0, 0, 0.2f, 6, 6000)}};
    const PathCommand lone{0.2f, {at(0, 50, 0.2f, 6, 6000)}};
    const GcodeConsume consume({LayerCommand{{first, lone}}, LayerCommand{}, LayerCommand{{second}}}, p);
    // Two moves of 1.181 s each, from rest to rest, in minutes.
    EXPECT_NEAR(consume.getTimeConsume(), 2 * 1.181f / 60.0f, 1e-5f);
    // The two moves push E from 0 to 3 and from 3 to 6, so 6 mm, which is reported as 0.006
    // (metres).
    EXPECT_NEAR(consume.getExtrusionConsume(graph::_ET_RIGHT), 0.006f, 1e-7f);
    EXPECT_EQ(consume.getExtrusionConsume(graph::_ET_LEFT), 0.0f);
    EXPECT_EQ(consume.getExtrusionConsume(graph::_ET_NONE), consume.getExtrusionConsume(graph::_ET_RIGHT));

    // A plain command list is planned as one path: one 1.181 s move.
    const GcodeConsume single({at(0, 0, 0.2f, 0, 6000), at(100, 0, 0.2f, 3, 6000)}, p);
    EXPECT_NEAR(single.getTimeConsume(), 1.181f / 60.0f, 1e-5f);

    // Two paths of one command each contain no move, so the time is exactly 0.
    const GcodeConsume lonely({LayerCommand{{lone, lone}}}, p);
    EXPECT_EQ(lonely.getTimeConsume(), 0.0f);
}

// Right E runs 0 -> 2, back to 1, back to 2, skips -5, then goes to 4. The recovered millimetre
// counts once, so 4 mm gives 0.004. Left goes 0 -> 1.5, giving 0.0015. The last E values are kept
// in millimetres.
TEST(GcodeConsumeTotals, FilamentCountsRetractionsOnceAndSkipsNegativeTotals)
{
    const GTimeParam p = looseParam();
    const int left = graph::_ET_LEFT;
    const std::vector<G1Command> commands = {
        at(0, 0, 0.2f, 0, 1200),        at(10, 0, 0.2f, 2, 1200),
        at(10, 0, 0.2f, 1, 1200),       // retract 1 mm
        at(10, 0, 0.2f, 2, 1200),       // and recover it
        at(20, 0, 0.2f, -5, 1200),      // a negative total: neither moved nor counted
        at(20, 0, 0.2f, 4, 1200),
        at(0, 0, 0.2f, 0, 1200, left),  at(0, 10, 0.2f, 1.5f, 1200, left),
    };
    float seconds = 0.0f;
    float leftM = 0.0f;
    float rightM = 0.0f;
    double lastLeft = 0.0;
    double lastRight = 0.0;
    GcodeConsume(p).calculateConsume(commands, seconds, leftM, rightM, lastLeft, lastRight);
    EXPECT_NEAR(rightM, 0.004f, 1e-7f);
    EXPECT_NEAR(leftM, 0.0015f, 1e-7f);
    EXPECT_EQ(lastRight, 4.0);
    EXPECT_EQ(lastLeft, 1.5);

    // The skipped command moved nothing: the right planner goes 0 -> 10 -> 20.
    const std::vector<G1Command> without = {at(0, 0, 0.2f, 0, 1200), at(10, 0, 0.2f, 2, 1200),
                                            at(10, 0, 0.2f, 1, 1200), at(10, 0, 0.2f, 2, 1200),
                                            at(20, 0, 0.2f, 4, 1200)};
    // The left extruder's two commands are planned on their own, as a separate 10 mm move; the
    // total time is the right planner's time plus this.
    const float leftTime = [&] {
        std::vector<G1Command> l = {commands[6], commands[7]};
        return ::seconds(l, p);
    }();
    EXPECT_NEAR(seconds, ::seconds(without, p) + leftTime, 1e-5f);
}

TEST(GcodeConsumeTotals, HeaderValuesAreHeldAsGiven)
{
    // The arguments are time, left filament and right filament, in that order: 10 is returned as
    // the time, 0 for the left and 0.5 for the right.
    const GcodeConsume header(10.0f, 0.0f, 0.5f);
    EXPECT_EQ(header.getTimeConsume(), 10.0f);
    EXPECT_EQ(header.getExtrusionConsume(graph::_ET_RIGHT), 0.5f);
    EXPECT_EQ(header.getExtrusionConsume(graph::_ET_LEFT), 0.0f);
}

}  // namespace
