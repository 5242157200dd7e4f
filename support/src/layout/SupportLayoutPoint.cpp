// Support point placement: rows of points along the outline of every support
// area, corner points, centre-line points on thin strips, and the covering of
// the layers above each point.
#include "layout/SupportLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "Parallel.h"
#include "geometry/BoostGeo.h"
#include "geometry/IntPointOps.h"
#include "geometry/Polygon.h"
#include "layout/MedialAxis.h"

namespace support {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

constexpr double kCornerAngle = 170.0;  // degrees; a sharper vertex is a corner
// Divides the acos result in angleDegrees to turn radians into degrees.
constexpr double kPi = 3.1415927410125732;

// Converts a float to int by truncation toward zero, saturating instead of overflowing: NaN gives
// 0, values at or below -2^31 give INT_MIN, and values at or above 2147483647 give INT_MAX.
// Example: 3.9f gives 3 and -0.5f gives 0. The spacing formulas below rely on this truncation to
// round their point counts down.
int truncToInt(float v)
{
    // The negated comparison also catches NaN, which fails every comparison; v != v then tells NaN
    // apart from a large negative value.
    if (!(v > -2147483648.0f))
        return v != v ? 0 : std::numeric_limits<int>::min();
    if (!(v < 2147483647.0f))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// Angle between u and v in degrees; false when either has no length. The
// cosine is clamped: rounding can push the quotient just past +-1.
bool angleDegrees(const IntPoint& u, const IntPoint& v, double& degrees)
{
    const double lu = std::sqrt(static_cast<double>(u.X) * u.X + static_cast<double>(u.Y) * u.Y);
    const double lv = std::sqrt(static_cast<double>(v.X) * v.X + static_cast<double>(v.Y) * v.Y);
    if (lu == 0.0 || lv == 0.0)
        return false;
    const int64_t dot = u.X * v.X + u.Y * v.Y;
    const double c = std::min(1.0, std::max(-1.0, static_cast<double>(dot) / (lu * lv)));
    // Example: u = (-1, 0) and v = (1, 0) give cosine -1 and 180 degrees, a straight run; u = (1,
    // 0) and v = (0, 1) give 90.
    degrees = std::acos(c) / kPi * 180.0;
    return true;
}

// Each placed point becomes its own SupportPath holding one point; its layer, model index and
// normal keep their defaults until the per-layer loop fills them in.
void appendPoint(std::vector<SupportPath>& paths, const IntPoint& p)
{
    paths.emplace_back();
    SupportPath& path = paths.back();
    path.points.emplace_back();
    path.points.back().X = p.X;
    path.points.back().Y = p.Y;
}

// The polygon as an open polyline round its whole outline.
Path closedLine(const Path& polygon)
{
    // An empty polygon stays empty; otherwise the first vertex is repeated, so the last segment
    // covers the closing edge.
    Path line = polygon;
    if (!line.empty())
        line.push_back(line.front());
    return line;
}

} // namespace

// Works up the layers starting from 1, since layer 0 has no areas. Each layer's points cut squares
// from the layers above through updateSupportedArea, so a layer must be finished before the next
// one is read. The layers therefore run in order, while the parts within one layer run in
// parallel.
void SupportLayout::makeSupportPoint(SupportArea& area, std::vector<SupportPath>& paths)
{
    const size_t layers = area.size();
    struct PartRef {
        const ModelArea* model;
        PartArea* part;
    };
    std::vector<PartRef> parts;
    std::vector<std::vector<SupportPath>> found;
    for (size_t i = 1; i < layers; ++i) {
        parts.clear();
        for (ModelArea& model : area[i])
            for (PartArea& part : model.parts)
                if (!part.area.empty())
                    parts.push_back({&model, &part});
        // The parts of a layer are placed apart and their points joined in part order,
        // as one pass over them would list them.
        found.assign(parts.size(), {});
        // Each task writes only its own found[k] and its own part's PartInfo, whose outline bands
        // are built lazily, so no two tasks write the same state.
        parallelFor(parts.size(), [&](size_t k) {
            makeSupportPoint(parts[k].part->area, parts[k].part->info, found[k]);
            for (SupportPath& path : found[k]) {
                // Every placed path has exactly one point, the contact, which takes this layer;
                // the normal points straight down.
                path.points[0].layer = static_cast<int32_t>(i);
                path.modelIndex = parts[k].model->modelIndex;
                path.normal = zqmesh::Vector3(0.0f, 0.0f, -1.0f);
            }
        });
        int count = 0;
        for (std::vector<SupportPath>& list : found) {
            paths.insert(paths.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
            count += static_cast<int>(list.size());
        }
        // Only the new tail of paths is thinned, and only when edge points are off; the returned
        // count says how many of the tail survive.
        count = removeOvercloseTailPoints(paths, count, m_minDistance);
        // Coverage is applied after thinning, so removed points do not clear area on the layers
        // above.
        updateSupportedArea(area, static_cast<int>(i), paths, count);
        // Progress moves linearly from m_pointStart to m_progressEnd over the layers. Example:
        // start 75, end 100, 11 layers, layer 5 gives 75 + 25 * 5 / 10 = 87. The loop never runs
        // with fewer than two layers, so layers - 1 is never zero here.
        report(static_cast<int>(m_pointStart + static_cast<int64_t>(m_progressEnd - m_pointStart) *
                                                   static_cast<int64_t>(i) / static_cast<int64_t>(layers - 1)));
    }
}

// Places concentric rows of points inward from the area outline. With edge points the first row
// sits a tip radius inside the outline, otherwise half a row spacing inside; each next row lies
// m_rowSpacing further in. The first row gets corner-aware outline points, and the strip outside
// it gets thin-area points. Inner rows get evenly spaced points plus thin points for the gap
// between rows, and whatever is left in the middle gets centre-line points.
int SupportLayout::makeSupportPoint(const Paths& area, PartInfo& info, std::vector<SupportPath>& paths)
{
    const int h = m_halfRowSpacing;
    const int r0 = m_edgePoints ? m_tipRadius : h;
    Paths cur;
    Polygon::offset(area, -r0, cur);
    // Nothing survives the first inset, so the whole area is thinner than the first row and is
    // treated as a thin area.
    if (cur.empty())
        return makeOuterThinAreaSupportPoint(area, info, paths, false);
    int count = 0;
    Paths opened, grown, ring;
    bool rowsEnded = false;
    for (;;) {
        // Offsets cur by -h and then by h. An empty result means no further row fits; the loop
        // ends and cur holds the leftover.
        Polygon::offset(cur, -h, h, opened);
        if (opened.empty())
            break;
        // Grows the row back out to the band its points cover: h with edge points, h plus the tip
        // radius without. ring is then the strip the row leaves uncovered.
        const int g = m_edgePoints ? h : h + m_tipRadius;
        Polygon::offset(opened, g, grown);
        // The first row is recognised by count still being 0, so a row that places no points
        // leaves the next row handled as an outer one too.
        if (count == 0) {
            Polygon::difference(area, grown, ring);
            count = makeOuterPolygonsSupportPoint(opened, paths) +
                    makeOuterThinAreaSupportPoint(ring, info, paths, false);
        } else {
            Polygon::difference(cur, grown, ring);
            for (const Path& polygon : opened)
                count += makePolygonSupportPoint(polygon, paths);
            count += makeInnerThinAreaSupportPoint(ring, paths);
        }
        Polygon::offset(opened, -m_rowSpacing, cur);
        if (cur.empty()) {
            rowsEnded = true;
            break;
        }
    }
    // When the rows ran out through the inward step, the middle is what lies h inside the last
    // row; otherwise cur already holds the leftover that could not be opened.
    if (rowsEnded)
        Polygon::offset(opened, -h, cur);
    if (!cur.empty()) {
        // No row placed anything, so thin-area points are placed over the whole area instead.
        if (count == 0)
            count = makeOuterThinAreaSupportPoint(area, info, paths, false);
        else
            count += makeInnerThinAreaSupportPoint(cur, paths);
    }
    return count;
}

// Places outline points for outer rows. Vertices that turn sharply become corner points, and each
// stretch between consecutive corners, wrapping from the last corner to the first, gets evenly
// spaced points that avoid the corners. A polygon without corners is spaced evenly all round.
int SupportLayout::makeOuterPolygonsSupportPoint(const Paths& polygons, std::vector<SupportPath>& paths)
{
    int count = 0;
    std::vector<size_t> corners;
    for (const Path& P : polygons) {
        const size_t n = P.size();
        if (n == 0)
            continue;
        corners.clear();
        for (size_t k = 0; k < n; ++k) {
            const size_t prev = k == 0 ? n - 1 : k - 1;
            const size_t next = (k + 1) % n;
            // A vertex whose incoming edge is shorter than m_minDistance is never a corner, so a
            // finely divided curve does not yield one point per vertex.
            if (std::sqrt(static_cast<double>(dist2(P[prev], P[k]))) < m_minDistance)
                continue;
            double angle;
            // v runs from the predecessor to the successor, not from the vertex.
            if (angleDegrees(P[prev] - P[k], P[next] - P[prev], angle) && angle < kCornerAngle) {
                appendPoint(paths, P[k]);
                corners.push_back(k);
            }
        }
        if (corners.empty()) {
            count += makePolygonSupportPoint(P, paths);
            continue;
        }
        const size_t m = corners.size();
        count += static_cast<int>(m);
        for (size_t i = 0; i < m; ++i) {
            const size_t c = corners[i], nextCorner = corners[(i + 1) % m];
            const float L = static_cast<float>(Polygon::length(P, static_cast<unsigned>(c),
                                                               static_cast<unsigned>(nextCorner)));
            // q is the number of interior points for the stretch: L over the spacing rounded to
            // nearest, less one. Example: spacing 2000, half 1000, L 5000 gives (1000 + 5000) /
            // 2000 - 1 = 2 points, 1666.7 apart, at a third and two thirds of the stretch.
            const int q = truncToInt((static_cast<float>(m_halfPointSpacing) + L) / static_cast<float>(m_pointSpacing) - 1.0f);
            if (q > 0)
                count += dumpSupportPoint(P, static_cast<unsigned>(c), 0.0f, L / static_cast<float>(q + 1), q, paths);
        }
    }
    return count;
}

// Evenly spaced points on each polygon, with no corner detection.
int SupportLayout::makeInnerPolygonsSupportPoint(const Paths& polygons, std::vector<SupportPath>& paths)
{
    int count = 0;
    for (const Path& polygon : polygons)
        count += makePolygonSupportPoint(polygon, paths);
    return count;
}

// Places evenly spaced points around a closed polygon. n is the perimeter over the spacing,
// rounded to nearest, and offset -L/n puts the first point on vertex 0. Example: L 9000, spacing
// 2000, half 1000 gives n = 5, with points every 1800 starting at vertex 0. A perimeter that gives
// fewer than 2 points gets one point at vertex 0.
int SupportLayout::makePolygonSupportPoint(const Path& P, std::vector<SupportPath>& paths)
{
    if (P.empty())
        return 0;
    const float L = static_cast<float>(Polygon::length(P, true));
    const int n = truncToInt((static_cast<float>(m_halfPointSpacing) + L) / static_cast<float>(m_pointSpacing));
    if (n < 2) {
        appendPoint(paths, P[0]);
        return 1;
    }
    return dumpSupportPoint(P, 0, -L / static_cast<float>(n), L / static_cast<float>(n), n, paths);
}

// Places thin-area points piece by piece. With edge points, points follow only those stretches of
// each ring that run along the part's own outline, found through its outline bands, with half a
// spacing kept free at each stretch end. Isolated parts go to their own routine unless force is
// set; that routine sets force for its core so it does not call back into itself. Without edge
// points, points follow the piece's centre lines.
int SupportLayout::makeOuterThinAreaSupportPoint(const Paths& area, PartInfo& info, std::vector<SupportPath>& paths,
                                                 bool force)
{
    int count = 0;
    Parts pieces;
    Polygon::split(area, pieces);
    Paths sections;
    for (const Part& piece : pieces) {
        if (m_edgePoints) {
            if (!force && info.isolated) {
                count += makeOuterIsolatedPartSupportPoint(piece, info, paths);
                continue;
            }
            int placed = 0;
            for (const Path& polygon : piece) {
                sections.clear();
                findLappedSection(closedLine(polygon), info, sections);
                for (const Path& s : sections)
                    if (!s.empty())
                        placed += makeOuterPathSupportPoint(s, 0, static_cast<unsigned>(s.size() - 1),
                                                            m_halfPointSpacing, paths);
            }
            // The piece touches none of the part outline, or its stretches gave no points, so it
            // gets centre-line points instead.
            if (placed == 0)
                placed = makeInnerThinAreaSupportPoint(piece, paths);
            count += placed;
        } else {
            // Centre lines pruned at one point spacing, using the outer variant with corners and
            // half a row spacing kept free at each line end.
            count += appendCentreLinePoints(piece, m_pointSpacing, true, m_halfRowSpacing, paths);
        }
    }
    return count;
}

// Centre lines of one piece with points: along the outline variant (corners,
// margin r at both ends) or the inner variant (margins tip radius and half
// spacing). A piece with two or more holes has crossing lines, so its points
// are thinned before they join the list.
int SupportLayout::appendCentreLinePoints(const Part& piece, int pruneLength, bool outer, int margin,
                                          std::vector<SupportPath>& paths)
{
    Paths lines;
    // Builds the medial-axis lines of the piece; pruneLength is passed through to the
    // construction.
    MedialAxis().construct(piece, pruneLength, lines);
    // A piece is an outer ring plus its holes, so three or more rings means at least two holes.
    const bool thin = piece.size() >= 3;
    std::vector<SupportPath> list;
    // Thinned pieces collect into a local list, so removeOvercloseTailPoints, which works on the
    // tail of a list, sees only this piece's points.
    std::vector<SupportPath>& target = thin ? list : paths;
    int count = 0;
    for (size_t j = 0; j < lines.size(); ++j) {
        const Path& line = lines[j];
        if (line.empty())
            continue;
        const unsigned last = static_cast<unsigned>(line.size() - 1);
        if (outer)
            count += makeOuterPathSupportPoint(line, 0, last, margin, target);
        else
            count += makePathSupportPoint(line, 0, last, static_cast<float>(j == 0 ? m_tipRadius : m_halfPointSpacing),
                                          static_cast<float>(m_tipRadius), target);
    }
    if (!thin)
        return count;
    // Thins at half the spacing; this removes points only when edge points are off, and otherwise
    // keeps all of them.
    const int kept = removeOvercloseTailPoints(list, static_cast<int>(list.size()), m_halfPointSpacing);
    paths.insert(paths.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    return kept;
}

// Places centre-line points for a thin area. The area is offset by -m_smoothMargin and then
// m_smoothMargin and simplified, and each resulting piece gets inner-variant centre-line points.
// An area that is gone after smoothing gives no points.
int SupportLayout::makeInnerThinAreaSupportPoint(const Paths& area, std::vector<SupportPath>& paths)
{
    Paths copy;
    Polygon::offset(area, -m_smoothMargin, m_smoothMargin, copy);
    Polygon::optimizePolygons(copy, m_smoothMargin, 10);
    if (copy.empty())
        return 0;
    Parts pieces;
    Polygon::split(copy, pieces);
    int count = 0;
    for (const Part& piece : pieces)
        count += appendCentreLinePoints(piece, m_halfPointSpacing, false, 0, paths);
    return count;
}

// Places points for a part with nothing beneath it. Its core, what survives an inward offset of
// half the minimum distance, gets outline-following points through the thin-area routine with
// force set. The rest of the part, outside the core grown by half a spacing, gets outer-variant
// centre-line points with a tip radius kept free at line ends. With no core, the whole part takes
// the centre-line route.
int SupportLayout::makeOuterIsolatedPartSupportPoint(const Paths& part, PartInfo& info, std::vector<SupportPath>& paths)
{
    Paths core;
    stableOffsetRemove(part, m_halfMinDistance, core);
    int count = 0;
    Paths rest;
    if (core.empty()) {
        rest = part;
    } else {
        Paths grown;
        Polygon::offset(core, m_halfPointSpacing, grown);
        Polygon::difference(part, grown, rest);
        count = makeOuterThinAreaSupportPoint(core, info, paths, true);
    }
    Polygon::optimizePolygons(rest, m_smoothMargin, 10);
    Parts pieces;
    Polygon::split(rest, pieces);
    for (const Part& piece : pieces)
        count += appendCentreLinePoints(piece, m_halfPointSpacing, true, m_tipRadius, paths);
    return count;
}

// Fills each non-empty line as a whole, with margin r at both ends and corners detected.
int SupportLayout::makeOuterPathsSupportPoint(const Paths& lines, std::vector<SupportPath>& paths, int r)
{
    int count = 0;
    for (const Path& line : lines)
        if (!line.empty())
            count += makeOuterPathSupportPoint(line, 0, static_cast<unsigned>(line.size() - 1), r, paths);
    return count;
}

// Inner-variant points on each non-empty line: a tip radius free at the start of the first line,
// half a spacing at the start of the rest, and a tip radius at every end.
int SupportLayout::makeInnerPathsSupportPoint(const Paths& lines, std::vector<SupportPath>& paths)
{
    int count = 0;
    for (size_t j = 0; j < lines.size(); ++j)
        if (!lines[j].empty())
            count += makePathSupportPoint(lines[j], 0, static_cast<unsigned>(lines[j].size() - 1),
                                          static_cast<float>(j == 0 ? m_tipRadius : m_halfPointSpacing),
                                          static_cast<float>(m_tipRadius), paths);
    return count;
}

// Places evenly spaced points on the stretch from vertex from to vertex to. a and b are the
// lengths kept free at the start and the end; a negative one means that end has no margin. Adding
// half a spacing to the length makes each truncated count round to nearest.
int SupportLayout::makePathSupportPoint(const Path& L, unsigned from, unsigned to, float a, float b,
                                        std::vector<SupportPath>& paths)
{
    if (L.empty())
        return 0;
    const float len = static_cast<float>(Polygon::length(L, from, to));
    const float t = static_cast<float>(m_halfPointSpacing) + len;
    const float d = static_cast<float>(m_pointSpacing);
    if (a >= 0 && b >= 0) {
        // Both margins: n points from a to len - b inclusive. Example: len 10000, a = b = 500,
        // spacing 2000, half 1000 gives n = (11000 - 1000) / 2000 + 1 = 6 and step 9000 / 5 =
        // 1800, so points sit at 500, 2300, ..., 9500. Fewer than 2 gives a single point at half
        // the length.
        const int n = truncToInt((t - a - b) / d + 1.0f);
        if (n < 2)
            return dumpSupportPoint(L, from, -len / 2.0f, len, 1, paths);
        const float step = (len - a - b) / static_cast<float>(n - 1);
        return dumpSupportPoint(L, from, a - step, step, n, paths);
    }
    if (a >= 0) {
        // Start margin only: n points from a onward, spaced (len - a) / n, so the last one lies
        // one step short of the end.
        const int n = truncToInt((t - a) / d);
        if (n < 1)
            return 0;
        const float step = (len - a) / static_cast<float>(n);
        return dumpSupportPoint(L, from, a - step, step, n, paths);
    }
    if (b < 0) {
        // No margins: n interior points that split the stretch into n + 1 equal gaps, with none on
        // either end.
        const int n = truncToInt(t / d - 1.0f);
        if (n < 1)
            return 0;
        return dumpSupportPoint(L, from, 0.0f, len / static_cast<float>(n + 1), n, paths);
    }
    // End margin only: n points spaced (len - b) / n, the first one step from the start and the
    // last at len - b.
    const int n = truncToInt((t - b) / d);
    if (n < 1)
        return 0;
    return dumpSupportPoint(L, from, 0.0f, (len - b) / static_cast<float>(n), n, paths);
}

// Places points along an open stretch of an outline. Interior vertices that turn by more than 10
// degrees become corner points, and the stretches before, between and after the corners are
// filled. The outer stretches keep margin r at their free end and none at the corner end. Such a
// stretch is skipped when its end lies no farther than m_minDistance from its corner.
int SupportLayout::makeOuterPathSupportPoint(const Path& L, unsigned from, unsigned to, int r,
                                             std::vector<SupportPath>& paths)
{
    const size_t n = L.size();
    if (n == 0)
        return 0;
    const uint64_t min2 = static_cast<uint64_t>(static_cast<int64_t>(m_minDistance) * m_minDistance);
    std::vector<unsigned> corners;
    // Walks the vertices strictly between from and to, wrapping modulo the size; stopping on from
    // as well ends the walk if to is never met.
    for (size_t c = (from + 1) % n; c != to && c != from; c = (c + 1) % n) {
        const size_t prev = (c + n - 1) % n, next = (c + 1) % n;
        // A vertex is skipped only when both of its edges are shorter than m_minDistance.
        if (static_cast<uint64_t>(dist2(L[prev], L[c])) < min2 && static_cast<uint64_t>(dist2(L[c], L[next])) < min2)
            continue;
        double angle;
        // Both vectors start at the vertex, so a straight run gives 180 degrees and a corner is a
        // turn of more than 10 degrees.
        if (angleDegrees(L[prev] - L[c], L[next] - L[c], angle) && angle < kCornerAngle) {
            appendPoint(paths, L[c]);
            corners.push_back(static_cast<unsigned>(c));
        }
    }
    if (corners.empty())
        return makePathSupportPoint(L, from, to, static_cast<float>(r), static_cast<float>(r), paths);
    int count = static_cast<int>(corners.size());
    if (static_cast<uint64_t>(dist2(L[from], L[corners.front()])) > min2)
        count += makePathSupportPoint(L, from, corners.front(), static_cast<float>(r), -1.0f, paths);
    for (size_t i = 1; i < corners.size(); ++i) {
        const float length = static_cast<float>(Polygon::length(L, corners[i - 1], corners[i]));
        const int q = truncToInt((static_cast<float>(m_halfPointSpacing) + length) / static_cast<float>(m_pointSpacing) - 1.0f);
        if (q > 0)
            count += dumpSupportPoint(L, corners[i - 1], 0.0f, length / static_cast<float>(q + 1), q, paths);
    }
    if (static_cast<uint64_t>(dist2(L[corners.back()], L[to])) > min2)
        count += makePathSupportPoint(L, corners.back(), to, -1.0f, static_cast<float>(r), paths);
    return count;
}

int SupportLayout::dumpSupportPoint(const Path& L, unsigned start, float offset, float step, int count,
                                    std::vector<SupportPath>& paths)
{
    const size_t n = L.size();
    if (count < 1 || n == 0 || start >= n)
        return 0;
    float pos = offset;
    // Subtracting 10 lets a point fall up to 10 past a segment's end and still be placed on that
    // segment by extrapolation, so float rounding does not push a point due at a vertex onto the
    // next segment.
    const double threshold = static_cast<double>(step - 10.0f);
    size_t s = start;
    size_t zeroRun = 0;  // consecutive segments without length
    int placed = 0;
    for (;;) {
        // The walk wraps from the last vertex to vertex 0. It ends only when count points are
        // placed or a full round of zero-length segments is met.
        const size_t next = (s + 1) % n;
        const double dx = static_cast<double>(L[next].X - L[s].X), dy = static_cast<double>(L[next].Y - L[s].Y);
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len == 0.0) {
            // A zero-length segment would divide by zero; a polyline without
            // any length gets one point at its start vertex.
            if (++zeroRun >= n) {
                if (placed == 0) {
                    appendPoint(paths, L[start]);
                    ++placed;
                }
                return placed;
            }
            s = next;
            continue;
        }
        zeroRun = 0;
        // pos is the last point's distance from vertex s, negative when it lies before s. The next
        // point goes one step further, as long as that stays within the segment plus the
        // tolerance.
        while (len - static_cast<double>(pos) >= threshold) {
            pos += step;
            appendPoint(paths, L[s] + (L[next] - L[s]) * (static_cast<double>(pos) / len));
            ++placed;
            if (--count == 0)
                return placed;
        }
        // Carries the position over to the next segment. Example: step 1800, segments of 1000 and
        // 2000, offset 0: nothing lands on the first segment (1000 < 1790), pos becomes -1000, and
        // the first point lands 800 into the second.
        pos = static_cast<float>(static_cast<double>(pos) - len);
        s = next;
    }
}

// Thins the last count entries of paths so that no two kept contact points are closer than
// minDistance; with edge points on it keeps them all. A greedy walk starts at the first candidate,
// drops every remaining point strictly closer than minDistance to the current one, then moves to
// the nearest unvisited survivor, so points reached earlier win. Example: minDistance 1000 and
// points at x = 0, 500, 3000: 500 goes, while 0 and 3000 stay. Kept entries are compacted in their
// old order.
int SupportLayout::removeOvercloseTailPoints(std::vector<SupportPath>& paths, int count, int64_t minDistance)
{
    if (count <= 0 || m_edgePoints)
        return count;
    const size_t base = paths.size() - static_cast<size_t>(count);
    const size_t n = static_cast<size_t>(count);
    const int64_t min2 = minDistance * minDistance;
    // Distances are taken on the fly: a matrix of 20k points would be gigabytes.
    auto d2 = [&](size_t i, size_t j) { return dist2(paths[base + i].points[0], paths[base + j].points[0]); };
    std::vector<char> removed(n, 0), visited(n, 0);
    size_t cur = 0;
    for (;;) {
        for (size_t j = 0; j < n; ++j)
            if (j != cur && !removed[j] && d2(cur, j) < min2)
                removed[j] = 1;
        size_t best = n;
        int64_t bestD = std::numeric_limits<int64_t>::max();
        for (size_t j = 0; j < n; ++j) {
            if (j == cur || removed[j] || visited[j])
                continue;
            const int64_t d = d2(j, cur);
            if (d < bestD) {
                bestD = d;
                best = j;
            }
        }
        if (best == n)
            break;
        cur = best;
        visited[cur] = 1;  // candidate 0 is never marked: the walk may come back to it
    }
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
        if (!removed[i]) {
            if (kept != i)
                paths[base + kept] = std::move(paths[base + i]);
            ++kept;
        }
    paths.resize(base + kept);
    return static_cast<int>(kept);
}

// Marks what the new points hold up on the layers above, so later layers place no points there. N
// is half a spacing over the layer thickness, capped at the top layer, and sets how many layers
// are covered. On each of them, every point's square of half-size 1.5 times half a spacing is cut
// from non-isolated parts. Isolated parts lose a square of half-size half the minimum distance, on
// the first M layers only. Example: half spacing 1000 and layers of 50 give N = 20 layers and
// squares 3000 wide.
void SupportLayout::updateSupportedArea(SupportArea& area, int layer, const std::vector<SupportPath>& paths, int count)
{
    if (count <= 0 || m_layerThickness <= 0)
        return;
    const int N = m_halfPointSpacing / m_layerThickness;
    const int M = m_halfMinDistance / m_layerThickness;
    const int64_t bigHalf = static_cast<int64_t>(1.5 * static_cast<double>(m_halfPointSpacing));
    const size_t first = paths.size() - static_cast<size_t>(count);
    // Each layer above takes every point's covering in point order; the layers are
    // independent of each other.
    const int reach = std::max(0, std::min<int>(N, static_cast<int>(area.size()) - 1 - layer));
    // One task per layer above, where index 0 is layer + 1. Each task writes only that layer's
    // parts, so the tasks run independently.
    auto cover = [&](size_t index) {
        const int k = static_cast<int>(index) + 1;
        Paths big, small;
        for (size_t t = first; t < paths.size(); ++t) {
            const IntPoint& p = paths[t].points[0];
            big.clear();
            small.clear();
            makeSupportedPolygon(p, bigHalf, big);
            makeSupportedPolygon(p, m_halfMinDistance, small);
            for (ModelArea& model : area[static_cast<size_t>(layer + k)])
                for (PartArea& part : model.parts) {
                    if (part.area.empty())
                        continue;
                    if (!part.info.isolated) {
                        Polygon::difference(part.area, big, part.area);
                        // Drops the slivers the cut leaves, after each point.
                        stableOffsetRemove(part.area, m_smoothMargin, part.area);
                    } else if (k <= M) {
                        Polygon::difference(part.area, small, part.area);
                        stableOffsetRemove(part.area, m_smoothMargin, part.area);
                    }
                }
        }
    };
    // A few coverings cost less than starting threads for them.
    if (static_cast<size_t>(count) * static_cast<size_t>(reach) < 32) {
        for (size_t index = 0; index < static_cast<size_t>(reach); ++index) cover(index);
        return;
    }
    parallelFor(static_cast<size_t>(reach), cover);
}

// Appends without clearing: an axis-aligned square of side 2r centred on p, with vertices
// counter-clockwise when Y points up.
void SupportLayout::makeSupportedPolygon(const IntPoint& p, int64_t r, Paths& out)
{
    out.push_back({IntPoint(p.X - r, p.Y - r), IntPoint(p.X + r, p.Y - r), IntPoint(p.X + r, p.Y + r),
                   IntPoint(p.X - r, p.Y + r)});
}

// Cuts line into the stretches that lie within the bands along the part's original polygons and
// appends them to out. The bands are built once per PartInfo and reused by later calls; each band
// is split into pieces before the intersection.
void SupportLayout::findLappedSection(const Path& line, PartInfo& info, Paths& out)
{
    if (info.outlineBands.empty()) {
        info.outlineBands.resize(info.polygons.size());
        for (size_t k = 0; k < info.polygons.size(); ++k)
            Polygon::offset(info.polygons[k], 10, info.outlineBands[k]);
    }
    for (const Paths& band : info.outlineBands) {
        if (band.empty())
            continue;
        Parts parts;
        Polygon::split(band, parts);
        BoostGeo::intersectLinestrPolys(line, parts, out);
    }
}

} // namespace support
