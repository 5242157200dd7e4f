// Building the G-code preview's layers from command lists, without a context:
// layers are then the fixed-function kind, which touches OpenGL only when drawn.
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "G1Command.h"
#include "GcodeFiles.h"
#include "GcodeLayer.h"
#include "GcodeModel.h"
#include "GraphTypes.h"
#include "GcodePath.h"

namespace {

using graph::G1Command;
using graph::GcodeLayer;
using graph::GcodeModel;
using graph::GcodePath;
using graph::LayerCommand;
using graph::PathCommand;

// Cross-section of the filament in mm²: π·0.875² ≈ 2.405. Every expected bead width below is
// derived from it.
const float kArea = 3.14159265f * 0.875f * 0.875f;  // 1.75 mm filament

// Builds a G1 command at a fixed feed rate of 1800, which is 30 mm/s in the same units as the 6000
// = 100 mm/s used further down. The braces fill x, y, z, feed rate, e, extruder, structure in that
// order. Unless overridden, the move is outer shell on the right extruder, and `e` is the running
// extrusion total, not a per-move amount.
G1Command move(float x, float y, float z, float e, int structure = graph::_GS_OUTER_SHELL,
               int extruder = graph::_ET_RIGHT)
{
    return G1Command{x, y, z, 1800.0f, e, extruder, structure};
}

// Wraps commands into one path whose `height` is the layer thickness that widths are computed
// from; the commands are moved in, not copied.
PathCommand path(float height, std::vector<G1Command> commands)
{
    PathCommand p;
    p.height = height;
    p.commands = std::move(commands);
    return p;
}

// Selects whether setCommands plans the time and extrusion estimate itself or returns the header
// values passed to it.
struct GcodeCommandsCase {
    bool planned;
};

// A file without layer markers: one layer holding one path.
std::vector<LayerCommand> unmarked(std::vector<G1Command> commands)
{
    // Exactly one layer holding one path of height 0.2. This is the shape the model splits by Z in
    // the GcodeModelSplit tests.
    return {LayerCommand{{path(0.2f, std::move(commands))}}};
}

// Bead width of `e` mm of filament over `length` mm at layer height `h`.
float beadWidth(float e, float length, float h)
{
    // Volume over length times height. Example: 0.33 mm over 10 mm at 0.2 gives 0.33·2.405/2 ≈
    // 0.397 mm.
    return e * kArea / (h * length);
}

TEST(GcodePathWidth, SpreadsFilamentOverTheBeadOrRefusesTheSegment)
{
    struct Case {
        const char* name;
        G1Command previous;
        G1Command current;
        float height;
        bool kept;
        float width;  // checked when kept
    };
    // Worked widths: 0.033 mm over 1 mm at 0.2 gives ≈ 0.397. A travel or a retracting move gets a
    // fixed 0.1. The wide case gives 50·2.405/2 ≈ 60 mm. The blob case gives 0.01·2.405/0.02 ≈ 1.2
    // mm over a 0.1 mm move, and it is refused even though it is far below 50.
    const Case cases[] = {
        {"extrusion", move(0, 0, 0.2f, 1.0f), move(1, 0, 0.2f, 1.033f), 0.2f, true, 0.397f},
        {"travel is a thin line", move(0, 0, 0.2f, 1.0f), move(5, 0, 0.2f, 1.0f), 0.2f, true, 0.1f},
        {"retracting move is a thin line", move(0, 0, 0.2f, 1.0f), move(5, 0, 0.2f, 0.5f), 0.2f,
         true, 0.1f},
        {"travel shorter than 0.001", move(0, 0, 0.2f, 1.0f), move(0.0005f, 0, 0.2f, 1.0f), 0.2f,
         false, 0},
        {"no layer height", move(0, 0, 0.2f, 0), move(1, 0, 0.2f, 0.03f), 0.0005f, false, 0},
        {"extruder change", move(0, 0, 0.2f, 0), move(1, 0, 0.2f, 0.03f, 4, graph::_ET_LEFT), 0.2f,
         false, 0},
        {"wider than 50", move(0, 0, 0.2f, 0), move(10, 0, 0.2f, 50.0f), 0.2f, false, 0},
        {"blob at a short move", move(0, 0, 0.2f, 0), move(0.1f, 0, 0.2f, 0.01f), 0.2f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts negative, so a kept case whose width was never written fails the comparison
        // instead of passing by accident.
        float width = -1.0f;
        // The return value says whether the segment is kept. The width is passed back by reference
        // and is only compared when the segment is kept.
        EXPECT_EQ(GcodePath::calcLineWidth(c.previous, c.current, c.height, kArea, width), c.kept);
        if (c.kept) {
            EXPECT_NEAR(width, c.width, 0.001f);
        }
    }
}

TEST(GcodePathWidth, LeftExtruderIsKeptAndAnyOtherValueIsRight)
{
    const zqmesh::Vector3 a(0, 0, 0);
    const zqmesh::Vector3 b(1, 0, 0);
    // Left is kept as given; both 0 and 7 come back as right, so no value other than left
    // survives.
    EXPECT_EQ(GcodePath(a, b, 0, 0.2f, 0.4f, graph::_ET_LEFT, graph::_GS_WALL).m_extruder,
              graph::_ET_LEFT);
    EXPECT_EQ(GcodePath(a, b, 0, 0.2f, 0.4f, 0, graph::_GS_WALL).m_extruder, graph::_ET_RIGHT);
    EXPECT_EQ(GcodePath(a, b, 0, 0.2f, 0.4f, 7, graph::_GS_WALL).m_extruder, graph::_ET_RIGHT);
}

TEST(GcodeLayerPaths, KeepsDrawableSegmentsWithTheirBoxAndExtrusionHeight)
{
    std::unique_ptr<GcodeLayer> layer(GcodeLayer::newGcodeLayer());
    // ≈ 0.397: the width of the only accepted bead. Its half bounds the box in Y.
    const float w = beadWidth(0.33f, 10.0f, 0.2f);
    const int left = graph::_ET_LEFT;
    // The same area is passed for both area arguments, so no width here depends on which one
    // applies. The blob's end point still becomes the start of the tool-change move that follows.
    layer->addPaths({path(0.2f, {move(0, 0, 0.2f, 0), move(10, 0, 0.2f, 0.33f),
                                  // A blob: refused.
                                  move(10.1f, 0, 0.2f, 5.0f),
                                  // Tool change: no segment.
                                  move(12, 0, 0.2f, 0.0f, graph::_GS_OUTER_SHELL, left),
                                  // Z lift by travel, then a retraction in place.
                                  move(12, 0, 0.8f, 0.0f, graph::_GS_TRAVEL, left),
                                  move(12, 0, 0.8f, -1.0f, graph::_GS_RETRACTION, left)}),
                     // An empty path and a lone start point make no segment.
                     path(0.2f, {}), path(0.2f, {move(50, 50, 0.2f, 0)})},
                    kArea, kArea);

    // The lift from Z 0.2 to 0.8 counts as a travel segment. The in-place retraction counts even
    // though it has no length, unlike a travel shorter than 0.001.
    EXPECT_EQ(layer->pathCount(), 3);  // extrusion, travel, retraction
    EXPECT_FALSE(layer->isEmpty());
    // The lift is travel and retraction: the layer stays at its extrusions' Z.
    EXPECT_FLOAT_EQ(layer->height(), 0.2f);

    zqmesh::AABB box = zqmesh::AABB::invalid;
    layer->mergeAABB(box);
    EXPECT_NEAR(box.min.x, 0.0f, 1e-5f);
    EXPECT_NEAR(box.min.y, -w / 2, 1e-5f);
    // The bead hangs 0.2 below its path at Z 0.2, so the box starts at Z 0. X gains no half width
    // at x 0 because the width is only applied across the direction of travel.
    EXPECT_NEAR(box.min.z, 0.0f, 1e-5f);  // the bead lies below the path
    // Reached by the lift and retraction at x 12. The refused blob at 10.1 adds nothing.
    EXPECT_NEAR(box.max.x, 12.0f, 1e-5f);
    EXPECT_NEAR(box.max.y, w / 2, 1e-5f);
    EXPECT_NEAR(box.max.z, 0.8f, 1e-5f);

    // A refused extruding move still raises the layer.
    std::unique_ptr<GcodeLayer> raised(GcodeLayer::newGcodeLayer());
    // From Z 0.2 to 0.5 with 5 mm of filament over 0.1 mm: far too wide, so it is refused. Even
    // so, the layer height follows the move's Z.
    raised->addPaths({path(0.2f, {move(0, 0, 0.2f, 0), move(0.1f, 0, 0.5f, 5.0f)})}, kArea, kArea);
    EXPECT_TRUE(raised->isEmpty());
    EXPECT_FLOAT_EQ(raised->height(), 0.5f);
}

TEST(GcodeLayerPaths, RangeFormMeasuresEachSegmentFromTheReferenceHeight)
{
    std::unique_ptr<GcodeLayer> layer(GcodeLayer::newGcodeLayer());
    const std::vector<G1Command> c = {move(0, 0, 0.6f, 0), move(10, 0, 0.6f, 0.33f)};
    // The range form takes a reference height instead of a path height. At Z 0.6 over a reference
    // of 0.4, the bead is 0.2 thick, starts at 0.4, and is 0.397 wide.
    layer->addPaths(c.data(), c.data() + c.size(), 0.4f, kArea, kArea);

    ASSERT_EQ(layer->pathCount(), 1);
    zqmesh::AABB box = zqmesh::AABB::invalid;
    layer->mergeAABB(box);
    EXPECT_NEAR(box.min.z, 0.4f, 1e-5f);
    EXPECT_NEAR(box.max.y, beadWidth(0.33f, 10.0f, 0.2f) / 2, 1e-5f);
}

TEST(GcodeModelData, InitialStateAndPrintRangeBox)
{
    // Before any commands are given: the name equals the path, no layer is shown, the height range
    // defaults to 0.2–0.5, and the box is inverted (min FLT_MAX, max −FLT_MAX) so that the first
    // merge sets it.
    GcodeModel model("/tmp/a.gcode");
    EXPECT_EQ(model.name(), "/tmp/a.gcode");
    EXPECT_EQ(model.path(), "/tmp/a.gcode");
    EXPECT_EQ(model.layerCount(), 0);
    EXPECT_EQ(model.getCurrentLayer(), 0);
    EXPECT_EQ(model.getCurrentLayerPath(), 0);
    EXPECT_FLOAT_EQ(model.lowHeight(), 0.2f);
    EXPECT_FLOAT_EQ(model.highHeight(), 0.5f);
    EXPECT_EQ(model.m_aabb.min.x, FLT_MAX);
    EXPECT_EQ(model.m_aabb.max.z, -FLT_MAX);
    EXPECT_EQ(model.commentValue().perimeterShells, -1);
    // The default filament area is the 1.75 mm one.
    EXPECT_NEAR(model.commentValue().filamentArea1, kArea, 1e-5f);

    // A print range builds a fixed box: X and Y are centred on 0 (±100, ±80), and Z runs from 0 to
    // 150.
    GcodeModel ranged("/tmp/b.gx", zqmesh::Vector3(100, 80, 150));
    EXPECT_EQ(ranged.m_aabb.min, zqmesh::Vector3(-100, -80, 0));
    EXPECT_EQ(ranged.m_aabb.max, zqmesh::Vector3(100, 80, 150));

    // Renaming changes only the shown name; the path stays the file's.
    model.setName("shown.gcode");
    EXPECT_EQ(model.name(), "shown.gcode");
    EXPECT_EQ(model.path(), "/tmp/a.gcode");
    // A negative switch count is stored as 0.
    model.setExtruderSwitchTimes(-3);
    EXPECT_EQ(model.extruderSwitchTimes(), 0);
    model.setExtruderSwitchTimes(4);
    EXPECT_EQ(model.extruderSwitchTimes(), 4);
}

// Three marked layers between empty ones; the empty one in the middle stays.
class GcodeModelLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Six input layers. The first and last hold only a lone point, and the third holds no
        // path. The fourth holds a lone point at Z 0.45 but sits between drawable layers. The
        // fifth draws three sides of a square at Z 0.75 with a thickness of 0.3.
        const std::vector<LayerCommand> input = {
            LayerCommand{{path(0.2f, {move(0, 0, 0.2f, 0)})}},  // nothing drawable
            LayerCommand{{path(0.2f, {move(0, 0, 0.2f, 0), move(10, 0, 0.2f, 0.33f)})}},
            LayerCommand{},                                       // no path: skipped
            LayerCommand{{path(0.25f, {move(0, 0, 0.45f, 0.33f)})}},  // empty, kept
            LayerCommand{{path(0.3f, {move(0, 0, 0.75f, 0.33f), move(0, 10, 0.75f, 0.66f),
                                      move(10, 10, 0.75f, 0.99f), move(10, 0, 0.75f, 1.32f)})}},
            LayerCommand{{path(0.1f, {move(0, 0, 0.85f, 1.32f)})}},  // nothing drawable
        };
        // Layers must be built before calcAABB, which merges their boxes. calcHeightRange is given
        // the raw input, so it sees the layers that were dropped.
        m_model.initlize(input);
        m_model.calcAABB();
        m_model.calcHeightRange(input);
    }

