// The layer slice cache: reuse of earlier slices, the point-test tables and
// their clearances, and the point and box queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SupportFixtures.h"
#include "SupportParam.h"
#include "SupportSingleton.h"
#include "geometry/Polygon.h"
#include "slice/ModelSliceData.h"
#include "LogCapture.h"

using fixture::Reports;
using ClipperLib::IntPoint;
using support::ModelSliceData;
using support::SupportParam;

namespace {

// Each test slices through slice(), which reports whether the cache re-sliced or reused what it
// held.
class SliceCache : public ::testing::Test {
protected:
    void SetUp() override { cache.clear(); }

    // Slices and tells whether it re-sliced (a re-slice reports progress).
    bool slice(const support::ModelInfo& info, const SupportParam& param)
    {
        // A fresh Reports per call keeps the answer to this call alone, since the cache reports
        // progress over 0 to 10 only when it slices.
        Reports reports;
        cache.sliceModel(info, param, &Reports::record, &reports, 0, 10);
        return !reports.values.empty();
    }

    static SupportParam withLayer(float h)
    {
        SupportParam p;
        p.layerHeight = h;
        return p;
    }

    ModelSliceData cache;
};

TEST_F(SliceCache, SameModelsAndHeightWithinAMicrometreReuseTheSlices)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::tShape())});
    ASSERT_TRUE(slice(info, withLayer(0.2f)));
    EXPECT_EQ(cache.layerCount(), 125);
    // 0.2005 is 0.5 um from the cached 0.2, so nothing is sliced and the cached height stays 0.2.
    EXPECT_FALSE(slice(info, withLayer(0.2005f)));
    EXPECT_FLOAT_EQ(cache.m_layerHeight, 0.2f) << "the cache keeps its own height";
    // 0.202 is 2 um away, past the micrometre, so the cache re-slices and takes the new height.
    EXPECT_TRUE(slice(info, withLayer(0.202f)));
    EXPECT_FLOAT_EQ(cache.m_layerHeight, 0.202f);

    // A moved model is another model.
    const auto moved = fixture::models(
        {fixture::meshEntry(info.meshes[0].mesh, zqmesh::Matrix4::translation(zqmesh::Vector3(1, 0, 0)))});
    // Same mesh translated 1 mm in x: the entry's matrix differs, so the cache re-slices.
    EXPECT_TRUE(slice(moved, withLayer(0.202f)));
}

TEST_F(SliceCache, EntriesInAnotherOrderOrSharingAMeshCountAsUnchanged)
{
    const auto cube = fixture::meshEntry(fixture::cube());
    const auto tee = fixture::meshEntry(fixture::tShape());
    ASSERT_TRUE(slice(fixture::models({cube, tee}), withLayer(0.2f)));
    EXPECT_FALSE(slice(fixture::models({tee, cube}), withLayer(0.2f)));
    // The cached slices keep the earlier order: entry 0 is still the cube.
    const support::ModelData& first = cache.m_sliceData.layers[0].models[0];
    // Id 0 and a 1000 um maxX are the cube's section, so the reuse did not reorder the cached
    // models.
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(support::Polygon::aabb(first.polygons).maxX, 1000);

    // Two entries of one mesh with the same matrix match the same cached entry.
    EXPECT_FALSE(slice(fixture::models({cube, cube}), withLayer(0.2f)));
    // A third entry holding the tee again does count as a change.
    EXPECT_TRUE(slice(fixture::models({cube, cube, tee}), withLayer(0.2f)));
}

TEST_F(SliceCache, ClearanceChangesRebuildTheTablesWithoutReslicing)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::box(-5, -5, 0, 5, 5, 2))});
    SupportParam p = withLayer(0.2f);
    ASSERT_TRUE(slice(info, p));
    struct Case {
        const char* name;
        float post, base;
        int baseLayers;
        int64_t layer0, layer1, layer2;  // clearance of the tables in layers 0, 1, 2
    };
    // Read from the rows: base layers grow by half the base size (3.6 mm gives 1800, 5.0 gives
    // 2500), and layers above grow by 1300 at a 2 mm post and 1950 at 3 mm; with no base layers
    // all take the upper value, and with one base layer only layer 0 keeps the base value.
    const Case cases[] = {{"start values", 2.0f, 3.6f, 2, 1800, 1800, 1300},
                          {"post size", 3.0f, 3.6f, 2, 1800, 1800, 1950},
                          {"base size", 3.0f, 5.0f, 2, 2500, 2500, 1950},
                          {"no base layers", 3.0f, 5.0f, 0, 1950, 1950, 1950},
                          {"one base layer", 2.0f, 3.6f, 1, 1800, 1300, 1300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.postSize = c.post;
        p.baseSize = c.base;
        p.baseLayers = c.baseLayers;
        // Only clearance fields change between cases, so the slices stay and only the tables are
        // rebuilt.
        EXPECT_FALSE(slice(info, p)) << "tables only: no slicing, no progress";
        const int64_t grown[3] = {c.layer0, c.layer1, c.layer2};
        for (int layer = 0; layer < 3; ++layer) {
            // Measured against the box's 5000 um edge, only the expanded tables carry the
            // clearance.
            EXPECT_EQ(cache.m_expandedPolygons[static_cast<size_t>(layer)][0].box.maxX, 5000 + grown[layer]);
            EXPECT_EQ(cache.m_modelPolygons[static_cast<size_t>(layer)][0].box.maxX, 5000);
            EXPECT_EQ(cache.m_layerBoxes[static_cast<size_t>(layer)].maxX, 5000) << "layer boxes hold the exact sections";
        }
    }
}

