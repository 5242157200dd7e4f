#ifndef ZQREPAIR_EDGEGRAPH_H
#define ZQREPAIR_EDGEGRAPH_H

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "MeshRecords.h"

namespace zqrepair {

typedef void (*GraphVisitHook)(const unsigned& entry);

// The graph of the boundary edges: one entry per boundary vertex (in insertion order) with
// an adjacency list of EdgeNodes. Kinds 2 and 3 are undirected: every edge is stored in
// both lists. Entries are found by a hash on the mesh vertex index.
class EdgeGraph {
public:
    struct Entry {
        int32_t vertex = -1;
        EdgeNode* first = nullptr;
    };

    EdgeGraph(int32_t capacity, int32_t kind, const Positions* positions);
    ~EdgeGraph();
    EdgeGraph(const EdgeGraph&) = delete;
    EdgeGraph& operator=(const EdgeGraph&) = delete;

    // Adds an entry for a mesh vertex unless it has one or the graph is full.
    void addVertex(int32_t vertexIndex);
    int32_t entryOf(int32_t vertexIndex) const;
    // False when either mesh vertex has no entry.
    bool addEdge(int32_t from, int32_t to, uint32_t edgeIndex, int32_t weight);
    // Entries, not vertex indices.
    bool removeEdge(int32_t from, int32_t to);
    bool undirected() const { return m_kind == 2 || m_kind == 3; }
    uint32_t degree(int32_t entry) const;
    EdgeNode* findNode(int32_t entry, int32_t target) const;
    // The node target -> source of an undirected edge.
    EdgeNode* reverseOf(const EdgeNode* node) const;
    void setUsed(EdgeNode* node, uint8_t used);
    size_t nodeCount() const { return m_nodes; }

    std::vector<Entry> m_entries;
    int32_t m_vertexCount = 0;
    int32_t m_edgeCount = 0;
    int32_t m_capacity = 0;
    int32_t m_kind = 2;
    std::vector<uint8_t> m_visited;
    const Positions* m_positions = nullptr;

private:
    void append(int32_t entry, EdgeNode* node);
    void unlinkFirst(int32_t entry, int32_t target);
    size_t slotOf(int32_t vertexIndex) const;

    // (mesh vertex, entry) pairs in open addressing, entry -1 where free: a table of at
    // least twice the capacity, so a probe ends soon and no pair is ever allocated alone.
    std::vector<std::pair<int32_t, int32_t>> m_entryOf;
    uint32_t m_hashShift = 0;
    // Every node made, until the graph goes (taking one out of its list only unlinks it):
    // one allocation per few hundred nodes instead of one each.
    std::deque<EdgeNode> m_store;
    size_t m_nodes = 0;
};

// Every three-vertex loop met at a vertex of degree 2; the loops' edges leave the graph.
bool findTriangleHoles(EdgeGraph& graph, std::vector<std::vector<uint32_t>>& loops);
// Every closed boundary loop, each edge in at most one loop.
void collectHoleLoops(EdgeGraph& graph, GraphVisitHook hook, std::vector<std::vector<uint32_t>>& loops);
// Depth-first search from `first` back to `start`; on success `path` ends with the node
// that reaches the start.
bool traceBoundaryLoop(EdgeGraph& graph, GraphVisitHook hook, int32_t start, int32_t first,
                       std::vector<EdgeNode*>& path);

} // namespace zqrepair

#endif
