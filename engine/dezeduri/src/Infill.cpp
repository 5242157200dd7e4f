#include "Infill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace dezeduri {

namespace {

// Lines y' = phase + k * spacing in the frame rotated by the angle, cut to the region.
Paths linesAt(const Paths& region, double angleDeg, double spacingMm, double phaseMm, bool even,
              double* actualSpacing)
{
    Paths out;
    if (region.empty() || !(spacingMm > 0.0)) return out;
    const double a = angleDeg * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Rotate the region by -angle so that the lines become horizontal.
    struct Edge {
        double x0, y0, x1, y1;
    };
    std::vector<Edge> edges;
    double minY = std::numeric_limits<double>::max(), maxY = -minY;
    for (const Path& p : region) {
        const size_t n = p.size();
        for (size_t i = 0; i < n; ++i) {
            const IntPoint& p0 = p[i];
            const IntPoint& p1 = p[(i + 1) % n];
            const double x0 = toMm(p0.X) * c + toMm(p0.Y) * s, y0 = -toMm(p0.X) * s + toMm(p0.Y) * c;
            const double x1 = toMm(p1.X) * c + toMm(p1.Y) * s, y1 = -toMm(p1.X) * s + toMm(p1.Y) * c;
            if (y0 == y1) continue;
            edges.push_back({x0, y0, x1, y1});
            minY = std::min({minY, y0, y1});
            maxY = std::max({maxY, y0, y1});
        }
    }
    if (edges.empty()) return out;
    if (even) {
        // As many lines as the region's extent holds, spread evenly over it.
        const double extent = maxY - minY;
        const double count = std::max(1.0, std::round(extent / spacingMm));
        spacingMm = extent / count;
        phaseMm = minY + spacingMm / 2.0;
    }
    if (actualSpacing) *actualSpacing = spacingMm;
    const long long k0 = static_cast<long long>(std::ceil((minY - phaseMm) / spacingMm));
    const long long k1 = static_cast<long long>(std::floor((maxY - phaseMm) / spacingMm));
    std::vector<double> xs;
    for (long long k = k0; k <= k1; ++k) {
        const double y = phaseMm + static_cast<double>(k) * spacingMm;
        xs.clear();
        // Half-open rule: an edge counts when y lies in [lower end, upper end), so a line
        // through a vertex meets exactly one of its two edges.
        for (const Edge& e : edges) {
            const bool up = e.y0 < e.y1;
            const double lo = up ? e.y0 : e.y1, hi = up ? e.y1 : e.y0;
            if (y < lo || y >= hi) continue;
            const double t = (y - e.y0) / (e.y1 - e.y0);
            xs.push_back(e.x0 + t * (e.x1 - e.x0));
        }
        std::sort(xs.begin(), xs.end());
        // The regions come from Clipper and do not self-intersect, so even-odd pairing
        // equals their non-zero fill.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const double xa = xs[i], xb = xs[i + 1];
            if (xb - xa < 1e-3) continue;
            out.push_back(Path{IntPoint(toUnits(xa * c - y * s), toUnits(xa * s + y * c)),
                               IntPoint(toUnits(xb * c - y * s), toUnits(xb * s + y * c))});
        }
    }
    return out;
}

// The region's bounding box in the frame rotated by -angle.
void localBox(const Paths& region, double c, double s, double& u0, double& v0, double& u1, double& v1)
{
    u0 = v0 = std::numeric_limits<double>::max();
    u1 = v1 = -u0;
    for (const Path& p : region)
        for (const IntPoint& q : p) {
            const double x = toMm(q.X), y = toMm(q.Y);
            const double u = x * c + y * s, v = -x * s + y * c;
            u0 = std::min(u0, u), u1 = std::max(u1, u);
            v0 = std::min(v0, v), v1 = std::max(v1, v);
        }
}

IntPoint toWorld(double u, double v, double c, double s)
{
    return IntPoint(toUnits(u * c - v * s), toUnits(u * s + v * c));
}

} // namespace

Paths fillLines(const Paths& region, double angleDeg, double spacingMm)
{
    return linesAt(region, angleDeg, spacingMm, 0.0, false, nullptr);
}

Paths fillLinesEven(const Paths& region, double angleDeg, double spacingMm, double& actualSpacing)
{
    actualSpacing = spacingMm;
    return linesAt(region, angleDeg, spacingMm, 0.0, true, &actualSpacing);
}

