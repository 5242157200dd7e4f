#include "MeshSlicer.h"

#include <algorithm>
#include <cmath>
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

// Positive for a mesh whose faces face outwards.
double signedVolume(const zqmesh::Mesh& mesh)
{
    const auto& v = mesh.m_vertices;
    const auto& idx = mesh.m_indices;
    double sum = 0.0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const zqmesh::Vector3& a = v[idx[t]];
        const zqmesh::Vector3& b = v[idx[t + 1]];
        const zqmesh::Vector3& c = v[idx[t + 2]];
        sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
               double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
               double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
    }
    return sum / 6.0;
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

// End 2c of the open chains is chain c's start, 2c + 1 its end.
const IntPoint& endPoint(const std::vector<Chain>& open, uint32_t e)
{
    return e & 1 ? open[e >> 1].pts.back() : open[e >> 1].pts.front();
}

// A possible join of two chain ends.
struct Candidate {
    double gap;
    bool turns;  // joins two starts or two ends: one chain runs backwards
    uint32_t a, b;
    // Nearest first; at a tie, a join that keeps both chains' direction first.
    bool operator<(const Candidate& y) const
    {
        if (gap != y.gap) return gap < y.gap;
        if (turns != y.turns) return !turns;
        return a != y.a ? a < y.a : b < y.b;
    }
};

// The path through the chains from end `in` on: into each chain at one end, out at the
// other, on to that end's mate, until the mates run out (an open outline) or lead back to
// `in` (a loop, its last point not repeated). It runs the way most of its length ran.
Path walkChains(const std::vector<Chain>& open, const std::vector<uint32_t>& mate, uint32_t in,
                std::vector<char>& emitted)
{
    constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    const uint32_t first = in;
    Path loop;
    double forward = 0.0;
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
    } while (in != kNone && in != first);
    if (loop.size() > 1 && loop.back() == loop.front()) loop.pop_back();
    if (forward < 0.0) std::reverse(loop.begin(), loop.end());
    return loop;
}

// Outlines the settings leave open would leave their layer without its part, so they are
// closed beyond them, nearest gap first as within them (with mending on, ends of different
// outlines join too), the way that stays inside the cut: an outline closes straight across
// its gaps, which lie inside the model where it is convex; a hole (a loop running clockwise)
// closes round each gap by a half circle on the gap as diameter, bulging into the solid, so
// that where the hole is convex the missing piece of its wall lies within it and the hole
// never shrinks into the air it had.
void closeBeyondSettings(const std::vector<Chain>& open, const OpenPolyFix& fix,
                         const std::vector<uint32_t>& mate, const std::vector<uint32_t>& freeEnds,
                         Paths& out)
{
    constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    // Each open outline as one path with its solid on the left.
    Paths paths;
    {
        std::vector<char> emitted(open.size(), 0);
        for (uint32_t e : freeEnds)
            if (!emitted[e >> 1]) paths.push_back(walkChains(open, mate, e, emitted));
    }
    const uint32_t m = uint32_t(paths.size());
    // Candidate joins, end of i to start of j: each end's few nearest starts and its own
    // (pairwise gaps cost m^2: beyond a few thousand outlines, or with mending off, only its
    // own).
    std::vector<Candidate> candidates;
    const bool join = fix.enable && m <= 3000;
    constexpr size_t kNearest = 8;
    std::vector<std::pair<double, uint32_t>> near;
    for (uint32_t i = 0; i < m; ++i) {
        near.clear();
        for (uint32_t j = join ? 0 : i; j < (join ? m : i + 1); ++j)
            near.emplace_back(dist(paths[i].back(), paths[j].front()), j);
        const size_t keep = std::min(kNearest, near.size());
        std::partial_sort(near.begin(), near.begin() + long(keep), near.end());
        near.resize(keep);
        if (std::none_of(near.begin(), near.end(), [&](const auto& x) { return x.second == i; }))
            near.emplace_back(dist(paths[i].back(), paths[i].front()), i);
        for (const auto& [gap, j] : near) candidates.push_back({gap, false, i, j});
    }
    std::sort(candidates.begin(), candidates.end());
    std::vector<uint32_t> next(m, kNone), prev(m, kNone);
    for (const Candidate& c : candidates) {
        if (next[c.a] != kNone || prev[c.b] != kNone) continue;
        next[c.a] = c.b;
        prev[c.b] = c.a;
    }
    // The outlines in their joined order; a run whose end found no start free closes across
    // its own last gap.
    std::vector<char> done(m, 0);
    auto emit = [&](uint32_t from) {
        Path loop;
        std::vector<size_t> gaps;  // edge i runs from point i to point i + 1 (the last to the first)
        uint32_t i = from;
        do {
            done[i] = 1;
            if (!loop.empty() && loop.back() != paths[i].front()) gaps.push_back(loop.size() - 1);
            for (const IntPoint& p : paths[i])
                if (loop.empty() || loop.back() != p) loop.push_back(p);
            i = next[i];
        } while (i != kNone && i != from);
        if (loop.size() > 1 && loop.back() == loop.front()) loop.pop_back();
        else gaps.push_back(loop.size() - 1);
        if (loop.size() < 3) return;
        if (!ClipperLib::Orientation(loop)) {
            Path round;
            round.reserve(loop.size());
            size_t g = 0;
            for (size_t k = 0; k < loop.size(); ++k) {
                round.push_back(loop[k]);
                if (g == gaps.size() || gaps[g] != k) continue;
                ++g;
                const IntPoint& p = loop[k];
                const IntPoint& q = loop[(k + 1) % loop.size()];
                const double len = dist(p, q), r = len / 2.0;
                if (r < 1.0) continue;
                const double ux = double(q.X - p.X) / len, uy = double(q.Y - p.Y) / len;
                const double mx = (double(p.X) + double(q.X)) / 2.0, my = (double(p.Y) + double(q.Y)) / 2.0;
                // From p to q on the left of p -> q (the solid's side), a point every
                // millimetre or so.
                const int steps = std::clamp(int(std::ceil(M_PI * r / kScale)), 4, 64);
                for (int s = 1; s < steps; ++s) {
                    const double a = M_PI * s / steps;
                    round.emplace_back(ClipperLib::cInt(std::llround(mx - ux * r * std::cos(a) - uy * r * std::sin(a))),
                                       ClipperLib::cInt(std::llround(my - uy * r * std::cos(a) + ux * r * std::sin(a))));
                }
            }
            loop.swap(round);
        }
        out.push_back(std::move(loop));
    };
    for (uint32_t i = 0; i < m; ++i)
        if (!done[i] && prev[i] == kNone) emit(i);
    for (uint32_t i = 0; i < m; ++i)
        if (!done[i]) emit(i);
}

