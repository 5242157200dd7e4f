/*
 * Turns the rim segments of a split into closed loops with 2D coordinates in the cut plane. Face
 * adjacency of the original mesh comes first, found by pairing each directed edge with its
 * reverse. Segments of neighbouring faces are chained wherever one's end index in half1 is the
 * next one's start, and walks that close become loops. Open paths are then joined in three passes:
 * by equal index, by distance under 0.001, then by distance under 0.1. Last, each loop's half1
 * positions are projected onto a frame built from the first loop and the cut normal.
 */
#include "Seg2Poly.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "base/Mesh.h"

namespace graph {

namespace {

// Spreads a key's bits so that keys differing only in low bits land in distant slots.
uint64_t mix(uint64_t h)
{
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
}

struct MixHash {
    size_t operator()(uint64_t k) const noexcept { return static_cast<size_t>(mix(k)); }
};

// Packs a directed edge; (a, b) and (b, a) give different keys.
uint64_t edgeKey(uint32_t a, uint32_t b)
{
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Directed edges waiting for their reverse: linear probing with backward
// shift on removal, so the table holds only the edges still waiting (for an
// ordered mesh, a narrow front) and no removal leaves a tombstone.
class WaitingEdges {
public:
    struct Entry {
        uint64_t key = 0;
        int head = -1;  // -1: free slot
        int tail = -1;
    };

    // The slot count stays a power of two, so the mask replaces a modulo.
    WaitingEdges() : m_slots(1024), m_mask(1023) {}

    // Stops at the first free slot. With no tombstones, that slot proves the key absent.
    Entry* find(uint64_t key)
    {
        for (size_t at = mix(key) & m_mask;; at = (at + 1) & m_mask) {
            Entry& e = m_slots[at];
            if (e.head < 0)
                return nullptr;
            if (e.key == key)
                return &e;
        }
    }

    // Grows before the load passes half. Callers insert only after find has failed, so keys stay
    // unique.
    void insert(uint64_t key, int slot)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        place(key, slot, slot);
        ++m_count;
    }

    void erase(Entry* entry)
    {
        size_t hole = static_cast<size_t>(entry - m_slots.data());
        m_slots[hole].head = -1;
        --m_count;
        // Walks the run after the hole. With 8 slots and hole 2, an entry at 3 whose home is 2
        // moves to 2; an entry at 3 whose home is 3 stays, since moving it would put it before its
        // home.
        for (size_t at = (hole + 1) & m_mask; m_slots[at].head >= 0; at = (at + 1) & m_mask) {
            const size_t home = mix(m_slots[at].key) & m_mask;
            // Move the entry back when the hole lies between its home and its slot.
            if (((at - home) & m_mask) >= ((at - hole) & m_mask)) {
                m_slots[hole] = m_slots[at];
                m_slots[at].head = -1;
                hole = at;
            }
        }
    }

private:
    void place(uint64_t key, int head, int tail)
    {
        size_t at = mix(key) & m_mask;
        while (m_slots[at].head >= 0)
            at = (at + 1) & m_mask;
        m_slots[at].key = key;
        m_slots[at].head = head;
        m_slots[at].tail = tail;
    }

    // Doubles the table and re-places every live entry under the new mask.
    void grow()
    {
        std::vector<Entry> old(m_slots.size() * 2);
        old.swap(m_slots);
        m_mask = m_slots.size() - 1;
        for (const Entry& e : old) {
            if (e.head >= 0)
                place(e.key, e.head, e.tail);
        }
    }

    std::vector<Entry> m_slots;
    size_t m_mask;
    size_t m_count = 0;
};

// Open paths filed by the keys of their two ends, each list in ascending path
// order. Entries at or before the chain's first path, and paths already used,
// never become candidates again within a pass, so they are dropped from the
// front as they are met.
struct EndIndex {
    struct List {
        std::vector<int> paths;
        size_t head = 0;
    };
    std::unordered_map<uint64_t, List, MixHash> lists;
};

}  // namespace

// With no segments, polyData is left untouched. Adjacency is freed once linking no longer needs
// it.
void Seg2Poly::genPolys(const zqmesh::Mesh& mesh, const zqmesh::Mesh& half1,
                        const zqmesh::Vector3& normal, const cut_info_t& info,
                        cut_poly_data_t& polyData)
{
    if (info.segs.empty())
        return;
    findAdjacents(mesh);
    std::vector<std::vector<int>> openPaths;
    linkPolys(info.faceSegMap, info.segs, openPaths, polyData.polys);
    m_adjacents = std::vector<std::array<int, 3>>();
    linkUnclosedPaths(half1, info.segs, openPaths, polyData.polys);
    genPoint2(half1, normal, polyData);
}

void Seg2Poly::findAdjacents(const zqmesh::Mesh& mesh)
{
    const std::vector<uint32_t>& idx = mesh.m_indices;
    const size_t faces = idx.size() / 3;
    m_adjacents.assign(faces, std::array<int, 3>{{-1, -1, -1}});
    // An edge can pair only when both of its vertices serve another face too;
    // the others never wait, which keeps unwelded input cheap.
    std::vector<uint8_t> uses(mesh.m_vertices.size(), 0);
    for (uint32_t v : idx) {
        // Counts saturate at 2, which is enough to tell shared vertices from unshared ones.
        if (v < uses.size() && uses[v] < 2)
            ++uses[v];
    }
    auto shared = [&uses](uint32_t v) { return v < uses.size() && uses[v] > 1; };
    // Waiting directed edges: a first-in-first-out list per edge, threaded
    // through `next` by edge slot (3 * face + edge). Paired edges leave the table.
    WaitingEdges waiting;
    std::vector<int> next(faces * 3, -1);
    for (size_t f = 0; f < faces; ++f) {
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = idx[3 * f + static_cast<size_t>(e)];
            const uint32_t b = idx[3 * f + static_cast<size_t>((e + 1) % 3)];
            if (!shared(a) || !shared(b))
                continue;
            // A face pairs with the oldest waiting face that ran this edge the other way; two
            // faces running it the same way never pair. When the FIFO empties, its entry leaves
            // the table.
            WaitingEdges::Entry* reverse = waiting.find(edgeKey(b, a));
            if (reverse) {
                const int slot = reverse->head;
                markAdjacent(static_cast<int>(f), slot / 3);
                if (next[static_cast<size_t>(slot)] < 0)
                    waiting.erase(reverse);
                else
                    reverse->head = next[static_cast<size_t>(slot)];
                continue;
            }
            // No reverse is waiting, so this slot joins the end of its edge's FIFO; a non-manifold
            // edge pairs its faces in arrival order.
            const int slot = static_cast<int>(3 * f) + e;
            WaitingEdges::Entry* own = waiting.find(edgeKey(a, b));
            if (!own) {
                waiting.insert(edgeKey(a, b), slot);
            } else {
                next[static_cast<size_t>(own->tail)] = slot;
                own->tail = slot;
            }
        }
    }
}

