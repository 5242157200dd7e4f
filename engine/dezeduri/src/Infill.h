#ifndef DEZEDURI_INFILL_H
#define DEZEDURI_INFILL_H

#include "Polygons.h"

namespace dezeduri {

// Parallel lines at `angleDeg` from the X axis, `spacingMm` apart, cut to the region. The
// lines lie on one fixed grid (line k at distance k * spacing from the origin), so sparse
// infill stacks from layer to layer. Each result path is one straight two-point line.
Paths fillLines(const Paths& region, double angleDeg, double spacingMm);
// Lines at about `spacingMm`, spread evenly over the region's extent across them (for solid
// fills: the lines cover the region without a partial strip at its edge). `actualSpacing`
// gets the spacing used.
Paths fillLinesEven(const Paths& region, double angleDeg, double spacingMm, double& actualSpacing);

// Sparse patterns on fixed grids (they stack from layer to layer), each giving `density` of
// the region's area covered by lines of `widthMm`, turned by `angleDeg`. Open polylines cut
// to the region.
// Hexagonal cells sharing their walls.
Paths honeycomb(const Paths& region, double angleDeg, double density, double widthMm);
// Parallel sine waves.
Paths sineWaves(const Paths& region, double angleDeg, double density, double widthMm);
// The cut of a gyroid surface at height `zMm`: the curves change with height, so the layers
// interlock into a three-dimensional lattice.
Paths gyroid(const Paths& region, double angleDeg, double density, double widthMm, double zMm);

// An open or closed path to print.
struct OrderedPath {
    Path pts;
    bool closed = false;
    std::vector<float> widths;        // per point, mm; empty: the feature's width
    std::vector<float> speedFactors;  // per segment; empty: the feature's speed throughout
};

// Orders open paths nearest end first from `from`, reversing a path when its far end is the
// nearer one. `from` becomes the end of the last path.
std::vector<OrderedPath> orderOpenPaths(const Paths& paths, IntPoint& from);
// Orders closed loops nearest first from `from`, each loop starting at its vertex nearest
// to `from` (loops whose start is fixed by the caller keep it when `keepStart` is set).
std::vector<OrderedPath> orderLoops(const Paths& loops, IntPoint& from, bool keepStart);
// Orders any paths the same way: open ones by their nearer end (reversed when that is their
// end), closed ones by their nearest vertex (or their first, with `keepLoopStarts`).
std::vector<OrderedPath> orderPaths(std::vector<OrderedPath> items, IntPoint& from, bool keepLoopStarts);
// Runs the path the other way (a closed one keeps its start point).
void reversePath(OrderedPath& p);
// Makes vertex `start` a closed path's first point.
void rotateLoop(OrderedPath& p, size_t start);

} // namespace dezeduri

#endif
