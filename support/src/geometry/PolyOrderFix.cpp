/*
 * Orients closed contours by their nesting. fixPointOrder runs four stages over one set of paths.
 * First, records pointing into the paths are sorted by absolute area. Next, a bounding box is
 * built for each contour. Then each contour's parent is set to the smallest contour that covers
 * it. Finally, a walk from every root reverses each contour whose sign is wrong for its depth.
 * Records hold pointers into paths, so the list must not change size during the run; clear drops
 * them afterwards.
 */
#include "geometry/PolyOrderFix.h"

#include <algorithm>
#include <cmath>

#include "geometry/BoostGeo.h"
#include "geometry/Polygon.h"

namespace support {

void PolyOrderFix::fixPointOrder(ClipperLib::Paths& paths)
{
    sortByArea(paths);
    getAabbs();
    genPolyTree();
    fixOrder();
    clear();
}

void PolyOrderFix::sortByArea(ClipperLib::Paths& paths)
{
    m_records.clear();
    m_records.reserve(paths.size());
    for (ClipperLib::Path& path : paths)
        m_records.push_back(Record{&path, ClipperLib::Area(path)});
    // Stable, so equal areas keep their input order and runs repeat exactly.
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const Record& a, const Record& b) { return std::fabs(a.area) < std::fabs(b.area); });
}

void PolyOrderFix::getAabbs()
{
    m_boxes.clear();
    m_boxes.reserve(m_records.size());
    for (const Record& r : m_records)
        m_boxes.push_back(Polygon::aabb(*r.path));
}

void PolyOrderFix::genPolyTree()
{
    const size_t n = m_records.size();
    m_parents.assign(n, -1);
    m_children.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        const AABB2i& bi = m_boxes[i];
        for (size_t j = i + 1; j < n; ++j) {
            const AABB2i& bj = m_boxes[j];
            if (bj.minX <= bi.minX && bj.minY <= bi.minY && bi.maxX <= bj.maxX && bi.maxY <= bj.maxY &&
                BoostGeo::isCoveredByRing(*m_records[i].path, *m_records[j].path)) {
                m_parents[i] = static_cast<int>(j);
                break;
            }
        }
    }
    // Each child list is in ascending index order, which is ascending area.
    for (size_t i = 0; i < n; ++i)
        if (m_parents[i] >= 0)
            m_children[static_cast<size_t>(m_parents[i])].push_back(static_cast<int>(i));
}

void PolyOrderFix::fixOrder()
{
    // Roots are the contours that no other contour covers.
    for (size_t i = 0; i < m_records.size(); ++i)
        if (m_parents[i] < 0)
            fixOrder(static_cast<int>(i));
}

// Depth alternates: i outer (counter-clockwise), its children holes (clockwise),
// their children outer again.
void PolyOrderFix::fixOrder(int index)
{
    std::vector<int> stack{index};
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        Record& r = m_records[static_cast<size_t>(i)];
        // The stored area keeps its original sign. It stays valid because each record is reached
        // only once, either when popped or as a child.
        if (r.area < 0)
            ClipperLib::ReversePath(*r.path);
        for (int c : m_children[static_cast<size_t>(i)]) {
            Record& child = m_records[static_cast<size_t>(c)];
            if (child.area > 0)
                ClipperLib::ReversePath(*child.path);
            // Only grandchildren go on the stack, so every popped record lies at even depth.
            for (int g : m_children[static_cast<size_t>(c)])
                stack.push_back(g);
        }
    }
}

void PolyOrderFix::clear()
{
    m_records.clear();
    m_boxes.clear();
    m_parents.clear();
    m_children.clear();
}

} // namespace support
