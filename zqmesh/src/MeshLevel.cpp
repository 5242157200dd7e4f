#include "MeshLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstring>

namespace zqmesh {

namespace {

// Directed edges still waiting for their reverse, each key holding a first-in first-out queue
// of triangles. Open addressing with linear probing and backward-shift deletion keeps the table
// as small as the set of unpaired edges (a few rows of a grid mesh) and so in cache; the queues
// keep pairing in insertion order even when many triangles share one directed edge, without
// long probe runs for degenerate input.
class EdgeQueueMap {
public:
    EdgeQueueMap() { rehash(1024); }

    // Takes the earliest triangle queued under `key`; false when there is none.
    bool popFront(uint64_t key, uint32_t& triangle)
    {
        size_t i = mix(key) & m_mask;
        while (true) {
            Slot& s = m_slots[i];
            if (s.head == kNone) return false;
            if (s.key == key) {
                uint32_t node = s.head;
                triangle = m_nodes[node].triangle;
                s.head = m_nodes[node].next;
                m_nodes[node].next = m_free;
                m_free = node;
                if (s.head == kNone) erase(i);
                return true;
            }
            i = (i + 1) & m_mask;
        }
    }

    void pushBack(uint64_t key, uint32_t triangle)
    {
        uint32_t node = newNode(triangle);
        size_t i = mix(key) & m_mask;
        while (true) {
            Slot& s = m_slots[i];
            if (s.head == kNone) {
                s.key = key;
                s.head = s.tail = node;
                if (++m_count > maxCount()) rehash(m_slots.size() * 2);
                return;
            }
            if (s.key == key) {
                m_nodes[s.tail].next = node;
                s.tail = node;
                return;
            }
            i = (i + 1) & m_mask;
        }
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr size_t kSparseSlots = size_t(1) << 16;

    struct Slot {
        uint64_t key = 0;
        uint32_t head = kNone; // kNone marks a free slot
        uint32_t tail = kNone;
    };
    struct Node {
        uint32_t triangle;
        uint32_t next;
    };

    // Vertex indices of neighbouring edges differ in few low bits; a full avalanche spreads
    // them over the table.
    static size_t mix(uint64_t k)
    {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdull;
        k ^= k >> 33;
        k *= 0xc4ceb9fe1a85ec53ull;
        k ^= k >> 33;
        return static_cast<size_t>(k);
    }

    // The unpaired edges of a coherently ordered mesh are few, so the table stays small; kept
    // sparse there, most lookups end at the first slot. Larger tables, which miss the cache
    // anyway, are kept half full to bound memory.
    size_t maxCount() const
    {
        return m_slots.size() <= kSparseSlots ? m_slots.size() / 8 : m_slots.size() / 2;
    }

    uint32_t newNode(uint32_t triangle)
    {
        if (m_free != kNone) {
            uint32_t node = m_free;
            m_free = m_nodes[node].next;
            m_nodes[node] = Node{triangle, kNone};
            return node;
        }
        m_nodes.push_back(Node{triangle, kNone});
        return static_cast<uint32_t>(m_nodes.size() - 1);
    }

    // Backward-shift deletion: no tombstones, and entries of one key keep their probe order.
    void erase(size_t hole)
    {
        --m_count;
        size_t j = hole;
        while (true) {
            j = (j + 1) & m_mask;
            Slot& s = m_slots[j];
            if (s.head == kNone) break;
            size_t home = mix(s.key) & m_mask;
            // Move s into the hole unless its home lies cyclically in (hole, j].
            bool homeBetween = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (!homeBetween) {
                m_slots[hole] = s;
                hole = j;
            }
        }
        m_slots[hole] = Slot();
    }

    void rehash(size_t capacity)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(capacity, Slot());
        m_mask = capacity - 1;
        for (const Slot& s : old) {
            if (s.head == kNone) continue;
            size_t i = mix(s.key) & m_mask;
            while (m_slots[i].head != kNone) i = (i + 1) & m_mask;
            m_slots[i] = s;
        }
    }

