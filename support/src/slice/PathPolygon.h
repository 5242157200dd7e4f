#ifndef SUPPORT_PATHPOLYGON_H
#define SUPPORT_PATHPOLYGON_H

#include <cstdint>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "geometry/AABB2i.h"

namespace support {

// One closed contour with its box, so point tests can reject by box first.
struct PathRing {
    AABB2i box;
    ClipperLib::Path path;
};

// Ring 0 is the outer contour, the following rings are its holes.
typedef std::vector<PathRing> PathPolygon;

// The cross-sections of one model in one layer, prepared for point tests.
struct ModelPathPolygons {
    int32_t id = 0;
    AABB2i box;  // union of the ring-0 boxes
    std::vector<PathPolygon> polygons;
};

} // namespace support

#endif
