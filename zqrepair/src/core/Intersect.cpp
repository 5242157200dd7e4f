/*
 * Tests whether two mesh faces intersect, plus segment, ray and box tests that serve that check.
 * testFaceFaceIntersection first counts shared corners and picks a path from that count. Faces
 * with no shared corner take an optional straddle pre-check, then an interval-overlap test along
 * the line where the two planes meet, with a 2D fallback for coplanar faces. Faces sharing one
 * corner get a projected edge test or segment-against-face tests. Faces sharing an edge intersect
 * only when nearly coplanar and folded over. All corner positions are read through
 * Intersect::corner from the face's own positions.
 */
#include "Intersect.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace zqrepair {

namespace {

// Two-sided Moller-Trumbore with the ray parameter bounded by tMax.
bool lineTriangle(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& o,
                  const Vector3& d, float tMax)
{
    const Vector3 e1 = v1 - v0, e2 = v2 - v0;
    const Vector3 p = d.crossProduct(e2);
    const float det = e1.dotProduct(p);
    const Vector3 w = o - v0;
    const Vector3 q = w.crossProduct(e1);
    // u and v are barycentric coordinates scaled by det. Comparing them with det instead of
    // dividing keeps the early rejection free of divisions, and the second branch mirrors the
    // inequalities for a negative det.
    const float u = w.dotProduct(p);
    const float v = d.dotProduct(q);
    if (static_cast<double>(det) > 1e-6) {
        if (u < 0.0f || u > det || v < 0.0f || u + v > det) return false;
    } else if (static_cast<double>(det) < -1e-6) {
        if (u > 0.0f || u < det || v > 0.0f || u + v < det) return false;
    } else {
        return false; // parallel to the plane (or not a number)
    }
    // t is measured in units of d: with d = Q - P, t = 0.5 is the midpoint of P and Q.
    const float t = e2.dotProduct(q) / det;
    if (t < 0.0f || t > tMax) return false;
    const float uu = u / det, vv = v / det;
    // After dividing, the sides through v0 count as hits, but the strict uu + vv < 1 excludes
    // points on the side opposite v0.
    return uu >= 0.0f && vv >= 0.0f && uu + vv < 1.0f;
}

struct Projection {
    int i0;
    int i1;
};

Projection projectionOf(const Vector3& n)
{
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // Drops the axis of the largest normal component and keeps the other two. For example, n =
    // (0.1, 0.9, 0.2) reaches the last return and keeps x and z. Ties between x and y fall through
    // to the second line.
    if (ax > ay) return ax > az ? Projection{1, 2} : Projection{0, 1};
    return az > ay ? Projection{0, 1} : Projection{0, 2};
}

bool edgeEdge(const Vector3& p, const Vector3& r, const Vector3& s, const Vector3& t, Projection pr)
{
    const float ax = r[pr.i0] - p[pr.i0], ay = r[pr.i1] - p[pr.i1];
    const float bx = s[pr.i0] - t[pr.i0], by = s[pr.i1] - t[pr.i1];
    const float cx = p[pr.i0] - s[pr.i0], cy = p[pr.i1] - s[pr.i1];
    // f is the 2D cross product of the two directions. When it is zero (parallel segments) neither
    // sign branch holds, so the segments never count as crossing. d / f and e / f are the crossing
    // parameters on the two segments, checked to lie in [0, 1] without dividing; touching
    // endpoints count.
    const float f = ay * bx - ax * by;
    const float d = by * cx - bx * cy;
    if ((f > 0.0f && d >= 0.0f && d <= f) || (f < 0.0f && d <= 0.0f && d >= f)) {
        const float e = ax * cy - ay * cx;
        if (f > 0.0f) return e >= 0.0f && e <= f;
        return e <= 0.0f && e >= f;
    }
    return false;
}

bool edgeAgainstTriangle(const Vector3& p, const Vector3& r, const Vector3& u0, const Vector3& u1,
                         const Vector3& u2, Projection pr)
{
    return edgeEdge(p, r, u0, u1, pr) || edgeEdge(p, r, u1, u2, pr) || edgeEdge(p, r, u2, u0, pr);
}

bool pointStrictlyInside(const Vector3& x, const Vector3& t0, const Vector3& t1, const Vector3& t2,
                         Projection pr)
{
    const Vector3* tri[3] = {&t0, &t1, &t2};
    float d[3];
    for (int k = 0; k < 3; ++k) {
        const Vector3& ta = *tri[k];
        const Vector3& tb = *tri[(k + 1) % 3];
        const float a = tb[pr.i1] - ta[pr.i1];
        const float b = -(tb[pr.i0] - ta[pr.i0]);
        const float c = -a * ta[pr.i0] - b * ta[pr.i1];
        // d[k] tells which side of the line through side k the point x lies on, up to a scale
        // shared by all three sides.
        d[k] = a * x[pr.i0] + b * x[pr.i1] + c;
    }
    // All three signs must agree and be nonzero, so a point on a side or a corner is not inside.
    return d[0] * d[1] > 0.0f && d[0] * d[2] > 0.0f;
}

// One straddle test: the other face's corners against this face's plane.
bool rejectedBySide(const Vector3& n, const Vector3& onPlane, const Vector3& b0, const Vector3& b1,
                    const Vector3& b2)
{
    // Distances from the plane taken on the differences: N.B - N.A loses every digit to
    // cancellation far from the origin, and faces of a clean closed mesh would then
    // straddle each other's planes by rounding alone.
    const float s0 = n.dotProduct(b0 - onPlane), s1 = n.dotProduct(b1 - onPlane), s2 = n.dotProduct(b2 - onPlane);
    // All three corners lie strictly on one side, e.g. s = (1, 2, 3).
    if (s0 * s1 > 0.0f && s0 * s2 > 0.0f) return true;
    // A corner on the plane rejects unless the other two lie strictly on opposite sides. So s =
    // (0, 2, 3), touching at one point, is rejected, and s = (0, -1, 1) is not. All three zero
    // (coplanar) is rejected too.
    if (s0 == 0.0f && !(s1 * s2 < 0.0f)) return true;
    if (s1 == 0.0f && !(s0 * s2 < 0.0f)) return true;
    if (s2 == 0.0f && !(s0 * s1 < 0.0f)) return true;
    return false;
}

struct Interval {
    float a, b, c, x0, x1;
};

// The interval of one triangle on the planes' common line; false when all three distances
// are exactly zero (coplanar).
bool interval(const float p[3], const float d[3], Interval& out)
{
    int k, i, j;
    // k is the corner alone on its side of the other plane. The first two branches are the plain
    // sign cases; the later ones pick k when some distances are exactly zero.
    if (d[0] * d[1] > 0.0f) {
        k = 2; i = 0; j = 1;
    } else if (d[0] * d[2] > 0.0f) {
        k = 1; i = 0; j = 2;
    } else if (d[1] * d[2] > 0.0f || d[0] != 0.0f) {
        k = 0; i = 1; j = 2;
    } else if (d[1] != 0.0f) {
        k = 1; i = 0; j = 2;
    } else if (d[2] != 0.0f) {
        k = 2; i = 0; j = 1;
    } else {
        return false;
    }
    // The interval ends are a + b / x0 and a + c / x1, where the common line crosses sides k-i and
    // k-j. They are returned as numerators and denominators so the caller can compare them without
    // dividing.
    out.a = p[k];
    out.b = (p[i] - p[k]) * d[k];
    out.c = (p[j] - p[k]) * d[k];
    out.x0 = d[k] - d[i];
    out.x1 = d[k] - d[j];
    return true;
}

} // namespace