Paths honeycomb(const Paths& region, double angleDeg, double density, double widthMm)
{
    if (region.empty() || !(density > 0.0)) return {};
    // Rows of flat-topped hexagons: each row prints its slanted sides and top flats; its
    // bottom flats are the row below's top flats. Length per area is w / h, so h = w / density.
    const double h = widthMm / std::min(density, 1.0);
    const double a = 2.0 * h / std::sqrt(3.0);
    const double ang = angleDeg * M_PI / 180.0, c = std::cos(ang), s = std::sin(ang);
    double u0, v0, u1, v1;
    localBox(region, c, s, u0, v0, u1, v1);
    Paths pieces;
    const long long k0 = static_cast<long long>(std::floor(v0 / h)) - 1;
    const long long k1 = static_cast<long long>(std::ceil(v1 / h)) + 1;
    for (long long k = k0; k <= k1; ++k) {
        const double y = double(k) * h;
        const double shift = (k % 2 != 0) ? 1.5 * a : 0.0;
        const long long i0 = static_cast<long long>(std::floor((u0 - shift) / (3.0 * a))) - 1;
        const long long i1 = static_cast<long long>(std::ceil((u1 - shift) / (3.0 * a))) + 1;
        for (long long i = i0; i <= i1; ++i) {
            const double x = double(i) * 3.0 * a + shift;
            pieces.push_back(Path{toWorld(x + a, y, c, s), toWorld(x + 1.5 * a, y + h, c, s),
                                  toWorld(x + 2.5 * a, y + h, c, s), toWorld(x + 3.0 * a, y, c, s)});
        }
    }
    return clipOpenFast(pieces, region);
}

Paths sineWaves(const Paths& region, double angleDeg, double density, double widthMm)
{
    if (region.empty() || !(density > 0.0)) return {};
    // Waves of amplitude 0.3 and period 2.5 spacings; the wave is 1.13 times as long as
    // its spacing's straight line, so the spacing grows by that much for the density.
    const double amplitudeRatio = 0.3, periodRatio = 2.5;
    const double k = 2.0 * M_PI * amplitudeRatio / periodRatio;
    double lengthFactor = 0.0;
    for (int i = 0; i < 64; ++i) {
        const double cs = std::cos((i + 0.5) * 2.0 * M_PI / 64.0);
        lengthFactor += std::sqrt(1.0 + k * k * cs * cs) / 64.0;
    }
    const double spacing = widthMm * lengthFactor / std::min(density, 1.0);
    const double amp = amplitudeRatio * spacing, period = periodRatio * spacing;
    const double ang = angleDeg * M_PI / 180.0, c = std::cos(ang), s = std::sin(ang);
    double u0, v0, u1, v1;
    localBox(region, c, s, u0, v0, u1, v1);
    const double step = period / 16.0;
    Paths waves;
    const long long k0 = static_cast<long long>(std::floor((v0 - amp) / spacing));
    const long long k1 = static_cast<long long>(std::ceil((v1 + amp) / spacing));
    const long long i0 = static_cast<long long>(std::floor(u0 / step)) - 1;
    const long long i1 = static_cast<long long>(std::ceil(u1 / step)) + 1;
    for (long long kk = k0; kk <= k1; ++kk) {
        Path p;
        for (long long i = i0; i <= i1; ++i) {
            const double u = double(i) * step;
            p.push_back(toWorld(u, double(kk) * spacing + amp * std::sin(2.0 * M_PI * u / period), c, s));
        }
        waves.push_back(std::move(p));
    }
    return clipOpenFast(waves, region);
}

// Mean length of the gyroid's horizontal cut curves per unit of area, for a unit cell of 1:
// the surface's area per volume (3.0936) times pi / 4, the mean share of a surface element
// that a horizontal cut sees. Single layers lie within -30 and +30 % of the mean.
constexpr double kGyroidLengthPerArea = 3.0936 * M_PI / 4.0;

