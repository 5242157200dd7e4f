/*
 * Cuts triangle meshes given in integer micrometres into closed contours per layer, layer i at
 * height i*b + b/2 where b is the layer height in micrometres. doSlice buckets every facet by the
 * first and last layer it spans and splits the layers into runs sliced in parallel. Within a run
 * an active facet list is merged layer by layer, so each layer sees exactly the facets spanning
 * its plane, in facet order. For each mesh and layer, cutFacet turns a spanning facet into one
 * directed segment recorded in facetSegments; generatePolygons follows segments across adjacent
 * facets into closed chains, and connectUnclosedPaths joins the rest by exact, then near, end
 * points. sliceMesh then resets the facetSegments slots it used, so one scratch vector serves
 * every layer of a run.
 */
#include "slice/StlDuvire.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Parallel.h"
#include "geometry/PolyOrderFix.h"
#include "geometry/Polygon.h"

namespace support {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

constexpr int kSimplifyTolerance = 50;
constexpr int kSimplifyMinDistance = 10;
// Compared with dx*dx + dy*dy, hence the squared value.
constexpr int64_t kJoinDistance2 = 2500;  // chains closer than 50 um are joined

// Rounds toward negative infinity where / truncates toward zero: floorDiv(-7, 2) gets q = -3, a
// nonzero remainder and differing signs, so -4.
int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Where the edge from the lower end L to the upper end U crosses height z.
// The product can exceed 64 bits for coordinates near the 32-bit range.
IntPoint crossing(const Point3i& L, const Point3i& U, int64_t z)
{
    // dz is never zero here, since callers pass one end strictly below z and the other at or above
    // it; L.z 0, U.z 100, z 50 with x from 0 to 1000 gives 500, and the quotient truncates toward
    // zero.
    const int64_t dz = static_cast<int64_t>(U.z) - L.z;
    const int64_t t = z - L.z;
    const __int128 x = static_cast<__int128>(static_cast<int64_t>(U.x) - L.x) * t / dz;
    const __int128 y = static_cast<__int128>(static_cast<int64_t>(U.y) - L.y) * t / dz;
    return IntPoint(L.x + static_cast<int64_t>(x), L.y + static_cast<int64_t>(y));
}

// Visits the facets to cut: every facet, or the listed ones in their order.
template <typename F>
void forFacets(const std::vector<TriFacet>& facets, const std::vector<int32_t>* candidates, F f)
{
    if (candidates) {
        for (int32_t index : *candidates)
            f(index);
    } else {
        for (size_t index = 0; index < facets.size(); ++index)
            f(static_cast<int32_t>(index));
    }
}

void cutFacet(StlDuvire& slicer, const std::vector<Point3i>& vertices, const TriFacet& facet, int32_t index,
              int64_t z, std::vector<StlDuvire::Segment>& segments, std::vector<int32_t>& facetSegments)
{
    const Point3i* c[3] = {&vertices[static_cast<size_t>(facet.vertices[0])],
                           &vertices[static_cast<size_t>(facet.vertices[1])],
                           &vertices[static_cast<size_t>(facet.vertices[2])]};
    // A vertex exactly on the plane counts as above, matching the lo < z <= hi range in doSlice: a
    // facet at 50, 60, 70 is not cut at 50, one at 40, 50, 50 is.
    const bool below[3] = {c[0]->z < z, c[1]->z < z, c[2]->z < z};
    const int belowCount = below[0] + below[1] + below[2];
    if (belowCount == 0 || belowCount == 3)
        return;
    // The lone vertex is the one on the side that holds a single vertex.
    const bool loneBelow = belowCount == 1;
    int k = 0;
    // With one or two vertices below, exactly one vertex sits on the lone side, so this stops
    // within the three.
    while (below[k] != loneBelow)
        ++k;
    StlDuvire::Segment segment;
    segment.facet = index;
    // When the lone vertex is below, the other two are passed swapped, which swaps the edges that
    // give start and end; generatePolygons relies on one segment's end meeting the next one's
    // start.
    if (!loneBelow)
        slicer.instrectFace(*c[k], *c[(k + 1) % 3], *c[(k + 2) % 3], z, segment);
    else
        slicer.instrectFace(*c[k], *c[(k + 2) % 3], *c[(k + 1) % 3], z, segment);
    // A facet gives at most one segment per plane, so one slot per facet suffices.
    facetSegments[static_cast<size_t>(index)] = static_cast<int32_t>(segments.size());
    segments.push_back(segment);
}

} // namespace

