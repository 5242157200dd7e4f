/*
 * Helpers for repair tests. They build a ModelRepairData straight from a test mesh, list the live
 * faces as an index list for comparing results, and check with gtest assertions that faces, edges
 * and vertices reference one another consistently.
 */
#ifndef ZQREPAIR_TESTS_REPAIRTESTUTIL_H
#define ZQREPAIR_TESTS_REPAIRTESTUTIL_H

#include <memory>
#include <vector>

#include "TestMeshes.h"
#include "core/ModelRepairData.h"
#include "core/RepairModel.h"

// The repair model of a test mesh.
inline std::unique_ptr<zqrepair::ModelRepairData> repairModelOf(const TestMesh& mesh)
{
    // The unique_ptr owns the model, so each test frees it on scope exit.
    return std::unique_ptr<zqrepair::ModelRepairData>(new zqrepair::ModelRepairData(mesh.record()));
}

// The live faces of a model as an index list, in face order.
inline std::vector<uint32_t> liveIndices(const zqrepair::ModelRepairData& m)
{
    // Deleted faces are skipped, so the list has three entries for each live face.
    std::vector<uint32_t> out;
    for (const zqrepair::Face* f : m.m_faces)
        if (!f->deleted())
            for (int k = 0; k < 3; ++k) out.push_back(static_cast<uint32_t>(f->vertexIds[k]));
    return out;
}

// Checks the record invariants every stage relies on.
inline void expectConsistentTopology(const zqrepair::ModelRepairData& m)
{
    using namespace zqrepair;
    for (size_t i = 0; i < m.m_faces.size(); ++i) {
        const Face* f = m.m_faces[i];
        // ASSERT_EQ returns from this helper only. A face whose id differs from its index stops
        // the rest of the checks.
        ASSERT_EQ(f->id, static_cast<int32_t>(i));
        if (f->deleted()) continue;
        for (int k = 0; k < 3; ++k) {
            const Edge* e = m.edge(f->edgeIds[k]);
            // Edge k joins corners k and k+1, with the third edge wrapping back to corner 0. Its
            // stored vertex pair is ordered lowest id first.
            const int32_t a = f->vertexIds[k], b = f->vertexIds[(k + 1) % 3];
            EXPECT_EQ(e->vertexIds[0], std::min(a, b));
            EXPECT_EQ(e->vertexIds[1], std::max(a, b));
            EXPECT_TRUE(e->faceIds.contains(f->id));
            EXPECT_TRUE(m.vertex(a)->faceIds.contains(f->id));
            EXPECT_TRUE(m.vertex(a)->edgeIds.contains(e->id));
            // Every other face on one of this face's edges must appear among its adjacent faces.
            for (int32_t g : e->faceIds) {
                if (g == f->id) continue;
                EXPECT_TRUE(f->adjFaceIds.contains(g));
            }
        }
    }
    for (size_t i = 0; i < m.m_edges.size(); ++i) EXPECT_EQ(m.m_edges[i]->id, static_cast<int32_t>(i));
    for (size_t i = 0; i < m.m_vertices.size(); ++i) EXPECT_EQ(m.m_vertices[i]->id, static_cast<int32_t>(i));
}

#endif
