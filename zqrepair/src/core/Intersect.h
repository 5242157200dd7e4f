#ifndef ZQREPAIR_INTERSECT_H
#define ZQREPAIR_INTERSECT_H

#include "Box3.h"
#include "MeshRecords.h"
#include "Vector3.h"

namespace zqrepair {

// Single-precision intersection predicates between repair faces, segments, rays and boxes.
// They read the faces' corners, stored unit normals and vertex ids and change nothing.
class Intersect {
public:
    static bool testFaceFaceIntersection(const Face* f0, const Face* f1);
    static int getSharedVertexCount(const Face* f0, const Face* f1, int* shared);
    static int checkTri2TriDisWhenVertical(const Face* f0, const Face* f1);
    static bool intersectionOfTriangle2Triangle(const Face* f0, const Face* f1);
    static bool intersectionOfTriangle2TrianlgeInCoplanar(Vector3 n, Vector3 v0, Vector3 v1, Vector3 v2,
                                                          Vector3 u0, Vector3 u1, Vector3 u2);
    static bool isShare1PntFaceIntersect(const Vector3& n, const Vector3& a0, const Vector3& a1,
                                         const Vector3& a2, const Vector3& b0, const Vector3& b1,
                                         const Vector3& b2, int ia, int ib);
    // The segment P-Q against the face: only crossings between P and Q count.
    static bool intersectionOfSegment2Triangle(Vector3 p, Vector3 q, const Face* face);
    static bool intersectionOfLine2Box(const Box3& box, const Vector3& origin, const Vector3& dir, Vector3& hit);
    // O + t D for 0 <= t <= |D| (the length of D, not 1).
    static bool intersectionOfLine2Triangle(const Face* face, const Vector3& origin, const Vector3& dir);

    static const Vector3& corner(const Face* f, int k);
    static Box3 faceBox(const Face* f);
};

} // namespace zqrepair

#endif