const Vector3& Intersect::corner(const Face* f, int k)
{
    // The cast through uint32_t turns a negative id into a very large index, never a negative one.
    return f->positions->at(static_cast<size_t>(static_cast<uint32_t>(f->vertexIds[k])));
}

Box3 Intersect::faceBox(const Face* f)
{
    Box3 box;
    for (int k = 0; k < 3; ++k) box.add(corner(f, k));
    return box;
}

int Intersect::getSharedVertexCount(const Face* f0, const Face* f1, int* shared)
{
    int k = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (f0->vertexIds[i] == f1->vertexIds[j] && k < 3) shared[k++] = f0->vertexIds[i];
    return k;
}

bool Intersect::testFaceFaceIntersection(const Face* f0, const Face* f1)
{
    assert(f0 != f1);
    int shared[3] = {-1, -1, -1};
    const int k = getSharedVertexCount(f0, f1, shared);
    // Three shared corners means coincident faces, which count as intersecting.
    if (k == 3) return true;
    const Vector3& n0 = f0->normal;
    const Vector3& n1 = f1->normal;
    const double cosN = std::fabs(n0.dotProduct(n1));
    if (k == 0) {
        // When the normals are more than about 45 degrees apart, the cheap straddle test may
        // reject first. Otherwise the full interval test runs directly.
        if (cosN < 0.707 && checkTri2TriDisWhenVertical(f0, f1) == 0) return false;
        return intersectionOfTriangle2Triangle(f0, f1);
    }
    if (k == 1) {
        const int s = shared[0];
        int ia = 0, ib = 0;
        for (int c = 0; c < 3; ++c) {
            if (f0->vertexIds[c] == s) ia = c;
            if (f1->vertexIds[c] == s) ib = c;
        }
        // Nearly parallel faces are compared in their common projection plane. Otherwise each
        // face's side opposite the shared corner is tested as a segment against the other face.
        if (cosN > 0.999999)
            return isShare1PntFaceIntersect(n0, corner(f0, 0), corner(f0, 1), corner(f0, 2), corner(f1, 0),
                                            corner(f1, 1), corner(f1, 2), ia, ib);
        if (intersectionOfSegment2Triangle(corner(f0, (ia + 1) % 3), corner(f0, (ia + 2) % 3), f1)) return true;
        return intersectionOfSegment2Triangle(corner(f1, (ib + 1) % 3), corner(f1, (ib + 2) % 3), f0);
    }
    // Faces sharing an edge meet only along it unless they nearly lie in one plane.
    if (cosN <= 0.9999) return false;
    const Vector3& l = f0->positions->at(static_cast<size_t>(static_cast<uint32_t>(shared[0])));
    const Vector3& m = f0->positions->at(static_cast<size_t>(static_cast<uint32_t>(shared[1])));
    int third0 = 0, third1 = 0;
    for (int c = 0; c < 3; ++c) {
        if (f0->vertexIds[c] != shared[0] && f0->vertexIds[c] != shared[1]) third0 = c;
        if (f1->vertexIds[c] != shared[0] && f1->vertexIds[c] != shared[1]) third1 = c;
    }
    const Vector3& a = corner(f0, third0);
    const Vector3& b = corner(f1, third1);
    // The faces are folded over each other when both third corners lie on the same side of the
    // shared edge. The two cross products then point the same way, so their dot product is
    // positive.
    return (a - l).crossProduct(a - m).dotProduct((b - l).crossProduct(b - m)) > 0.0f;
}

