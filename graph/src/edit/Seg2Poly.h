#ifndef GRAPH_SEG2POLY_H
#define GRAPH_SEG2POLY_H

#include <array>
#include <deque>
#include <unordered_map>
#include <vector>

#include "CutTypes.h"

namespace zqmesh {
class Mesh;
}

namespace graph {

// Links the rim pieces of a split into closed polygons: first by walking
// across shared triangle edges, then by joining the chains that stay open
// (same vertex, then within 0.001 mm, then within 0.1 mm). The polygons are
// also given 2D points in a frame of the cut plane.
class Seg2Poly {
public:
    void genPolys(const zqmesh::Mesh& mesh, const zqmesh::Mesh& half1,
                  const zqmesh::Vector3& normal, const cut_info_t& info,
                  cut_poly_data_t& polyData);

    void findAdjacents(const zqmesh::Mesh& mesh);
    void markAdjacent(int a, int b);
    void linkPolys(const std::unordered_map<int, int>& faceSegMap,
                   const std::vector<cut_seg_t>& segs, std::vector<std::vector<int>>& openPaths,
                   std::vector<cut_poly_t>& polys);
    static bool makePoly(const std::vector<cut_seg_t>& segs, const std::vector<int>& path,
                         std::vector<cut_poly_t>& polys);
    static void linkUnclosedPaths(const zqmesh::Mesh& half1, const std::vector<cut_seg_t>& segs,
                                  std::vector<std::vector<int>>& openPaths,
                                  std::vector<cut_poly_t>& polys);
    static bool makePoly(const std::vector<cut_seg_t>& segs, const std::deque<int>& chain,
                         std::vector<std::vector<int>>& openPaths,
                         std::vector<cut_poly_t>& polys);
    static bool pushPoly(cut_poly_t& poly, std::vector<cut_poly_t>& polys);
    static bool getAxis(const zqmesh::Mesh& half1, const zqmesh::Vector3& normal,
                        cut_poly_data_t& polyData);
    static double getCoord(const zqmesh::Vector3& p, const zqmesh::Vector3& origin,
                           const zqmesh::Vector3& axis);
    static void genPoint2(const zqmesh::Mesh& half1, const zqmesh::Vector3& normal,
                          cut_poly_data_t& polyData);

    std::vector<std::array<int, 3>> m_adjacents;
};

}  // namespace graph

#endif
