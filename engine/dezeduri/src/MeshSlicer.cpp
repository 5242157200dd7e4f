#include "MeshSlicer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "Parallel.h"

namespace dezeduri {

namespace {

struct PointHash {
    size_t operator()(uint64_t k) const
    {
        // splitmix64 finaliser: grid points differ in few low bits, so mix them well.
        k += 0x9e3779b97f4a7c15ull;
        k = (k ^ (k >> 30)) * 0xbf58476d1ce4e5b9ull;
        k = (k ^ (k >> 27)) * 0x94d049bb133111ebull;
        return static_cast<size_t>(k ^ (k >> 31));
    }
};

uint64_t key(const IntPoint& p)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(p.X)) << 32) |
           static_cast<uint32_t>(p.Y);
}

struct Chain {
    Path pts;
    bool closed = false;
};

// Point key -> first segment starting there: open addressing with linear probing in a table
// of at least twice the entries (a slot is free while its value is kNoSlot).
class StartTable {
public:
    static constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();
    explicit StartTable(size_t entries)
    {
        size_t cap = 16;
        while (cap < entries * 2) cap *= 2;
        mask = cap - 1;
        keys.resize(cap);
        values.assign(cap, kNoSlot);
    }
    // The value slot of k, claimed for it when free.
    uint32_t& slot(uint64_t k)
    {
        size_t i = PointHash()(k) & mask;
        while (values[i] != kNoSlot && keys[i] != k) i = (i + 1) & mask;
        keys[i] = k;
        return values[i];
    }
    uint32_t find(uint64_t k) const
    {
        for (size_t i = PointHash()(k) & mask;; i = (i + 1) & mask) {
            if (values[i] == kNoSlot) return kNoSlot;
            if (keys[i] == k) return values[i];
        }
    }

private:
    size_t mask = 0;
    std::vector<uint64_t> keys;
    std::vector<uint32_t> values;
};

// Joins the open chains at their ends into loops, either way round: a run of faces turned
// inside out cuts to a chain running backwards, whose ends meet its neighbours' ends rather
// than their starts. Ends that meet exactly join first (plain chaining, whatever `fix` says),
// then, nearest gap first, ends within maxGapDist: of two outlines only when mending is on,
// of one outline (a chain, or chains joined already) onto itself when its gap is at most
// maxGapRatio of its length. A loop runs the way most of its length ran; an outline that
// does not close is dropped and counted.
void mendOpenChains(std::vector<Chain>& open, const OpenPolyFix& fix, Paths& out, size_t& dropped)
{
    const size_t k = open.size();
    const double maxGap = fix.maxGapDist * kScale;
    // End 2c is chain c's start, 2c + 1 its end.
    auto at = [&](uint32_t e) -> const IntPoint& { return e & 1 ? open[e >> 1].pts.back() : open[e >> 1].pts.front(); };
    struct Candidate {
        double gap;
        bool turns;  // joins two starts or two ends: one chain runs backwards
        uint32_t a, b;
    };
    std::vector<Candidate> candidates;
    // Pairwise gaps cost k^2; a layer with thousands of open chains is beyond mending and
    // only gets its exact joins.
    if (k <= 3000 && maxGap > 0.0) {
        for (uint32_t a = 0; a < 2 * k; ++a)
            for (uint32_t b = a + 1; b < 2 * k; ++b) {
                const double g = dist(at(a), at(b));
                if (g <= maxGap) candidates.push_back({g, (a & 1) == (b & 1), a, b});
            }
    } else {
        std::unordered_map<uint64_t, std::vector<uint32_t>, PointHash> ends;
        for (uint32_t e = 0; e < 2 * k; ++e) ends[key(at(e))].push_back(e);
        for (uint32_t e = 0; e < 2 * k; ++e)
            for (uint32_t f : ends[key(at(e))])
                if (f > e) candidates.push_back({0.0, (e & 1) == (f & 1), e, f});
    }
    // Nearest first; at a tie, a join that keeps both chains' direction first.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        if (x.gap != y.gap) return x.gap < y.gap;
        if (x.turns != y.turns) return !x.turns;
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });

    constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> mate(2 * k, kNone), group(k);
    std::vector<double> groupLen(k);
    std::vector<char> closed(k, 0);
    for (uint32_t c = 0; c < k; ++c) {
        group[c] = c;
        groupLen[c] = lengthMm(open[c].pts, false) * kScale;
    }
    auto find = [&](uint32_t c) {
        while (group[c] != c) c = group[c] = group[group[c]];
        return c;
    };
    for (const Candidate& c : candidates) {
        if (mate[c.a] != kNone || mate[c.b] != kNone) continue;
        const uint32_t ga = find(c.a >> 1), gb = find(c.b >> 1);
        if (c.gap > 0.0 && ga != gb && !fix.enable) continue;
        if (ga == gb) {
            // The group's two free ends: this closes it.
            if (c.gap > 0.0 && c.gap > fix.maxGapRatio * (groupLen[ga] + c.gap)) continue;
            closed[ga] = 1;
        } else {
            group[gb] = ga;
            groupLen[ga] += groupLen[gb] + c.gap;
        }
        mate[c.a] = c.b;
        mate[c.b] = c.a;
    }
    std::vector<char> emitted(k, 0);
    for (uint32_t c = 0; c < k; ++c)
        if (find(c) == c && !closed[c]) ++dropped;
    for (uint32_t first = 0; first < k; ++first) {
        if (emitted[first] || !closed[find(first)]) continue;
        Path loop;
        double forward = 0.0;
        // In at the start of the first chain, out at its end, on to the end's mate.
        uint32_t in = 2 * first;
        do {
            const uint32_t c = in >> 1;
            emitted[c] = 1;
            const Path& pts = open[c].pts;
            const bool backwards = in & 1;
            const double len = lengthMm(pts, false);
            forward += backwards ? -len : len;
            const size_t n = pts.size();
            for (size_t i = 0; i < n; ++i) {
                const IntPoint& p = pts[backwards ? n - 1 - i : i];
                if (loop.empty() || loop.back() != p) loop.push_back(p);
            }
            in = mate[in ^ 1];
        } while (in != kNone && in != 2 * first);
        if (loop.size() > 1 && loop.back() == loop.front()) loop.pop_back();
        if (forward < 0.0) std::reverse(loop.begin(), loop.end());
        if (loop.size() >= 3) out.push_back(std::move(loop));
    }
}

} // namespace

