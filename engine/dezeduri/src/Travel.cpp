#include "Travel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace dezeduri {

namespace {

// Regions of at least this many contours get a grid.
constexpr size_t kGridContours = 16;

// Whether a-b crosses c-d. A point exactly on a line counts as lying on its negative side
// (a consistent tie-break), so a way through a vertex crosses exactly one of its two edges
// where the boundary crosses it, and none where the boundary only touches it.
bool crosses(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d)
{
    const bool s1 = cross(c, d, a) > 0, s2 = cross(c, d, b) > 0;
    const bool s3 = cross(a, b, c) > 0, s4 = cross(a, b, d) > 0;
    return s1 != s2 && s3 != s4;
}

bool boxesMeet(const std::array<cInt, 4>& box, const IntPoint& a, const IntPoint& b)
{
    return std::max(a.X, b.X) >= box[0] && std::min(a.X, b.X) <= box[2] &&
           std::max(a.Y, b.Y) >= box[1] && std::min(a.Y, b.Y) <= box[3];
}

struct Crossing {
    double t;       // along a-b
    size_t contour;
    size_t edge;    // from vertex edge to edge + 1
    IntPoint at;
};

} // namespace

CombRegion makeCombRegion(const Paths& region)
{
    CombRegion r;
    r.paths = region;
    constexpr cInt lo = std::numeric_limits<cInt>::min(), hi = std::numeric_limits<cInt>::max();
    r.box = {hi, hi, lo, lo};
    for (const Path& p : region) {
        std::array<cInt, 4> b = {hi, hi, lo, lo};
        std::vector<std::array<cInt, 4>> runs;
        const size_t n = p.size();
        for (size_t k0 = 0; k0 < n; k0 += kCombBlock) {
            std::array<cInt, 4> e = {hi, hi, lo, lo};
            const size_t k1 = std::min(n, k0 + kCombBlock);
            for (size_t k = k0; k <= k1; ++k) {  // the run's edges end at vertex k1 (mod n)
                const IntPoint& q = p[k % n];
                e[0] = std::min(e[0], q.X), e[1] = std::min(e[1], q.Y);
                e[2] = std::max(e[2], q.X), e[3] = std::max(e[3], q.Y);
            }
            b[0] = std::min(b[0], e[0]), b[1] = std::min(b[1], e[1]);
            b[2] = std::max(b[2], e[2]), b[3] = std::max(b[3], e[3]);
            runs.push_back(e);
        }
        r.boxes.push_back(b);
        r.blocks.push_back(std::move(runs));
        r.positive.push_back(ClipperLib::Orientation(p));
        r.box[0] = std::min(r.box[0], b[0]), r.box[1] = std::min(r.box[1], b[1]);
        r.box[2] = std::max(r.box[2], b[2]), r.box[3] = std::max(r.box[3], b[3]);
    }
    if (region.size() >= kGridContours) {
        const long side = std::clamp(long(std::sqrt(double(region.size()))), 1L, 256L);
        r.nx = r.ny = side;
        r.cellX = std::max<cInt>(1, (r.box[2] - r.box[0]) / side + 1);
        r.cellY = std::max<cInt>(1, (r.box[3] - r.box[1]) / side + 1);
        r.cells.assign(size_t(side * side), {});
        for (uint32_t i = 0; i < r.boxes.size(); ++i) {
            const auto& b = r.boxes[i];
            for (long y = (b[1] - r.box[1]) / r.cellY; y <= (b[3] - r.box[1]) / r.cellY; ++y)
                for (long x = (b[0] - r.box[0]) / r.cellX; x <= (b[2] - r.box[0]) / r.cellX; ++x)
                    r.cells[size_t(y * r.nx + x)].push_back(i);
        }
    }
    return r;
}

