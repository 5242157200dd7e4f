/*
 * Groups the 2D rim loops of a cut into parts, each an outer loop followed by the loops lying
 * directly inside it. genParts runs the steps in a fixed order: areas sorted ascending, bounding
 * boxes, then a containment tree in which each loop's parent is the first covering loop found
 * among larger ones, then a walk of that tree into index lists. The members hold state only
 * between these steps and are released at the end, so one object can serve again. Candidate
 * parents come from a uniform grid of boxes, and Boost.Geometry decides coverage.
 */
#include "PartPolys.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Boost.Geometry's rescale policy trips this warning inside its own templates.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

namespace graph {

namespace {

namespace bg = boost::geometry;
typedef bg::model::d2::point_xy<double> Point;
// Boost.Geometry's default ring is clockwise and closed; toRing adapts each loop to it.
typedef bg::model::ring<Point> Ring;

// Copies a loop's 2D points, including its repeated closing point, into a Boost ring.
Ring toRing(const cut_poly_t& poly)
{
    Ring ring;
    ring.reserve(poly.points.size());
    for (const cut_point2_t& p : poly.points)
        ring.push_back(Point(p.x, p.y));
    // The relation expects the ring type's own orientation; outer loops and
    // holes come in opposite directions.
    bg::correct(ring);
    return ring;
}

// Polygon boxes filed in a uniform grid: a box that contains another contains
// its lower corner, so a parent is always filed in the cell of that corner.
class BoxGrid {
public:
    // Bounds are taken over finite boxes only. The grid has floor(sqrt(n)) + 1 cells per side,
    // capped at 1024, so 10 boxes give a 4 by 4 grid.
    BoxGrid(const std::vector<PartPolys::Box>& boxes)
    {
        for (const PartPolys::Box& b : boxes) {
            if (!std::isfinite(b.minX) || !std::isfinite(b.maxX) || !std::isfinite(b.minY) ||
                !std::isfinite(b.maxY))
                continue;
            m_minX = std::min(m_minX, b.minX);
            m_minY = std::min(m_minY, b.minY);
            m_maxX = std::max(m_maxX, b.maxX);
            m_maxY = std::max(m_maxY, b.maxY);
        }
        // When no box is finite, min stays above max. Collapsing the bounds to zero makes cell()
        // send every point to cell 0.
        if (m_minX > m_maxX) {
            m_minX = m_maxX = m_minY = m_maxY = 0.0;
        }
        m_dim = static_cast<int>(std::sqrt(static_cast<double>(boxes.size()))) + 1;
        m_dim = std::min(m_dim, 1024);
        m_cells.resize(static_cast<size_t>(m_dim) * static_cast<size_t>(m_dim));
        // Each box is filed in every cell it overlaps, so a lookup at any point inside it finds
        // it.
        for (size_t i = 0; i < boxes.size(); ++i) {
            const PartPolys::Box& b = boxes[i];
            const int x0 = cellX(b.minX), x1 = cellX(b.maxX);
            const int y0 = cellY(b.minY), y1 = cellY(b.maxY);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    m_cells[static_cast<size_t>(y * m_dim + x)].push_back(static_cast<int>(i));
        }
    }

    // Returns the boxes overlapping the cell that holds (x, y). Callers still test real
    // containment.
    const std::vector<int>& at(double x, double y) const
    {
        return m_cells[static_cast<size_t>(cellY(y) * m_dim + cellX(x))];
    }

private:
    // Maps v to a cell in [0, m_dim - 1]. With lo 0, hi 10 and 4 cells, v 5 gives t 2 and cell 2,
    // and v 10 gives t 4, clamped to 3. A flat extent, a non-finite v, or a t that is negative or
    // NaN all give cell 0.
    int cell(double v, double lo, double hi) const
    {
        if (!(hi > lo) || !std::isfinite(v))
            return 0;
        const double t = (v - lo) / (hi - lo) * m_dim;
        if (!(t > 0.0))
            return 0;
        return std::min(static_cast<int>(t), m_dim - 1);
    }
    int cellX(double v) const { return cell(v, m_minX, m_maxX); }
    int cellY(double v) const { return cell(v, m_minY, m_maxY); }

