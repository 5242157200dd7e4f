#include "Polygons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace dezeduri {

using namespace ClipperLib;

namespace {

Paths boolean(ClipType type, const Paths& a, const Paths& b, PolyFillType fill)
{
    Clipper c;
    c.AddPaths(a, ptSubject, true);
    c.AddPaths(b, ptClip, true);
    Paths out;
    c.Execute(type, out, fill, fill);
    return out;
}

void collectIslands(const PolyNode& node, std::vector<Paths>& out)
{
    for (const PolyNode* child : node.Childs) {
        // Children of the root and of holes are outer boundaries.
        Paths island{child->Contour};
        for (const PolyNode* hole : child->Childs) {
            island.push_back(hole->Contour);
            collectIslands(*hole, out);
        }
        out.push_back(std::move(island));
    }
}

} // namespace

Paths unionNonZero(const Paths& paths) { return boolean(ctUnion, paths, {}, pftNonZero); }
Paths unionEvenOdd(const Paths& paths) { return boolean(ctUnion, paths, {}, pftEvenOdd); }
Paths unionPositive(const Paths& paths) { return boolean(ctUnion, paths, {}, pftPositive); }
Paths unite(const Paths& a, const Paths& b) { return boolean(ctUnion, a, b, pftNonZero); }
namespace {

// Whether the boxes around two regions are apart: then nothing of one touches the other.
bool apart(const Paths& a, const Paths& b)
{
    auto box = [](const Paths& r) {
        cInt b[4] = {std::numeric_limits<cInt>::max(), std::numeric_limits<cInt>::max(),
                     std::numeric_limits<cInt>::min(), std::numeric_limits<cInt>::min()};
        for (const Path& p : r)
            for (const IntPoint& q : p)
                b[0] = std::min(b[0], q.X), b[1] = std::min(b[1], q.Y), b[2] = std::max(b[2], q.X), b[3] = std::max(b[3], q.Y);
        return std::array<cInt, 4>{b[0], b[1], b[2], b[3]};
    };
    const auto x = box(a), y = box(b);
    return x[2] < y[0] || y[2] < x[0] || x[3] < y[1] || y[3] < x[1];
}

} // namespace

Paths difference(const Paths& a, const Paths& b)
{
    if (b.empty() || apart(a, b)) return a;
    return boolean(ctDifference, a, b, pftNonZero);
}
Paths intersection(const Paths& a, const Paths& b)
{
    if (a.empty() || b.empty() || apart(a, b)) return {};
    return boolean(ctIntersection, a, b, pftNonZero);
}

Paths offset(const Paths& region, double deltaMm, bool round)
{
    if (region.empty()) return {};
    ClipperOffset co(2.0, 0.01 * kScale);
    co.AddPaths(region, round ? jtRound : jtMiter, etClosedPolygon);
    Paths out;
    co.Execute(out, deltaMm * kScale);
    return out;
}

Paths offsetLines(const Paths& lines, double deltaMm, bool closed)
{
    if (lines.empty() || !(deltaMm > 0.0)) return {};
    ClipperOffset co(2.0, 0.01 * kScale);
    co.AddPaths(lines, jtMiter, closed ? etClosedLine : etOpenButt);
    Paths out;
    co.Execute(out, deltaMm * kScale);
    return out;
}

