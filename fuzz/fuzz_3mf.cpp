// 3MF reader (lib3mf behind the adapter, with the copy that drops entries naming missing
// parts): any input must fail with a result code or give models over well-formed meshes;
// whatever the writer can take unfiltered must save and load back as the same number of
// models.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "FuzzFile.h"
#include "ManifoldCheck.h"
#include "MeshModel.h"
#include "_3mfParser.h"
#include "base/Mesh.h"

namespace {

bool wellFormed(const zqmesh::Mesh& mesh)
{
    if (mesh.m_indices.size() % 3 != 0) return false;
    for (uint32_t index : mesh.m_indices)
        if (index >= mesh.m_vertices.size()) return false;
    return true;
}

// Nothing for the writer to filter: it then writes every mesh as it is.
bool writable(const zqmesh::Mesh& mesh)
{
    if (mesh.m_indices.empty()) return false;
    for (const zqmesh::Vector3& v : mesh.m_vertices)
        if (graph::isInvalid3mfCoordinate(v.x) || graph::isInvalid3mfCoordinate(v.y) ||
            graph::isInvalid3mfCoordinate(v.z))
            return false;
    for (size_t t = 0; t < mesh.m_indices.size(); t += 3)
        if (mesh.m_indices[t] == mesh.m_indices[t + 1] || mesh.m_indices[t + 1] == mesh.m_indices[t + 2] ||
            mesh.m_indices[t] == mesh.m_indices[t + 2])
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzWriteTemp(data, size, "3mf");
    if (path.empty()) return 0;

    std::vector<std::shared_ptr<graph::MeshModel>> models;
    graph::_3mfParser parser;
    const int result = parser.loadModels(models, QString::fromStdString(path));
    if (result < 0 || result > 3) std::abort();
    if (result != 0) return 0;
    if (models.empty()) std::abort();
    std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> meshes;
    bool allWritable = true;
    for (const auto& model : models) {
        const std::shared_ptr<zqmesh::Mesh>& mesh = model->m_renderMesh.m_mesh;
        if (!mesh || !wellFormed(*mesh)) std::abort();
        allWritable = allWritable && writable(*mesh);
        meshes.emplace_back(mesh, model->initMatrix());
    }

    const std::string copy = path + ".copy.3mf";
    const int saved = parser.saveModels(meshes, QString::fromStdString(copy));
    if (allWritable) {
        std::vector<std::shared_ptr<graph::MeshModel>> back;
        graph::_3mfParser reader;
        if (saved != 0 || reader.loadModels(back, QString::fromStdString(copy)) != 0 ||
            back.size() != models.size())
            std::abort();
    }
    std::remove(copy.c_str());
    return 0;
}
