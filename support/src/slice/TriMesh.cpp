#include "slice/TriMesh.h"

#include <algorithm>
#include <cmath>

#include "base/Mesh.h"

namespace support {

namespace {

// mm to um: times 1000, plus 0.5 in single precision, truncated toward zero.
// False when the result does not fit a signed 32-bit value (or is not finite).
bool toMicrometres(float mm, int32_t& out)
{
    const float v = mm * 1000.0f + 0.5f;
    if (!(v >= -2147483648.0f && v < 2147483648.0f))
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

} // namespace

TriMesh::TriMesh(const std::shared_ptr<zqmesh::Mesh>& mesh, const zqmesh::Matrix4& matrix, int32_t meshId)
    : id(meshId)
{
    if (!mesh || !convertVertices(*mesh, matrix) || !convertFacets(*mesh)) {
        valid = false;
        std::vector<Point3i>().swap(vertices);
        std::vector<TriFacet>().swap(facets);
        return;
    }
    generateAABB();
    generateAdjacents();
}

bool TriMesh::convertVertices(const zqmesh::Mesh& mesh, const zqmesh::Matrix4& matrix)
{
    const auto& m = matrix.m;
    vertices.resize(mesh.m_vertices.size());
    for (size_t i = 0; i < mesh.m_vertices.size(); ++i) {
        const zqmesh::Vector3& v = mesh.m_vertices[i];
        const float w = 1.0f / (m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3]);
        const float x = (m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3]) * w;
        const float y = (m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3]) * w;
        const float z = (m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3]) * w;
        Point3i& p = vertices[i];
        if (!toMicrometres(x, p.x) || !toMicrometres(y, p.y) || !toMicrometres(z, p.z))
            return false;
    }
    return true;
}

bool TriMesh::convertFacets(const zqmesh::Mesh& mesh)
{
    const size_t count = mesh.m_indices.size() / 3;
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 3))
        return false;
    const uint32_t vertexCount = static_cast<uint32_t>(vertices.size());
    facets.resize(count);
    for (size_t f = 0; f < count; ++f)
        for (int k = 0; k < 3; ++k) {
            const uint32_t index = mesh.m_indices[3 * f + static_cast<size_t>(k)];
            if (index >= vertexCount)
                return false;
            facets[f].vertices[k] = static_cast<int32_t>(index);
        }
    return true;
}

void TriMesh::generateAABB()
{
    for (const Point3i& p : vertices) {
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        min.z = std::min(min.z, p.z);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
        max.z = std::max(max.z, p.z);
    }
}

void TriMesh::makeAdjacent(int32_t a, int32_t b)
{
    auto firstEmpty = [](TriFacet& f, int32_t other) {
        for (int32_t& slot : f.adjacents)
            if (slot == kNoAdjacent) {
                slot = other;
                return;
            }
    };
    firstEmpty(facets[static_cast<size_t>(a)], b);
    firstEmpty(facets[static_cast<size_t>(b)], a);
}

// Facets in index order, each with its edges c2->c0, c0->c1, c1->c2: an edge
// meets the earliest still unmatched registration of the same edge walked the
// other way; unmatched, it registers itself. Instead of a hash multimap of
// directed edges (whose peak outweighs the mesh) the edges are bucketed by
// their lower vertex in processing order, each bucket is grouped by the
// other vertex, and the matches are replayed in processing order so that
// neighbour slots fill exactly as the one-pass walk would fill them.
void TriMesh::generateAdjacents()
{
    const size_t facetCount = facets.size();
    const size_t edgeCount = facetCount * 3;
    if (edgeCount == 0)
        return;
    auto edgeFrom = [&](uint32_t pos) {
        return static_cast<uint32_t>(facets[pos / 3].vertices[(pos % 3 + 2) % 3]);
    };
    auto edgeTo = [&](uint32_t pos) { return static_cast<uint32_t>(facets[pos / 3].vertices[pos % 3]); };

    std::vector<uint32_t> bucketStart(vertices.size() + 1, 0);
    for (uint32_t pos = 0; pos < edgeCount; ++pos)
        ++bucketStart[std::min(edgeFrom(pos), edgeTo(pos)) + 1];
    for (size_t v = 1; v < bucketStart.size(); ++v)
        bucketStart[v] += bucketStart[v - 1];

    struct Entry {
        uint32_t other;  // the higher vertex of the edge
        uint32_t pos;    // 3 * facet + edge number: the processing order
    };
    std::vector<Entry> entries(edgeCount);
    {
        std::vector<uint32_t> fill(bucketStart.begin(), bucketStart.end() - 1);
        for (uint32_t pos = 0; pos < edgeCount; ++pos) {
            const uint32_t a = edgeFrom(pos), b = edgeTo(pos);
            entries[fill[std::min(a, b)]++] = Entry{std::max(a, b), pos};
        }
    }

    // partner[pos]: the facet whose registration the edge at pos matched.
    std::vector<int32_t> partner(edgeCount, -1);
    std::vector<uint32_t> forward, backward;  // unmatched registrations, oldest first
    for (size_t v = 0; v + 1 < bucketStart.size(); ++v) {
        Entry* begin = entries.data() + bucketStart[v];
        Entry* end = entries.data() + bucketStart[v + 1];
        if (begin == end)
            continue;
        // Buckets hold a handful of edges; within one, pos order is kept.
        std::stable_sort(begin, end, [](const Entry& x, const Entry& y) { return x.other < y.other; });
        for (Entry* group = begin; group != end;) {
            Entry* groupEnd = group;
            while (groupEnd != end && groupEnd->other == group->other)
                ++groupEnd;
            forward.clear();
            backward.clear();
            size_t forwardHead = 0, backwardHead = 0;
            for (Entry* e = group; e != groupEnd; ++e) {
                const uint32_t from = edgeFrom(e->pos), to = edgeTo(e->pos);
                const bool isForward = from < to;
                // An edge from a vertex to itself meets the same direction.
                std::vector<uint32_t>& opposite = from == to ? forward : (isForward ? backward : forward);
                size_t& head = &opposite == &forward ? forwardHead : backwardHead;
                if (head < opposite.size()) {
                    partner[e->pos] = static_cast<int32_t>(opposite[head++] / 3);
                } else {
                    (from == to || isForward ? forward : backward).push_back(e->pos);
                }
            }
            group = groupEnd;
        }
    }
    std::vector<Entry>().swap(entries);
    std::vector<uint32_t>().swap(bucketStart);
    for (uint32_t pos = 0; pos < edgeCount; ++pos)
        if (partner[pos] >= 0)
            makeAdjacent(static_cast<int32_t>(pos / 3), partner[pos]);
}

} // namespace support
