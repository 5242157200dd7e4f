#include "Polygons.h"

#include <algorithm>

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
Paths unite(const Paths& a, const Paths& b) { return boolean(ctUnion, a, b, pftNonZero); }
Paths difference(const Paths& a, const Paths& b)
{
    if (b.empty()) return a;
    return boolean(ctDifference, a, b, pftNonZero);
}
Paths intersection(const Paths& a, const Paths& b)
{
    if (a.empty() || b.empty()) return {};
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
    const size_t n = path.size();
    if (n <= 4 || tolerance <= 0.0) return;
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
double cross(const IntPoint& o, const IntPoint& a, const IntPoint& b)
{
    return double(a.X - o.X) * double(b.Y - o.Y) - double(a.Y - o.Y) * double(b.X - o.X);
}
bool properCross(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d)
{
    const double d1 = cross(c, d, a), d2 = cross(c, d, b);
    const double d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}
// Non-zero winding, the rule the regions were built with; points on a boundary count inside.
bool pointInside(const Paths& region, const IntPoint& p)
{
    int winding = 0;
    for (const Path& path : region) {
        const int r = PointInPolygon(p, path);
        if (r == -1) return true;
        if (r == 1) winding += Orientation(path) ? 1 : -1;
    }
    return winding != 0;
}
} // namespace

bool segmentInside(const Paths& region, const IntPoint& a, const IntPoint& b)
{
    if (region.empty() || !pointInside(region, a)) return false;
    for (const Path& path : region) {
        const size_t n = path.size();
        for (size_t i = 0; i < n; ++i)
            if (properCross(a, b, path[i], path[(i + 1) % n])) return false;
    }
    const IntPoint mid((a.X + b.X) / 2, (a.Y + b.Y) / 2);
    return pointInside(region, mid);
}

} // namespace dezeduri
