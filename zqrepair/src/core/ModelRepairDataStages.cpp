// The automatic repair's face stages: small fragments, error edges and folded faces,
// hang-up faces and non-manifold edges.
#include <cmath>
#include <stdexcept>

#include "Math.h"
#include "ModelRepairData.h"

namespace zqrepair {

namespace {

// The position of a face's corner opposite one of its edges; an edge that is not the
// face's own is an inconsistent topology.
Vector3 strictOppositeCorner(const ModelRepairData& m, const Face* f, int32_t edgeId)
{
    // A negative result means the edge is not in the face's edgeIds.
    const int corner = Face::oppositeCorner(f->edgeSlot(edgeId));
    if (corner < 0) throw std::out_of_range("edge is not a side of its face");
    return m.position(f->vertexIds[corner]);
}

// Both third corners on the same side of the edge A-B: the two faces open at less than a
// right angle around it.
bool sameSide(const Vector3& a, const Vector3& b, const Vector3& p, const Vector3& q)
{
    // Each cross product is the normal of triangle a-b-p or a-b-q. For near-coplanar faces the two
    // normals agree in direction only when p and q lie on the same side of line AB.
    const Vector3 np = (p - a).crossProduct(p - b);
    const Vector3 nq = (q - a).crossProduct(q - b);
    return nq.dotProduct(np) > 0.0f;
}

float absDot(const Vector3& a, const Vector3& b)
{
    // Cosine of the angle between unit normals, with front and back treated alike.
    return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z);
}

} // namespace

// ---- small fragments ----------------------------------------------------------------

void ModelRepairData::markPiece(std::vector<int32_t>& stack, std::vector<int32_t>& piece, Face* first,
                                int32_t number)
{
    // Iterative depth-first walk over shared edges with a reusable stack. A face is marked when
    // pushed, so it enters `piece` once. Deleted faces are never entered, so they split pieces.
    piece.clear();
    stack.clear();
    first->flags |= FLAG_VISITED;
    stack.push_back(first->id);
    while (!stack.empty()) {
        const int32_t id = stack.back();
        stack.pop_back();
        piece.push_back(id);
        Face* f = face(id);
        f->flags |= FLAG_VISITED;
        f->subModelId = number;
        for (int32_t gid : f->adjFaceIds) {
            Face* g = face(gid);
            if (g->flags & (FLAG_VISITED | FLAG_DELETED)) continue;
            g->flags |= FLAG_VISITED;
            stack.push_back(gid);
        }
    }
}

int ModelRepairData::removeIsolateFace(int minFaceCount)
{
    // Each surviving face is numbered by the piece it belongs to. Numbers also advance past pieces
    // that get deleted.
    clearFaceVisitFlag();
    int32_t number = 0;
    int deletedCount = 0;
    IdVector deleted;
    std::vector<int32_t> stack, piece;
    for (Face* f : m_faces) {
        if (f->flags & (FLAG_VISITED | FLAG_DELETED)) continue;
        markPiece(stack, piece, f, number);
        // A closed piece (every edge of it used by exactly two of its faces) is a sound
        // part however small, never a fragment.
        if (static_cast<int64_t>(piece.size()) < minFaceCount && !isClosedPiece(piece)) {
            deletedCount += static_cast<int>(piece.size());
            for (int32_t id : piece) {
                // FACE_ISOLATED tags these faces as deleted for being a fragment.
                face(id)->flags |= FLAG_DELETED | FACE_ISOLATED;
                deleted.push_back(static_cast<uint32_t>(id));
            }
        }
        ++number;
    }
    m_message = "del isolate face:" + std::to_string(deleted.size());
    updateAdjFaceForDelFace(deleted);
    formNormalDisplayLists();
    return deletedCount;
}

bool ModelRepairData::isClosedPiece(const std::vector<int32_t>& piece) const
{
    for (int32_t id : piece) {
        const Face* f = face(id);
        // Any edge with one face, or with three or more, makes the piece open.
        for (int k = 0; k < 3; ++k)
            if (edge(f->edgeIds[k])->faceIds.size() != 2)
                return false;
    }
    return true;
}

void ModelRepairData::subModel()
{
    // Same numbering as removeIsolateFace, but nothing is deleted.
    clearFaceVisitFlag();
    int32_t number = 0;
    std::vector<int32_t> stack, piece;
    for (Face* f : m_faces) {
        if (f->flags & (FLAG_VISITED | FLAG_DELETED)) continue;
        markPiece(stack, piece, f, number++);
    }
}

// ---- error edges and folded faces ---------------------------------------------------