TEST_F(SliceCache, PointOnTheOuterBoundaryIsInsideOnAHoleBoundaryOutside)
{
    // A contour-slice ring: a 10 mm square with a 4 mm hole.
    auto ring = std::make_shared<zqmesh::slc_data_t>();
    ring->layerThickness = 0.2f;
    // Three identical layers, each a square outline and a hole outline wound the other way round.
    ring->layers.assign(3, {{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}},
                            {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}, {-2, -2}}});
    // The small mesh box at 20 mm is entry 0, so the ring is entry 1.
    ASSERT_TRUE(slice(fixture::models({fixture::meshEntry(fixture::box(20, 20, 0, 21, 21, 1))}, {fixture::slcEntry(ring)}),
                      withLayer(0.2f)));
    struct Case {
        IntPoint p;
        bool inside;
    };
    // -4999 and -1999 lie on the outer and hole edges: a boundary point counts as inside the outer
    // edge and outside the hole's, (0, 0) is in the hole and -6000 beyond the square.
    const Case cases[] = {{{-4999, 0}, true}, {{-4999, -4999}, true}, {{-1999, 0}, false}, {{0, 0}, false},
                          {{-3000, 3000}, true}, {{-6000, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.X << "," << c.p.Y);
        // Reset per case so a stale id cannot pass the check.
        int32_t id = -1;
        EXPECT_EQ(cache.isPointInPolygon(c.p, 1, false, id), c.inside);
        EXPECT_EQ(id, c.inside ? 1 : -1) << "the id of the model hit, untouched otherwise";
    }
    int32_t id = -1;
    EXPECT_TRUE(cache.isPointInPolygon(IntPoint(20500, 20500), 1, false, id));
    EXPECT_EQ(id, 0);
    // Grown on demand: a point 1 mm outside the ring is inside at 1.5 mm.
    EXPECT_FALSE(cache.isPointInPolygon(IntPoint(-5999, 0), 1, 0.5f, id));
    EXPECT_TRUE(cache.isPointInPolygon(IntPoint(-5999, 0), 1, 1.5f, id));
    // The clearance-grown table: 1.3 mm above the base layers.
    EXPECT_TRUE(cache.isPointInPolygon(IntPoint(-6200, 0), 2, true, id));
    // The outer edge at -4999 grown by 1300 ends at -6299, between these two points.
    EXPECT_FALSE(cache.isPointInPolygon(IntPoint(-6400, 0), 2, true, id));
}

TEST_F(SliceCache, QueriesOutsideTheLayersAnswerNothing)
{
    ASSERT_TRUE(slice(fixture::models({fixture::meshEntry(fixture::box(-5, -5, 0, 5, 5, 1))}), withLayer(0.2f)));
    // Layers 0 to 4 exist, so 5 and -1 are the first invalid indexes on either side.
    ASSERT_EQ(cache.layerCount(), 5);
    struct Case {
        int32_t layer;
        const char* message;
        const char* distanceMessage;
    };
    // For the lowest int32 only the phrase is matched, and the grown query logs its own wording.
    const Case cases[] = {
        {5, "line support out of range: layer (5), total (5)", "line support outofrange: layer (5), total (5)"},
        {-1, "line support out of range: layer (-1), total (5)", "line support outofrange: layer (-1), total (5)"},
        {-2147483647 - 1, "out of range", "outofrange"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        int32_t id = -1;
        captureLog();
        EXPECT_FALSE(cache.isPointInPolygon(IntPoint(0, 0), c.layer, false, id));
        EXPECT_FALSE(cache.isPointInPolygon(IntPoint(0, 0), c.layer, true, id));
        const std::string out = capturedLog();
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        captureLog();
        EXPECT_FALSE(cache.isPointInPolygon(IntPoint(0, 0), c.layer, 1.0f, id));
        const std::string grown = capturedLog();
        EXPECT_NE(grown.find(c.distanceMessage), std::string::npos) << grown;
        EXPECT_EQ(id, -1);
        // An out-of-range layer gives an empty box, not a grown one.
        EXPECT_TRUE(cache.layerAABB(c.layer, 1000).isEmpty());
    }
    // Layer 4's box grown by 1000 um: 5000 becomes 6000 and -4999 becomes -5999.
    const support::AABB2i box = cache.layerAABB(4, 1000);
    EXPECT_EQ(box.minX, -5999) << "-5 mm is -4999 um: truncated toward zero";
    EXPECT_EQ(box.maxY, 6000);
}

TEST_F(SliceCache, ClearedCacheReslicesAnyModelButNotAnEmptySet)
{
    const auto info = fixture::models({fixture::meshEntry(fixture::cube())});
    ASSERT_TRUE(slice(info, withLayer(0.2f)));
    cache.clear();
    EXPECT_EQ(cache.layerCount(), 0);
    // After clear() an empty model set has nothing to slice, while the earlier models must be
    // sliced again.
    EXPECT_FALSE(slice(support::ModelInfo(), withLayer(0.2f)));
    EXPECT_TRUE(slice(info, withLayer(0.2f)));
}

} // namespace