namespace {

// Clipper's point-in-polygon (1 inside, 0 outside, -1 on the boundary), edge by edge, with
// the runs of edges that lie wholly above, below or left of the point skipped: such edges
// neither cross the ray to the right of the point nor pass through it.
int pointInContour(const CombRegion& r, size_t i, const IntPoint& pt)
{
    const Path& path = r.paths[i];
    const size_t cnt = path.size();
    if (cnt < 3) return 0;
    int result = 0;
    const auto& runs = r.blocks[i];
    for (size_t bi = 0; bi < runs.size(); ++bi) {
        const auto& e = runs[bi];
        if (pt.Y < e[1] || pt.Y > e[3] || pt.X > e[2]) continue;
        const size_t k0 = bi * kCombBlock, k1 = std::min(cnt, k0 + kCombBlock);
        for (size_t k = k0; k < k1; ++k) {
            const IntPoint& ip = path[k];
            const IntPoint& ipNext = path[k + 1 == cnt ? 0 : k + 1];
            if (ipNext.Y == pt.Y) {
                if (ipNext.X == pt.X || (ip.Y == pt.Y && ((ipNext.X > pt.X) == (ip.X < pt.X)))) return -1;
            }
            if ((ip.Y < pt.Y) != (ipNext.Y < pt.Y)) {
                if (ip.X >= pt.X) {
                    if (ipNext.X > pt.X) {
                        result = 1 - result;
                    } else {
                        const double d = double(ip.X - pt.X) * double(ipNext.Y - pt.Y) -
                                         double(ipNext.X - pt.X) * double(ip.Y - pt.Y);
                        if (d == 0) return -1;
                        if ((d > 0) == (ipNext.Y > ip.Y)) result = 1 - result;
                    }
                } else if (ipNext.X > pt.X) {
                    const double d = double(ip.X - pt.X) * double(ipNext.Y - pt.Y) -
                                     double(ipNext.X - pt.X) * double(ip.Y - pt.Y);
                    if (d == 0) return -1;
                    if ((d > 0) == (ipNext.Y > ip.Y)) result = 1 - result;
                }
            }
        }
    }
    return result;
}

// Calls fn(k) for each edge k (from vertex k to k + 1) of contour i in a run whose box meets
// the segment's; stops and returns true when fn does.
template <typename Fn>
bool forEdgesNear(const CombRegion& r, size_t i, const IntPoint& a, const IntPoint& b, Fn fn)
{
    const auto& runs = r.blocks[i];
    const size_t n = r.paths[i].size();
    for (size_t bi = 0; bi < runs.size(); ++bi) {
        if (!boxesMeet(runs[bi], a, b)) continue;
        const size_t k1 = std::min(n, (bi + 1) * kCombBlock);
        for (size_t k = bi * kCombBlock; k < k1; ++k)
            if (fn(k)) return true;
    }
    return false;
}

// Calls fn(i) for each contour i whose box meets the box of a-b, in the contours' order;
// stops and returns true when fn does.
template <typename Fn>
bool forContoursNear(const CombRegion& r, const IntPoint& a, const IntPoint& b, Fn fn)
{
    if (r.cells.empty()) {
        for (size_t i = 0; i < r.paths.size(); ++i)
            if (boxesMeet(r.boxes[i], a, b) && fn(i)) return true;
        return false;
    }
    if (!boxesMeet(r.box, a, b)) return false;
    const long x0 = std::max<long>(0, (std::min(a.X, b.X) - r.box[0]) / r.cellX);
    const long x1 = std::min<long>(r.nx - 1, (std::max(a.X, b.X) - r.box[0]) / r.cellX);
    const long y0 = std::max<long>(0, (std::min(a.Y, b.Y) - r.box[1]) / r.cellY);
    const long y1 = std::min<long>(r.ny - 1, (std::max(a.Y, b.Y) - r.box[1]) / r.cellY);
    if (x0 == x1 && y0 == y1) {
        for (uint32_t i : r.cells[size_t(y0 * r.nx + x0)])
            if (boxesMeet(r.boxes[i], a, b) && fn(i)) return true;
        return false;
    }
    // A contour over several cells is listed in each: gathered once, in order. (No fn
    // searches again.)
    thread_local std::vector<uint32_t> near;
    near.clear();
    for (long y = y0; y <= y1; ++y)
        for (long x = x0; x <= x1; ++x)
            for (uint32_t i : r.cells[size_t(y * r.nx + x)])
                if (boxesMeet(r.boxes[i], a, b)) near.push_back(i);
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (uint32_t i : near)
        if (fn(i)) return true;
    return false;
}

} // namespace