// Joins the open chains at their ends into loops, either way round: a run of faces turned
// inside out cuts to a chain running backwards, whose ends meet its neighbours' ends rather
// than their starts. Ends that meet exactly join first (plain chaining, whatever `fix` says),
// then, nearest gap first, ends within maxGapDist: of two outlines only when mending is on,
// of one outline (a chain, or chains joined already) onto itself when its gap is at most
// maxGapRatio of its length. A loop runs the way most of its length ran. An outline still
// open is closed beyond the settings (closeBeyondSettings) and counted in `forced`.
void mendOpenChains(std::vector<Chain>& open, const OpenPolyFix& fix, Paths& out, size_t& forced)
{
    const size_t k = open.size();
    const double maxGap = fix.maxGapDist * kScale;
    auto at = [&](uint32_t e) -> const IntPoint& { return endPoint(open, e); };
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
    std::sort(candidates.begin(), candidates.end());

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
    for (uint32_t first = 0; first < k; ++first) {
        if (emitted[first] || !closed[find(first)]) continue;
        // In at the start of the first chain, out at its end, on to the end's mate.
        Path loop = walkChains(open, mate, 2 * first, emitted);
        if (loop.size() >= 3) out.push_back(std::move(loop));
    }
    // The outlines left open, by their free ends.
    std::vector<uint32_t> freeEnds;
    for (uint32_t e = 0; e < 2 * k; ++e)
        if (mate[e] == kNone) freeEnds.push_back(e);
    for (uint32_t c = 0; c < k; ++c)
        if (find(c) == c && !closed[c]) ++forced;
    if (!freeEnds.empty()) closeBeyondSettings(open, fix, mate, freeEnds, out);
}

} // namespace

Paths chainSegments(const std::vector<CutSegment>& segments, const OpenPolyFix& fix, size_t* forced)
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
    size_t beyond = 0;
    if (!open.empty()) mendOpenChains(open, fix, loops, beyond);
    if (forced) *forced += beyond;
    return loops;
}

std::vector<Paths> sliceMesh(const zqmesh::Mesh& mesh, const std::vector<double>& zs,
                             const OpenPolyFix& fix, double tolerance, unsigned threads,
                             std::vector<size_t>* forced)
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
    // A mesh turned inside out as a whole would cut to clockwise loops: its segments are
    // turned, so its solid is still on their left (closing open outlines depends on it).
    const bool inverted = signedVolume(mesh) < 0.0;
    if (forced) forced->assign(zs.size(), 0);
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
            if (haveUp && haveDown) segs.push_back(inverted ? CutSegment{up, down} : CutSegment{down, up});
        }
        Paths loops = chainSegments(segs, fix, forced ? &(*forced)[p] : nullptr);
        for (Path& loop : loops) simplifyClosed(loop, tol);
        result[p] = std::move(loops);
    });
    return result;
}

} // namespace dezeduri
