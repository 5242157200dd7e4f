// Template shapes and the render pieces placed from them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SupportGenerator.h"
#include "SupportMesh.h"
#include "SupportRenderMesh.h"
#include "SupportSingleton.h"
#include "base/Mesh.h"

using support::SupportMesh;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

// Checks each coordinate separately within an absolute tolerance, 1e-5 unless one is given.
void expectPoint(const Vector3& expected, const Vector3& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Returns the largest distance from the z axis among vertices whose z equals z exactly, or 0 if
// there are none. Exact comparison works for rings built at z 0 and 1.
float ringRadius(const zqmesh::Mesh& mesh, float z)
{
    float r = 0.0f;
    for (const Vector3& v : mesh.m_vertices)
        if (v.z == z)
            r = std::max(r, std::sqrt(v.x * v.x + v.y * v.y));
    return r;
}

class Shapes : public ::testing::Test {
protected:
    SupportMesh shapes;
};

TEST_F(Shapes, CircularShapesHaveCapsRingsAndOutwardSides)
{
    // Per the cases below, the cylinder radius is 1.0, the tip cone's narrow end 0.3 and the base
    // cone's wide end 1.8, with 16 segments.
    shapes.initialize(support::Tree, 1.0f, 0.3f, 0.4f, 1.8f, 16);
    const auto cylinder = shapes.getData(support::Cylinder);
    ASSERT_TRUE(cylinder);
    EXPECT_EQ(cylinder->m_name, "Cylinder");
    // Two rings of 16 plus two centres give 34 vertices. Vertex 0 is the top centre, 1 to 16 the
    // top ring, 17 the bottom centre and 18 to 33 the bottom ring. The 64 triangles are 16 per cap
    // and 32 on the side, with one normal each.
    ASSERT_EQ(cylinder->m_vertices.size(), 34u);
    EXPECT_EQ(cylinder->m_indices.size(), 3u * 64u);
    EXPECT_EQ(cylinder->m_normals.size(), 64u);
    expectPoint(Vector3(1, 0, 1), cylinder->m_vertices[1]);
    expectPoint(Vector3(1, 0, 0), cylinder->m_vertices[18]);
    expectPoint(Vector3(0, 0, 1), cylinder->m_vertices[0]);
    expectPoint(Vector3(0, 0, 0), cylinder->m_vertices[17]);
    for (uint32_t i : cylinder->m_indices)
        ASSERT_LT(i, cylinder->m_vertices.size());
    // Caps face up and down; each side normal points away from the axis.
    EXPECT_EQ(cylinder->m_normals[0].z, 1.0f);
    // Normals 0 to 15 belong to the top cap and 16 to 31 to the bottom cap.
    EXPECT_EQ(cylinder->m_normals[16].z, -1.0f);
    // For side triangles 32 to 63, a positive dot product of the normal with a corner's XY
    // position means the normal faces away from the axis.
    for (size_t t = 32; t < 64; ++t) {
        const Vector3 corner = cylinder->m_vertices[cylinder->m_indices[3 * t]];
        EXPECT_GT(cylinder->m_normals[t].x * corner.x + cylinder->m_normals[t].y * corner.y, 0.0f) << t;
        EXPECT_NEAR(cylinder->m_normals[t].length(), 1.0f, 1e-5f);
    }

    struct Case {
        support::SupportDateType index;
        const char* name;
        float top, bottom;
    } cases[] = {
        {support::FrustumConeTip, "FrustumConeTip", 0.3f, 1.0f},
        {support::Cylinder, "Cylinder", 1.0f, 1.0f},
        {support::FrustumConeBase, "FrustumConeBase", 1.0f, 1.8f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto mesh = shapes.getData(k.index);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->m_name, k.name);
        EXPECT_NEAR(ringRadius(*mesh, 1.0f), k.top, 1e-5f);
        EXPECT_NEAR(ringRadius(*mesh, 0.0f), k.bottom, 1e-5f);
        // Every circular template reaches z = 1 at its top.
        EXPECT_NEAR(mesh->m_aabb.max.z, 1.0f, 1e-6f);
    }
    ASSERT_TRUE(shapes.getData(support::Sphere));
    // Building the circular shapes creates a sphere but leaves the cuboid unbuilt.
    EXPECT_FALSE(shapes.getData(support::Cuboid));
}

TEST_F(Shapes, SizesWithinToleranceKeepTheShapes)
{
    shapes.initialize(support::Tree, 1.0f, 0.3f, 0.4f, 1.8f, 16);
    shapes.initialize(1.0f);
    const auto cone = shapes.getData(support::FrustumConeTip);
    const auto cuboid = shapes.getData(support::Cuboid);

    // A tip size 0.0005 off keeps the same cone object, yet the type still switches to Pillar.
    shapes.initialize(support::Pillar, 1.0f, 0.3005f, 0.4f, 1.8f, 16);
    EXPECT_EQ(shapes.getData(support::FrustumConeTip), cone);
    EXPECT_EQ(shapes.m_type, support::Pillar);

    // A difference of 0.002 rebuilds the circular shapes as new objects.
    shapes.initialize(support::Tree, 1.0f, 0.302f, 0.4f, 1.8f, 16);
    EXPECT_NE(shapes.getData(support::FrustumConeTip), cone);
    EXPECT_NE(shapes.getData(support::Cylinder), nullptr);
    EXPECT_EQ(shapes.getData(support::Cuboid), cuboid) << "the cuboid is not rebuilt with the circles";
    // The earlier shared pointer still holds the 34-vertex mesh after the rebuild.
    EXPECT_EQ(cone->m_vertices.size(), 34u) << "pieces holding the old shape keep it whole";

    EXPECT_FALSE(shapes.needUpdateCuboid(1.0005f));
    // The sizes match the current shapes, so only the segment count of 12 differs here.
    EXPECT_TRUE(shapes.needUpdate(1.0f, 0.302f, 0.4f, 1.8f, 12));
    // Clears both the circular shapes and the cuboid.
    shapes.destory();
    EXPECT_FALSE(shapes.getData(support::Cylinder));
    EXPECT_FALSE(shapes.getData(support::Cuboid));
}

// Sizes that never differ from the empty cache's (0, or NaN, which equals nothing) still
// give shapes: a piece is never handed out without its template.
TEST_F(Shapes, AnEmptyCacheBuildsShapesWhateverTheSizes)
{
    const float nan = std::nanf("");
    for (float size : {0.0f, nan}) {
        SCOPED_TRACE(size);
        shapes.destory();
        shapes.initialize(size);
        EXPECT_TRUE(shapes.getData(support::Cuboid));
        shapes.destory();
        // This also passes 0 segments, so the low-segment fallback must cope with degenerate sizes
        // too.
        shapes.initialize(support::Tree, size, size, size, size, 0);
        for (auto index : {support::FrustumConeTip, support::Cylinder, support::FrustumConeBase, support::Sphere})
            EXPECT_TRUE(shapes.getData(index)) << index;
    }
}

TEST_F(Shapes, SegmentCountsBelowThreeBuildTriangularShapes)
{
    for (int segments : {2, 1, 0, -5}) {
        SCOPED_TRACE(segments);
        shapes.destory();
        shapes.initialize(support::Tree, 1.0f, 0.3f, 0.4f, 1.8f, segments);
        for (auto index : {support::FrustumConeTip, support::Cylinder, support::FrustumConeBase}) {
            const auto mesh = shapes.getData(index);
            ASSERT_TRUE(mesh);
            // Below three segments each shape is built with 3: two rings of 3 plus two centres
            // gives 8 vertices. 3 + 3 + 6 = 12 triangles gives 36 indices.
            EXPECT_EQ(mesh->m_vertices.size(), 8u);
            EXPECT_EQ(mesh->m_indices.size(), 36u);
            for (uint32_t i : mesh->m_indices)
                ASSERT_LT(i, mesh->m_vertices.size());
            for (const Vector3& v : mesh->m_vertices)
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        }
    }
}

TEST_F(Shapes, CuboidSpansItsHalfSizeAndUnitHeight)
{
    // A half size of 1.0 gives a cuboid spanning x and y from -1 to 1, with z from 0 to 1.
    // Building it also sets the type to Line.
    shapes.initialize(1.0f);
    const auto cuboid = shapes.getData(support::Cuboid);
    ASSERT_TRUE(cuboid);
    EXPECT_EQ(cuboid->m_name, "Cuboid");
    EXPECT_EQ(shapes.m_type, support::Line);
    expectPoint(Vector3(-1, -1, 0), cuboid->m_aabb.min);
    expectPoint(Vector3(1, 1, 1), cuboid->m_aabb.max);
    ASSERT_EQ(cuboid->m_normals.size(), 12u);
    // Each stored normal agrees with its triangle's winding.
    for (size_t t = 0; t < 12; ++t) {
        const Vector3 a = cuboid->m_vertices[cuboid->m_indices[3 * t]];
        const Vector3 b = cuboid->m_vertices[cuboid->m_indices[3 * t + 1]];
        const Vector3 c = cuboid->m_vertices[cuboid->m_indices[3 * t + 2]];
        // The edge cross product follows the vertex winding, so a positive dot product puts the
        // stored normal on the same side.
        const Vector3 n = (b - a).crossProduct(c - a);
        EXPECT_GT(n.x * cuboid->m_normals[t].x + n.y * cuboid->m_normals[t].y + n.z * cuboid->m_normals[t].z, 0.0f)
            << t;
    }
}

// Render pieces.

support::SupportData line(std::vector<Vector3> points, bool top, bool bottom)
{
    // Builds a support line from points, with its top and bottom contact flags as given.
    support::SupportData d;
    d.points = std::move(points);
    d.topContact = top;
    d.bottomContact = bottom;
    return d;
}

support::SupportParam treeParam(bool spheres)
{
    // Each size is twice the matching value that Pieces::SetUp passes to initialize.
    support::SupportParam p;
    p.postSize = 2.0f;
    p.tipSize = 0.6f;
    p.sphereSize = 0.8f;
    p.baseSize = 3.6f;
    p.sphereContacts = spheres;
    return p;
}

class Pieces : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both overloads are called so that every template, circular and cuboid, exists before a
        // piece refers to it.
        shapes.initialize(support::Tree, 1.0f, 0.3f, 0.4f, 1.8f, 16);
        shapes.initialize(1.0f);
    }
    support::SupportDateType shapeOf(const std::shared_ptr<zqmesh::Mesh>& mesh) const
    {
        // Maps a piece back to its template by pointer identity, so a copied mesh would not match.
        for (int i = 0; i < SupportMesh::kShapeCount; ++i)
            if (shapes.m_shapes[i] == mesh)
                return static_cast<support::SupportDateType>(i);
        ADD_FAILURE() << "not a template";
        // A placeholder so the failing lookup still returns a value.
        return support::Cuboid;
    }
    SupportMesh shapes;
};