Paths gyroid(const Paths& region, double angleDeg, double density, double widthMm, double zMm)
{
    if (region.empty() || !(density > 0.0)) return {};
    // sin X cos Y + sin Y cos Z + sin Z cos X = 0 with X = 2 pi x / L, cut at the layer's Z.
    // Where |cos Z| >= |sin Z| the curves are y(x), elsewhere x(y); both are continuous.
    const double L = kGyroidLengthPerArea * widthMm / std::min(density, 1.0);
    const double k = 2.0 * M_PI / L;
    const double Z = k * zMm;
    const double sz = std::sin(Z), cz = std::cos(Z);
    const bool yOfX = std::fabs(cz) >= std::fabs(sz);
    const double ang = angleDeg * M_PI / 180.0, c = std::cos(ang), s = std::sin(ang);
    double u0, v0, u1, v1;
    localBox(region, c, s, u0, v0, u1, v1);
    // Free coordinate along the curves, the other one across them.
    const double f0 = yOfX ? u0 : v0, f1 = yOfX ? u1 : v1;
    const double g0 = yOfX ? v0 : u0, g1 = yOfX ? v1 : u1;
    const double step = L / 24.0;
    const long long i0 = static_cast<long long>(std::floor(f0 / step)) - 1;
    const long long i1 = static_cast<long long>(std::ceil(f1 / step)) + 1;
    const long long n0 = static_cast<long long>(std::floor(g0 / L)) - 1;
    const long long n1 = static_cast<long long>(std::ceil(g1 / L)) + 1;
    Paths curves;
    for (long long n = n0; n <= n1; ++n) {
        for (int branch = -1; branch <= 1; branch += 2) {
            Path p;
            for (long long i = i0; i <= i1; ++i) {
                const double f = double(i) * step;
                const double F = k * f;
                double A, B, C;
                if (yOfX) {
                    // A cos Y + B sin Y = C
                    A = std::sin(F), B = cz, C = -sz * std::cos(F);
                } else {
                    // A sin X + B cos X = C, written as R cos(X - atan2(A, B)) = C
                    A = std::cos(F), B = sz, C = -std::sin(F) * cz;
                }
                const double R = std::hypot(A, B);
                // The phase must not wrap along a curve (a wrap draws a line across a whole
                // cell): B keeps its sign along it, so the angle is taken on B's side.
                const double base = yOfX ? std::atan2(B, A)
                                         : (B < 0.0 ? std::atan2(-A, -B) + M_PI : std::atan2(A, B));
                const double G = base + branch * std::acos(std::clamp(C / R, -1.0, 1.0)) + 2.0 * M_PI * double(n);
                const double g = G / k;
                p.push_back(yOfX ? toWorld(f, g, c, s) : toWorld(g, f, c, s));
            }
            curves.push_back(std::move(p));
        }
    }
    return clipOpenFast(curves, region);
}

std::vector<OrderedPath> orderOpenPaths(const Paths& paths, IntPoint& from)
{
    std::vector<OrderedPath> out;
    out.reserve(paths.size());
    std::vector<char> used(paths.size(), 0);
    for (size_t n = 0; n < paths.size(); ++n) {
        size_t best = 0;
        bool reverse = false;
        double bestD = std::numeric_limits<double>::max();
        for (size_t i = 0; i < paths.size(); ++i) {
            if (used[i] || paths[i].empty()) continue;
            const double d0 = dist(from, paths[i].front());
            const double d1 = dist(from, paths[i].back());
            if (d0 < bestD) bestD = d0, best = i, reverse = false;
            if (d1 < bestD) bestD = d1, best = i, reverse = true;
        }
        if (bestD == std::numeric_limits<double>::max()) break;
        used[best] = 1;
        OrderedPath op;
        op.pts = paths[best];
        if (reverse) std::reverse(op.pts.begin(), op.pts.end());
        from = op.pts.back();
        out.push_back(std::move(op));
    }
    return out;
}

std::vector<OrderedPath> orderLoops(const Paths& loops, IntPoint& from, bool keepStart)
{
    std::vector<OrderedPath> out;
    out.reserve(loops.size());
    std::vector<char> used(loops.size(), 0);
    for (size_t n = 0; n < loops.size(); ++n) {
        size_t best = loops.size(), bestVertex = 0;
        double bestD = std::numeric_limits<double>::max();
        for (size_t i = 0; i < loops.size(); ++i) {
            if (used[i] || loops[i].size() < 2) continue;
            const size_t count = keepStart ? 1 : loops[i].size();
            for (size_t v = 0; v < count; ++v) {
                const double d = dist(from, loops[i][v]);
                if (d < bestD) bestD = d, best = i, bestVertex = v;
            }
        }
        if (best == loops.size()) break;
        used[best] = 1;
        OrderedPath op;
        op.closed = true;
        const Path& loop = loops[best];
        op.pts.reserve(loop.size());
        for (size_t k = 0; k < loop.size(); ++k) op.pts.push_back(loop[(bestVertex + k) % loop.size()]);
        from = op.pts.front();
        out.push_back(std::move(op));
    }
    return out;
}

} // namespace dezeduri