    // The bounds start inverted so the first finite box sets all four.
    double m_minX = DBL_MAX, m_minY = DBL_MAX, m_maxX = -DBL_MAX, m_maxY = -DBL_MAX;
    int m_dim = 1;
    std::vector<std::vector<int>> m_cells;
};

}  // namespace

// Each step reads what the step before left in the members, so the order cannot change. parts is
// appended to, not cleared.
void PartPolys::genParts(const std::vector<cut_poly_t>& polys,
                         std::vector<std::vector<int>>& parts)
{
    sortByArea(polys);
    getAabbs(polys);
    genPolyTree(polys);
    tree2parts(parts);
    clear();
}

// Shoelace sum over consecutive points. The loops repeat their first point at the end, so the
// closing edge is included. The unit square (0,0),(1,0),(1,1),(0,1),(0,0) sums to 2, giving area
// 1. Fewer than four points give area 0.
void PartPolys::sortByArea(const std::vector<cut_poly_t>& polys)
{
    m_areas.resize(polys.size());
    for (size_t i = 0; i < polys.size(); ++i) {
        const std::vector<cut_point2_t>& pts = polys[i].points;
        double sum = 0.0;
        if (pts.size() >= 4) {
            for (size_t k = 0; k + 1 < pts.size(); ++k)
                sum += pts[k].x * pts[k + 1].y - pts[k + 1].x * pts[k].y;
        }
        m_areas[i].index = static_cast<int>(i);
        m_areas[i].area = std::fabs(sum * 0.5);
    }
    // The sort is stable, so loops of equal area keep their index order, and only the later of two
    // equal loops can parent the earlier.
    std::stable_sort(m_areas.begin(), m_areas.end(),
                     [](const Area& a, const Area& b) { return a.area < b.area; });
}

void PartPolys::getAabbs(const std::vector<cut_poly_t>& polys)
{
    m_aabbs.resize(polys.size());
    for (size_t i = 0; i < polys.size(); ++i) {
        // A loop with no points keeps these inverted bounds.
        Box box{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
        for (const cut_point2_t& p : polys[i].points) {
            box.minX = std::min(box.minX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxX = std::max(box.maxX, p.x);
            box.maxY = std::max(box.maxY, p.y);
        }
        m_aabbs[i] = box;
    }
}

void PartPolys::genPolyTree(const std::vector<cut_poly_t>& polys)
{
    const size_t n = polys.size();
    // -1 marks a loop with no parent, that is, a root.
    m_parents.assign(n, -1);
    m_children.assign(n, std::vector<int>());
    // rank[i] is loop i's position in the ascending-area order.
    std::vector<int> rank(n, 0);
    for (size_t r = 0; r < n; ++r)
        rank[static_cast<size_t>(m_areas[r].index)] = static_cast<int>(r);

    // Candidates come from the grid instead of every larger polygon; they are
    // tried in ascending area order, as a scan of the sorted list would.
    const BoxGrid grid(m_aabbs);
    std::vector<int> candidates;
    for (size_t r = 0; r < n; ++r) {
        const int child = m_areas[r].index;
        const Box& box = m_aabbs[static_cast<size_t>(child)];
        candidates.clear();
        // Only loops later in that order, and so at least as large, may parent this one; this also
        // keeps a loop from parenting itself.
        for (int p : grid.at(box.minX, box.minY)) {
            if (rank[static_cast<size_t>(p)] > static_cast<int>(r))
                candidates.push_back(p);
        }
        // Candidates are sorted by rank, so the first covering one is the smallest, which makes it
        // the direct parent rather than an outer ancestor.
        std::sort(candidates.begin(), candidates.end(), [&rank](int a, int b) {
            return rank[static_cast<size_t>(a)] < rank[static_cast<size_t>(b)];
        });
        for (int p : candidates) {
            if (isParent(polys, p, child)) {
                m_parents[static_cast<size_t>(child)] = p;
                break;
            }
        }
    }
    // Children are filled only after every parent is known, each list in ascending index order.
    for (size_t c = 0; c < n; ++c) {
        if (m_parents[c] >= 0)
            m_children[static_cast<size_t>(m_parents[c])].push_back(static_cast<int>(c));
    }
}

// Box containment is a cheap reject before the exact test. covered_by lets the child touch the
// parent's boundary.
bool PartPolys::isParent(const std::vector<cut_poly_t>& polys, int parent, int child) const
{
    const Box& p = m_aabbs[static_cast<size_t>(parent)];
    const Box& c = m_aabbs[static_cast<size_t>(child)];
    if (!(c.minX >= p.minX && p.maxX >= c.maxX && c.minY >= p.minY && p.maxY >= c.maxY))
        return false;
    return bg::covered_by(toRing(polys[static_cast<size_t>(child)]),
                          toRing(polys[static_cast<size_t>(parent)]));
}

// A part is the root plus its direct children. Each grandchild, a loop inside a hole, starts a
// part of its own through the recursion. For outer A, hole B in A and island C in B, parts
// receives {C} before {A, B}.
void PartPolys::tree2parts(int root, std::vector<std::vector<int>>& parts) const
{
    std::vector<int> part(1, root);
    for (int c : m_children[static_cast<size_t>(root)]) {
        part.push_back(c);
        for (int g : m_children[static_cast<size_t>(c)])
            tree2parts(g, parts);
    }
    parts.push_back(part);
}

// Starts a part from every root, in index order.
void PartPolys::tree2parts(std::vector<std::vector<int>>& parts) const
{
    for (size_t i = 0; i < m_parents.size(); ++i) {
        if (m_parents[i] < 0)
            tree2parts(static_cast<int>(i), parts);
    }
}

// Assigning empty vectors releases their memory, which clear() on the vectors would keep.
void PartPolys::clear()
{
    m_areas = std::vector<Area>();
    m_aabbs = std::vector<Box>();
    m_parents = std::vector<int>();
    m_children = std::vector<std::vector<int>>();
}

}  // namespace graph
