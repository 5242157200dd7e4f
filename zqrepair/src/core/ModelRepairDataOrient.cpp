// Orientation after the repair stages: one winding over each connected piece, closed pieces
// turned to face out of the solid, and the count of the edges a sound mesh has none of.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "ModelRepairData.h"

namespace zqrepair {

namespace {

// Whether a ray from p crosses the faces an odd number of times: p lies inside the closed
// surface they form. The direction is skewed so that the ray meets no edge of a grid.
bool encloses(const ModelRepairData& m, const std::vector<int32_t>& faces, const double p[3])
{
    const double d[3] = {0.8723, 0.3857, 0.3004};
    bool inside = false;
    for (int32_t id : faces) {
        const Face* f = m.face(id);
        double v[3][3];
        for (int k = 0; k < 3; ++k) {
            const Vector3& q = m.position(f->vertexIds[k]);
            v[k][0] = q.x;
            v[k][1] = q.y;
            v[k][2] = q.z;
        }
        const double e1[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
        const double e2[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
        const double h[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
        const double det = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
        if (det == 0.0) continue;
        const double s[3] = {p[0] - v[0][0], p[1] - v[0][1], p[2] - v[0][2]};
        const double u = (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]) / det;
        if (u < 0.0 || u > 1.0) continue;
        const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
        const double w = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
        if (w < 0.0 || u + w > 1.0) continue;
        if ((e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det > 0.0) inside = !inside;
    }
    return inside;
}

// Faces joined through edges of two faces, each with its winding against the piece's
// root: a union-find whose links carry whether the two faces wind alike.
class WindingSets {
public:
    explicit WindingSets(size_t n) : m_parent(n), m_size(n, 1), m_turn(n, 0)
    {
        for (size_t i = 0; i < n; ++i) m_parent[i] = static_cast<int32_t>(i);
    }

    // The root of x; `turn` tells whether x winds against it.
    int32_t find(int32_t x, uint8_t& turn)
    {
        int32_t root = x;
        uint8_t t = 0;
        while (m_parent[static_cast<size_t>(root)] != root) {
            t ^= m_turn[static_cast<size_t>(root)];
            root = m_parent[static_cast<size_t>(root)];
        }
        turn = t;
        // Every face on the way is hung on the root directly.
        for (int32_t y = x; m_parent[static_cast<size_t>(y)] != root && y != root;) {
            const size_t i = static_cast<size_t>(y);
            const int32_t next = m_parent[i];
            const uint8_t nextTurn = t ^ m_turn[i];
            m_parent[i] = root;
            m_turn[i] = t;
            y = next;
            t = nextTurn;
        }
        return root;
    }

    // Joins the sets of a and b, which must wind against each other when `against`; false
    // when they are in one set already and disagree with that.
    bool join(int32_t a, int32_t b, bool against)
    {
        uint8_t ta = 0, tb = 0;
        int32_t ra = find(a, ta), rb = find(b, tb);
        const uint8_t rel = static_cast<uint8_t>(ta ^ tb ^ (against ? 1 : 0));
        if (ra == rb) return rel == 0;
        if (m_size[static_cast<size_t>(ra)] < m_size[static_cast<size_t>(rb)]) std::swap(ra, rb);
        m_parent[static_cast<size_t>(rb)] = ra;
        m_turn[static_cast<size_t>(rb)] = rel;
        m_size[static_cast<size_t>(ra)] += m_size[static_cast<size_t>(rb)];
        return true;
    }

private:
    std::vector<int32_t> m_parent;
    std::vector<int32_t> m_size;
    std::vector<uint8_t> m_turn;
};

struct Piece {
    uint32_t faces = 0;
    uint32_t turned = 0; // faces that wind against the root
    bool open = false;
    bool inconsistent = false;
    bool turnAll = false; // the decision: the root's winding turns, so the faces against it stay
    double volume = 0.0;  // six times, with the root's winding, about `origin`
    double origin[3] = {0, 0, 0};
    double probe[3] = {0, 0, 0};
    Vector3 lo, hi;
};

} // namespace

uint32_t ModelRepairData::orientPieces(EdgeErrors* errors)
{
    // Each edge of two live faces joins them, noting whether they run it the same way (then
    // one of them must turn). A join that contradicts the set's windings means a piece with
    // no consistent winding (a Moebius band): it is left as it is and counted.
    const size_t n = m_faces.size();
    // The lookups of the two passes below, tested as face() and position() test them but
    // inline: they are most of the work.
    auto faceAt = [this, n](int32_t id) {
        if (id < 0 || static_cast<size_t>(id) >= n) throw std::out_of_range("repair record id");
        return m_faces[static_cast<size_t>(id)];
    };
    const size_t positionCount = m_positions.size();
    auto positionAt = [this, positionCount](int32_t index) -> const Vector3& {
        if (index < 0 || static_cast<size_t>(index) >= positionCount) throw std::out_of_range("repair position index");
        return m_positions[static_cast<size_t>(index)];
    };
    WindingSets sets(n);
    std::vector<uint8_t> faceBits(n, 0); // 1: on an open edge; 2: the winding turns
    std::vector<int32_t> pieceOfRoot(n, -1);
    std::vector<Piece> pieces;
    std::vector<int32_t> conflicts;
    // The edge errors are counted on the way: boundary and crowded edges do not depend on
    // windings, and after the turns only the edges that ran alike inside a piece left as it
    // was disagree. Twin records are counted by their pair at the end.
    EdgeErrors counts;
    std::vector<int32_t> alike; // a face of each
    std::vector<const Edge*> twins;
    for (const Edge* e : m_edges) {
        const Face* f = nullptr;
        const Face* g = nullptr;
        uint32_t live = 0;
        for (int32_t gid : e->faceIds) {
            const Face* x = faceAt(gid);
            if (x->deleted()) continue;
            if (live == 0) f = x;
            else if (live == 1) g = x;
            ++live;
        }
        const bool twin = (e->flags & EDGE_TWIN) != 0;
        if (twin) twins.push_back(e);
        if (live == 2) {
            const bool same = f->runs(e->vertexIds[0], e->vertexIds[1]) == g->runs(e->vertexIds[0], e->vertexIds[1]);
            if (!sets.join(f->id, g->id, same)) conflicts.push_back(f->id);
            if (same && !twin) alike.push_back(f->id);
            continue;
        }
        if (!twin) {
            if (live == 1) ++counts.boundary;
            if (live >= 3) ++counts.manyFaces;
        }
        for (int32_t gid : e->faceIds) faceBits[static_cast<size_t>(gid)] |= 1;
    }

    // The piece of every live face, so that the last pass reads only the faces it turns.
    std::vector<int32_t> pieceOf(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const Face* f = m_faces[i];
        if (f->deleted()) continue;
        uint8_t turn = 0;
        const int32_t root = sets.find(static_cast<int32_t>(i), turn);
        if (turn) faceBits[i] |= 2;
        int32_t& slot = pieceOfRoot[static_cast<size_t>(root)];
        if (slot < 0) {
            slot = static_cast<int32_t>(pieces.size());
            pieces.emplace_back();
            Piece& p = pieces.back();
            const Vector3& o = positionAt(f->vertexIds[0]);
            p.origin[0] = o.x;
            p.origin[1] = o.y;
            p.origin[2] = o.z;
            p.lo = p.hi = o;
            for (int k = 0; k < 3; ++k) {
                const Vector3& c = positionAt(f->vertexIds[k]);
                p.probe[0] += c.x / 3.0;
                p.probe[1] += c.y / 3.0;
                p.probe[2] += c.z / 3.0;
            }
        }
        pieceOf[i] = slot;
        Piece& p = pieces[static_cast<size_t>(slot)];
        ++p.faces;
        if (turn) ++p.turned;
        if (faceBits[i] & 1) p.open = true;
        double c[3][3];
        for (int k = 0; k < 3; ++k) {
            const Vector3& q = positionAt(f->vertexIds[k]);
            p.lo = Vector3(std::min(p.lo.x, q.x), std::min(p.lo.y, q.y), std::min(p.lo.z, q.z));
            p.hi = Vector3(std::max(p.hi.x, q.x), std::max(p.hi.y, q.y), std::max(p.hi.z, q.z));
            c[k][0] = q.x - p.origin[0];
            c[k][1] = q.y - p.origin[1];
            c[k][2] = q.z - p.origin[2];
        }
        const double det = c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1]) -
                           c[0][1] * (c[1][0] * c[2][2] - c[1][2] * c[2][0]) +
                           c[0][2] * (c[1][0] * c[2][1] - c[1][1] * c[2][0]);
        p.volume += turn ? -det : det;
    }
    uint32_t nonOrientable = 0;
    for (int32_t id : conflicts) {
        Piece& p = pieces[static_cast<size_t>(pieceOf[static_cast<size_t>(id)])];
        if (!p.inconsistent) ++nonOrientable;
        p.inconsistent = true;
    }

    // An open piece keeps the winding most of its faces came with. A closed one faces out
    // of what it encloses, unless it lies inside an odd number of other closed pieces: then
    // it is the wall of a cavity and faces into it. Only a larger piece whose box holds a
    // piece's box can hold it; the ray tests stop after some multiple of the model's faces,
    // and the pieces not tested by then face out.
    size_t budget = 8 * n + 1000;
    std::vector<std::vector<int32_t>> facesOf;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (p.inconsistent) continue;
        if (p.open) {
            p.turnAll = 2 * p.turned > p.faces;
            continue;
        }
        bool inward = false;
        for (size_t j = 0; j < pieces.size() && budget > 0; ++j) {
            const Piece& o = pieces[j];
            if (j == i || o.open || o.inconsistent || std::fabs(o.volume) <= std::fabs(p.volume)) continue;
            if (o.lo.x > p.lo.x || o.lo.y > p.lo.y || o.lo.z > p.lo.z || o.hi.x < p.hi.x || o.hi.y < p.hi.y ||
                o.hi.z < p.hi.z)
                continue;
            if (facesOf.empty()) {
                facesOf.resize(pieces.size());
                for (size_t k = 0; k < n; ++k)
                    if (pieceOf[k] >= 0) facesOf[static_cast<size_t>(pieceOf[k])].push_back(static_cast<int32_t>(k));
            }
            budget = budget > o.faces ? budget - o.faces : 0;
            if (encloses(*this, facesOf[j], p.probe)) inward = !inward;
        }
        p.turnAll = (p.volume < 0.0) != inward;
    }