Paths opening(const Paths& region, double radiusMm)
{
    // An outline holding less area than a disc of the radius holds no such disc, so
    // shrinking leaves nothing inside it: such outlines (the slivers an opening is mostly
    // asked to clear), with the holes and outlines within them, are dropped before the
    // offsets. (Pieces of a boolean's result share no edge, so no disc straddles two.)
    const double least = M_PI * radiusMm * radiusMm * kScale * kScale;
    std::vector<size_t> small;
    for (size_t i = 0; i < region.size(); ++i) {
        const double a = Area(region[i]);
        if (a > 0.0 && a < least) small.push_back(i);
    }
    if (small.empty()) return offset(offset(region, -radiusMm), radiusMm);
    auto boxOf = [](const Path& p) {
        std::array<cInt, 4> b{p[0].X, p[0].Y, p[0].X, p[0].Y};
        for (const IntPoint& q : p) b = {std::min(b[0], q.X), std::min(b[1], q.Y), std::max(b[2], q.X), std::max(b[3], q.Y)};
        return b;
    };
    std::vector<std::array<cInt, 4>> boxes;
    for (size_t i : small) boxes.push_back(boxOf(region[i]));
    std::vector<char> drop(region.size(), 0);
    for (size_t i : small) drop[i] = 1;
    for (size_t i = 0; i < region.size(); ++i) {
        if (drop[i] || region[i].empty()) continue;
        // Anything within a small outline is smaller still: a hole or an outline inside one.
        const std::array<cInt, 4> b = boxOf(region[i]);
        for (size_t k = 0; k < small.size() && !drop[i]; ++k) {
            const auto& s = boxes[k];
            if (b[0] < s[0] || b[1] < s[1] || b[2] > s[2] || b[3] > s[3]) continue;
            // Inside by its first vertex off the small outline (one touching it stays).
            for (const IntPoint& q : region[i]) {
                const int in = PointInPolygon(q, region[small[k]]);
                if (in == -1) continue;
                drop[i] = in == 1;
                break;
            }
        }
    }
    Paths kept;
    kept.reserve(region.size());
    for (size_t i = 0; i < region.size(); ++i)
        if (!drop[i]) kept.push_back(region[i]);
    return offset(offset(kept, -radiusMm), radiusMm);
}

double areaMm2(const Paths& region)
{
    double a = 0.0;
    for (const Path& p : region) a += Area(p);
    return a / (kScale * kScale);
}

std::vector<Paths> islands(const Paths& region)
{
    std::vector<Paths> out;
    if (region.empty()) return out;
    Clipper c;
    c.AddPaths(region, ptSubject, true);
    PolyTree tree;
    c.Execute(ctUnion, tree, pftNonZero, pftNonZero);
    collectIslands(tree, out);
    return out;
}

Paths outers(const Paths& region)
{
    Paths out;
    for (const Path& p : region)
        if (Orientation(p)) out.push_back(p);
    return unionNonZero(out);
}

Paths clipOpen(const Paths& open, const Paths& region)
{
    if (open.empty() || region.empty()) return {};
    Clipper c;
    c.AddPaths(open, ptSubject, false);
    c.AddPaths(region, ptClip, true);
    PolyTree tree;
    c.Execute(ctIntersection, tree, pftNonZero, pftNonZero);
    Paths out;
    OpenPathsFromPolyTree(tree, out);
    return out;
}

