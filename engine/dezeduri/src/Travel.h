#ifndef DEZEDURI_TRAVEL_H
#define DEZEDURI_TRAVEL_H

#include <array>
#include <vector>

#include "Polygons.h"

namespace dezeduri {

// A region that travels keep to, with the bounding boxes of its contours and of runs of
// kCombBlock edges along each, so that a test skips the edges far from the points asked about.
constexpr size_t kCombBlock = 32;
struct CombRegion {
    Paths paths;
    std::vector<std::array<cInt, 4>> boxes;  // min x, min y, max x, max y per contour
    std::vector<std::vector<std::array<cInt, 4>>> blocks;  // per contour, per run of edges
    std::vector<bool> positive;                            // orientation per contour
    std::array<cInt, 4> box{};
};

CombRegion makeCombRegion(const Paths& region);
bool insideComb(const CombRegion& r, const IntPoint& p);
// True when the segment stays inside (it crosses no contour and its middle is inside).
bool segmentInsideComb(const CombRegion& r, const IntPoint& a, const IntPoint& b);

// A way from a to b that stays inside the region: the straight line where it stays inside,
// else around the contours it would cross (the shorter way round each), then pulled
// straight wherever a shortcut stays inside. Both points must lie inside. False when no such
// way is found (the points lie in different parts, or the line grazes a corner); the caller
// then treats the travel as one that leaves the region.
bool combRoute(const CombRegion& r, const IntPoint& a, const IntPoint& b, Path& route);

// The point of the region's boundary nearest to p, just inside the region.
IntPoint nearestOnBoundary(const CombRegion& r, const IntPoint& p);
// The same among the boundary's points within `reach` units of p: false when there is none.
bool nearestWithin(const CombRegion& r, const IntPoint& p, double reach, IntPoint& q, double& d);

} // namespace dezeduri

#endif