namespace dezeduri {

void reversePath(OrderedPath& p)
{
    std::reverse(p.pts.begin(), p.pts.end());
    std::reverse(p.widths.begin(), p.widths.end());
    std::reverse(p.speedFactors.begin(), p.speedFactors.end());
    if (p.closed && !p.pts.empty()) {
        // A closed path keeps its start point: the reversal above moved it to the end.
        std::rotate(p.pts.rbegin(), p.pts.rbegin() + 1, p.pts.rend());
        if (!p.widths.empty()) std::rotate(p.widths.rbegin(), p.widths.rbegin() + 1, p.widths.rend());
    }
}

void rotateLoop(OrderedPath& p, size_t start)
{
    if (!p.closed || start == 0 || start >= p.pts.size()) return;
    std::rotate(p.pts.begin(), p.pts.begin() + long(start), p.pts.end());
    if (p.widths.size() == p.pts.size())
        std::rotate(p.widths.begin(), p.widths.begin() + long(start), p.widths.end());
    if (p.speedFactors.size() == p.pts.size())
        std::rotate(p.speedFactors.begin(), p.speedFactors.begin() + long(start), p.speedFactors.end());
}

namespace {

// Nearest-first order of many paths: their candidate points (open ends, loop vertices) in a
// uniform grid searched ring by ring, so each pick costs about the points near it.
struct PointGrid {
    struct Entry {
        IntPoint p;
        uint32_t item, vertex;  // vertex: index in the path (open ends: 0 or the last)
    };
    cInt x0 = 0, y0 = 0;
    double cell = 1.0;
    long nx = 1, ny = 1;
    std::vector<std::vector<Entry>> cells;

    void build(const std::vector<Entry>& all)
    {
        cInt x1 = std::numeric_limits<cInt>::min(), y1 = x1;
        x0 = y0 = std::numeric_limits<cInt>::max();
        for (const Entry& e : all) x0 = std::min(x0, e.p.X), y0 = std::min(y0, e.p.Y), x1 = std::max(x1, e.p.X), y1 = std::max(y1, e.p.Y);
        const double span = std::max(1.0, std::max(double(x1 - x0), double(y1 - y0)));
        const long side = std::max(1L, long(std::sqrt(double(all.size()) / 2.0)));
        cell = std::max(1.0, span / double(side));
        nx = long(double(x1 - x0) / cell) + 1;
        ny = long(double(y1 - y0) / cell) + 1;
        cells.assign(size_t(nx * ny), {});
        for (const Entry& e : all) cells[size_t(cellY(e.p.Y) * nx + cellX(e.p.X))].push_back(e);
    }
    long cellX(cInt x) const { return std::clamp(long(double(x - x0) / cell), 0L, nx - 1); }
    long cellY(cInt y) const { return std::clamp(long(double(y - y0) / cell), 0L, ny - 1); }

