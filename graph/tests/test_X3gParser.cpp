// Reading X3G command streams into the preview's layers: payload lengths, tool
// actions, moves on both extruders, messages that shape layers and support
// sections, and files that end inside a command.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "G1Command.h"
#include "GcodeFiles.h"
#include "GraphTypes.h"
#include "X3gParser.h"
#include "LogCapture.h"

namespace {

using gcodetest::Bytes;
using gcodetest::Files;
using gcodetest::X3gWriter;
using gcodetest::recordProgress;
using graph::G1Command;
using graph::LayerCommand;
using graph::X3gParser;

// Checks that the X3G parser reads a binary command stream into preview layers. Each test builds
// bytes with X3gWriter, writes them to a file and loads them through the load helper, which also
// captures the log and the progress callbacks. Commands of known length must be stepped over
// exactly, unknown or cut-off commands return -1, and moves carry extruder, structure and
// extrusion values derived from the A and B axes. Messages start layers and paths or open support
// sections. That support state stays on the parser from one loadX3g call to the next. kStepsXY
// turns X and Y steps into millimetres, so 941 steps is about 10 mm.
const float kStepsXY = 94.1397f;
// Negative, so the negative A and B step counts in these tests give positive extrusion, e.g. -963
// / -96.2752 ≈ 10.003 mm.
const float kStepsAB = -96.2752f;

// Holds one load's return code, the layers it filled, each percentage passed to recordProgress and
// the log text it wrote.
struct X3gLoad {
    int result = 0;
    std::vector<LayerCommand> layers;
    std::vector<int> progress;
    std::string output;

