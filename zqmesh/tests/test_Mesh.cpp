/*
 * Tests Mesh as a plain data holder: its empty state, per-triangle normals, moves driven by the
 * stored box, triangle access, clear, and when the destroy callback runs. The quad helper
 * refreshes normals and box before returning. centerMesh and platformMesh read m_aabb as stored,
 * so a box that is not refreshed after editing vertices moves the mesh by the wrong amount.
 */
#include <cfloat>
#include <vector>

#include <gtest/gtest.h>

#include "zqmesh.h"

using namespace zqmesh;

namespace {
// Spans z from -3 to 7, so platformMesh lifts it by 3 and centring then shifts by the box centre.
std::shared_ptr<Mesh> quad()
{
    auto m = std::make_shared<Mesh>("quad");
    m->m_vertices = {{0, 0, -3}, {2, 0, -3}, {2, 2, 7}, {0, 2, 7}};
    m->m_indices = {0, 1, 2, 0, 2, 3};
    m->generateNormal();
    m->updateBoundingBox();
    return m;
}

std::vector<const Mesh*> g_destroyed;
size_t g_vertexCountAtDestroy = 0;
// Records the vertex count at call time, which shows the vertices are still present when the
// callback runs.
void recordDestroy(Mesh* m)
{
    g_destroyed.push_back(m);
    g_vertexCountAtDestroy = m->m_vertices.size();
}
} // namespace

TEST(Mesh, NewMeshIsEmpty)
{
    Mesh m;
    EXPECT_FALSE(m.isValid());
    EXPECT_EQ(m.m_aabb.min, Vector3::zero);
    EXPECT_EQ(m.m_aabb.max, Vector3::zero);
    EXPECT_EQ(m.m_maxPlane.normal, Vector3::zero);
    EXPECT_EQ(m.m_maxPlane.d, 0.0f);
    // With no vertices the refreshed box stays inverted (min FLT_MAX, max -FLT_MAX) instead of the
    // zero box a new mesh starts with.
    m.updateBoundingBox();
    EXPECT_EQ(m.m_aabb.min.x, FLT_MAX);
    EXPECT_EQ(m.m_aabb.max.x, -FLT_MAX);
}

TEST(Mesh, GenerateNormalUsesWholeTriangles)
{
    Mesh m;
    m.m_vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 2}, {3, 3, 3}};
    // Seven indices make two whole triangles plus one leftover index, which gets no normal; the
    // second triangle's reversed winding gives -Z.
    m.m_indices = {0, 1, 2, 0, 2, 1, 4};
    m.generateNormal();
    ASSERT_EQ(m.m_normals.size(), 2u);
    EXPECT_EQ(m.m_normals[0], Vector3::unitZ);
    EXPECT_EQ(m.m_normals[1], Vector3::negativeUnitZ);
    m.m_indices = {0, 3, 4};  // collinear corners
    m.generateNormal();
    ASSERT_EQ(m.m_normals.size(), 1u);
    EXPECT_EQ(m.m_normals[0], Vector3::zero);
    m.m_indices = {0, 1};
    m.generateNormal();
    EXPECT_TRUE(m.m_normals.empty());
}

TEST(Mesh, CenterAndPlatform)
{
    auto m = quad();
    m->platformMesh();
    EXPECT_EQ(m->m_aabb.min.z, 0.0f);
    EXPECT_EQ(m->m_aabb.max.z, 10.0f);
    EXPECT_EQ(m->m_vertices[2].z, 10.0f);
    m->centerMesh();
    EXPECT_EQ(m->m_aabb.getCenter(), Vector3::zero);
    m->updateBoundingBox();
    EXPECT_EQ(m->m_aabb.getCenter(), Vector3::zero);

    // A stale box moves the mesh by the stale centre.
    auto stale = quad();
    // The stale centre is (1, 1, 1), so vertex 0 at (0, 0, -3) moves to (-1, -1, -4).
    stale->m_aabb = AABB(Vector3(0, 0, 0), Vector3(2, 2, 2));
    stale->centerMesh();
    EXPECT_EQ(stale->m_vertices[0], Vector3(-1, -1, -4));
}

TEST(Mesh, TrianglesAndClear)
{
    auto m = quad();
    Triangle t = m->getTriangle(1);
    EXPECT_EQ(t.getVertex(2), Vector3(0, 2, 7));
    EXPECT_EQ(t.normal, m->m_normals[1]);
    Vector3 a, b, c;
    m->getTriangle(0, a, b, c);
    EXPECT_EQ(b, Vector3(2, 0, -3));

    m->setMaxPlane(Vector3::unitZ, 3.0f);
    // clear releases vertex storage (capacity 0) but keeps the name, box and max plane.
    m->clear();
    EXPECT_FALSE(m->isValid());
    EXPECT_EQ(m->m_vertices.capacity(), 0u);
    EXPECT_EQ(m->m_name, "quad");
    EXPECT_EQ(m->m_aabb.max.z, 7.0f);
    EXPECT_EQ(m->m_maxPlane.d, 3.0f);
}

TEST(Mesh, DestroyCallbackRunsOnceBeforeDataIsReleased)
{
    g_destroyed.clear();
    Mesh* raw = nullptr;
    {
        auto m = quad();
        raw = m.get();
        m->m_drawBuffers = {7};
        m->setDestoryCB(&recordDestroy);
        // A copy owns no draw buffers, so it must not run the callback.
        Mesh copy(*m);
        EXPECT_TRUE(copy.m_drawBuffers.empty());
        EXPECT_EQ(copy.m_destroyCB, nullptr);
        EXPECT_EQ(copy.m_vertices.size(), 4u);
    }
    // Only the original ran the callback, once, at the end of the block, with its 4 vertices still
    // in place.
    ASSERT_EQ(g_destroyed.size(), 1u);
    EXPECT_EQ(g_destroyed[0], raw);
    EXPECT_EQ(g_vertexCountAtDestroy, 4u);
}
