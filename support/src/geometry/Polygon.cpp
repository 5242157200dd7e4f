/*
 * Wraps Clipper for the support library's contour work in integer micrometres. Boolean operations
 * and offsets write into a temporary and swap it into out, so out may be the same object as an
 * input. split turns overlapping paths into parts, each an exterior followed by its holes, and the
 * point tests work on paths or parts. optimizePolygon thins a contour by marking points in one
 * sweep, then removeInvalidPoint compacts what remains. The other helpers measure contours, filter
 * them, and dump them to SVG.
 */
#include "geometry/Polygon.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "geometry/IntPointOps.h"

namespace support {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Miter joins that would reach past twice the offset are squared off.
constexpr double kMiterLimit = 2.0;
constexpr double kArcTolerance = 0.25;

void boolean(ClipperLib::ClipType type, const Paths& a, const Paths* b, ClipperLib::PolyFillType fill,
             Paths& out)
{
    ClipperLib::Clipper clipper;
    // All inputs are treated as closed contours.
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    if (b)
        clipper.AddPaths(*b, ClipperLib::ptClip, true);
    Paths result;
    // Subject and clip use the same fill rule.
    clipper.Execute(type, result, fill, fill);
    out.swap(result);
}

double segmentLength(const IntPoint& a, const IntPoint& b)
{
    const double dx = static_cast<double>(a.X - b.X), dy = static_cast<double>(a.Y - b.Y);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

void Polygon::union_(const Paths& a, const Paths& b, Paths& out)
{
    // Non-zero fill merges overlapping contours of the same orientation instead of cancelling
    // them.
    boolean(ClipperLib::ctUnion, a, &b, ClipperLib::pftNonZero, out);
}

void Polygon::union_(const Paths& a, Paths& out)
{
    // With no clip paths, the union resolves the operand's own overlaps.
    boolean(ClipperLib::ctUnion, a, nullptr, ClipperLib::pftNonZero, out);
}

void Polygon::difference(const Paths& a, const Paths& b, Paths& out)
{
    // Even-odd fill: a region covered twice within one operand counts as outside.
    boolean(ClipperLib::ctDifference, a, &b, ClipperLib::pftEvenOdd, out);
}

void Polygon::intersect(const Paths& a, const Paths& b, Paths& out)
{
    boolean(ClipperLib::ctIntersection, a, &b, ClipperLib::pftEvenOdd, out);
}

void Polygon::offset(const Paths& in, int delta, Paths& out)
{
    ClipperLib::ClipperOffset co(kMiterLimit, kArcTolerance);
    // A positive delta grows exteriors and shrinks holes; a negative delta does the opposite.
    co.AddPaths(in, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths result;
    co.Execute(result, static_cast<double>(delta));
    out.swap(result);
}

void Polygon::offset(const Paths& in, int delta1, int delta2, Paths& out)
{
    Paths first;
    offset(in, delta1, first);
    // Two passes: delta1 −500 followed by delta2 +500 drops every feature narrower than about 1 mm
    // and restores the rest.
    offset(first, delta2, out);
}

void Polygon::offset(const Path& in, int delta, Paths& out)
{
    ClipperLib::ClipperOffset co(kMiterLimit, kArcTolerance);
    // The contour is offset as a closed line. This gives a band of width 2·delta along it, bounded
    // by an outer and an inner contour, instead of a filled area.
    co.AddPath(in, ClipperLib::jtMiter, ClipperLib::etClosedLine);
    Paths result;
    co.Execute(result, static_cast<double>(delta));
    out.swap(result);
}

void Polygon::split(const Paths& in, Parts& out)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(in, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    splitPolyTree(tree, out);
}

void Polygon::splitPolyTree(const ClipperLib::PolyNode& node, Parts& out)
{
    for (const ClipperLib::PolyNode* outer : node.Childs) {
        Part part;
        part.reserve(outer->Childs.size() + 1);
        part.push_back(outer->Contour);
        for (const ClipperLib::PolyNode* hole : outer->Childs) {
            part.push_back(hole->Contour);
            // The recursion runs before the part is pushed, so islands come out ahead of the part
            // that surrounds them.
            splitPolyTree(*hole, out);  // islands inside the hole
        }
        out.push_back(std::move(part));
    }
}

bool Polygon::isPointInPolygon(const Path& path, const IntPoint& p)
{
    // PointInPolygon gives −1 on the boundary, so boundary points count as inside.
    return ClipperLib::PointInPolygon(p, path) != 0;
}

bool Polygon::isPointInPart(const Part& part, const IntPoint& p)
{
    // A point on the exterior's boundary counts as inside; a point on a hole's boundary counts as
    // outside.
    if (part.empty() || ClipperLib::PointInPolygon(p, part[0]) == 0)
        return false;
    for (size_t i = 1; i < part.size(); ++i)
        if (ClipperLib::PointInPolygon(p, part[i]) != 0)
            return false;  // inside a hole or on its boundary
    return true;
}

bool Polygon::isPointInPolygons(const Paths& paths, const IntPoint& p)
{
    Parts parts;
    // Splits on every call. Overlapping paths are merged first, so a point covered twice still
    // counts as inside.
    split(paths, parts);
    for (const Part& part : parts)
        if (isPointInPart(part, p))
            return true;
    return false;
}

void Polygon::optimizePolygon(Path& path, int tolerance, int minDistance)
{
    const size_t n = path.size();
    if (n < 2)
        return;
    // Squared thresholds, to compare against dist2 and the doubled triangle area.
    const double t2 = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(tolerance) * static_cast<uint32_t>(tolerance)));
    const double m2 = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(minDistance) * static_cast<uint32_t>(minDistance)));
    std::vector<bool> marks(n, false);
    bool marked = false;
    // a is the anchor, i the point that may be dropped, and j the next unmarked point after i.
    size_t a = n - 1, i = 0, j = 1;
    // Twice the area of the triangle formed by the anchor, i and j. With tolerance 10 the
    // threshold is 100, so a point whose triangle has area 40 (doubled, 80) is dropped.
    auto area2 = [&](size_t ii, size_t jj) {
        const IntPoint &A = path[a], &I = path[ii], &J = path[jj];
        return std::fabs(static_cast<double>(J.Y - A.Y) * static_cast<double>(I.X - A.X) -
                         static_cast<double>(J.X - A.X) * static_cast<double>(I.Y - A.Y));
    };
    // false when the sweep ends: j came round to the anchor.
    auto advanceJ = [&]() {
        do {
            j = (j + 1) % n;
            if (j == a)
                return false;
        } while (marks[j]);
        return true;
    };
    // Drops i, steps i to the next index, and moves j on to the next unmarked point.
    auto markI = [&]() {
        marks[i] = true;
        marked = true;
        ++i;
        return i < n && advanceJ();
    };
    for (;;) {
        double area = area2(i, j);
        bool running = true;
        // Keeps dropping points while the area they sweep, summed from the anchor, stays under the
        // threshold.
        while (running && area < t2) {
            running = markI();
            if (running)
                area += area2(i, j);
        }
        if (!running)
            break;
        // Then drops points that lie within minDistance of the anchor, or whose next point lies
        // within tolerance of it.
        while (running && (static_cast<double>(dist2(path[a], path[i])) < m2 ||
                           static_cast<double>(dist2(path[a], path[j])) < t2))
            running = markI();
        // The sweep stops once j comes back round to the anchor.
        if (!running || !advanceJ())
            break;
        // The first point kept becomes the next anchor.
        a = i;
        if (++i >= n)
            break;
    }
    if (marked)
        removeInvalidPoint(path, marks, tolerance);
}

