/*
 * Checks a ColorManager's default colours, its per-extruder colour slots, and the speed and
 * layer-height tables that map a g-code value to a colour row. Most tests build a fresh
 * ColorManager, read colours through getters or public members, and compare them channel by
 * channel within 1e-6 through expectColor. Where a getter is expected to return a reference into
 * stored data, the test compares addresses instead. The extruder tests rely on none and right
 * sharing one slot while left has its own. The height tests call setGcodeLayerHeightRange before
 * any lookup, because that call rebuilds the eleven rows the lookup walks.
 */
#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ColorManager.h"

using graph::Color;
using graph::ColorManager;
using graph::ExtruderType;

namespace {

// Lets the expected colours in the tables below be written as four floats in r, g, b, a order.
Color rgba(float r, float g, float b, float a)
{
    return Color{r, g, b, a};
}

// Turns 0 to 255 channel values into the 0 to 1 floats a Color holds, with alpha fixed at 1. For
// example, 255 gives 1.0 and 51 gives 0.2. Dividing by 255.0f keeps the fraction, where integer
// division would floor every channel below 255 to zero.
Color rgb255(int r, int g, int b)
{
    return rgba(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

// Checks each channel separately within 1e-6, so conversions such as 213/255 that differ only in
// the last bits still pass. Each wrong channel is reported on its own.
void expectColor(const Color& expected, const Color& actual)
{
    EXPECT_NEAR(expected.r, actual.r, 1e-6f);
    EXPECT_NEAR(expected.g, actual.g, 1e-6f);
    EXPECT_NEAR(expected.b, actual.b, 1e-6f);
    EXPECT_NEAR(expected.a, actual.a, 1e-6f);
}

// Exact equality, for entries that must come back untouched. Their bits must match the marker, not
// merely come close.
bool sameColor(const Color& a, const Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// All three extruder values, for checks that must hold for each of them.
const ExtruderType kExtruders[] = {graph::_ET_NONE, graph::_ET_LEFT, graph::_ET_RIGHT};

}  // namespace

// Pins every default in one table. Each row pairs a label with a value read from a freshly built
// manager and the colour expected, so a changed default names its own row in the failure output.
TEST(ColorManagerTest, DefaultsMatchTheTable)
{
    ColorManager cm;
    const graph::ExtruderType none = graph::_ET_NONE, left = graph::_ET_LEFT,
                              right = graph::_ET_RIGHT;
    // actual is a Color held by value, so each getter's result is copied while the array is built,
    // before any comparison runs.
    struct Case {
        const char* what;
        Color actual;
        Color expected;
    };
    const Case cases[] = {
        {"model none", cm.getModelColor(none), rgba(0.5f, 0.5f, 0.5f, 1)},
        {"model right", cm.getModelColor(right), rgba(0.5f, 0.5f, 0.5f, 1)},
        {"model left", cm.getModelColor(left), rgba(0.4f, 0.4f, 0.7f, 1)},
        {"picked right", cm.getPickedModelColor(right), rgba(0.6f, 0.6f, 0.7f, 1)},
        {"picked left", cm.getPickedModelColor(left), rgba(0.5f, 0.5f, 0.8f, 1)},
        {"hover right", cm.getModelHoverColor(right), rgba(0.7f, 0.7f, 0.8f, 1)},
        {"hover left", cm.getModelHoverColor(left), rgba(0.6f, 0.6f, 0.9f, 1)},
        {"picked hover right", cm.getPickedModelHoverColor(right), rgba(0.7f, 0.7f, 0.8f, 1)},
        {"picked hover left", cm.getPickedModelHoverColor(left), rgba(0.6f, 0.6f, 0.9f, 1)},
        {"gcode model right", cm.getGcodeModelColor(right), rgba(0.4f, 0.4f, 0.5f, 1)},
        {"gcode model left", cm.getGcodeModelColor(left), rgba(0.4f, 0.4f, 0.7f, 1)},
        {"gcode support right", cm.getGcodeSupportColor(right), rgba(0.25f, 0.25f, 0.67f, 1)},
        {"gcode support left", cm.getGcodeSupportColor(left), rgba(0.25f, 0.4f, 0.05f, 1)},
        {"outline", cm.getModelOutlineColor(), rgba(1, 1, 1, 1)},
        {"steep", cm.getSteepSurfaceColor(), rgba(1, 0, 0, 1)},
        {"touch floor", cm.getTouchFloorSurfaceColor(), rgba(0, 0, 1, 1)},
        {"error", cm.getModelErrorColor(), rgba(1, 0, 0, 1)},
        {"cut plane", cm.m_cutPlaneColor, rgba(0.4f, 0, 0, 0.5f)},
        {"picked cut plane", cm.m_pickedCutPlaneColor, rgba(0.75f, 0, 0, 0.5f)},
        {"tower none", cm.towerColor(none), rgb255(51, 51, 51)},
        {"tower right", cm.towerColor(right), rgba(0.5f, 0.5f, 0.5f, 1)},
        {"tower left", cm.towerColor(left), rgba(0.4f, 0.4f, 0.7f, 1)},
        {"tower edit none", cm.towerEditColor(none), rgba(0, 0.7f, 0, 1)},
        {"tower edit right", cm.towerEditColor(right), rgb255(39, 181, 255)},
        {"tower edit left", cm.towerEditColor(left), rgb255(248, 174, 0)},
        {"tower hover none", cm.towerHoverColor(none), rgb255(95, 249, 95)},
        {"tower hover right", cm.towerHoverColor(right), rgb255(55, 213, 255)},
        {"tower hover left", cm.towerHoverColor(left), rgb255(247, 205, 55)},
        {"support", cm.m_supportColor, rgba(0, 0.7f, 0, 1)},
        {"picked support", cm.m_pickedSupportColor, rgba(0, 1, 1, 1)},
        {"support hover", cm.m_supportHoverColor, rgba(0, 0.7f, 0.7f, 1)},
        {"picked support hover", cm.m_pickedSupportHoverColor, rgba(0, 1, 1, 1)},
        {"support preview", cm.m_supportPreviewColor, rgba(0, 0.7f, 0, 1)},
        {"support preview error", cm.m_supportPreviewErrorColor, rgba(1, 0, 0, 1)},
        {"current height", cm.m_currentHeightColor, rgba(0.7f, 0, 0, 1)},
        {"current for support", cm.modelCurrentColorForSupport(), rgba(1, 1, 1, 1)},
        {"gcode extruder right", cm.gcodeExtruderColor(right), rgb255(0, 127, 225)},
        {"gcode extruder none", cm.gcodeExtruderColor(none), rgb255(0, 127, 225)},
        {"gcode extruder left", cm.gcodeExtruderColor(left), rgb255(0, 192, 99)},
        {"sparse infill", cm.gcodeStructureColor(graph::_GS_SPARSE_INFILL), rgb255(255, 213, 16)},
        {"solid infill", cm.gcodeStructureColor(graph::_GS_SOLID_INFILL), rgb255(244, 115, 0)},
        {"bridge infill", cm.gcodeStructureColor(graph::_GS_BRIDGE_INFILL), rgb255(244, 0, 0)},
        {"inner shell", cm.gcodeStructureColor(graph::_GS_INNER_SHELL), rgb255(15, 159, 0)},
        {"outer shell", cm.gcodeStructureColor(graph::_GS_OUTER_SHELL), rgb255(251, 185, 146)},
        {"gcode support", cm.gcodeStructureColor(graph::_GS_SUPPORT), rgb255(24, 134, 144)},
        {"raft", cm.gcodeStructureColor(graph::_GS_RAFT), rgb255(84, 11, 103)},
        {"brim", cm.gcodeStructureColor(graph::_GS_BRIM), rgb255(69, 124, 250)},
        {"wall", cm.gcodeStructureColor(graph::_GS_WALL), rgb255(169, 169, 169)},
        {"prime tower", cm.gcodeStructureColor(graph::_GS_PRIME_TOWER), rgb255(149, 141, 74)},
        {"travel", cm.gcodeStructureColor(graph::_GS_TRAVEL), rgb255(31, 20, 141)},
        {"retraction", cm.gcodeStructureColor(graph::_GS_RETRACTION), rgb255(228, 54, 0)},
        {"other", cm.gcodeStructureColor(graph::_GS_OTHER), rgb255(139, 34, 34)},
    };
    for (const Case& c : cases) {
        // The four EXPECT_NEAR lines inside expectColor do not say which row failed; the trace
        // adds the row's label.
        SCOPED_TRACE(c.what);
        expectColor(c.expected, c.actual);
    }

    // These are the defaults that are not colours: the support back alpha, the rotation ball
    // radius, a gradual texture handle of zero and an empty list of gradual layers.
    EXPECT_FLOAT_EQ(0.2f, cm.m_supportBackAlpha);
    EXPECT_FLOAT_EQ(0.5f, cm.m_rotationBallRadius);
    EXPECT_EQ(0u, cm.m_gradualTexture);
    EXPECT_TRUE(cm.m_gradualLayers.empty());
    // height starts at 0, so reading -FLT_MAX afterwards proves the call wrote it.
    float height = 0.0f;
    Color band;
    cm.modelCurrentHeightColor(height, band);
    EXPECT_EQ(-FLT_MAX, height);  // no band
    // With no band set, the band colour returned equals the default of m_currentHeightColor.
    expectColor(rgba(0.7f, 0, 0, 1), band);
}

// Checks all eleven speed rows: each row's threshold and its colour. The height table is expected
// to hold the same colour in each row.
TEST(ColorManagerTest, SpeedTableRowsAndColours)
{
    ColorManager cm;
    const int values[] = {60, 900, 1800, 2700, 3600, 4500, 5400, 6300, 7200, 8100, 10000};
    const Color colours[] = {rgb255(0, 95, 225),  rgb255(0, 127, 225), rgb255(0, 192, 172),
                             rgb255(0, 192, 99),  rgb255(0, 192, 0),   rgb255(88, 220, 0),
                             rgb255(164, 233, 0), rgb255(233, 230, 0), rgb255(233, 170, 0),
                             rgb255(233, 115, 0), rgb255(233, 55, 0)};
    // An assert rather than an expect, so a shorter table stops the test before the loop indexes
    // past its end.
    ASSERT_EQ(11u, cm.m_speedTable.size());
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i], cm.m_speedTable[i].value);
        expectColor(colours[i], cm.m_speedTable[i].color);
        // The height table shares the colours row by row.
        expectColor(colours[i], cm.m_heightTable[i].color);
    }
}

