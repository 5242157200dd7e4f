/*
 * Tests the engine's command-line parsing on its own, without running a slice. Each parser takes
 * the text, an object to fill and an error string, and returns false when it refuses the input;
 * every refusal is expected to leave a message in the error. The cases cover the --model field
 * string, layer lists with and without value bounds, the pause list, and the whole argument vector
 * with its rules on order and repetition.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"

using namespace dezeduri;

// The second case's path holds "*extruder:1" and ':' itself, so the parser must take the path up
// to the last extruder field. 7.5 compares exactly as a float because it is a sum of powers of
// two.
TEST(CommandLine, ModelPathRunsToTheLastExtruderField)
{
    struct Case {
        const char* text;
        const char* path;
        int extruder;
        ModelKind kind;
        ModelFormat format;
        int sequence;
        float len0, len1;
    };
    const Case cases[] = {
        {"file:/t/ZQTemp0_1.zqm*extruder:0*type:model*format:zqm*sequence:0*preExtrudeLen0:120*preExtrudeLen1:50",
         "/t/ZQTemp0_1.zqm", 0, ModelKind::Model, ModelFormat::Zqm, 0, 120, 50},
        {"file:/a*extruder:1/b:c/m.slc*extruder:1*type:line-support*format:slc*sequence:3*preExtrudeLen0:0*preExtrudeLen1:7.5",
         "/a*extruder:1/b:c/m.slc", 1, ModelKind::LineSupport, ModelFormat::Slc, 3, 0, 7.5f},
        {"file:/s.zqm*extruder:1*type:tree-support*format:zqm*sequence:0*preExtrudeLen0:1*preExtrudeLen1:2",
         "/s.zqm", 1, ModelKind::TreeSupport, ModelFormat::Zqm, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ModelSpec m;
        std::string error;
        ASSERT_TRUE(parseModelSpec(c.text, m, error)) << error;
        EXPECT_EQ(m.path, c.path);
        EXPECT_EQ(m.extruder, c.extruder);
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.format, c.format);
        EXPECT_EQ(m.sequence, c.sequence);
        EXPECT_EQ(m.preExtrudeLen0, c.len0);
        EXPECT_EQ(m.preExtrudeLen1, c.len1);
    }
}

TEST(CommandLine, RefusesBadModelArguments)
{
    // Each must be refused with a message. Extruder 2 fails where 0 and 1 pass; "sequence:x" and
    // "preExtrudeLen0:nan" fail as numbers; "colour" is an unknown field.
    for (const char* text : {
             "/m.zqm*extruder:0*type:model*format:zqm",                // no file:
             "file:*extruder:0*type:model*format:zqm",                 // empty path
             "file:/m.zqm*type:model*format:zqm",                      // no extruder
             "file:/m.zqm*extruder:2*type:model*format:zqm",           // no such extruder
             "file:/m.zqm*extruder:0*type:wall*format:zqm",            // unknown type
             "file:/m.zqm*extruder:0*type:model*format:stl",           // unknown format
             "file:/m.zqm*extruder:0*type:model*format:zqm*sequence:x",
             "file:/m.zqm*extruder:0*type:model*format:zqm*preExtrudeLen0:nan",
             "file:/m.zqm*extruder:0*type:model*format:zqm*colour:red",
             "file:/m.zqm*extruder:0*type:model*type:model*format:zqm",  // repeated field
             "file:/m.zqm*extruder:0*format:zqm"}) {                     // no type
        SCOPED_TRACE(text);
        ModelSpec m;
        std::string error;
        EXPECT_FALSE(parseModelSpec(text, m, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, ReadsLayerListsWithOrWithoutTheLastSeparator)
{
    LayerList list;
    std::string error;
    // Pairs are layer,value separated by ';', and the final ';' is optional. The parser replaces
    // the list: after "3,210" it holds only that pair.
    ASSERT_TRUE(parseLayerList("12,0.15;30,0.2;", list, error)) << error;
    EXPECT_EQ(list, (LayerList{{12, 0.15f}, {30, 0.2f}}));
    ASSERT_TRUE(parseLayerList("3,210", list, error));
    EXPECT_EQ(list, (LayerList{{3, 210.0f}}));
    // Refused: a pair without a value, layer 0 or a negative layer, non-numbers, NaN, infinity, an
    // empty pair, and trailing text.
    for (const char* bad : {"12;", "0,1;", "-3,1;", "a,1;", "3,nan;", "3,inf;", "3,1;;", "3,1x;"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseLayerList(bad, list, error));
    }
    // A list holding a value outside the range it is given is refused.
    ASSERT_TRUE(parseLayerList("3,210;4,0;", list, error, 0, 300)) << error;
    for (const char* bad : {"3,1e30;", "3,301;", "3,-0.5;", "3,210;4,99999999;"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseLayerList(bad, list, error, 0, 300));
        EXPECT_NE(error.find("outside 0 to 300"), std::string::npos) << error;
    }
    std::vector<int> pauses;
    // Pause layers are comma-separated with an optional trailing comma; an empty item or layer 0
    // is refused.
    ASSERT_TRUE(parsePauseLayers("10,25,", pauses, error));
    EXPECT_EQ(pauses, (std::vector<int>{10, 25}));
    EXPECT_FALSE(parsePauseLayers("10,,25", pauses, error));
    EXPECT_FALSE(parsePauseLayers("0,", pauses, error));
}

TEST(CommandLine, OptionsComeInAnyOrderEachOnce)
{
    // The model text leaves out both preExtrudeLen fields and is still accepted.
    const std::string model = "file:/m.zqm*extruder:0*type:model*format:zqm*sequence:0";
    EngineArgs a;
    std::string error;
    // --model may appear more than once, and each model is kept; every other option appears once,
    // in any order.
    ASSERT_TRUE(parseCommandLine({"--model", model, "--machineType", "M", "--config", "/c.cfg",
                                  "--reset-tempsR", "2,210;", "-G", "/o.gcode", "--model", model,
                                  "--pause-layers", "4,"},
                                 a, error))
        << error;
    EXPECT_EQ(a.outputPath, "/o.gcode");
    EXPECT_EQ(a.configPath, "/c.cfg");
    EXPECT_EQ(a.models.size(), 2u);
    EXPECT_EQ(a.machineType, "M");
    EXPECT_EQ(a.tempsR, (LayerList{{2, 210.0f}}));
    EXPECT_EQ(a.pauseLayers, std::vector<int>{4});

    // Refused: an unknown option, a repeated --config, both -G and -X, --model without its
    // argument, no model, no output, no config, and a layer-list pair without a value.
    const std::vector<std::vector<std::string>> bad = {
        {"-G", "/o", "--config", "/c", "--model", model, "--bogus", "1"},
        {"-G", "/o", "--config", "/c", "--model", model, "--config", "/c"},
        {"-G", "/o", "-X", "/o", "--config", "/c", "--model", model},
        {"-G", "/o", "--config", "/c", "--model"},
        {"-G", "/o", "--config", "/c"},
        {"--config", "/c", "--model", model},
        {"-G", "/o", "--model", model},
        {"-G", "/o", "--config", "/c", "--model", model, "--reset-fansL", "3;"},
    };
    for (const auto& args : bad) {
        EngineArgs b;
        EXPECT_FALSE(parseCommandLine(args, b, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
}
