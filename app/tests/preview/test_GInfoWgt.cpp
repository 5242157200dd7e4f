// The estimate panel's texts and weights, and the pattern names of the
// settings grid: what needs no loaded file.
#include <QString>

#include <gtest/gtest.h>

#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "preview/GInfoWgt.h"
#include "back/base/GcodeHeaderText.h"

namespace {

// Switches to English first, so the expected texts match whichever language an earlier test left
// set.
class EstimateTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigMgr::useLanguage("en_US");
    }
};

TEST_F(EstimateTextTest, TimeReadsRoundedMinutesUpToAnHourAndHoursAndMinutesBeyondSingularForOne)
{
    struct Case {
        float minutes;
        const char* text;
    };
    // Minutes are rounded to the nearest whole: 59.6 gives "60 Minutes". The hour form is chosen
    // by the unrounded value above 60, so 60.0 stays "60 Minutes" while 60.4 gives "1 Hour 0
    // Minutes". 119.5 rounds to 120 and gives "2 Hours 0 Minutes". The singular appears for
    // exactly 1.
    const Case cases[] = {
        {0.0f, "0 Minutes"},          {0.4f, "0 Minutes"},          {0.6f, "1 Minute"},
        {1.4f, "1 Minute"},           {45.6f, "46 Minutes"},        {59.6f, "60 Minutes"},
        {60.0f, "60 Minutes"},        {60.4f, "1 Hour 0 Minutes"},  {61.0f, "1 Hour 1 Minute"},
        {89.5f, "1 Hour 30 Minutes"}, {119.5f, "2 Hours 0 Minutes"}, {121.2f, "2 Hours 1 Minute"},
        {125.4f, "2 Hours 5 Minutes"}, {1500.2f, "25 Hours 0 Minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(GInfoWgt::estimateTimeText(c.minutes), c.text);
    }
}

TEST_F(EstimateTextTest, WeightIsVolumeTimesTheDensityOfTheNamedMaterial)
{
    // 4.12 m of 1.75 mm filament (cross-section pi * 0.875^2 mm^2) in cm^3.
    const float volume = 4.12f * 3.14159265f * 0.875f * 0.875f;
    struct Case {
        const char* material;
        float grams;
    };
    const Case cases[] = {
        {"PLA", volume * 1.24f},
        {"PETG", volume * 1.27f},
        {"PA", volume * 1.01f},  // an alias of PA6/66
        {"pla", 0.0f},           // names are matched as written
        {"Mystery Filament", 0.0f},
        {"", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        EXPECT_NEAR(GInfoWgt::calcWeight(volume, c.material), c.grams, 1e-4);
    }
    // 9.91 cm³ of PLA at 1.24 g/cm³ is about 12.29 g, which checks the arithmetic independently of
    // the table above.
    EXPECT_NEAR(GInfoWgt::calcWeight(volume, "PLA"), 12.29f, 0.005f);
}

TEST_F(EstimateTextTest, PatternNameIsTheFirstKnownPatternTheHeaderNames)
{
    struct Case {
        const char* written;
        const char* shown;
    };
    // The shown name comes from a match within the written text. The first matching test wins:
    // "hexagon-line" gives "Line", so line is checked before hexagon. Matching is case-sensitive,
    // and no match gives an empty name.
    const Case cases[] = {
        {"line", "Line"},
        {"hexagon", "Hexagon"},
        {"triangle", "Triangle"},
        {"gyroid", "3D Infill"},
        {"3dInfill", "3D Infill"},
        {"hexagon-line", "Line"},  // the first test that holds wins
        {"triangle and gyroid", "Triangle"},
        {"Line", ""},              // case matters
        {"3dinfill", ""},
        {"concentric", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(fillPatternName(c.written), c.shown);
    }
}

}  // namespace
