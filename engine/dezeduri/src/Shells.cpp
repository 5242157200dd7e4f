#include "Shells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace dezeduri {

namespace {

// Shortens an open path by `trimMm` at both ends; false when nothing is left.
bool trimEnds(WidthPath& p, double trimMm)
{
    if (p.closed || trimMm <= 0.0) return p.pts.size() >= 2;
    auto cut = [&](bool front) {
        double left = trimMm * kScale;
        while (p.pts.size() >= 2) {
            const size_t a = front ? 0 : p.pts.size() - 1;
            const size_t b = front ? 1 : p.pts.size() - 2;
            const double len = dist(p.pts[a], p.pts[b]);
            if (len > left) {
                const double f = left / len;
                p.pts[a] = IntPoint(p.pts[a].X + cInt(std::llround(f * double(p.pts[b].X - p.pts[a].X))),
                                    p.pts[a].Y + cInt(std::llround(f * double(p.pts[b].Y - p.pts[a].Y))));
                p.widths[a] = p.widths[a] + f * (p.widths[b] - p.widths[a]);
                return true;
            }
            left -= len;
            p.pts.erase(p.pts.begin() + long(a));
            p.widths.erase(p.widths.begin() + long(a));
        }
        return false;
    };
    if (lengthMm(p.pts, false) <= 2.0 * trimMm) return false;
    return cut(true) && cut(false) && p.pts.size() >= 2;
}

} // namespace

