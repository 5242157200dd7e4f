// The mesh repair hand-off: repairs on the worker thread, installs on the GUI thread.
#include <unordered_map>
#include <utility>

#include "BindModel.h"
#include "ExceptionGuard.h"
#include "MeshModel.h"
#include "ModelFunc.h"
#include "ModelManagerImpl.h"
#include "Scene.h"
#include "Singleton.h"
#include "core/RepairModel.h"
#include "Log.h"

namespace graph {

namespace {

// Every mesh model of the scene, members of bound groups included.
void collectMeshModels(const std::vector<std::shared_ptr<Model>>& models, std::vector<std::shared_ptr<MeshModel>>& out)
{
    for (const std::shared_ptr<Model>& model : models) {
        if (std::shared_ptr<MeshModel> mesh = ModelFunc::modelToMeshModel(model)) {
            out.push_back(mesh);
        } else if (auto group = std::dynamic_pointer_cast<BindModel>(model)) {
            collectMeshModels(group->models(), out);
        }
    }
}

} // namespace

void ModelManagerImpl::constructRepairMeshData(zqrepair::_s_mesh_data& data, const std::shared_ptr<MeshModel>& model)
{
    if (!model || !model->m_renderMesh.m_mesh) return;
    const zqmesh::Mesh& mesh = *model->m_renderMesh.m_mesh;
    data.vertices.resize(mesh.m_vertices.size() * 3);
    for (size_t i = 0; i < mesh.m_vertices.size(); ++i) {
        data.vertices[3 * i] = mesh.m_vertices[i].x;
        data.vertices[3 * i + 1] = mesh.m_vertices[i].y;
        data.vertices[3 * i + 2] = mesh.m_vertices[i].z;
    }
    data.normals.resize(mesh.m_normals.size() * 3);
    for (size_t i = 0; i < mesh.m_normals.size(); ++i) {
        data.normals[3 * i] = mesh.m_normals[i].x;
        data.normals[3 * i + 1] = mesh.m_normals[i].y;
        data.normals[3 * i + 2] = mesh.m_normals[i].z;
    }
    data.indices = mesh.m_indices;
}

bool ModelManagerImpl::convertRepairMesh(zqmesh::Mesh& mesh, const zqrepair::_s_mesh_data& data)
{
    const size_t n = data.vertices.size() / 3;
    // A record that would draw past its vertices or lose the face-normal pairing is not
    // installed, whoever made it.
    if (data.indices.size() % 3 != 0 || data.normals.size() != data.indices.size()) return false;
    uint32_t largest = 0;
    for (uint32_t index : data.indices) {
        if (index >= n) return false;
        if (index > largest) largest = index;
    }

    mesh.m_normals.reserve(data.normals.size() / 3);
    for (size_t i = 0; i + 2 < data.normals.size(); i += 3)
        mesh.m_normals.emplace_back(data.normals[i], data.normals[i + 1], data.normals[i + 2]);

    if (n > 0 && largest == n - 1) {
        mesh.m_indices = data.indices;
        mesh.m_vertices.reserve(n);
        for (size_t i = 0; i < n; ++i)
            mesh.m_vertices.emplace_back(data.vertices[3 * i], data.vertices[3 * i + 1], data.vertices[3 * i + 2]);
        return true;
    }
    // Keep only the vertices in use, numbered in the order the triangles first use them.
    mesh.m_vertices.reserve(n);
    std::unordered_map<uint32_t, uint32_t> renumbered;
    renumbered.max_load_factor(1.0f);
    renumbered.reserve(n);
    mesh.m_indices.resize(data.indices.size());
    for (size_t i = 0; i < data.indices.size(); ++i) {
        const uint32_t k = data.indices[i];
        const auto found = renumbered.find(k);
        if (found != renumbered.end()) {
            mesh.m_indices[i] = found->second;
            continue;
        }
        const uint32_t next = static_cast<uint32_t>(mesh.m_vertices.size());
        renumbered.emplace(k, next);
        mesh.m_indices[i] = next;
        mesh.m_vertices.emplace_back(data.vertices[3 * k], data.vertices[3 * k + 1], data.vertices[3 * k + 2]);
    }
    return true;
}

int ModelManagerImpl::repairMesh(const std::vector<std::shared_ptr<Model>>& models, void (*progress)(int, void*),
                                 void* userData)
{
    zqmesh::logText("Repair Mesh\n");
    int result = 0;
    zqrepair::_s_mesh_data output; // one record for every model of the run
    for (const std::shared_ptr<Model>& entry : models) {
        std::shared_ptr<MeshModel> model = ModelFunc::modelToMeshModel(entry);
        if (!model) continue; // bound groups and slice models
        bool failed = false;
        const int code = runGuarded(
            [&]() -> int {
                zqrepair::_s_mesh_data input;
                constructRepairMeshData(input, model);
                zqrepair::RepairModel repair(input);
                input = zqrepair::_s_mesh_data(); // the repair model keeps its own copies
                // A failed repair leaves the record as the previous model left it: nothing of
                // it is this model's mesh, so nothing is parked. Nor when the repair would
                // leave no face: the model stays as it was.
                const int repaired = repair.repairAuto(output, progress, userData);
                if (repaired == 1) {
                    zqmesh::logText("Repair Model Unchanged: nothing would be left\n");
                    return 0;
                }
                if (repaired != 0) {
                    zqmesh::logText("Repair Model Fail\n");
                    failed = true;
                    return 0;
                }
                // What is left goes to the log; the model's flag is renewed from the
                // installed mesh itself (updateMesh).
                const zqrepair::RepairReport& report = repair.report();
                if (!report.sound())
                    zqmesh::logText("Repair Model Incomplete (%s): %u boundary edges, %u edges of three or more "
                                    "faces, %u edges whose faces disagree in orientation, %u pieces with no "
                                    "consistent orientation\n",
                                    model->fullName().c_str(), report.after.boundary, report.after.manyFaces,
                                    report.after.disagreeing, report.nonOrientablePieces);
                zqmesh::Mesh mesh;
                if (!convertRepairMesh(mesh, output)) {
                    zqmesh::logText("Repair Model Fail\n");
                    failed = true;
                    return 0;
                }
                m_repairedMeshes[model] = std::move(mesh);
                return 0;
            },
            "Exception: %s\n");
        if (code != 0) {
            result = code;
            break;
        }
        if (failed) result = 1;
    }
    zqmesh::logText("End repair Mesh\n");
    return result;
}

bool ModelManagerImpl::updateMesh(const std::vector<std::shared_ptr<Model>>& models)
{
    for (const std::shared_ptr<Model>& entry : models) {
        if (!entry) continue;
        std::shared_ptr<MeshModel> model = ModelFunc::modelToMeshModel(entry);
        const auto parked = model ? m_repairedMeshes.find(model) : m_repairedMeshes.end();
        if (parked == m_repairedMeshes.end()) continue;
        zqmesh::Mesh& repaired = parked->second;
        std::shared_ptr<zqmesh::Mesh> mesh = model->m_renderMesh.m_mesh;
        if (mesh && !repaired.m_vertices.empty() && !repaired.m_indices.empty()) {
            mesh->m_vertices.swap(repaired.m_vertices);
            mesh->m_indices.swap(repaired.m_indices);
            mesh->m_normals.swap(repaired.m_normals);
            // Duplicates and 3MF instances draw the same mesh: all of them are renewed.
            std::vector<std::shared_ptr<MeshModel>> holders{model};
            std::vector<std::shared_ptr<MeshModel>> sceneModels;
            collectMeshModels(Singleton<Scene>::instance()->getModels(), sceneModels);
            for (const std::shared_ptr<MeshModel>& other : sceneModels)
                if (other != model && other->m_renderMesh.m_mesh == mesh) holders.push_back(other);
            const bool error = isMeshError(mesh);
            for (const std::shared_ptr<MeshModel>& holder : holders) {
                holder->updateMesh();
                holder->setError(error ? _EF_ERROR : _EF_SOUND);
                holder->clearErrorEdges();
            }
        }
        m_repairedMeshes.erase(parked);
    }
    return true;
}

} // namespace graph
