#include "Infill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dezeduri {

Paths fillLines(const Paths& region, double angleDeg, double spacingMm)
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
    const long long k0 = static_cast<long long>(std::ceil(minY / spacingMm));
    const long long k1 = static_cast<long long>(std::floor(maxY / spacingMm));
    std::vector<double> xs;
    for (long long k = k0; k <= k1; ++k) {
        const double y = static_cast<double>(k) * spacingMm;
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