void StlDuvire::setProgressCallback(zqmesh::ProgressCallback callback, void* userData, int start, int end)
{
    m_callback = callback;
    m_userData = userData;
    m_progressStart = start;
    m_progressEnd = end;
}

void StlDuvire::doSlice(const std::vector<TriMesh>& meshes, float layerHeight, SliceData& out)
{
    // With no valid mesh, top stays at the int32 minimum and the count below goes negative, giving
    // no layers.
    int64_t top = std::numeric_limits<int32_t>::min();
    for (const TriMesh& mesh : meshes)
        if (mesh.valid)
            top = std::max<int64_t>(top, mesh.max.z);
    // 0.05 mm gives 50.5, kept as b = 50 um.
    const float bf = 1000.0f * layerHeight + 0.5f;
    // A layer height below a micrometre, or not finite, cuts nothing.
    const int64_t b = (bf >= 1.0f && bf < 1e9f) ? static_cast<int64_t>(bf) : 0;
    int64_t n = 0;
    if (b > 0) {
        // Counts the mid-planes at or below top: b 50 and top 1000 give (25 + 1000) / 50 = 20.5,
        // so 20 layers, the last cut at 975; a 21st at 1025 would lie above every vertex.
        const float count = (0.5f * static_cast<float>(b) + static_cast<float>(top)) / static_cast<float>(b);
        // A mesh set wholly below the plate gives a negative count: no layers.
        n = count >= 1.0f ? static_cast<int64_t>(count) : 0;
    }
    out.layers.resize(static_cast<size_t>(n));
    if (n == 0)
        return;
    // For an odd b half rounds down, e.g. 25 for 51.
    const int64_t half = b / 2;

    // Each facet is cut only by the layers whose plane it spans: facets are
    // bucketed by their first layer and kept in an active list in facet order,
    // so every layer sees its facets in the order a full scan would.
    struct Sweep {
        std::vector<int32_t> firstLayer;   // per facet, -1 when it meets no layer
        std::vector<int32_t> lastLayer;    // per facet
        std::vector<int32_t> bucketStart;  // per layer, into starters
        std::vector<int32_t> starters;     // facets by first layer, in facet order
    };
    std::vector<Sweep> sweeps(meshes.size());
    for (size_t j = 0; j < meshes.size(); ++j) {
        const TriMesh& mesh = meshes[j];
        Sweep& s = sweeps[j];
        const size_t facetCount = mesh.facets.size();
        s.lastLayer.assign(facetCount, -1);
        std::vector<int32_t>& firstLayer = s.firstLayer;
        firstLayer.assign(facetCount, -1);
        s.bucketStart.assign(static_cast<size_t>(n) + 1, 0);
        for (size_t f = 0; f < facetCount; ++f) {
            const TriFacet& facet = mesh.facets[f];
            int64_t lo = std::numeric_limits<int64_t>::max(), hi = std::numeric_limits<int64_t>::min();
            for (int k = 0; k < 3; ++k) {
                const int64_t vz = mesh.vertices[static_cast<size_t>(facet.vertices[k])].z;
                lo = std::min(lo, vz);
                hi = std::max(hi, vz);
            }
            // Cut at z when lo < z <= hi, z = i * b + half.
            const int64_t first = std::max<int64_t>(floorDiv(lo - half, b) + 1, 0);
            const int64_t last = std::min<int64_t>(floorDiv(hi - half, b), n - 1);
            // A facet between two planes, or wholly outside the layers, is never cut and enters no
            // bucket.
            if (first > last)
                continue;
            firstLayer[f] = static_cast<int32_t>(first);
            s.lastLayer[f] = static_cast<int32_t>(last);
            // Counted one slot up, so the prefix sum below turns counts into starts and
            // bucketStart[i] to bucketStart[i+1] bounds layer i's starters.
            ++s.bucketStart[static_cast<size_t>(first) + 1];
        }
        for (size_t i = 1; i < s.bucketStart.size(); ++i)
            s.bucketStart[i] += s.bucketStart[i - 1];
        s.starters.resize(static_cast<size_t>(s.bucketStart.back()));
        // fill holds each bucket's next free slot; scanning facets in order keeps every bucket
        // ascending, which the merge below relies on.
        std::vector<int32_t> fill(s.bucketStart.begin(), s.bucketStart.end() - 1);
        for (size_t f = 0; f < facetCount; ++f)
            if (firstLayer[f] >= 0)
                s.starters[static_cast<size_t>(fill[static_cast<size_t>(firstLayer[f])]++)] = static_cast<int32_t>(f);
    }

    // Runs of layers are swept apart, each from the facets that span its first layer
    // taken in facet order, as the sweep from the bottom would hold them there.
    const int64_t runs = std::min<int64_t>(n, static_cast<int64_t>(workerThreads()) * 4);
    parallelFor(
        static_cast<size_t>(runs),
        [&](size_t run) {
            // Integer split of the layers: n 20 in 8 runs gives bounds 0, 2, 5, 7, 10 and so on.
            const int64_t begin = n * static_cast<int64_t>(run) / runs;
            const int64_t end = n * static_cast<int64_t>(run + 1) / runs;
            std::vector<int32_t> active, next, facetSegments;
            for (size_t j = 0; j < meshes.size(); ++j) {
                const Sweep& s = sweeps[j];
                active.clear();
                // Each run rebuilds its starting list from the first and last layers, ascending by
                // facet, so runs share no state beyond the read-only sweeps and their own layers.
                for (size_t f = 0; f < s.firstLayer.size(); ++f)
                    if (s.firstLayer[f] >= 0 && s.firstLayer[f] < begin && s.lastLayer[f] >= begin)
                        active.push_back(static_cast<int32_t>(f));
                // Every slot starts at -1; sliceMesh sets the slots it used back to -1 after each
                // layer.
                facetSegments.assign(meshes[j].facets.size(), -1);
                for (int64_t i = begin; i < end; ++i) {
                    LayerData& layer = out.layers[static_cast<size_t>(i)];
                    // Resizing to the same size on later meshes keeps earlier entries; each layer
                    // is written only by the run that owns it.
                    layer.models.resize(meshes.size());
                    const int64_t z = i * b + half;
                    next.clear();
                    const int32_t* add = s.starters.data() + s.bucketStart[static_cast<size_t>(i)];
                    const int32_t* addEnd = s.starters.data() + s.bucketStart[static_cast<size_t>(i) + 1];
                    // active and this layer's starters are both ascending, so this merge drops
                    // facets whose last layer is below i and keeps next ascending without sorting.
                    for (int32_t f : active) {
                        if (s.lastLayer[static_cast<size_t>(f)] < i)
                            continue;
                        while (add != addEnd && *add < f)
                            next.push_back(*add++);
                        next.push_back(f);
                    }
                    next.insert(next.end(), add, addEnd);
                    active.swap(next);
                    layer.models[j].id = meshes[j].id;
                    sliceMesh(meshes[j], &active, z, facetSegments, layer.models[j]);
                }
            }
        },
        // Reported in run order, up to the end of the runs done: one report per layer
        // when each run is a layer, as on one thread.
        [&](size_t done) {
            // Finished runs end at layer n*done/runs: n 20, runs 8, done 4 and a range 0 to 100
            // report 50.
            const int64_t layers = n * static_cast<int64_t>(done) / runs;
            if (m_callback)
                m_callback(static_cast<int>(m_progressStart + (static_cast<int64_t>(m_progressEnd) - m_progressStart) *
                                                                  layers / n),
                           m_userData);
        });
}

