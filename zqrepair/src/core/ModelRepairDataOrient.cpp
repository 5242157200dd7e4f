// Orientation after the repair stages: one winding over each connected piece, closed pieces
// turned to face out of the solid, and the count of the edges a sound mesh has none of.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ModelRepairData.h"

namespace zqrepair {

namespace {

// The other live face of an edge with exactly two live faces; null otherwise.
const Face* partnerAcross(const ModelRepairData& m, const Edge* e, const Face* f)
{
    const Face* other = nullptr;
    int live = 0;
    for (int32_t gid : e->faceIds) {
        const Face* g = m.face(gid);
        if (g->deleted()) continue;
        if (++live > 2) return nullptr;
        if (g != f) other = g;
    }
    return live == 2 ? other : nullptr;
}

// Six times the signed volume the faces enclose, about an origin inside their box: far
// from the coordinate origin the products would cancel away the float's digits.
double sixTimesVolume(const ModelRepairData& m, const std::vector<int32_t>& piece)
{
    Vector3 lo = m.position(m.face(piece[0])->vertexIds[0]), hi = lo;
    for (int32_t id : piece)
        for (int32_t v : m.face(id)->vertexIds) {
            const Vector3& p = m.position(v);
            lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    const double ox = 0.5 * (double(lo.x) + hi.x), oy = 0.5 * (double(lo.y) + hi.y), oz = 0.5 * (double(lo.z) + hi.z);
    double sum = 0.0;
    for (int32_t id : piece) {
        const Face* f = m.face(id);
        double c[3][3];
        for (int k = 0; k < 3; ++k) {
            const Vector3& p = m.position(f->vertexIds[k]);
            c[k][0] = p.x - ox;
            c[k][1] = p.y - oy;
            c[k][2] = p.z - oz;
        }
        sum += c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1]) - c[0][1] * (c[1][0] * c[2][2] - c[1][2] * c[2][0]) +
               c[0][2] * (c[1][0] * c[2][1] - c[1][1] * c[2][0]);
    }
    return sum;
}

// Whether a ray from p crosses the faces an odd number of times: p lies inside the closed
// surface they form. The direction is skewed so that the ray meets no edge of a grid.
bool encloses(const ModelRepairData& m, const std::vector<int32_t>& piece, const double p[3])
{
    const double d[3] = {0.8723, 0.3857, 0.3004};
    bool inside = false;
    for (int32_t id : piece) {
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

struct ClosedPiece {
    std::vector<int32_t> faces;
    double volume = 0.0; // six times, signed
    Vector3 lo, hi;
    double probe[3] = {0, 0, 0};
};

void faceClosedPieces(ModelRepairData& m, std::vector<ClosedPiece>& pieces)
{
    // A closed piece faces out of what it encloses, unless it lies inside an odd number of
    // other closed pieces: then it is the wall of a cavity and faces into it. Only a larger
    // piece whose box holds a piece's box can hold the piece; the ray tests stop after some
    // multiple of the model's faces, and the pieces not tested by then face out.
    for (ClosedPiece& c : pieces) {
        c.lo = c.hi = m.position(m.face(c.faces[0])->vertexIds[0]);
        for (int32_t id : c.faces)
            for (int32_t v : m.face(id)->vertexIds) {
                const Vector3& p = m.position(v);
                c.lo = Vector3(std::min(c.lo.x, p.x), std::min(c.lo.y, p.y), std::min(c.lo.z, p.z));
                c.hi = Vector3(std::max(c.hi.x, p.x), std::max(c.hi.y, p.y), std::max(c.hi.z, p.z));
            }
        const Face* f = m.face(c.faces[0]);
        for (int k = 0; k < 3; ++k) {
            const Vector3& p = m.position(f->vertexIds[k]);
            c.probe[0] += p.x / 3.0;
            c.probe[1] += p.y / 3.0;
            c.probe[2] += p.z / 3.0;
        }
    }
    size_t budget = 8 * m.m_faces.size() + 1000;
    for (size_t i = 0; i < pieces.size(); ++i) {
        ClosedPiece& c = pieces[i];
        bool inward = false;
        for (size_t j = 0; j < pieces.size() && budget > 0; ++j) {
            const ClosedPiece& o = pieces[j];
            if (j == i || std::fabs(o.volume) <= std::fabs(c.volume)) continue;
            if (o.lo.x > c.lo.x || o.lo.y > c.lo.y || o.lo.z > c.lo.z || o.hi.x < c.hi.x || o.hi.y < c.hi.y ||
                o.hi.z < c.hi.z)
                continue;
            budget = budget > o.faces.size() ? budget - o.faces.size() : 0;
            if (encloses(m, o.faces, c.probe)) inward = !inward;
        }
        if ((c.volume < 0.0) != inward)
            for (int32_t id : c.faces) m.flipFace(m.face(id));
    }
}

} // namespace

uint32_t ModelRepairData::orientPieces()
{
    // A breadth-first walk over the edges of two faces turns each face reached whose shared
    // edge runs the same way as the neighbour's it was reached from. Meeting a face already
    // placed that disagrees means the piece has no consistent winding (a Moebius band): its
    // turns are undone and it is counted.
    const size_t n = m_faces.size();
    std::vector<uint8_t> placed(n, 0);
    std::vector<uint8_t> turned(n, 0);
    std::vector<int32_t> piece;
    std::vector<ClosedPiece> closedPieces;
    uint32_t nonOrientable = 0;
    for (size_t start = 0; start < n; ++start) {
        if (placed[start] || m_faces[start]->deleted()) continue;
        piece.clear();
        piece.push_back(static_cast<int32_t>(start));
        placed[start] = 1;
        bool consistent = true, closed = true;
        size_t turns = 0;
        for (size_t head = 0; head < piece.size(); ++head) {
            Face* f = face(piece[head]);
            for (int k = 0; k < 3; ++k) {
                const Edge* e = edge(f->edgeIds[k]);
                const Face* across = partnerAcross(*this, e, f);
                if (!across) {
                    closed = false;
                    continue;
                }
                Face* g = face(across->id);
                const int32_t a = f->vertexIds[k], b = f->vertexIds[(k + 1) % 3];
                const bool same = g->runs(a, b) > 0;
                if (placed[static_cast<size_t>(g->id)]) {
                    if (same) consistent = false;
                    continue;
                }
                placed[static_cast<size_t>(g->id)] = 1;
                if (same) {
                    flipFace(g);
                    turned[static_cast<size_t>(g->id)] = 1;
                    ++turns;
                }
                piece.push_back(g->id);
            }
        }
        if (!consistent) {
            for (int32_t id : piece)
                if (turned[static_cast<size_t>(id)]) flipFace(face(id));
            ++nonOrientable;
            continue;
        }
        if (closed) {
            ClosedPiece c;
            c.volume = sixTimesVolume(*this, piece);
            c.faces.swap(piece);
            closedPieces.push_back(std::move(c));
            continue;
        }
        // An open piece keeps the winding most of its faces came with.
        if (2 * turns > piece.size())
            for (int32_t id : piece) flipFace(face(id));
    }
    faceClosedPieces(*this, closedPieces);
    return nonOrientable;
}


EdgeErrors ModelRepairData::countErrorEdges() const
{
    // Counted by vertex pairs, not by edge records: a stage may give one pair a second
    // record (a split edge), which the written mesh does not know of. Each side of a live
    // face looks at the faces around its first corner that also hold its second; the pair
    // is counted at the lowest face id among them.
    EdgeErrors counts;
    for (const Face* f : m_faces) {
        if (f->deleted()) continue;
        for (int k = 0; k < 3; ++k) {
            const int32_t a = f->vertexIds[k], b = f->vertexIds[(k + 1) % 3];
            uint32_t live = 0, forward = 0;
            bool first = true;
            for (int32_t gid : vertex(a)->faceIds) {
                const Face* g = face(gid);
                if (g->deleted()) continue;
                const int r = g->runs(a, b);
                if (r == 0) continue;
                if (g->id < f->id) {
                    first = false;
                    break;
                }
                ++live;
                if (r > 0) ++forward;
            }
            if (!first) continue;
            if (live == 1)
                ++counts.boundary;
            else if (live >= 3)
                ++counts.manyFaces;
            else if (live == 2 && forward != 1)
                ++counts.disagreeing;
        }
    }
    return counts;
}

} // namespace zqrepair