bool ModelRepairData::isFoldedEdge(const Edge* e) const
{
    // Only edges with exactly two faces can be folded.
    if (e->faceIds.size() != 2) return false;
    const Face* f1 = face(e->faceIds[0]);
    const Face* f2 = face(e->faceIds[1]);
    const Vector3& n1 = f1->normal;
    const Vector3& n2 = f2->normal;
    const float d = (n1.x * n2.x + n1.y * n2.y) + n1.z * n2.z;
    // Only exactly parallel or antiparallel normals qualify. The faces then lie in one plane, and
    // third corners on the same side of the edge mean one face lies on top of the other.
    if (!(std::fabs(d) == 1.0f)) return false;
    const Vector3& a = position(e->vertexIds[0]);
    const Vector3& b = position(e->vertexIds[1]);
    return sameSide(a, b, strictOppositeCorner(*this, f1, e->id), strictOppositeCorner(*this, f2, e->id));
}

int ModelRepairData::detectErrEdge()
{
    clearEdgeVisitFlag();
    m_boundaryEdges.clear();
    m_errEdges2.clear();
    m_errEdges3.clear();
    m_errEdges4.clear();
    // Classification by face count: 1 face is boundary, 3 is three-face, 4 or more is many-face,
    // and 2 is checked for folding. An edge with no faces falls in no list.
    for (Edge* e : m_edges) {
        const uint32_t n = e->faceIds.size();
        const uint32_t id = static_cast<uint32_t>(e->id);
        if (n == 1) {
            e->flags |= EDGE_BOUNDARY;
            m_boundaryEdges.push_back(id);
        } else if (n == 3) {
            e->flags |= EDGE_THREE_FACES;
            m_errEdges3.push_back(id);
        } else if (n >= 4) {
            e->flags |= EDGE_MANY_FACES;
            m_errEdges4.push_back(id);
        } else if (n == 2 && isFoldedEdge(e)) {
            e->flags |= EDGE_FOLDED;
            m_errEdges2.push_back(id);
        }
    }
    // Returns the total over all four lists.
    return static_cast<int>(m_boundaryEdges.size() + m_errEdges2.size() + m_errEdges3.size() +
                            m_errEdges4.size());
}

int ModelRepairData::detectErrEdge(std::vector<float>& lines)
{
    clearEdgeVisitFlag();
    lines.clear();
    for (const Edge* e : m_edges) {
        // Every edge except a clean two-face one is drawn as a segment of two xyz points, six
        // floats in all.
        if (e->faceIds.size() == 2 && !isFoldedEdge(e)) continue;
        for (int k = 0; k < 2; ++k) {
            const Vector3& p = position(e->vertexIds[k]);
            lines.push_back(p.x);
            lines.push_back(p.y);
            lines.push_back(p.z);
        }
    }
    return static_cast<int>(lines.size() / 2);
}

namespace {
template <typename Pred>
void rebuildEdgeList(std::vector<Edge*>& edges, IdVector& list, uint32_t classBit, Pred inClass)
{
    // One pass: the class test reads no edge's flags. A record is written only where a
    // bit changes, so that its cache line stays clean.
    list.clear();
    for (Edge* e : edges) {
        // Deleted edges keep their bits. Live edges lose both the visit mark and the class bit
        // before being re-tested.
        if (!(e->flags & FLAG_DELETED) && (e->flags & (FLAG_VISITED | classBit))) e->flags &= ~(FLAG_VISITED | classBit);
        if (!inClass(e)) continue;
        e->flags |= classBit;
        list.push_back(static_cast<uint32_t>(e->id));
    }
}
} // namespace

void ModelRepairData::detectErrEdge2()
{
    rebuildEdgeList(m_edges, m_errEdges2, EDGE_FOLDED,
                    [this](const Edge* e) { return e->faceIds.size() == 2 && isFoldedEdge(e); });
}

void ModelRepairData::detectErrEdge3()
{
    rebuildEdgeList(m_edges, m_errEdges3, EDGE_THREE_FACES,
                    [](const Edge* e) { return e->faceIds.size() == 3; });
}

void ModelRepairData::detectErrEdge4()
{
    rebuildEdgeList(m_edges, m_errEdges4, EDGE_MANY_FACES,
                    [](const Edge* e) { return e->faceIds.size() >= 4; });
}

