// The wiping tower as the G-code prints it, and the layer markers a reader counts layers by.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "SliceRun.h"

namespace {

class PrimeTower : public SliceRun {
protected:
    static dezeduri::SliceSettings withTower(double x, double y, double size, bool combined)
    {
        dezeduri::SliceSettings s = measured();
        s.primeTower.enable = true;
        s.primeTower.combinedTower = combined;
        s.primeTower.posX0 = float(x);
        s.primeTower.posY0 = float(y);
        s.primeTower.outerSize0 = float(size);
        s.primeTower.innerSize0 = float(size - 4);
        return s;
    }
};

struct Extent {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    bool any = false;
    void add(double x, double y)
    {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        any = true;
    }
};

// The extent of a layer's extrusions of one structure (or of all others with `other`).
Extent extentOf(const check::Layer& layer, const std::string& structure, bool other = false)
{
    Extent e;
    for (const check::Move& m : layer.moves)
        if (m.extrudes() && ((m.structure == structure) != other)) {
            e.add(m.x0, m.y0);
            e.add(m.x1, m.y1);
        }
    return e;
}

TEST_F(PrimeTower, OneToolPrintsTheTowerAtItsPlaceOnEveryModelLayer)
{
    // The tower's record as the window writes it for one tower (shared) and as for two.
    for (const bool combined : {true, false}) {
        SCOPED_TRACE(combined ? "one tower for both tools" : "one tower per tool");
        const dezeduri::SliceSettings s = withTower(30, -25, 20, combined);
        const SliceOutcome r = slice({fixtures::cube(10), fixtures::box(-30, 10, 0, -20, 20, 4)}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        int modelLayers = 0;
        for (size_t i = 0; i < r.parsed.layers.size(); ++i) {
            SCOPED_TRACE("layer " + std::to_string(i + 1));
            const check::Layer& layer = r.parsed.layers[i];
            const Extent model = extentOf(layer, "prime-tower", true);
            const Extent tower = extentOf(layer, "prime-tower");
            if (!model.any) {
                EXPECT_FALSE(tower.any) << "a tower above the highest model layer";
                continue;
            }
            ++modelLayers;
            ASSERT_TRUE(tower.any);
            // The outer ring's centre line lies half a line inside the 20 mm square.
            EXPECT_NEAR(tower.x0, 20.2, 0.15);
            EXPECT_NEAR(tower.x1, 39.8, 0.15);
            EXPECT_NEAR(tower.y0, -34.8, 0.15);
            EXPECT_NEAR(tower.y1, -15.2, 0.15);
            EXPECT_LT(model.x1, tower.x0);
        }
        // 10 mm at 0.27 mm then 0.2 mm layers.
        EXPECT_EQ(modelLayers, 50);
    }
}

TEST_F(PrimeTower, TowerComesFirstInEachLayer)
{
    const SliceOutcome r = slice({fixtures::cube(8)}, withTower(-25, 25, 12, true));
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_GT(r.parsed.layers.size(), 30u);
    for (size_t i = 0; i < r.parsed.layers.size(); ++i) {
        SCOPED_TRACE("layer " + std::to_string(i + 1));
        const auto& moves = r.parsed.layers[i].moves;
        const auto first = std::find_if(moves.begin(), moves.end(), [](const check::Move& m) { return m.extrudes(); });
        ASSERT_NE(first, moves.end());
        EXPECT_EQ(first->structure, "prime-tower");
    }
}

TEST_F(PrimeTower, NoTowerBesideSequentialPrints)
{
    const dezeduri::SliceSettings s = withTower(30, 30, 20, true);
    const SliceOutcome r = slice({Part{fixtures::cube(8, -20)}, Part{fixtures::cube(8, 20), 0,
                                                                     dezeduri::ModelKind::Model, 1}},
                                 s);
    ASSERT_EQ(r.code, 0) << r.err;
    for (const check::Layer& layer : r.parsed.layers) EXPECT_FALSE(extentOf(layer, "prime-tower").any);
}

// Model tops between layer boundaries leave the planner layers with nothing to print; a
// reader counting markers must not see them as layers.
TEST_F(PrimeTower, EveryLayerMarkerIsFollowedByExtrusions)
{
    struct Case {
        const char* name;
        std::shared_ptr<zqmesh::Mesh> mesh;
        float top;
    };
    const Case cases[] = {
        {"box", fixtures::box(-5, -5, 0, 5, 5, 5.13f), 5.13f},
        {"cone to a point", fixtures::frustum(6, 0.01f, 8, 64), 8},
        {"cone to a thin tip", fixtures::frustum(6, 0.15f, 7.1f, 64), 7.1f},
        {"wedge to an edge", fixtures::wedge(-8, -5, 8, 5, 0.01f, 6), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float top = c.top;
        const SliceOutcome r = slice({c.mesh}, measured());
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_FALSE(r.parsed.layers.empty());
        for (size_t i = 0; i < r.parsed.layers.size(); ++i) {
            const auto& moves = r.parsed.layers[i].moves;
            EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [](const check::Move& m) { return m.extrudes(); }))
                << "layer " << i + 1 << " of " << r.parsed.layers.size() << " extrudes nothing";
        }
        // The end code stays after the last printed layer.
        EXPECT_FALSE(r.parsed.endCommands.empty());
        EXPECT_LE(r.parsed.layers.back().z, top + 0.2 + 1e-6);
    }
}

} // namespace
