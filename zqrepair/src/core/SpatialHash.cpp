/*
 * Builds and queries a sparse uniform grid of triangle faces for box searches. buildFaceGrid picks
 * the grid box and a cell count near the face count through BestDim, then inserts each face into
 * every cell its box touches. finish then sorts the entries by cell and builds the slot table, and
 * it must run before any query. getFacesInBox walks the query's cells and gathers overlapping
 * faces, tagging each one so that a face spanning many cells is returned once.
 */
#include "SpatialHash.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Intersect.h"

namespace zqrepair {

uint64_t SpatialHash::cellHash(const CellKey& key)
{
    // The float cell coordinates are whole numbers no lower than 0 (cellOf clamps them), so the
    // casts keep their exact values.
    const uint64_t i = static_cast<uint64_t>(key.i), j = static_cast<uint64_t>(key.j),
                   k = static_cast<uint64_t>(key.k);
    return (i * 73856093ULL) ^ (j * 19349663ULL) ^ (k * 83492791ULL);
}

uint64_t SpatialHash::linear(const CellKey& key) const
{
    const uint64_t nx = static_cast<uint64_t>(cellCount[0]), ny = static_cast<uint64_t>(cellCount[1]);
    // Row-major cell number, i fastest: in a 4 x 3 grid, cell (1, 2, 1) is 1 + 4 * (2 + 3 * 1) =
    // 21.
    return static_cast<uint64_t>(key.i) + nx * (static_cast<uint64_t>(key.j) + ny * static_cast<uint64_t>(key.k));
}

int64_t SpatialHash::cellOf(int axis, float value) const
{
    // Example: min 0, cell size 1, value 2.5 gives floor 2.5 = 2. On a flat axis the cell size is
    // 0, so the quotient is infinite or NaN, and both clamps below map it to cell 0.
    const double cell = std::floor((static_cast<double>(value) - box.min[axis]) / cellSize[axis]);
    const double last = static_cast<double>(cellCount[axis]) - 1.0;
    // The negated comparison also catches NaN, which fails every comparison.
    if (!(cell > 0.0)) return 0; // below the grid, or not a number
    if (cell > last) return static_cast<int64_t>(last);
    return static_cast<int64_t>(cell);
}

void SpatialHash::insertCell(Face* face, const CellKey& key)
{
    // The order field is the entry's position at insertion, so the sort in finish keeps each
    // cell's faces in insertion order.
    m_entries.push_back({linear(key), static_cast<uint32_t>(m_entries.size()), face});
}

void SpatialHash::finish()
{
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        // Code first, then insertion order, so each cell's entries form one contiguous run.
        return a.code != b.code ? a.code < b.code : a.order < b.order;
    });
    size_t cells = 0;
    for (size_t e = 0; e < m_entries.size(); ++e)
        if (e == 0 || m_entries[e].code != m_entries[e - 1].code) ++cells;
    // The table size is the smallest power of two of at least 16 that is no less than twice the
    // distinct cells, which keeps it at most half full. For example, 20 cells give 64 slots. The
    // mask can then replace a modulo.
    size_t cap = 16;
    while (cap < cells * 2) cap <<= 1;
    m_slots.assign(cap, Slot());
    m_mask = cap - 1;
    const uint64_t nx = static_cast<uint64_t>(cellCount[0]), ny = static_cast<uint64_t>(cellCount[1]);
    for (size_t e = 0; e < m_entries.size();) {
        size_t end = e;
        while (end < m_entries.size() && m_entries[end].code == m_entries[e].code) ++end;
        // The key is recovered from the linear code so that the slot hash matches the one
        // forEachInCell computes from the caller's key.
        const uint64_t code = m_entries[e].code;
        CellKey key;
        key.i = static_cast<float>(code % nx);
        key.j = static_cast<float>((code / nx) % ny);
        key.k = static_cast<float>(code / nx / ny);
        size_t s = mixSlot(cellHash(key));
        while (m_slots[s].count != 0) s = (s + 1) & m_mask;
        m_slots[s].code = code;
        m_slots[s].start = static_cast<uint32_t>(e);
        m_slots[s].count = static_cast<uint32_t>(end - e);
        e = end;
    }
}

void BestDim(int64_t elems, const float size[3], float cells[3])
{
    assert(elems > 0 && "src/core/SpatialHash BestDim");
    assert(size[0] >= 0.0 && size[1] >= 0.0 && size[2] >= 0.0);
    // Axes shorter than a ten-thousandth of the box diagonal count as flat and keep one cell.
    const double eps = std::sqrt(static_cast<double>(size[0]) * size[0] + static_cast<double>(size[1]) * size[1] +
                                 static_cast<double>(size[2]) * size[2]) *
                       0.0001;
    const int64_t n = elems < 1 ? 1 : elems;
    double count[3] = {1, 1, 1};
    const bool longAxis[3] = {size[0] > eps, size[1] > eps, size[2] > eps};
    const int longCount = longAxis[0] + longAxis[1] + longAxis[2];
    if (longCount == 3) {
        // With three long axes the cells are near cubes of volume size / n. For a 10 x 10 x 10 box
        // and 1000 faces, k = 1, giving 10 cells on each axis.
        const float quotient = static_cast<float>(n) / (size[0] * size[1] * size[2]);
        const double k = std::pow(static_cast<double>(quotient), 1.0 / 3.0);
        for (int i = 0; i < 3; ++i) count[i] = std::trunc(size[i] * k);
    } else if (longCount == 2) {
        // With two long axes, a is the first long one and b the last. For 10 x 0 x 40 and 100
        // faces, x gets sqrt(100 * 10 / 40) = 5 and z gets sqrt(100 * 40 / 10) = 20.
        const int a = longAxis[0] ? 0 : 1;
        const int b = longAxis[2] ? 2 : 1;
        count[a] = std::trunc(std::sqrt(static_cast<float>(n) * size[a] / size[b]));
        count[b] = std::trunc(std::sqrt(static_cast<float>(n) * size[b] / size[a]));
    } else if (longCount == 1) {
        for (int i = 0; i < 3; ++i)
            if (longAxis[i]) count[i] = static_cast<double>(n);
    }
    // Infinite or overflowing extents give counts that are not numbers or beyond any use:
    // such a grid falls back to one cell on that axis, and no axis exceeds the elements.
    for (int i = 0; i < 3; ++i) {
        if (!(count[i] >= 1.0)) count[i] = 1.0;
        if (count[i] > static_cast<double>(n)) count[i] = static_cast<double>(n);
        cells[i] = static_cast<float>(count[i]);
    }
}