bool plainInset(const Paths& region, const Paths& inside, double beadMm)
{
    // Where the inset is plain, each of its contours runs along the region's edges moved in by
    // `bead`, one edge after the other in the region's order and direction, corner for corner,
    // one contour for each of the region's. Growing such an inset back by `bead` moves every
    // edge back onto its own line: the region again, to within the rounding. A part too narrow
    // for the bead, a neck, a lost hole, a merged gap or an edge swallowed by its neighbours
    // breaks that correspondence; so does a corner sharp enough for the offsets to square off
    // (miter limit 2: a turn past 120 degrees).
    if (region.size() != inside.size() || region.empty()) return false;
    // Every corner within the miter limit (at the limit, rounding decides: keep clear of it):
    // 1 + cos(turn) >= 0.51. Outlines with sharp corners are common and fail here at once.
    for (const Path& c : region) {
        const size_t n = c.size();
        if (n < 3) return false;
        for (size_t j = 0; j < n; ++j) {
            const IntPoint& a = c[(j + n - 1) % n];
            const IntPoint& b = c[j];
            const IntPoint& e = c[(j + 1) % n];
            const double ux = double(b.X - a.X), uy = double(b.Y - a.Y), vx = double(e.X - b.X), vy = double(e.Y - b.Y);
            const double dot = ux * vx + uy * vy;
            if (dot < 0.0 && dot * dot > 0.49 * 0.49 * (ux * ux + uy * uy) * (vx * vx + vy * vy)) return false;
        }
    }
    // Unit normals of the region's edges, to their right (out of the region), and the corner
    // where each contour's walk starts: the sharpest, where its moved point is best defined.
    std::vector<std::pair<double, double>> normals;
    std::vector<size_t> firsts(region.size());
    std::vector<double> sharpest(region.size(), -1.0);
    for (size_t ci = 0; ci < region.size(); ++ci) {
        const Path& c = region[ci];
        const size_t n = c.size();
        const size_t base = normals.size();
        for (size_t j = 0; j < n; ++j) {
            const IntPoint& a = c[j];
            const IntPoint& b = c[(j + 1) % n];
            const double len = dist(a, b);
            if (len <= 0.0) return false;
            normals.emplace_back(double(b.Y - a.Y) / len, -double(b.X - a.X) / len);
        }
        for (size_t j = 0; j < n; ++j) {
            const auto& [ix, iy] = normals[base + (j + n - 1) % n];
            const auto& [jx, jy] = normals[base + j];
            const double sine = std::fabs(ix * jy - iy * jx);
            if (sine > sharpest[ci]) sharpest[ci] = sine, firsts[ci] = j;
        }
    }
    const double d = -beadMm * kScale;
    // Units off a moved edge's line: the points are rounded, and the union that resolves a
    // corner meets two rounded edges.
    constexpr double kTolerance = 3.0;
    struct Vertex {
        IntPoint p;
        uint32_t contour;
        uint32_t index;
    };
    std::vector<Vertex> vertices;
    vertices.reserve(normals.size());
    for (uint32_t c = 0; c < inside.size(); ++c)
        for (uint32_t k = 0; k < inside[c].size(); ++k) vertices.push_back({inside[c][k], c, k});
    if (vertices.size() != normals.size()) return false;
    std::sort(vertices.begin(), vertices.end(), [](const Vertex& a, const Vertex& b) {
        return a.p.X != b.p.X ? a.p.X < b.p.X : a.p.Y < b.p.Y;
    });
    std::vector<char> used(inside.size(), 0);
    size_t base = 0;
    for (size_t ci = 0; ci < region.size(); base += region[ci].size(), ++ci) {
        const Path& c = region[ci];
        const size_t n = c.size();
        const auto* nm = normals.data() + base;
        // Inside vertex q for the region's corner j: on both moved edges' lines.
        auto onCorner = [&](const IntPoint& q, size_t j) {
            const size_t i = (j + n - 1) % n;
            const double qx = double(q.X - c[j].X), qy = double(q.Y - c[j].Y);
            return std::fabs(qx * nm[i].first + qy * nm[i].second - d) <= kTolerance &&
                   std::fabs(qx * nm[j].first + qy * nm[j].second - d) <= kTolerance;
        };
        const size_t first = firsts[ci], i0 = (first + n - 1) % n;
        const double r = 1.0 + nm[i0].first * nm[first].first + nm[i0].second * nm[first].second;
        const double px = double(c[first].X) + (nm[i0].first + nm[first].first) * d / r;
        const double py = double(c[first].Y) + (nm[i0].second + nm[first].second) * d / r;
        const double reach = kTolerance * (1.0 + 2.0 / std::max(sharpest[ci], 1e-3));
        auto it = std::lower_bound(vertices.begin(), vertices.end(), px - reach,
                                   [](const Vertex& v, double x) { return double(v.p.X) < x; });
        bool matched = false;
        for (; it != vertices.end() && double(it->p.X) <= px + reach && !matched; ++it) {
            if (used[it->contour] || std::fabs(double(it->p.Y) - py) > reach || !onCorner(it->p, first)) continue;
            const Path& q = inside[it->contour];
            if (q.size() != n) continue;
            bool all = true;
            for (size_t t = 0; t < n && all; ++t) {
                const size_t j = (first + t) % n;
                const IntPoint& a = q[(it->index + t) % n];
                const IntPoint& b = q[(it->index + t + 1) % n];
                // On its corner, and the edge to the next one runs the region's edge's way.
                all = onCorner(a, j) && double(b.X - a.X) * double(c[(j + 1) % n].X - c[j].X) +
                                                double(b.Y - a.Y) * double(c[(j + 1) % n].Y - c[j].Y) > 0.0;
            }
            if (all) used[it->contour] = 1, matched = true;
        }
        if (!matched) return false;
    }
    return true;
}

Paths uncovered(const Paths& region, const Paths& inside, double beadMm, double leastMm2)
{
    const Paths covered = offset(inside, beadMm);
    // Where the inset grown back covers (nearly) all, there is no narrow part to look for.
    if (areaMm2(region) - areaMm2(covered) < leastMm2) return {};
    return difference(region, covered);
}

Paths wallPieces(const Paths& narrow, double minWidth, double minArea)
{
    // Slivers the offsets leave along a curved outline are no wall: only parts with some
    // area and, on average, at least half the least width count.
    Paths walls;
    for (Paths& piece : islands(narrow)) {
        const double area = areaMm2(piece);
        double perimeter = 0.0;
        for (const Path& c : piece) perimeter += lengthMm(c, true);
        if (area >= minArea && 2.0 * area / std::max(1e-9, perimeter) >= minWidth / 2.0)
            walls.insert(walls.end(), piece.begin(), piece.end());
    }
    return walls;
}

