#ifndef GRAPH_PARTPOLYS_H
#define GRAPH_PARTPOLYS_H

#include <vector>

#include "CutTypes.h"

namespace graph {

// Nests the rim polygons of a cut into parts: an outer loop followed by its
// holes. A polygon's parent is the smallest polygon (by area) that covers it.
class PartPolys {
public:
    struct Area {
        int index = 0;
        double area = 0.0;
    };
    struct Box {
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;
    };

    void genParts(const std::vector<cut_poly_t>& polys, std::vector<std::vector<int>>& parts);

    void sortByArea(const std::vector<cut_poly_t>& polys);
    void getAabbs(const std::vector<cut_poly_t>& polys);
    void genPolyTree(const std::vector<cut_poly_t>& polys);
    bool isParent(const std::vector<cut_poly_t>& polys, int parent, int child) const;
    void tree2parts(int root, std::vector<std::vector<int>>& parts) const;
    void tree2parts(std::vector<std::vector<int>>& parts) const;
    void clear();

    std::vector<Area> m_areas;
    std::vector<Box> m_aabbs;
    std::vector<int> m_parents;
    std::vector<std::vector<int>> m_children;
};

}  // namespace graph

#endif
