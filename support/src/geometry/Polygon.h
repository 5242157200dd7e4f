#ifndef SUPPORT_POLYGON_H
#define SUPPORT_POLYGON_H

#include <vector>

#include <polyclipping/clipper.hpp>

#include "geometry/AABB2i.h"

namespace support {

// A part: outer contour (counter-clockwise) first, then its holes (clockwise).
typedef ClipperLib::Paths Part;
typedef std::vector<Part> Parts;

// The support library's 2D toolkit on Clipper's integer paths (micrometres).
// Every Boolean operation and offset uses the same fill rules, joins and
// limits, so results of different stages fit together exactly.
class Polygon {
public:
    // Non-zero union of a and b.
    static void union_(const ClipperLib::Paths& a, const ClipperLib::Paths& b, ClipperLib::Paths& out);
    // Non-zero union of a with itself: overlaps merged.
    static void union_(const ClipperLib::Paths& a, ClipperLib::Paths& out);
    // Even-odd a minus b.
    static void difference(const ClipperLib::Paths& a, const ClipperLib::Paths& b, ClipperLib::Paths& out);
    // Even-odd a and b.
    static void intersect(const ClipperLib::Paths& a, const ClipperLib::Paths& b, ClipperLib::Paths& out);
    // Closed contours grown by delta (shrunk when negative), mitred joins.
    static void offset(const ClipperLib::Paths& in, int delta, ClipperLib::Paths& out);
    // Offset by delta1, then the result by delta2 (an opening when delta1 < 0 < delta2).
    static void offset(const ClipperLib::Paths& in, int delta1, int delta2, ClipperLib::Paths& out);
    // One path offset on both sides as a closed line: a band of half-width delta.
    static void offset(const ClipperLib::Path& in, int delta, ClipperLib::Paths& out);

    // Parts appended to out; islands inside a hole come before the part around them.
    static void split(const ClipperLib::Paths& in, Parts& out);
    static void splitPolyTree(const ClipperLib::PolyNode& node, Parts& out);

    // Inside or on the boundary.
    static bool isPointInPolygon(const ClipperLib::Path& path, const ClipperLib::IntPoint& p);
    // In or on the outer contour, and neither in nor on any hole.
    static bool isPointInPart(const Part& part, const ClipperLib::IntPoint& p);
    static bool isPointInPolygons(const ClipperLib::Paths& paths, const ClipperLib::IntPoint& p);

    // Drops points whose removal moves the contour by little (tolerance: twice
    // the triangle area against tolerance squared; points closer than the
    // minimum distance to the last kept one).
    static void optimizePolygon(ClipperLib::Path& path, int tolerance, int minDistance);
    static void optimizePolygons(ClipperLib::Paths& paths, int tolerance, int minDistance);
    static void removeInvalidPoint(ClipperLib::Path& path, const std::vector<bool>& marks, int tolerance);
    static void removeInvalidPath(ClipperLib::Paths& paths, unsigned minPointCount);
    // Removes paths whose absolute area is below minArea (square micrometres).
    static void removeTinyPolygon(ClipperLib::Paths& paths, double minArea);

    // Twice the signed area of a, b, c; positive counter-clockwise.
    static double signedArea2(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                              const ClipperLib::IntPoint& c);
    static AABB2i aabb(const ClipperLib::Path& path);
    static AABB2i aabb(const ClipperLib::Paths& paths);
    static double length(const ClipperLib::Path& path, bool closed);
    // Walking forward from `from` until `to` (at least one step: from == to is the perimeter).
    static double length(const ClipperLib::Path& path, unsigned from, unsigned to);

    // Debug dump. The file name is formatted into 1024 characters; a name that
    // does not fit, or a file that cannot be opened, throws "save svg failed!".
    static void saveSvg(const ClipperLib::Paths& paths, bool closed, float scale, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 4, 5)))
#endif
        ;
};

} // namespace support

#endif
