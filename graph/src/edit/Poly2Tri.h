#ifndef GRAPH_POLY2TRI_H
#define GRAPH_POLY2TRI_H

#include <vector>

#include "CutTypes.h"
#include "GluPoly2Tri.h"

namespace zqmesh {
class Mesh;
}

namespace graph {

// Caps each part of a cut with the tessellator's triangles: along the normal
// on the second half, turned over on the first. The caps reuse the rim
// vertices and add only the points the tessellator creates.
class Poly2Tri {
public:
    // Odd winding: holes are cut out whatever their direction.
    Poly2Tri();

    void genTris(const cut_poly_data_t& polyData, const std::vector<std::vector<int>>& parts,
                 zqmesh::Mesh& half1, zqmesh::Mesh& half2);
    void triangulate(const std::vector<cut_poly_t>& polys, const std::vector<int>& part,
                     zqmesh::Mesh& half1, zqmesh::Mesh& half2);
    void insertIndexs(zqmesh::Mesh& half1, zqmesh::Mesh& half2);
    void procNewVexs(zqmesh::Mesh& half1, zqmesh::Mesh& half2,
                     const std::vector<double>& newVertices);

private:
    std::vector<int> m_indices1;
    std::vector<int> m_indices2;
    std::vector<int> m_tris;
    zqmesh::GluPoly2Tri m_tess;
    std::vector<int> m_contourEnds;
    std::vector<double> m_coords;
};

}  // namespace graph

#endif