// Cuts one plane with a full scan of every facet, the order the sweep's lists reproduce.
void StlDuvire::sliceLayer(const std::vector<TriMesh>& meshes, int64_t z, LayerData& out)
{
    out.models.resize(meshes.size());
    std::vector<int32_t> facetSegments;
    for (size_t j = 0; j < meshes.size(); ++j) {
        out.models[j].id = meshes[j].id;
        facetSegments.assign(meshes[j].facets.size(), -1);
        sliceMesh(meshes[j], nullptr, z, facetSegments, out.models[j]);
    }
}

void StlDuvire::sliceMesh(const TriMesh& mesh, const std::vector<int32_t>* candidates, int64_t z,
                          std::vector<int32_t>& facetSegments, ModelData& out)
{
    out.polygons.clear();
    std::vector<Segment> segments;
    forFacets(mesh.facets, candidates, [&](int32_t index) {
        cutFacet(*this, mesh.vertices, mesh.facets[static_cast<size_t>(index)], index, z, segments, facetSegments);
    });
    Paths paths;
    generatePolygons(mesh.facets, segments, facetSegments, paths);
    // Only the slots this layer set are reset, so the cost follows the segment count, not the
    // facet count.
    for (const Segment& s : segments)
        facetSegments[static_cast<size_t>(s.facet)] = -1;
    // Paths under three points are dropped, then the contours are unioned and simplified with the
    // same tolerances used for each chain.
    Polygon::removeInvalidPath(paths, 3);
    Polygon::union_(paths, paths);
    Polygon::optimizePolygons(paths, kSimplifyTolerance, kSimplifyMinDistance);
    out.polygons.swap(paths);
}