namespace {

// Calls visit(key) for every cell from lo to hi inclusive, x outermost, z innermost.
template <typename Visit>
void forEachCell(const int64_t lo[3], const int64_t hi[3], Visit visit)
{
    SpatialHash::CellKey key;
    for (int64_t i = lo[0]; i <= hi[0]; ++i)
        for (int64_t j = lo[1]; j <= hi[1]; ++j)
            for (int64_t k = lo[2]; k <= hi[2]; ++k) {
                key.i = static_cast<float>(i);
                key.j = static_cast<float>(j);
                key.k = static_cast<float>(k);
                visit(key);
            }
}

} // namespace

Box3 getFaceBox(const Face* face)
{
    // Deleted and non-finite faces get the empty box, so they are never inserted and never match a
    // query.
    if (face->deleted()) return Box3();
    const Box3 box = Intersect::faceBox(face);
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(box.min[i]) || !std::isfinite(box.max[i])) return Box3();
    return box;
}

void insertCell(SpatialHash& grid, Face* face, const SpatialHash::CellKey& key) { grid.insertCell(face, key); }

Box3 insertFaceCells(SpatialHash& grid, Face* face)
{
    const Box3 box = getFaceBox(face);
    // An empty box adds no entries and yields an empty range.
    if (box.isEmpty()) return Box3();
    int64_t lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int a = 0; a < 3; ++a) {
        lo[a] = grid.cellOf(a, box.min[a]);
        hi[a] = grid.cellOf(a, box.max[a]);
    }
    forEachCell(lo, hi, [&](const SpatialHash::CellKey& key) { insertCell(grid, face, key); });
    // The returned box holds cell indices, not coordinates: the inclusive range of cells the face
    // was entered into.
    Box3 range;
    range.min = Vector3(static_cast<float>(lo[0]), static_cast<float>(lo[1]), static_cast<float>(lo[2]));
    range.max = Vector3(static_cast<float>(hi[0]), static_cast<float>(hi[1]), static_cast<float>(hi[2]));
    return range;
}

void buildFaceGrid(SpatialHash& grid, const std::vector<Face*>& faces, const Box3& box)
{
    // A grid box grown by a hundredth of the diagonal keeps faces on the outer boundary from
    // sitting exactly on the grid's edge.
    if (box.isEmpty()) {
        Box3 all;
        for (const Face* f : faces) all.add(getFaceBox(f));
        const float diag = (all.max - all.min).length();
        const Vector3 grow(diag / 100.0f, diag / 100.0f, diag / 100.0f);
        grid.box.min = all.min - grow;
        grid.box.max = all.max + grow;
    } else {
        grid.box = box;
    }
    for (int a = 0; a < 3; ++a) grid.extent[a] = grid.box.max[a] - grid.box.min[a];
    BestDim(static_cast<int64_t>(faces.size()), grid.extent, grid.cellCount);
    // Cell count 1 on a flat axis with extent 0 gives cell size 0, a case cellOf handles.
    for (int a = 0; a < 3; ++a) grid.cellSize[a] = grid.extent[a] / grid.cellCount[a];
    for (Face* f : faces) insertFaceCells(grid, f);
    grid.finish();
}

int getFacesInBox(const SpatialHash& grid, const Box3& query, std::vector<Face*>& out)
{
    out.clear();
    // An empty query box returns no faces.
    if (query.isEmpty()) return 0;
    int64_t lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int a = 0; a < 3; ++a) {
        lo[a] = grid.cellOf(a, query.min[a]);
        hi[a] = grid.cellOf(a, query.max[a]);
        if (hi[a] < lo[a]) return 0;
    }
    // Faces already carrying any of these marks are skipped. A face found in an earlier cell of
    // this query already has FLAG_VISITED, so it is added once.
    const uint32_t marks = FLAG_VISITED | FLAG_DELETED | FACE_PROCESSED;
    forEachCell(lo, hi, [&](const SpatialHash::CellKey& key) {
        grid.forEachInCell(key, [&](Face* f) {
            if (f->flags & marks) return;
            if (!getFaceBox(f).overlaps(query)) return;
            // The mark stays set after return, so later queries skip these faces until the caller
            // clears it.
            f->flags |= FLAG_VISITED;
            out.push_back(f);
        });
    });
    return static_cast<int>(out.size());
}

bool compareSortIntersectFaceCount(const Face* a, const Face* b)
{
    // A strict descending order suitable for std::sort. Ties on partner count fall to perimeter,
    // and equal perimeters compare as equivalent.
    if (a->intersectFaceIds.size() != b->intersectFaceIds.size())
        return a->intersectFaceIds.size() > b->intersectFaceIds.size();
    return a->perimeter > b->perimeter;
}

} // namespace zqrepair