int Intersect::checkTri2TriDisWhenVertical(const Face* f0, const Face* f1)
{
    // Returns 0 when either plane leaves the other face wholly on one side, or touching it only,
    // and 1 when both faces straddle.
    if (rejectedBySide(f0->normal, corner(f0, 0), corner(f1, 0), corner(f1, 1), corner(f1, 2))) return 0;
    if (rejectedBySide(f1->normal, corner(f1, 0), corner(f0, 0), corner(f0, 1), corner(f0, 2))) return 0;
    return 1;
}

bool Intersect::intersectionOfTriangle2Triangle(const Face* f0, const Face* f1)
{
    const Vector3& n0 = f0->normal;
    const Vector3& n1 = f1->normal;
    const Vector3 v[3] = {corner(f0, 0), corner(f0, 1), corner(f0, 2)};
    const Vector3 u[3] = {corner(f1, 0), corner(f1, 1), corner(f1, 2)};
    float du[3], dv[3];
    // Signed distances on the differences, as in the straddle test above.
    for (int i = 0; i < 3; ++i) du[i] = n0.dotProduct(u[i] - v[0]);
    // No rejection happens here when a distance is exactly zero; those cases go on to the interval
    // step.
    if (du[0] * du[1] > 0.0f && du[0] * du[2] > 0.0f) return false;
    for (int i = 0; i < 3; ++i) dv[i] = n1.dotProduct(v[i] - u[0]);
    if (dv[0] * dv[1] > 0.0f && dv[0] * dv[2] > 0.0f) return false;

    const Vector3 dir = n0.crossProduct(n1);
    int axis = 0;
    float best = std::fabs(dir.x);
    if (std::fabs(dir.y) > best) {
        best = std::fabs(dir.y);
        axis = 1;
    }
    // The planes meet along dir. Projecting onto the axis of its largest component keeps the order
    // of points along that line.
    if (std::fabs(dir.z) > best) axis = 2;
    const float vp[3] = {v[0][axis], v[1][axis], v[2][axis]};
    const float up[3] = {u[0][axis], u[1][axis], u[2][axis]};

    Interval i0, i1;
    // All distances are exactly zero only for coplanar faces, which need the 2D test instead.
    if (!interval(vp, dv, i0) || !interval(up, du, i1))
        return intersectionOfTriangle2TrianlgeInCoplanar(n0, v[0], v[1], v[2], u[0], u[1], u[2]);
    // Both intervals are scaled by the same factor xx * yy. A negative factor reverses both, and
    // sorting each pair below restores the order, so the overlap verdict is unchanged.
    const float xx = i0.x0 * i0.x1, yy = i1.x0 * i1.x1, xxyy = xx * yy;
    float s1[2] = {i0.a * xxyy + i0.b * i0.x1 * yy, i0.a * xxyy + i0.c * i0.x0 * yy};
    float s2[2] = {i1.a * xxyy + i1.b * xx * i1.x1, i1.a * xxyy + i1.c * xx * i1.x0};
    if (s1[0] > s1[1]) std::swap(s1[0], s1[1]);
    if (s2[0] > s2[1]) std::swap(s2[0], s2[1]);
    return !(s1[1] < s2[0] || s2[1] < s1[0]);
}