void Polygon::optimizePolygons(Paths& paths, int tolerance, int minDistance)
{
    for (Path& path : paths)
        optimizePolygon(path, tolerance, minDistance);
    // Paths left with fewer than three points are removed.
    removeInvalidPath(paths, 3);
}

void Polygon::removeInvalidPoint(Path& path, const std::vector<bool>& marks, int tolerance)
{
    size_t kept = 0;
    for (size_t k = 0; k < path.size(); ++k)
        if (k >= marks.size() || !marks[k])
            path[kept++] = path[k];
    path.resize(kept);
    // Two remaining points closer together than tolerance are cleared as well.
    if (kept == 2) {
        const uint64_t t2 = static_cast<uint64_t>(tolerance) * static_cast<uint64_t>(tolerance);
        if (static_cast<uint64_t>(dist2(path[0], path[1])) < t2)
            path.clear();
    }
}

void Polygon::removeInvalidPath(Paths& paths, unsigned minPointCount)
{
    size_t kept = 0;
    // Swapping compacts the list without copying points, and the kept paths stay in their order.
    for (size_t k = 0; k < paths.size(); ++k)
        if (paths[k].size() >= minPointCount) {
            if (kept != k)
                paths[kept].swap(paths[k]);
            ++kept;
        }
    paths.resize(kept);
}