void ModelRepairData::detectBoundaryEdge()
{
    // The boundary bit itself goes when the edge gains a second face.
    m_boundaryEdges.clear();
    for (Edge* e : m_edges) {
        // The visit mark is cleared on every edge in the same walk.
        clearVisitMark(*e);
        if (e->faceIds.size() != 1) continue;
        e->flags |= EDGE_BOUNDARY;
        m_boundaryEdges.push_back(static_cast<uint32_t>(e->id));
    }
}

int ModelRepairData::removeEdgeErr2Face()
{
    detectErrEdge2();
    IdVector deleted;
    for (uint32_t eid : m_errEdges2) {
        Edge* e = edge(eid);
        // Only edges still holding exactly two faces are handled.
        if (e->faceIds.size() != 2) continue;
        Face* f1 = face(e->faceIds[0]);
        Face* f2 = face(e->faceIds[1]);
        const float c1 = calOppositeCornerCos(f1, e->id);
        const float c2 = calOppositeCornerCos(f2, e->id);
        // The face with the larger calOppositeCornerCos value is deleted; on a tie, f2 goes.
        Face* victim = c1 > c2 ? f1 : f2;
        victim->flags |= FLAG_DELETED;
        deleted.push_back(static_cast<uint32_t>(victim->id));
        e->flags &= ~static_cast<uint32_t>(EDGE_FOLDED);
    }
    updateAdjFaceForDelFace(deleted);
    formNormalDisplayLists();
    return static_cast<int>(deleted.size());
}

// ---- hang-up faces ------------------------------------------------------------------

bool ModelRepairData::isHangUpFace(Face* f, int32_t edgeIndex) const
{
    // Counts faces other than f on f's two remaining edges. Zero means f touches the rest of the
    // mesh only through edgeIndex. Example: a lone flap attached to a three-face edge.
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        if (f->edgeIds[k] == edgeIndex) continue;
        for (int32_t g : edge(f->edgeIds[k])->faceIds)
            if (g != f->id) ++count;
    }
    return count <= 0;
}

void ModelRepairData::removeHangUpFaceForErrEdge(IdVector& errorEdges, IdVector& deleted)
{
    // A served edge leaves the list; the rest keep their order (compacted in one pass).
    size_t kept = 0;
    for (size_t p = 0; p < errorEdges.size(); ++p) {
        const uint32_t eid = errorEdges[p];
        Edge* e = edge(eid);
        Face* hanging = nullptr;
        // At most the first three faces of each edge are examined, and at most one face is deleted
        // per edge per call.
        if (e->faceIds.size() >= 3) {
            for (uint32_t i = 0; i < 3 && !hanging; ++i) {
                Face* f = face(e->faceIds[i]);
                if (isHangUpFace(f, e->id)) hanging = f;
            }
        }
        if (!hanging) {
            errorEdges[kept++] = eid;
            continue;
        }
        hanging->flags |= FLAG_DELETED;
        deleted.push_back(static_cast<uint32_t>(hanging->id));
        // The face is also detached with unlinkFace right away, before the batched adjacency
        // update below.
        unlinkFace(hanging, false);
    }
    errorEdges.resize(kept);
    updateAdjFaceForDelFace(deleted);
}

int ModelRepairData::removeHangUpFace()
{
    int total = 0;
    IdVector deleted;
    // Up to three passes. Each deletion can leave a new face with a single neighbour, so a pass
    // that deletes nothing ends the loop early.
    for (int pass = 0; pass < 3; ++pass) {
        deleted.clear();
        for (Edge* e : m_edges) {
            // The first pass clears the edges' visit marks as it goes (nothing here reads
            // them), instead of a pass of its own.
            if (pass == 0) clearVisitMark(*e);
            if (e->faceIds.size() != 2) continue;
            Face* f1 = face(e->faceIds[0]);
            Face* f2 = face(e->faceIds[1]);
            // A face with exactly one neighbour is deleted when its cosine for the shared edge
            // exceeds 0.95 (about 18°). f2 is examined only when f1 does not have exactly one
            // neighbour.
            if (f1->adjFaceIds.size() == 1) {
                if (static_cast<double>(calOppositeCornerCos(f1, e->id)) > 0.95) {
                    f1->flags |= FLAG_DELETED;
                    deleted.push_back(static_cast<uint32_t>(f1->id));
                }
            } else if (f2->adjFaceIds.size() == 1 &&
                       static_cast<double>(calOppositeCornerCos(f2, e->id)) > 0.95) {
                f2->flags |= FLAG_DELETED;
                deleted.push_back(static_cast<uint32_t>(f2->id));
            }
        }
        // Adjacency is refreshed after each pass so the next pass sees the new neighbour counts.
        updateAdjFaceForDelFace(deleted);
        total += static_cast<int>(deleted.size());
        if (deleted.empty()) break;
    }
    formNormalDisplayLists();
    return total;
}