bool Intersect::intersectionOfTriangle2TrianlgeInCoplanar(Vector3 n, Vector3 v0, Vector3 v1, Vector3 v2,
                                                          Vector3 u0, Vector3 u1, Vector3 u2)
{
    const Projection pr = projectionOf(n);
    if (edgeAgainstTriangle(v0, v1, u0, u1, u2, pr) || edgeAgainstTriangle(v1, v2, u0, u1, u2, pr) ||
        edgeAgainstTriangle(v2, v0, u0, u1, u2, pr))
        return true;
    // When no sides cross, the triangles overlap only if one contains the other, and testing one
    // corner of each settles that.
    return pointStrictlyInside(v0, u0, u1, u2, pr) || pointStrictlyInside(u0, v0, v1, v2, pr);
}

bool Intersect::isShare1PntFaceIntersect(const Vector3& n, const Vector3& a0, const Vector3& a1,
                                         const Vector3& a2, const Vector3& b0, const Vector3& b1,
                                         const Vector3& b2, int ia, int ib)
{
    const Projection pr = projectionOf(n);
    const Vector3* a[3] = {&a0, &a1, &a2};
    const Vector3* b[3] = {&b0, &b1, &b2};
    // The shared corner itself is never tested: faces meeting only there do not intersect.
    auto half = [&](const Vector3* const* x, int ix, const Vector3* const* y) {
        // An out-of-range corner index yields no intersection rather than reading outside the
        // arrays.
        if (ix < 0 || ix > 2) return false;
        const Vector3& p = *x[(ix + 1) % 3];
        const Vector3& r = *x[(ix + 2) % 3];
        if (edgeAgainstTriangle(p, r, *y[0], *y[1], *y[2], pr)) return true;
        return pointStrictlyInside(p, *y[0], *y[1], *y[2], pr) || pointStrictlyInside(r, *y[0], *y[1], *y[2], pr);
    };
    return half(a, ia, b) || half(b, ib, a);
}

bool Intersect::intersectionOfSegment2Triangle(Vector3 p, Vector3 q, const Face* face)
{
    Box3 s;
    s.add(p);
    s.add(q);
    const Box3 t = faceBox(face);
    // Disjoint bounding boxes reject before any other work.
    if (!s.overlaps(t)) return false;
    const Vector3 d = q - p;
    Vector3 hit;
    // The point where the line through P enters the face's box must lie within the segment's box;
    // otherwise the segment ends before reaching the box.
    if (!intersectionOfLine2Box(t, p, d, hit)) return false;
    for (int i = 0; i < 3; ++i)
        if (hit[i] < s.min[i] || hit[i] > s.max[i]) return false;
    // With D = Q - P the segment is t in [0, 1], whatever the length of D.
    return lineTriangle(corner(face, 0), corner(face, 1), corner(face, 2), p, d, 1.0f);
}

bool Intersect::intersectionOfLine2Box(const Box3& box, const Vector3& o, const Vector3& d, Vector3& hit)
{
    bool inside = true;
    int side[3];
    float candidate[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (o[i] < box.min[i]) {
            side[i] = 0;
            candidate[i] = box.min[i];
            inside = false;
        } else if (o[i] > box.max[i]) {
            side[i] = 1;
            candidate[i] = box.max[i];
            inside = false;
        } else {
            side[i] = 2; // middle
        }
    }
    if (inside) {
        hit = o;
        return true;
    }
    float t[3];
    for (int i = 0; i < 3; ++i)
        t[i] = (side[i] != 2 && d[i] != 0.0f) ? (candidate[i] - o[i]) / d[i] : -1.0f;
    int plane = 0;
    for (int i = 1; i < 3; ++i)
        if (t[i] > t[plane]) plane = i;
    // A negative or NaN t means the box lies behind the origin or cannot be reached.
    if (!(t[plane] >= 0.0f)) return false;
    Vector3 p;
    for (int i = 0; i < 3; ++i) {
        if (i == plane) {
            p[i] = candidate[i];
        } else {
            p[i] = o[i] + t[plane] * d[i];
            // The entry point must lie inside the box on the two other axes, or the line misses
            // the box.
            if (!(p[i] >= box.min[i] && p[i] <= box.max[i])) return false;
        }
    }
    hit = p;
    return true;
}

bool Intersect::intersectionOfLine2Triangle(const Face* face, const Vector3& o, const Vector3& d)
{
    // The ray parameter is bounded by the length of d, measured in units of d.
    return lineTriangle(corner(face, 0), corner(face, 1), corner(face, 2), o, d, d.length());
}

} // namespace zqrepair
