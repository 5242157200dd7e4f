#ifndef DEZEDURI_INFILL_H
#define DEZEDURI_INFILL_H

#include "Polygons.h"

namespace dezeduri {

// Parallel lines at `angleDeg` from the X axis, `spacingMm` apart, cut to the region. The
// lines lie on one fixed grid (line k at distance k * spacing from the origin), so sparse
// infill stacks from layer to layer. Each result path is one straight two-point line.
Paths fillLines(const Paths& region, double angleDeg, double spacingMm);

// An open or closed path to print.
struct OrderedPath {
    Path pts;
    bool closed = false;
};

// Orders open paths nearest end first from `from`, reversing a path when its far end is the
// nearer one. `from` becomes the end of the last path.
std::vector<OrderedPath> orderOpenPaths(const Paths& paths, IntPoint& from);
// Orders closed loops nearest first from `from`, each loop starting at its vertex nearest
// to `from` (loops whose start is fixed by the caller keep it when `keepStart` is set).
std::vector<OrderedPath> orderLoops(const Paths& loops, IntPoint& from, bool keepStart);

} // namespace dezeduri

#endif