    for (size_t i = 0; i < n; ++i) {
        if (pieceOf[i] < 0) continue;
        const Piece& p = pieces[static_cast<size_t>(pieceOf[i])];
        if (!p.inconsistent && ((faceBits[i] & 2) != 0) != p.turnAll) flipFace(m_faces[i]);
    }
    for (int32_t id : alike) {
        if (pieces[static_cast<size_t>(pieceOf[static_cast<size_t>(id)])].inconsistent)
            ++counts.disagreeing;
    }
    for (const Edge* e : twins) countPair(e, counts);
    if (errors) *errors = counts;
    return nonOrientable;
}

void ModelRepairData::countPair(const Edge* e, EdgeErrors& counts) const
{
    const int32_t a = e->vertexIds[0], b = e->vertexIds[1];
    // A pair of several records is counted once, at its record of the lowest id.
    for (int32_t other : vertex(a)->edgeIds) {
        const Edge* o = edge(other);
        if (o->vertexIds[0] == a && o->vertexIds[1] == b && o->id < e->id) return;
    }
    const Face* faces[3] = {nullptr, nullptr, nullptr};
    uint32_t live = 0;
    for (int32_t other : vertex(a)->edgeIds) {
        const Edge* o = edge(other);
        if (o->vertexIds[0] != a || o->vertexIds[1] != b) continue;
        for (int32_t gid : o->faceIds) {
            const Face* g = face(gid);
            if (g->deleted() || std::find(faces, faces + std::min(live, 3u), g) != faces + std::min(live, 3u)) continue;
            if (live < 3) faces[live] = g;
            ++live;
        }
    }
    if (live == 1)
        ++counts.boundary;
    else if (live >= 3)
        ++counts.manyFaces;
    else if (live == 2 && faces[0]->runs(a, b) == faces[1]->runs(a, b))
        ++counts.disagreeing;
}

EdgeErrors ModelRepairData::countErrorEdges() const
{
    // Counted by vertex pairs: the written mesh does not know of a second record that a
    // stage gave a pair, so the faces of twin records are counted together.
    EdgeErrors counts;
    for (const Edge* e : m_edges) {
        if (e->flags & EDGE_TWIN) {
            countPair(e, counts);
            continue;
        }
        const Face* faces[2] = {nullptr, nullptr};
        uint32_t live = 0;
        for (int32_t gid : e->faceIds) {
            const Face* g = face(gid);
            if (g->deleted()) continue;
            if (live < 2) faces[live] = g;
            ++live;
        }
        if (live == 1)
            ++counts.boundary;
        else if (live >= 3)
            ++counts.manyFaces;
        else if (live == 2 && faces[0]->runs(e->vertexIds[0], e->vertexIds[1]) ==
                                  faces[1]->runs(e->vertexIds[0], e->vertexIds[1]))
            ++counts.disagreeing;
    }
    return counts;
}

} // namespace zqrepair
