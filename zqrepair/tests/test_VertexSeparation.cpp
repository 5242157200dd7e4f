// Non-manifold vertex separation.
#include <cmath>

#include <gtest/gtest.h>

#include "RepairTestUtil.h"

using namespace zqrepair;

namespace {

// Open fans around the origin: each a cone of `faces` faces in fan order, its rim at
// height z (gentle bends between neighbours).
TestMesh fans(const std::vector<float>& heights, int faces = 6)
{
    TestMesh m;
    m.addVertex(0, 0, 0);
    for (size_t h = 0; h < heights.size(); ++h) {
        const float turn = static_cast<float>(h) * 0.4f; // no face of one fan parallel to another's
        std::vector<uint32_t> rim;
        for (int k = 0; k <= faces; ++k) {
            const float a = turn + 0.35f * static_cast<float>(k);
            rim.push_back(m.addVertex(std::cos(a), std::sin(a), heights[h]));
        }
        for (int k = 0; k < faces; ++k) {
            if (heights[h] > 0)
                m.addFace(0, rim[k], rim[k + 1]);
            else
                m.addFace(0, rim[k + 1], rim[k]);
        }
    }
    return m;
}

} // namespace

TEST(RepairVertexSeparation, FansTouchingAtOneVertexGetAVertexEach)
{
    struct Case {
        const char* name;
        std::vector<float> heights;
        size_t newVertices;
    } cases[] = {
        {"one fan", {1.0f}, 0},
        {"two fans", {1.0f, -1.0f}, 1},
        {"three fans", {1.0f, -1.0f, 3.0f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestMesh mesh = fans(c.heights);
        auto m = repairModelOf(mesh);
        EXPECT_EQ(m->removeNonManiflofVertex(), 0);
        EXPECT_EQ(m->m_vertices.size(), mesh.vertexCount() + c.newVertices);
        EXPECT_EQ(m->m_positions.size(), m->m_vertices.size());
        std::string why;
        EXPECT_TRUE(oneFanPerVertex(liveIndices(*m), &why)) << why;
        expectConsistentTopology(*m);
        for (size_t v = mesh.vertexCount(); v < m->m_vertices.size(); ++v) {
            const Vertex* nv = m->m_vertices[v];
            EXPECT_EQ(nv->faceIds.size(), 6u);
            EXPECT_EQ(nv->edgeIds.size(), 7u);
            for (int32_t f : nv->faceIds) EXPECT_TRUE(m->face(f)->hasVertex(nv->id));
            for (int32_t e : nv->edgeIds) {
                const Edge* edge = m->edge(e);
                EXPECT_TRUE(edge->vertexIds[0] == nv->id || edge->vertexIds[1] == nv->id);
                EXPECT_LT(edge->vertexIds[0], edge->vertexIds[1]);
            }
            const Vector3& p = m->m_positions[v];
            EXPECT_NEAR(p.length(), 0.0f, 1e-6);
        }
    }
}

TEST(RepairVertexSeparation, SeparatedEdgesAreFoundByTheirVertexPair)
{
    // After the split a hole at the new vertex must still be found through the pair lookup.
    TestMesh mesh = fans({1.0f, -1.0f});
    auto m = repairModelOf(mesh);
    m->removeNonManiflofVertex();
    const int32_t nv = static_cast<int32_t>(mesh.vertexCount());
    const Vertex* v = m->vertex(nv);
    int found = 0;
    for (int32_t e : v->edgeIds) {
        const Edge* edge = m->edge(e);
        if (edge->faceIds.size() != 1) continue;
        const int32_t other = edge->other(nv);
        if (m->getExistEdge(v->edgeIds, nv, other) == e) ++found;
    }
    EXPECT_EQ(found, 2); // the fan's two rim spokes
}

TEST(RepairVertexSeparation, DeletedFacesTakePartInNoLoop)
{
    TestMesh mesh = fans({1.0f, -1.0f});
    auto m = repairModelOf(mesh);
    // Delete the whole second fan: one loop remains at the centre.
    IdVector gone;
    for (Face* f : m->m_faces)
        if (f->normal.z < 0) {
            f->flags |= FLAG_DELETED;
            gone.push_back(static_cast<uint32_t>(f->id));
        }
    m->updateAdjFaceForDelFace(gone);
    m->removeNonManiflofVertex();
    EXPECT_EQ(m->m_vertices.size(), mesh.vertexCount());
}
