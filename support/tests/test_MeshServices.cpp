// What the support library relies on of the mesh library: matrix layout and
// products, boxes, meshes and their boxes, the sphere maker, face normals and
// the two-sided ray test with its signed distance.
#include <gtest/gtest.h>

#include <cmath>

#include "Math.h"
#include "Simple3DObject.h"
#include "base/AABB.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"

using zqmesh::Matrix3;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

// Compares component by component with a tolerance of 1e-5 unless a looser one is passed.
void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MeshServicesContract, MatricesAreRowMajorAndMapColumnVectors)
{
    // The sixteen values fill the rows in order, so the fourth value lands in m[0][3].
    const Matrix4 m(1, 2, 3, 10, 4, 5, 6, 20, 7, 8, 9, 30, 0, 0, 0, 1);
    EXPECT_EQ(m.m[0][3], 10.0f) << "translation in column 3";
    EXPECT_EQ(m.m[2][2], 9.0f);
    // Each row is dotted with (1, 1, 1, 1): 1 + 2 + 3 + 10 = 16, 4 + 5 + 6 + 20 = 35 and 7 + 8 + 9
    // + 30 = 54.
    expectNear(m * Vector3(1, 1, 1), Vector3(16, 35, 54));
    // Divided by w.
    const Matrix4 w(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2);
    // Here w comes out as 2, so (2, 4, 6) halves to (1, 2, 3).
    expectNear(w * Vector3(2, 4, 6), Vector3(1, 2, 3));
    // Left times right: the right one applies first.
    const Matrix4 t = Matrix4::translation(Vector3(1, 0, 0)), s = Matrix4::scaling(Vector3(2, 2, 2));
    // With t * s the scaling acts first, so (1, 1, 1) goes to (2, 2, 2) and then to (3, 2, 2).
    // With s * t, (1, 1, 1) goes to (2, 1, 1) and then to (4, 2, 2).
    expectNear((t * s) * Vector3(1, 1, 1), Vector3(3, 2, 2));
    expectNear((s * t) * Vector3(1, 1, 1), Vector3(4, 2, 2));
    expectNear(Matrix4::identity * Vector3(7, 8, 9), Vector3(7, 8, 9));
    // The inverse undoes both steps, taking (3, 2, 2) back to (1, 1, 1).
    const Matrix4 inv = (t * s).inverse();
    expectNear(inv * Vector3(3, 2, 2), Vector3(1, 1, 1));

    const Matrix3 r(1, 2, 3, 4, 5, 6, 7, 8, 9);
    expectNear(r * Vector3(1, 0, 0), Vector3(1, 4, 7));  // row i dotted with the vector
    expectNear(r.transpose() * Vector3(1, 0, 0), Vector3(1, 2, 3));
    // Read by rows, the columns are (2, 0, 0), (1, 1, 0) and (0, 0, 3), so orthonormalising them
    // gives the identity.
    Matrix3 g(2, 1, 0, 0, 1, 0, 0, 0, 3);
    g.orthonormalize();
    expectNear(g * Vector3(1, 0, 0), Vector3(1, 0, 0));  // column 0 normalised
    expectNear(g * Vector3(0, 1, 0), Vector3(0, 1, 0));  // column 1 loses its part along column 0
    expectNear(g * Vector3(0, 0, 1), Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(zqmesh::Math::deg2Rad, 0.017453292f);
    EXPECT_EQ(-Vector3::unitZ, Vector3(0, 0, -1));
}

TEST(MeshServicesContract, BoxesStartInvertedAndMeshesKeepTheirNames)
{
    // A default box is a point at the origin. An invalid box has min above max, so the first merge
    // takes the other box whole.
    const zqmesh::AABB zero;
    expectNear(zero.min, Vector3(0, 0, 0));
    expectNear(zero.max, Vector3(0, 0, 0));
    zqmesh::AABB acc = zqmesh::AABB::invalid;
    EXPECT_GT(acc.min.x, acc.max.x);
    acc.merge(zqmesh::AABB(Vector3(0, 0, 0), Vector3(1, 2, 3)));
    acc.merge(zqmesh::AABB(Vector3(-1, 0, 0), Vector3(0, 1, 1)));
    // The merged box runs from (-1, 0, 0) to (1, 2, 3).
    expectNear(acc.getSize(), Vector3(2, 2, 3));

    zqmesh::Mesh empty("FrustumConeTip");
    EXPECT_EQ(empty.m_name, "FrustumConeTip");
    EXPECT_TRUE(empty.m_vertices.empty() && empty.m_normals.empty() && empty.m_indices.empty());
    empty.updateBoundingBox();
    EXPECT_GT(empty.m_aabb.min.x, empty.m_aabb.max.x) << "no vertex: the invalid box stays";
}

TEST(MeshServicesContract, SphereHasItsPolesOnTheZAxis)
{
    for (int segments : {2, 16}) {
        SCOPED_TRACE(segments);
        const auto sphere = zqmesh::Simple3DObject::makeSphere(0.4f, segments, segments);
        sphere->updateBoundingBox();
        expectNear(sphere->m_aabb.min, Vector3(-0.4f, -0.4f, -0.4f), 0.02f);
        expectNear(sphere->m_aabb.max, Vector3(0.4f, 0.4f, 0.4f), 0.02f);
        // The poles sit exactly at plus and minus the radius on z, while x and y only need to come
        // within 0.02 of it.
        EXPECT_FLOAT_EQ(sphere->m_aabb.max.z, 0.4f);
        EXPECT_FLOAT_EQ(sphere->m_aabb.min.z, -0.4f);
        // There is one normal per triangle, not one per vertex.
        EXPECT_EQ(sphere->m_normals.size(), sphere->m_indices.size() / 3);
        EXPECT_GE(sphere->m_indices.size() / 3, 24u) << "subdivisions raised to at least 4";
    }
}

TEST(MeshServicesContract, FaceNormalAndTwoSidedRayTest)
{
    // Points counter-clockwise seen from above give +z, and three points on one line give the zero
    // vector.
    expectNear(zqmesh::Math::calculateFaceNormal({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), Vector3(0, 0, 1));
    expectNear(zqmesh::Math::calculateFaceNormal({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), Vector3(0, 0, 0));

    const Vector3 a(0, 0, 5), b(10, 0, 5), c(0, 10, 5);
    struct Case {
        const char* name;
        zqmesh::Ray ray;
        bool hit;
        float distance;
    };
    // The triangle lies at z 5. Distances are signed along the ray, so either face is hit and a
    // hit behind the origin comes back with a negative distance.
    const Case cases[] = {
        {"down through it", {{1, 1, 10}, {0, 0, -1}}, true, 5.0f},
        {"up through the back", {{1, 1, 0}, {0, 0, 1}}, true, 5.0f},
        {"behind the origin", {{1, 1, 0}, {0, 0, -1}}, true, -5.0f},
        {"on an edge", {{0, 5, 10}, {0, 0, -1}}, true, 5.0f},
        {"beside", {{9, 9, 10}, {0, 0, -1}}, false, 0.0f},
        {"parallel", {{1, 1, 5}, {1, 0, 0}}, false, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto r = zqmesh::Math::intersects(k.ray, a, b, c);
        EXPECT_EQ(r.first, k.hit);
        if (k.hit) {
            // The distance is checked only when the ray hits.
            EXPECT_NEAR(r.second, k.distance, 1e-5);
        }
    }
}

} // namespace
