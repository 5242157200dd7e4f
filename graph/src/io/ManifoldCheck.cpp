#include "ManifoldCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "MeshLevel.h"
#include "base/Mesh.h"

namespace graph {

bool isInvalid3mfCoordinate(float value) { return !std::isfinite(value) || std::fabs(value) > 1e9f; }

namespace {

// The rules that need no edge: valid coordinates, at least three triangles, indices within
// the vertices, no triangle repeating a corner.
bool cornersAreSound(const zqmesh::Mesh& mesh)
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
    return true;
}

bool allDistinct(std::vector<uint32_t>& values)
{
    if (values.size() <= 16) {
        for (size_t i = 0; i < values.size(); ++i)
            for (size_t j = i + 1; j < values.size(); ++j)
                if (values[i] == values[j]) return false;
        return true;
    }
    std::sort(values.begin(), values.end());
    return std::adjacent_find(values.begin(), values.end()) == values.end();
}

// Every edge has exactly two triangles turned opposite when every corner's edge found its
// reverse and no directed edge occurs twice, that is no vertex has two edges to one
// neighbour. Going from a corner to its partner's next corner walks the fan of triangles
// around the corner's vertex and comes back; a vertex whose corners lie on one fan is
// checked on it, the rare vertex with several fans (a pinch, or a shared edge) over all
// its corners. Needs a bit per corner and per vertex besides the partners. Takes plain
// pointers: the vectors may live on the stack of a thread that writes beside them while
// this runs, and reading their fields at every step would share those cache lines.
bool edgesPairUp(const uint32_t* indices, const uint32_t* partners, size_t corners, size_t vertexCount)
{
    for (size_t c = 0; c < corners; ++c)
        if (partners[c] == zqmesh::MeshLevel::kNoPartner) return false;

    std::vector<uint64_t> walked((corners + 63) / 64, 0);
    std::vector<uint64_t> seen((vertexCount + 63) / 64, 0);
    auto test = [](const std::vector<uint64_t>& bits, size_t i) { return (bits[i >> 6] >> (i & 63)) & 1u; };
    auto set = [](std::vector<uint64_t>& bits, size_t i) { bits[i >> 6] |= uint64_t(1) << (i & 63); };

    std::vector<uint32_t> severalFans;
    std::vector<uint32_t> ends;
    for (uint32_t start = 0; start < corners; ++start) {
        if (test(walked, start)) continue;
        ends.clear();
        uint32_t c = start;
        do {
            set(walked, c);
            ends.push_back(indices[zqmesh::MeshLevel::nextCorner(c)]);
            c = zqmesh::MeshLevel::nextCorner(partners[c]);
        } while (c != start && ends.size() <= corners);
        if (c != start || !allDistinct(ends)) return false;
        const uint32_t v = indices[start];
        if (test(seen, v))
            severalFans.push_back(v);
        else
            set(seen, v);
    }
    if (severalFans.empty()) return true;

    std::sort(severalFans.begin(), severalFans.end());
    severalFans.erase(std::unique(severalFans.begin(), severalFans.end()), severalFans.end());
    std::vector<std::vector<uint32_t>> endsOf(severalFans.size());
    for (uint32_t c = 0; c < corners; ++c) {
        const auto found = std::lower_bound(severalFans.begin(), severalFans.end(), indices[c]);
        if (found != severalFans.end() && *found == indices[c])
            endsOf[static_cast<size_t>(found - severalFans.begin())].push_back(indices[zqmesh::MeshLevel::nextCorner(c)]);
    }
    for (std::vector<uint32_t>& e : endsOf)
        if (!allDistinct(e)) return false;
    return true;
}

}  // namespace

bool isManifoldAndOriented(const zqmesh::Mesh& mesh, const std::vector<uint32_t>& partners)
{
    if (!cornersAreSound(mesh)) return false;
    // A mesh too large to pair is not judged.
    if (partners.size() != mesh.m_indices.size() / 3 * 3) return true;
    return edgesPairUp(mesh.m_indices.data(), partners.data(), partners.size(), mesh.m_vertices.size());
}

bool isManifoldAndOriented(const zqmesh::Mesh& mesh)
{
    if (!cornersAreSound(mesh)) return false;
    std::vector<uint32_t> partners;
    if (!zqmesh::MeshLevel::getPartners(mesh, partners)) return true;
    return edgesPairUp(mesh.m_indices.data(), partners.data(), partners.size(), mesh.m_vertices.size());
}

}  // namespace graph