// ---- non-manifold edges -------------------------------------------------------------

void ModelRepairData::removeNarrowFaceErrEdge(const IdVector& errorEdges, float threshold, IdVector& deleted)
{
    for (uint32_t eid : errorEdges) {
        Edge* e = edge(eid);
        const uint32_t n = e->faceIds.size();
        // Edges with fewer than two faces are skipped.
        if (n < 2) continue;
        float sum = 0.0f;
        for (int32_t fid : e->faceIds) sum += calOppositeCornerCos(face(fid), e->id);
        const float mean = sum / static_cast<float>(n);
        if (static_cast<double>(mean) > 0.99) continue; // all needles: none is singled out
        for (int32_t fid : e->faceIds) {
            Face* f = face(fid);
            // Faces whose |cosine| for this edge exceeds the threshold are deleted. The thresholds
            // used are 0.999 (about 2.6°) for many-face edges and 0.9995 (about 1.8°) for
            // three-face edges.
            if (std::fabs(calOppositeCornerCos(f, e->id)) > threshold) {
                f->flags |= FLAG_DELETED;
                deleted.push_back(static_cast<uint32_t>(f->id));
            }
        }
    }
    updateAdjFaceForDelFace(deleted);
}

bool ModelRepairData::is2FaceOnSamePlaneAndEdgeIntersect(Edge* e, Face* first, Face* second, Face** out) const
{
    const Vector3& a = position(e->vertexIds[0]);
    const Vector3& b = position(e->vertexIds[1]);
    const Vector3 p = getOppositeCornerPos(first, e->id);
    const Vector3 q = getOppositeCornerPos(second, e->id);
    // Returns false without touching *out when the third corners lie on opposite sides of the
    // edge.
    if (!sameSide(a, b, p, q)) return false;
    *out = calOppositeCornerCos(first, e->id) > calOppositeCornerCos(second, e->id) ? first : second;
    return true;
}

int ModelRepairData::removeEdgeErr4Face()
{
    // Many-face edges pass through four stages: hanging faces, narrow faces, overlapping parallel
    // pairs, then trimming each edge down to three faces.
    detectErrEdge4();
    IdVector l1, l2;
    removeHangUpFaceForErrEdge(m_errEdges4, l1);
    removeNarrowFaceErrEdge(m_errEdges4, 0.999f, l2);
    int result = static_cast<int>(l1.size() + l2.size());

    IdVector d;
    std::vector<int32_t> faces;
    for (uint32_t eid : m_errEdges4) {
        Edge* e = edge(eid);
        if (e->faceIds.size() < 3) continue;
        d.clear();
        faces.assign(e->faceIds.begin(), e->faceIds.end());
        const size_t n = faces.size();
        // Each live pair i<j is tested. Once fi itself is deleted, its remaining pairs are
        // skipped.
        for (size_t i = 0; i + 1 < n; ++i) {
            Face* fi = face(faces[i]);
            if (fi->deleted()) continue;
            for (size_t j = i + 1; j < n; ++j) {
                Face* fj = face(faces[j]);
                if (fj->deleted()) continue;
                Face* out = nullptr;
                if (static_cast<double>(absDot(fi->normal, fj->normal)) > 0.995 &&
                    is2FaceOnSamePlaneAndEdgeIntersect(e, fi, fj, &out)) {
                    out->flags |= FLAG_DELETED;
                    d.push_back(static_cast<uint32_t>(out->id));
                    if (out == fi) break;
                }
            }
        }
        updateAdjFaceForDelFace(d);
        result += static_cast<int>(d.size());
    }

    for (uint32_t eid : m_errEdges4) {
        Edge* e = edge(eid);
        if (e->faceIds.size() < 4) continue;
        d.clear();
        // Repeats until three faces remain. Each round drops the face with the smallest angle
        // divided by the face count at its free corner. Example: 0.5 rad over 5 faces gives 0.1,
        // which beats 1.0 rad over 4 faces at 0.25. On a tie, the earlier face stays chosen.
        while (e->faceIds.size() > 3) {
            uint32_t best = 0;
            float bestValue = 0.0f;
            for (uint32_t k = 0; k < e->faceIds.size(); ++k) {
                Face* f = face(e->faceIds[k]);
                const float c = calOppositeCornerCos(f, e->id);
                const float theta = Math::ACos(k == 0 ? c : std::fabs(c));
                const int corner = Face::oppositeCorner(f->edgeSlot(e->id));
                if (corner < 0) throw std::out_of_range("edge is not a side of its face");
                const float m = static_cast<float>(vertex(f->vertexIds[corner])->faceIds.size());
                const float value = theta / m;
                if (k == 0 || value < bestValue) {
                    best = k;
                    bestValue = value;
                }
            }
            Face* victim = face(e->faceIds[best]);
            victim->flags |= FLAG_DELETED;
            d.push_back(static_cast<uint32_t>(victim->id));
            // Erasing directly from the edge's list shrinks it, which is what ends the while loop.
            e->faceIds.eraseAt(best);
            if (e->faceIds.empty()) e->flags |= FLAG_DELETED;
        }
        updateAdjFaceForDelFace(d);
        result += static_cast<int>(d.size());
    }
    formNormalDisplayLists();
    return result;
}