void StlDuvire::intersectFacets(const std::vector<Point3i>& vertices, const std::vector<TriFacet>& facets,
                                int64_t z, std::vector<Segment>& segments, std::vector<int32_t>& facetSegments)
{
    // Grows the slot table to the facet count without shrinking it; existing slots keep their
    // values.
    if (facetSegments.size() < facets.size())
        facetSegments.resize(facets.size(), -1);
    for (size_t index = 0; index < facets.size(); ++index)
        cutFacet(*this, vertices, facets[index], static_cast<int32_t>(index), z, segments, facetSegments);
}

void StlDuvire::instrectFace(const Point3i& p, Point3i a, Point3i b, int64_t z, Segment& segment)
{
    // p.z < a.z holds exactly when the lone vertex is below, so crossing always gets the lower end
    // first.
    if (p.z < a.z) {
        segment.start = crossing(p, a, z);
        segment.end = crossing(p, b, z);
    } else {
        segment.start = crossing(a, p, z);
        segment.end = crossing(b, p, z);
    }
}

void StlDuvire::generatePolygons(const std::vector<TriFacet>& facets, const std::vector<Segment>& segments,
                                 const std::vector<int32_t>& facetSegments, Paths& paths)
{
    std::vector<bool> visited(segments.size(), false);
    std::vector<Chain> open;
    Chain chain;
    for (size_t s = 0; s < segments.size(); ++s) {
        if (visited[s])
            continue;
        chain.clear();
        int32_t current = static_cast<int32_t>(s);
        bool walking = true;
        // A contour can only continue into an adjacent facet's segment, and does so when that
        // segment starts where the current one ends.
        while (walking) {
            chain.push_back(current);
            visited[static_cast<size_t>(current)] = true;
            const Segment& c = segments[static_cast<size_t>(current)];
            const TriFacet& facet = facets[static_cast<size_t>(c.facet)];
            bool moved = false, closed = false;
            for (int slot = 0; slot < 3 && !moved && !closed; ++slot) {
                const int32_t neighbour = facet.adjacents[slot];
                if (neighbour == kNoAdjacent)
                    continue;
                const int32_t next = facetSegments[static_cast<size_t>(neighbour)];
                if (next < 0 || segments[static_cast<size_t>(next)].start != c.end)
                    continue;
                // An unvisited continuation extends the chain; reaching the chain's own first
                // segment closes it, and a closing makePolygon rejects leaves the other slots to
                // be tried before the chain is handed over as open.
                if (!visited[static_cast<size_t>(next)]) {
                    current = next;
                    moved = true;
                } else if (next == chain.front() && makePolygon(segments, chain, paths)) {
                    chain.clear();
                    closed = true;
                }
            }
            // The walk also stops at a segment of an earlier chain, which leaves this chain open.
            walking = moved;
        }
        if (!chain.empty())
            open.push_back(chain);
    }
    connectUnclosedPaths(segments, open, paths);
}

bool StlDuvire::makePolygon(const std::vector<Segment>& segments, const Chain& chain, Paths& paths)
{
    if (chain.empty())
        return false;
    Path path;
    path.reserve(chain.size() + 1);
    // The first start, then each end with exact repeats skipped; in a closed chain the last end
    // equals the first start.
    path.push_back(segments[static_cast<size_t>(chain.front())].start);
    for (int32_t index : chain) {
        const IntPoint& end = segments[static_cast<size_t>(index)].end;
        if (end != path.back())
            path.push_back(end);
    }
    // Fewer than three distinct consecutive points enclose no area, so the chain stays unclosed.
    if (path.size() < 3)
        return false;
    Polygon::optimizePolygon(path, kSimplifyTolerance, kSimplifyMinDistance);
    paths.push_back(std::move(path));
    return true;
}

