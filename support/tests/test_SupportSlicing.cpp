// Slicing meshes and contour-slice models into integer layer contours.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "SupportFixtures.h"
#include "Simple3DObject.h"
#include "geometry/Polygon.h"
#include "slice/Duvire.h"
#include "slice/SlcDuvire.h"
#include "slice/StlDuvire.h"
#include "slice/TriMesh.h"

using fixture::Reports;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using support::SliceData;
using support::StlDuvire;
using support::TriMesh;

namespace {

// Wraps each mesh with the identity placement and its index as id, so that the models of every
// layer can be matched by position against the meshes passed in.
std::vector<TriMesh> placed(const std::vector<std::shared_ptr<zqmesh::Mesh>>& meshes)
{
    std::vector<TriMesh> out;
    for (size_t i = 0; i < meshes.size(); ++i)
        out.emplace_back(meshes[i], zqmesh::Matrix4::identity, static_cast<int32_t>(i));
    return out;
}

// The layer height is in millimetres; the slicer itself works in integer micrometres.
SliceData sliceMeshes(const std::vector<std::shared_ptr<zqmesh::Mesh>>& meshes, float h = 0.2f)
{
    SliceData out;
    StlDuvire().doSlice(placed(meshes), h, out);
    return out;
}

// Layers sit at mid-heights (2k + 1) * 100 um for a 0.2 mm height. A top of 9890 um admits k up to
// 48, so 49 layers; 9900 um admits k = 49, so 50 layers. A top of 50 um lies below the first
// mid-height at 100 um, so no layers.
TEST(MeshSlicing, LayerCountIsTheMidHeightsAtOrBelowTheTop)
{
    struct Case {
        float top;
        size_t layers;
    };
    const Case cases[] = {{10.0f, 50}, {9.9f, 50}, {9.89f, 49}, {0.05f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        // Each box spans 1 mm by 1 mm from the plate up to its top.
        EXPECT_EQ(sliceMeshes({fixture::box(0, 0, 0, 1, 1, c.top)}).layers.size(), c.layers);
    }
    // Layers are cut at 100, 300, 500 um: a slab from 250 to 450 um shows in layer 1 only.
    const SliceData slab = sliceMeshes({fixture::box(0, 0, 0.25f, 1, 1, 0.45f)});
    // With a top at 450 um, only mid-heights 100 and 300 lie at or below it. The empty layer 0 is
    // still kept.
    ASSERT_EQ(slab.layers.size(), 2u);
    EXPECT_TRUE(slab.layers[0].models[0].polygons.empty());
    EXPECT_EQ(slab.layers[1].models[0].polygons.size(), 1u);
}

// Coordinates go through the placement matrix and are then scaled by 1000. The results are
// truncated, not rounded: -0.6 um gives 0, where rounding to nearest would give -1.
TEST(MeshSlicing, MillimetresBecomeMicrometresTruncatedTowardZero)
{
    auto mesh = std::make_shared<zqmesh::Mesh>();
    mesh->m_vertices = {{-1.7f, 1.7f, 0.0f}, {0.0004f, -0.0006f, 2.0f}, {1, 1, 1}};
    mesh->m_indices = {0, 1, 2};
    // The 0.5 mm translation lifts z by 500 um, so the top vertex at 2 mm ends at 2500.
    const TriMesh t(mesh, zqmesh::Matrix4::translation(zqmesh::Vector3(0, 0, 0.5f)), 7);
    ASSERT_TRUE(t.valid);
    EXPECT_EQ(t.id, 7);
    EXPECT_EQ(t.vertices[0].x, -1699);
    EXPECT_EQ(t.vertices[0].y, 1700);
    EXPECT_EQ(t.vertices[0].z, 500);
    EXPECT_EQ(t.vertices[1].x, 0);
    EXPECT_EQ(t.vertices[1].y, 0);
    EXPECT_EQ(t.min.x, -1699);
    EXPECT_EQ(t.max.z, 2500);
}

TEST(MeshSlicing, CubeCutsIntoOneCounterClockwiseSquarePerLayer)
{
    // The cube fixture is 1 mm, giving five 0.2 mm layers at mid-heights 100 to 900 um.
    const SliceData cube = sliceMeshes({fixture::cube()});
    ASSERT_EQ(cube.layers.size(), 5u);
    for (const support::LayerData& layer : cube.layers) {
        ASSERT_EQ(layer.models.size(), 1u);
        ASSERT_EQ(layer.models[0].polygons.size(), 1u);
        const Path& p = layer.models[0].polygons[0];
        EXPECT_EQ(p.size(), 4u);
        // 1000 um by 1000 um gives 1e6 um² of area. A positive sign is ClipperLib's
        // counter-clockwise orientation.
        EXPECT_DOUBLE_EQ(ClipperLib::Area(p), 1e6) << "counter-clockwise seen from above";
        const support::AABB2i box = support::Polygon::aabb(p);
        EXPECT_EQ(box.minX, 0);
        EXPECT_EQ(box.maxX, 1000);
        EXPECT_EQ(box.minY, 0);
        EXPECT_EQ(box.maxY, 1000);
    }
}

TEST(MeshSlicing, FacetsInOrOnThePlane)
{
    StlDuvire slicer;
    std::vector<support::Point3i> v{{0, 0, 100}, {1000, 0, 100}, {0, 1000, 100}, {0, 0, 0}, {1000, 0, 0}};
    std::vector<support::TriFacet> facets(2);
    facets[0].vertices[0] = 0, facets[0].vertices[1] = 1, facets[0].vertices[2] = 2;  // in the plane
    facets[1].vertices[0] = 3, facets[1].vertices[1] = 4, facets[1].vertices[2] = 2;  // touches it at one vertex
    std::vector<StlDuvire::Segment> segments;
    // Takes the index of each facet's segment, or keeps -1 when the facet yields none.
    std::vector<int32_t> map(2, -1);
    // The cutting plane is z = 100 um, the height of facet 0 and of the shared vertex 2.
    slicer.intersectFacets(v, facets, 100, segments, map);
    ASSERT_EQ(segments.size(), 1u) << "a facet lying in the plane gives no segment";
    EXPECT_EQ(segments[0].facet, 1);
    EXPECT_EQ(segments[0].start, segments[0].end) << "a vertex on the plane gives a segment of length zero";
    EXPECT_EQ(map[0], -1);
    EXPECT_EQ(map[1], 0);
}

TEST(MeshSlicing, CutsOfFacetsSpanningKilometresStayOnTheirEdges)
{
    // Coordinates near the 32-bit micrometre limit: differences need 64 bits
    // and their products more.
    StlDuvire::Segment s;
    const support::Point3i P{-2000000000, -2000000000, -2000000000}, A{2000000000, -2000000000, 2000000000},
        B{2000000000, 2000000000, 2000000000};
    // The plane z = 0 lies halfway up both edges from P. P to A meets it at (0, -2e9) and P to B
    // at (0, 0): the exact midpoints, with no overflow drift.
    StlDuvire().instrectFace(P, A, B, 0, s);
    EXPECT_EQ(s.start, IntPoint(0, -2000000000));
    EXPECT_EQ(s.end, IntPoint(0, 0));
}

// Facets become neighbours through edges walked the other way; the earliest
// unmatched registration is matched and slots fill in the order found.
std::vector<std::vector<int32_t>> referenceAdjacency(const std::vector<uint32_t>& indices)
{
    // Three indices per facet; any trailing remainder is ignored.
    const size_t count = indices.size() / 3;
    std::vector<std::vector<int32_t>> adj(count);
    // A multimap, because an edge walked the same way by two facets registers twice under one key.
    std::multimap<std::pair<uint32_t, uint32_t>, int32_t> edges;  // in insertion order per key
    for (size_t f = 0; f < count; ++f) {
        const uint32_t c[3] = {indices[3 * f], indices[3 * f + 1], indices[3 * f + 2]};
        // Edges are walked in this order, so adjacency slots come out in this order too.
        const std::pair<uint32_t, uint32_t> walk[3] = {{c[2], c[0]}, {c[0], c[1]}, {c[1], c[2]}};
        for (const auto& e : walk) {
            // A neighbour walks the edge the other way, so the reversed key is looked up.
            auto it = edges.find({e.second, e.first});
            if (it != edges.end()) {
                adj[f].push_back(it->second);
                adj[static_cast<size_t>(it->second)].push_back(static_cast<int32_t>(f));
                // Erasing the match means a third facet on the same edge finds nothing and
                // registers anew, instead of linking again.
                edges.erase(it);
            } else {
                edges.insert({e, static_cast<int32_t>(f)});
            }
        }
    }
    return adj;
}

TEST(MeshSlicing, NeighboursShareAnEdgeWalkedTheOtherWay)
{
    // A sphere with some facets flipped and one facet repeated: edges shared
    // the same way round or by three facets link at most one pair each.
    auto sphere = zqmesh::Simple3DObject::makeSphere(5.0f, 12, 8);
    std::vector<uint32_t>& ix = sphere->m_indices;
    // Flipping every seventh facet reverses its edges, so its borders with unflipped neighbours
    // are walked the same way round and stay unlinked.
    for (size_t f = 0; f < ix.size() / 3; f += 7)
        std::swap(ix[3 * f + 1], ix[3 * f + 2]);
    // Appends a copy of facet 10 and a reversed copy, putting three facets on each of facet 10's
    // edges.
    ix.insert(ix.end(), {ix[30], ix[31], ix[32], ix[32], ix[31], ix[30]});
    const TriMesh t(sphere, zqmesh::Matrix4::identity, 0);
    const auto expected = referenceAdjacency(ix);
    ASSERT_EQ(t.facets.size(), expected.size());
    for (size_t f = 0; f < expected.size(); ++f) {
        SCOPED_TRACE(f);
        std::vector<int32_t> slots;
        // Empty slots are skipped, so only the order of the found neighbours is compared.
        for (int32_t a : t.facets[f].adjacents)
            if (a != support::kNoAdjacent)
                slots.push_back(a);
        EXPECT_EQ(slots, expected[f]);
    }
}

TEST(MeshSlicing, EveryLayerMatchesAFullScanOfItsFacets)
{
    const std::vector<std::shared_ptr<zqmesh::Mesh>> meshes{zqmesh::Simple3DObject::makeSphere(8.0f, 40, 20),
                                                            fixture::tShape(), fixture::steepFlare()};
    const std::vector<TriMesh> tri = placed(meshes);
    SliceData swept;
    StlDuvire().doSlice(tri, 0.3f, swept);
    // The three meshes together reach past the mid-height of layer 82 but not that of layer 83.
    ASSERT_EQ(swept.layers.size(), 83u);
    for (size_t i = 0; i < swept.layers.size(); ++i) {
        support::LayerData scanned;
        // Layer i of a 0.3 mm slicing is cut at i * 300 + 150 um. sliceLayer scans every facet at
        // that height, independently of doSlice.
        StlDuvire().sliceLayer(tri, static_cast<int64_t>(i) * 300 + 150, scanned);
        ASSERT_EQ(scanned.models.size(), swept.layers[i].models.size());
        for (size_t j = 0; j < scanned.models.size(); ++j) {
            SCOPED_TRACE(testing::Message() << "layer " << i << " mesh " << j);
            EXPECT_EQ(swept.layers[i].models[j].polygons, scanned.models[j].polygons);
            EXPECT_EQ(swept.layers[i].models[j].id, static_cast<int32_t>(j));
        }
    }
}

// Open chains made of single segments, for the joining passes.
struct Chains {
    std::vector<StlDuvire::Segment> segments;
    std::vector<StlDuvire::Chain> chains;
    // Each pair of consecutive points becomes one segment. The segment's facet field is its own
    // index, so chains can refer to segments by position.
    void add(const std::vector<IntPoint>& points)
    {
        StlDuvire::Chain chain;
        for (size_t k = 1; k < points.size(); ++k) {
            chain.push_back(static_cast<int32_t>(segments.size()));
            segments.push_back({static_cast<int32_t>(segments.size()), points[k - 1], points[k]});
        }
        chains.push_back(chain);
    }
};

TEST(MeshSlicing, OpenChainsJoinCloserThanFiftyMicrometres)
{
    struct Case {
        ClipperLib::cInt gap;
        size_t polygons;
    };
    // Gaps of 0 and 49 um are closed into one square; at 50 um the chains stay open and yield no
    // polygon.
    for (const Case& c : {Case{0, 1}, Case{49, 1}, Case{50, 0}}) {
        SCOPED_TRACE(c.gap);
        Chains open;
        open.add({{0, 0}, {10000, 0}, {10000, 10000}});
        // The second chain starts c.gap above the first chain's end and ends c.gap above its
        // start, so both joints have the same gap.
        open.add({{10000, 10000 + c.gap}, {0, 10000}, {0, c.gap}});
        Paths paths;
        StlDuvire().connectUnclosedPaths(open.segments, open.chains, paths);
        ASSERT_EQ(paths.size(), c.polygons);
        if (c.polygons) {
            // A 10 mm square has 1e8 um² of area. This checks the joined outline encloses it and
            // is counter-clockwise.
            EXPECT_GT(ClipperLib::Area(paths[0]), 9.9e7);
        }
    }
}

TEST(MeshSlicing, JoinedChainsTurnCounterClockwise)
{
    Chains open;
    open.add({{0, 0}, {0, 10000}, {10000, 10000}});  // walked clockwise
    open.add({{10000, 10000}, {10000, 0}, {0, 0}});
    Paths paths;
    StlDuvire().connectUnclosedPaths(open.segments, open.chains, paths);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_GT(ClipperLib::Area(paths[0]), 0);
    EXPECT_TRUE(open.chains[0].empty() && open.chains[1].empty()) << "joined chains take no further part";
}

TEST(MeshSlicing, MeshesBelowThePlateGiveNoLayers)
{
    // Both boxes lie wholly below z = 0, the first reaching up to -0.5 mm.
    EXPECT_TRUE(sliceMeshes({fixture::box(0, 0, -1.0f, 1, 1, -0.5f)}).layers.empty());
    EXPECT_TRUE(sliceMeshes({fixture::box(0, 0, -3.0f, 1, 1, -2.0f)}).layers.empty());
}

TEST(MeshSlicing, MeshBeyondTheMicrometreRangeGivesNoSlices)
{
    auto broken = fixture::box(0, 0, 0, 1, 1, 3);
    // 3e6 mm is 3e9 um, past the 32-bit limit of about 2.147e9, so the whole mesh is marked
    // invalid and gets no facets.
    broken->m_vertices[1].x = 3.0e6f;  // 3 km: no 32-bit micrometre value
    const TriMesh t(broken, zqmesh::Matrix4::identity, 0);
    EXPECT_FALSE(t.valid);
    EXPECT_TRUE(t.facets.empty());

    const SliceData out = sliceMeshes({broken, fixture::cube()});
    // The broken mesh keeps its slot and id 0 in every layer, but with no polygons.
    ASSERT_EQ(out.layers.size(), 5u) << "the layers follow the cube alone";
    for (const support::LayerData& layer : out.layers) {
        ASSERT_EQ(layer.models.size(), 2u);
        EXPECT_EQ(layer.models[0].id, 0);
        EXPECT_TRUE(layer.models[0].polygons.empty());
        EXPECT_EQ(layer.models[1].polygons.size(), 1u);
    }
}

TEST(ModelSlicing, MeshesWeighNineContourModelsOne)
{
    Reports reports;
    support::Duvire duvire;
    // Progress is reported over the range 0 to 100 to Reports::record.
    duvire.setProgressCallback(&Reports::record, &reports, 0, 100);
    SliceData out;
    duvire.doSlice(placed({fixture::cube()}), {fixture::slcEntry(fixture::slcSquares(0, 0.2f, 3, 2))}, 0.2f, out);
    // The cube's five layers step by 18 each to reach 90, nine tenths of the range. The contour
    // model's single step then reports 90 again.
    EXPECT_EQ(reports.values, (std::vector<int>{18, 36, 54, 72, 90, 90}));
}

// Side of the square the contour-slice model holds in a layer of out, whole
// millimetres (0: none); negative corners truncate toward zero, one um in.
float sideIn(const SliceData& out, size_t layer, size_t entry)
{
    const Paths& p = out.layers[layer].models[entry].polygons;
    if (p.empty())
        return 0;
    const support::AABB2i box = support::Polygon::aabb(p);
    // The width in micrometres is rounded to whole millimetres. This absorbs the one micrometre
    // lost by truncation at negative corners.
    return std::round(static_cast<float>(box.maxX - box.minX) / 1000.0f);
}

std::shared_ptr<zqmesh::slc_data_t> growingSquares(float minZ, float t, int layers)
{
    auto slc = fixture::slcSquares(minZ, t, layers, 1);
    for (int k = 0; k < layers; ++k)
        for (zqmesh::Vector2& p : slc->layers[static_cast<size_t>(k)][0])
            p = p * static_cast<float>(k + 1);  // layer k: side k + 1 mm
    return slc;
}

TEST(ModelSlicing, ContourModelsFollowTheMeshesWithTheirOwnIds)
{
    SliceData out;
    // The box is 0.6 mm tall, so its mid-heights at 100, 300 and 500 um give it layers 0 to 2.
    support::Duvire().doSlice(placed({fixture::cube(), fixture::box(2, 0, 0, 3, 1, 0.6f)}),
                              {fixture::slcEntry(growingSquares(0, 0.2f, 10))}, 0.2f, out);
    // The ten 0.2 mm contour layers, not the shorter meshes, set the layer count.
    ASSERT_EQ(out.layers.size(), 10u);
    for (size_t i = 0; i < out.layers.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(out.layers[i].models.size(), 3u);
        // Meshes take ids 0 and 1 from their positions; the contour model follows with id 2.
        for (int32_t j = 0; j < 3; ++j)
            EXPECT_EQ(out.layers[i].models[static_cast<size_t>(j)].id, j);
        EXPECT_EQ(out.layers[i].models[0].polygons.empty(), i >= 5) << "the cube reaches layer 4";
        EXPECT_EQ(out.layers[i].models[1].polygons.empty(), i >= 3);
        EXPECT_FLOAT_EQ(sideIn(out, i, 2), static_cast<float>(i + 1));
    }
}

TEST(ModelSlicing, ContourModelTurnedUpsideDownReadsFromItsLastLayer)
{
    struct Case {
        const char* name;
        zqmesh::Matrix4 matrix;
        float minZ;
        std::vector<float> sides;
    };
    zqmesh::Matrix4 mirrored;
    // z' = 1 - z maps the model's 0 to 1 mm span onto itself upside down, so its top contour lands
    // in layer 0.
    mirrored.m[2][2] = -1.0f;
    mirrored.m[2][3] = 1.0f;
    const Case cases[] = {
        {"upright", zqmesh::Matrix4::identity, 0.0f, {1, 2, 3, 4, 5}},
        {"mirrored in z", mirrored, 0.0f, {5, 4, 3, 2, 1}},
        {"bottom 50 um above a mid-height still takes layer 0", zqmesh::Matrix4::identity, 0.15f, {1, 1, 2, 3, 4, 5}},
        {"bottom 250 um above it does not", zqmesh::Matrix4::identity, 0.35f, {0, 1, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceData out;
        // The arguments are a layer height of 0.2 mm and an id of 0.
        support::SlcDuvire().doSlice(fixture::slcEntry(growingSquares(c.minZ, 0.2f, 5), c.matrix), 0.2f, 0, out);
        std::vector<float> sides;
        for (size_t i = 0; i < out.layers.size(); ++i)
            sides.push_back(sideIn(out, i, 0));
        EXPECT_EQ(sides, c.sides);
    }
}

TEST(ModelSlicing, ContoursWithoutPointsAreSkipped)
{
    auto slc = fixture::slcSquares(0, 0.2f, 2, 2);
    // An empty contour is inserted ahead of the real one; only the real one may come out.
    slc->layers[0].insert(slc->layers[0].begin(), std::vector<zqmesh::Vector2>{});
    Paths paths;
    support::SlcDuvire().convertPolys(slc->layers[0], zqmesh::Matrix4::identity, paths);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].size(), 4u) << "the repeated closing point is dropped";
}

TEST(ModelSlicing, ContourModelWithoutLayerHeightKeepsItsPlaceForTheNext)
{
    zqmesh::Matrix4 flat;
    // A z scale of 0 collapses the model's layers onto one height.
    flat.m[2][2] = 0.0f;
    struct Case {
        const char* name;
        support::SlcInfo broken;
    };
    // Each broken entry has four layers, the same as the good one that follows it.
    const Case cases[] = {{"thickness 0", fixture::slcEntry(fixture::slcSquares(0, 0.0f, 4, 2))},
                          {"negative thickness", fixture::slcEntry(fixture::slcSquares(0, -0.2f, 4, 2))},
                          {"z scale 0", fixture::slcEntry(fixture::slcSquares(0, 0.2f, 4, 2), flat)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceData out;
        // No meshes are given, so the two contour models alone decide the layers.
        support::Duvire().doSlice({}, {c.broken, fixture::slcEntry(fixture::slcSquares(0, 0.2f, 4, 2))}, 0.2f, out);
        ASSERT_EQ(out.layers.size(), 4u);
        for (const support::LayerData& layer : out.layers) {
            ASSERT_EQ(layer.models.size(), 2u);
            EXPECT_EQ(layer.models[0].id, 0);
            EXPECT_TRUE(layer.models[0].polygons.empty());
            EXPECT_EQ(layer.models[1].id, 1) << "the next model keeps its own index";
            EXPECT_EQ(layer.models[1].polygons.size(), 1u);
        }
    }
}

} // namespace
