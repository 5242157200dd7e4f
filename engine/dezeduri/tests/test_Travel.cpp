// Travels measured on the G-code against the parts' own sections: where they run unretracted,
// which of them retract, and how far they go.
#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "SliceRun.h"
#include "TravelShapes.h"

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
        // The ways round holes are short detours, not tours of the outline.
        EXPECT_LT(f.travelMm, 1.15 * f.straightMm + 10.0) << f.travelMm << " against " << f.straightMm;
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

} // namespace
