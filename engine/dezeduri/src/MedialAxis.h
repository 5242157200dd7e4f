#ifndef DEZEDURI_MEDIALAXIS_H
#define DEZEDURI_MEDIALAXIS_H

#include <vector>

#include "Polygons.h"

namespace dezeduri {

// A centre line with the region's local width at each point (twice the distance to the
// nearest boundary), in millimetres.
struct WidthPath {
    Path pts;
    std::vector<double> widths;
    bool closed = false;
};

// The centre lines of a region (its medial axis), without the short branches that run into
// convex corners. Open ends are carried on to the boundary, so a line of a strip's width
// covers the strip to its ends. Pieces narrower than `minWidthMm` are left out, and so is
// anything of the axis wider than `maxWidthMm` (the middle of wide parts).
std::vector<WidthPath> centreLines(const Paths& region, double minWidthMm, double maxWidthMm);

} // namespace dezeduri

#endif
