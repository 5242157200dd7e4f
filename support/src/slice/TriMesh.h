#ifndef SUPPORT_TRIMESH_H
#define SUPPORT_TRIMESH_H

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "base/Matrix4.h"

namespace zqmesh {
class Mesh;
}

namespace support {

// World position in integer micrometres.
struct Point3i {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

constexpr int32_t kNoAdjacent = std::numeric_limits<int32_t>::max();

// One triangle: vertex indices in winding order and up to three neighbours,
// filled in the order they are found (first empty slot), not one per edge.
struct TriFacet {
    int32_t vertices[3] = {0, 0, 0};
    int32_t adjacents[3] = {kNoAdjacent, kNoAdjacent, kNoAdjacent};
};

// A mesh placed in the world in integer micrometres, with facet neighbours.
// Owns copies only. A mesh that cannot be placed (a vertex outside the 32-bit
// micrometre range or not finite, an index beyond the vertices) is kept
// empty and `valid` is false: it yields no slices.
class TriMesh {
public:
    TriMesh(const std::shared_ptr<zqmesh::Mesh>& mesh, const zqmesh::Matrix4& matrix, int32_t id);

    // Links two facets: each takes the other in its first empty slot.
    void makeAdjacent(int32_t a, int32_t b);

    int32_t id = 0;
    bool valid = true;
    Point3i min{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                std::numeric_limits<int32_t>::max()};
    Point3i max{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::min()};
    std::vector<Point3i> vertices;
    std::vector<TriFacet> facets;

private:
    bool convertVertices(const zqmesh::Mesh& mesh, const zqmesh::Matrix4& matrix);
    bool convertFacets(const zqmesh::Mesh& mesh);
    void generateAABB();
    void generateAdjacents();
};

} // namespace support

#endif
