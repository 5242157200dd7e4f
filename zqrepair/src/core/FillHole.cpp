#include "FillHole.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Math.h"

namespace zqrepair {

namespace {

HoleEdge* holeEdge(Node* n) { return static_cast<HoleEdge*>(n->data); }

// Neighbours in a list that is circular by convention.
Node* prevOf(DList& list, Node* n) { return n->prev ? n->prev : list.tail; }
Node* nextOf(DList& list, Node* n) { return n->next ? n->next : list.head; }

} // namespace

FillHole::FillHole(ModelRepairData* model, std::vector<IdVector> loops) : m_model(model)
{
    createHoleEdgeDoubleList(loops);
}

FillHole::~FillHole()
{
    for (DList* list : m_holeLists) delete list;
    m_holeLists.clear();
    m_newFaces.clear();
}

void FillHole::createHoleEdgeDoubleList(const std::vector<IdVector>& loops)
{
    for (const IdVector& loop : loops) {
        DList* list = new DList(&DList::deleteAs<HoleEdge>);
        bool ok = true;
        const size_t n = loop.size();
        for (size_t i = 0; i < n && ok; ++i) {
            const int32_t v = static_cast<int32_t>(loop[i]);
            const int32_t next = static_cast<int32_t>(loop[i + 1 < n ? i + 1 : 0]);
            const int eid = m_model->getExistEdge(m_model->vertex(v)->edgeIds, v, next);
            if (eid < 0) {
                ok = false;
                break;
            }
            HoleEdge* he = new HoleEdge;
            he->vertex = v;
            he->edge = eid;
            he->face = m_model->edge(eid)->faceIds.at(0);
            try {
                list->appendTail(he);
            } catch (...) {
                delete he;
                delete list;
                throw;
            }
        }
        if (!ok) {
            delete list;
            continue;
        }
        m_holeLists.push_back(list);
    }
}

int FillHole::fillAllHole(bool) { return triangulateHole(false); }

int FillHole::triangulateHole(bool)
{
    int closed = 0;
    // The ears by cost in a binary heap, the cheapest first and of equal costs the one
    // latest in the loop (the order a scan of the loop keeping the last minimum would
    // choose). A cost that is NaN or above FLT_MAX is never chosen, so it is not queued.
    // Cutting an ear changes the costs of its two neighbours only: they are queued again
    // under a new stamp, which leaves their older entries (and the cut corner's) stale.
    struct Ear {
        float cost;
        int32_t order;
        uint32_t stamp;
    };
    const auto lowerPriority = [](const Ear& a, const Ear& b) {
        return b.cost < a.cost || (!(a.cost < b.cost) && a.order < b.order);
    };
    std::vector<Ear> ears;
    std::vector<uint32_t> stamps;
    std::vector<Node*> nodes;
    // A loop of n corners gains at most n - 2 faces: room for them at once.
    size_t most = 0;
    for (const DList* list : m_holeLists)
        if (list->count > 2) most += static_cast<size_t>(list->count) - 2;
    m_model->m_faces.reserve(m_model->m_faces.size() + most);
    m_newFaces.reserve(m_newFaces.size() + most);
    for (DList* list : m_holeLists) {
        nodes.clear();
        for (Node* n = list->head; n; n = n->next) {
            HoleEdge* he = holeEdge(n);
            he->order = static_cast<int32_t>(nodes.size());
            nodes.push_back(n);
            m_model->calVertexNormalAngleAverage(he->vertex);
            getLapacianCoord(m_model->vertex(he->vertex));
        }
        ears.clear();
        stamps.assign(nodes.size(), 0);
        auto unqueue = [&](Node* n) { ++stamps[static_cast<size_t>(holeEdge(n)->order)]; };
        auto queue = [&](Node* n) {
            HoleEdge* he = holeEdge(n);
            he->angle = getAngleForTriangulation(*list, n, prevOf(*list, n), nextOf(*list, n));
            he->angleValid = 1;
            if (!(he->angle <= FLT_MAX)) return;
            ears.push_back(Ear{he->angle, he->order, stamps[static_cast<size_t>(he->order)]});
            std::push_heap(ears.begin(), ears.end(), lowerPriority);
        };
        if (list->count > 2)
            for (Node* n : nodes) queue(n);
        while (list->count > 2) {
            while (!ears.empty() && ears.front().stamp != stamps[static_cast<size_t>(ears.front().order)]) {
                std::pop_heap(ears.begin(), ears.end(), lowerPriority);
                ears.pop_back();
            }
            if (ears.empty() || ears.front().cost == FLT_MAX) break; // the rest stays open for the next pass
            Node* chosen = nodes[static_cast<size_t>(ears.front().order)];
            Node* prev = prevOf(*list, chosen);
            Node* next = nextOf(*list, chosen);
            const int faceIndex = addNewFace(chosen, prev, next);
            if (list->count == 3) {
                list->removeNodes();
            } else {
                unqueue(chosen);
                unqueue(prev);
                unqueue(next);
                list->removeCell(chosen);
                holeEdge(prev)->face = faceIndex;
                queue(prev);
                queue(next);
            }
        }
        if (list->count < 3) ++closed;
    }
    m_model->updateTopologyForAddFace(m_newFaces);
    return closed;
}

float FillHole::getAngleForTriangulation(DList& list, Node* corner, Node* prev, Node* next)
{
    ModelRepairData& m = *m_model;
    const HoleEdge* hv = holeEdge(corner);
    const HoleEdge* hp = holeEdge(prev);
    const HoleEdge* hn = holeEdge(next);
    const Vector3& v = m.position(hv->vertex);
    const Vector3& p = m.position(hp->vertex);
    const Vector3& n = m.position(hn->vertex);
    if (p == n) return FLT_MAX;
    Vector3 a = p - v, b = n - v;
    a.normalise();
    b.normalise();
    const float angle = Math::ACos(a.dotProduct(b));
    const float pi = Math::PI;
    if (static_cast<double>(angle) >= static_cast<double>(pi) - 0.01) return angle + 4.0f * pi;
    if (angle < 0.01f) return angle;
    Vector3 c = a.crossProduct(b);
    c.normalise();

    if (hp->face == hv->face) {
        const Vector3& pp = m.position(holeEdge(prevOf(list, prev))->vertex);
        const Vector3& nn = m.position(holeEdge(nextOf(list, next))->vertex);
        Vector3 d1 = (pp - p).crossProduct(v - p);
        Vector3 d2 = (v - n).crossProduct(nn - n);
        d1.normalise();
        d2.normalise();
        if (d1.dotProduct(c) <= 0.0f || c.dotProduct(d2) <= 0.0f) return angle + 4.0f * pi;
        return angle;
    }

    // The ear in the plane of the face across one of its hole sides: it overlaps that face
    // when the ear's third corner lies on the face's side of the shared side.
    auto overlapsFace = [&](const Face* f, int32_t s0, int32_t s1, const Vector3& third) {
        const Vector3& a = m.position(s0);
        const Vector3& b = m.position(s1);
        for (int k = 0; k < 3; ++k) {
            const int32_t x = f->vertexIds[k];
            if (x == s0 || x == s1) continue;
            if (x < 0) return false;
            const Vector3& px = m.position(x);
            return px != third && (third - a).crossProduct(third - b).dotProduct((px - a).crossProduct(px - b)) > 0.0f;
        }
        return false;
    };
    const Face* g = m.face(hv->face); // across V-N
    const Face* h = m.face(hp->face); // across P-V
    if (static_cast<double>(std::fabs(g->normal.dotProduct(c))) >= 0.999999) {
        if (overlapsFace(g, hv->vertex, hn->vertex, p)) return angle + 2.0f * pi;
    } else if (static_cast<double>(std::fabs(h->normal.dotProduct(c))) >= 0.999999) {
        if (overlapsFace(h, hp->vertex, hv->vertex, n)) return angle + 2.0f * pi;
    }
    const Vertex* vv = m.vertex(hv->vertex);
    if (vv->normal.dotProduct(vv->laplacianCoord) > 0.0f) return angle + pi; // concave corner
    return angle;
}

int FillHole::addNewFace(Node* corner, Node* prev, Node* next)
{
    ModelRepairData& m = *m_model;
    Face* f = m.newFace(&m.m_positions, holeEdge(prev)->vertex, holeEdge(corner)->vertex,
                        holeEdge(next)->vertex);
    f->id = static_cast<int32_t>(m.m_faces.size());
    m.m_faces.push_back(f);
    f->calNormal();
    m.calPerimeter(f);
    m_newFaces.push_back(f);
    // The ear's sides P-V and V-N lie on the rim: the faces there (earlier ears included,
    // which are not linked yet) run them the other way round.
    const int vote = m.face(holeEdge(prev)->face)->runs(f->vertexIds[0], f->vertexIds[1]) +
                     m.face(holeEdge(corner)->face)->runs(f->vertexIds[1], f->vertexIds[2]);
    if (vote > 0) m.flipFace(f);
    return f->id;
}

Vector3 FillHole::getLapacianCoord(Vertex* v)
{
    Vector3 sum;
    int k = 0;
    for (int32_t eid : v->edgeIds) {
        const Edge* e = m_model->edge(eid);
        if (e->vertexIds[0] == v->id)
            sum += m_model->position(e->vertexIds[1]);
        else if (e->vertexIds[1] == v->id)
            sum += m_model->position(e->vertexIds[0]);
        else
            continue;
        ++k;
    }
    const Vector3 l = k > 0 ? sum * (1.0f / static_cast<float>(k)) - m_model->position(v->id) : Vector3::ZERO;
    v->laplacianCoord = l;
    return l;
}

// ---- the model's part of hole filling -------------------------------------------------

float ModelRepairData::getCornerCosVal(const Face* f, int v) const
{
    Vector3 u, w;
    const int32_t* c = f->vertexIds;
    if (c[0] == v) {
        u = position(c[1]) - position(v);
        w = position(c[2]) - position(v);
    } else if (c[1] == v) {
        u = position(c[2]) - position(v);
        w = position(c[0]) - position(v);
    } else if (c[2] == v) {
        u = position(c[0]) - position(v);
        w = position(c[1]) - position(v);
    }
    u.normalise();
    w.normalise();
    return u.dotProduct(w);
}

void ModelRepairData::calVertexNormalAngleAverage(int vertexIndex)
{
    Vertex* v = vertex(vertexIndex);
    Vector3 sum;
    for (int32_t fid : v->faceIds) {
        const Face* f = face(fid);
        if (f->deleted()) continue;
        sum += f->normal * Math::ACos(getCornerCosVal(f, vertexIndex));
    }
    sum.normalise();
    v->normal = sum;
}

uint32_t ModelRepairData::fillHole()
{
    bool changed = true;
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t open;
        {
            FillHole filler(this, m_holes);
            filler.fillAllHole(false);
            if (pass == 0) removeEdgeErr2Face();
            formNormalDisplayLists();
            open = findHole(changed);
        }
        if (open == 0) break;
    }
    if (!m_holes.empty()) {
        FillHole filler(this, m_holes);
        filler.fillAllHole(false);
        formNormalDisplayLists();
        changed = true;
    }
    // A search that found no hole and filled no triangle would find the same again: every
    // face it reads is as it left them.
    if (!changed) return static_cast<uint32_t>(m_holes.size());
    return findHole();
}

} // namespace zqrepair
