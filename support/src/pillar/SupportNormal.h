#ifndef SUPPORT_SUPPORTNORMAL_H
#define SUPPORT_SUPPORTNORMAL_H

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ModelInfo.h"
#include "SupportParam.h"
#include "base/Vector.h"
#include "layout/SupportPath.h"

namespace zqmesh {
class Mesh;
}

namespace support {

// Triangles of one mesh filed by the grid cells their footprint (grown by a
// micrometre) covers, each cell's list in triangle order: a vertical ray
// through a point can only hit triangles of that point's cell, and the
// triangles are still tried in mesh order.
class TriangleGrid {
public:
    TriangleGrid(const std::vector<zqmesh::Vector3>& vertices, const std::vector<uint32_t>& indices);
    // The triangles whose footprint may hold (x, y), ascending, as [begin, end);
    // empty outside the grid.
    std::pair<const uint32_t*, const uint32_t*> at(float x, float y) const;

private:
    float m_minX = 0.0f, m_minY = 0.0f, m_cell = 1.0f;
    int64_t m_columns = 0, m_rows = 0;
    std::vector<uint32_t> m_offsets;  // per cell the start of its run in m_items, one more at the end
    std::vector<uint32_t> m_items;
};

// Gives support seeds the surface normal of the model face they lie on. No state.
class SupportNormal {
public:
    // Moves each seed of a mesh model onto the lowest face a vertical ray through
    // it crosses within ten layers and gives it that face's world normal; other
    // seeds keep their point and normal. Returns 0.
    static int generatePathNormal(std::vector<SupportPath>& paths, const ModelInfo& info, const SupportParam& param);
    // The vertical ray from r below p upward against the triangles whose z range
    // reaches into [p.z - r, p.z + r]; the smallest distance wins (the first
    // triangle on ties). Normal: the mesh's stored normal of that triangle.
    static bool pointPick(const zqmesh::Vector3& p, const std::shared_ptr<zqmesh::Mesh>& mesh,
                          const std::vector<zqmesh::Vector3>& vertices, float radius, zqmesh::Vector3& hit,
                          zqmesh::Vector3& normal);
    // The same through an index of the mesh's triangles: the same hit and normal.
    static bool pointPick(const zqmesh::Vector3& p, const std::shared_ptr<zqmesh::Mesh>& mesh,
                          const std::vector<zqmesh::Vector3>& vertices, const TriangleGrid& grid, float radius,
                          zqmesh::Vector3& hit, zqmesh::Vector3& normal);
};

} // namespace support

#endif
