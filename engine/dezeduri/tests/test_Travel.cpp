// Travels measured on the G-code against the parts' own sections: where they run unretracted,
// which of them retract, and how far they go.
#include <cmath>

#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "SliceRun.h"
#include "TravelShapes.h"
#include "Travel.h"

namespace {

class Travel : public SliceRun {
protected:
    static std::vector<fixtures::TravelShape> shapes(const std::vector<std::string>& names)
    {
        std::vector<fixtures::TravelShape> out;
        for (const fixtures::TravelShape& t : fixtures::travelShapes())
            for (const std::string& n : names)
                if (t.name == n) out.push_back(t);
        EXPECT_EQ(out.size(), names.size());
        return out;
    }
};

TEST_F(Travel, UnretractedTravelsStayInsideAndRetractionsComeOnlyWhereTheWayMustLeave)
{
    const auto s = measured();
    const double least = s.retract.insideEnableDistRatio * 20.0;
    for (const fixtures::TravelShape& t : shapes({"plate with 20 holes", "16 pegs", "letters on a plate", "grille",
                                                  "comb with 0.35 mm teeth"})) {
        SCOPED_TRACE(t.name);
        const SliceOutcome r = slice({t.mesh}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        const check::Sections model({t.mesh.get()});
        const check::TravelFigures f = check::travelFigures(r.parsed, model, check::Limits{}, least);
        EXPECT_GT(f.travels, 0);
        EXPECT_EQ(f.unretractedOutside, 0);
        // A travel whose straight way stays inside the part and is shorter than the
        // retraction's least travel needs no retraction.
        EXPECT_EQ(f.needless, 0);
        // The ways round holes are short detours, not tours of the outline (the way from a
        // tooth's tip runs down the tooth: no short detour there).
        if (t.name != "comb with 0.35 mm teeth") {
            EXPECT_LT(f.travelMm, 1.15 * f.straightMm + 10.0) << f.travelMm << " against " << f.straightMm;
        }
    }
}

TEST_F(Travel, WaysFromWallsThinnerThanALineRunAlongThemUnretracted)
{
    // Each tooth prints as one line from the back to its tip; the way on runs down the tooth
    // and along the back to the next, inside the part and shorter than the retraction's least
    // travel, never across the gap. Only the long way to the next layer's start retracts.
    const auto s = measured();
    for (const fixtures::TravelShape& t : shapes({"comb with 0.35 mm teeth"})) {
        const SliceOutcome r = slice({t.mesh}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        const check::Sections model({t.mesh.get()});
        const check::TravelFigures f = check::travelFigures(r.parsed, model, check::Limits{});
        EXPECT_EQ(f.unretractedOutside, 0);
        EXPECT_LE(f.retractions, int(r.parsed.layers.size()) + 1) << r.parsed.layers.size() << " layers";
    }
}

TEST_F(Travel, WithRetractionOnCrossingOnlyEachIslandChangeRetractsAtMostOnce)
{
    auto s = measured();
    s.retract.interiorEnable = false;
    for (const fixtures::TravelShape& t : shapes({"plate with 20 holes", "bracket", "16 pegs", "raised letters"})) {
        SCOPED_TRACE(t.name);
        const SliceOutcome r = slice({t.mesh}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        const check::Sections model({t.mesh.get()});
        const check::TravelFigures f = check::travelFigures(r.parsed, model, check::Limits{});
        // One more for the end of the print.
        EXPECT_LE(f.retractions, f.islandChanges + 1) << f.islandChanges << " island changes";
        EXPECT_EQ(f.unretractedOutside, 0);
    }
}

TEST_F(Travel, TravelsAcrossTheGapsOfCubesStoodOnACornerRetract)
{
    // Sponges of cubes touching at faces, edges and corners, stood on a corner: each layer
    // is a lattice of triangles and notches whose mouths lie in line with the edges beside
    // them, and a way along such an edge must not run on across a mouth unretracted.
    const auto s = measured();
    for (const fixtures::TravelShape& t : shapes({"sponge on a corner", "sponge of 400 cubes on a corner"})) {
        SCOPED_TRACE(t.name);
        const SliceOutcome r = slice({t.mesh}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        const check::Sections model({t.mesh.get()});
        const check::TravelFigures f = check::travelFigures(r.parsed, model, check::Limits{});
        EXPECT_GT(f.islandChanges, 50);
        EXPECT_EQ(f.unretractedOutside, 0);
        for (const std::string& fault : check::unretractedCrossings(r.parsed, model, check::Limits{}))
            ADD_FAILURE() << fault;
    }
}

TEST(CombWays, AWayAlongAnEdgeStopsAtANotchInIt)
{
    // A 20 x 10 mm block with a 3 mm wide notch in its top edge. A way along the top edge
    // crosses the notch's mouth through air, whichever way it runs and wherever its middle
    // falls; one along the edge beside the notch stays inside.
    using dezeduri::IntPoint;
    const auto u = [](double x, double y) { return IntPoint(dezeduri::toUnits(x), dezeduri::toUnits(y)); };
    const dezeduri::CombRegion block = dezeduri::makeCombRegion(
        {{u(0, 0), u(20, 0), u(20, 10), u(7, 10), u(7, 7), u(4, 7), u(4, 10), u(0, 10)}});
    struct Case {
        const char* name;
        IntPoint a, b;
        bool inside;
    } cases[] = {
        {"corner to corner, east", u(0, 10), u(20, 10), false},
        {"corner to corner, west", u(20, 10), u(0, 10), false},
        {"from beside the notch, east", u(2, 10), u(18, 10), false},
        {"from beside the notch, west", u(18, 10), u(2, 10), false},
        {"along the edge beside the notch", u(8, 10), u(20, 10), true},
        {"inside under the notch", u(1, 5), u(19, 5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dezeduri::segmentInsideComb(block, c.a, c.b), c.inside);
    }
}

TEST(CombWays, AWayRoundAHoleIsPulledTautAndNoWayLeavesTheRegion)
{
    // Ways round a hole run along its contour and are pulled straight wherever a shortcut
    // stays inside; most shortcuts between points of the contour cut through the hole and are
    // refused at once by the corner they leave from. The pulled way must come out as short as
    // the region allows and never leave it: round a 48-gon hole, the taut string's length,
    // and through the point where a contour touches itself (two squares meeting at a corner,
    // where the corner alone does not tell which shortcuts leave) no longer than before.
    using dezeduri::IntPoint;
    const auto u = [](double x, double y) { return IntPoint(dezeduri::toUnits(x), dezeduri::toUnits(y)); };
    dezeduri::Path hole;
    for (int k = 47; k >= 0; --k) hole.push_back(u(10 + 5 * std::cos(2 * M_PI * k / 48), 10 + 5 * std::sin(2 * M_PI * k / 48)));
    const dezeduri::CombRegion holed = dezeduri::makeCombRegion({{u(0, 0), u(20, 0), u(20, 20), u(0, 20)}, hole});
    const dezeduri::CombRegion pinched = dezeduri::makeCombRegion(
        {{u(0, 0), u(10, 0), u(10, 10), u(20, 10), u(20, 20), u(10, 20), u(10, 10), u(0, 10)}});
    // The taut string from (10, 3) round the hole's circle to (10, 17): two tangents of
    // sqrt(7^2 - 5^2) and the arc between them.
    const double taut = 2 * std::sqrt(24.0) + 5 * (M_PI - 2 * std::acos(5.0 / 7.0));
    // Through the pinch: to where the line leaves the first square, along its edge to the
    // pinch, up the second square's edge to where the line meets it, and on (the shortcuts
    // that end at the pinch itself are refused: it lies on the boundary twice).
    const double alongPinch = 2 * std::sqrt(50.0) + 8;
    struct Case {
        const char* name;
        const dezeduri::CombRegion& region;
        IntPoint a, b;
        double least, most;  // mm
    } cases[] = {
        {"round the hole", holed, u(10, 3), u(10, 17), taut - 0.3, taut + 0.3},
        {"round the hole, the other way", holed, u(10, 17), u(10, 3), taut - 0.3, taut + 0.3},
        {"round the hole, askew", holed, u(3, 9), u(17, 12), 0, 1e9},
        {"through the pinch", pinched, u(1, 5), u(15, 19), alongPinch - 0.01, alongPinch + 0.01},
        {"through the pinch, back", pinched, u(15, 19), u(1, 5), alongPinch - 0.01, alongPinch + 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(dezeduri::segmentInsideComb(c.region, c.a, c.b));
        dezeduri::Path route;
        ASSERT_TRUE(dezeduri::combRoute(c.region, c.a, c.b, route));
        ASSERT_GE(route.size(), 3u);
        EXPECT_EQ(route.front(), c.a);
        EXPECT_EQ(route.back(), c.b);
        // Each leg is a shortcut that stays inside or a piece of the contour (whose middle
        // lies on it, within a unit of rounding).
        auto onOrInside = [&](const IntPoint& m) {
            for (dezeduri::cInt dx = -1; dx <= 1; ++dx)
                for (dezeduri::cInt dy = -1; dy <= 1; ++dy)
                    if (dezeduri::insideComb(c.region, IntPoint(m.X + dx, m.Y + dy))) return true;
            return false;
        };
        double length = 0;
        for (size_t k = 1; k < route.size(); ++k) {
            const IntPoint& p = route[k - 1];
            const IntPoint& q = route[k];
            for (double t : {0.25, 0.5, 0.75})
                EXPECT_TRUE(onOrInside(IntPoint(p.X + dezeduri::cInt(std::llround(t * double(q.X - p.X))),
                                                p.Y + dezeduri::cInt(std::llround(t * double(q.Y - p.Y))))))
                    << "leg " << k << " at " << t;
            length += dezeduri::dist(p, q) / dezeduri::kScale;
        }
        EXPECT_GE(length, c.least);
        EXPECT_LE(length, c.most);
    }
}

} // namespace
