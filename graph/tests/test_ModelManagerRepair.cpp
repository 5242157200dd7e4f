// The repair hand-off's worker side: records in and out of the repair library, and the
// parking of results.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "BindModel.h"
#include "MeshModel.h"
#include "ModelManagerImpl.h"
#include "RepairTestMeshes.h"
#include "SlcModel.h"
#include "core/RepairModel.h"

using graph::MeshModel;
using graph::Model;
using graph::ModelManagerImpl;

namespace {

zqrepair::_s_mesh_data record(std::vector<float> vertices, std::vector<uint32_t> indices)
{
    zqrepair::_s_mesh_data d;
    d.vertices = std::move(vertices);
    d.indices = std::move(indices);
    d.normals.assign(d.indices.size(), 0.5f);
    return d;
}

// Vertex i sits at (i, 0, 0), so that after any renumbering a vertex's x still gives its old
// index. The list is flat, with 3 * n floats.
std::vector<float> numberedVertices(int n)
{
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.insert(v.end(), {static_cast<float>(i), 0.0f, 0.0f});
    return v;
}

} // namespace

TEST(ModelManagerRepair, ResultUsingItsLastVertexKeepsTheVertexList)
{
    zqmesh::Mesh mesh;
    // All five vertices are used here, and the indices are expected back exactly as given.
    // Numbering by first use would have turned 4 into 2, so no renumbering is expected when
    // nothing is unused.
    ASSERT_TRUE(ModelManagerImpl::convertRepairMesh(mesh, record(numberedVertices(5), {0, 1, 4, 1, 2, 3})));
    EXPECT_EQ(mesh.m_vertices.size(), 5u);
    EXPECT_EQ(mesh.m_indices, (std::vector<uint32_t>{0, 1, 4, 1, 2, 3}));
    // Six normal floats come out as two normals, each with every component 0.5.
    ASSERT_EQ(mesh.m_normals.size(), 2u);
    EXPECT_EQ(mesh.m_normals[1].z, 0.5f);
}

TEST(ModelManagerRepair, UnusedVerticesGoAndTheRestAreNumberedByFirstUse)
{
    // Ten vertices, of which 7 and 9 are used by no triangle.
    zqmesh::Mesh mesh;
    // Traced by first use: 8→0, 2→1, 5→2, 0→3, 1→4, 3→5, 4→6, 6→7. Repeats reuse their number,
    // which yields the expected list, and the eight used vertices are 0–6 and 8.
    const std::vector<uint32_t> indices{8, 2, 5, 0, 1, 2, 3, 4, 6, 6, 5, 8};
    ASSERT_TRUE(ModelManagerImpl::convertRepairMesh(mesh, record(numberedVertices(10), indices)));
    ASSERT_EQ(mesh.m_vertices.size(), 8u);
    EXPECT_EQ(mesh.m_indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 1, 5, 6, 7, 7, 2, 0}));
    // Each vertex's x is its old index, so this checks that every corner still points at the same
    // position.
    for (size_t i = 0; i < indices.size(); ++i)
        EXPECT_EQ(mesh.m_vertices[mesh.m_indices[i]].x, static_cast<float>(indices[i])); // same corners
}

TEST(ModelManagerRepair, MalformedResultsAreRefused)
{
    struct Case {
        const char* name;
        zqrepair::_s_mesh_data data;
    };
    // Three floats name one triangle normal, so dropping one leaves the record a normal short.
    zqrepair::_s_mesh_data fewNormals = record(numberedVertices(3), {0, 1, 2});
    fewNormals.normals.pop_back();
    const Case cases[] = {
        {"an index past the vertices", record(numberedVertices(3), {0, 1, 3})},
        {"a partial triangle", record(numberedVertices(3), {0, 1, 2, 1})},
        {"a normal missing", fewNormals},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zqmesh::Mesh mesh;
        EXPECT_FALSE(ModelManagerImpl::convertRepairMesh(mesh, c.data));
        // A refused record is expected to leave the target mesh untouched, with all three lists
        // empty.
        EXPECT_TRUE(mesh.m_vertices.empty());
        EXPECT_TRUE(mesh.m_indices.empty());
        EXPECT_TRUE(mesh.m_normals.empty());
    }
}