    // The nearest entry whose item is still unused; false when none is left.
    template <typename Used>
    bool nearest(const IntPoint& from, const Used& used, Entry& best) const
    {
        const long cx = cellX(from.X), cy = cellY(from.Y);
        double bestD = std::numeric_limits<double>::max();
        bool found = false;
        const long maxRing = std::max(nx, ny);
        for (long ring = 0; ring <= maxRing; ++ring) {
            // Everything in this ring is at least (ring - 1) cells away.
            if (found && double(ring - 1) * cell > bestD) break;
            for (long y = cy - ring; y <= cy + ring; ++y) {
                if (y < 0 || y >= ny) continue;
                const bool edgeRow = y == cy - ring || y == cy + ring;
                for (long x = cx - ring; x <= cx + ring; x += edgeRow ? 1 : 2 * ring) {
                    if (x >= 0 && x < nx)
                        for (const Entry& e : cells[size_t(y * nx + x)]) {
                            if (used(e.item)) continue;
                            const double d = dist(from, e.p);
                            if (d < bestD || (d == bestD && (e.item < best.item || (e.item == best.item && e.vertex < best.vertex))))
                                bestD = d, best = e, found = true;
                        }
                    if (ring == 0) break;
                }
            }
        }
        return found;
    }
};

// The nearest-first order leaves stragglers behind, reached later by long jumps. Open paths
// may run either way, so a stretch of the order can be run backwards, each path turned round:
// wherever that shortens the two travels at its ends (2-opt), it is done. Candidate stretches
// come from the few path ends nearest to each travel's ends. The first path stays first: the
// way to it from where the nozzle is may run along walls, longer than the straight line says.
void shortenTravels(std::vector<OrderedPath>& paths)
{
    const size_t n = paths.size();
    if (n < 3) return;
    for (const OrderedPath& p : paths)
        if (p.closed) return;
    // End 2i is path i's first point as given, 2i + 1 its last.
    auto point = [&](size_t e) -> const IntPoint& { return e & 1 ? paths[e >> 1].pts.back() : paths[e >> 1].pts.front(); };
    constexpr size_t kNear = 6;
    std::vector<uint32_t> near(2 * n * kNear, UINT32_MAX);
    {
        std::vector<PointGrid::Entry> all;
        all.reserve(2 * n);
        for (size_t e = 0; e < 2 * n; ++e) all.push_back({point(e), uint32_t(e), 0});
        PointGrid grid;
        grid.build(all);
        // The kNear nearest ends, kept in order as they are found (by distance, then end).
        std::array<std::pair<double, uint32_t>, kNear> found;
        size_t count = 0;
        for (size_t e = 0; e < 2 * n; ++e) {
            const IntPoint& q = point(e);
            count = 0;
            const long cx = grid.cellX(q.X), cy = grid.cellY(q.Y);
            const long maxRing = std::max(grid.nx, grid.ny);
            for (long ring = 0; ring <= maxRing; ++ring) {
                if (count >= kNear && double(ring - 1) * grid.cell > found[kNear - 1].first) break;
                for (long y = cy - ring; y <= cy + ring; ++y) {
                    if (y < 0 || y >= grid.ny) continue;
                    const bool edgeRow = y == cy - ring || y == cy + ring;
                    for (long x = cx - ring; x <= cx + ring; x += edgeRow ? 1 : 2 * ring) {
                        if (x >= 0 && x < grid.nx)
                            for (const PointGrid::Entry& c : grid.cells[size_t(y * grid.nx + x)]) {
                                if ((c.item >> 1) == (e >> 1)) continue;
                                const std::pair<double, uint32_t> f(dist(q, c.p), c.item);
                                if (count == kNear && !(f < found[kNear - 1])) continue;
                                size_t k = count < kNear ? count++ : kNear - 1;
                                for (; k > 0 && f < found[k - 1]; --k) found[k] = found[k - 1];
                                found[k] = f;
                            }
                        if (ring == 0) break;
                    }
                }
            }
            for (size_t k = 0; k < count; ++k) near[e * kNear + k] = found[k].second;
        }
    }
    std::vector<uint32_t> seq(n), pos(n);
    std::vector<char> flip(n, 0);
    for (size_t i = 0; i < n; ++i) seq[i] = pos[i] = uint32_t(i);
    // The current first and last end of the path at position k.
    auto startEnd = [&](size_t k) { return uint32_t(2 * seq[k] + (flip[seq[k]] ? 1 : 0)); };
    auto lastEnd = [&](size_t k) { return uint32_t(2 * seq[k] + (flip[seq[k]] ? 0 : 1)); };
    // Runs positions i + 1 .. j backwards when that shortens the travels into i + 1 and out of j.
    auto tryReverse = [&](size_t i, size_t j) {
        const IntPoint& p = point(lastEnd(i));
        const IntPoint& a = point(startEnd(i + 1));
        const IntPoint& b = point(lastEnd(j));
        double gain = dist(p, a) - dist(p, b);
        if (j + 1 < n) {
            const IntPoint& c = point(startEnd(j + 1));
            gain += dist(b, c) - dist(a, c);
        }
        if (gain <= 1.0) return false;
        std::reverse(seq.begin() + long(i + 1), seq.begin() + long(j) + 1);
        for (size_t k = i + 1; k <= j; ++k) {
            flip[seq[k]] ^= 1;
            pos[seq[k]] = uint32_t(k);
        }
        return true;
    };
    for (int pass = 0; pass < 6; ++pass) {
        bool improved = false;
        for (size_t i = 0; i + 1 < n; ++i) {
            // New travel from the end at i to a near path's last end...
            for (size_t k = 0; k < kNear; ++k) {
                const uint32_t e = near[lastEnd(i) * kNear + k];
                if (e == UINT32_MAX) break;
                const size_t j = pos[e >> 1];
                if (j > i && e == lastEnd(j) && tryReverse(i, j)) improved = true;
            }
            // ... or from the first end at i + 1 to a near path's first end (it follows j).
            for (size_t k = 0; k < kNear; ++k) {
                const uint32_t e = near[startEnd(i + 1) * kNear + k];
                if (e == UINT32_MAX) break;
                const size_t m = pos[e >> 1];
                if (m > i + 1 && e == startEnd(m) && tryReverse(i, m - 1)) improved = true;
            }
        }
        if (!improved) break;
    }
    std::vector<OrderedPath> out;
    out.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        OrderedPath p = std::move(paths[seq[k]]);
        if (flip[seq[k]]) reversePath(p);
        out.push_back(std::move(p));
    }
    paths.swap(out);
}

} // namespace

