#include "MeshLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstring>

namespace zqmesh {

namespace {

// Directed edges still waiting for their reverse, each key holding its waiting corners first
// in, first out. Open addressing with linear probing and backward-shift deletion keeps the
// table as small as the set of waiting edges (a few rows of a grid mesh) and so in cache.
// A key nearly always has a single corner waiting, which lives in its slot; the rare further
// ones queue in side lists, so degenerate input that shares one edge many times costs no
// probing.
class EdgeQueueMap {
public:
    EdgeQueueMap() { rehash(1024); }

    // Takes the earliest corner queued under `key`; false when there is none.
    bool popFront(uint64_t key, uint32_t& value)
    {
        size_t i = home(key);
        while (true) {
            Slot& s = m_slots[i];
            if (s.value == kNone) return false;
            if (s.key == key) {
                value = s.value;
                if (s.more == kNone) {
                    erase(i);
                } else {
                    Queue& q = m_queues[s.more];
                    const uint32_t node = q.head;
                    s.value = m_nodes[node].value;
                    q.head = m_nodes[node].next;
                    freeNode(node);
                    if (q.head == kNone) {
                        m_queues[s.more].tail = m_freeQueue;
                        m_freeQueue = s.more;
                        s.more = kNone;
                    }
                }
                return true;
            }
            i = (i + 1) & m_mask;
        }
    }

    void pushBack(uint64_t key, uint32_t value)
    {
        size_t i = home(key);
        while (true) {
            Slot& s = m_slots[i];
            if (s.value == kNone) {
                s.key = key;
                s.value = value;
                s.more = kNone;
                if (++m_count > maxCount()) rehash(m_slots.size() * 2);
                return;
            }
            if (s.key == key) {
                const uint32_t node = newNode(value);
                if (s.more == kNone) {
                    s.more = newQueue();
                    m_queues[s.more] = Queue{node, node};
                } else {
                    Queue& q = m_queues[s.more];
                    m_nodes[q.tail].next = node;
                    q.tail = node;
                }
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
        uint32_t value = kNone;  // kNone marks a free slot
        uint32_t more = kNone;   // the queue of further corners, if any
    };
    struct Queue {
        uint32_t head;
        uint32_t tail;  // the next free queue while the queue is unused
    };
    struct Node {
        uint32_t value;
        uint32_t next;
    };

    // One multiplication spreads the few low bits in which neighbouring edges differ over
    // the high bits the table takes.
    size_t home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift); }

    // The waiting edges of a coherently ordered mesh are few, so the table stays small; kept
    // sparse there, most lookups end at the first slot. Larger tables, which miss the cache
    // anyway, are kept half full to bound memory.
    size_t maxCount() const
    {
        return m_slots.size() <= kSparseSlots ? m_slots.size() / 8 : m_slots.size() / 2;
    }

    uint32_t newNode(uint32_t value)
    {
        if (m_freeNode != kNone) {
            const uint32_t node = m_freeNode;
            m_freeNode = m_nodes[node].next;
            m_nodes[node] = Node{value, kNone};
            return node;
        }
        m_nodes.push_back(Node{value, kNone});
        return static_cast<uint32_t>(m_nodes.size() - 1);
    }

    void freeNode(uint32_t node)
    {
        m_nodes[node].next = m_freeNode;
        m_freeNode = node;
    }

    uint32_t newQueue()
    {
        if (m_freeQueue != kNone) {
            const uint32_t queue = m_freeQueue;
            m_freeQueue = m_queues[queue].tail;
            return queue;
        }
        m_queues.push_back(Queue{kNone, kNone});
        return static_cast<uint32_t>(m_queues.size() - 1);
    }

