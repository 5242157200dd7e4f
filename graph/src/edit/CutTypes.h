#ifndef GRAPH_CUTTYPES_H
#define GRAPH_CUTTYPES_H

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/Vector.h"

// Records shared by the stages of a plane cut: the split, the rim loops, the
// parts and the caps.

namespace graph {

// One piece of the cut rim, made by one triangle crossing the plane. It runs
// the way the first half's new triangle runs over the rim edge, so pieces of
// a closed rim meet head to tail.
struct cut_seg_t {
    int32_t faceIndex = 0;
    int32_t start1 = 0;  // first-half vertex indices
    int32_t end1 = 0;
    int32_t start2 = 0;  // second-half vertex indices of the same points
    int32_t end2 = 0;
};

struct cut_info_t {
    std::unordered_map<int, int> faceSegMap;  // crossing face -> position in segs
    std::vector<cut_seg_t> segs;              // in input face order
};

// Positions are keyed by their exact bit patterns: 0.0 and -0.0 stay apart,
// and the hash and the equality agree. The bits are mixed so that permuted
// coordinates and the diagonal planes of grid meshes do not collide (a plain
// sum of the three patterns does, which made the split superlinear).
struct vec3_hash_t {
    static uint32_t bits(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, sizeof(u));
        return u;
    }
    size_t operator()(const zqmesh::Vector3& v) const noexcept
    {
        uint64_t h = (static_cast<uint64_t>(bits(v.x)) << 32) | bits(v.y);
        h ^= static_cast<uint64_t>(bits(v.z)) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBull;
        h ^= h >> 31;
        return static_cast<size_t>(h);
    }
};

struct vec3_equal_t {
    bool operator()(const zqmesh::Vector3& a, const zqmesh::Vector3& b) const noexcept
    {
        return vec3_hash_t::bits(a.x) == vec3_hash_t::bits(b.x) &&
               vec3_hash_t::bits(a.y) == vec3_hash_t::bits(b.y) &&
               vec3_hash_t::bits(a.z) == vec3_hash_t::bits(b.z);
    }
};

typedef std::unordered_map<zqmesh::Vector3, int, vec3_hash_t, vec3_equal_t> PositionMap;

// Positions numbered in order of first use, by exact bit pattern: an open
// addressing table over the position list, so a lookup costs no allocation.
class VertexMap {
public:
    void reserve(size_t count)
    {
        m_points.reserve(count);
        if (2 * count > m_slots.size())
            rehash(2 * count);
    }
    // The number of p, entered as the next number when new.
    int findOrAdd(const zqmesh::Vector3& p)
    {
        if (2 * (m_points.size() + 1) > m_slots.size())
            rehash(2 * (m_points.size() + 1));
        size_t at = vec3_hash_t()(p) & m_mask;
        for (;;) {
            const int32_t slot = m_slots[at];
            if (slot < 0) {
                m_slots[at] = static_cast<int32_t>(m_points.size());
                m_points.push_back(p);
                return m_slots[at];
            }
            if (vec3_equal_t()(m_points[static_cast<size_t>(slot)], p))
                return slot;
            at = (at + 1) & m_mask;
        }
    }
    size_t size() const { return m_points.size(); }
    const std::vector<zqmesh::Vector3>& points() const { return m_points; }
    void clear()
    {
        m_slots = std::vector<int32_t>();
        m_points = std::vector<zqmesh::Vector3>();
        m_mask = 0;
    }

private:
    void rehash(size_t minimum)
    {
        size_t capacity = 16;
        while (capacity < minimum)
            capacity *= 2;
        m_slots.assign(capacity, -1);
        m_mask = capacity - 1;
        for (size_t i = 0; i < m_points.size(); ++i) {
            size_t at = vec3_hash_t()(m_points[i]) & m_mask;
            while (m_slots[at] >= 0)
                at = (at + 1) & m_mask;
            m_slots[at] = static_cast<int32_t>(i);
        }
    }

    std::vector<int32_t> m_slots;  // -1 empty, else a position's number
    std::vector<zqmesh::Vector3> m_points;
    size_t m_mask = 0;
};

struct cut_point2_t {
    double x = 0.0;
    double y = 0.0;
};

// One closed rim polygon; the last entry repeats the first.
struct cut_poly_t {
    std::vector<int> indices1;
    std::vector<int> indices2;
    std::vector<cut_point2_t> points;  // in the plane's 2D frame
};

struct cut_poly_data_t {
    zqmesh::Vector3 origin;
    zqmesh::Vector3 axisX;
    zqmesh::Vector3 axisY;
    std::vector<cut_poly_t> polys;  // in the order they were closed
};

}  // namespace graph

#endif
