// Travels measured on the G-code against the parts' own sections: where they run unretracted,
// which of them retract, and how far they go.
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

} // namespace