TEST(ModelManagerRepair, MeshIsCopiedIntoTheRecord)
{
    ModelManagerImpl manager;
    auto model = std::make_shared<MeshModel>(testutil::repairSphere());
    zqrepair::_s_mesh_data data;
    manager.constructRepairMeshData(data, model);
    const zqmesh::Mesh& mesh = *model->m_renderMesh.m_mesh;
    ASSERT_EQ(data.vertices.size(), mesh.m_vertices.size() * 3);
    // The record holds three floats per vertex, so 3 * 5 + 2 is the z of vertex 5.
    EXPECT_EQ(data.vertices[3 * 5 + 2], mesh.m_vertices[5].z);
    EXPECT_EQ(data.normals.size(), mesh.m_normals.size() * 3);
    EXPECT_EQ(data.indices, mesh.m_indices);
    zqrepair::_s_mesh_data untouched;
    // A null model is expected to leave the record empty.
    manager.constructRepairMeshData(untouched, nullptr);
    EXPECT_TRUE(untouched.vertices.empty());
}

TEST(ModelManagerRepair, GroupsAndSliceModelsAreSkipped)
{
    ModelManagerImpl manager;
    auto member = std::make_shared<MeshModel>(testutil::repairSphere({3}));
    auto group = std::make_shared<graph::BindModel>(std::vector<std::shared_ptr<Model>>{member});
    auto slice = std::make_shared<graph::SlcModel>();
    // The group, the slice model and the null entry are all passed over, and the sphere inside the
    // group is not repaired either. The call returns 0 and parks nothing.
    EXPECT_EQ(manager.repairMesh({group, slice, nullptr}, nullptr, nullptr), 0);
    EXPECT_TRUE(manager.m_repairedMeshes.empty());
}

TEST(ModelManagerRepair, FailedRepairParksNothing)
{
    ModelManagerImpl manager;
    auto good = std::make_shared<MeshModel>(testutil::repairSphere({3}));
    auto broken = std::make_shared<MeshModel>(testutil::repairSphere());
    // The last index now points far past the vertex list. The call is expected to return 1, and
    // only the good model is parked.
    broken->m_renderMesh.m_mesh->m_indices.back() = 9999; // the repair cannot build it
    EXPECT_EQ(manager.repairMesh({good, broken}, nullptr, nullptr), 1);
    EXPECT_EQ(manager.m_repairedMeshes.size(), 1u);
    EXPECT_EQ(manager.m_repairedMeshes.count(good), 1u);
}

TEST(ModelManagerRepair, SecondRepairReplacesTheParkedResultAndEachReportsProgress)
{
    ModelManagerImpl manager;
    auto model = std::make_shared<MeshModel>(testutil::repairSphere({3}));
    std::vector<int> percents;
    // Progress callback: it receives a percent and the user pointer, which here is &percents.
    auto log = [](int percent, void* user) { static_cast<std::vector<int>*>(user)->push_back(percent); };
    ASSERT_EQ(manager.repairMesh({model}, log, &percents), 0);
    const float firstX = manager.m_repairedMeshes[model].m_vertices[0].x;
    // Each vertex is shifted by 100 along x so that the second repair's result can be told from
    // the first.
    for (zqmesh::Vector3& v : model->m_renderMesh.m_mesh->m_vertices) v.x += 100.0f;
    // The same model is listed twice. Only one entry stays parked, holding the latest result. Each
    // repair reports its own 10…60, 100 run, which makes three runs over the two calls.
    ASSERT_EQ(manager.repairMesh({model, model}, log, &percents), 0);
    ASSERT_EQ(manager.m_repairedMeshes.size(), 1u);
    EXPECT_EQ(manager.m_repairedMeshes[model].m_vertices[0].x, firstX + 100.0f);
    const std::vector<int> once{10, 20, 30, 40, 50, 60, 100};
    std::vector<int> expected;
    for (int run = 0; run < 3; ++run) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(percents, expected);
}