bool insideComb(const CombRegion& r, const IntPoint& p)
{
    if (r.paths.empty() || p.X < r.box[0] || p.X > r.box[2] || p.Y < r.box[1] || p.Y > r.box[3])
        return false;
    int winding = 0;
    const bool edge = forContoursNear(r, p, p, [&](size_t i) {
        const int in = pointInContour(r, i, p);
        if (in == 1) winding += r.positive[i] ? 1 : -1;
        return in == -1;
    });
    return edge || winding != 0;
}

namespace {

// Whether an edge other than `skip` (contour, edge; skip.first past the last contour: none)
// passes within `reach` units of p.
bool edgeNear(const CombRegion& r, const IntPoint& p, double reach, std::pair<size_t, size_t> skipA = {SIZE_MAX, 0},
              std::pair<size_t, size_t> skipB = {SIZE_MAX, 0})
{
    const cInt span = cInt(std::ceil(reach));
    const IntPoint lo(p.X - span, p.Y - span), hi(p.X + span, p.Y + span);
    return forContoursNear(r, lo, hi, [&](size_t i) {
        const Path& path = r.paths[i];
        const size_t n = path.size();
        return forEdgesNear(r, i, lo, hi, [&](size_t k) {
            if ((i == skipA.first && k == skipA.second) || (i == skipB.first && k == skipB.second)) return false;
            const IntPoint& c = path[k];
            const IntPoint& d = path[(k + 1) % n];
            const double dx = double(d.X - c.X), dy = double(d.Y - c.Y), len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp((double(p.X - c.X) * dx + double(p.Y - c.Y) * dy) / len2, 0.0, 1.0) : 0.0;
            return std::hypot(double(p.X - c.X) - t * dx, double(p.Y - c.Y) - t * dy) <= reach;
        });
    });
}

// Within `reach` units of the region's boundary.
bool nearBoundary(const CombRegion& r, const IntPoint& p, double reach) { return edgeNear(r, p, reach); }

// How far (units) a boundary vertex may lie off a way and still count as on it: the grid's
// rounding of a slanted edge.
constexpr double kOnWay = 2.0;

} // namespace

namespace {

// segmentInsideComb for a way whose start is known to be inside.
bool segmentInsideFrom(const CombRegion& r, const IntPoint& a, const IntPoint& b)
{
    // The way's middle must be inside: most ways that leave (a chord across a hole) are
    // refused without an edge looked at.
    if (!insideComb(r, IntPoint((a.X + b.X) / 2, (a.Y + b.Y) / 2))) return false;
    // Boundary vertices lying on the way, as fractions along it. A way that runs along an
    // edge and on straight across the mouth of a notch (the boundary turns away at a vertex
    // on the way and comes back at another) crosses no edge by the tie-break of `crosses`,
    // or by a unit of rounding: the pieces between such vertices are tested one by one.
    // Empty on nearly every call.
    std::vector<double> on;
    const double len2 = double(b.X - a.X) * double(b.X - a.X) + double(b.Y - a.Y) * double(b.Y - a.Y);
    const double len = std::sqrt(len2);
    const bool crossed = forContoursNear(r, a, b, [&](size_t i) {
        const Path& path = r.paths[i];
        const size_t n = path.size();
        return forEdgesNear(r, i, a, b, [&](size_t k) {
            const IntPoint& c = path[k];
            if (crosses(a, b, c, path[(k + 1) % n])) return true;
            if (std::fabs(cross(a, b, c)) <= kOnWay * len) {
                const double t = (double(c.X - a.X) * double(b.X - a.X) + double(c.Y - a.Y) * double(b.Y - a.Y)) / len2;
                if (t > 0.0 && t < 1.0) on.push_back(t);
            }
            return false;
        });
    });
    if (crossed) return false;
    if (on.empty()) return true;
    on.push_back(0.0);
    on.push_back(1.0);
    std::sort(on.begin(), on.end());
    for (size_t k = 0; k + 1 < on.size(); ++k) {
        if (on[k + 1] <= on[k]) continue;
        const double t = (on[k] + on[k + 1]) / 2.0;
        const IntPoint m(a.X + cInt(std::llround(t * double(b.X - a.X))), a.Y + cInt(std::llround(t * double(b.Y - a.Y))));
        // A piece along an edge may lie a unit of rounding outside it.
        if (!insideComb(r, m) && !nearBoundary(r, m, kOnWay + 1.0)) return false;
    }
    return true;
}

// combRoute for a way whose straight line is known to leave the region.
bool routeAround(const CombRegion& r, const IntPoint& a, const IntPoint& b, Path& route);

} // namespace