Paths clipOpenFast(const Paths& open, const Paths& region)
{
    if (open.empty() || region.empty()) return {};
    // Boundary edges bucketed on a grid; each segment meets only the edges of its cells, and
    // whether it starts inside carries on from the segment before.
    struct Edge {
        IntPoint a, b;
    };
    std::vector<Edge> edges;
    cInt x0 = std::numeric_limits<cInt>::max(), y0 = x0, x1 = std::numeric_limits<cInt>::min(), y1 = x1;
    for (const Path& p : region) {
        const size_t n = p.size();
        for (size_t i = 0; i < n; ++i) {
            edges.push_back({p[i], p[(i + 1) % n]});
            x0 = std::min(x0, p[i].X), x1 = std::max(x1, p[i].X), y0 = std::min(y0, p[i].Y), y1 = std::max(y1, p[i].Y);
        }
    }
    if (edges.empty()) return {};
    const double span = std::max(double(x1 - x0), double(y1 - y0));
    const long cells = std::clamp(long(std::sqrt(double(edges.size()))) * 2, 1L, 512L);
    const double cell = std::max(span / double(cells), 1.0);
    const long nx = long(double(x1 - x0) / cell) + 1, ny = long(double(y1 - y0) / cell) + 1;
    std::vector<std::vector<uint32_t>> grid(size_t(nx * ny));
    auto cellRange = [&](cInt ax, cInt ay, cInt bx, cInt by, long& cx0, long& cy0, long& cx1, long& cy1) {
        cx0 = std::clamp(long(std::floor(double(std::min(ax, bx) - x0) / cell)), 0L, nx - 1);
        cx1 = std::clamp(long(std::floor(double(std::max(ax, bx) - x0) / cell)), 0L, nx - 1);
        cy0 = std::clamp(long(std::floor(double(std::min(ay, by) - y0) / cell)), 0L, ny - 1);
        cy1 = std::clamp(long(std::floor(double(std::max(ay, by) - y0) / cell)), 0L, ny - 1);
    };
    for (uint32_t k = 0; k < edges.size(); ++k) {
        long cx0, cy0, cx1, cy1;
        cellRange(edges[k].a.X, edges[k].a.Y, edges[k].b.X, edges[k].b.Y, cx0, cy0, cx1, cy1);
        for (long cy = cy0; cy <= cy1; ++cy)
            for (long cx = cx0; cx <= cx1; ++cx) grid[size_t(cy * nx + cx)].push_back(k);
    }
    std::vector<uint32_t> seen(edges.size(), 0);
    uint32_t stamp = 0;
    // Winding number along a ray to +x through the grid row of the point (boundary points
    // count as inside, as in pointInRegion).
    auto insideByGrid = [&](double qx, double qy) {
        if (qx < double(x0) || qx > double(x1) || qy < double(y0) || qy > double(y1)) return false;
        long cx0, cy0, cx1, cy1;
        const cInt ix = cInt(std::floor(qx)), iy = cInt(std::floor(qy));
        cellRange(ix, iy, ix, iy, cx0, cy0, cx1, cy1);
        ++stamp;
        int winding = 0;
        for (long cx = cx0; cx < nx; ++cx)
            for (uint32_t k : grid[size_t(cy0 * nx + cx)]) {
                if (seen[k] == stamp) continue;
                seen[k] = stamp;
                const Edge& e = edges[k];
                const double c = double(e.b.X - e.a.X) * (qy - double(e.a.Y)) - double(e.b.Y - e.a.Y) * (qx - double(e.a.X));
                if (c == 0.0 && std::min(e.a.X, e.b.X) <= qx && qx <= std::max(e.a.X, e.b.X) &&
                    std::min(e.a.Y, e.b.Y) <= qy && qy <= std::max(e.a.Y, e.b.Y))
                    return true;
                if (e.a.Y <= qy && e.b.Y > qy && c > 0) ++winding;
                else if (e.b.Y <= qy && e.a.Y > qy && c < 0) --winding;
            }
        return winding != 0;
    };
    // Where a segment meets the boundary, as parameters along it. A clean crossing (inside
    // both the segment and the edge) toggles inside and outside. Patterns on fixed grids often
    // meet the boundary exactly: a point of the path on an edge, the path through a corner of
    // the boundary (which it may only touch), a stretch along an edge. There a toggle would be
    // counted twice, once or not at all and leave the rest of the path on the wrong side, so
    // each stretch between such points is tested by its middle instead. The coordinates are
    // micrometres within the platform's 10 m, so the products below are exact in doubles and
    // "exactly" is exact.
    std::vector<double> ts;
    Paths out;
    for (const Path& p : open) {
        if (p.size() < 2) continue;
        bool inside = insideByGrid(double(p[0].X), double(p[0].Y));
        Path current;
        auto pointAt = [](const IntPoint& a, const IntPoint& b, double t) {
            if (t <= 0.0) return a;
            if (t >= 1.0) return b;
            return IntPoint(a.X + cInt(std::llround(t * double(b.X - a.X))), a.Y + cInt(std::llround(t * double(b.Y - a.Y))));
        };
        // The stretch of a-b from t0 to t1 lies inside (or not).
        auto stretch = [&](const IntPoint& a, const IntPoint& b, double t0, double t1, bool in) {
            if (in) {
                if (current.empty()) current.push_back(pointAt(a, b, t0));
                const IntPoint q = pointAt(a, b, t1);
                if (!(q == current.back())) current.push_back(q);
            } else if (!current.empty()) {
                if (current.size() >= 2) out.push_back(std::move(current));
                current.clear();
            }
        };
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            const IntPoint& a = p[i];
            const IntPoint& b = p[i + 1];
            if (a == b) continue;
            ts.clear();
            bool exact = false;
            const bool reach = !(std::max(a.X, b.X) < x0 || std::min(a.X, b.X) > x1 ||
                                 std::max(a.Y, b.Y) < y0 || std::min(a.Y, b.Y) > y1);
            if (reach) {
                ++stamp;
                long cx0, cy0, cx1, cy1;
                cellRange(a.X, a.Y, b.X, b.Y, cx0, cy0, cx1, cy1);
                const double dx = double(b.X - a.X), dy = double(b.Y - a.Y);
                const double len2 = dx * dx + dy * dy;
                for (long cy = cy0; cy <= cy1; ++cy)
                    for (long cx = cx0; cx <= cx1; ++cx)
                        for (uint32_t k : grid[size_t(cy * nx + cx)]) {
                            if (seen[k] == stamp) continue;
                            seen[k] = stamp;
                            const Edge& e = edges[k];
                            const double ex = double(e.b.X - e.a.X), ey = double(e.b.Y - e.a.Y);
                            const double qx = double(e.a.X - a.X), qy = double(e.a.Y - a.Y);
                            const double den = dx * ey - dy * ex;
                            const double un = qx * dy - qy * dx;
                            if (den == 0.0) {
                                // Parallel: only a stretch along the edge matters.
                                if (un != 0.0) continue;
                                const double ta = (qx * dx + qy * dy) / len2;
                                const double tb = (double(e.b.X - a.X) * dx + double(e.b.Y - a.Y) * dy) / len2;
                                if (std::max(ta, tb) < 0.0 || std::min(ta, tb) > 1.0) continue;
                                exact = true;
                                ts.push_back(std::clamp(ta, 0.0, 1.0));
                                ts.push_back(std::clamp(tb, 0.0, 1.0));
                                continue;
                            }
                            const double tn = qx * ey - qy * ex;
                            // Both ratios in [0, 1], whatever the sign of den.
                            const bool inT = den > 0 ? (tn >= 0.0 && tn <= den) : (tn <= 0.0 && tn >= den);
                            const bool inU = den > 0 ? (un >= 0.0 && un <= den) : (un <= 0.0 && un >= den);
                            if (!inT || !inU) continue;
                            if (tn == 0.0 || tn == den || un == 0.0 || un == den) exact = true;
                            ts.push_back(tn / den);
                        }
                std::sort(ts.begin(), ts.end());
            }
            if (!exact) {
                double from = 0.0;
                for (double t : ts) {
                    stretch(a, b, from, t, inside);
                    inside = !inside;
                    from = t;
                }
                stretch(a, b, from, 1.0, inside);
                continue;
            }
            ts.push_back(0.0);
            ts.push_back(1.0);
            std::sort(ts.begin(), ts.end());
            // Two edges at one corner give the same parameter, as doubles a rounding apart.
            ts.erase(std::unique(ts.begin(), ts.end(), [](double u, double v) { return v - u < 1e-12; }), ts.end());
            for (size_t k = 0; k + 1 < ts.size(); ++k) {
                const double tm = 0.5 * (ts[k] + ts[k + 1]);
                inside = insideByGrid(double(a.X) + tm * double(b.X - a.X), double(a.Y) + tm * double(b.Y - a.Y));
                stretch(a, b, ts[k], ts[k + 1], inside);
            }
            // The end point itself may lie on the boundary: the next segment starts exactly
            // there and settles its own stretches.
        }
        if (current.size() >= 2) out.push_back(std::move(current));
    }
    return out;
}