    GcodeModel m_model{"layers.gcode"};
};

TEST_F(GcodeModelLayers, DropsEmptyLayersOnlyAtBothEnds)
{
    // Leading and trailing layers with nothing drawable are dropped, and so is the layer with no
    // path. The empty layer between drawable ones is kept, so its index still matches its
    // position.
    ASSERT_EQ(m_model.layerCount(), 3);
    // After building, the shown layer is the last one.
    EXPECT_EQ(m_model.getCurrentLayer(), 3);
    const float heights[] = {0.2f, 0.0f, 0.75f};
    const int counts[] = {1, 0, 3};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        m_model.setCurrentLayer(n);
        // The kept empty layer reports height 0.
        EXPECT_FLOAT_EQ(m_model.getCurrentHeight(), heights[n - 1]);
        EXPECT_EQ(m_model.getCurrentLayerPathCount(), counts[n - 1]);
    }
}

TEST_F(GcodeModelLayers, BoxAndHeightRangeCoverTheInput)
{
    // The square's beads are 0.33·2.405/3 ≈ 0.265 wide. Its vertical sides at x 0 and x 10 reach
    // out in X by half of that.
    const float w = beadWidth(0.33f, 10.0f, 0.3f);
    EXPECT_NEAR(m_model.m_aabb.min.x, -w / 2, 1e-5f);
    // The bead at 0.2 is wider (≈ 0.397), so its half sets the minimum Y, not the square's.
    EXPECT_NEAR(m_model.m_aabb.min.y, -beadWidth(0.33f, 10.0f, 0.2f) / 2, 1e-5f);
    EXPECT_NEAR(m_model.m_aabb.min.z, 0.0f, 1e-5f);
    EXPECT_NEAR(m_model.m_aabb.max.x, 10.0f + w / 2, 1e-5f);
    EXPECT_NEAR(m_model.m_aabb.max.y, 10.0f + w / 2, 1e-5f);
    EXPECT_NEAR(m_model.m_aabb.max.z, 0.75f, 1e-5f);
    // The range counts every path given, the dropped ones too.
    EXPECT_FLOAT_EQ(m_model.lowHeight(), 0.1f);
    EXPECT_FLOAT_EQ(m_model.highHeight(), 0.3f);
}

