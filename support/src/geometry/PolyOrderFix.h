#ifndef SUPPORT_POLYORDERFIX_H
#define SUPPORT_POLYORDERFIX_H

#include <vector>

#include <polyclipping/clipper.hpp>

#include "geometry/AABB2i.h"

namespace support {

// Gives a set of closed contours the orientation their nesting calls for:
// counter-clockwise at even depth, clockwise at odd depth. Used after open
// slice chains were joined, some of them walked backwards.
class PolyOrderFix {
public:
    // Only point orders change; the list keeps its order.
    void fixPointOrder(ClipperLib::Paths& paths);

private:
    struct Record {
        ClipperLib::Path* path;
        double area;
    };

    void sortByArea(ClipperLib::Paths& paths);
    void getAabbs();
    void genPolyTree();
    void fixOrder();
    void fixOrder(int index);
    void clear();

    std::vector<Record> m_records;  // smallest absolute area first
    std::vector<AABB2i> m_boxes;
    std::vector<int> m_parents;
    std::vector<std::vector<int>> m_children;
};

} // namespace support

#endif