    // Collects the moves of all layers and their paths into one vector, so tests can count and
    // index them without walking the layers.
    std::vector<G1Command> commands() const { return gcodetest::allCommands(layers); }
};

// Uses a fresh parser unless one is passed in; passing the same parser again keeps its state, such
// as an open support section, between loads.
X3gLoad load(const Bytes& bytes, X3gParser* parser = nullptr)
{
    Files files;
    X3gParser local;
    X3gLoad l;
    // Capturing starts before loadX3g so that any message the parser logs ends up in output.
    captureLog();
    l.result = (parser ? parser : &local)
                   ->loadX3g(files.write("part.x3g", bytes), l.layers, &recordProgress, &l.progress);
    l.output = capturedLog();
    return l;
}

// A move that shows whether the bytes before it were stepped over exactly.
X3gWriter& marker(X3gWriter& w)
{
    // Z 80 steps comes out as 0.2 mm, which expectMarker checks.
    return w.move(941, 1883, 80, 0, 0);  // (10, 20, 0.2) mm
}

// A successful load holding exactly this one move proves the bytes written before it were consumed
// exactly, with no move of their own and no bytes left over.
void expectMarker(const X3gLoad& l)
{
    ASSERT_EQ(l.result, 0);
    const std::vector<G1Command> c = l.commands();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_NEAR(c[0].x, 941 / kStepsXY, 1e-4f);
    EXPECT_NEAR(c[0].y, 1883 / kStepsXY, 1e-4f);
    EXPECT_NEAR(c[0].z, 0.2f, 1e-6f);
}

TEST(X3gParserCommands, KnownCommandsAreSteppedOverByTheirPayloadLength)
{
    // Each row is a command code and the number of payload bytes it takes.
    const int table[][2] = {
        {0, 2},    {1, 0},    {4, 0},    {7, 0},    {8, 0},    {11, 0},   {12, 3},
        {15, 0},   {17, 0},   {18, 1},   {20, 2},   {22, 1},   {25, 0},   {129, 16},
        {130, 12}, {131, 7},  {132, 7},  {133, 4},  {135, 5},  {137, 1},  {139, 24},
        {140, 20}, {141, 5},  {142, 25}, {143, 1},  {144, 1},  {145, 2},  {150, 2},
        {151, 1},  {154, 1},  {156, 1},
    };
    for (const auto& entry : table) {
        SCOPED_TRACE(entry[0]);
        X3gWriter w;
        w.command(static_cast<unsigned char>(entry[0]), size_t(entry[1]));
        expectMarker(load(marker(w).bytes()));
        // One payload byte short at the end of the file.
        if (entry[1] > 0) {
            X3gWriter cut;
            cut.command(static_cast<unsigned char>(entry[0]), size_t(entry[1] - 1));
            // A payload one byte short at the end of the file must fail the load, not return a
            // partial command.
            EXPECT_EQ(load(cut.bytes()).result, -1);
        }
    }
}

TEST(X3gParserCommands, ToolActionsCarryTheirOwnLength)
{
    // Each row is a tool action code and the payload length it declares.
    const int actions[][2] = {{3, 3},  {4, 2},  {5, 2},  {6, 5},  {7, 5},  {10, 2}, {11, 2},
                              {12, 2}, {13, 2}, {14, 2}, {15, 2}, {27, 2}, {31, 3}};
    for (const auto& action : actions) {
        SCOPED_TRACE(action[0]);
        X3gWriter w;
        w.toolAction(static_cast<unsigned char>(action[0]), size_t(action[1]));
        expectMarker(load(marker(w).bytes()));
        X3gWriter cut;
        cut.toolAction(static_cast<unsigned char>(action[0]), size_t(action[1] - 1));
        EXPECT_EQ(load(cut.bytes()).result, -1);
    }
    // Action codes outside the list fail the load even when eight payload bytes follow.
    for (int unknown : {0, 1, 2, 8, 30, 255}) {
        SCOPED_TRACE(unknown);
        X3gWriter w;
        w.toolAction(static_cast<unsigned char>(unknown), 8);
        EXPECT_EQ(load(marker(w).bytes()).result, -1);
    }
    X3gWriter noAction;
    // 136 followed by only one byte fails the load.
    noAction.raw({136, 0});
    EXPECT_EQ(load(noAction.bytes()).result, -1);
}

TEST(X3gParserCommands, UnknownCommandFailsTheLoadAtOnce)
{
    // None of these codes is in the table above; the marker after them must not be read either, so
    // parsing stops at the unknown byte.
    for (unsigned char code : {2, 3, 128, 138, 146, 157, 255}) {
        SCOPED_TRACE(int(code));
        X3gWriter w;
        w.raw({code});
        const X3gLoad l = load(marker(w).bytes());
        EXPECT_EQ(l.result, -1);
        EXPECT_TRUE(l.commands().empty());
    }
}

TEST(X3gParserMoves, ExtruderAndKindFollowTheExtrusionAxes)
{
    struct Expected {
        float e;
        int extruder;
        int structure;
    };
    X3gWriter w;
    // Arguments are X, Y, Z, A, B, then an optional feed field and a relative flag. Absolute moves
    // compare A and B with the previous values: an unchanged axis is travel (10), less extrusion
    // is retraction (11), more is 12. The extruder is 2 when A changed and 1 when B changed. When
    // neither changed, the active tool picks it.
    w.move(0, 0, 80, 0, 0)           // nothing extruded yet: other
        .move(10, 0, 80, -963, 0)    // right extruder, 10.003 mm
        .move(20, 0, 80, -963, 0)    // same A: travel
        .move(30, 0, 80, -500, 0)    // less: retraction
        .move(40, 0, 80, -1000, 0)   // more: printing
        .move(50, 0, 80, -1000, -200)  // B changed: left extruder
        .move(60, 0, 80, -1000, -200)  // nothing changed: tool 0 decides, right
        .tool(1)
        .move(70, 0, 80, -1000, -200)  // now tool 1 decides, left travel
        .move(80, 0, 80, 0, -100, 64, true)    // relative B: left, last B plus b
        .move(90, 0, 80, -50, 0, 64, true)     // relative A: right
        .move(95, 0, 80, 0, 0, 64, true);      // relative, no change: tool 1, left
    const X3gLoad l = load(w.bytes());
    ASSERT_EQ(l.result, 0);
    // Expected extrusion is the step count over kStepsAB; a relative move adds its steps to the
    // last value on the same axis, e.g. -200 then -100 on B.
    const float a963 = -963 / kStepsAB;
    const float a1000 = -1000 / kStepsAB;
    const float b200 = -200 / kStepsAB;
    const Expected expected[] = {
        {0, 2, 12},
        {a963, 2, 12},
        {a963, 2, 10},
        {-500 / kStepsAB, 2, 11},
        {a1000, 2, 12},
        {b200, 1, 12},
        {a1000, 2, 10},
        {b200, 1, 10},
        {b200 + -100 / kStepsAB, 1, 12},
        {a1000 + -50 / kStepsAB, 2, 12},
        {b200 + -100 / kStepsAB, 1, 10},
    };
    EXPECT_NEAR(a963, 10.003f, 0.001f);
    const std::vector<G1Command> c = l.commands();
    ASSERT_EQ(c.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < c.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(c[i].extrusion, expected[i].e, 1e-4f);
        EXPECT_EQ(c[i].extruder, expected[i].extruder);
        EXPECT_EQ(c[i].structure, expected[i].structure);
        // A feed field of 64 comes out as 60 mm/min.
        EXPECT_FLOAT_EQ(c[i].feedRate, 60.0f);  // feed field 64: 1 mm/s
    }
}

TEST(X3gParserMessages, MessagesShapeLayersPathsAndSupportSections)
{
    X3gWriter w;
    // A move before any layer message gets a layer of its own, with height 0.2 taken from its Z.
    // Text 153 and the unrecognised message add nothing.
    w.move(0, 0, 80, 0, 0)  // before any layer: a layer of its own
        .text(153, "build name")
        .message("layer:0.3")
        .move(10, 0, 120, -100, 0)
        .message(";support-start")
        .move(20, 0, 120, -200, 0)
        .move(21, 0, 120, 0, 0)  // nothing extruded: support by the section
        .message(";support-end")
        .message("e_ratio:1.5")
        .move(30, 0, 120, -300, 0)
        .message("something else")
        .message("layer:0.25")
        .move(40, 0, 220, -400, 0);
    X3gParser parser;
    const X3gLoad l = load(w.bytes(), &parser);
    ASSERT_EQ(l.result, 0);
    // Two layer messages give layers 1 and 2 after the initial one.
    ASSERT_EQ(l.layers.size(), 3u);
    ASSERT_EQ(l.layers[0].paths.size(), 1u);
    EXPECT_FLOAT_EQ(l.layers[0].paths[0].height, 0.2f);
    EXPECT_EQ(l.layers[0].paths[0].commands.size(), 1u);

    ASSERT_EQ(l.layers[1].paths.size(), 2u);
    EXPECT_FLOAT_EQ(l.layers[1].paths[0].height, 0.3f);
    // The e_ratio message starts a second path in the same layer with height 0.3 × 1.5 = 0.45.
    EXPECT_NEAR(l.layers[1].paths[1].height, 0.45f, 1e-6f);
    const std::vector<G1Command>& first = l.layers[1].paths[0].commands;
    ASSERT_EQ(first.size(), 4u);
    // A new path repeats the last position as its first command, which is why the first path holds
    // four commands for three moves.
    EXPECT_EQ(first[0].x, 0.0f);  // the last position starts the path
    EXPECT_EQ(first[1].structure, graph::_GS_OTHER);
    EXPECT_EQ(first[2].structure, graph::_GS_SUPPORT);
    EXPECT_EQ(first[3].structure, graph::_GS_SUPPORT);
    const std::vector<G1Command>& second = l.layers[1].paths[1].commands;
    ASSERT_EQ(second.size(), 2u);
    // The second path starts where the move to X 21 steps left off.
    EXPECT_NEAR(second[0].x, 21 / kStepsXY, 1e-5f);
    EXPECT_EQ(second[1].structure, graph::_GS_OTHER);

    ASSERT_EQ(l.layers[2].paths.size(), 1u);
    // The ratio carries into the next layer: 0.25 × 1.5 = 0.375.
    EXPECT_NEAR(l.layers[2].paths[0].height, 0.375f, 1e-6f);  // the ratio stays
    EXPECT_EQ(l.layers[2].paths[0].commands.size(), 2u);

    // The support section is not reset by a load.
    X3gWriter open;
    open.message(";support-start");
    ASSERT_EQ(load(open.bytes(), &parser).result, 0);
    X3gWriter next;
    next.move(0, 0, 80, -100, 0);
    // Same parser as the load above, so the section opened there still marks this move as support.
    const X3gLoad after = load(next.bytes(), &parser);
    ASSERT_EQ(after.result, 0);
    EXPECT_EQ(after.commands().back().structure, graph::_GS_SUPPORT);
}

TEST(X3gParserMessages, TextWithoutZeroWithinItsLimitLeavesTheRestInTheStream)
{
    // 64 text bytes, then two bytes read as command 1 (no payload), then a move.
    X3gWriter w;
    // Without a terminating zero the text stops at its 64-byte limit, and the bytes after it must
    // be read as commands that add no move before the marker.
    w.text(149, std::string(64, 'L') + "\x01\x01", false);
    expectMarker(load(marker(w).bytes()));

    X3gWriter start;
    start.text(153, std::string(64, 'S') + "\x01", false);
    expectMarker(load(marker(start).bytes()));
}

TEST(X3gParserEnds, FileEndingInsideACommandAddsNothingForIt)
{
    X3gWriter w;
    w.move(0, 0, 80, 0, 0)
        .toolAction(3, 3)
        .text(153, "name")
        .move(100, 0, 80, -100, 0)
        .tool(1)
        .message("hello")
        .command(12, 3)
        .move(200, 0, 80, 0, -100);
    const Bytes whole = w.bytes();
    const X3gLoad full = load(whole);
    ASSERT_EQ(full.result, 0);
    const std::vector<G1Command> all = full.commands();
    ASSERT_EQ(all.size(), 3u);

    // Where each command ends, and how many moves are complete there.
    const size_t ends[][2] = {{32, 1}, {38, 1}, {48, 1}, {80, 2}, {82, 2}, {93, 2}, {97, 2}, {129, 3}};
    // Cuts run from one byte up to one short of the whole file.
    ASSERT_EQ(whole.size(), 129u);
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const X3gLoad l = load(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        size_t complete = 0;
        bool boundary = false;
        for (const auto& end : ends) {
            // The offsets rise, so the last end at or before the cut gives the count of complete
            // moves.
            if (end[0] <= cut) complete = end[1];
            boundary = boundary || end[0] == cut;
        }
        // Only a cut exactly on a command boundary loads cleanly; anywhere else returns -1 but
        // keeps the moves finished before the cut.
        EXPECT_EQ(l.result, boundary ? 0 : -1);
        const std::vector<G1Command> c = l.commands();
        ASSERT_EQ(c.size(), complete);
        for (size_t i = 0; i < c.size(); ++i) {
            EXPECT_EQ(c[i].x, all[i].x);
            EXPECT_EQ(c[i].extrusion, all[i].extrusion);
        }
    }
}

TEST(X3gParserEnds, TextCutByTheEndOfTheFileFailsTheLoad)
{
    for (unsigned char code : {149, 153}) {
        SCOPED_TRACE(int(code));
        X3gWriter w;
        marker(w).text(code, "layer:0.5", false);
        const X3gLoad l = load(w.bytes());
        EXPECT_EQ(l.result, -1);
        // The single layer is the marker's; the unterminated layer message adds none.
        EXPECT_EQ(l.layers.size(), 1u);  // the unfinished message opened no layer
    }
}

TEST(X3gParserEnds, ProgressReachesHundredWithTheLastCommand)
{
    X3gWriter w;
    for (int i = 0; i < 50; ++i) w.move(i, 0, 80, -i, 0);
    const X3gLoad l = load(w.bytes());
    ASSERT_EQ(l.result, 0);
    ASSERT_FALSE(l.progress.empty());
    EXPECT_EQ(l.progress.back(), 100);
    // Each reported percentage must be strictly larger than the one before.
    for (size_t i = 1; i < l.progress.size(); ++i) EXPECT_LT(l.progress[i - 1], l.progress[i]);
}

TEST(X3gParserEnds, MissingFileIsRefusedWithItsMessage)
{
    Files files;
    const std::string path = files.path("missing.x3g");
    std::vector<LayerCommand> layers;
    X3gParser parser;
    captureLog();
    EXPECT_EQ(parser.loadX3g(path, layers, nullptr, nullptr), -1);
    // The log must hold exactly this line, naming the path and ending in a newline, and the layers
    // must stay empty.
    EXPECT_EQ(capturedLog(), "Fail To Open x3g File(" + path + ")!\n");
    EXPECT_TRUE(layers.empty());
}

}  // namespace
