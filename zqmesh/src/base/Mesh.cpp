/*
 * Builds, copies and reshapes an indexed triangle mesh. Faces are looked up through the index list
 * into the vertex array, and normals are generated per face. centerMesh and platformMesh move
 * vertices by amounts read from the cached m_aabb, so updateBoundingBox must run after any change
 * to m_vertices and before either of them. The destructor calls the destroy callback before
 * freeing the geometry.
 */
#include "Mesh.h"

namespace zqmesh {

Mesh::Mesh() = default;

Mesh::Mesh(const std::string& name) : m_name(name) {}

Mesh::Mesh(const Mesh& other)
    : m_name(other.m_name),
      m_aabb(other.m_aabb),
      m_vertices(other.m_vertices),
      m_normals(other.m_normals),
      m_indices(other.m_indices),
      m_maxPlane(other.m_maxPlane)
{
}

// Like the copy constructor, leaves the target's draw buffers, chunk boxes and destroy callback as
// they were.
Mesh& Mesh::operator=(const Mesh& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_aabb = other.m_aabb;
        m_vertices = other.m_vertices;
        m_normals = other.m_normals;
        m_indices = other.m_indices;
        m_maxPlane = other.m_maxPlane;
    }
    return *this;
}

Mesh::~Mesh()
{
    // The renderer frees its draw buffers here, while every field is still intact.
    if (m_destroyCB) m_destroyCB(this);
    clear();
}

void Mesh::clear()
{
    // Swapping with an empty vector releases the storage; the box, name and plane keep their old
    // values.
    std::vector<Vector3>().swap(m_vertices);
    std::vector<uint32_t>().swap(m_indices);
    std::vector<Vector3>().swap(m_normals);
}

Triangle Mesh::getTriangle(unsigned int face)
{
    // Widened before the multiply so face * 3 cannot wrap in unsigned int; face 2 reads indices 6,
    // 7 and 8.
    const size_t base = size_t(face) * 3;
    return Triangle(m_normals[face], m_vertices[m_indices[base]], m_vertices[m_indices[base + 1]],
                    m_vertices[m_indices[base + 2]]);
}

void Mesh::getTriangle(unsigned int face, Vector3& a, Vector3& b, Vector3& c)
{
    const size_t base = size_t(face) * 3;
    a = m_vertices[m_indices[base]];
    b = m_vertices[m_indices[base + 1]];
    c = m_vertices[m_indices[base + 2]];
}

void computeFaceNormals(std::vector<Vector3>& normals, const std::vector<Vector3>& vertices,
                        const std::vector<uint32_t>& indices)
{
    const size_t triangles = indices.size() / 3;
    normals.resize(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const Vector3& p0 = vertices[indices[3 * t]];
        const Vector3& p1 = vertices[indices[3 * t + 1]];
        const Vector3& p2 = vertices[indices[3 * t + 2]];
        Vector3 normal = (p1 - p0).crossProduct(p2 - p0);
        normal.normalise();
        normals[t] = normal;
    }
}

void Mesh::generateNormal()
{
    computeFaceNormals(m_normals, m_vertices, m_indices);
}

void Mesh::updateBoundingBox()
{
    // The inverted invalid box makes the first merge set both corners to that vertex; with no
    // vertices the box stays invalid.
    AABB box = AABB::invalid;
    for (const Vector3& v : m_vertices) box.merge(v);
    m_aabb = box;
}

void Mesh::centerMesh()
{
    const Vector3 c = m_aabb.getCenter();
    for (Vector3& v : m_vertices) v -= c;
    m_aabb.min -= c;
    m_aabb.max -= c;
}

void Mesh::platformMesh()
{
    // Only z moves, so the lowest point lands on z = 0: z from -3 to 5 becomes 0 to 8.
    const float dz = m_aabb.min.z;
    for (Vector3& v : m_vertices) v.z -= dz;
    m_aabb.max.z -= dz;
    m_aabb.min.z = 0.0f;
}

bool Mesh::isValid() const
{
    return !m_vertices.empty() && !m_indices.empty() && !m_normals.empty();
}

void Mesh::setMaxPlane(const Plane& plane)
{
    m_maxPlane.normal = plane.normal;
    m_maxPlane.d = plane.d;
}

void Mesh::setMaxPlane(const Vector3& normal, float d)
{
    m_maxPlane.normal = normal;
    m_maxPlane.d = d;
}

void Mesh::setDestoryCB(DestroyCallback callback) { m_destroyCB = callback; }

} // namespace zqmesh
