// Self-intersection removal and non-manifold vertex separation: library operations that
// the automatic repair does not run.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Intersect.h"
#include "ModelRepairData.h"
#include "SpatialHash.h"

namespace zqrepair {

// Records g as a crossing partner of f. Each pair found below is recorded on both faces, so every
// partner list mirrors the others and a deleted face can be struck from each of its partners'
// lists.
void ModelRepairData::addIntersectFace(Face* f, int32_t id) { f->intersectFaceIds.addUnique(id); }

namespace {

// Deletes, from the front, every face with more than `keepAtMost` partners; the walk goes
// on past a face that keeps few enough.
void removalPass(ModelRepairData& m, std::vector<Face*>& working, uint32_t keepAtMost, IdVector& deleted)
{
    // Survivors are compacted in place from the front, so `working` keeps their order for the next
    // sort and pass.
    size_t kept = 0;
    for (size_t pos = 0; pos < working.size(); ++pos) {
        Face* f = working[pos];
        if (f->intersectFaceIds.size() <= keepAtMost) {
            working[kept++] = f;
            continue;
        }
        f->flags |= FLAG_DELETED;
        deleted.push_back(static_cast<uint32_t>(f->id));
        // Striking f from each partner's list lowers that partner's count before the walk reaches
        // it. A partner that crossed only f and a few others may then fall within `keepAtMost` and
        // survive.
        for (int32_t pid : f->intersectFaceIds) m.face(pid)->intersectFaceIds.removeFirst(f->id);
    }
    working.resize(kept);
}

} // namespace

int ModelRepairData::removeSelfInterSectFace()
{
    // Besides deleting small open fragments, this numbers every connected piece in subModelId. The
    // test below relies on that numbering to pair only faces of the same piece.
    removeIsolateFace(10);
    // A grid needs a live face with a finite box to be sized at all.
    bool anyLive = false;
    for (const Face* f : m_faces)
        if (!getFaceBox(f).isEmpty()) {
            anyLive = true;
            break;
        }
    if (!anyLive) return 0;

    SpatialHash grid;
    buildFaceGrid(grid, m_faces, Box3());
    for (Face* f : m_faces)
        if (!f->deleted()) f->flags &= ~static_cast<uint32_t>(FACE_PROCESSED);
    for (Face* f : m_faces)
        if (!f->deleted()) f->flags &= ~static_cast<uint32_t>(FLAG_VISITED);

    std::vector<Face*> working, candidates;
    m_selfIntersectCandidates = 0;
    // `m_selfIntersectCandidates` only totals how many grid candidates were examined. It does not
    // affect which faces are deleted.
    for (Face* f : m_faces) {
        if (f->deleted()) continue;
        f->flags |= FACE_PROCESSED;
        const Box3 box = getFaceBox(f);
        bool hit = false;
        if (!box.isEmpty()) {
            getFacesInBox(grid, box, candidates);
            m_selfIntersectCandidates += candidates.size();
            for (Face* g : candidates) {
                // Faces that share an edge with f are skipped, since they touch along that edge.
                // Faces of other pieces are also never paired.
                if (g != f && !g->deleted() && g->subModelId == f->subModelId && !f->adjFaceIds.contains(g->id) &&
                    Intersect::testFaceFaceIntersection(f, g)) {
                    addIntersectFace(f, g->id);
                    addIntersectFace(g, f->id);
                    hit = true;
                }
                g->flags &= ~static_cast<uint32_t>(FLAG_VISITED);
            }
        }
        // A face with no new hit still joins `working` when an earlier face already recorded it as
        // a partner.
        if (hit || !f->intersectFaceIds.empty()) working.push_back(f);
    }

    IdVector deleted;
    // The sort decides which face each pass meets first. Deleting a face shrinks its partners'
    // lists, so order decides which member of a crossing pair goes.
    std::sort(working.begin(), working.end(), compareSortIntersectFaceCount);
    // This pass deletes faces that cross two or more others. The second pass deletes any face
    // still crossing one. For a pair crossing only each other, the first one met is deleted, its
    // partner's list empties, and the partner survives.
    removalPass(*this, working, 1, deleted);
    std::sort(working.begin(), working.end(), compareSortIntersectFaceCount);
    removalPass(*this, working, 0, deleted);
    updateAdjFaceForDelFace(deleted);
    formNormalDisplayLists();
    // Counts only the faces deleted by the two passes, not those removed by removeIsolateFace.
    return static_cast<int>(deleted.size());
}

// ---- non-manifold vertices ------------------------------------------------------------

namespace {
// Orders larger loops first.
bool compareSortFaceLoopRef(const IdVector& a, const IdVector& b) { return a.size() > b.size(); }
} // namespace

bool compareSortFaceLoop(IdVector a, IdVector b) { return compareSortFaceLoopRef(a, b); }

int ModelRepairData::removeNonManiflofVertex()
{
    std::vector<IdVector> loops;
    // `m_vertices.size()` is read on every iteration, so vertices appended by
    // separateVertexFaceLoop are visited too.
    for (size_t pos = 0; pos < m_vertices.size(); ++pos) {
        Vertex* v = m_vertices[pos];
        for (int32_t fid : v->faceIds) {
            Face* f = face(fid);
            // Only this vertex's faces are cleared, since the grouping below reads visit marks on
            // them alone.
            if (!f->deleted()) f->flags &= ~static_cast<uint32_t>(FLAG_VISITED);
        }
        loops.clear();
        const uint32_t n = v->faceIds.size();
        for (uint32_t j = 0; j < n; ++j) {
            Face* start = face(v->faceIds[j]);
            if (start->flags & (FLAG_VISITED | FLAG_DELETED)) continue;
            start->flags |= FLAG_VISITED;
            IdVector loop{static_cast<uint32_t>(start->id)};
            Face* current = start;
            // Greedy chain: each later face is compared with the face added last, not with the
            // loop's first face. The absolute cosine ignores winding. An edge-sharing neighbour
            // joins when |cos| > 0.8 (normals within about 37°); a face sharing no edge must be
            // nearly parallel (|cos| > 0.999).
            for (uint32_t g = j + 1; g < n; ++g) {
                Face* other = face(v->faceIds[g]);
                if (other->flags & (FLAG_VISITED | FLAG_DELETED)) continue;
                const float d = std::fabs(current->normal.dotProduct(other->normal));
                const bool adjacent = current->adjFaceIds.contains(other->id);
                if ((adjacent && d > 0.8f) || (!adjacent && static_cast<double>(d) > 0.999)) {
                    loop.push_back(static_cast<uint32_t>(other->id));
                    other->flags |= FLAG_VISITED;
                    current = other;
                }
            }
            loops.push_back(std::move(loop));
        }
        // Two or more loops mean the faces around v form separate fans. stable_sort puts the
        // biggest loop first, and loop 0 stays on v.
        if (loops.size() > 1) {
            std::stable_sort(loops.begin(), loops.end(), compareSortFaceLoopRef);
            separateVertexFaceLoop(v->id, loops);
        }
    }
    updateAdjFaceForDelFace(IdVector());
    formNormalDisplayLists();
    // Always returns 0 whether or not any vertex was split.
    return 0;
}

void ModelRepairData::separateVertexFaceLoop(int vid, const std::vector<IdVector>& loops)
{
    Vertex* v = vertex(vid);
    const Vector3 p = position(v->posIndex);
    // Clearing edge marks here lets each edge be collected at most once across all loops of this
    // vertex.
    clearEdgeVisitFlag();
    if (loops.size() < 2) return;
    std::vector<Edge*> moving;
    // Each loop after the first moves to its own new vertex.
    for (size_t l = 1; l < loops.size(); ++l) {
        const IdVector& loop = loops[l];
        moving.clear();
        Vector3 mean;
        for (uint32_t fid : loop) {
            Face* f = face(fid);
            int slots[2];
            // Edge slot k joins corners k and (k+1) mod 3. So corner 0 lies on edges 0 and 2,
            // corner 1 on edges 0 and 1, and corner 2 on edges 1 and 2.
            if (f->vertexIds[0] == vid) {
                slots[0] = 0;
                slots[1] = 2;
            } else if (f->vertexIds[1] == vid) {
                slots[0] = 0;
                slots[1] = 1;
            } else if (f->vertexIds[2] == vid) {
                slots[0] = 1;
                slots[1] = 2;
            } else {
                throw std::out_of_range("face of a loop without the vertex");
            }
            for (int s : slots) {
                Edge* e = edge(f->edgeIds[s]);
                // An edge shared by two faces of the same loop is queued only once.
                if (e->flags & FLAG_VISITED) continue;
                e->flags |= FLAG_VISITED;
                moving.push_back(e);
            }
            mean += f->normal;
        }
        mean = mean * (1.0f / static_cast<float>(loop.size()));
        // The copy sits 1e-8 times the mean normal away from p, so the two vertices do not share
        // an exact position.
        const Vector3 offset = mean * 0.0001f * 0.0001f;
        // The new vertex's id is its index in `m_vertices`. The same number is used as the index
        // of the position pushed just before.
        const int32_t newId = static_cast<int32_t>(m_vertices.size());
        m_positions.push_back(p + offset);
        Vertex* nv = newVertex(&m_positions, static_cast<uint32_t>(newId), newId);
        m_vertices.push_back(nv);
        // Each queued edge swaps its end at v for the new vertex and moves from v's edge list to
        // the new vertex's list.
        for (Edge* e : moving) {
            if (e->vertexIds[0] == vid)
                e->vertexIds[0] = newId;
            else if (e->vertexIds[1] == vid)
                e->vertexIds[1] = newId;
            // Every lookup of an edge by its vertex pair expects the lower id first.
            if (e->vertexIds[0] > e->vertexIds[1]) std::swap(e->vertexIds[0], e->vertexIds[1]);
            addVertexEdge(nv, e->id);
            v->edgeIds.removeAll(e->id);
        }
        // Only the single corner equal to vid is rewritten. The face then moves from v's face list
        // to the new vertex's list.
        for (uint32_t fid : loop) {
            Face* f = face(fid);
            for (int k = 0; k < 3; ++k) {
                if (f->vertexIds[k] == vid) {
                    f->vertexIds[k] = newId;
                    break;
                }
            }
            addVertexFace(nv, f->id);
            v->faceIds.removeAll(f->id);
        }
    }
}

} // namespace zqrepair
