// Support areas: the layout's settings, its progress split, the area of one
// part against the layer below, and the preprocessing of the slices.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SupportFixtures.h"
#include "geometry/Polygon.h"
#include "layout/SupportLayout.h"
#include "slice/Duvire.h"
#include "slice/TriMesh.h"

using fixture::square;
using fixture::Reports;
using ClipperLib::Path;
using ClipperLib::Paths;
using support::SupportLayout;
using support::SupportParam;

namespace {

// Builds one TriMesh per mesh entry from its mesh and matrix, passing the entry's position as the
// third argument, then slices them all together at layer height h using the entry set's slcs.
support::SliceData sliced(const support::ModelInfo& info, float h = 0.2f)
{
    std::vector<support::TriMesh> meshes;
    for (size_t i = 0; i < info.meshes.size(); ++i)
        meshes.emplace_back(info.meshes[i].mesh, info.meshes[i].matrix, static_cast<int32_t>(i));
    support::SliceData out;
    support::Duvire().doSlice(meshes, info.slcs, h, out);
    return out;
}

TEST(SupportLayoutSettings, LayerHeightSetsThicknessAndSmoothingMargin)
{
    struct Case {
        float layer;
        int32_t thickness, margin;
    };
    // Thickness is the layer height in micrometres. The expected margins follow a quarter of it,
    // capped at 50 and floored at 12: 0.05 mm gives 12.5, which is expected as 13; 0.04 mm gives
    // 10, which is raised to 12; 0.3 mm gives 75, which is cut to 50.
    const Case cases[] = {{0.2f, 200, 50}, {0.1f, 100, 25}, {0.05f, 50, 13}, {0.04f, 40, 12},
                          {0.01f, 10, 12}, {0.3f, 300, 50}, {1.0f, 1000, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        SupportParam p;
        p.layerHeight = c.layer;
        SupportLayout layout;
        layout.initParam(p, {});
        EXPECT_EQ(layout.m_layerThickness, c.thickness);
        EXPECT_EQ(layout.m_smoothMargin, c.margin);
    }
}

TEST(SupportLayoutSettings, SizesGiveTheDistancesOfThePlacement)
{
    SupportParam p;
    SupportLayout layout;
    layout.initParam(p, {});
    // With default parameters the step is 200 um (see the 45 degree case below), and each half
    // value is exactly half of its full value.
    EXPECT_EQ(layout.m_overhangStep, 200);
    EXPECT_EQ(layout.m_overhangStepSquare, 40000);
    EXPECT_EQ(layout.m_pointSpacing, 3600);
    EXPECT_EQ(layout.m_halfPointSpacing, 1800);
    EXPECT_EQ(layout.m_tipRadius, 300);
    EXPECT_EQ(layout.m_minDistance, 2000);
    EXPECT_EQ(layout.m_halfMinDistance, 1000);
    EXPECT_EQ(layout.m_nearWidth, 2000);
    EXPECT_EQ(layout.m_rowSpacing, 3132);
    EXPECT_EQ(layout.m_halfRowSpacing, 1566);

    // A 0.2 mm point spacing pulls both the minimum distance and the near width down from 2000 um
    // to 200 um.
    p.pointSpacing = 0.2f;  // as line supports pass it
    SupportLayout line;
    line.initParam(p, {});
    EXPECT_EQ(line.m_minDistance, 200);
    EXPECT_EQ(line.m_nearWidth, 200);
}

TEST(SupportLayoutSettings, OverhangAngleStaysWhereItsTangentExists)
{
    struct Case {
        float angle, layer;
        int32_t step;
        int64_t square;
    };
    // The step follows thickness times tan(angle), with the angle kept within 1 to 89 degrees. At
    // 0.2 mm and 1 degree that is 200 * 0.0175, about 3; at 89 degrees it is about 11458. A
    // tenfold layer at 89 degrees gives 572899, whose square exceeds the 32-bit range, so the
    // square is checked as int64.
    const Case cases[] = {
        {45.0f, 0.2f, 200, 40000},
        {0.0f, 0.2f, 3, 9},                      // as 1 degree
        {90.0f, 0.2f, 11458, 131285764},         // as 89 degrees
        {90.0f, 10.0f, 572899, 328213264201LL},  // beyond 32 bits
        {-30.0f, 0.2f, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " deg, " << c.layer << " mm");
        SupportParam p;
        p.overhangAngle = c.angle;
        p.layerHeight = c.layer;
        SupportLayout layout;
        layout.initParam(p, {});
        // The step may round either way, so the square is checked against its own step exactly and
        // against the table within the error one unit of step can cause.
        EXPECT_NEAR(layout.m_overhangStep, c.step, 1);
        EXPECT_EQ(layout.m_overhangStepSquare, static_cast<int64_t>(layout.m_overhangStep) * layout.m_overhangStep);
        EXPECT_NEAR(static_cast<double>(layout.m_overhangStepSquare), static_cast<double>(c.square),
                    2.0 * c.step + 1);
    }
}

TEST(SupportLayoutSettings, StartLayersRoundTheModelBottomsToLayers)
{
    SupportParam p;  // z offset 0.1, layer 0.2
    SupportLayout layout;
    // The z offset raises the bottoms at 0 and 1 mm to layer positions 0.5 and 5.5, which are
    // expected to round up to 1 and 6. A bottom below the plate is expected at layer 0.
    layout.initParam(p, {zqmesh::AABB({0, 0, 0}, {1, 1, 1}), zqmesh::AABB({0, 0, 1.0f}, {1, 1, 2}),
                         zqmesh::AABB({0, 0, -5.0f}, {1, 1, 2})});
    EXPECT_EQ(layout.m_modelStartLayers, (std::vector<int32_t>{1, 6, 0}));
}

TEST(SupportLayoutProgress, TreeRangeEndsItsStagesAtElevenSeventeenAndTwenty)
{
    SupportLayout layout;
    Reports reports;
    // The range 10 to 20 is expected to split as 1 unit for preprocessing, 6 for areas and 3 for
    // points.
    layout.setProgressCallback(&Reports::record, &reports, 10, 20);
    EXPECT_EQ(layout.m_preprocessEnd, 11);
    EXPECT_EQ(layout.m_areaEnd, 17);
    EXPECT_EQ(layout.m_progressEnd, 20);
    const auto info = fixture::models({fixture::meshEntry(fixture::floatingPlate())});
    std::vector<support::SupportPath> paths;
    layout.makeLayout(sliced(info), SupportParam(), {info.meshes[0].box}, paths);
    ASSERT_FALSE(reports.values.empty());
    const std::vector<int>& v = reports.values;
    // The reports must never go backwards.
    for (size_t k = 1; k < v.size(); ++k)
        EXPECT_LE(v[k - 1], v[k]);
    // 60 layers: preprocessing reports 60 times, the areas 60 times, the points 59 times.
    ASSERT_EQ(v.size(), 179u);
    // Report 60 closes preprocessing and report 120 closes the area stage, each landing exactly on
    // its stage end.
    EXPECT_EQ(v[59], 11);
    EXPECT_EQ(v[119], 17);
    EXPECT_EQ(v.back(), 20);
}

class PartArea : public ::testing::Test {
protected:
    // Default parameters give an overhang step of 200 um, a smoothing margin of 50 and a near
    // width of 2000, which the traces below rely on.
    void SetUp() override { layout.initParam(SupportParam(), {}); }
    Paths area(const Paths& part, const std::vector<support::ModelData>& below)
    {
        Paths out;
        layout.makeSupportArea(part, below, out);
        return out;
    }
    // Each polygon set becomes one ModelData, whose index is its position in the list.
    static std::vector<support::ModelData> entries(std::vector<Paths> polygons)
    {
        std::vector<support::ModelData> out;
        for (size_t i = 0; i < polygons.size(); ++i)
            out.push_back({static_cast<int32_t>(i), polygons[i]});
        return out;
    }
    SupportLayout layout;
};

TEST_F(PartArea, NothingBelowKeepsThePartResting)
{
    const Paths part{square(0, 0, 10000)};
    // Geometrically the part itself; Clipper may start the contour elsewhere.
    auto isPart = [&](const Paths& out) {
        // An area of 1e8 is 10000 squared, and the bounding box pins the square's position
        // whatever vertex Clipper starts from.
        return out.size() == 1 && ClipperLib::Area(out[0]) == 1e8 && support::Polygon::aabb(out).minX == 0 &&
               support::Polygon::aabb(out).maxY == 10000;
    };
    EXPECT_TRUE(isPart(area(part, entries({})))) << "an island's lowest layer is its own support area";
    EXPECT_TRUE(isPart(area(part, entries({{square(50000, 0, 10000)}})))) << "a disjoint entry below is not subtracted";
    // The square below overhangs the part by 100 on every side, so no point of the part is left
    // unsupported.
    EXPECT_TRUE(area(part, entries({{square(-100, -100, 10200)}})).empty()) << "wholly carried by the layer below";
    EXPECT_TRUE(area(part, entries({{square(50000, 0, 10)}, {square(0, 0, 10000)}})).empty())
        << "every model below carries, not only the part's own";
    Paths diff;
    // makeDiffArea reports true and leaves the part as it is when no lower box overlaps. It
    // reports false when the part is fully carried.
    EXPECT_TRUE(layout.makeDiffArea(part, entries({{square(50000, 0, 10)}}), diff));
    EXPECT_EQ(diff, part) << "no lower entry overlaps the part's box: the part untouched";
    EXPECT_FALSE(layout.makeDiffArea(part, entries({{square(0, 0, 10000)}}), diff));
}

TEST_F(PartArea, OverhangBeyondTheNearZoneSplitsIntoFarRegionAndRim)
{
    // Carried on its left half; on the right a wide overhang below and a strip
    // 1.5 mm wide along the carried edge above it. The step (200 um) is carried;
    // the far region starts past the near zone; the strip, further than the gap
    // from the far region, stays as a rim.
    const Paths part{Path{{0, 0}, {20000, 0}, {20000, 10000}, {11500, 10000}, {11500, 20000}, {0, 20000}}};
    const Paths out = area(part, entries({{Path{{0, 0}, {10000, 0}, {10000, 20000}, {0, 20000}}}}));
    ASSERT_EQ(out.size(), 2u);
    // The far region comes first in the output and the rim second.
    const support::AABB2i far = support::Polygon::aabb(Paths{out[0]});
    const support::AABB2i rim = support::Polygon::aabb(Paths{out[1]});
    EXPECT_EQ(far.minX, 12000) << "carried edge 10000 - 50 + 50 + 2000";
    EXPECT_EQ(far.maxX, 20000);
    EXPECT_EQ(far.maxY, 10000);
    EXPECT_EQ(rim.minX, 10200) << "the overhang step is carried";
    EXPECT_EQ(rim.maxX, 11500);
    EXPECT_EQ(rim.minY, 12000) << "the gap of 2000 from the far region";
    EXPECT_EQ(rim.maxY, 20000);
}

TEST_F(PartArea, OverhangNarrowerThanTwiceTheMarginDisappears)
{
    // A 90 um strip is narrower than twice the 50 um margin, so shrinking and regrowing it leaves
    // nothing. A 400 um strip survives.
    EXPECT_TRUE(area(Paths{Path{{0, 0}, {10090, 0}, {10090, 10000}, {0, 10000}}}, entries({{square(0, 0, 10000)}}))
                    .empty())
        << "90 um overhang, margin 50";
    EXPECT_FALSE(area(Paths{Path{{0, 0}, {10400, 0}, {10400, 10000}, {0, 10000}}}, entries({{square(0, 0, 10000)}}))
                     .empty());
    // out starts non-empty, so an empty result shows that stableOffsetRemove replaces its output
    // rather than appending to it.
    Paths out{square(0, 0, 5)};
    layout.stableOffsetRemove(Paths{Path{{0, 0}, {90, 0}, {90, 10000}, {0, 10000}}}, 50, out);
    EXPECT_TRUE(out.empty());
    layout.stableOffsetRemove(Paths{square(0, 0, 1000)}, 50, out);
    EXPECT_EQ(out.size(), 1u);
}

TEST(SupportAreas, LowestLayerOfAnIslandIsIsolatedAndTheLayerAboveCarried)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::floatingPlate())});
    SupportLayout layout;
    SupportLayout::SupportArea area;
    layout.makeArea(sliced(info), SupportParam(), area);
    // The plate floats from 10 mm, which is layer 50 at 0.2 mm, up to the top of its 60 layers.
    ASSERT_EQ(area.size(), 60u);
    EXPECT_TRUE(area[0].empty()) << "no area for layer 0";
    for (size_t i = 1; i < 50; ++i)
        for (const auto& model : area[i])
            EXPECT_TRUE(model.parts.empty()) << "no plate below 10 mm";
    ASSERT_EQ(area[50].size(), 1u);
    ASSERT_EQ(area[50][0].parts.size(), 1u);
    EXPECT_TRUE(area[50][0].parts[0].info.isolated);
    // The plate's first layer has nothing beneath it, so its whole outline is support area. The
    // layer above rests on it and gets none.
    EXPECT_EQ(area[50][0].parts[0].area, area[50][0].parts[0].info.polygons);
    EXPECT_EQ(area[50][0].modelIndex, 0);
    ASSERT_EQ(area[51][0].parts.size(), 1u);
    EXPECT_TRUE(area[51][0].parts[0].area.empty());
    EXPECT_FALSE(area[51][0].parts[0].info.isolated);
}