Path rectangle(double minX, double minY, double maxX, double maxY)
{
    return Path{{toUnits(minX), toUnits(minY)}, {toUnits(maxX), toUnits(minY)},
                {toUnits(maxX), toUnits(maxY)}, {toUnits(minX), toUnits(maxY)}};
}

namespace {
double segDistance(const IntPoint& p, const IntPoint& a, const IntPoint& b)
{
    const double abx = double(b.X - a.X), aby = double(b.Y - a.Y);
    const double apx = double(p.X - a.X), apy = double(p.Y - a.Y);
    const double len2 = abx * abx + aby * aby;
    if (len2 <= 0.0) return std::sqrt(apx * apx + apy * apy);
    const double t = std::clamp((apx * abx + apy * aby) / len2, 0.0, 1.0);
    const double dx = apx - t * abx, dy = apy - t * aby;
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

void simplifyClosed(Path& path, double tolerance)
{
    if (path.size() <= 4 || tolerance <= 0.0) return;
    // Points on the straight line between their neighbours go first (a flat face cut across
    // its two triangles gives one where the diagonal crosses, at a place that moves with the
    // height): the outline then no longer depends on where its flat faces were split.
    {
        const size_t m = path.size();
        // The walk starts at the lowest point, a corner of the hull that always stays, so
        // every test measures from a point that is kept.
        size_t first = 0;
        for (size_t i = 1; i < m; ++i)
            if (path[i].X < path[first].X || (path[i].X == path[first].X && path[i].Y < path[first].Y))
                first = i;
        Path kept;
        kept.reserve(m);
        kept.push_back(path[first]);
        size_t anchor = first;  // index of kept.back()
        for (size_t k = 1; k < m; ++k) {
            const size_t i = (first + k) % m;
            const IntPoint& next = path[(i + 1) % m];
            // A point goes only when it and every point dropped since the last kept one lie
            // on the line from that point to the next: a gentle curve of many short edges
            // is no straight line, however little each point bends it.
            bool straight = true;
            for (size_t j = (anchor + 1) % m, n = 0; straight; j = (j + 1) % m, ++n) {
                straight = n < 64 && segDistance(path[j], kept.back(), next) <= 2.0;
                if (j == i) break;
            }
            if (!straight) {
                kept.push_back(path[i]);
                anchor = i;
            }
        }
        if (kept.size() >= 3) path.swap(kept);
    }
    const size_t n = path.size();
    if (n <= 4) return;
    // Split the loop at its first point and the point farthest from it, then simplify both
    // halves as open polylines.
    size_t far = 0;
    double best = -1.0;
    for (size_t i = 1; i < n; ++i) {
        const double d = dist(path[0], path[i]);
        if (d > best) best = d, far = i;
    }
    std::vector<char> keep(n, 0);
    keep[0] = keep[far] = 1;
    std::vector<std::pair<size_t, size_t>> stack{{0, far}, {far, n}};
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        const IntPoint& pa = path[a];
        const IntPoint& pb = path[b % n];
        double worst = -1.0;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            const double d = segDistance(path[i], pa, pb);
            if (d > worst) worst = d, at = i;
        }
        if (worst > tolerance) {
            keep[at] = 1;
            stack.emplace_back(a, at);
            stack.emplace_back(at, b);
        }
    }
    Path out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(path[i]);
    if (out.size() >= 3) path.swap(out);
}

