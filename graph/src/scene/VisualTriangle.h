#ifndef GRAPH_VISUALTRIANGLE_H
#define GRAPH_VISUALTRIANGLE_H

#include <memory>

#include "base/Triangle.h"
#include "base/Vector.h"

namespace graph {

class MeshModel;

// Red outline of the picked facet, in scene coordinates. The scene owns it and
// draws it only while `m_model` names the model the facet belongs to.
class VisualTriangle {
public:
    VisualTriangle();
    // The normal is computed from the corners.
    VisualTriangle(const zqmesh::Vector3& p0, const zqmesh::Vector3& p1,
                   const zqmesh::Vector3& p2);
    // Normal and corners are stored unchanged.
    VisualTriangle(const zqmesh::Vector3& normal, const zqmesh::Vector3& p0,
                   const zqmesh::Vector3& p1, const zqmesh::Vector3& p2);
    explicit VisualTriangle(const zqmesh::Triangle& triangle);

    void setTriangle(const zqmesh::Triangle& triangle);
    // Recomputes the normal.
    void setTriangle(const zqmesh::Vector3& p0, const zqmesh::Vector3& p1,
                     const zqmesh::Vector3& p2);

    void render();
    void beginRender();
    void endRender();

    // Written directly by the scene.
    zqmesh::Triangle m_triangle;
    bool m_show = true;
    std::shared_ptr<MeshModel> m_model;
};

}  // namespace graph

#endif