bool segmentInsideComb(const CombRegion& r, const IntPoint& a, const IntPoint& b)
{
    return insideComb(r, a) && segmentInsideFrom(r, a, b);
}

bool combRoute(const CombRegion& r, const IntPoint& a, const IntPoint& b, Path& route)
{
    route.clear();
    if (segmentInsideComb(r, a, b)) {
        route = {a, b};
        return true;
    }
    return routeAround(r, a, b, route);
}

namespace {

bool routeAround(const CombRegion& r, const IntPoint& a, const IntPoint& b, Path& route)
{
    route.clear();
    if (!insideComb(r, a) || !insideComb(r, b)) return false;
    std::vector<Crossing> crossings;
    forContoursNear(r, a, b, [&](size_t i) {
        const Path& path = r.paths[i];
        const size_t n = path.size();
        forEdgesNear(r, i, a, b, [&](size_t k) {
            const IntPoint& c = path[k];
            const IntPoint& d = path[(k + 1) % n];
            if (crosses(a, b, c, d)) {
                const double d1 = cross(c, d, a), d2 = cross(c, d, b);
                const double d3 = cross(a, b, c), d4 = cross(a, b, d);
                const double t = d1 != d2 ? d1 / (d1 - d2) : 0.0;
                const double u = d3 != d4 ? d3 / (d3 - d4) : 0.0;
                const IntPoint at(c.X + cInt(std::llround(u * double(d.X - c.X))),
                                  c.Y + cInt(std::llround(u * double(d.Y - c.Y))));
                crossings.push_back({t, i, k, at});
            }
            return false;
        });
        return false;
    });
    if (crossings.empty() || crossings.size() % 2 != 0) return false;
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& x, const Crossing& y) { return x.t < y.t; });
    Path raw{a};
    // Per point of the way: its contour and vertex when it is a vertex of the region (the way
    // runs along contours), else npos.
    constexpr size_t npos = std::numeric_limits<size_t>::max();
    std::vector<std::pair<size_t, size_t>> corner{{npos, npos}};
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        const Crossing& out = crossings[k];
        const Crossing& in = crossings[k + 1];
        if (out.contour != in.contour) return false;
        const Path& path = r.paths[out.contour];
        const size_t n = path.size();
        // Forward: from the exit edge's end vertex on to the entry edge's start vertex.
        Path fwd{out.at}, back{out.at};
        double fwdLen = 0.0, backLen = 0.0;
        for (size_t v = (out.edge + 1) % n;; v = (v + 1) % n) {
            fwdLen += dist(fwd.back(), path[v]);
            fwd.push_back(path[v]);
            if (v == in.edge) break;
        }
        fwdLen += dist(fwd.back(), in.at);
        for (size_t v = out.edge;; v = (v + n - 1) % n) {
            backLen += dist(back.back(), path[v]);
            back.push_back(path[v]);
            if (v == (in.edge + 1) % n) break;
        }
        backLen += dist(back.back(), in.at);
        const bool forward = fwdLen <= backLen;
        const Path& way = forward ? fwd : back;
        raw.insert(raw.end(), way.begin(), way.end());
        corner.emplace_back(npos, npos);  // the crossing point
        for (size_t m = 1, v = forward ? (out.edge + 1) % n : out.edge; m < way.size(); ++m, v = forward ? (v + 1) % n : (v + n - 1) % n)
            corner.emplace_back(out.contour, v);
        raw.push_back(in.at);
        corner.emplace_back(npos, npos);
    }
    raw.push_back(b);
    corner.emplace_back(npos, npos);
    // A shortcut from (or to) a vertex of the region that sets off outside the region's corner
    // there leaves the region: refused without the full test. Going round a hole, the way's
    // points lie on its contour and nearly every shortcut between them cuts through the hole.
    // Only where the corner is all of the region near the vertex: not where the boundary
    // touches itself there (cubes meeting at an edge), nor where another edge passes within
    // the rounding.
    std::vector<char> alone(raw.size(), 0);  // 0 unknown, 1 the corner alone, 2 not
    auto cornerAlone = [&](size_t k) {
        if (!alone[k]) {
            const size_t c = corner[k].first, v = corner[k].second, n = r.paths[c].size();
            alone[k] = edgeNear(r, r.paths[c][v], kOnWay + 1.0, {c, v}, {c, (v + n - 1) % n}) ? 2 : 1;
        }
        return alone[k] == 1;
    };
    auto leaves = [&](size_t from, size_t to) {
        const size_t c = corner[from].first, v = corner[from].second;
        if (c == npos || !cornerAlone(from)) return false;
        const Path& path = r.paths[c];
        const size_t n = path.size();
        const IntPoint& p = path[v];
        const IntPoint& prev = path[(v + n - 1) % n];
        const IntPoint& next = path[(v + 1) % n];
        // The region lies left of its contours: at p, the directions turning left from the way
        // out (to next) round to the way back (to prev).
        const double ox = double(next.X - p.X), oy = double(next.Y - p.Y);
        const double bx = double(prev.X - p.X), by = double(prev.Y - p.Y);
        const double dx = double(raw[to].X - p.X), dy = double(raw[to].Y - p.Y);
        if ((ox == 0 && oy == 0) || (bx == 0 && by == 0) || (dx == 0 && dy == 0)) return false;
        const double fromOut = ox * dy - oy * dx, toBack = dx * by - dy * bx;
        const bool outside = ox * by - oy * bx > 0.0 ? fromOut < 0.0 || toBack < 0.0  // a convex corner
                                                     : fromOut < 0.0 && toBack < 0.0;  // a reflex one
        if (!outside) return false;
        // How far outside the corner the shortcut is where the corner's edges end (or it
        // does): it leaves only by more than the unit of rounding that the full test lets a
        // way along an edge run outside it.
        // In squares, without roots: the distance from the corner (at) or from an edge's ray.
        const double lo2 = ox * ox + oy * oy, lb2 = bx * bx + by * by, ld2 = dx * dx + dy * dy;
        const double at2 = std::min({ld2, lo2, lb2}), slack2 = (kOnWay + 1.0) * (kOnWay + 1.0);
        auto beyond = [&](double ex, double ey, double le2, double crossed) {
            return ex * dx + ey * dy <= 0.0 ? at2 > slack2 : at2 * crossed * crossed > slack2 * le2 * ld2;
        };
        return beyond(ox, oy, lo2, fromOut) && beyond(bx, by, lb2, toBack);
    };
    // Pull the way straight wherever a shortcut stays inside.
    route.push_back(raw[0]);
    size_t i = 0;
    while (i + 1 < raw.size()) {
        size_t j = std::min(raw.size() - 1, i + 48);
        // Neighbours on the way are kept even when rounding puts a crossing point a unit off
        // the boundary: the way runs along it by construction.
        if (!insideComb(r, raw[i])) j = i + 1;
        while (j > i + 1 && (leaves(i, j) || leaves(j, i) || !segmentInsideFrom(r, raw[i], raw[j]))) --j;
        route.push_back(raw[j]);
        i = j;
    }
    return true;
}

} // namespace