    // Backward-shift deletion: no tombstones, and entries keep their probe order.
    void erase(size_t hole)
    {
        --m_count;
        size_t j = hole;
        while (true) {
            j = (j + 1) & m_mask;
            Slot& s = m_slots[j];
            if (s.value == kNone) break;
            const size_t h = home(s.key);
            // Move s into the hole unless its home lies cyclically in (hole, j].
            const bool homeBetween = hole <= j ? (hole < h && h <= j) : (hole < h || h <= j);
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
        m_shift = 64;
        for (size_t c = capacity; c > 1; c >>= 1) --m_shift;
        for (const Slot& s : old) {
            if (s.value == kNone) continue;
            size_t i = home(s.key);
            while (m_slots[i].value != kNone) i = (i + 1) & m_mask;
            m_slots[i] = s;
        }
    }

    std::vector<Slot> m_slots;
    std::vector<Queue> m_queues;
    std::vector<Node> m_nodes;
    size_t m_mask = 0;
    int m_shift = 64;
    size_t m_count = 0;
    uint32_t m_freeNode = kNone;
    uint32_t m_freeQueue = kNone;
};

uint64_t edgeKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

// Pairs the corners' edges as the edge queues do, through per-vertex chains of the corners
// still waiting, linked newest first through their own partner slots. Vertex numbers of a
// mesh follow its triangles, so the chains in use lie close together and nothing is hashed;
// of the corners whose edge leaves b, the oldest that runs to a pairs with an edge a to b.
// Gives up (false, partners undefined) on an index past the vertices or when a chain grows
// long, as around a vertex of thousands of triangles in scrambled order.
bool pairByVertexChains(const uint32_t* idx, size_t corners, size_t vertexCount, uint32_t* partners)
{
    constexpr int kLongChain = 64;
    constexpr uint32_t kNone = MeshLevel::kNoPartner;
    std::vector<uint32_t> head(vertexCount, kNone);
    for (uint32_t c = 0; c < corners; ++c) {
        const uint32_t a = idx[c];
        const uint32_t b = idx[MeshLevel::nextCorner(c)];
        if (a >= vertexCount || b >= vertexCount) return false;
        uint32_t match = kNone, beforeMatch = kNone, before = kNone;
        int length = 0;
        for (uint32_t w = head[b]; w != kNone; before = w, w = partners[w]) {
            if (++length > kLongChain) return false;
            if (idx[MeshLevel::nextCorner(w)] == a) {
                match = w;
                beforeMatch = before;
            }
        }
        if (match == kNone) {
            partners[c] = head[a];
            head[a] = c;
            continue;
        }
        const uint32_t after = partners[match];
        if (beforeMatch == kNone)
            head[b] = after;
        else
            partners[beforeMatch] = after;
        partners[match] = c;
        partners[c] = match;
    }
    // What still waits found no partner.
    for (uint32_t w : head)
        while (w != kNone) {
            const uint32_t next = partners[w];
            partners[w] = kNone;
            w = next;
        }
    return true;
}

// A triangle's neighbours, with the order getAdjacents finds them in: a pair of edges is
// found when the later of its two corners is read.
void partnerNeighbours(const uint32_t* partners, uint32_t first, unsigned int* slots, uint32_t* order)
{
    for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t p = partners[k];
        slots[k] = p == MeshLevel::kNoPartner ? MeshLevel::kNoNeighbour : p / 3;
        order[k] = std::max(first + k, p);
    }
}

inline float triangleArea(const Vector3* vertices, const unsigned int* indices, size_t triangle)
{
    const size_t base = 3 * triangle;
    const Vector3& a = vertices[indices[base]];
    const Vector3& b = vertices[indices[base + 1]];
    const Vector3& c = vertices[indices[base + 2]];
    return 0.5f * (b - a).crossProduct(c - a).length();
}

// Sorts the first `count` (at most three) slots by their order.
void sortByOrder(unsigned int* slots, uint32_t* order, int count)
{
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && order[j] < order[j - 1]; --j) {
            std::swap(slots[j], slots[j - 1]);
            std::swap(order[j], order[j - 1]);
        }
}

// Sort key whose ascending order is descending area: for floats of one sign the bit patterns
// order like the values, negative ones reversed. Unlike a comparison sort it cannot be misled
// by a NaN area.
uint32_t descendingKey(float area)
{
    uint32_t bits;
    std::memcpy(&bits, &area, sizeof(bits));
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return ~bits;
}

// The area a key was made of, to the bit.
float areaOfKey(uint32_t key)
{
    uint32_t bits = ~key;
    bits = (bits & 0x80000000u) ? (bits & 0x7FFFFFFFu) : ~bits;
    float area;
    std::memcpy(&area, &bits, sizeof(area));
    return area;
}

// Stable least-significant-digit radix sort on the bits [from, to) of the keys, at most 33
// of them: three digits of 11 bits, all counted in one pass over the keys.
template <typename K>
void radixSort(std::vector<K>& keys, int from, int to)
{
    constexpr int kBits = 11;
    constexpr size_t kDigits = size_t(1) << kBits;
    const int passes = (to - from + kBits - 1) / kBits;
    std::vector<size_t> counts(3 * (kDigits + 1), 0);
    for (K k : keys)
        for (int p = 0; p < passes; ++p)
            ++counts[p * (kDigits + 1) + ((k >> (from + p * kBits)) & (kDigits - 1)) + 1];
    std::vector<K> buffer(keys.size());
    for (int p = 0; p < passes; ++p) {
        size_t* count = counts.data() + p * (kDigits + 1);
        for (size_t b = 0; b < kDigits; ++b) count[b + 1] += count[b];
        const int shift = from + p * kBits;
        for (K k : keys) buffer[count[(k >> shift) & (kDigits - 1)]++] = k;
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
    // The areas alone are sorted, in half the memory of keys carrying their regions: equal
    // keys are equal areas, so the sum comes out the same.
    const size_t count = areas.size();
    float threshold;
    bool cuts = false;
    uint32_t cut = 0;
    {
        std::vector<uint32_t> keys(count);
        for (size_t i = 0; i < count; ++i) keys[i] = descendingKey(areas[i]);
        radixSort(keys, 0, 32);
        float sum = 0.0f;
        for (uint32_t k : keys) sum += areaOfKey(k);
        threshold = std::max(0.002f * sum, std::min(0.01f * sum, 25.0f));
        // The list is cut at the first area below the threshold: every region of a smaller
        // key comes before it, none of its key or a larger one.
        for (uint32_t k : keys)
            if (areaOfKey(k) < threshold) {
                cuts = true;
                cut = k;
                break;
            }
    }
    std::vector<uint64_t> kept;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t k = descendingKey(areas[i]);
        if (!cuts || k < cut) kept.push_back(static_cast<uint64_t>(k) << 32 | i);
    }
    std::sort(kept.begin(), kept.end());

    planes.clear();
    for (uint64_t k : kept) {
        MeshLevel::PlaneInfo info;
        if (!planeOfRegion(static_cast<uint32_t>(k), info)) return false;
        planes.push_back(info);
    }
    return true;
}

} // namespace

