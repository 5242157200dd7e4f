/*
 * Bridges Clipper contours and Boost.Geometry. Points are copied into integer Boost models,
 * orientation is normalised with correct, and results are copied back as Clipper paths.
 * intersectLinestrPolys builds one polygon per part and clips the line against each part in turn.
 * isCoveredByRing compares two single contours. No state is kept between calls.
 */
#include "geometry/BoostGeo.h"

#include <cstdint>

#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/ring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

namespace support {
namespace BoostGeo {

namespace {

namespace bg = boost::geometry;
// Integer micrometres: Boost.Geometry then decides sides with exact
// (promoted) integer arithmetic.
typedef bg::model::d2::point_xy<int64_t> BgPoint;
typedef bg::model::linestring<BgPoint> BgLinestring;
typedef bg::model::multi_linestring<BgLinestring> BgMultiLinestring;
// Counter-clockwise, open (no repeated closing point), as Clipper's parts are.
typedef bg::model::polygon<BgPoint, false, false> BgPolygon;
typedef bg::model::ring<BgPoint, false, false> BgRing;

template <typename Range>
void assignPoints(Range& range, const ClipperLib::Path& path)
{
    // Serves both linestrings and rings, since both offer reserve and push_back.
    range.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        range.push_back(BgPoint(p.X, p.Y));
}

BgRing toRing(const ClipperLib::Path& path)
{
    BgRing ring;
    assignPoints(ring, path);
    bg::correct(ring);  // orientation-independent answers
    return ring;
}

// Moves the points of every linestring into a new path at the end of paths.
void pathsAppendBgMultiLinestr(ClipperLib::Paths& paths, BgMultiLinestring& lines)
{
    paths.reserve(paths.size() + lines.size());
    for (BgLinestring& line : lines) {
        ClipperLib::Path path;
        path.reserve(line.size());
        for (const BgPoint& p : line)
            path.emplace_back(p.x(), p.y());
        paths.push_back(std::move(path));
        line.clear();
    }
}

} // namespace

void intersectLinestrPolys(const ClipperLib::Path& line, const Parts& parts, ClipperLib::Paths& out)
{
    // A single point makes no segment, so nothing is appended.
    if (line.size() < 2)
        return;
    BgLinestring bgLine;
    assignPoints(bgLine, line);
    for (const Part& part : parts) {
        // An empty part has no exterior to clip against.
        if (part.empty())
            continue;
        BgPolygon polygon;
        assignPoints(polygon.outer(), part[0]);
        polygon.inners().resize(part.size() - 1);
        for (size_t k = 1; k < part.size(); ++k)
            assignPoints(polygon.inners()[k - 1], part[k]);
        // Sets the exterior counter-clockwise and the holes the opposite way, as the polygon type
        // requires, whatever orientation the contours came in.
        bg::correct(polygon);
        BgMultiLinestring pieces;
        // A line that crosses a part several times yields one piece for each stretch inside it,
        // all appended in the order Boost returns them.
        bg::intersection(bgLine, polygon, pieces);
        pathsAppendBgMultiLinestr(out, pieces);
    }
}

bool isCoveredByRing(const ClipperLib::Path& inner, const ClipperLib::Path& outer)
{
    // Fewer than three points enclose no area, so the answer is no.
    if (inner.size() < 3 || outer.size() < 3)
        return false;
    // Both rings are corrected first, so the test gives the same result for either orientation.
    return bg::covered_by(toRing(inner), toRing(outer));
}

} // namespace BoostGeo
} // namespace support