    std::vector<Slot> m_slots;
    std::vector<Node> m_nodes;
    size_t m_mask = 0;
    size_t m_count = 0;
    uint32_t m_free = kNone;
};

uint64_t edgeKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

// Sort key whose ascending order is descending area: for floats of one sign the bit patterns
// order like the values, negative ones reversed. Unlike a comparison sort it cannot be misled
// by a NaN area.
uint64_t descendingKey(float area)
{
    uint32_t bits;
    std::memcpy(&bits, &area, sizeof(bits));
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return static_cast<uint64_t>(~bits);
}

// Stable least-significant-digit radix sort on the upper 32 bits, 8 bits per pass.
void radixSort(std::vector<uint64_t>& keys)
{
    std::vector<uint64_t> buffer(keys.size());
    for (int shift = 32; shift < 64; shift += 8) {
        size_t counts[257] = {};
        for (uint64_t k : keys) ++counts[((k >> shift) & 0xFF) + 1];
        for (int b = 0; b < 256; ++b) counts[b + 1] += counts[b];
        for (uint64_t k : keys) buffer[counts[(k >> shift) & 0xFF]++] = k;
        keys.swap(buffer);
    }
}

bool byAreaDescending(const MeshLevel::PlaneInfo& a, const MeshLevel::PlaneInfo& b)
{
    return a.area > b.area;
}

// Larger area first, but within a factor 1.05 the plane facing further down first.
bool preferred(const MeshLevel::PlaneInfo& a, const MeshLevel::PlaneInfo& b)
{
    return a.area > 1.05f * b.area ||
           (1.05f * a.area >= b.area && a.plane.normal.z < b.plane.normal.z);
}

// selLargePlanes on regions known by their areas alone: the same sort, the same sum in the
// same order and the same threshold; the planes of the regions kept are made through
// `planeOfRegion(i)`, which fails for a region whose representative is unknown.
template <typename P>
bool largeRegionPlanes(const std::vector<float>& areas, P&& planeOfRegion,
                       std::vector<MeshLevel::PlaneInfo>& planes)
{
    const size_t count = areas.size();
    std::vector<uint64_t> keys(count);
    for (size_t i = 0; i < count; ++i) keys[i] = descendingKey(areas[i]) << 32 | i;
    radixSort(keys);

    float sum = 0.0f;
    for (uint64_t k : keys) sum += areas[static_cast<uint32_t>(k)];
    const float threshold = std::max(0.002f * sum, std::min(0.01f * sum, 25.0f));

    planes.clear();
    for (uint64_t k : keys) {
        const uint32_t i = static_cast<uint32_t>(k);
        if (areas[i] < threshold) break;
        MeshLevel::PlaneInfo info;
        if (!planeOfRegion(i, info)) return false;
        planes.push_back(info);
    }
    return true;
}

} // namespace

bool MeshLevel::getLevelPlane(const Mesh& mesh, Plane& plane)
{
    // getPlanes and selLargePlanes, in little memory: this search sets the peak memory of
    // loading a mesh. A region's plane can be kept only when its area is at least 0.002 of
    // the summed areas, which the regions seen so far never exceed: so only a region whose
    // area is at least three quarters of that share of the areas summed so far keeps its
    // representative (a few hundred, each one growing the sum). The adjacency is gone
    // before the sort. Should the float sums ever part by more, a second pass keeps all.
    const size_t triangles = mesh.m_indices.size() / 3;
    std::vector<PlaneInfo> planes;
    for (const bool keepAll : {false, true}) {
        std::vector<float> areas;
        std::vector<std::pair<uint32_t, uint32_t>> kept;  // region, representative
        {
            std::vector<std::array<unsigned int, 3>> adjacents;
            getAdjacents(mesh, adjacents);
            // Reserved for one region per triangle (pages never written cost nothing): a
            // relief-like surface yields one region per curved triangle.
            areas.reserve(triangles);
            double summed = 0.0;
            forEachRegion(mesh, adjacents, [&](float area, uint32_t representative) {
                summed += area;
                if (keepAll || area >= 0.0015 * summed)
                    kept.emplace_back(static_cast<uint32_t>(areas.size()), representative);
                areas.push_back(area);
            });
        }
        auto planeOfRegion = [&](uint32_t region, PlaneInfo& info) {
            const auto found = std::lower_bound(kept.begin(), kept.end(), std::make_pair(region, 0u));
            if (found == kept.end() || found->first != region) return false;
            info = planeOf(mesh, areas[region], found->second);
            return true;
        };
        if (largeRegionPlanes(areas, planeOfRegion, planes))
            break;
    }
    mergePlanes(planes);
    int index = findLevelPlane(mesh, planes);
    if (index < 0) return false;
    plane.normal = planes[index].plane.normal;
    plane.d = planes[index].plane.d;
    return true;
}

void MeshLevel::getAdjacents(const Mesh& mesh, std::vector<std::array<unsigned int, 3>>& adjacents)
{
    const size_t triangles = mesh.m_indices.size() / 3;
    adjacents.resize(triangles);
    const uint32_t* idx = mesh.m_indices.data();
    EdgeQueueMap edges;
    for (size_t t = 0; t < triangles; ++t) {
        adjacents[t] = {kNoNeighbour, kNoNeighbour, kNoNeighbour};
        const uint32_t* corner = idx + 3 * t;
        for (int c = 0; c < 3; ++c) {
            uint32_t a = corner[c];
            uint32_t b = corner[(c + 1) % 3];
            uint32_t u;
            if (edges.popFront(edgeKey(b, a), u))
                makeAdjacent(adjacents, static_cast<unsigned int>(t), u);
            else
                edges.pushBack(edgeKey(a, b), static_cast<uint32_t>(t));
        }
    }
}

void MeshLevel::makeAdjacent(std::vector<std::array<unsigned int, 3>>& adjacents, unsigned int a,
                             unsigned int b)
{
    auto put = [](std::array<unsigned int, 3>& slots, unsigned int value) {
        if (slots[0] == kNoNeighbour)
            slots[0] = value;
        else if (slots[1] == kNoNeighbour)
            slots[1] = value;
        else
            slots[2] = value;
    };
    put(adjacents[a], b);
    put(adjacents[b], a);
}

float MeshLevel::getTriArea(const std::vector<Vector3>& vertices,
                            const std::vector<unsigned int>& indices, unsigned int triangle)
{
    const size_t base = 3 * static_cast<size_t>(triangle);
    const Vector3& a = vertices[indices[base]];
    const Vector3& b = vertices[indices[base + 1]];
    const Vector3& c = vertices[indices[base + 2]];
    return 0.5f * (b - a).crossProduct(c - a).length();
}

template <typename F>
void MeshLevel::forEachRegion(const Mesh& mesh, const std::vector<std::array<unsigned int, 3>>& adjacents,
                              F&& region)
{
    const size_t triangles = std::min(adjacents.size(), mesh.m_indices.size() / 3);
    const std::vector<Vector3>& normals = mesh.m_normals;
    // A mesh that lost its normals must not be read past their end; such triangles join no one.
    auto normalOf = [&normals](size_t t) {
        return t < normals.size() ? normals[t] : Vector3();
    };

    std::vector<uint64_t> visited((triangles + 63) / 64, 0);
    auto isVisited = [&visited](size_t t) { return (visited[t >> 6] >> (t & 63)) & 1u; };
    auto markVisited = [&visited](size_t t) { visited[t >> 6] |= uint64_t(1) << (t & 63); };

    std::vector<unsigned int> stack;
    for (size_t s = 0; s < triangles; ++s) {
        if (isVisited(s)) continue;
        const Vector3 seedNormal = normalOf(s);
        stack.push_back(static_cast<unsigned int>(s));
        markVisited(s);
        float regionArea = 0.0f;
        float largest = 0.0f;
        size_t representative = s;
        while (!stack.empty()) {
            unsigned int f = stack.back();
            stack.pop_back();
            float area = getTriArea(mesh.m_vertices, mesh.m_indices, f);
            if (area > largest) representative = f;
            regionArea += area;
            largest = std::max(largest, area);
            for (unsigned int n : adjacents[f]) {
                if (n == kNoNeighbour || n >= triangles || isVisited(n)) continue;
                if (seedNormal.dotProduct(normalOf(n)) > 0.99999f) {
                    stack.push_back(n);
                    markVisited(n);
                }
            }
        }
        region(regionArea, static_cast<uint32_t>(representative));
    }
}

MeshLevel::PlaneInfo MeshLevel::planeOf(const Mesh& mesh, float area, uint32_t representative)
{
    const size_t t = representative;
    PlaneInfo info;
    info.plane.redefine(t < mesh.m_normals.size() ? mesh.m_normals[t] : Vector3(),
                        mesh.m_vertices[mesh.m_indices[3 * t]]);
    info.area = area;
    return info;
}

void MeshLevel::getPlanes(const Mesh& mesh,
                          const std::vector<std::array<unsigned int, 3>>& adjacents,
                          std::vector<PlaneInfo>& planes)
{
    // Reserved for the worst case of one region per triangle (pages never written cost
    // nothing): a relief-like surface yields one region per curved triangle, and growing the
    // list would copy every plane again and again.
    planes.reserve(planes.size() + std::min(adjacents.size(), mesh.m_indices.size() / 3));
    forEachRegion(mesh, adjacents, [&](float area, uint32_t representative) {
        planes.push_back(planeOf(mesh, area, representative));
    });
}

void MeshLevel::selLargePlanes(std::vector<PlaneInfo>& planes)
{
    // Most planes of a large mesh are single small facets and nearly all are dropped, so only
    // (area, position) pairs are sorted; the few survivors are copied once at the end.
    const size_t count = planes.size();
    std::vector<uint64_t> keys(count);
    for (size_t i = 0; i < count; ++i) keys[i] = descendingKey(planes[i].area) << 32 | i;
    radixSort(keys);

    float sum = 0.0f;
    for (uint64_t k : keys) sum += planes[static_cast<uint32_t>(k)].area;
    const float threshold = std::max(0.002f * sum, std::min(0.01f * sum, 25.0f));

    std::vector<PlaneInfo> kept;
    for (uint64_t k : keys) {
        const PlaneInfo& p = planes[static_cast<uint32_t>(k)];
        if (p.area < threshold) break;
        kept.push_back(p);
    }
    planes.swap(kept);
}

void MeshLevel::mergePlanes(std::vector<PlaneInfo>& planes)
{
    for (size_t i = 0; i < planes.size(); ++i) {
        if (!(planes[i].area > 0.0f)) continue;
        const Plane& pi = planes[i].plane;
        for (size_t j = i + 1; j < planes.size(); ++j) {
            if (!(planes[j].area > 0.0f)) continue;
            const Plane& pj = planes[j].plane;
            if (pi.normal.dotProduct(pj.normal) > 0.99999f && std::fabs(pi.d - pj.d) < 0.0001f) {
                planes[i].area += planes[j].area;
                planes[j].area = 0.0f;
            }
        }
    }
    std::stable_sort(planes.begin(), planes.end(), byAreaDescending);
    auto firstEmpty = std::find_if(planes.begin(), planes.end(),
                                   [](const PlaneInfo& p) { return !(p.area > 0.0f); });
    planes.erase(firstEmpty, planes.end());
}

int MeshLevel::findLevelPlane(const Mesh& mesh, std::vector<PlaneInfo>& planes)
{
    for (PlaneInfo& p : planes)
        if (p.plane.normal.z < -0.9999999f) p.area *= 1.5f;

    // The preference is not transitive, which std::sort must not be given. A stable insertion
    // sort only ever swaps neighbours, so it stays within the list whatever the comparisons
    // say; the candidates left after thresholding and merging are few.
    for (size_t i = 1; i < planes.size(); ++i)
        for (size_t j = i; j > 0 && preferred(planes[j], planes[j - 1]); --j)
            std::swap(planes[j], planes[j - 1]);

    const std::vector<Vector3>& vertices = mesh.m_vertices;
    for (size_t i = 0; i < planes.size(); ++i) {
        const Vector3 n = planes[i].plane.normal;
        const float d = planes[i].plane.d;
        bool behind = true;
        for (const Vector3& v : vertices) {
            if (n.x * v.x + n.y * v.y + n.z * v.z + d > 0.005f) {
                behind = false;
                break;
            }
        }
        if (behind) return static_cast<int>(i);
    }
    return -1;
}

} // namespace zqmesh
