/*
 * Tests ConfigParser::set_range, the static pass that pulls each numeric member of a
 * duvire_config_t into its bounds and then applies rules that link members. Each test starts from
 * defaultConfig, writes members through setValue or directly, runs set_range and reads back. The
 * last test runs it twice and requires the second run to change nothing.
 */
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConfigTestUtil.h"

using dezeduri::ConfigParser;
using dezeduri::duvire_config_t;

namespace {

// An infinite double stays infinite when narrowed into a float member, so this checks clamping of
// infinities.
const double kInf = std::numeric_limits<double>::infinity();

// value is written through setValue in the member's own kind. The member is then widened back to
// double for the comparison with expected.
struct ClampCase {
    const char* name;
    const char* key;
    double value;
    double expected;
};

TEST(ConfigRange, NumbersAreClampedIntoTheirBounds)
{
    // Bounds are inclusive, so a value equal to lo or hi stays. INT_MIN on baseSpeed rises to 10
    // and INT_MAX on lineNumberMod drops to 1000000000. wasteExtrude.distModel is clamped to 100
    // here even though the load test reads 42 into it.
    const ClampCase cases[] = {
        {"float below", "layerHeight", 0.001, 0.01f},
        {"float above", "layerHeight", 7.5, 2.0f},
        {"float on the lower bound stays", "shell.startClosestX0", -10000, -10000.0f},
        {"float on the upper bound stays", "infill.density", 1, 1.0f},
        {"float inside stays", "platform.centerX", -12.5, -12.5f},
        {"negative float below", "platform.centerX", -20000, -10000.0f},
        {"plus infinity", "layerHeight", kInf, 2.0f},
        {"minus infinity", "layerHeight", -kInf, 0.01f},
        // Ordered comparisons cannot place a NaN: it is neither clamped nor replaced.
        {"NaN stays", "layerHeight", kNaN, kNaN},
        {"NaN in a section stays", "infill.density", kNaN, kNaN},
        {"smallest int", "baseSpeed", INT_MIN, 10},
        {"largest int", "lineNumberMod", INT_MAX, 1000000000},
        {"fan speed below its -1 bound", "fan.speed0", -5, -1},
        {"extruder above", "raft.extruderId", 2, 1},
        {"extruder below", "raft.extruderId", -3, 0},
        {"int on a bound stays", "chamber.preheatTime", 100000, 100000},
        {"record's own section name", "multiSetExtruder.extrudeExtrudeSpeed", 1, 5},
        {"key written but not in every reader", "wasteExtrude.distModel", 500, 100.0f},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        duvire_config_t config = defaultConfig();
        setValue(c.key, config, c.value);
        ConfigParser::set_range(config);
        const double got = valueOf(c.key, config);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_EQ(got, c.expected);
    }
}

// set_range changes only Float and Int members. An enumeration value with no name, such as 7 or
// -2, and a true bool come back unchanged.
TEST(ConfigRange, BoolsAndEnumerationsAreLeftAlone)
{
    duvire_config_t config = defaultConfig();
    config.stopPos = 7;
    config.fan.state0 = -2;
    config.raft.enable = true;
    ConfigParser::set_range(config);
    EXPECT_EQ(config.stopPos, 7);
    EXPECT_EQ(config.fan.state0, -2);
    EXPECT_TRUE(config.raft.enable);
}

struct TowerCase {
    const char* name;
    float outer, inner;
    float outerAfter, innerAfter;
};

TEST(ConfigRange, PrimeTowerInnerSizeStaysBelowOuterSize)
{
    // After clamping, an inner size closer than 0.4 to the outer one, or above it, is set to
    // exactly outer - 0.4, while a gap of 0.4 or more is kept. In the first case outer 5 rises to
    // its lower bound 10, and inner 50 then becomes 9.6.
    const TowerCase cases[] = {
        {"outer clamped up, inner lowered under it", 5, 50, 10, 10 - 0.4f},
        {"inner too close", 20, 19.8f, 20, 20 - 0.4f},
        {"exactly 0.4 apart", 20, 20 - 0.4f, 20, 20 - 0.4f},
        {"far enough apart", 20, 16, 20, 16},
        {"inner above its bound", 100, 150, 100, 100 - 0.4f},
    };
    for (const TowerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both towers run each case through references. otherInner staying at 16 shows the rule
        // acts on one tower without touching the other.
        for (int tower = 0; tower < 2; ++tower) {
            SCOPED_TRACE(tower);
            duvire_config_t config = defaultConfig();
            float& outer = tower ? config.primeTower.outerSize1 : config.primeTower.outerSize0;
            float& inner = tower ? config.primeTower.innerSize1 : config.primeTower.innerSize0;
            float& otherInner = tower ? config.primeTower.innerSize0 : config.primeTower.innerSize1;
            outer = c.outer;
            inner = c.inner;
            ConfigParser::set_range(config);
            EXPECT_EQ(outer, c.outerAfter);
            EXPECT_EQ(inner, c.innerAfter);
            EXPECT_EQ(otherInner, 16.0f); // the other tower keeps its sizes
        }
    }
}

// With vaseMode on, set_range forces shell.count to 1, infill.density to 0 and sparseCombineCnt to
// 1. With it off, the same values pass through.
TEST(ConfigRange, VaseModeForcesOneShellNoInfillAndNoCombining)
{
    for (bool vase : {true, false}) {
        SCOPED_TRACE(vase);
        duvire_config_t config = defaultConfig();
        config.spiralize.vaseMode = vase;
        config.shell.count = 3;
        config.infill.density = 0.5f;
        config.infill.sparseCombineCnt = 4;
        ConfigParser::set_range(config);
        EXPECT_EQ(config.shell.count, vase ? 1 : 3);
        EXPECT_EQ(config.infill.density, vase ? 0.0f : 0.5f);
        EXPECT_EQ(config.infill.sparseCombineCnt, vase ? 1 : 4);
    }
}

TEST(ConfigRange, SecondRunChangesNothing)
{
    // Every number far outside its bounds, alternately below and above, towers too close,
    // vase mode on.
    duvire_config_t config = defaultConfig();
    // Alternating sends every other numeric field below its bounds, so both clamping directions
    // are run in one record.
    bool below = false;
    for (const dezeduri::ConfigField& field : dezeduri::configFields()) {
        if (field.kind != dezeduri::FieldKind::Float && field.kind != dezeduri::FieldKind::Int)
            continue;
        setValue(field, config, below ? field.lo - 1000 : field.hi + 1000);
        below = !below;
    }
    config.primeTower.outerSize0 = 30;
    config.primeTower.innerSize0 = 29.9f;
    config.spiralize.vaseMode = true;

    ConfigParser::set_range(config);
    const duvire_config_t once = config;
    EXPECT_EQ(once.primeTower.innerSize0, 30 - 0.4f);
    // The first run must leave a state that already meets every rule, including the tower gap 30 -
    // 0.4 and the vase-mode overrides. A second run then finds nothing to change.
    ConfigParser::set_range(config);
    EXPECT_EQ(differences(config, once), std::vector<std::string>());
}

} // namespace
