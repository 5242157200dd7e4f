// Hole detection: the boundary-edge graph, three-edge holes closed by one face, the
// remaining boundary loops for the hole filler, and the boundary check of a model.
#include <cmath>
#include <memory>
#include <vector>

#include "EdgeGraph.h"
#include "Math.h"
#include "ModelRepairData.h"

namespace zqrepair {

EdgeGraph* ModelRepairData::createGraph()
{
    clearEdgeVisitFlag();
    return boundaryGraph();
}

EdgeGraph* ModelRepairData::boundaryGraph()
{
    // Visits each listed edge (an edge marked visited can only be a deleted one) and each
    // of its vertices not seen yet, marking them as it goes. One walk records what it
    // meets, vertices as their ids and edges as -1 - their place in the list; the graph,
    // sized by the vertices met, is built by replaying it.
    clearWalkMarks();
    std::vector<int32_t> steps;
    steps.reserve(2 * m_boundaryEdges.size());
    int32_t capacity = 0;
    for (size_t i = 0; i < m_boundaryEdges.size(); ++i) {
        Edge* e = edge(m_boundaryEdges[i]);
        if (e->flags & FLAG_VISITED) continue;
        for (int k = 0; k < 2; ++k) {
            Vertex* v = vertex(e->vertexIds[k]);
            if (v->flags & FLAG_VISITED) continue;
            v->flags |= FLAG_VISITED;
            m_walkMarks.push_back(e->vertexIds[k]);
            ++capacity;
            // A deleted vertex keeps the mark a clearing leaves it: a second walk would
            // not meet it again.
            if (!(v->flags & FLAG_DELETED)) steps.push_back(v->id);
        }
        steps.push_back(-1 - static_cast<int32_t>(i));
    }
    std::unique_ptr<EdgeGraph> graph(new EdgeGraph(capacity, 2, &m_positions));
    for (int32_t s : steps) {
        if (s >= 0) {
            graph->addVertex(s);
            continue;
        }
        const uint32_t eid = m_boundaryEdges[static_cast<size_t>(-1 - s)];
        const Edge* e = edge(eid);
        graph->addEdge(e->vertexIds[0], e->vertexIds[1], eid, 0);
    }
    return graph.release();
}

int ModelRepairData::getExistEdge(const IdList<int32_t, 6>& edgeIds, int a, int b) const
{
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    for (int32_t eid : edgeIds) {
        const Edge* e = edge(eid);
        if (e->faceIds.size() == 1 && e->vertexIds[0] == lo && e->vertexIds[1] == hi) return eid;
    }
    return -1;
}

int ModelRepairData::getExistFace(const IdList<int32_t, 6>& faceIds, int a, int b, int c) const
{
    for (int32_t fid : faceIds) {
        const int32_t* v = face(fid)->vertexIds;
        if ((v[0] == a && v[1] == b && v[2] == c) || (v[0] == a && v[1] == c && v[2] == b) ||
            (v[0] == c && v[1] == b && v[2] == a) || (v[0] == b && v[1] == a && v[2] == c))
            return fid;
    }
    return -1;
}

void ModelRepairData::windFromRim(Face* nf)
{
    // Each side on the rim should run against the rim face's edge; the sides vote, so a
    // rim that disagrees with itself leaves the face as made.
    int vote = 0;
    for (int i = 0; i < 3; ++i) {
        const int32_t a = nf->vertexIds[i], b = nf->vertexIds[(i + 1) % 3];
        const int eid = getExistEdge(vertex(a)->edgeIds, a, b);
        if (eid < 0) continue;
        const Face* rim = face(edge(eid)->faceIds[0]);
        if (rim != nf && !rim->deleted()) vote += rim->runs(a, b);
    }
    if (vote > 0) flipFace(nf);
}

void ModelRepairData::fillTriAnleHole(const std::vector<IdVector>& loops)
{
    std::vector<Face*> added;
    for (const IdVector& loop : loops) {
        Face* f = newFace(&m_positions, static_cast<int32_t>(loop.at(0)), static_cast<int32_t>(loop.at(1)),
                          static_cast<int32_t>(loop.at(2)));
        f->id = static_cast<int32_t>(m_faces.size());
        m_faces.push_back(f);
        f->calNormal();
        calPerimeter(f);
        added.push_back(f);
        windFromRim(f);
    }
    updateTopologyForAddFace(added);
}

uint32_t ModelRepairData::findHole()
{
    bool changed = false;
    return findHole(changed);
}

uint32_t ModelRepairData::findHole(bool& changed)
{
    // detectBoundaryEdge clears the edges' visit marks as createGraph would.
    detectBoundaryEdge();
    std::unique_ptr<EdgeGraph> graph(boundaryGraph());
    bool filled = false;
    for (int pass = 0; pass < 5; ++pass) {
        m_holes.clear();
        if (!findTriangleHoles(*graph, m_holes)) break;
        fillTriAnleHole(m_holes);
        filled = true;
    }
    formNormalDisplayLists();
    changed = filled;
    m_holes.clear();
    // Without a filled triangle the boundary is as it was
    // and the search left the graph untouched: it is the graph a new scan would build.
    if (filled) {
        graph.reset();
        detectBoundaryEdge();
        graph.reset(boundaryGraph());
    }
    collectHoleLoops(*graph, graphVisitCallback, m_holes);
    return static_cast<uint32_t>(m_holes.size());
}

bool ModelRepairData::checkHole(std::vector<float>& segments)
{
    segments.clear();
    clearEdgeVisitFlag();
    m_boundaryEdges.clear();
    for (Edge* e : m_edges) {
        const uint32_t n = e->faceIds.size();
        if (n != 1 && n != 3) continue;
        e->flags |= EDGE_BOUNDARY;
        m_boundaryEdges.push_back(static_cast<uint32_t>(e->id));
    }
    if (m_boundaryEdges.empty()) return false;

    auto cosAt = [this](uint32_t a, uint32_t b, uint32_t c) {
        return std::fabs(Math::getCosValOfPnts(position(a), position(b), position(c)));
    };
    std::unique_ptr<EdgeGraph> graph(createGraph());
    m_holes.clear();
    bool answer = false;
    if (findTriangleHoles(*graph, m_holes)) {
        for (const IdVector& loop : m_holes)
            if (!(static_cast<double>(cosAt(loop[0], loop[1], loop[2])) > 0.9999999)) answer = true;
    }
    if (!answer) {
        m_holes.clear();
        collectHoleLoops(*graph, graphVisitCallback, m_holes);
        for (const IdVector& loop : m_holes) {
            if (loop.size() < 3) continue;
            bool degenerate = true;
            for (size_t i = 0; i + 2 < loop.size() && degenerate; ++i)
                if (!(static_cast<double>(cosAt(loop[i], loop[i + 1], loop[i + 2])) >= 0.9999999))
                    degenerate = false;
            if (!degenerate) answer = true;
        }
    }
    m_holes.clear();
    graph.reset();
    if (answer) {
        for (uint32_t eid : m_boundaryEdges) {
            const Edge* e = edge(eid);
            for (int k = 0; k < 2; ++k) {
                const Vector3& p = position(e->vertexIds[k]);
                segments.push_back(p.x);
                segments.push_back(p.y);
                segments.push_back(p.z);
            }
        }
    }
    return answer;
}

} // namespace zqrepair