// Fills the first free of the three slots; a fourth neighbour overwrites the third.
void Seg2Poly::markAdjacent(int a, int b)
{
    auto put = [](std::array<int, 3>& slots, int face) {
        if (slots[0] == -1)
            slots[0] = face;
        else if (slots[1] == -1)
            slots[1] = face;
        else
            slots[2] = face;
    };
    put(m_adjacents[static_cast<size_t>(a)], b);
    put(m_adjacents[static_cast<size_t>(b)], a);
}

// Walks from each unvisited segment through neighbour faces whose segment starts at the current
// end index. Reaching the first segment again closes a loop. A walk that stops, or whose loop is
// too short to keep, goes to openPaths.
void Seg2Poly::linkPolys(const std::unordered_map<int, int>& faceSegMap,
                         const std::vector<cut_seg_t>& segs,
                         std::vector<std::vector<int>>& openPaths, std::vector<cut_poly_t>& polys)
{
    std::vector<char> visited(segs.size(), 0);
    std::vector<int> path;
    for (size_t i = 0; i < segs.size(); ++i) {
        if (visited[i])
            continue;
        const int first = static_cast<int>(i);
        path.assign(1, first);
        visited[i] = 1;
        int current = first;
        bool walking = true;
        while (walking) {
            walking = false;
            const cut_seg_t& cur = segs[static_cast<size_t>(current)];
            const std::array<int, 3>& slots = m_adjacents[static_cast<size_t>(cur.faceIndex)];
            for (int slot = 0; slot < 3; ++slot) {
                if (slots[static_cast<size_t>(slot)] < 0)
                    continue;
                const auto found = faceSegMap.find(slots[static_cast<size_t>(slot)]);
                if (found == faceSegMap.end())
                    continue;
                const int s = found->second;
                if (segs[static_cast<size_t>(s)].start1 != cur.end1)
                    continue;
                if (!visited[static_cast<size_t>(s)]) {
                    path.push_back(s);
                    visited[static_cast<size_t>(s)] = 1;
                    current = s;
                    walking = true;
                    break;
                }
                // A visited segment other than the first belongs to this path or an earlier one
                // and cannot continue the walk.
                if (s != first)
                    continue;
                if (makePoly(segs, path, polys)) {
                    path.clear();
                    break;
                }
            }
        }
        if (!path.empty())
            openPaths.push_back(path);
    }
}

