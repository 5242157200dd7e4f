#ifndef ZQREPAIR_SPATIALHASH_H
#define ZQREPAIR_SPATIALHASH_H

#include <cstdint>
#include <vector>

#include "Box3.h"
#include "MeshRecords.h"

namespace zqrepair {

// A uniform grid over face boxes, stored sparsely: only occupied cells exist. The (cell,
// face) entries are kept sorted by cell, and an open-addressing table finds a cell's run
// of entries by its key (i, j, k).
class SpatialHash {
public:
    struct CellKey {
        float i = 0, j = 0, k = 0;
        bool operator==(const CellKey& o) const { return i == o.i && j == o.j && k == o.k; }
    };
    // h = I * 73856093 xor J * 19349663 xor K * 83492791 in unsigned 64-bit arithmetic.
    static uint64_t cellHash(const CellKey& key);

    Box3 box;
    float extent[3] = {0, 0, 0};
    float cellCount[3] = {1, 1, 1};
    float cellSize[3] = {0, 0, 0};

    // Adds one (cell, face) entry; `finish` must run before the first query.
    void insertCell(Face* face, const CellKey& key);
    void finish();
    // The entries of one cell, in insertion order.
    template <typename Visit>
    void forEachInCell(const CellKey& key, Visit visit) const
    {
        if (m_slots.empty()) return;
        const uint64_t code = linear(key);
        size_t s = mixSlot(cellHash(key));
        while (m_slots[s].count != 0) {
            if (m_slots[s].code == code) {
                for (uint32_t e = m_slots[s].start; e < m_slots[s].start + m_slots[s].count; ++e)
                    visit(m_entries[e].face);
                return;
            }
            s = (s + 1) & m_mask;
        }
    }
    // Cell coordinates of a value on one axis, kept within the grid (a non-finite value
    // maps to cell 0).
    int64_t cellOf(int axis, float value) const;
    size_t entryCount() const { return m_entries.size(); }

private:
    struct Entry {
        uint64_t code;
        uint32_t order;
        Face* face;
    };
    struct Slot {
        uint64_t code = 0;
        uint32_t start = 0;
        uint32_t count = 0;
    };
    uint64_t linear(const CellKey& key) const;
    size_t mixSlot(uint64_t h) const { return static_cast<size_t>(h) & m_mask; }

    std::vector<Entry> m_entries;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};

// Sizes the grid from the face count and the box (the live faces' box grown by a
// hundredth of its diagonal when `box` is empty) and inserts every face.
void buildFaceGrid(SpatialHash& grid, const std::vector<Face*>& faces, const Box3& box);
// Cell counts about the element count, cells close to cubes.
void BestDim(int64_t elems, const float size[3], float cells[3]);
// The empty box for a deleted face or one with a non-finite corner.
Box3 getFaceBox(const Face* face);
Box3 insertFaceCells(SpatialHash& grid, Face* face);
void insertCell(SpatialHash& grid, Face* face, const SpatialHash::CellKey& key);
// Faces without the marks 1, 2 and 0x80 whose boxes overlap the query; each gets mark 1.
int getFacesInBox(const SpatialHash& grid, const Box3& query, std::vector<Face*>& out);
// More intersection partners first, then the larger perimeter.
bool compareSortIntersectFaceCount(const Face* a, const Face* b);

} // namespace zqrepair

#endif