Paths chainSegments(const std::vector<CutSegment>& segments, const OpenPolyFix& fix, size_t* dropped)
{
    const size_t n = segments.size();
    StartTable heads(n);
    constexpr uint32_t kNone = StartTable::kNoSlot;
    std::vector<uint32_t> nextSame(n, kNone);
    std::vector<char> used(n, 0);
    for (size_t i = n; i-- > 0;) {
        const CutSegment& s = segments[i];
        if (s.a == s.b) {
            used[i] = 1;
            continue;
        }
        // Each start keeps its segments in index order: the lowest first.
        uint32_t& head = heads.slot(key(s.a));
        nextSame[i] = head;
        head = static_cast<uint32_t>(i);
    }
    auto takeFrom = [&](const IntPoint& p) -> uint32_t {
        for (uint32_t s = heads.find(key(p)); s != kNone; s = nextSame[s])
            if (!used[s]) return s;
        return kNone;
    };

    Paths loops;
    std::vector<Chain> open;
    for (size_t i = 0; i < n; ++i) {
        if (used[i]) continue;
        used[i] = 1;
        Chain c;
        c.pts.push_back(segments[i].a);
        c.pts.push_back(segments[i].b);
        for (;;) {
            if (c.pts.back() == c.pts.front()) {
                c.closed = true;
                c.pts.pop_back();
                break;
            }
            const uint32_t s = takeFrom(c.pts.back());
            if (s == kNone) break;
            used[s] = 1;
            c.pts.push_back(segments[s].b);
        }
        if (c.closed) {
            if (c.pts.size() >= 3) loops.push_back(std::move(c.pts));
        } else {
            open.push_back(std::move(c));
        }
    }
    size_t lost = 0;
    if (!open.empty()) mendOpenChains(open, fix, loops, lost);
    if (dropped) *dropped += lost;
    return loops;
}

