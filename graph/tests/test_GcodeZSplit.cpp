// A file without layer markers, split into layers by Z as it is read: the layers,
// segments and estimate of the loader's streamed read, checked against what the
// rule gives and against the same moves handed over as one list.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "G1Command.h"
#include "GcodeFiles.h"
#include "GcodeModel.h"
#include "GcodeParser.h"
#include "ModelLoader.h"

// Named: the unity build puts the test files together.
namespace zsplittest {

using graph::GcodeModel;

const float kArea = 3.14159265f * 0.875f * 0.875f;  // 1.75 mm filament

// G-code text of moves at 18 mm/s with a running extrusion.
class Moves {
public:
    Moves() { m_text = "G28\nG1 X0 Y0 Z0 F1800\n"; }
    Moves& line(const std::string& text)
    {
        m_text += text + "\n";
        return *this;
    }
    Moves& z(float z) { return format("G1 Z%.3f", z); }
    Moves& travel(float x, float y) { return format("G1 X%.3f Y%.3f", x, y); }
    // Two extruding moves: to (10, y) and back to (0, y + 1), 0.5 mm of filament each.
    Moves& bead(float y)
    {
        m_e += 0.5f;
        format("G1 X10 Y%.3f E%.4f", y, m_e);
        m_e += 0.5f;
        return format("G1 X0 Y%.3f E%.4f", y + 1.0f, m_e);
    }
    // One extruding move that also rises to z.
    Moves& spiral(float x, float y, float z)
    {
        m_e += 0.3f;
        return format("G1 X%.3f Y%.3f Z%.3f E%.4f", x, y, z, m_e);
    }
    Moves& retract(float mm)
    {
        m_e -= mm;
        return format("G1 E%.4f", m_e);
    }
    const std::string& text() const { return m_text; }

private:
    template <typename... Args>
    Moves& format(const char* f, Args... args)
    {
        char buffer[128];
        std::snprintf(buffer, sizeof(buffer), f, args...);
        return line(buffer);
    }

    std::string m_text;
    float m_e = 0.0f;
};

struct Layer {
    float height;
    int segments;
};

std::vector<Layer> layersOf(GcodeModel& model)
{
    std::vector<Layer> layers;
    for (int n = 1; n <= model.layerCount(); ++n) {
        model.setCurrentLayer(n);
        layers.push_back({model.getCurrentHeight(), model.getCurrentLayerPathCount()});
    }
    model.setCurrentLayer(-1);
    return layers;
}

// The loader's read: a file that is one path is split as it is read.
std::unique_ptr<GcodeModel> streamedLoad(const std::string& path)
{
    graph::FrameMode mode = graph::_FM_SINGLE;
    return std::unique_ptr<GcodeModel>(graph::ModelLoader::getGcodeModel(
        mode, path, gcodetest::looseTimeParam(), nullptr, nullptr, graph::_CCT_PLANNED));
}

// The same file's moves read whole into lists and handed over at once.
std::unique_ptr<GcodeModel> wholeListLoad(const std::string& path)
{
    graph::GcodeParser parser;
    std::vector<graph::LayerCommand> layers;
    if (parser.loadGcode(path, layers, nullptr, nullptr) != 0) return nullptr;
    std::unique_ptr<GcodeModel> model(new GcodeModel(path));
    model->setCommentValue(parser.gcomment());
    model->setCommands(std::move(layers), gcodetest::looseTimeParam(), true, 0, 0, 0);
    return model;
}

void expectSameModels(GcodeModel& streamed, GcodeModel& whole)
{
    const std::vector<Layer> a = layersOf(streamed);
    const std::vector<Layer> b = layersOf(whole);
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(a[k].height, b[k].height);
        EXPECT_EQ(a[k].segments, b[k].segments);
    }
    EXPECT_EQ(streamed.getTimeConsume(), whole.getTimeConsume());
    EXPECT_EQ(streamed.getExtrusionConsume(graph::_ET_RIGHT), whole.getExtrusionConsume(graph::_ET_RIGHT));
    EXPECT_EQ(streamed.getExtrusionConsume(graph::_ET_LEFT), whole.getExtrusionConsume(graph::_ET_LEFT));
    EXPECT_EQ(streamed.m_aabb.min, whole.m_aabb.min);
    EXPECT_EQ(streamed.m_aabb.max, whole.m_aabb.max);
    EXPECT_EQ(streamed.lowHeight(), whole.lowHeight());
    EXPECT_EQ(streamed.highHeight(), whole.highHeight());
}