TEST_F(GcodeModelLayers, ShownLayerAndSegmentLimitAreClamped)
{
    struct Case {
        int layer;
        int shown;
        float height;
    };
    // Any negative or too-large value shows the last layer, and 0 shows none with height 0.
    const Case cases[] = {{-1, 3, 0.75f}, {8, 3, 0.75f}, {3, 3, 0.75f}, {1, 1, 0.2f}, {0, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        m_model.setCurrentLayer(c.layer);
        EXPECT_EQ(m_model.getCurrentLayer(), c.shown);
        EXPECT_FLOAT_EQ(m_model.getCurrentHeight(), c.height);
    }
    // With no layer shown, there are no segments, and any segment limit is clamped to 0.
    EXPECT_EQ(m_model.getCurrentLayerPathCount(), 0);
    m_model.setCurrentLayerPath(5);
    EXPECT_EQ(m_model.getCurrentLayerPath(), 0);

    m_model.setCurrentLayer(-1);
    // Clamped to the 3 segments of the last layer.
    m_model.setCurrentLayerPath(1000000);
    EXPECT_EQ(m_model.getCurrentLayerPath(), 3);
    m_model.setCurrentLayerPath(2);
    EXPECT_EQ(m_model.getCurrentLayerPath(), 2);
    // A layer change leaves the limit to the caller.
    m_model.setCurrentLayer(1);
    // Layer 1 has a single segment, yet the earlier limit of 2 is kept unchanged.
    EXPECT_EQ(m_model.getCurrentLayerPath(), 2);
}

TEST(GcodeModelData, SeveralPathsInOneLayerAreNotSplit)
{
    GcodeModel model("ratio.gcode");
    // Only a file that is one path is split by Z. Two paths in one layer stay one layer even at Z
    // 0.2 and 0.5.
    model.initlize({LayerCommand{{path(0.2f, {move(0, 0, 0.2f, 0), move(10, 0, 0.2f, 0.33f)}),
                                  path(0.3f, {move(0, 0, 0.5f, 0.33f), move(10, 0, 0.5f, 0.66f)})}}});
    EXPECT_EQ(model.layerCount(), 1);
    model.setCurrentLayer(1);
    EXPECT_EQ(model.getCurrentLayerPathCount(), 2);
}

TEST(GcodeModelData, NoDrawableSegmentsGiveNoLayers)
{
    GcodeModel model("empty.gcode");
    const std::vector<LayerCommand> input = {LayerCommand{{path(0.2f, {move(0, 0, 0.2f, 0)})}},
                                             LayerCommand{{path(0.2f, {move(0, 0, 0.4f, 0)})}}};
    model.initlize(input);
    model.calcAABB();
    EXPECT_EQ(model.layerCount(), 0);
    EXPECT_EQ(model.getCurrentLayer(), 0);
    EXPECT_EQ(model.m_aabb.min.z, FLT_MAX);
    EXPECT_EQ(model.m_aabb.max.z, -FLT_MAX);
    // With no layers, the box stays inverted and the shown height is 0.
    EXPECT_FLOAT_EQ(model.getCurrentHeight(), 0.0f);

    GcodeModel none("none.gcode");
    // An empty input moves the range off its 0.2–0.5 defaults to the inverted FLT_MAX/−FLT_MAX
    // pair, so the range is reset before scanning.
    none.calcHeightRange({});
    EXPECT_EQ(none.lowHeight(), FLT_MAX);
    EXPECT_EQ(none.highHeight(), -FLT_MAX);
}

// One extruding move per Z, alternating in x; returns the commands of an unmarked file.
std::vector<G1Command> zigzag(const std::vector<float>& zs, float lastExtrusion = 0.33f)
{
    std::vector<G1Command> c;
    float e = 0.0f;
    float x = 0.0f;
    // For each Z there is a start at the current x and an end at the other side. Example with Z
    // values {0.2, 0.4}: (0,0,0.2,e 0), (10,0,0.2,0.33), (10,0,0.4,0.33), (0,0,0.4,0.66). The step
    // between Z values is a vertical move without extrusion.
    for (size_t k = 0; k < zs.size(); ++k) {
        c.push_back(move(x, 0, zs[k], e));
        x = 10.0f - x;
        // Only the last move uses `lastExtrusion`; every other move adds 0.33.
        e += k + 1 == zs.size() ? lastExtrusion : 0.33f;
        c.push_back(move(x, 0, zs[k], e));
    }
    return c;
}

TEST(GcodeModelSplit, UnmarkedFileIsSplitByZ)
{
    struct Case {
        const char* name;
        std::vector<G1Command> commands;
        std::vector<float> heights;  // Z of each resulting layer
        std::vector<int> counts;     // segments of each resulting layer
    };
    std::vector<G1Command> withStartup = zigzag({0.2f, 0.4f, 0.6f});
    // Two moves at Z 10, x 50 come before the first layer and must not show or widen the box.
    withStartup.insert(withStartup.begin(), {move(50, 50, 10, 0), move(50, 50, 10, 0)});
    std::vector<G1Command> lifted = zigzag({0.2f, 2.0f, 0.4f, 0.6f});
    // 0.3 lies below the 0.4 layer that precedes it, so those moves join that layer and it gets 2
    // segments.
    std::vector<G1Command> dropped = zigzag({0.2f, 0.4f, 0.3f, 0.6f});
    // Other programs lift the nozzle over a travel and lower it again at the same Z.
    const std::vector<G1Command> travelLifted = {
        move(0, 0, 0.2f, 0),     move(10, 0, 0.2f, 0.33f), move(10, 0, 0.6f, 0.33f),
        move(0, 5, 0.6f, 0.33f), move(0, 5, 0.2f, 0.33f),  move(10, 5, 0.2f, 0.66f),
        move(10, 5, 0.4f, 0.66f), move(0, 5, 0.4f, 0.99f)};
    // The chunk at 2.0 is left out. The return to 0.2 joins the first layer, which ends with 2
    // segments.
    std::vector<G1Command> liftedHigh = zigzag({0.2f, 2.0f, 0.2f, 0.4f});
    const Case cases[] = {
        {"one layer per Z", zigzag({0.2f, 0.4f, 0.6f}), {0.2f, 0.4f, 0.6f}, {1, 1, 1}},
        {"start-up moves hidden", withStartup, {0.2f, 0.4f, 0.6f}, {1, 1, 1}},
        {"chunk more than 1 mm up left out", lifted, {0.2f, 0.4f, 0.6f}, {1, 1, 1}},
        {"chunk below the reference joins the layer", dropped, {0.2f, 0.4f, 0.6f}, {1, 2, 1}},
        {"travel lifted under 1 mm is no layer", travelLifted, {0.2f, 0.4f}, {2, 1}},
        {"back at the reference after a lift joins the layer", liftedHigh, {0.2f, 0.4f}, {2, 1}},
        {"thin second layer joins the first", zigzag({0.2f, 0.3f, 0.5f, 0.7f, 0.9f}),
         {0.3f, 0.5f, 0.7f, 0.9f}, {2, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GcodeModel model("unmarked.gcode");
        model.initlize(unmarked(c.commands));
        model.calcAABB();
        ASSERT_EQ(model.layerCount(), int(c.heights.size()));
        for (size_t k = 0; k < c.heights.size(); ++k) {
            SCOPED_TRACE(k);
            model.setCurrentLayer(int(k + 1));
            EXPECT_NEAR(model.getCurrentHeight(), c.heights[k], 1e-5f);
            EXPECT_EQ(model.getCurrentLayerPathCount(), c.counts[k]);
        }
        // Beads run along X and gain no half width there, so 10.1 only leaves slack above 10.
        // Anything from the start-up at x 50 would exceed it.
        EXPECT_LE(model.m_aabb.max.x, 10.1f);  // nothing of the start-up at x 50
        // The box tops out at the highest kept layer's Z, not at a left-out chunk at Z 2 or 10.
        EXPECT_NEAR(model.m_aabb.max.z, c.heights.back(), 1e-5f);
    }
}

TEST(GcodeModelSplit, TopLayerHeightIsMeasuredFromTheLastLayer)
{
    // The top move extrudes twice as much, so its bead width shows its layer height.
    GcodeModel model("unmarked.gcode");
    model.initlize(unmarked(zigzag({0.2f, 0.4f, 0.6f}, 0.66f)));
    model.calcAABB();
    // Measured from the 0.4 layer, the top bead is 0.2 thick: 0.66·2.405/2 ≈ 0.794, half ≈ 0.397.
    // At 0.6 thick it would be about 0.265 wide, and the 0.2 layers would set the box instead.
    EXPECT_NEAR(model.m_aabb.max.y, beadWidth(0.66f, 10.0f, 0.2f) / 2, 1e-5f);
}

TEST(GcodeLayerPaths, RetractionKeepsTheLastAcceptedWidth)
{
    // A bead, a blob the width test refuses, then a wipe: a retraction moving in XY.
    const float w = beadWidth(0.33f, 10.0f, 0.2f);
    std::unique_ptr<GcodeLayer> layer(GcodeLayer::newGcodeLayer());
    layer->addPaths({path(0.2f, {move(0, 0, 0.2f, 0), move(10, 0, 0.2f, 0.33f),
                                  move(10.1f, 0, 0.2f, 5.0f),
                                  move(10.1f, 8, 0.2f, 4.0f, graph::_GS_RETRACTION)})},
                    kArea, kArea);
    // The bead and the wipe are kept; the blob is not. The wipe starts from the refused blob's end
    // point at x 10.1.
    ASSERT_EQ(layer->pathCount(), 2);
    zqmesh::AABB box = zqmesh::AABB::invalid;
    layer->mergeAABB(box);
    // The wipe runs along Y: only its half width reaches past the bead in X.
    EXPECT_NEAR(box.min.y, -w / 2, 1e-4f);
    // The wipe borrows the bead's width w. Running along Y, it extends the box by w/2 in X but
    // stops exactly at Y 8.
    EXPECT_NEAR(box.max.x, 10.1f + w / 2, 1e-4f);
    EXPECT_NEAR(box.max.y, 8.0f, 1e-4f);

    // Before any accepted segment a retraction has no width.
    std::unique_ptr<GcodeLayer> first(GcodeLayer::newGcodeLayer());
    first->addPaths({path(0.2f, {move(0, 0, 0.2f, 0), move(0.1f, 0, 0.2f, 5.0f),
                                  move(0.1f, 8, 0.2f, 4.0f, graph::_GS_RETRACTION)})},
                    kArea, kArea);
    // Only the retraction is drawn. With no width before it, the box in X collapses to its line at
    // 0.1.
    ASSERT_EQ(first->pathCount(), 1);
    zqmesh::AABB thin = zqmesh::AABB::invalid;
    first->mergeAABB(thin);
    EXPECT_NEAR(thin.min.x, 0.1f, 1e-5f);
    EXPECT_NEAR(thin.max.x, 0.1f, 1e-5f);
}

TEST(GcodeModelCommands, EstimateIsPlannedOrTakenFromTheHeader)
{
    // Two 100 mm moves with 3 mm of filament each, both on the right extruder. The second layer's
    // move is given structure 4.
    const std::vector<LayerCommand> input = {
        LayerCommand{{path(0.2f, {move(0, 0, 0.2f, 0), move(100, 0, 0.2f, 3.0f)})}},
        LayerCommand{{path(0.2f, {move(100, 0, 0.4f, 3.0f), move(0, 0, 0.4f, 6.0f, 4, graph::_ET_RIGHT)})}},
    };
    for (GcodeCommandsCase c : {GcodeCommandsCase{true}, GcodeCommandsCase{false}}) {
        SCOPED_TRACE(c.planned);
        // A copy, because the moved-from list is emptied and `input` is reused by reference below.
        std::vector<LayerCommand> handed = input;
        for (LayerCommand& layer : handed)
            for (PathCommand& p : layer.paths)
                for (G1Command& m : p.commands) m.feedRate = 6000.0f;  // 100 mm/s
        GcodeModel model("est.gcode");
        // Passing the list as an rvalue hands it over, and setCommands returns 0. The last three
        // arguments are the header's time and the right and left extrusion totals.
        EXPECT_EQ(model.setCommands(std::move(handed), gcodetest::looseTimeParam(), c.planned, 10.0f, 0.5f, 0.25f), 0);
        EXPECT_TRUE(handed.empty());  // the lists were handed over
        EXPECT_EQ(model.layerCount(), 2);
        // 3·2.405/(0.2·100) ≈ 0.361, half ≈ 0.180. Both layers are 0.2 thick.
        EXPECT_NEAR(model.m_aabb.max.y, beadWidth(3.0f, 100.0f, 0.2f) / 2, 1e-4f);
        EXPECT_FLOAT_EQ(model.lowHeight(), 0.2f);
        if (c.planned) {
            // Planned: each move is expected to take 1.181, a little over 1 s, and the total is
            // reported divided by 60. The 6 mm of filament is reported as 0.006, and nothing is
            // reported for the left extruder.
            EXPECT_NEAR(model.getTimeConsume(), 2 * 1.181f / 60.0f, 1e-5f);
            EXPECT_NEAR(model.getExtrusionConsume(graph::_ET_RIGHT), 0.006f, 1e-6f);
            EXPECT_EQ(model.getExtrusionConsume(graph::_ET_LEFT), 0.0f);
        } else {
            // Not planned: the header values come back unchanged.
            EXPECT_EQ(model.getTimeConsume(), 10.0f);
            EXPECT_EQ(model.getExtrusionConsume(graph::_ET_RIGHT), 0.5f);
            EXPECT_EQ(model.getExtrusionConsume(graph::_ET_LEFT), 0.25f);
        }
    }

    // The same lists given by reference stay with the caller.
    GcodeModel kept("kept.gcode");
    // The const-reference overload copies, so `input` keeps both layers.
    EXPECT_EQ(kept.setCommands(input, gcodetest::looseTimeParam(), true, 0, 0, 0), 0);
    EXPECT_EQ(input.size(), 2u);
    EXPECT_EQ(kept.layerCount(), 2);
}

TEST(GcodeModelCommands, PrintRangeModelKeepsItsBoxAndUnmarkedFilesAreSplit)
{
    GcodeModel ranged("ranged.gcode", zqmesh::Vector3(50, 40, 30));
    ranged.setCommands(unmarked(zigzag({0.2f, 0.4f, 0.6f})), gcodetest::looseTimeParam(), true, 0, 0, 0);
    EXPECT_EQ(ranged.layerCount(), 3);
    // A print-range model keeps its fixed box after setCommands, even though the unmarked file is
    // split into 3 layers.
    EXPECT_EQ(ranged.m_aabb.min, zqmesh::Vector3(-50, -40, 0));
    EXPECT_EQ(ranged.m_aabb.max, zqmesh::Vector3(50, 40, 30));
    EXPECT_GT(ranged.getTimeConsume(), 0.0f);
    // The zigzag's 0.99 mm of filament is reported as 0.00099.
    EXPECT_NEAR(ranged.getExtrusionConsume(graph::_ET_RIGHT), 0.00099f, 1e-6f);

    GcodeModel never("never.gcode");
    // A single layer without paths gives no layers, no time and an inverted box.
    never.setCommands({LayerCommand{}}, gcodetest::looseTimeParam(), true, 0, 0, 0);
    EXPECT_EQ(never.layerCount(), 0);
    EXPECT_EQ(never.getTimeConsume(), 0.0f);
    EXPECT_EQ(never.m_aabb.min.x, FLT_MAX);
}

TEST(GcodeModelCommands, HeightsBeyondTheFloatRangeAreLeftOut)
{
    GcodeModel model("far.gcode");
    // The second layer's path height is infinite. It is kept out of the height range and the box,
    // so both stay finite.
    model.setCommands({LayerCommand{{path(0.2f, {move(0, 0, 0.2f, 0), move(10, 0, 0.2f, 0.33f)})}},
                       LayerCommand{{path(INFINITY, {move(0, 0, 0.4f, 0.33f), move(10, 0, 0.4f, 0.66f)})}}},
                      gcodetest::looseTimeParam(), true, 0, 0, 0);
    EXPECT_FLOAT_EQ(model.highHeight(), 0.2f);
    EXPECT_TRUE(std::isfinite(model.m_aabb.min.z));
    EXPECT_TRUE(std::isfinite(model.m_aabb.max.z));
}

}  // namespace