std::vector<Paths> sliceMesh(const zqmesh::Mesh& mesh, const std::vector<double>& zs,
                             const OpenPolyFix& fix, double tolerance, unsigned threads,
                             size_t* dropped)
{
    std::vector<Paths> result(zs.size());
    const auto& v = mesh.m_vertices;
    const auto& idx = mesh.m_indices;
    const size_t triangles = idx.size() / 3;
    if (zs.empty() || triangles == 0) return result;

    // Planes each triangle crosses: a vertex lies above a plane when its z >= the plane's,
    // so a triangle crosses the planes in (zmin, zmax]. Bucket triangles per plane (CSR).
    auto planeRange = [&](size_t t, size_t& first, size_t& last) {
        float lo = v[idx[3 * t]].z, hi = lo;
        for (int k = 1; k < 3; ++k) {
            lo = std::min(lo, v[idx[3 * t + k]].z);
            hi = std::max(hi, v[idx[3 * t + k]].z);
        }
        first = std::upper_bound(zs.begin(), zs.end(), double(lo)) - zs.begin();
        last = std::upper_bound(zs.begin(), zs.end(), double(hi)) - zs.begin();
    };
    // Counted and filled in runs of triangles on all threads; each run writes its own slice
    // of every bucket, so the buckets hold the triangles in mesh order whatever the threads.
    const size_t planes = zs.size();
    const size_t runs = std::min<size_t>(64, (triangles + 4095) / 4096);
    const size_t perRun = (triangles + runs - 1) / runs;
    std::vector<uint32_t> counts(runs * planes, 0);
    parallelFor(runs, threads, [&](size_t r) {
        uint32_t* c = &counts[r * planes];
        for (size_t t = r * perRun, end = std::min(triangles, t + perRun); t < end; ++t) {
            size_t f, l;
            planeRange(t, f, l);
            for (size_t p = f; p < l; ++p) ++c[p];
        }
    });
    std::vector<uint32_t> start(planes + 1, 0);
    for (size_t p = 0; p < planes; ++p) {
        uint32_t at = start[p];
        for (size_t r = 0; r < runs; ++r) {
            const uint32_t c = counts[r * planes + p];
            counts[r * planes + p] = at;  // now where run r's triangles of plane p begin
            at += c;
        }
        start[p + 1] = at;
    }
    std::vector<uint32_t> bucket(start.back());
    parallelFor(runs, threads, [&](size_t r) {
        uint32_t* fill = &counts[r * planes];
        for (size_t t = r * perRun, end = std::min(triangles, t + perRun); t < end; ++t) {
            size_t f, l;
            planeRange(t, f, l);
            for (size_t p = f; p < l; ++p) bucket[fill[p]++] = static_cast<uint32_t>(t);
        }
    });

    const double tol = tolerance * kScale;
    std::vector<size_t> lost(zs.size(), 0);
    parallelFor(zs.size(), threads, [&](size_t p) {
        const double z = zs[p];
        std::vector<CutSegment> segs;
        segs.reserve(start[p + 1] - start[p]);
        for (uint32_t k = start[p]; k < start[p + 1]; ++k) {
            const uint32_t t = bucket[k];
            const zqmesh::Vector3* tri[3] = {&v[idx[3 * t]], &v[idx[3 * t + 1]],
                                             &v[idx[3 * t + 2]]};
            // Walking the face's edges in vertex order, the cut runs from the edge that goes
            // down through the plane to the edge that comes back up: for an outward-facing
            // face that keeps the solid on the left. The crossing point is computed from the
            // lower end of its edge, so both faces of a shared edge get the same bits.
            IntPoint up, down;
            bool haveUp = false, haveDown = false;
            for (int e = 0; e < 3; ++e) {
                const zqmesh::Vector3& p0 = *tri[e];
                const zqmesh::Vector3& p1 = *tri[(e + 1) % 3];
                const bool a0 = p0.z >= z, a1 = p1.z >= z;
                if (a0 == a1) continue;
                const zqmesh::Vector3& lo = a0 ? p1 : p0;
                const zqmesh::Vector3& hi = a0 ? p0 : p1;
                const double t01 = (z - lo.z) / (double(hi.z) - lo.z);
                const IntPoint at(toUnits(lo.x + t01 * (double(hi.x) - lo.x)),
                                  toUnits(lo.y + t01 * (double(hi.y) - lo.y)));
                if (a0) {
                    down = at;
                    haveDown = true;
                } else {
                    up = at;
                    haveUp = true;
                }
            }
            if (haveUp && haveDown) segs.push_back({down, up});
        }
        Paths loops = chainSegments(segs, fix, &lost[p]);
        for (Path& loop : loops) simplifyClosed(loop, tol);
        result[p] = std::move(loops);
    });
    if (dropped)
        for (size_t n : lost) *dropped += n;
    return result;
}

} // namespace dezeduri