// Runs one script on each of the six per-extruder setter and getter pairs through member-function
// pointers, so every pair is held to the same slot rules.
TEST(ColorManagerTest, ExtruderPairsShareEntryZeroForNoneAndRight)
{
    typedef void (ColorManager::*Setter)(const ExtruderType&, const Color&);
    // The getter type returns a const reference, so only getters with exactly this signature can
    // be put in the table.
    typedef const Color& (ColorManager::*Getter)(const ExtruderType&) const;
    struct Pair {
        const char* what;
        Setter set;
        Getter get;
    };
    const Pair pairs[] = {
        {"model", &ColorManager::setModelColor, &ColorManager::getModelColor},
        {"picked", &ColorManager::setPickedModelColor, &ColorManager::getPickedModelColor},
        {"hover", &ColorManager::setModelHoverColor, &ColorManager::getModelHoverColor},
        {"picked hover", &ColorManager::setPickedModelHoverColor,
         &ColorManager::getPickedModelHoverColor},
        {"gcode model", &ColorManager::setGcodeModelColor, &ColorManager::getGcodeModelColor},
        {"gcode support", &ColorManager::setGcodeSupportColor,
         &ColorManager::getGcodeSupportColor},
    };
    // a and b differ in every channel, alpha included, so a write that lands in the wrong slot
    // shows in any channel.
    const Color a = rgba(0.1f, 0.2f, 0.3f, 0.4f);
    const Color b = rgba(0.9f, 0.8f, 0.7f, 0.6f);
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        // A new manager for each pair keeps one pair's writes from reaching the next pair's
        // checks.
        ColorManager cm;
        // Taken as a copy, so the later check compares against the default even if the slot has
        // since been overwritten.
        const Color leftBefore = (cm.*p.get)(graph::_ET_LEFT);
        (cm.*p.set)(graph::_ET_RIGHT, a);
        // A write through right is read back through none, while left keeps its old value.
        expectColor(a, (cm.*p.get)(graph::_ET_NONE));
        expectColor(leftBefore, (cm.*p.get)(graph::_ET_LEFT));
        (cm.*p.set)(graph::_ET_NONE, b);
        // A write through none is read back through right: the two extruders name one entry.
        expectColor(b, (cm.*p.get)(graph::_ET_RIGHT));
        (cm.*p.set)(graph::_ET_LEFT, a);
        // Writing left changes only left; the shared entry still holds b.
        expectColor(a, (cm.*p.get)(graph::_ET_LEFT));
        expectColor(b, (cm.*p.get)(graph::_ET_NONE));
    }
}