TEST(SupportAreas, ClippingAtModelStartEmptiesTheModelFromItsStartLayer)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::floatingPlate())});
    SupportParam p;
    p.clipAtModelStart = true;
    SupportLayout layout;
    // The plate's bottom at 10 mm, plus the 0.1 mm offset, puts its start at layer 50.5, which is
    // expected as 51.
    layout.initParam(p, {info.meshes[0].box});
    support::SliceData cleaned;
    layout.preProcessSliceData(sliced(info), cleaned);
    ASSERT_EQ(layout.m_modelStartLayers, std::vector<int32_t>{51});
    EXPECT_FALSE(cleaned.layers[50].models[0].polygons.empty());
    // From the start layer on, the model's polygons are emptied but its entry and id stay, so the
    // layer indexing is unchanged.
    EXPECT_TRUE(cleaned.layers[51].models[0].polygons.empty());
    EXPECT_EQ(cleaned.layers[51].models[0].id, 0);
}

TEST(SupportAreas, ModelWithoutStartLayerIsNotClipped)
{
    // Areas only: no model boxes, so no start layers to clip at.
    const auto info = fixture::models({fixture::meshEntry(fixture::steepFlare())});
    const support::SliceData slices = sliced(info);
    SupportParam clipped;
    clipped.clipAtModelStart = true;
    SupportLayout::SupportArea with, without;
    // makeArea is given no model boxes here, so clipping has no start layer to act on and both
    // runs must match part for part.
    SupportLayout().makeArea(slices, clipped, with);
    SupportLayout().makeArea(slices, SupportParam(), without);
    ASSERT_EQ(with.size(), without.size());
    size_t parts = 0;
    for (size_t i = 0; i < with.size(); ++i) {
        ASSERT_EQ(with[i].size(), without[i].size());
        for (size_t j = 0; j < with[i].size(); ++j) {
            ASSERT_EQ(with[i][j].parts.size(), without[i][j].parts.size());
            for (size_t k = 0; k < with[i][j].parts.size(); ++k) {
                EXPECT_EQ(with[i][j].parts[k].area, without[i][j].parts[k].area);
                parts += !with[i][j].parts[k].area.empty();
            }
        }
    }
    // Counting non-empty areas keeps the comparison from passing on two empty results.
    EXPECT_GT(parts, 0u) << "the flare needs support";
}

} // namespace
