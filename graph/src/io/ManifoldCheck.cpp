#include "ManifoldCheck.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <vector>

#include "base/Mesh.h"

namespace graph {

bool isInvalid3mfCoordinate(float value) { return !std::isfinite(value) || std::fabs(value) > 1e9f; }

namespace {

// The directed edges leaving each vertex, in one flat array (counted first). Sound when no
// directed edge occurs twice and each one's reverse occurs exactly once: then every edge
// has exactly two triangles, turned opposite. `Offset` holds a corner count; 32 bits halve
// the offsets of any mesh below four billion corners (this test is part of the peak memory
// of loading a mesh).
template <typename Offset>
bool edgesPairUp(const std::vector<uint32_t>& indices, size_t corners, size_t vertexCount)
{
    std::vector<Offset> first(vertexCount + 1, 0);
    for (size_t i = 0; i < corners; ++i) ++first[indices[i] + 1];
    for (size_t v = 0; v < vertexCount; ++v) first[v + 1] += first[v];
    std::vector<uint32_t> ends(corners);
    // Each edge goes to the next free slot of its vertex's run: first[v] counts up from the
    // start of v's run to its end (the start of v + 1's), so one shift puts the offsets back.
    for (size_t t = 0; t < corners; t += 3)
        for (int k = 0; k < 3; ++k)
            ends[first[indices[t + k]]++] = indices[t + (k + 1) % 3];
    for (size_t v = vertexCount; v > 0; --v) first[v] = first[v - 1];
    first[0] = 0;
    // Few edges leave a vertex: sorting each run is cheap and finds repeats.
    for (size_t v = 0; v < vertexCount; ++v) {
        uint32_t* begin = ends.data() + first[v];
        uint32_t* end = ends.data() + first[v + 1];
        std::sort(begin, end);
        if (std::adjacent_find(begin, end) != end) return false;
    }
    for (size_t v = 0; v < vertexCount; ++v) {
        for (Offset e = first[v]; e < first[v + 1]; ++e) {
            const uint32_t to = ends[e];
            const uint32_t* begin = ends.data() + first[to];
            const uint32_t* end = ends.data() + first[to + 1];
            if (!std::binary_search(begin, end, static_cast<uint32_t>(v))) return false;
        }
    }
    return true;
}

}  // namespace

bool isManifoldAndOriented(const zqmesh::Mesh& mesh)
{
    const std::vector<zqmesh::Vector3>& vertices = mesh.m_vertices;
    const std::vector<uint32_t>& indices = mesh.m_indices;
    for (const zqmesh::Vector3& v : vertices)
        if (isInvalid3mfCoordinate(v.x) || isInvalid3mfCoordinate(v.y) || isInvalid3mfCoordinate(v.z))
            return false;

    const size_t vertexCount = vertices.size();
    const size_t corners = indices.size() / 3 * 3;
    // As lib3mf: fewer than three triangles (two back to back, say) are no body.
    if (corners < 9) return false;
    for (size_t t = 0; t < corners; t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) return false;
        if (a == b || b == c || a == c) return false;
    }

    return corners <= UINT32_MAX ? edgesPairUp<uint32_t>(indices, corners, vertexCount)
                                 : edgesPairUp<size_t>(indices, corners, vertexCount);
}

}  // namespace graph