// References taken before the setters run must see the new values. This shows that getters return
// references into the stored entries, which a caller may hold across edits.
TEST(ColorManagerTest, GettersHandOutReferencesIntoTheTable)
{
    ColorManager cm;
    // The reference is taken through right and the write goes through none, so this also confirms
    // the shared slot.
    const Color& model = cm.getModelColor(graph::_ET_RIGHT);
    const Color& outline = cm.getModelOutlineColor();
    const Color c = rgba(0.3f, 0.3f, 0.3f, 1.0f);
    cm.setModelColor(graph::_ET_NONE, c);
    cm.setModelOutlineColor(c);
    expectColor(c, model);
    expectColor(c, outline);
    // towerEditColor returns a reference that can be assigned through, and left maps to index 2 of
    // m_primeTowerEditColor.
    cm.towerEditColor(graph::_ET_LEFT) = c;
    expectColor(c, cm.m_primeTowerEditColor[2]);
}

// setModelColor is expected to also set the tower colour of the same extruder and leave the other
// towers alone.
TEST(ColorManagerTest, ModelColourAlsoColoursThatExtrudersTower)
{
    const Color c = rgba(0.11f, 0.22f, 0.33f, 1.0f);
    {
        ColorManager cm;
        // The none tower is copied first, because it must not follow a model colour set for right.
        const Color noneTower = cm.towerColor(graph::_ET_NONE);
        cm.setModelColor(graph::_ET_RIGHT, c);
        expectColor(c, cm.towerColor(graph::_ET_RIGHT));
        expectColor(noneTower, cm.towerColor(graph::_ET_NONE));
    }
    {
        // An unassigned model colour is the right extruder's: its tower follows.
        ColorManager cm;
        const Color leftTower = cm.towerColor(graph::_ET_LEFT);
        cm.setModelColor(graph::_ET_NONE, c);
        expectColor(c, cm.towerColor(graph::_ET_RIGHT));
        expectColor(leftTower, cm.towerColor(graph::_ET_LEFT));
    }
    {
        ColorManager cm;
        const Color rightTower = cm.towerColor(graph::_ET_RIGHT);
        // Setting left updates both left's model colour and left's tower, while the right tower
        // keeps its value.
        cm.setModelColor(graph::_ET_LEFT, c);
        expectColor(c, cm.towerColor(graph::_ET_LEFT));
        expectColor(c, cm.getModelColor(graph::_ET_LEFT));
        expectColor(rightTower, cm.towerColor(graph::_ET_RIGHT));
    }
}