std::vector<OrderedPath> orderPaths(std::vector<OrderedPath> items, IntPoint& from, bool keepLoopStarts)
{
    std::vector<OrderedPath> out;
    out.reserve(items.size());
    std::vector<char> used(items.size(), 0);
    auto take = [&](size_t best, size_t vertex, bool reverse) {
        used[best] = 1;
        OrderedPath p = std::move(items[best]);
        if (p.closed) rotateLoop(p, vertex);
        else if (reverse) reversePath(p);
        from = p.closed ? p.pts.front() : p.pts.back();
        out.push_back(std::move(p));
    };
    if (items.size() > 48) {
        std::vector<PointGrid::Entry> all;
        for (size_t i = 0; i < items.size(); ++i) {
            const OrderedPath& p = items[i];
            if (p.pts.size() < 2) {
                used[i] = 1;
                continue;
            }
            if (p.closed) {
                const size_t count = keepLoopStarts ? 1 : p.pts.size();
                for (size_t v = 0; v < count; ++v) all.push_back({p.pts[v], uint32_t(i), uint32_t(v)});
            } else {
                all.push_back({p.pts.front(), uint32_t(i), 0});
                all.push_back({p.pts.back(), uint32_t(i), uint32_t(p.pts.size() - 1)});
            }
        }
        PointGrid grid;
        grid.build(all);
        PointGrid::Entry e{};
        while (grid.nearest(from, [&](uint32_t item) { return used[item] != 0; }, e)) {
            const OrderedPath& p = items[e.item];
            take(e.item, e.vertex, !p.closed && e.vertex != 0);
        }
        shortenTravels(out);
        if (!out.empty()) from = out.back().closed ? out.back().pts.front() : out.back().pts.back();
        return out;
    }
    for (size_t n = 0; n < items.size(); ++n) {
        size_t best = items.size(), bestVertex = 0;
        bool reverse = false;
        double bestD = std::numeric_limits<double>::max();
        for (size_t i = 0; i < items.size(); ++i) {
            const OrderedPath& p = items[i];
            if (used[i] || p.pts.size() < 2) continue;
            if (p.closed) {
                const size_t count = keepLoopStarts ? 1 : p.pts.size();
                for (size_t v = 0; v < count; ++v) {
                    const double d = dist(from, p.pts[v]);
                    if (d < bestD) bestD = d, best = i, bestVertex = v, reverse = false;
                }
            } else {
                const double d0 = dist(from, p.pts.front()), d1 = dist(from, p.pts.back());
                if (d0 < bestD) bestD = d0, best = i, reverse = false;
                if (d1 < bestD) bestD = d1, best = i, reverse = true;
            }
        }
        if (best == items.size()) break;
        take(best, bestVertex, reverse);
    }
    shortenTravels(out);
    if (!out.empty()) from = out.back().closed ? out.back().pts.front() : out.back().pts.back();
    return out;
}

} // namespace dezeduri