TEST(GcodeZSplitRead, FilesWithoutMarkersGiveTheLayersOfTheZRule)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Layer> layers;
    };
    const Case cases[] = {
        {"one layer per Z", Moves().z(0.2f).bead(0).z(0.4f).bead(0).z(0.6f).bead(0).text(),
         {{0.2f, 2}, {0.4f, 2}, {0.6f, 2}}},
        {"a travel lifted under 1 mm is no layer and the moves back stay in the layer",
         Moves().z(0.2f).bead(0).retract(1).z(0.6f).travel(0, 5).z(0.2f).retract(-1).bead(5)
             .z(0.4f).bead(0).z(0.6f).bead(0).text(),
         {{0.2f, 5}, {0.4f, 2}, {0.6f, 2}}},
        {"a hop above 1 mm and back stays in the layer",
         Moves().z(0.2f).bead(0).z(1.7f).travel(0, 5).z(0.2f).bead(5).z(0.4f).bead(0).text(),
         {{0.2f, 4}, {0.4f, 2}}},
        {"printing more than 1 mm up is left out",
         Moves().z(0.2f).bead(0).z(2.0f).bead(0).z(0.4f).bead(0).z(0.6f).bead(0).text(),
         {{0.2f, 2}, {0.4f, 2}, {0.6f, 2}}},
        {"extrusion at Z 0 before the first layer is hidden",
         Moves().bead(0).z(0.2f).bead(0).z(0.4f).bead(0).text(), {{0.2f, 2}, {0.4f, 2}}},
        // Every move of a spiral wall rises: the steps stay in a layer until they have
        // risen by its thickness, and every step is shown.
        {"a spiral wall after solid layers",
         Moves().z(0.2f).bead(0).z(0.4f).bead(0)
             .spiral(10, 0, 0.45f).spiral(10, 10, 0.5f).spiral(0, 10, 0.55f).spiral(0, 0, 0.6f)
             .spiral(10, 0, 0.65f).spiral(10, 10, 0.7f).spiral(0, 10, 0.75f).spiral(0, 0, 0.8f)
             .text(),
         {{0.2f, 2}, {0.55f, 5}, {0.75f, 4}, {0.8f, 1}}},
        {"a spiral wall on one solid layer, with a travel lift at the top",
         Moves().z(0.2f).bead(0).spiral(10, 0, 0.3f).spiral(10, 10, 0.4f).spiral(0, 10, 0.5f)
             .spiral(0, 0, 0.6f).retract(1).z(1.0f).travel(50, 50).text(),
         {{0.3f, 3}, {0.5f, 2}, {0.6f, 2}}},
        // Another object printed after the first: its first layer goes with the first
        // object's top, which makes the second layer unlike the third, so the second
        // joins the first.
        {"Z going down for another object",
         Moves().z(0.2f).bead(0).z(0.4f).bead(0).z(0.6f).bead(0).z(5.0f).travel(30, 0).z(0.2f)
             .bead(0).z(0.4f).bead(0).z(0.6f).bead(0).text(),
         {{0.4f, 4}, {0.6f, 4}, {0.4f, 2}, {0.6f, 2}}},
        {"a thin second layer joins the first",
         Moves().z(0.2f).bead(0).z(0.3f).bead(0).z(0.5f).bead(0).z(0.7f).bead(0).z(0.9f).bead(0)
             .text(),
         {{0.3f, 4}, {0.5f, 2}, {0.7f, 2}, {0.9f, 2}}},
        {"the lift and travel away at the end are no layer",
         Moves().z(0.2f).bead(0).z(0.4f).bead(0).retract(1).z(1.0f).travel(50, 50).text(),
         {{0.2f, 2}, {0.4f, 3}}},
        {"no extrusion at all", Moves().z(0.2f).travel(10, 0).z(0.4f).travel(0, 0).text(), {}},
        {"one layer marker before any move",
         ";layer:0.25\n" + Moves().z(0.2f).bead(0).z(0.4f).bead(0).z(0.6f).bead(0).text(),
         {{0.2f, 2}, {0.4f, 2}, {0.6f, 2}}},
    };
    gcodetest::Files files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.write("unmarked.gcode", c.text);
        std::unique_ptr<GcodeModel> streamed = streamedLoad(path);
        ASSERT_TRUE(streamed);
        const std::vector<Layer> layers = layersOf(*streamed);
        ASSERT_EQ(layers.size(), c.layers.size());
        for (size_t k = 0; k < layers.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(layers[k].height, c.layers[k].height, 1e-5f);
            EXPECT_EQ(layers[k].segments, c.layers[k].segments);
        }
        std::unique_ptr<GcodeModel> whole = wholeListLoad(path);
        ASSERT_TRUE(whole);
        expectSameModels(*streamed, *whole);
        if (!c.layers.empty()) {
            EXPECT_GT(streamed->getTimeConsume(), 0.0f);
            EXPECT_GT(streamed->getExtrusionConsume(graph::_ET_RIGHT), 0.0f);
        }
    }
}