void Polygon::removeTinyPolygon(Paths& paths, double minArea)
{
    size_t kept = 0;
    for (size_t k = 0; k < paths.size(); ++k)
        if (std::fabs(ClipperLib::Area(paths[k])) >= minArea) {
            if (kept != k)
                paths[kept].swap(paths[k]);
            ++kept;
        }
    paths.resize(kept);
}

double Polygon::signedArea2(const IntPoint& a, const IntPoint& b, const IntPoint& c)
{
    // Positive when c lies to the left of a→b: a (0,0), b (1,0), c (0,1) gives 1.
    return static_cast<double>(b.X - a.X) * static_cast<double>(c.Y - a.Y) -
           static_cast<double>(c.X - a.X) * static_cast<double>(b.Y - a.Y);
}

AABB2i Polygon::aabb(const Path& path)
{
    // An empty path gives the empty, inverted box.
    AABB2i box;
    for (const IntPoint& p : path)
        box.merge(p.X, p.Y);
    return box;
}

AABB2i Polygon::aabb(const Paths& paths)
{
    AABB2i box;
    for (const Path& path : paths)
        for (const IntPoint& p : path)
            box.merge(p.X, p.Y);
    return box;
}

double Polygon::length(const Path& path, bool closed)
{
    const size_t n = path.size();
    float sum = 0.0f;  // the running sum is single precision by design
    for (size_t k = 1; k < n; ++k)
        sum += static_cast<float>(segmentLength(path[k - 1], path[k]));
    // Adds the closing edge; a single point adds nothing.
    if (closed && n > 0)
        sum += static_cast<float>(segmentLength(path[n - 1], path[0]));
    return sum;
}

double Polygon::length(const Path& path, unsigned from, unsigned to)
{
    const size_t n = path.size();
    // An empty path or an out-of-range end gives 0.
    if (n == 0 || from >= n || to >= n)
        return 0.0;
    float sum = 0.0f;
    size_t k = from;
    // Walks forward with wrap-around from from to to, so from equal to to gives the whole loop.
    // For four points, from 3 to 1 adds the edges 3→0 and 0→1.
    do {
        const size_t prev = k;
        k = (k + 1) % n;
        sum += static_cast<float>(segmentLength(path[prev], path[k]));
    } while (k != to);
    return sum;
}

void Polygon::saveSvg(const Paths& paths, bool closed, float scale, const char* format, ...)
{
    char name[1024];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(name, sizeof(name), format, args);
    va_end(args);
    // A name that fails to format or is cut short is refused.
    if (written < 0 || static_cast<size_t>(written) >= sizeof(name))
        throw std::runtime_error("save svg failed!");
    // The file closes on every exit, whether by return or by a throw.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(name, "wb"), &std::fclose);
    if (!file)
        throw std::runtime_error("save svg failed!");
    FILE* f = file.get();
    const float side = 100000.0f * scale;
    std::fprintf(f,
                 "<?xml version=\"1.0\" standalone=\"no\"?><!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                 "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n");
    std::fprintf(f, "<svg width=\"%.0fpx\" height=\"%.0fpx\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\n",
                 static_cast<double>(side), static_cast<double>(side));
    // Half the canvas: coordinate 0 lands at the centre, so coordinates from −50000 to 50000 fill
    // the canvas at any scale.
    const float shift = 50000.0f * scale;
    // y is written unchanged while SVG y grows downward, so the drawing comes out mirrored top to
    // bottom.
    auto coord = [&](ClipperLib::cInt c) { return static_cast<double>(static_cast<float>(c) * scale + shift); };
    auto line = [&](const IntPoint& p, const IntPoint& q) {
        std::fprintf(f, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" style=\"stroke:rgb(0,0,0);stroke-width:1\"/>\n",
                     coord(p.X), coord(p.Y), coord(q.X), coord(q.Y));
    };
    for (const Path& path : paths) {
        const size_t n = path.size();
        if (n < 2)
            continue;
        // The closing edge is drawn first.
        if (closed)
            line(path[n - 1], path[0]);
        for (size_t k = 1; k < n; ++k)
            line(path[k - 1], path[k]);
    }
    std::fprintf(f, "</svg>\n");
    // Any earlier write error is caught here and turned into the same exception.
    if (std::ferror(f))
        throw std::runtime_error("save svg failed!");
}

} // namespace support