void StlDuvire::connectUnclosedPaths(const std::vector<Segment>& segments, std::vector<Chain>& chains, Paths& paths)
{
    const size_t pathsBefore = paths.size();
    const size_t count = chains.size();
    auto startOf = [&](size_t c) { return segments[static_cast<size_t>(chains[c].front())].start; };
    auto endOf = [&](size_t c) { return segments[static_cast<size_t>(chains[c].back())].end; };
    std::vector<bool> taken;
    std::deque<ChainRef> order;
    // Pass 0 joins only exactly equal ends, pass 1 also ends under 50 um apart; chains closed in
    // pass 0 are empty by pass 1 and skipped.
    for (int pass = 0; pass < 2; ++pass) {
        auto same = [pass](const IntPoint& a, const IntPoint& b) {
            if (pass == 0)
                return a == b;
            const int64_t dx = a.X - b.X, dy = a.Y - b.Y;
            return dx * dx + dy * dy < kJoinDistance2;
        };
        // taken marks chains held by a group that has not closed yet; they stay out of reach for
        // the rest of this pass and are freed for the next.
        taken.assign(count, false);
        for (size_t g = 0; g < count; ++g) {
            if (chains[g].empty() || taken[g])
                continue;
            order.clear();
            order.push_back(ChainRef{static_cast<int32_t>(g), false});
            IntPoint S = startOf(g), E = endOf(g);
            if (same(S, E)) {
                makePolygon(segments, chains, order, paths);
                continue;
            }
            // Only later chains are scanned; each earlier one has already had its turn as a group
            // start.
            size_t u = g + 1;
            while (u < count) {
                if (chains[u].empty() || taken[u]) {
                    ++u;
                    continue;
                }
                const int32_t ui = static_cast<int32_t>(u);
                bool added = true;
                // A chain is fitted to the group's start S or end E, reversed when the wrong end
                // meets: a chain whose start meets S is walked backwards and its end becomes the
                // new S.
                if (same(endOf(u), S)) {
                    order.push_front(ChainRef{ui, false});
                    S = startOf(u);
                } else if (same(startOf(u), S)) {
                    order.push_front(ChainRef{ui, true});
                    S = endOf(u);
                } else if (same(startOf(u), E)) {
                    order.push_back(ChainRef{ui, false});
                    E = endOf(u);
                } else if (same(endOf(u), E)) {
                    order.push_back(ChainRef{ui, true});
                    E = startOf(u);
                } else {
                    added = false;
                }
                if (!added) {
                    ++u;
                    continue;
                }
                taken[u] = true;
                if (same(S, E)) {
                    makePolygon(segments, chains, order, paths);
                    break;
                }
                // After each addition the scan restarts, since the new S or E may match a chain
                // already passed over.
                u = g + 1;
            }
        }
    }
    // Chains walked backwards may have closed contours the wrong way round.
    if (paths.size() > pathsBefore)
        PolyOrderFix().fixPointOrder(paths);
}

bool StlDuvire::makePolygon(const std::vector<Segment>& segments, std::vector<Chain>& chains,
                            const std::deque<ChainRef>& order, Paths& paths)
{
    if (order.empty())
        return false;
    auto seg = [&](int32_t index) -> const Segment& { return segments[static_cast<size_t>(index)]; };
    Path path;
    const ChainRef& first = order.front();
    const Chain& firstChain = chains[static_cast<size_t>(first.chain)];
    // A reversed chain starts at its last segment's end and then appends segment starts from last
    // to first, tracing the same points backwards.
    path.push_back(first.reversed ? seg(firstChain.back()).end : seg(firstChain.front()).start);
    auto append = [&path](const IntPoint& p) {
        // Only exact repeats are skipped, so ends joined within 50 um in pass 1 both stay in the
        // path.
        if (p != path.back())
            path.push_back(p);
    };
    for (const ChainRef& ref : order) {
        const Chain& chain = chains[static_cast<size_t>(ref.chain)];
        if (!ref.reversed) {
            for (int32_t index : chain)
                append(seg(index).end);
        } else {
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                append(seg(*it).start);
        }
    }
    if (path.size() < 3)
        return false;
    Polygon::optimizePolygon(path, kSimplifyTolerance, kSimplifyMinDistance);
    paths.push_back(std::move(path));
    // Chains are emptied only when a polygon is made, which is how later groups and passes skip
    // them; a rejected group keeps its chains.
    for (const ChainRef& ref : order)
        chains[static_cast<size_t>(ref.chain)].clear();
    return true;
}

} // namespace support