TEST_F(Pieces, TwoPointTipConeMapsTemplateEndsToTheLine)
{
    // The line runs from z 5 down to 0 and has only a top contact, so it yields one tip cone.
    const auto pieces = support::getTreeMeshInfo(shapes, line({{0, 0, 5}, {0, 0, 0}}, true, false),
                                                 treeParam(false), Vector3(0, 0, -1));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(shapeOf(pieces[0].first), support::FrustumConeTip);
    expectPoint(Vector3(0, 0, 0), pieces[0].second * Vector3(0, 0, 0));
    // Template z = 0 lands on the lower point and z = 1 on the upper contact. The unchanged X
    // offset shows the radius is not scaled.
    expectPoint(Vector3(0, 0, 5), pieces[0].second * Vector3(0, 0, 1));
    expectPoint(Vector3(1, 0, 0), pieces[0].second * Vector3(1, 0, 0));  // radii are kept
}

TEST_F(Pieces, SlantedSegmentIsShearedNotRotated)
{
    // The origin maps to the second argument and (0, 0, 1) to the first, while (1, 0, 1) keeps its
    // X offset of 1 from the top point, so the template is sheared, not rotated.
    const Matrix4 m = support::makeTransformMatrix(Vector3(3, 4, 10), Vector3(1, 1, 2), false);
    expectPoint(Vector3(1, 1, 2), m * Vector3(0, 0, 0));
    expectPoint(Vector3(3, 4, 10), m * Vector3(0, 0, 1));
    expectPoint(Vector3(4, 4, 10), m * Vector3(1, 0, 1));
    // Both ends at z = 2 give no height to divide by, yet the matrix must stay finite.
    const Matrix4 flat = support::makeTransformMatrix(Vector3(0, 0, 2), Vector3(1, 0, 2), false);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            ASSERT_TRUE(std::isfinite(flat.m[r][c]));
    expectPoint(Vector3(0, 0, 2), flat * Vector3(0, 0, 1), 1e-4f);
}