TEST(GcodeZSplitRead, MarkedFilesKeepTheirMarkedLayers)
{
    struct Case {
        const char* name;
        std::string text;
        int layers;
    };
    const Case cases[] = {
        {"a marker per layer",
         Moves().line(";layer:0.2").z(0.2f).bead(0).line(";layer:0.2").z(0.4f).bead(0)
             .line(";layer:0.2").z(0.6f).bead(0).text(),
         3},
        // A move before the only marker: two paths of one layer, not split.
        {"one marker after a move", Moves().line(";layer:0.2").z(0.2f).bead(0).z(0.4f).bead(0).text(), 1},
        {"a ratio marker after a move", Moves().line(";extrude_ratio:1.1").z(0.2f).bead(0).z(0.4f).bead(0).text(),
         1},
    };
    gcodetest::Files files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.write("marked.gcode", c.text);
        std::unique_ptr<GcodeModel> streamed = streamedLoad(path);
        std::unique_ptr<GcodeModel> whole = wholeListLoad(path);
        ASSERT_TRUE(streamed && whole);
        EXPECT_EQ(streamed->layerCount(), c.layers);
        expectSameModels(*streamed, *whole);
    }
}

TEST(GcodeZSplitRead, FilamentDiameterGivenAtTheEndWidensEveryLayer)
{
    // Other programs write their settings after the moves.
    gcodetest::Files files;
    const std::string path = files.write(
        "end.gcode", Moves().z(0.2f).bead(0).z(0.4f).bead(0).line(";filament_diameter0:2.85").text());
    std::unique_ptr<GcodeModel> streamed = streamedLoad(path);
    std::unique_ptr<GcodeModel> whole = wholeListLoad(path);
    ASSERT_TRUE(streamed && whole);
    expectSameModels(*streamed, *whole);
    // 0.5 mm of filament over 10 mm at 0.2 mm: the bead is area / 4 wide.
    const float area = 3.14159265f * 1.425f * 1.425f;
    EXPECT_NEAR(streamed->m_aabb.min.y, -area / 8.0f, 1e-4f);
    EXPECT_GT(area / 8.0f, kArea / 8.0f + 0.1f);
}

TEST(GcodeZSplitRead, LongFileIsSplitAndPlannedAsWhenReadWhole)
{
    // More moves than the reader hands over at a time, with a lift over each travel,
    // retractions and a second extruder.
    Moves m;
    for (int layer = 1; layer <= 60; ++layer) {
        const float z = 0.2f * float(layer);
        m.z(z);
        for (int k = 0; k < 180; ++k) {
            m.bead(float(k % 40));
            if (k % 9 == 0) {
                m.retract(0.8f).z(z + 0.4f).travel(float(k % 7), float(k % 13)).z(z).retract(-0.8f);
            }
        }
        if (layer % 20 == 0) m.line("T1").line("M108 T1");
        if (layer % 20 == 10) m.line("M108 T0");
    }
    gcodetest::Files files;
    const std::string path = files.write("long.gcode", m.text());
    std::unique_ptr<GcodeModel> streamed = streamedLoad(path);
    std::unique_ptr<GcodeModel> whole = wholeListLoad(path);
    ASSERT_TRUE(streamed && whole);
    EXPECT_EQ(streamed->layerCount(), 60);
    expectSameModels(*streamed, *whole);
    EXPECT_GT(streamed->getExtrusionConsume(graph::_ET_LEFT), 0.0f);
}

}  // namespace zsplittest
