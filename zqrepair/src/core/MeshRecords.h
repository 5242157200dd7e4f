#ifndef ZQREPAIR_MESHRECORDS_H
#define ZQREPAIR_MESHRECORDS_H

#include <cstdint>
#include <vector>

#include "IdList.h"
#include "Vector3.h"

namespace zqrepair {

// Flag bits of the repair records.
enum RecordFlag : uint32_t {
    FLAG_VISITED = 0x01,
    FLAG_DELETED = 0x02,
    EDGE_SPLIT = 0x04,
    FACE_HIDDEN = 0x08,
    EDGE_BOUNDARY = 0x10,
    EDGE_FOLDED = 0x20,
    EDGE_THREE_FACES = 0x40,
    EDGE_MANY_FACES = 0x80,
    FACE_ISOLATED = 0x40,
    FACE_PROCESSED = 0x80,
    // Another edge record joins the same two vertices (a split edge, or a face added on a
    // pair whose record already had two faces).
    EDGE_TWIN = 0x100,
};

typedef std::vector<Vector3> Positions;

// Clears a live record's visit mark, writing the record only when the mark is set: the
// passes that clear every record leave the lines of unmarked ones clean in the cache.
template <typename Record>
inline void clearVisitMark(Record& r)
{
    if ((r.flags & (FLAG_DELETED | FLAG_VISITED)) == FLAG_VISITED) r.flags &= ~static_cast<uint32_t>(FLAG_VISITED);
}

// The records are packed to four bytes: a million-face model holds three million of them,
// and the padding around their one pointer would add tens of megabytes.
#pragma pack(push, 4)

// A vertex: its edges and faces, and the normal and Laplacian coordinate that hole
// filling computes for the corners of a hole.
struct Vertex {
    Positions* positions = nullptr;
    int32_t id = -1;
    uint32_t posIndex = 0;
    uint32_t flags = 0;
    IdList<int32_t, 6> edgeIds;
    IdList<int32_t, 6> faceIds;
    Vector3 normal;
    Vector3 laplacianCoord;

    Vertex(Positions* pos, uint32_t index) : positions(pos), posIndex(index) {}
    Vertex(Positions* pos, uint32_t index, int32_t vid) : positions(pos), id(vid), posIndex(index) {}
};

// An undirected edge: the lower vertex id first.
struct Edge {
    Positions* positions = nullptr;
    int32_t id = -1;
    int32_t vertexIds[2] = {-1, -1};
    uint32_t flags = 0;
    IdList<int32_t, 2> faceIds;

    Edge(Positions* pos, int32_t a, int32_t b) : positions(pos)
    {
        vertexIds[0] = a < b ? a : b;
        vertexIds[1] = a < b ? b : a;
    }
    Edge(const Edge& model, int32_t a, int32_t b) : Edge(model.positions, a, b) {}
    int32_t other(int32_t v) const { return vertexIds[0] == v ? vertexIds[1] : vertexIds[0]; }
};

// A triangle: slot k of `edgeIds` joins corners k and (k + 1) mod 3.
struct Face {
    Positions* positions = nullptr;
    int32_t id = -1;
    int32_t vertexIds[3] = {-1, -1, -1};
    int32_t edgeIds[3] = {-1, -1, -1};
    uint32_t flags = 0;
    Vector3 normal;
    float perimeter = 0.0f;
    int32_t subModelId = 0;
    IdList<int32_t, 3> adjFaceIds;
    IdList<int32_t, 2> intersectFaceIds;

    Face(Positions* pos, int32_t a, int32_t b, int32_t c) : positions(pos)
    {
        vertexIds[0] = a;
        vertexIds[1] = b;
        vertexIds[2] = c;
    }
    bool deleted() const { return (flags & FLAG_DELETED) != 0; }
    bool hasVertex(int32_t v) const { return vertexIds[0] == v || vertexIds[1] == v || vertexIds[2] == v; }
    // 1 when the winding runs from a to b, -1 when from b to a, 0 when a-b is no side.
    int runs(int32_t a, int32_t b) const
    {
        for (int k = 0; k < 3; ++k) {
            if (vertexIds[k] != a) continue;
            if (vertexIds[(k + 1) % 3] == b) return 1;
            if (vertexIds[(k + 2) % 3] == b) return -1;
            return 0;
        }
        return 0;
    }
    // Slot of an edge among the face's edges, -1 when it is none of them.
    int edgeSlot(int32_t edgeId) const
    {
        for (int k = 0; k < 3; ++k)
            if (edgeIds[k] == edgeId) return k;
        return -1;
    }
    // The corner of a face opposite an edge slot: slot 0 -> corner 2, 1 -> 0, 2 -> 1.
    static int oppositeCorner(int slot) { return slot < 0 ? -1 : (slot + 2) % 3; }
    // Unit normal of the corners, snapped by Vector3::normalise; corners are bounds-tested.
    void calNormal();
};

#pragma pack(pop)

// A node of the boundary-edge graph's adjacency lists.
struct EdgeNode {
    int32_t target = 0;
    uint32_t edgeIndex = 0;
    int32_t source = 0;
    uint8_t used = 0;
    int32_t weight = 0;
    EdgeNode* next = nullptr;

    EdgeNode(int32_t src, int32_t tgt, int32_t w, uint32_t edge)
        : target(tgt), edgeIndex(edge), source(src), weight(w) {}
};

} // namespace zqrepair

#endif