TEST_F(Pieces, LastPieceDependsOnWhereTheBottomStands)
{
    struct Case {
        const char* what;
        float lastZ;
        bool bottom;
        support::SupportDateType last;
        bool flipped;
    } cases[] = {
        {"foot on the plate", 0.0f, true, support::FrustumConeBase, false},
        {"tip on the model", 2.0f, true, support::FrustumConeTip, true},
        {"no bottom contact", 2.0f, false, support::Cylinder, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto pieces = support::getTreeMeshInfo(
            shapes, line({{0, 0, 12}, {0, 0, 9}, {0, 0, 5}, {0, 0, k.lastZ}}, true, k.bottom),
            treeParam(false), Vector3(0, 0, -1));
        // Four points make three segments: a tip cone at the top, a cylinder in the middle, and a
        // last piece chosen per case.
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(shapeOf(pieces[0].first), support::FrustumConeTip);
        EXPECT_EQ(shapeOf(pieces[1].first), support::Cylinder);
        EXPECT_EQ(shapeOf(pieces[2].first), k.last);
        // A flipped tip cone has its narrow end (template top) on the last point.
        const Vector3 narrowEnd = pieces[2].second * Vector3(0, 0, k.flipped ? 1.0f : 0.0f);
        expectPoint(Vector3(0, 0, k.lastZ), narrowEnd);
    }
}

TEST_F(Pieces, SphereContactsSitOnTheContactsAndMoveTheConeEnds)
{
    const auto pieces = support::getTreeMeshInfo(shapes, line({{0, 0, 5}, {0, 0, 0.2f}}, true, true),
                                                 treeParam(true), Vector3(0, 0, -1));
    ASSERT_EQ(pieces.size(), 3u);
    // With sphere size 0.8 and tip size 0.6, c = 0.25 * sqrt(0.28), about 0.132.
    const float c = 0.25f * std::sqrt(0.8f * 0.8f - 0.6f * 0.6f);
    EXPECT_EQ(shapeOf(pieces[0].first), support::Sphere);
    expectPoint(Vector3(0, 0, 5), pieces[0].second * Vector3(0, 0, 0));
    EXPECT_EQ(shapeOf(pieces[1].first), support::Sphere);
    // The bottom contact at z 0.2 is lifted to 0.4, half the sphere size.
    expectPoint(Vector3(0, 0, 0.4f), pieces[1].second * Vector3(0, 0, 0));  // raised to the sphere radius
    // The bottom stands on the model: the cone is flipped, its wide end moved
    // down from the top sphere by c, its narrow end at the bottom sphere's centre.
    EXPECT_EQ(shapeOf(pieces[2].first), support::FrustumConeTip);
    expectPoint(Vector3(0, 0, 5 - c), pieces[2].second * Vector3(0, 0, 0));
    expectPoint(Vector3(0, 0, 0.4f), pieces[2].second * Vector3(0, 0, 1));
}

TEST_F(Pieces, TooFewPointsGiveNoPieceInEitherForm)
{
    for (size_t n : {0u, 1u}) {
        SCOPED_TRACE(n);
        const auto d = line(std::vector<Vector3>(n, Vector3(1, 2, 3)), true, true);
        EXPECT_TRUE(support::getTreeMeshInfo(shapes, d, treeParam(true), Vector3(0, 0, -1)).empty());
        EXPECT_TRUE(support::getLineMeshInfo(shapes, d).empty());
    }
    // The three-point line still yields a single cuboid piece, even though its third point is off
    // the first segment's axis.
    const auto one = support::getLineMeshInfo(shapes, line({{1, 1, 4}, {1, 1, 0}, {9, 9, 9}}, false, false));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(shapeOf(one[0].first), support::Cuboid);
}

TEST(SupportMeshInfo, SameInputGivesSamePiecesFromTheSharedTemplates)
{
    support::SupportParam param = treeParam(false);
    const auto d = line({{0, 0, 8}, {0, 0, 4}, {0, 0, 0}}, true, true);
    support::SupportGenerator generator;
    // Two calls on the same input must return the same template pointers and bit-identical
    // matrices.
    const auto first = generator.getSupportMeshInfo(d, param);
    const auto second = generator.getSupportMeshInfo(d, param);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].first, second[i].first) << "one shared template mesh";
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(first[i].second.m[r][c], second[i].second.m[r][c]);
    }
    param.type = support::Line;
    const auto cuboid = generator.getSupportMeshInfo(d, param);
    ASSERT_EQ(cuboid.size(), 1u);
    EXPECT_EQ(cuboid[0].first->m_name, "Cuboid");
    // With postSize 2 the cuboid template spans up to x = 1.
    EXPECT_NEAR(cuboid[0].first->m_aabb.max.x, 1.0f, 1e-6f);
}

}  // namespace