std::vector<WidthPath> thinLines(const Paths& region, double minWidth, double maxSingle, double trim)
{
    std::vector<WidthPath> out;
    std::vector<WidthPath> lines;
    for (const Paths& piece : islands(region)) {
        // Narrow parts are at most about twice the widest single line wide.
        std::vector<WidthPath> found = centreLines(piece, minWidth, 2.5 * maxSingle);
        // Lines that would cover much less than the piece (a round blob's axis is a knot of
        // short spokes) give way to one loop.
        double covers = 0.0, length = 0.0, widest = 0.0;
        for (const WidthPath& f : found)
            for (size_t k = 0; k + 1 < f.pts.size() + (f.closed ? 1 : 0); ++k) {
                const size_t j = (k + 1) % f.pts.size();
                const double len = dist(f.pts[k], f.pts[j]) / kScale;
                covers += len * (f.widths[k] + f.widths[j]) / 2.0;
                length += len;
                widest = std::max({widest, f.widths[k], f.widths[j]});
            }
        if (covers < 0.5 * areaMm2(piece) || length < 2.0 * widest) found.clear();
        if (found.empty()) {
            // A round blob's axis is a point: one loop halfway in, as wide as the blob's
            // mean half-width, covers it.
            const double area = areaMm2(piece);
            double perimeter = 0.0;
            for (const Path& c : piece) perimeter += lengthMm(c, true);
            // Only a compact piece is a blob (a disc has P^2 / A = 4 pi); a long thin one just
            // is too thin.
            const double r = perimeter > 0.0 ? 2.0 * area / perimeter : 0.0;
            if (2.0 * r < minWidth || perimeter * perimeter > 25.0 * area) continue;
            for (Path& loop : offset(piece, -r / 2.0)) {
                WidthPath wp;
                wp.pts = std::move(loop);
                wp.widths.assign(wp.pts.size(), r);
                wp.closed = true;
                out.push_back(std::move(wp));
            }
            continue;
        }
        for (WidthPath& f : found) lines.push_back(std::move(f));
    }
    for (WidthPath& c : lines) {
        // Runs of one class: single lines, or pairs of half-width lines.
        const size_t n = c.pts.size();
        size_t i = 0;
        while (i < n) {
            const bool wide = c.widths[i] > maxSingle;
            WidthPath run;
            run.closed = false;
            size_t j = i;
            while (j < n && (c.widths[j] > maxSingle) == wide) {
                run.pts.push_back(c.pts[j]);
                run.widths.push_back(c.widths[j]);
                ++j;
            }
            // Neighbouring runs share their end point, so a line has no gap where its class
            // changes.
            if (j < n) {
                run.pts.push_back(c.pts[j]);
                run.widths.push_back(c.widths[j]);
            }
            const bool whole = i == 0 && j == n && c.closed;
            i = j;
            if (run.pts.size() < 2) continue;
            if (!wide) {
                run.closed = whole;
                if (whole || trimEnds(run, trim)) out.push_back(std::move(run));
                continue;
            }
            // The run's width, weighted by length.
            double mean = 0.0, total = 0.0;
            for (size_t k = 0; k + 1 < run.pts.size(); ++k) {
                const double len = dist(run.pts[k], run.pts[k + 1]);
                mean += len * (run.widths[k] + run.widths[k + 1]) / 2.0;
                total += len;
            }
            mean = total > 0.0 ? mean / total : run.widths.front();
            for (Path& loop : offsetLines(Paths{run.pts}, mean / 4.0, whole)) {
                WidthPath half;
                half.pts = std::move(loop);
                half.widths.assign(half.pts.size(), mean / 2.0);
                half.closed = true;
                out.push_back(std::move(half));
            }
        }
    }
    return out;
}