double lengthMm(const Path& path, bool closed)
{
    double len = 0.0;
    for (size_t i = 1; i < path.size(); ++i) len += dist(path[i - 1], path[i]);
    if (closed && path.size() > 2) len += dist(path.back(), path.front());
    return len / kScale;
}

namespace {
// A point exactly on a line counts as lying on its negative side, so a segment through a
// vertex where the boundary crosses it meets exactly one of the vertex's edges.
bool properCross(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d)
{
    const bool s1 = cross(c, d, a) > 0, s2 = cross(c, d, b) > 0;
    const bool s3 = cross(a, b, c) > 0, s4 = cross(a, b, d) > 0;
    return s1 != s2 && s3 != s4;
}
} // namespace

bool pointInRegion(const Paths& region, const IntPoint& p)
{
    int winding = 0;
    for (const Path& path : region) {
        const int r = PointInPolygon(p, path);
        if (r == -1) return true;
        if (r == 1) winding += Orientation(path) ? 1 : -1;
    }
    return winding != 0;
}

bool segmentInside(const Paths& region, const IntPoint& a, const IntPoint& b)
{
    if (region.empty() || !pointInRegion(region, a)) return false;
    for (const Path& path : region) {
        const size_t n = path.size();
        for (size_t i = 0; i < n; ++i)
            if (properCross(a, b, path[i], path[(i + 1) % n])) return false;
    }
    const IntPoint mid((a.X + b.X) / 2, (a.Y + b.Y) / 2);
    return pointInRegion(region, mid);
}

} // namespace dezeduri
