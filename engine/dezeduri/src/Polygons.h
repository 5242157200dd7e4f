#ifndef DEZEDURI_POLYGONS_H
#define DEZEDURI_POLYGONS_H

// Planar regions on Clipper's integer grid. Private to the engine: its headers never reach
// the application.
#include <cmath>
#include <cstdint>
#include <vector>

#include <polyclipping/clipper.hpp>

namespace dezeduri {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using Path = ClipperLib::Path;
using Paths = ClipperLib::Paths;

// Integer units per millimetre: 1 µm, far below any path width and far above float noise.
constexpr double kScale = 1000.0;

inline cInt toUnits(double mm) { return static_cast<cInt>(std::llround(mm * kScale)); }
inline double toMm(cInt units) { return static_cast<double>(units) / kScale; }
inline double dist(const IntPoint& a, const IntPoint& b)
{
    const double dx = static_cast<double>(a.X - b.X), dy = static_cast<double>(a.Y - b.Y);
    return std::sqrt(dx * dx + dy * dy);
}

// Twice the signed area of o, a, b: positive when b lies left of the line from o to a.
inline double cross(const IntPoint& o, const IntPoint& a, const IntPoint& b)
{
    return double(a.X - o.X) * double(b.Y - o.Y) - double(a.Y - o.Y) * double(b.X - o.X);
}

// Regions are closed paths: outer boundaries counter-clockwise, holes clockwise.
Paths unionNonZero(const Paths& paths);
Paths unionEvenOdd(const Paths& paths);
// Inside where more of the loops run counter-clockwise around a point than clockwise: a hole
// whose outline is missing encloses nothing.
Paths unionPositive(const Paths& paths);
Paths unite(const Paths& a, const Paths& b);
Paths difference(const Paths& a, const Paths& b);
Paths intersection(const Paths& a, const Paths& b);
// Grows (delta > 0) or shrinks a region by `deltaMm`; square corners stay square.
Paths offset(const Paths& region, double deltaMm, bool round = false);
// The band of half-width `deltaMm` around open polylines (butt ends) or closed lines.
Paths offsetLines(const Paths& lines, double deltaMm, bool closed);
// The region without its parts narrower than twice `radiusMm`.
Paths opening(const Paths& region, double radiusMm);
// Area in square millimetres (holes subtract).
double areaMm2(const Paths& region);
// The region split into islands: each an outer boundary followed by its holes.
std::vector<Paths> islands(const Paths& region);
// The outer boundaries of a region, holes dropped.
Paths outers(const Paths& region);
// Open polylines cut to the parts inside `region`.
Paths clipOpen(const Paths& open, const Paths& region);
// The same for many short paths: those far from the boundary are kept or dropped whole
// without clipping.
Paths clipOpenFast(const Paths& open, const Paths& region);
// Axis-aligned rectangle as a counter-clockwise path.
Path rectangle(double minX, double minY, double maxX, double maxY);
// Drops points that deviate less than `tolerance` units from the simplified outline
// (Douglas-Peucker on a closed path); keeps at least a triangle.
void simplifyClosed(Path& path, double tolerance);
// Length of a path in millimetres; `closed` adds the edge back to the start.
double lengthMm(const Path& path, bool closed);
// Non-zero winding, the rule the regions are built with; points on a boundary count inside.
bool pointInRegion(const Paths& region, const IntPoint& p);
// True when the segment a-b stays inside the region (it neither crosses a boundary nor
// starts outside it).
bool segmentInside(const Paths& region, const IntPoint& a, const IntPoint& b);

} // namespace dezeduri

#endif