// Lists the head's start, then each segment's end. A zero-length segment, whose end equals the
// last entry, adds nothing. A closed walk ends at the head's start, so the ring repeats its first
// index.
bool Seg2Poly::makePoly(const std::vector<cut_seg_t>& segs, const std::vector<int>& path,
                        std::vector<cut_poly_t>& polys)
{
    cut_poly_t poly;
    const cut_seg_t& head = segs[static_cast<size_t>(path.front())];
    poly.indices1.push_back(head.start1);
    poly.indices2.push_back(head.start2);
    for (int s : path) {
        const cut_seg_t& seg = segs[static_cast<size_t>(s)];
        if (seg.end1 == poly.indices1.back())
            continue;
        poly.indices1.push_back(seg.end1);
        poly.indices2.push_back(seg.end2);
    }
    return pushPoly(poly, polys);
}

// A path emptied by a loop in one pass is gone for later passes. Paths chained without closing are
// retried, since visited is reset each pass.
void Seg2Poly::linkUnclosedPaths(const zqmesh::Mesh& half1, const std::vector<cut_seg_t>& segs,
                                 std::vector<std::vector<int>>& openPaths,
                                 std::vector<cut_poly_t>& polys)
{
    const std::vector<zqmesh::Vector3>& pos = half1.m_vertices;
    const size_t count = openPaths.size();
    auto startOf = [&](size_t p) { return segs[static_cast<size_t>(openPaths[p].front())].start1; };
    auto endOf = [&](size_t p) { return segs[static_cast<size_t>(openPaths[p].back())].end1; };

    for (int pass = 0; pass < 3; ++pass) {
        // Cell size equals the match distance, sqrt(1e-6) = 0.001 and sqrt(0.01) = 0.1, so every
        // match lies in the same cell or an adjacent one.
        const float limit = pass == 1 ? 1e-6f : 0.01f;
        const double cell = pass == 1 ? 0.001 : 0.1;
        auto matches = [&](int a, int b) {
            if (pass == 0)
                return a == b;
            const zqmesh::Vector3& pa = pos[static_cast<size_t>(a)];
            const zqmesh::Vector3& pb = pos[static_cast<size_t>(b)];
            const float dx = pa.x - pb.x, dy = pa.y - pb.y, dz = pa.z - pb.z;
            return (dy * dy + dx * dx) + dz * dz < limit;
        };
        // Cells of the distance passes; a point beyond any cell (not finite, or
        // too far out) files under one shared cell and matches nothing anyway.
        auto coord = [&](float c) {
            const double q = std::floor(c / cell);
            return q > -1e15 && q < 1e15 ? static_cast<int64_t>(q) : int64_t(0);
        };
        auto cellOf = [&](int v, int ox, int oy, int oz) {
            const zqmesh::Vector3& p = pos[static_cast<size_t>(v)];
            const int64_t cx = coord(p.x) + ox;
            const int64_t cy = coord(p.y) + oy;
            const int64_t cz = coord(p.z) + oz;
            // Different cells may share a key; that only adds candidates, which matches() still
            // filters.
            return mix(static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull) ^
                   mix(static_cast<uint64_t>(cy) + 0x632BE59BD9B4E019ull) ^
                   (static_cast<uint64_t>(cz) * 0xD6E8FEB86659FD93ull);
        };
        // Keys under which a point files itself, and keys to look under to
        // find every point that may match it.
        auto forEachKey = [&](int v, bool lookup, const std::function<void(uint64_t)>& use) {
            if (pass == 0) {
                // Pass 0 keys a point by its index, so only equal indices meet.
                use(static_cast<uint64_t>(static_cast<uint32_t>(v)));
                return;
            }
            if (!lookup) {
                use(cellOf(v, 0, 0, 0));
                return;
            }
            // A lookup covers the 27 cells around the point.
            for (int ox = -1; ox <= 1; ++ox)
                for (int oy = -1; oy <= 1; ++oy)
                    for (int oz = -1; oz <= 1; ++oz)
                        use(cellOf(v, ox, oy, oz));
        };

        EndIndex index;
        for (size_t p = 0; p < count; ++p) {
            if (openPaths[p].empty())
                continue;
            // A path is filed under both ends, once if they share an index. The back() check stops
            // a second entry when both ends fall under one key.
            const int ends[2] = {startOf(p), endOf(p)};
            for (int k = 0; k < 2; ++k) {
                if (k == 1 && ends[1] == ends[0])
                    break;
                forEachKey(ends[k], false, [&](uint64_t key) {
                    std::vector<int>& list = index.lists[key].paths;
                    if (list.empty() || list.back() != static_cast<int>(p))
                        list.push_back(static_cast<int>(p));
                });
            }
        }

        std::vector<char> visited(count, 0);
        // A candidate must come after i, be unused in this pass and still be whole. None of these
        // can turn true again as i grows, so list heads may skip past them for good.
        auto usable = [&](int j, size_t i) {
            return static_cast<size_t>(j) > i && !visited[static_cast<size_t>(j)] &&
                   !openPaths[static_cast<size_t>(j)].empty();
        };
        // The lowest-numbered usable path with an end matching start or end.
        auto findNext = [&](size_t i, int start, int end) {
            int best = -1;
            auto scan = [&](uint64_t key) {
                const auto found = index.lists.find(key);
                if (found == index.lists.end())
                    return;
                EndIndex::List& list = found->second;
                while (list.head < list.paths.size() && !usable(list.paths[list.head], i))
                    ++list.head;
                for (size_t k = list.head; k < list.paths.size(); ++k) {
                    const int j = list.paths[k];
                    // Lists are ascending, so once j reaches the best found under another key,
                    // nothing lower remains.
                    if (best >= 0 && j >= best)
                        break;
                    if (!usable(j, i))
                        continue;
                    const int js = startOf(static_cast<size_t>(j));
                    const int je = endOf(static_cast<size_t>(j));
                    if (matches(start, je) || matches(start, js) || matches(end, js) ||
                        matches(end, je)) {
                        best = j;
                        break;
                    }
                }
            };
            forEachKey(start, true, scan);
            forEachKey(end, true, scan);
            return best;
        };

        for (size_t i = 0; i < count; ++i) {
            if (openPaths[i].empty() || visited[i])
                continue;
            // chain holds path numbers, negative for a path taken reversed. Every added j is above
            // i, which is at least 0, so -j is never 0 and the sign is never lost.
            std::deque<int> chain(1, static_cast<int>(i));
            int start = startOf(i);
            int end = endOf(i);
            // A path whose own ends match closes alone. makePoly empties it whether or not the
            // loop is kept.
            if (matches(start, end)) {
                makePoly(segs, chain, openPaths, polys);
                continue;
            }
            for (;;) {
                const int j = findNext(i, start, end);
                if (j < 0)
                    break;  // abandoned for this pass
                const int js = startOf(static_cast<size_t>(j));
                const int je = endOf(static_cast<size_t>(j));
                // The tests follow findNext's order: prepend forward, prepend reversed, append
                // forward, append reversed. If the chain ends at vertex 5 and path j runs from 9
                // to 5 (and start is neither 9 nor 5), j is appended reversed and end becomes 9.
                if (matches(start, je)) {
                    chain.push_front(j);
                    start = js;
                } else if (matches(start, js)) {
                    chain.push_front(-j);
                    start = je;
                } else if (matches(end, js)) {
                    chain.push_back(j);
                    end = je;
                } else {
                    chain.push_back(-j);
                    end = js;
                }
                // Marked only for this pass: if the chain never closes, its paths stay whole for
                // the next pass.
                visited[static_cast<size_t>(j)] = 1;
                if (matches(start, end)) {
                    makePoly(segs, chain, openPaths, polys);
                    break;
                }
            }
        }
    }
}

