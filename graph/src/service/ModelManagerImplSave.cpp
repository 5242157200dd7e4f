// Mesh export of the model manager: which models, placements and supports go
// into a file; the layouts belong to the mesh library's writers and lib3mf.
#include <cstdio>
#include <string>

#include <QFileInfo>

#include "DataCache.h"
#include "ExceptionGuard.h"
#include "MeshLoader.h"
#include "MeshModel.h"
#include "ModelFunc.h"
#include "ModelManagerImpl.h"
#include "PublicFunc.h"
#include "RenderSlcData.h"
#include "Scene.h"
#include "Singleton.h"
#include "SlcModel.h"
#include "_3mfParser.h"
#include "Log.h"

namespace graph {

namespace {

// The support type in effect: while supports are edited the panel's last
// parameters, otherwise those the scene's supports were made with.
// Bound groups replaced by their members; empty entries dropped.
std::vector<std::shared_ptr<Model>> flatten(const std::vector<std::shared_ptr<Model>>& models)
{
    std::vector<std::shared_ptr<Model>> present;
    present.reserve(models.size());
    for (const std::shared_ptr<Model>& model : models)
        if (model)
            present.push_back(model);
    return ModelFunc::allModels(present);
}

// save3mf treats a result of 1 as line supports and leaves supports out in that case.
uint32_t supportTypeInEffect()
{
    const DataCache* cache = Singleton<DataCache>::instance();
    if (Singleton<Scene>::instance()->m_renderMode == _RM_SUPPORT)
        return cache->m_lastSupportParam.type;
    return cache->m_supportParam.type;
}

}  // namespace

// A ".3mf" suffix (any case) goes to save3mf outside runGuarded, so its exceptions reach the
// caller and the progress callback goes unused. Other formats collect each mesh model's mesh with
// its full transform. With withSupport, every model's support pieces follow after all model
// meshes, and the list goes through the path-based overload.
int ModelManagerImpl::saveMesh(const QString& path, const std::vector<std::shared_ptr<Model>>& models,
                               bool withSupport, bool binaryStl, void (*progress)(int, void*),
                               void* userData)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("3mf"))
        return save3mf(path, models, withSupport);

    return runGuarded(
        [&]() -> int {
            const std::vector<std::shared_ptr<Model>> flat = flatten(models);
            MeshList meshes;
            meshes.reserve(flat.size());
            for (const std::shared_ptr<Model>& model : flat) {
                const std::shared_ptr<MeshModel> meshModel = ModelFunc::modelToMeshModel(model);
                if (!meshModel)
                    continue;
                // Meshes are neither copied nor transformed here: each entry shares the model's
                // render mesh and carries the model's full transformed matrix.
                meshes.emplace_back(meshModel->m_renderMesh.m_mesh, model->fullTransformedMatrix());
            }
            if (withSupport) {
                MeshList pieces;
                for (const std::shared_ptr<Model>& model : flat) {
                    if (!model)
                        continue;
                    // pieces is reused for every model, and whatever it holds after each call is
                    // appended, so support order follows the flattened model order.
                    model->getSupportInfo(pieces);
                    meshes.insert(meshes.end(), pieces.begin(), pieces.end());
                }
            }
            return saveMesh(path, meshes, binaryStl, progress, userData);
        },
        "Exception: %s\n");
}

// Picks the writer from the lower-cased extension. ".stl", ".obj" and ".zqm" go to the mesh
// library with binaryStl and the progress callback, ".3mf" goes to the 3MF parser with each mesh
// kept as its own item, and anything else returns 4.
int ModelManagerImpl::saveMesh(const QString& path, const MeshList& meshes, bool binaryStl,
                               void (*progress)(int, void*), void* userData)
{
    const std::string file = path.toUtf8().toStdString();
    const std::string ext = PublicFunc::toLower(PublicFunc::getFileExt(file));
    return runGuarded(
        [&]() -> int {
            if (ext == "stl" || ext == "obj" || ext == "zqm")
                return zqmesh::MeshLoader::saveMesh(file, meshes, binaryStl, progress, userData);
            if (ext == "3mf") {
                _3mfParser parser;
                return parser.saveModels(meshes, path);
            }
            zqmesh::logText("Unsupport File Type(%s)!\n", ext.c_str());
            return 4;
        },
        "Exception: %s\n");
}

