// Line supports: the station grid, where a column starts, where it ends, the
// square-against-area test and the layer search of the hand-placed line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "SupportFixtures.h"
#include "geometry/Polygon.h"
#include "line/LineSupport.h"
#include "slice/ModelSliceData.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using support::LineSupport;
using support::ModelSliceData;
using support::SupportLayout;
using support::SupportPath;

namespace {

Path rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    return Path{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Support areas given per layer as lists of contours of model 0.
SupportLayout::SupportArea areaOf(size_t layers, const std::vector<std::pair<int, std::vector<Path>>>& byLayer)
{
    SupportLayout::SupportArea area(layers);
    for (const auto& entry : byLayer) {
        SupportLayout::ModelArea model;
        model.modelIndex = 0;
        SupportLayout::PartArea part;
        part.area = ClipperLib::Paths(entry.second.begin(), entry.second.end());
        model.parts.push_back(part);
        area[static_cast<size_t>(entry.first)].push_back(model);
    }
    return area;
}

std::vector<std::pair<int, std::vector<Path>>> sameOn(int from, int to, const std::vector<Path>& contours)
{
    std::vector<std::pair<int, std::vector<Path>>> layers;
    for (int l = from; l <= to; ++l)
        layers.emplace_back(l, contours);
    return layers;
}

class Lines : public ::testing::Test {
protected:
    // Slices with a 0.2 mm layer height: a block under the origin reaching
    // `blockTop` mm (none when 0), and a far cube so that the slices always
    // span 40 layers.
    void slice(float blockTop)
    {
        std::vector<support::MeshInfo> meshes{fixture::meshEntry(fixture::box(200, 200, 0, 201, 201, 8))};
        if (blockTop > 0)
            meshes.push_back(fixture::meshEntry(fixture::box(-3, -3, 0, 3, 3, blockTop)));
        cache.clear();
        cache.sliceModel(fixture::models(meshes), support::SupportParam(), nullptr, nullptr, 0, 100);
    }

    std::vector<SupportPath> run(const SupportLayout::SupportArea& area)
    {
        LineSupport lines(&cache);
        lines.setStationSpace(200);
        lines.setBoxLength(2000);
        std::vector<SupportPath> paths;
        lines.generateSupport(paths, area, nullptr, nullptr, 62, 95);
        return paths;
    }

    ModelSliceData cache;
};

TEST_F(Lines, StationsFormAGridCentredInTheAreasBox)
{
    slice(0);
    // 10 x 4.4 mm at a pitch of 2.2 mm: 12200 mod 2200 = 1200 leaves 600 on
    // each side in x; 6600 is a whole number of pitches in y.
    const std::vector<SupportPath> paths = run(areaOf(10, {{5, {rect(1000, 3000, 11000, 7400)}}}));
    std::vector<std::pair<int64_t, int64_t>> stations;
    for (const SupportPath& p : paths) {
        ASSERT_EQ(p.points.size(), 2u);
        EXPECT_EQ(p.points[0].layer, 5);
        EXPECT_EQ(p.points[1].layer, 0) << "nothing below: the column stands on the plate";
        EXPECT_EQ(p.points[1].X, p.points[0].X);
        EXPECT_TRUE(p.topContact && p.bottomContact);
        EXPECT_EQ(p.modelIndex, 0);
        stations.emplace_back(p.points[0].X, p.points[0].Y);
    }
    std::vector<std::pair<int64_t, int64_t>> expected;
    for (int64_t y : {3000, 5200, 7400})
        for (int64_t x : {1600, 3800, 6000, 8200, 10400})
            expected.emplace_back(x, y);
    EXPECT_EQ(stations, expected);
}

TEST_F(Lines, ColumnsStartWhereTheAreaMeetsTheStation)
{
    // One station at the origin (the areas' box is centred there and smaller
    // than a pitch). Two small squares 200 um to each side touch its square of
    // half side 500 without holding it; a square around it holds it.
    const std::vector<Path> touching{rect(200, -300, 800, 300), rect(-800, -300, -200, 300)};
    const std::vector<Path> holding{rect(-300, -300, 300, 300)};
    auto layers = [](std::vector<std::pair<int, std::vector<Path>>> a,
                     const std::vector<std::pair<int, std::vector<Path>>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::vector<Path>>> area;
        float blockTop;
        std::vector<std::pair<int, int>> columns;  // (top layer, bottom layer)
    };
    const Case cases[] = {
        {"a touching run starts a column at its middle", sameOn(10, 14, touching), 0, {{12, 0}}},
        {"a run still open at the top makes nothing", sameOn(35, 39, touching), 0, {}},
        // The block's slices reach layer 15 (cut at 3.1 mm), so every column
        // lands on it and each candidate shows.
        {"the centre entering drops the touching run", layers(sameOn(17, 19, touching), {{20, holding}}), 3.2f,
         {{20, 15}}},
        {"runs and holding layers give a candidate each", layers(sameOn(25, 27, touching), {{20, holding}}), 3.2f,
         {{26, 15}, {20, 15}}},
        {"a column over model two layers down is not made", {{30, holding}}, 5.75f, {}},
        {"three layers down it is", {{30, holding}}, 5.55f, {{30, 27}}},
        {"under a column on the plate the lower candidates stop", layers(sameOn(10, 14, touching), {{20, holding}}),
         0, {{20, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slice(c.blockTop);
        std::vector<std::pair<int, int>> columns;
        for (const SupportPath& p : run(areaOf(40, c.area))) {
            ASSERT_EQ(p.points.size(), 2u);
            EXPECT_EQ(p.points[0].X, 0);
            EXPECT_EQ(p.points[0].Y, 0);
            columns.emplace_back(p.points[0].layer, p.points[1].layer);
        }
        EXPECT_EQ(columns, c.columns);
    }
}

TEST_F(Lines, ProgressRunsFromATenthThroughTheStationsToTheEnd)
{
    slice(0);
    struct Reports {
        std::vector<int> values;
        static void record(int percent, void* self) { static_cast<Reports*>(self)->values.push_back(percent); }
    } reports;
    LineSupport lines(&cache);
    lines.setStationSpace(200);
    lines.setBoxLength(2000);
    std::vector<SupportPath> paths;
    lines.generateSupport(paths, areaOf(10, {{5, {rect(1000, 3000, 11000, 7400)}}}), &Reports::record, &reports, 0,
                          100);
    // Start + 10, then 15 stations carry a quarter of the remaining 90 (22.5).
    ASSERT_GE(reports.values.size(), 3u);
    EXPECT_EQ(reports.values.front(), 10);
    EXPECT_EQ(reports.values.back(), 100);
    EXPECT_EQ(reports.values[reports.values.size() - 2], 10 + 22);
    EXPECT_TRUE(std::is_sorted(reports.values.begin(), reports.values.end()));
}

TEST_F(Lines, PitchBelowAMicrometreHasNoStations)
{
    slice(0);
    LineSupport lines(&cache);
    lines.setStationSpace(-2000);
    lines.setBoxLength(2000);
    std::vector<SupportPath> paths;
    lines.generateSupport(paths, areaOf(10, {{5, {rect(1000, 3000, 11000, 7400)}}}), nullptr, nullptr, 0, 100);
    EXPECT_TRUE(paths.empty());
}

TEST_F(Lines, LayerSearchFindsTheFirstModelLayerAboveOrBelow)
{
    slice(3.2f);  // the block's slices: layers 0 to 15
    LineSupport lines(&cache);
    const IntPoint inside(0, 0), outside(50000, 50000);
    struct Case {
        const char* name;
        IntPoint p;
        int layer;
        bool down;
        std::pair<int32_t, int32_t> found;
    };
    const Case cases[] = {
        {"down from above the block", inside, 30, true, {1, 15}},
        {"down starts one layer below", inside, 16, true, {1, 15}},
        {"down from layer 0 searches layer 0", inside, 0, true, {1, 0}},
        {"down from layer 0 beside the block", outside, 0, true, {-1, -1}},
        {"down from above the slices", inside, 500, true, {1, 15}},
        {"up from under the block", inside, -1, false, {1, 0}},
        {"up from its top finds nothing", inside, 15, false, {-1, -1}},
        {"up from beyond the slices", inside, 40, false, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines.intersect(c.p, c.layer, c.down, 1), c.found);
    }
}

TEST(LineSquare, SharesAPointExactlyWhenBoostGeometrySaysSo)
{
    namespace bg = boost::geometry;
    typedef bg::model::d2::point_xy<double> Point;
    typedef bg::model::polygon<Point, false, false> Polygon;  // counter-clockwise, open
    typedef bg::model::box<Point> Box;

    // A polygon with a hole, small enough that random squares often touch,
    // cross, hold or sit inside it, on a grid so edges and corners meet.
    const ClipperLib::Paths contours{rect(0, 0, 40, 40), {{10, 10}, {10, 30}, {20, 35}, {30, 30}, {30, 10}}};
    support::Parts parts;
    support::Polygon::split(contours, parts);
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_EQ(parts[0].size(), 2u);
    support::PathPolygon polygon;
    Polygon reference;
    for (size_t r = 0; r < parts[0].size(); ++r) {
        polygon.push_back({support::Polygon::aabb(parts[0][r]), parts[0][r]});
        auto& ring = r == 0 ? reference.outer() : (reference.inners().emplace_back(), reference.inners().back());
        for (const IntPoint& p : parts[0][r])
            ring.push_back(Point(static_cast<double>(p.X), static_cast<double>(p.Y)));
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-10, 50), half(0, 8);
    int agree = 0, touching = 0;
    for (int k = 0; k < 20000; ++k) {
        const int64_t x = coordinate(random), y = coordinate(random), h = half(random);
        const IntPoint a(x - h, y - h), b(x + h, y + h);
        const bool expected = bg::intersects(Box(Point(a.X, a.Y), Point(b.X, b.Y)), reference);
        ASSERT_EQ(LineSupport::isIntersectPolygon(a, b, polygon), expected)
            << "square " << a.X << "," << a.Y << " to " << b.X << "," << b.Y;
        ++agree;
        touching += expected;
    }
    EXPECT_GT(touching, 2000);
    EXPECT_LT(touching, agree - 2000);
}

} // namespace
