// The repair hand-off's GUI side: installing repaired meshes renews every model that
// draws them (their drawing data needs the GL context).
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "MeshModel.h"
#include "ModelManagerImpl.h"
#include "ModelSceneTest.h"
#include "RepairTestMeshes.h"
#include "Scene.h"

using graph::MeshModel;
using graph::Model;
using graph::ModelManagerImpl;

namespace {

class ModelManagerRepairGl : public testutil::ModelSceneTest {};

} // namespace

TEST_F(ModelManagerRepairGl, RepairedModelAndItsDuplicatesBecomeSound)
{
    ModelManagerImpl manager;
    auto model = std::make_shared<MeshModel>(testutil::repairSphere({5, 40, 41}));
    model->setError(graph::_EF_ERROR);
    auto twin = std::make_shared<MeshModel>(*model); // shares the mesh
    twin->setError(graph::_EF_ERROR);
    twin->setErrorEdges({zqmesh::Vector3(0, 0, 0), zqmesh::Vector3(1, 0, 0)});
    scene->addModel(model);
    scene->addModel(twin);
    ASSERT_TRUE(manager.isMeshError(model->m_renderMesh.m_mesh));
    const size_t facesBefore = model->m_renderMesh.m_mesh->m_indices.size() / 3;
    model->m_renderMesh.m_mesh->m_aabb = zqmesh::AABB(); // stale: installing renews it

    ASSERT_EQ(manager.repairMesh({model}, nullptr, nullptr), 0);
    EXPECT_EQ(model->m_renderMesh.m_mesh->m_indices.size() / 3, facesBefore); // not yet installed
    EXPECT_TRUE(manager.updateMesh({model}));
    EXPECT_TRUE(manager.m_repairedMeshes.empty());

    const zqmesh::Mesh& mesh = *model->m_renderMesh.m_mesh;
    EXPECT_EQ(mesh.m_indices.size() / 3, facesBefore + 3);
    EXPECT_EQ(mesh.m_normals.size(), mesh.m_indices.size() / 3);
    for (const auto& m : {model, twin}) {
        EXPECT_EQ(m->getError(), graph::_EF_SOUND);
        EXPECT_FALSE(manager.isMeshError(std::static_pointer_cast<Model>(m)));
        EXPECT_TRUE(m->m_errorEdges.empty());
    }
    EXPECT_FLOAT_EQ(mesh.m_aabb.max.z, 10.0f);
    EXPECT_FLOAT_EQ(mesh.m_aabb.min.z, -10.0f);
}

TEST_F(ModelManagerRepairGl, NothingParkedNothingInstalled)
{
    ModelManagerImpl manager;
    auto model = std::make_shared<MeshModel>(testutil::repairSphere({5}));
    model->setError(graph::_EF_ERROR);
    const std::vector<uint32_t> before = model->m_renderMesh.m_mesh->m_indices;
    EXPECT_TRUE(manager.updateMesh({model, nullptr}));
    EXPECT_EQ(model->m_renderMesh.m_mesh->m_indices, before);
    EXPECT_EQ(model->getError(), graph::_EF_ERROR);

    // A failed repair parks nothing, so a later install keeps the model as it was.
    model->m_renderMesh.m_mesh->m_indices.back() = 5000;
    const std::vector<uint32_t> broken = model->m_renderMesh.m_mesh->m_indices;
    EXPECT_EQ(manager.repairMesh({model}, nullptr, nullptr), 1);
    EXPECT_TRUE(manager.updateMesh({model}));
    EXPECT_EQ(model->m_renderMesh.m_mesh->m_indices, broken);
    EXPECT_EQ(model->getError(), graph::_EF_ERROR);
}

TEST_F(ModelManagerRepairGl, EmptyParkedMeshIsDropped)
{
    ModelManagerImpl manager;
    auto model = std::make_shared<MeshModel>(testutil::repairSphere());
    const std::vector<uint32_t> before = model->m_renderMesh.m_mesh->m_indices;
    manager.m_repairedMeshes[model] = zqmesh::Mesh();
    EXPECT_TRUE(manager.updateMesh({model}));
    EXPECT_TRUE(manager.m_repairedMeshes.empty());
    EXPECT_EQ(model->m_renderMesh.m_mesh->m_indices, before);
}