// For each extruder, the preview getter must return the very object the edit getter does, so a
// write to either changes both.
TEST(ColorManagerTest, TowerPreviewIsTheEditColour)
{
    ColorManager cm;
    for (ExtruderType e : kExtruders) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(&cm.towerEditColor(e), &cm.towerPreviewColor(e));
    }
}

// Each row's value acts as its lower bound: a speed picks the last row whose value does not exceed
// it. Anything below the first row falls to row 0, and anything from 10000 up goes to row 10. For
// example, 4499 is under 4500 and so lands on row 4 (3600), while 4500 lands on row 5.
TEST(ColorManagerTest, SpeedIndexBoundaries)
{
    ColorManager cm;
    const struct {
        int speed;
        int index;
    } cases[] = {
        {-100, 0}, {0, 0},     {59, 0},     {60, 0},     {899, 0},     {900, 1},   {1799, 1},
        {1800, 2}, {4499, 4},  {4500, 5},   {8099, 8},   {8100, 9},    {9999, 9},  {10000, 10},
        {50000, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(c.index, cm.gcodeSpeedColorIndex(c.speed));
        // gcodeSpeedColor is expected to return a reference to the chosen row's colour, so the
        // addresses must match.
        EXPECT_EQ(&cm.m_speedTable[c.index].color, &cm.gcodeSpeedColor(c.speed));
    }
}

TEST(ColorManagerTest, DefaultHeightTableSpansPointTwoToPointFive)
{
    ColorManager cm;
    ASSERT_EQ(11u, cm.m_heightTable.size());
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        // Row i holds 0.2 + 0.03 * i, so the eleven rows go from 0.2 to 0.5 in ten equal steps.
        EXPECT_NEAR(0.2f + 0.03f * i, cm.m_heightTable[i].value, 1e-6f);
    }
    // An exact match, not a near one: the top row must be 0.5 itself, not 0.2 plus ten float
    // steps.
    EXPECT_EQ(0.5f, cm.m_heightTable[10].value);
}

