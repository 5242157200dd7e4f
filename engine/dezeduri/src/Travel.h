#ifndef DEZEDURI_TRAVEL_H
#define DEZEDURI_TRAVEL_H

#include <array>
#include <vector>

#include "Infill.h"
#include "Polygons.h"

namespace dezeduri {

// The retraction's least travel is given as a ratio of this distance (mm): a travel that stays
// inside the part oozes where nobody sees it, so short hops go without.
constexpr double kRetractDistUnit = 20.0;

// A region that travels keep to, with the bounding boxes of its contours and of runs of
// kCombBlock edges along each, so that a test skips the edges far from the points asked about.
constexpr size_t kCombBlock = 8;
struct CombRegion {
    Paths paths;
    std::vector<std::array<cInt, 4>> boxes;  // min x, min y, max x, max y per contour
    std::vector<std::vector<std::array<cInt, 4>>> blocks;  // per contour, per run of edges
    std::vector<bool> positive;                            // orientation per contour
    std::array<cInt, 4> box{};
    // With many contours (a layer of many islands or holes): the contours whose boxes meet
    // each cell of a grid over the box, so that a test looks at the few near it.
    long nx = 0, ny = 0;
    cInt cellX = 1, cellY = 1;
    std::vector<std::vector<uint32_t>> cells;
};

CombRegion makeCombRegion(const Paths& region);
bool insideComb(const CombRegion& r, const IntPoint& p);
// True when the segment stays inside: it crosses no contour, its middle is inside, and so is
// each stretch between the boundary vertices that lie on it (within a unit of rounding).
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

// Orders paths nearest first by the way a travel takes to them: inside `region` where it can;
// a way that retracts (it leaves the region, or is longer than `insideRetractMm`) counts
// kRetractDistUnit longer. Open paths start at their nearer end by that way, closed ones at
// their vertex nearest in a straight line. Meant for the few paths of thin walls: each pick
// works out the ways to its nearest candidates.
std::vector<OrderedPath> orderAlongRegion(std::vector<OrderedPath> items, IntPoint& from,
                                          const CombRegion& region, double insideRetractMm);

} // namespace dezeduri

#endif