int ModelRepairData::removeEdgeErr3Face()
{
    detectErrEdge3();
    IdVector l;
    removeHangUpFaceForErrEdge(m_errEdges3, l);
    const int r1 = static_cast<int>(l.size());
    l.clear();
    removeNarrowFaceErrEdge(m_errEdges3, 0.9995f, l);
    const int r2 = static_cast<int>(l.size());
    l.clear();

    for (uint32_t eid : m_errEdges3) {
        Edge* e = edge(eid);
        if (e->faceIds.size() < 3) continue;
        // Only the first three faces are considered.
        Face* f[3] = {face(e->faceIds[0]), face(e->faceIds[1]), face(e->faceIds[2])};
        static const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        bool removed = false;
        for (const auto& pr : pairs) {
            Face* fi = f[pr[0]];
            Face* fj = f[pr[1]];
            if (fi->deleted()) continue;
            Face* out = nullptr;
            const float d = fi->normal.x * fj->normal.x + fi->normal.y * fj->normal.y +
                            fi->normal.z * fj->normal.z;
            if (static_cast<double>(std::fabs(d)) > 0.995 && is2FaceOnSamePlaneAndEdgeIntersect(e, fi, fj, &out)) {
                out->flags |= FLAG_DELETED;
                // After the first overlapping pair is found, one face is deleted and unlinked, and
                // the edge needs no split.
                unlinkFace(out, true);
                removed = true;
                break;
            }
        }
        if (removed) continue;

        // Detach the face whose free corner is least opposed to the others: the two faces
        // whose free corners point most nearly in opposite directions stay on the edge.
        const Vector3 mid = (position(e->vertexIds[0]) + position(e->vertexIds[1])) * 0.5f;
        Vector3 dir[3];
        for (int k = 0; k < 3; ++k) {
            dir[k] = getOppositeCornerPos(f[k], e->id) - mid;
            dir[k].normalise();
        }
        const float s01 = dir[0].dotProduct(dir[1]);
        const float s02 = dir[0].dotProduct(dir[2]);
        const float s12 = dir[1].dotProduct(dir[2]);
        Face* t;
        // If s01 is smallest, faces 0 and 1 are most opposed and face 2 is detached. If s12 is
        // smallest, face 0 is detached. Otherwise, including ties, face 1 goes.
        if (s01 < s02 && s01 < s12)
            t = f[2];
        else if (s12 < s02 && s12 < s01)
            t = f[0];
        else
            t = f[1];

        // A twin edge with the same endpoints is created. It takes the next edge id and carries
        // only t.
        Edge* split = newEdge(*e, e->vertexIds[0], e->vertexIds[1]);
        split->id = static_cast<int32_t>(m_edges.size());
        addEdgeFace(split, t->id);
        split->flags |= EDGE_SPLIT | EDGE_TWIN;
        e->flags |= EDGE_TWIN;
        m_edges.push_back(split);
        // t now refers to the twin instead of e.
        const int slot = t->edgeSlot(e->id);
        if (slot >= 0) t->edgeIds[slot] = split->id;
        // t and the faces left on e no longer count as neighbours, since they now share different
        // edges.
        for (int32_t g : e->faceIds)
            if (g != t->id) t->adjFaceIds.removeAll(g);
        e->faceIds.removeAll(t->id);
        if (e->faceIds.empty()) e->flags |= FLAG_DELETED;
        for (int32_t g : e->faceIds) face(g)->adjFaceIds.removeAll(t->id);
        // Both endpoints list the twin alongside e.
        addVertexEdge(vertex(e->vertexIds[0]), split->id);
        addVertexEdge(vertex(e->vertexIds[1]), split->id);
    }
    formNormalDisplayLists();
    return r1 + r2;
}

} // namespace zqrepair