TEST(ColorManagerTest, HeightIndexBoundaries)
{
    ColorManager cm;
    // The range 0.1 to 0.3 gives rows 0.1, 0.12, ..., 0.3 in steps of 0.02. The cases show a
    // tolerance of 0.001 below each row. 0.1195 is within it of 0.12 and picks row 1, and 0.2195
    // picks row 6 (0.22). 0.118 falls 0.002 short and stays on row 0.
    cm.setGcodeLayerHeightRange(0.1f, 0.3f);
    ASSERT_EQ(11u, cm.m_heightTable.size());
    const struct {
        float height;
        int index;
    } cases[] = {
        {0.0f, 0},    {0.05f, 0},  {0.1f, 0},    {0.118f, 0}, {0.1195f, 1},  // within 0.001
        {0.12f, 1},   {0.2f, 5},   {0.2195f, 6}, {0.29f, 9},  {0.3f, 10},    {1.0f, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(c.index, cm.gcodeHeightColorIndex(c.height));
        // Like the speed lookup, gcodeHeightColor must hand back the chosen row's own colour.
        EXPECT_EQ(&cm.m_heightTable[c.index].color, &cm.gcodeHeightColor(c.height));
    }
}

TEST(ColorManagerTest, HeightTableTopRowIsMaxItself)
{
    // With this range the tenth step rounds away from max.
    ColorManager cm;
    // The step here is (0.909 - 0.172) / 10 = 0.0737.
    const float min = 0.172f, max = 0.909f;
    cm.setGcodeLayerHeightRange(min, max);
    ASSERT_EQ(11u, cm.m_heightTable.size());
    // Both ends are checked exactly: the first row is min and the last row is max.
    EXPECT_EQ(min, cm.m_heightTable[0].value);
    EXPECT_EQ(max, cm.m_heightTable[10].value);
    // Rebuilding replaces the rows instead of adding to them.
    cm.setGcodeLayerHeightRange(0.2f, 0.5f);
    EXPECT_EQ(11u, cm.m_heightTable.size());
    // After rebuilding, the top row is again exactly the new max.
    EXPECT_EQ(0.5f, cm.m_heightTable[10].value);
}

TEST(ColorManagerTest, FallingHeightRangeIsTakenAsGiven)
{
    ColorManager cm;
    // A min above max is not swapped: the rows fall by 0.03 from 0.5 to 0.2.
    cm.setGcodeLayerHeightRange(0.5f, 0.2f);
    EXPECT_NEAR(0.5f, cm.m_heightTable[0].value, 1e-6f);
    EXPECT_NEAR(0.47f, cm.m_heightTable[1].value, 1e-6f);
    EXPECT_EQ(0.2f, cm.m_heightTable[10].value);
    // The walk from the last row stops at the first row reached, here the lowest value.
    EXPECT_EQ(10, cm.gcodeHeightColorIndex(0.5f));
    EXPECT_EQ(10, cm.gcodeHeightColorIndex(0.2f));
    // 0.1 is below every row, so the walk reaches row 0, as an underflow does in the speed table.
    EXPECT_EQ(0, cm.gcodeHeightColorIndex(0.1f));
}

TEST(ColorManagerTest, GcodeColoursPerMode)
{
    ColorManager cm;
    const Color marker = rgba(0.123f, 0.456f, 0.789f, 0.5f);

    // Twenty marked entries, more than thirteen, so the size check shows that the call shrinks the
    // list as well as grows it. The marker shows which entries were written.
    std::vector<Color> out(20, marker);
    cm.gcodeColors(graph::_GRM_STRUCTURE, out);
    ASSERT_EQ(13u, out.size());
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        // Structure mode copies all thirteen structure colours in order.
        expectColor(cm.m_gcodeStructureColors[i], out[i]);
    }

    out.assign(20, marker);
    cm.gcodeColors(graph::_GRM_EXTRUDER, out);
    ASSERT_EQ(13u, out.size());
    expectColor(cm.m_gcodeExtruderColor[0], out[0]);
    expectColor(cm.m_gcodeExtruderColor[1], out[1]);
    // Extruder mode writes only the first two entries. The rest keep the marker, so the call does
    // not clear what it does not write.
    for (int i = 2; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sameColor(marker, out[i]));
    }

    // Layer-height mode and speed mode both yield the speed table's colours, which the height
    // table shares row by row.
    for (graph::GcodeRenderMode mode : {graph::_GRM_LAYER_HEIGHT, graph::_GRM_SPEED}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Starting from five entries forces the list to grow to thirteen.
        out.assign(5, marker);
        cm.gcodeColors(mode, out);
        ASSERT_EQ(13u, out.size());
        for (int i = 0; i < 11; ++i) expectColor(cm.m_speedTable[i].color, out[i]);
        // Entries the short list had to grow are white.
        expectColor(rgba(1, 1, 1, 1), out[11]);
        expectColor(rgba(1, 1, 1, 1), out[12]);
    }

    out.assign(20, marker);
    // A mode value not among the four above still gets thirteen entries but no writes.
    cm.gcodeColors(static_cast<graph::GcodeRenderMode>(7), out);
    ASSERT_EQ(13u, out.size());
    for (const Color& c : out) EXPECT_TRUE(sameColor(marker, c));
}

// A band height and colour set through the setter come back unchanged from the getter.
TEST(ColorManagerTest, CurrentHeightBandRoundTrip)
{
    ColorManager cm;
    const Color c = rgba(0.2f, 0.3f, 0.4f, 0.5f);
    cm.setModelCurrentHeightColor(12.5f, c);
    // height starts at 0, so reading 12.5 back proves the call wrote it.
    float height = 0.0f;
    Color out;
    cm.modelCurrentHeightColor(height, out);
    EXPECT_EQ(12.5f, height);
    expectColor(c, out);
}

TEST(ColorManagerTest, MakeColorScalesBy255)
{
    // makeColor is static and divides each channel by 255 with alpha 1. For example, 213/255 ≈
    // 0.835294 and 16/255 ≈ 0.062745.
    const Color c = ColorManager::makeColor(255, 213, 16);
    EXPECT_NEAR(1.0f, c.r, 1e-6f);
    EXPECT_NEAR(0.835294f, c.g, 1e-6f);
    EXPECT_NEAR(0.062745f, c.b, 1e-6f);
    EXPECT_EQ(1.0f, c.a);
}