int ModelManagerImpl::save3mf(const QString& path, const std::vector<std::shared_ptr<Model>>& models,
                              bool withSupport)
{
    const std::vector<std::shared_ptr<Model>> flat = flatten(models);
    // Line supports are never written to 3MF.
    const bool merge = withSupport && supportTypeInEffect() != 1;

    MeshList meshes;
    meshes.reserve(flat.size());
    MeshList pieces;
    // Each mesh model yields one entry, and models of other kinds are skipped. With merge on and
    // at least one support piece, the model's mesh is put first and everything is baked into one
    // mesh with an identity matrix; a model with two support pieces becomes three meshes merged
    // into one build item.
    for (const std::shared_ptr<Model>& model : flat) {
        const std::shared_ptr<MeshModel> meshModel = ModelFunc::modelToMeshModel(model);
        if (!meshModel)
            continue;
        std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4> pair(meshModel->m_renderMesh.m_mesh,
                                                                      model->fullTransformedMatrix());
        if (merge) {
            model->getSupportInfo(pieces);
            if (!pieces.empty()) {
                pieces.insert(pieces.begin(), pair);
                // mergeMeshes returns null only for an empty list, which cannot happen here since
                // pieces holds at least the model's mesh.
                if (std::shared_ptr<zqmesh::Mesh> merged = mergeMeshes(pieces))
                    pair = std::make_pair(merged, zqmesh::Matrix4());
            }
        }
        meshes.push_back(pair);
    }
    _3mfParser parser;
    return parser.saveModels(meshes, path);
}

// Concatenates the meshes into one: vertices are transformed into scene coordinates, indices are
// shifted by the vertices already added, and normals are copied unchanged. Every entry must hold a
// mesh, since each is dereferenced.
std::shared_ptr<zqmesh::Mesh> ModelManagerImpl::mergeMeshes(const MeshList& meshes)
{
    if (meshes.empty())
        return nullptr;
    size_t vertexCount = 0, normalCount = 0, indexCount = 0;
    for (const auto& pair : meshes) {
        vertexCount += pair.first->m_vertices.size();
        normalCount += pair.first->m_normals.size();
        indexCount += pair.first->m_indices.size();
    }
    auto merged = std::make_shared<zqmesh::Mesh>();
    merged->m_vertices.resize(vertexCount);
    merged->m_normals.resize(normalCount);
    merged->m_indices.resize(indexCount);

    // v, n and i are write positions into the preallocated arrays. offset is the vertex count of
    // the earlier meshes, so if the first mesh has 8 vertices, the second's index 0 becomes 8.
    size_t v = 0, n = 0, i = 0;
    uint32_t offset = 0;
    for (const auto& pair : meshes) {
        const zqmesh::Mesh& mesh = *pair.first;
        const zqmesh::Matrix4& m = pair.second;
        for (const zqmesh::Vector3& p : mesh.m_vertices) {
            // Applies the full 4x4 transform with a homogeneous divide; for an affine matrix whose
            // bottom row is 0 0 0 1, w is 1 and the divide changes nothing.
            const float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
            const float inv = 1.0f / w;
            merged->m_vertices[v++] =
                zqmesh::Vector3((m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3]) * inv,
                                (m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3]) * inv,
                                (m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]) * inv);
        }
        for (uint32_t index : mesh.m_indices)
            merged->m_indices[i++] = index + offset;
        // Only the 3MF writer reads the result, and it takes no normals.
        for (const zqmesh::Vector3& normal : mesh.m_normals)
            merged->m_normals[n++] = normal;
        offset += static_cast<uint32_t>(mesh.m_vertices.size());
    }
    return merged;
}

// Writes only support pieces, never the models' meshes, from the list as given without flattening.
// A ".3mf" path gives one item per piece.
int ModelManagerImpl::saveSupport(const QString& path,
                                  const std::vector<std::shared_ptr<Model>>& models, bool binaryStl,
                                  void (*progress)(int, void*), void* userData)
{
    MeshList meshes;
    MeshList pieces;
    // A bound group answers for its members' supports itself.
    for (const std::shared_ptr<Model>& model : models) {
        if (!model)
            continue;
        model->getSupportInfo(pieces);
        meshes.insert(meshes.end(), pieces.begin(), pieces.end());
    }
    return saveMesh(path, meshes, binaryStl, progress, userData);
}

int ModelManagerImpl::saveSlc(const QString& path, const std::shared_ptr<Model>& model,
                              void (*progress)(int, void*), void* userData)
{
    const std::shared_ptr<SlcModel> slc = ModelFunc::modelToSlcModel(model);
    // Anything but an SLC model returns 0 without writing a file.
    if (!slc)
        return 0;
    return runGuarded(
        [&]() -> int {
            const std::string file = path.toUtf8().toStdString();
            return zqmesh::MeshLoader::saveSlcModel(slc->slcData()->data(), file,
                                                    model->fullTransformedMatrix(), progress,
                                                    userData);
        },
        "Exception: %s\n");
}

}  // namespace graph
