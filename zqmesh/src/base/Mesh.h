#ifndef ZQMESH_MESH_H
#define ZQMESH_MESH_H

#include <cstdint>
#include <string>
#include <vector>

#include "AABB.h"
#include "Plane.h"
#include "Triangle.h"
#include "Vector.h"

namespace zqmesh {

// Indexed triangle mesh with one unit face normal per triangle.
// Invariants kept by every producer: indices come in threes, each below the vertex count,
// and there is exactly one normal per triangle.
class Mesh {
public:
    typedef void (*DestroyCallback)(Mesh*);

    std::string m_name;
    AABB m_aabb;
    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<uint32_t> m_indices;
    // Graphics buffer names holding the drawn triangles, shared by every model of the
    // mesh; owned by the renderer, which frees them through the destroy callback.
    std::vector<uint32_t> m_drawBuffers;
    // Mesh-space box of each run of triangles the renderer may skip as a whole when a
    // clip height cuts the mesh, in drawing order; set with the buffers.
    std::vector<AABB> m_chunkBoxes;
    DestroyCallback m_destroyCB = nullptr;
    Plane m_maxPlane;

    Mesh();
    explicit Mesh(const std::string& name);
    // Copies the geometry, name, box and plane; draw buffers and their destroy callback
    // belong to the original only, so a copy never frees them twice.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    virtual ~Mesh();

    void clear();
    Triangle getTriangle(unsigned int face);
    void getTriangle(unsigned int face, Vector3& a, Vector3& b, Vector3& c);
    void generateNormal();
    void updateBoundingBox();
    void centerMesh();
    void platformMesh();
    bool isValid() const;
    void setMaxPlane(const Plane& plane);
    void setMaxPlane(const Vector3& normal, float d);
    void setDestoryCB(DestroyCallback callback);
};

// Replaces `normals` with the unit normal (p1 - p0) x (p2 - p0) of every whole triangle of
// `indices`; a degenerate triangle gets the zero vector. A trailing partial triangle is ignored.
void computeFaceNormals(std::vector<Vector3>& normals, const std::vector<Vector3>& vertices,
                        const std::vector<uint32_t>& indices);

} // namespace zqmesh

#endif