// A forward path adds its head's start, then each end; a reversed path adds its tail's end, then
// each start backwards. An index equal to the last one added is skipped, so a shared junction
// appears once, while points matched by distance keep both indices. Every path used is emptied,
// even if the loop turns out too short.
bool Seg2Poly::makePoly(const std::vector<cut_seg_t>& segs, const std::deque<int>& chain,
                        std::vector<std::vector<int>>& openPaths, std::vector<cut_poly_t>& polys)
{
    cut_poly_t poly;
    auto add = [&poly](int i1, int i2) {
        if (!poly.indices1.empty() && poly.indices1.back() == i1)
            return;
        poly.indices1.push_back(i1);
        poly.indices2.push_back(i2);
    };
    for (int k : chain) {
        std::vector<int>& path = openPaths[static_cast<size_t>(k < 0 ? -k : k)];
        if (k >= 0) {
            const cut_seg_t& head = segs[static_cast<size_t>(path.front())];
            add(head.start1, head.start2);
            for (int s : path)
                add(segs[static_cast<size_t>(s)].end1, segs[static_cast<size_t>(s)].end2);
        } else {
            const cut_seg_t& tail = segs[static_cast<size_t>(path.back())];
            add(tail.end1, tail.end2);
            for (auto it = path.rbegin(); it != path.rend(); ++it)
                add(segs[static_cast<size_t>(*it)].start1, segs[static_cast<size_t>(*it)].start2);
        }
        path = std::vector<int>();
    }
    if (!poly.indices1.empty() && poly.indices1.back() != poly.indices1.front()) {
        poly.indices1.push_back(poly.indices1.front());
        poly.indices2.push_back(poly.indices2.front());
    }
    return pushPoly(poly, polys);
}

