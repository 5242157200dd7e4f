// What the support library relies on of the mesh library, checked as contracts.
#include <cfloat>
#include <cmath>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "Math.h"
#include "Simple3DObject.h"
#include "base/AABB.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"

using namespace zqmesh;

TEST(SupportServiceContracts, Matrix3IsRowMajorOnColumnVectors)
{
    // The constructor fills rows: multiplying by the unit x column picks column 0, (1, 4, 7), and
    // transposing moves m[1][0] = 4 into m[0][1].
    const Matrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 10);
    const Vector3 v = m * Vector3(1, 0, 0);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 4.0f);
    EXPECT_EQ(v.z, 7.0f);
    EXPECT_EQ(m.transpose().m[0][1], 4.0f);

    // Gram-Schmidt on the columns: column 0 keeps its direction, column 1 loses its part
    // along column 0.
    Matrix3 g(2, 1, 0, 0, 1, 0, 0, 0, 3);
    // The columns are (2,0,0), (1,1,0) and (0,0,3). The first normalises to (1,0,0), the second
    // loses its x part and becomes (0,1,0), and the third scales to (0,0,1), giving the identity.
    g.orthonormalize();
    EXPECT_NEAR(g.m[0][0], 1.0f, 1e-6);
    EXPECT_NEAR(g.m[1][0], 0.0f, 1e-6);
    EXPECT_NEAR(g.m[0][1], 0.0f, 1e-6);
    EXPECT_NEAR(g.m[1][1], 1.0f, 1e-6);
    EXPECT_NEAR(g.m[2][2], 1.0f, 1e-6);
}

TEST(SupportServiceContracts, Matrix4MapsPointsWithTranslationInColumnThree)
{
    // Scale (1,2,3) sits on the diagonal and translation (5,0,7) in column 3, so the point (1,1,1)
    // becomes (1+5, 2, 3+7) = (6, 2, 10).
    const Matrix4 t(1, 0, 0, 5, 0, 2, 0, 0, 0, 0, 3, 7, 0, 0, 0, 1);
    const Vector3 p = t * Vector3(1, 1, 1);
    EXPECT_EQ(p.x, 6.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.z, 10.0f);
    const Matrix4 w(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2);
    EXPECT_EQ((w * Vector3(4, 6, 8)).y, 3.0f); // divided by w
    const Matrix4 product = t * t.inverse();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-6);
    EXPECT_EQ(Matrix4::identity * t, t);
    // Row 0 of t, (1,0,0,5), times column 3 of the right operand, (1,0,0,1), gives 6.
    EXPECT_EQ((t * Matrix4(1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)).m[0][3], 6.0f); // left times right
}

TEST(SupportServiceContracts, BoxesAndMeshes)
{
    // This library's default box is the origin point, unlike the accumulation start AABB::invalid.
    // Merging (1,2,3)-(4,6,8) into that start yields the merged box itself, with depth 8 - 3 = 5.
    const AABB zero;
    EXPECT_EQ(zero.min.x, 0.0f);
    EXPECT_EQ(zero.max.z, 0.0f);
    EXPECT_EQ(AABB::invalid.min.x, FLT_MAX);
    EXPECT_EQ(AABB::invalid.max.y, -FLT_MAX);
    AABB box = AABB::invalid;
    box.merge(AABB(Vector3(1, 2, 3), Vector3(4, 6, 8)));
    EXPECT_EQ(box.getSize().z, 5.0f);

    Mesh named("Cylinder");
    EXPECT_EQ(named.m_name, "Cylinder");
    EXPECT_TRUE(named.m_vertices.empty() && named.m_normals.empty() && named.m_indices.empty());
    EXPECT_EQ(named.m_aabb.max.x, 0.0f);
    // With no vertices, the recomputed box stays inverted at the accumulation start instead of
    // collapsing to a point.
    named.updateBoundingBox();
    EXPECT_EQ(named.m_aabb.min.x, FLT_MAX); // no vertex: the accumulation's start
    EXPECT_EQ(Vector3::unitZ.z, 1.0f);
    EXPECT_EQ(Math::deg2Rad, 0.017453292f);
}

TEST(SupportServiceContracts, SphereIsClosedWithPolesOnZ)
{
    // Two counts are tried: 2 lies below the expected floor of 4, and 12 lies above it. The floor
    // n gives at least 2n(n-2) triangles, which is 16 for n = 4 and 240 for n = 12.
    for (int count : {2, 12}) {
        SCOPED_TRACE(count);
        std::shared_ptr<Mesh> s = Simple3DObject::makeSphere(2.0f, count, count);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->m_normals.size(), s->m_indices.size() / 3);
        const int n = count < 4 ? 4 : count;
        EXPECT_GE(s->m_indices.size() / 3, static_cast<size_t>(2 * n * (n - 2)));
        s->updateBoundingBox();
        EXPECT_NEAR(s->m_aabb.max.z, 2.0f, 1e-5);
        EXPECT_NEAR(s->m_aabb.min.z, -2.0f, 1e-5);
        // Closure check: each undirected edge must be shared by exactly two triangles, while edges
        // whose two ends are equal are skipped.
        std::map<std::pair<uint32_t, uint32_t>, int> uses;
        for (size_t f = 0; f + 2 < s->m_indices.size(); f += 3)
            for (int k = 0; k < 3; ++k) {
                uint32_t a = s->m_indices[f + k], b = s->m_indices[f + (k + 1) % 3];
                if (a == b) continue;
                ++uses[{std::min(a, b), std::max(a, b)}];
            }
        for (const auto& u : uses) EXPECT_EQ(u.second, 2) << u.first.first << "-" << u.first.second;
    }
}

TEST(SupportServiceContracts, FaceNormalAndRayTriangle)
{
    // The corners run counterclockwise seen from +z, so the unit normal is (0,0,1); two equal
    // corners give the zero vector instead.
    const Vector3 n = Math::calculateFaceNormal(Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(2, 3, 0));
    EXPECT_NEAR(n.z, 1.0f, 1e-6);
    const Vector3 zero = Math::calculateFaceNormal(Vector3(1, 1, 1), Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    // A ray from z = 1 pointing away from the triangle still reports the plane crossing, at
    // parameter -1.
    auto hit = Math::intersects(Ray(Vector3(0.2f, 0.2f, 1), Vector3(0, 0, 1)), a, b, c);
    EXPECT_TRUE(hit.first);
    EXPECT_FLOAT_EQ(hit.second, -1.0f); // behind the origin, reported negative
    hit = Math::intersects(Ray(Vector3(0.2f, 0.2f, 1), Vector3(0, 0, -1)), a, c, b); // other winding
    EXPECT_TRUE(hit.first);
    // A ray parallel to the plane misses, while a ray through corner b hits, so edges and corners
    // count as inside.
    EXPECT_FALSE(Math::intersects(Ray(Vector3(0, 0, 1), Vector3(1, 0, 0)), a, b, c).first);
    EXPECT_TRUE(Math::intersects(Ray(Vector3(1, 0, 1), Vector3(0, 0, -1)), a, b, c).first); // bounds inclusive
}
