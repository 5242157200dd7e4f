/*
 * Builds a graph over mesh vertex indices and extracts closed edge loops from it. An
 * open-addressing hash maps vertex indices to dense entry numbers in the order they were added.
 * Each entry heads a singly linked chain of EdgeNodes, one per target entry, and undirected graphs
 * store the reverse node too. addEdge takes vertex indices, while removeEdge, findNode, degree and
 * the traversals work on entry numbers. collectHoleLoops resets every used flag and sizes the
 * shared m_visited array, which traceBoundaryLoop depends on.
 */
#include "EdgeGraph.h"

namespace zqrepair {

// The slot count is a power of two, at least 16, and twice the capacity when that fits under 2^31;
// capacity 10 gives 32 slots and a shift of 27. addVertex stops at the capacity, so the table
// stays at most half full and probing reaches an empty slot.
EdgeGraph::EdgeGraph(int32_t capacity, int32_t kind, const Positions* positions)
    : m_capacity(capacity < 0 ? 0 : capacity), m_kind(kind), m_positions(positions)
{
    m_entries.reserve(static_cast<size_t>(m_capacity));
    uint32_t bits = 4;
    while (bits < 31 && (size_t(1) << bits) < 2 * static_cast<size_t>(m_capacity)) ++bits;
    m_hashShift = 32 - bits;
    m_entryOf.assign(size_t(1) << bits, std::make_pair(0, -1));
}

EdgeGraph::~EdgeGraph() = default;

size_t EdgeGraph::slotOf(int32_t vertexIndex) const
{
    // Fibonacci hashing: the top bits of the product spread neighbouring indices apart.
    const size_t mask = m_entryOf.size() - 1;
    // With 32 slots, vertex 1 lands at 2654435769 >> 27 = 19; a slot owned by another vertex sends
    // the probe to the next one, wrapping at the end.
    size_t slot = (static_cast<uint32_t>(vertexIndex) * 2654435769u) >> m_hashShift;
    while (m_entryOf[slot].second >= 0 && m_entryOf[slot].first != vertexIndex) slot = (slot + 1) & mask;
    return slot;
}

// Vertices past the capacity and repeats are ignored; each new entry number equals the count of
// vertices added before it.
void EdgeGraph::addVertex(int32_t vertexIndex)
{
    if (m_vertexCount >= m_capacity) return;
    const size_t slot = slotOf(vertexIndex);
    if (m_entryOf[slot].second >= 0) return;
    m_entryOf[slot] = std::make_pair(vertexIndex, m_vertexCount);
    Entry entry;
    entry.vertex = vertexIndex;
    m_entries.push_back(entry);
    ++m_vertexCount;
}

int32_t EdgeGraph::entryOf(int32_t vertexIndex) const
{
    return m_entryOf[slotOf(vertexIndex)].second;
}

EdgeNode* EdgeGraph::findNode(int32_t entry, int32_t target) const
{
    for (EdgeNode* n = m_entries.at(static_cast<size_t>(entry)).first; n; n = n->next)
        if (n->target == target) return n;
    return nullptr;
}

uint32_t EdgeGraph::degree(int32_t entry) const
{
    uint32_t d = 0;
    for (const EdgeNode* n = m_entries.at(static_cast<size_t>(entry)).first; n; n = n->next) ++d;
    return d;
}

void EdgeGraph::append(int32_t entry, EdgeNode* node)
{
    EdgeNode** link = &m_entries.at(static_cast<size_t>(entry)).first;
    while (*link) link = &(*link)->next;
    *link = node;
    ++m_nodes;
}

// Fails when either vertex was never added; a pair that already has a node adds none, so each
// chain keeps one node per target, in the order of addition.
bool EdgeGraph::addEdge(int32_t from, int32_t to, uint32_t edgeIndex, int32_t weight)
{
    if (m_vertexCount == 0) return false;
    const int32_t a = entryOf(from), b = entryOf(to);
    if (a < 0 || b < 0) return false;
    if (!findNode(a, b)) {
        m_store.emplace_back(a, b, weight, edgeIndex);
        append(a, &m_store.back());
    }
    if (undirected() && !findNode(b, a)) {
        m_store.emplace_back(b, a, weight, edgeIndex);
        append(b, &m_store.back());
    }
    ++m_edgeCount;
    return true;
}

// Only the first matching node is unlinked, and nothing happens when none matches; the node itself
// remains in m_store.
void EdgeGraph::unlinkFirst(int32_t entry, int32_t target)
{
    EdgeNode** link = &m_entries.at(static_cast<size_t>(entry)).first;
    while (*link && (*link)->target != target) link = &(*link)->next;
    if (!*link) return;
    *link = (*link)->next;
    --m_nodes;
}

bool EdgeGraph::removeEdge(int32_t from, int32_t to)
{
    unlinkFirst(from, to);
    if (undirected()) unlinkFirst(to, from);
    --m_edgeCount;
    return true;
}

EdgeNode* EdgeGraph::reverseOf(const EdgeNode* node) const
{
    return findNode(node->target, node->source);
}

// In undirected graphs the flag is copied to the reverse node, so an edge cannot be walked back
// along its twin.
void EdgeGraph::setUsed(EdgeNode* node, uint8_t used)
{
    node->used = used;
    if (undirected()) {
        EdgeNode* rev = reverseOf(node);
        if (rev) rev->used = used;
    }
}

// Scans entries in order for one with exactly two nodes, to c and d. The three count as a loop
// when c and d each have a single node or c links to d. The loop's three edges are then removed,
// so later entries see the reduced graph.
bool findTriangleHoles(EdgeGraph& graph, std::vector<std::vector<uint32_t>>& loops)
{
    bool found = false;
    for (int32_t i = 0; i < graph.m_vertexCount; ++i) {
        const EdgeNode* first = graph.m_entries[static_cast<size_t>(i)].first;
        if (!first || !first->next || first->next->next) continue; // exactly two nodes
        const int32_t c = first->target, d = first->next->target;
        if (!graph.m_entries.at(static_cast<size_t>(c)).first) continue;
        const bool loop = (graph.degree(c) == 1 && graph.degree(d) == 1) || graph.findNode(c, d);
        if (!loop) continue;
        loops.push_back({static_cast<uint32_t>(graph.m_entries[static_cast<size_t>(i)].vertex),
                         static_cast<uint32_t>(graph.m_entries[static_cast<size_t>(c)].vertex),
                         static_cast<uint32_t>(graph.m_entries[static_cast<size_t>(d)].vertex)});
        graph.removeEdge(i, c);
        graph.removeEdge(i, d);
        graph.removeEdge(c, d);
        found = true;
    }
    return found;
}

namespace {

void releaseRetry(EdgeGraph& graph, std::vector<EdgeNode*>& retry)
{
    for (EdgeNode* n : retry) graph.setUsed(n, 0);
    retry.clear();
}

} // namespace

// Depth-first search from first for an unused node pointing at start; path begins with the node
// the caller already took. A node whose target is already visited marks its source unclean. When
// that source is abandoned, the node leading into it goes to retry and is freed when the search
// ends; other backtracked nodes stay used.
bool traceBoundaryLoop(EdgeGraph& graph, GraphVisitHook, int32_t start, int32_t first,
                       std::vector<EdgeNode*>& path)
{
    std::vector<int32_t> stack{first};
    std::vector<EdgeNode*> retry;
    std::vector<uint8_t>& visited = graph.m_visited;
    // The search may take an edge again after backing out of it; on a tangled boundary
    // that could go on for very long, so it gives up after a generous number of steps.
    size_t budget = 64 * (graph.nodeCount() + 16);
    while (!stack.empty()) {
        const int32_t u = stack.back();
        bool clean = true;
        bool descended = false;
        for (EdgeNode* n = graph.m_entries.at(static_cast<size_t>(u)).first; n; n = n->next) {
            if (budget == 0) break;
            --budget;
            if (n->used) continue;
            // Reaching start closes the loop even though start is visited, so this test must come
            // before the visited one.
            if (n->target == start) {
                graph.setUsed(n, 1);
                visited.at(static_cast<size_t>(start)) = 1;
                path.push_back(n);
                releaseRetry(graph, retry);
                return true;
            }
            if (!visited.at(static_cast<size_t>(n->target))) {
                graph.setUsed(n, 1);
                visited[static_cast<size_t>(n->target)] = 1;
                path.push_back(n);
                stack.push_back(n->target);
                descended = true;
                break;
            }
            clean = false;
        }
        if (budget == 0) {
            // Unwind as a failed search would: the path empties, the visits are undone.
            for (int32_t v : stack) visited.at(static_cast<size_t>(v)) = 0;
            path.clear();
            break;
        }
        if (descended) continue;
        // Backing out unmarks u and frees the reverse of the node into u, but that node stays used
        // unless it went to retry.
        stack.pop_back();
        if (!path.empty()) {
            EdgeNode* r = path.back();
            if (!clean) retry.push_back(r);
            visited.at(static_cast<size_t>(u)) = 0;
            EdgeNode* rev = graph.undirected() ? graph.reverseOf(r) : nullptr;
            if (rev) rev->used = 0;
            path.pop_back();
        } else {
            visited.at(static_cast<size_t>(u)) = 0;
        }
    }
    releaseRetry(graph, retry);
    return false;
}

// Every entry is tried as a start in order. Each loop lists the vertex at the target of every path
// node, so it begins at the first neighbour and ends at the start. A found loop's entries stay
// marked until all of the start's nodes are tried, so further loops from the same start avoid
// them.
void collectHoleLoops(EdgeGraph& graph, GraphVisitHook hook, std::vector<std::vector<uint32_t>>& loops)
{
    graph.m_visited.assign(static_cast<size_t>(graph.m_vertexCount), 0);
    for (EdgeGraph::Entry& e : graph.m_entries)
        for (EdgeNode* n = e.first; n; n = n->next) n->used = 0;
    std::vector<int32_t> remembered;
    std::vector<EdgeNode*> path;
    for (int32_t s = 0; s < graph.m_vertexCount; ++s) {
        graph.m_visited[static_cast<size_t>(s)] = 1;
        remembered.clear();
        for (EdgeNode* e = graph.m_entries[static_cast<size_t>(s)].first; e; e = e->next) {
            if (e->used) continue;
            const int32_t t = e->target;
            graph.setUsed(e, 1);
            graph.m_visited.at(static_cast<size_t>(t)) = 1;
            // The path restarts with e, which is already marked used and its target visited before
            // the search continues from that target.
            path.assign(1, e);
            if (traceBoundaryLoop(graph, hook, s, t, path)) {
                std::vector<uint32_t> loop;
                loop.reserve(path.size());
                for (const EdgeNode* n : path) {
                    loop.push_back(static_cast<uint32_t>(graph.m_entries.at(static_cast<size_t>(n->target)).vertex));
                    remembered.push_back(n->target);
                }
                loops.push_back(std::move(loop));
            }
        }
        // The last node of every loop targets s, so the clearing above would unmark s; the next
        // line marks it again.
        for (int32_t r : remembered) graph.m_visited[static_cast<size_t>(r)] = 0;
        graph.m_visited[static_cast<size_t>(s)] = 1;
    }
    graph.m_visited.clear();
    graph.m_visited.shrink_to_fit();
}

} // namespace zqrepair
