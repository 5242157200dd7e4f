#ifndef SUPPORT_BOOSTGEO_H
#define SUPPORT_BOOSTGEO_H

#include <polyclipping/clipper.hpp>

#include "geometry/Polygon.h"

namespace support {

// The two questions the support library asks Boost.Geometry. Its headers stay
// in the source file.
namespace BoostGeo {

// Pieces of the open polyline inside each part (first path the exterior, the
// rest holes), appended to out in part order.
void intersectLinestrPolys(const ClipperLib::Path& line, const Parts& parts, ClipperLib::Paths& out);
// No point of the inner area lies outside the outer area (touching allowed);
// the same answer for either orientation of either contour.
bool isCoveredByRing(const ClipperLib::Path& inner, const ClipperLib::Path& outer);

} // namespace BoostGeo

} // namespace support

#endif