namespace {

// The point of edge c-d nearest to p, moved a few units to the edge's left, the region's side,
// so that it counts as inside.
IntPoint nearestOnEdge(const IntPoint& c, const IntPoint& d, const IntPoint& p)
{
    const double dx = double(d.X - c.X), dy = double(d.Y - c.Y);
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? (double(p.X - c.X) * dx + double(p.Y - c.Y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double len = std::sqrt(len2);
    const double nx = len > 0 ? -dy / len : 0.0, ny = len > 0 ? dx / len : 0.0;
    return IntPoint(c.X + cInt(std::llround(t * dx + 3.0 * nx)), c.Y + cInt(std::llround(t * dy + 3.0 * ny)));
}

} // namespace

IntPoint nearestOnBoundary(const CombRegion& r, const IntPoint& p)
{
    IntPoint best = p;
    double bestD = std::numeric_limits<double>::max();
    for (const Path& path : r.paths) {
        const size_t n = path.size();
        for (size_t k = 0; k < n; ++k) {
            const IntPoint q = nearestOnEdge(path[k], path[(k + 1) % n], p);
            const double dd = dist(p, q);
            if (dd < bestD) bestD = dd, best = q;
        }
    }
    return best;
}

bool nearestWithin(const CombRegion& r, const IntPoint& p, double reach, IntPoint& q, double& d)
{
    const cInt span = cInt(std::ceil(reach));
    const IntPoint lo(p.X - span, p.Y - span), hi(p.X + span, p.Y + span);
    bool found = false;
    d = reach;
    forContoursNear(r, lo, hi, [&](size_t i) {
        const Path& path = r.paths[i];
        const size_t n = path.size();
        forEdgesNear(r, i, lo, hi, [&](size_t k) {
            const IntPoint c = nearestOnEdge(path[k], path[(k + 1) % n], p);
            const double dd = dist(p, c);
            if (dd <= d) d = dd, q = c, found = true;
            return false;
        });
        return false;
    });
    return found;
}

std::vector<OrderedPath> orderAlongRegion(std::vector<OrderedPath> items, IntPoint& from,
                                          const CombRegion& region, double insideRetractMm)
{
    struct Candidate {
        double straight;
        size_t item, vertex;
    };
    const double penalty = kRetractDistUnit * kScale, insideLimit = insideRetractMm * kScale;
    auto cost = [&](const IntPoint& to) {
        const double straight = dist(from, to);
        double way = straight;
        bool inside = segmentInsideComb(region, from, to);
        if (!inside) {
            Path route;
            inside = routeAround(region, from, to, route);
            if (inside) {
                way = 0.0;
                for (size_t k = 1; k < route.size(); ++k) way += dist(route[k - 1], route[k]);
            }
        }
        return !inside || way > insideLimit ? way + penalty : way;
    };
    std::vector<OrderedPath> out;
    out.reserve(items.size());
    std::vector<char> used(items.size(), 0);
    std::vector<Candidate> candidates;
    for (size_t n = 0; n < items.size(); ++n) {
        candidates.clear();
        for (size_t i = 0; i < items.size(); ++i) {
            const OrderedPath& p = items[i];
            if (used[i] || p.pts.size() < 2) continue;
            if (p.closed) {
                size_t v = 0;
                for (size_t k = 1; k < p.pts.size(); ++k)
                    if (dist(from, p.pts[k]) < dist(from, p.pts[v])) v = k;
                candidates.push_back({dist(from, p.pts[v]), i, v});
            } else {
                candidates.push_back({dist(from, p.pts.front()), i, 0});
                candidates.push_back({dist(from, p.pts.back()), i, p.pts.size() - 1});
            }
        }
        if (candidates.empty()) break;
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.straight != b.straight) return a.straight < b.straight;
            return a.item != b.item ? a.item < b.item : a.vertex < b.vertex;
        });
        // A way is never shorter than the straight line: the search stops once that alone
        // costs more than the best way found.
        const Candidate* best = nullptr;
        double bestCost = std::numeric_limits<double>::max();
        for (const Candidate& c : candidates) {
            if (c.straight >= bestCost) break;
            const double k = cost(items[c.item].pts[c.vertex]);
            if (k < bestCost) bestCost = k, best = &c;
        }
        OrderedPath p = std::move(items[best->item]);
        used[best->item] = 1;
        if (p.closed) rotateLoop(p, best->vertex);
        else if (best->vertex != 0) reversePath(p);
        from = p.closed ? p.pts.front() : p.pts.back();
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace dezeduri