// A ring needs at least three points plus the repeat; a shorter loop is dropped and poly is left
// as it was.
bool Seg2Poly::pushPoly(cut_poly_t& poly, std::vector<cut_poly_t>& polys)
{
    if (poly.indices1.size() < 4)
        return false;
    polys.push_back(std::move(poly));
    return true;
}

// The origin is the first loop's first point, and the x axis points to that loop's second point,
// which differs from the first because consecutive duplicates are removed. y is normal × x. With
// no loops, the frame is left unset.
bool Seg2Poly::getAxis(const zqmesh::Mesh& half1, const zqmesh::Vector3& normal,
                       cut_poly_data_t& polyData)
{
    if (polyData.polys.empty())
        return false;
    const cut_poly_t& first = polyData.polys.front();
    polyData.origin = half1.m_vertices[static_cast<size_t>(first.indices1[0])];
    zqmesh::Vector3 axisX = half1.m_vertices[static_cast<size_t>(first.indices1[1])] - polyData.origin;
    axisX.normalise();
    zqmesh::Vector3 axisY = normal.crossProduct(axisX);
    axisY.normalise();
    polyData.axisX = axisX;
    polyData.axisY = axisY;
    return true;
}

double Seg2Poly::getCoord(const zqmesh::Vector3& p, const zqmesh::Vector3& origin,
                          const zqmesh::Vector3& axis)
{
    const double dx = static_cast<double>(p.x) - static_cast<double>(origin.x);
    const double dy = static_cast<double>(p.y) - static_cast<double>(origin.y);
    const double dz = static_cast<double>(p.z) - static_cast<double>(origin.z);
    return (dx * axis.x + dy * axis.y) + dz * axis.z;
}

// Each loop gets 2D points parallel to indices1, closing repeat included, which PartPolys uses for
// areas and containment.
void Seg2Poly::genPoint2(const zqmesh::Mesh& half1, const zqmesh::Vector3& normal,
                         cut_poly_data_t& polyData)
{
    if (!getAxis(half1, normal, polyData))
        return;
    for (cut_poly_t& poly : polyData.polys) {
        poly.points.resize(poly.indices1.size());
        for (size_t k = 0; k < poly.indices1.size(); ++k) {
            const zqmesh::Vector3& p = half1.m_vertices[static_cast<size_t>(poly.indices1[k])];
            poly.points[k].x = getCoord(p, polyData.origin, polyData.axisX);
            poly.points[k].y = getCoord(p, polyData.origin, polyData.axisY);
        }
    }
}

}  // namespace graph