bool MeshLevel::getLevelPlane(const Mesh& mesh, Plane& plane, PartnerReader* reader)
{
    // getPlanes and selLargePlanes, in little memory: this search sets the peak memory of
    // loading a mesh. A region's plane can be kept only when its area is at least 0.002 of
    // the summed areas, which the regions seen so far never exceed: so only a region whose
    // area is at least three quarters of that share of the areas summed so far keeps its
    // representative (a few hundred, each one growing the sum). The partners are gone
    // before the sort. Should the float sums ever part by more, a second pass keeps all.
    const size_t triangles = mesh.m_indices.size() / 3;
    std::vector<PlaneInfo> planes;
    for (const bool keepAll : {false, true}) {
        std::vector<float> areas;
        std::vector<std::pair<uint32_t, uint32_t>> kept;  // region, representative
        {
            std::vector<uint32_t> partners;
            const bool paired = getPartners(mesh, partners);
            // The reader is done with the partners before they are freed, also when walking
            // the regions throws.
            struct Finish {
                PartnerReader* reader;
                ~Finish()
                {
                    if (reader) reader->finish();
                }
            } finish{reader};
            if (reader) reader->start(partners);
            reader = nullptr;  // the second pass, if any, reads alone
            if (paired) {
                // Reserved for one region per triangle (pages never written cost nothing): a
                // relief-like surface yields one region per curved triangle.
                areas.reserve(triangles);
                double summed = 0.0;
                struct {
                    const uint32_t* partners;
                    void operator()(size_t t, unsigned int* slots, uint32_t* order) const
                    {
                        partnerNeighbours(partners + 3 * t, static_cast<uint32_t>(3 * t), slots, order);
                    }
                    void prefetch(size_t t) const { __builtin_prefetch(partners + 3 * t); }
                } neighbours{partners.data()};
                forEachRegionOf(mesh, triangles, neighbours, [&](float area, uint32_t representative) {
                    summed += area;
                    if (keepAll || area >= 0.0015 * summed)
                        kept.emplace_back(static_cast<uint32_t>(areas.size()), representative);
                    areas.push_back(area);
                });
            }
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

bool MeshLevel::getPartners(const Mesh& mesh, std::vector<uint32_t>& partners)
{
    const size_t corners = mesh.m_indices.size() / 3 * 3;
    partners.clear();
    if (corners >= kNoPartner) return false;
    partners.assign(corners, kNoPartner);
    const uint32_t* idx = mesh.m_indices.data();
    if (pairByVertexChains(idx, corners, mesh.m_vertices.size(), partners.data())) return true;

    std::fill(partners.begin(), partners.end(), kNoPartner);
    EdgeQueueMap edges;
    for (uint32_t c = 0; c < corners; ++c) {
        const uint32_t a = idx[c];
        const uint32_t b = idx[MeshLevel::nextCorner(c)];
        uint32_t waiting;
        if (edges.popFront(edgeKey(b, a), waiting)) {
            partners[c] = waiting;
            partners[waiting] = c;
        } else {
            edges.pushBack(edgeKey(a, b), c);
        }
    }
    return true;
}

void MeshLevel::getAdjacents(const Mesh& mesh, std::vector<std::array<unsigned int, 3>>& adjacents)
{
    const size_t triangles = mesh.m_indices.size() / 3;
    std::vector<uint32_t> partners;
    getPartners(mesh, partners);
    adjacents.assign(triangles, {kNoNeighbour, kNoNeighbour, kNoNeighbour});
    // A pair is found when its later corner is read.
    for (uint32_t c = 0; c < partners.size(); ++c)
        if (partners[c] < c) makeAdjacent(adjacents, c / 3, partners[c] / 3);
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
    return triangleArea(vertices.data(), indices.data(), triangle);
}

template <typename F>
void MeshLevel::forEachRegion(const Mesh& mesh, const std::vector<std::array<unsigned int, 3>>& adjacents,
                              F&& region)
{
    const size_t triangles = std::min(adjacents.size(), mesh.m_indices.size() / 3);
    struct {
        const std::vector<std::array<unsigned int, 3>>& adjacents;
        void operator()(size_t t, unsigned int* slots, uint32_t* order) const
        {
            for (uint32_t k = 0; k < 3; ++k) {
                slots[k] = adjacents[t][k];
                order[k] = k;
            }
        }
        void prefetch(size_t t) const { __builtin_prefetch(&adjacents[t]); }
    } neighbours{adjacents};
    forEachRegionOf(mesh, triangles, neighbours, region);
}

template <typename N, typename F>
void MeshLevel::forEachRegionOf(const Mesh& mesh, size_t triangles, N&& neighbours, F&& region)
{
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
            const unsigned int f = stack.back();
            stack.pop_back();
            // Large regions are walked all over the mesh: what the test of each neighbour
            // and, should it join, its own step will read is asked for before the area is
            // worked out, so that the loads overlap.
            unsigned int slots[3];
            uint32_t order[3];
            neighbours(f, slots, order);
            for (unsigned int n : slots)
                if (n < triangles) {
                    if (n < normals.size()) __builtin_prefetch(&normals[n]);
                    neighbours.prefetch(n);
                    __builtin_prefetch(&mesh.m_indices[3 * static_cast<size_t>(n)]);
                }
            const float area = triangleArea(mesh.m_vertices.data(), mesh.m_indices.data(), f);
            if (area > largest) representative = f;
            regionArea += area;
            largest = std::max(largest, area);
            // The neighbours that join are pushed in the order their slots hold them; the
            // order matters only when two or more join.
            int joining = 0;
            for (int k = 0; k < 3; ++k) {
                const unsigned int n = slots[k];
                if (n == kNoNeighbour || n >= triangles || isVisited(n)) continue;
                if (seedNormal.dotProduct(normalOf(n)) > 0.99999f) {
                    slots[joining] = n;
                    order[joining] = order[k];
                    ++joining;
                }
            }
            if (joining > 1) sortByOrder(slots, order, joining);
            for (int k = 0; k < joining; ++k) {
                const unsigned int n = slots[k];
                if (isVisited(n)) continue;  // a triangle twice a neighbour joins once
                stack.push_back(n);
                markVisited(n);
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
    for (size_t i = 0; i < count; ++i) keys[i] = static_cast<uint64_t>(descendingKey(planes[i].area)) << 32 | i;
    radixSort(keys, 32, 64);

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