namespace {

ShellSet computeShells(const Paths& island, const ShellParams& p)
{
    ShellSet set;
    Paths region = island;
    for (int k = 0; k < p.count && !region.empty(); ++k) {
        const double bead = k == 0 ? p.width : p.innerSpacing;
        // What is left inside a whole bead, the loop's centre half a bead out from it, and
        // what that loop covers; the rest of this depth is too narrow for two beads. A piece
        // of the inside thinner than the least wall on average goes to the wall lines too,
        // together with the beads that would border it.
        Paths inside = offset(region, -bead);
        {
            const double least = p.minThin * kScale;
            inside.erase(std::remove_if(inside.begin(), inside.end(),
                                        [&](const Path& c) {
                                            const double a = ClipperLib::Area(c);
                                            const double len = lengthMm(c, true) * kScale;
                                            return a > 0.0 && len > 0.0 && 2.0 * a / len < least;
                                        }),
                         inside.end());
        }
        Paths loops = offset(inside, bead / 2.0);
        if (k > 0 && p.minInnerArea > 0.0) {
            // Outer contours of loops enclosing too little go, and so does what they enclose.
            Paths dropped;
            const double least = p.minInnerArea * kScale * kScale;
            for (const Path& loop : loops) {
                const double a = ClipperLib::Area(loop);
                if (a > 0.0 && a < least) dropped.push_back(loop);
            }
            if (!dropped.empty()) {
                inside = difference(inside, dropped);
                loops = difference(loops, dropped);
            }
        }
        // A plain inset grows back into the whole region: no narrow part to look for.
        const bool plain = plainInset(region, inside, bead);
        set.plain = (k == 0 || set.plain) && plain;
        const Paths narrow = plain ? Paths() : uncovered(region, inside, bead, p.minThin * p.width);
        if (!narrow.empty()) {
            const Paths walls = wallPieces(narrow, p.minThin, p.minThin * p.width);
            for (WidthPath& w : thinLines(walls, p.minThin, p.maxSingle, p.trim))
                set.thin.push_back(ThinLine{std::move(w), k});
        }
        set.loops.push_back(std::move(loops));
        region = std::move(inside);
    }
    set.inner = std::move(region);
    return set;
}


// Layers of upright walls cut to the very same outline; their shells are worked out once.
// The result depends on the outline and the parameters only, so which thread fills the memo
// changes nothing in the output.
class ShellMemo {
public:
    bool find(uint64_t key, const Paths& island, const ShellParams& p, ShellSet& out)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& e : m_entries)
            if (e.key == key && same(e.params, p) && e.island == island) {
                out = e.shells;
                return true;
            }
        return false;
    }
    void add(uint64_t key, const Paths& island, const ShellParams& p, const ShellSet& shells)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_entries.size() >= 64) m_entries.erase(m_entries.begin());
        m_entries.push_back(Entry{key, island, p, shells});
    }

private:
    struct Entry {
        uint64_t key;
        Paths island;
        ShellParams params;
        ShellSet shells;
    };
    static bool same(const ShellParams& a, const ShellParams& b)
    {
        return a.count == b.count && a.width == b.width && a.innerSpacing == b.innerSpacing &&
               a.minThin == b.minThin && a.maxSingle == b.maxSingle && a.trim == b.trim &&
               a.minInnerArea == b.minInnerArea;
    }
    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

uint64_t outlineKey(const Paths& island)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (const Path& path : island) {
        h = (h ^ path.size()) * 0x100000001b3ull;
        for (const IntPoint& q : path) {
            h = (h ^ uint64_t(q.X)) * 0x100000001b3ull;
            h = (h ^ uint64_t(q.Y)) * 0x100000001b3ull;
        }
    }
    return h;
}

} // namespace

ShellSet makeShells(const Paths& island, const ShellParams& p)
{
    static ShellMemo memo;
    const uint64_t key = outlineKey(island);
    ShellSet shells;
    if (memo.find(key, island, p, shells)) return shells;
    shells = computeShells(island, p);
    memo.add(key, island, p, shells);
    return shells;
}

} // namespace dezeduri
