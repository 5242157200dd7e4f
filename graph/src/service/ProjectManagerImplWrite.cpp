// Writing the scene as a project file of the current version.
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

#include "BindModel.h"
#include "KvxStream.h"
#include "MeshModel.h"
#include "ModelFunc.h"
#include "PrimeTower.h"
#include "ProjectManagerImpl.h"
#include "PublicFunc.h"
#include "RenderSlcData.h"
#include "Scene.h"
#include "Singleton.h"
#include "SlcData.h"
#include "SlcModel.h"
#include "Support.h"
#include "base/Mesh.h"
#include "Log.h"

namespace graph {

namespace {

// Writes the scene as a 4400 project. writeProject flattens the scene into groups and models and
// gives each distinct mesh or slice data one index. It then writes the header, thumbnails, project
// info, data records, bind records and model records in the order parserProject reads them.
// calcWriteSize gives the total that calcPercent turns into progress. Each stage runs only while
// the writer is good; any failure discards the output and keeps the writer's error in m_saveError,
// and only a commit makes the file. saveProject wraps writeProject with checks and exception
// handling, and updates the project name and dirty state on success.
constexpr int64_t kWritePiece = 500;  // elements per write, so progress moves on big meshes

// Thumbnails are written as 32-bit RGBA so the bit count in the BMP header
// matches the 4 bytes a pixel the rows hold.
QImage thumbnailImage(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_RGBA8888)
        return image;
    return image.convertToFormat(QImage::Format_RGBA8888);
}

int64_t imageBytes(const QImage& image)
{
    // Includes any row padding bytesPerLine holds; for example, a 200 x 100 RGBA image gives
    // 80,000 bytes.
    return static_cast<int64_t>(image.bytesPerLine()) * image.height();
}

int32_t thumbnailSize(const QImage& image)
{
    const int64_t bytes = imageBytes(image);
    // An image without bytes, such as a null one, gives 0 and is not written. Otherwise the size
    // is the pixels plus the 54 bytes writeImage puts ahead of them, e.g. 80,054.
    return bytes >= 1 ? static_cast<int32_t>(bytes + 54) : 0;
}

void writeTower(PrimeTowerRecord& record, const std::shared_ptr<PrimeTower>& tower)
{
    // Without a tower the record keeps its defaults.
    if (!tower)
        return;
    record.visible = tower->isVisible() ? 1 : 0;
    record.extruder = tower->extruder();
    record.size = tower->size();
    record.baseSize = tower->baseSize();
    record.thickness = tower->thickness();
    record.x = tower->position().x;
    record.y = tower->position().y;
}

}  // namespace

void ProjectManagerImpl::splitModels(std::vector<std::shared_ptr<Model>>& models,
                                     std::vector<std::shared_ptr<BindModel>>& binds,
                                     const std::vector<std::shared_ptr<Model>>& sceneModels)
{
    // Groups go to binds and their non-null members to models; top-level models stay in scene
    // order, so a group's members appear where the group stood.
    for (const std::shared_ptr<Model>& model : sceneModels) {
        if (!model)
            continue;
        if (std::shared_ptr<BindModel> group = ModelFunc::modelToBindModel(model)) {
            binds.push_back(group);
            for (const std::shared_ptr<Model>& member : group->models())
                if (member)
                    models.push_back(member);
        } else {
            models.push_back(model);
        }
    }
}

const void* ProjectManagerImpl::dataKey(const std::shared_ptr<Model>& model)
{
    // The key is the mesh or slice data the model shows, so models that share data share one
    // record; any other model gives null.
    if (std::shared_ptr<MeshModel> mesh = ModelFunc::modelToMeshModel(model))
        return mesh->m_renderMesh.m_mesh.get();
    if (std::shared_ptr<SlcModel> slc = ModelFunc::modelToSlcModel(model))
        return slc->slcData() ? slc->slcData()->data().get() : nullptr;
    return nullptr;
}

ProjectManagerImpl::DataMap ProjectManagerImpl::getModelDataMap(
    const std::vector<std::shared_ptr<Model>>& models)
{
    DataMap map;
    int next = 0;
    for (const std::shared_ptr<Model>& model : models) {
        const void* key = dataKey(model);
        // Null keys are skipped, and a repeated key keeps its first index. Indices count up from 0
        // in first-seen order: models over data A, B, A give A 0 and B 1.
        if (!key || map.count(key))
            continue;
        map[key] = DataEntry{model, next++};
    }
    return map;
}

int64_t ProjectManagerImpl::calcWriteSize(const std::vector<std::shared_ptr<Model>>& models,
                                          const std::vector<std::shared_ptr<BindModel>>& binds,
                                          const DataMap& modelDatas, int64_t thumb1Size,
                                          int64_t thumb0Size)
{
    // An estimate used only for progress: the 64-byte header and two sizes (72 bytes), the
    // thumbnails and a fixed 66, then the records below.
    int64_t total = 72 + (thumb0Size > 0 ? thumb0Size : 0) + thumb1Size + 66;
    for (const auto& entry : modelDatas) {
        const std::shared_ptr<Model>& model = entry.second.model;
        if (std::shared_ptr<MeshModel> m = ModelFunc::modelToMeshModel(model)) {
            const zqmesh::Mesh& mesh = *m->m_renderMesh.m_mesh;
            // A mesh record is 20 bytes of fields plus the name, 12 bytes per vertex and 4 per
            // index.
            total += 20 + static_cast<int64_t>(mesh.m_name.size()) +
                     12 * static_cast<int64_t>(mesh.m_vertices.size()) +
                     4 * static_cast<int64_t>(mesh.m_indices.size());
        } else if (std::shared_ptr<SlcModel> s = ModelFunc::modelToSlcModel(model)) {
            const zqmesh::slc_data_t& data = *s->slcData()->data();
            total += 24 + static_cast<int64_t>(data.name.size());
            for (const auto& layer : data.layers) {
                total += 4;
                for (const auto& contour : layer)
                    total += 4 + 8 * static_cast<int64_t>(contour.size());
            }
        }
    }
    for (const std::shared_ptr<Model>& model : models) {
        total += 112;
        // Each support counts 94 bytes of fields and matrix plus 12 per point.
        for (const std::shared_ptr<Support>& s : model->allSupports())
            total += 94 + 12 * static_cast<int64_t>(s->points().size());
    }
    for (const std::shared_ptr<BindModel>& group : binds)
        total += 8 + static_cast<int64_t>(group->name().size());
    return total;
}

int ProjectManagerImpl::calcPercent(int64_t done, int64_t total)
{
    if (total <= 0)
        return 0;
    // For example, 250 of 1000 bytes gives 25; a total of 0 or less gives 0.
    return static_cast<int>(static_cast<float>(done) / static_cast<float>(total) * 100.0f);
}

int64_t ProjectManagerImpl::writeHeaderInfo(KvxWriter& out, int32_t thumb0Size, int32_t thumb1Size)
{
    const int64_t start = out.pos();
    char header[64];
    // Zero-filled so a shorter text leaves no stray bytes, while a longer one is cut at 64. The
    // text starts with the prefix that getVersionNum maps to 4400.
    std::memset(header, 0, sizeof(header));
    const std::string text = "#Corventhal44 Project File: " + PublicFunc::getTimeString();
    std::memcpy(header, text.data(), std::min(text.size(), sizeof(header)));
    out.write(header, sizeof(header));
    // These two sizes are the ones the reader's skipThumbnails adds up and skips.
    out.i32(thumb0Size);
    out.i32(thumb1Size);
    return out.pos() - start;
}

int64_t ProjectManagerImpl::writeImage(KvxWriter& out, const QImage& image)
{
    const int64_t start = out.pos();
    const uint32_t pixels = static_cast<uint32_t>(imageBytes(image));
    const uint16_t magic = 0x4D42, planes = 1;
    const uint16_t bits = static_cast<uint16_t>(image.bitPlaneCount());
    const uint16_t zero16 = 0;
    // 54 bytes of header come before the pixels: 2+4+2+2+4 here, then 40 more from the 40 field
    // on. The pixel bytes follow as they lie in memory, padding included.
    out.write(&magic, 2);
    out.u32(pixels + 54);
    out.write(&zero16, 2);
    out.write(&zero16, 2);
    out.u32(54);
    out.u32(40);
    out.i32(image.width());
    out.i32(image.height());
    out.write(&planes, 2);
    out.write(&bits, 2);
    out.u32(0);
    out.u32(pixels);
    out.i32(image.dotsPerMeterX());
    out.i32(image.dotsPerMeterY());
    out.u32(0);
    out.u32(0);
    out.write(image.constBits(), pixels);
    return out.pos() - start;
}

int64_t ProjectManagerImpl::writeProjectInfo(KvxWriter& out, uint32_t dataCount, uint32_t modelCount,
                                             uint32_t bindCount)
{
    const int64_t start = out.pos();
    const Scene* scene = Singleton<Scene>::instance();
    ProjectInfo info;
    info.dataCount = dataCount;
    info.modelCount = modelCount;
    info.bindCount = bindCount;
    info.frameMode = scene->frameMode();
    // Right tower in slot 0 and left in slot 1, as applyProject reads them.
    writeTower(info.towers[0], scene->primeTower(_ET_RIGHT));
    writeTower(info.towers[1], scene->primeTower(_ET_LEFT));
    // Written as the struct's bytes, which the 4400 reader reads back whole.
    out.write(&info, sizeof(info));
    return out.pos() - start;
}

int64_t ProjectManagerImpl::writeModelData(KvxWriter& out, const DataMap& modelDatas, int64_t total,
                                           Progress progress, void* userData)
{
    const int64_t start = out.pos();
    // Placed by index so that the i-th data record written is the one model records name as
    // dataIndex i, matching getModelData's keys.
    std::vector<std::shared_ptr<Model>> ordered(modelDatas.size());
    for (const auto& entry : modelDatas)
        ordered[static_cast<size_t>(entry.second.index)] = entry.second.model;
    for (const std::shared_ptr<Model>& model : ordered) {
        // A DataMap entry is either a mesh model or a slice model with data, since dataKey gives
        // null for anything else.
        if (ModelFunc::isMeshModel(model))
            writeMeshInfo(out, model, total, progress, userData);
        else
            writeSlcInfo(out, model, total, progress, userData);
        if (!out.good())
            break;
    }
    return out.pos() - start;
}

int64_t ProjectManagerImpl::writeMeshInfo(KvxWriter& out, const std::shared_ptr<Model>& model,
                                          int64_t total, Progress progress, void* userData)
{
    const int64_t start = out.pos();
    const std::shared_ptr<MeshModel> meshModel = ModelFunc::modelToMeshModel(model);
    assert(meshModel && meshModel->m_renderMesh.m_mesh && "mesh");
    const zqmesh::Mesh& mesh = *meshModel->m_renderMesh.m_mesh;
    static_assert(sizeof(zqmesh::Vector3) == 12, "vertices are written as they lie in memory");
    const int64_t v = static_cast<int64_t>(mesh.m_vertices.size());
    const int64_t ix = static_cast<int64_t>(mesh.m_indices.size());
    // Type 0 marks a mesh, and the fields follow in getMesh's order.
    out.i32(0);
    out.string(mesh.m_name);
    out.i32(static_cast<int32_t>(v));
    out.i32(static_cast<int32_t>(ix));
    out.i32(model->getError());
    // Written in pieces of kWritePiece with progress after each, stopping once the writer fails.
    for (int64_t i = 0; i < v && out.good(); i += kWritePiece) {
        out.write(&mesh.m_vertices[static_cast<size_t>(i)], 12 * std::min(kWritePiece, v - i));
        report(progress, userData, calcPercent(out.pos(), total));
    }
    for (int64_t i = 0; i < ix && out.good(); i += kWritePiece) {
        out.write(&mesh.m_indices[static_cast<size_t>(i)], 4 * std::min(kWritePiece, ix - i));
        report(progress, userData, calcPercent(out.pos(), total));
    }
    return out.pos() - start;
}

int64_t ProjectManagerImpl::writeSlcInfo(KvxWriter& out, const std::shared_ptr<Model>& model,
                                         int64_t total, Progress progress, void* userData)
{
    const int64_t start = out.pos();
    const zqmesh::slc_data_t& data = *ModelFunc::modelToSlcModel(model)->slcData()->data();
    out.i32(1);
    out.string(data.name);
    out.i32(static_cast<int32_t>(data.layers.size()));
    // This is the reader's unit flag; a nonzero value makes getSlcLayers skip the inch scaling.
    out.i32(1);  // millimetres
    out.f32(data.layerThickness);
    out.f32(data.minZ);
    static_assert(sizeof(zqmesh::Vector2) == 8, "points are written as they lie in memory");
    for (const auto& layer : data.layers) {
        out.i32(static_cast<int32_t>(layer.size()));
        for (const auto& contour : layer) {
            out.i32(static_cast<int32_t>(contour.size()));
            out.write(contour.data(), 8 * static_cast<int64_t>(contour.size()));
        }
        if (!out.good())
            break;
        report(progress, userData, calcPercent(out.pos(), total));
    }
    return out.pos() - start;
}

int64_t ProjectManagerImpl::writeBindInfo(KvxWriter& out,
                                          const std::vector<std::shared_ptr<BindModel>>& binds)
{
    const int64_t start = out.pos();
    for (const std::shared_ptr<BindModel>& group : binds) {
        out.i32(group->sequence());
        out.string(group->name());
    }
    return out.pos() - start;
}

void ProjectManagerImpl::initSupportInfo(std::vector<std::shared_ptr<Support>>& list,
                                         SupportIndexMap& indexMap,
                                         const std::shared_ptr<Support>& support)
{
    // Walks depth first, parent before children, so every parent's index is smaller than its
    // children's, as attachSupport requires. A with children B (which holds D) and C gives A 0, B
    // 1, D 2, C 3.
    indexMap[support.get()] = static_cast<int>(list.size());
    list.push_back(support);
    for (const std::shared_ptr<Support>& child : support->children())
        initSupportInfo(list, indexMap, child);
}

int64_t ProjectManagerImpl::writeSupportInfo(KvxWriter& out, const std::shared_ptr<Support>& support,
                                             const SupportIndexMap& indexMap)
{
    const int64_t start = out.pos();
    out.u8(support->isTopOnModel() ? 1 : 0);
    out.u8(support->isBottomOnModel() ? 1 : 0);
    const Support::Param& param = support->param();
    out.u32(param.type);
    out.f32(param.postSize);
    out.f32(param.tipSize);
    out.f32(param.baseSize);
    out.f32(param.ballSize);
    // -1, which is also written for a parent outside this model's list, makes the reader attach
    // the support to the model.
    int32_t parent = -1;
    if (std::shared_ptr<Support> up = support->parentSupport()) {
        auto it = indexMap.find(up.get());
        if (it != indexMap.end())
            parent = it->second;
    }
    out.i32(parent);
    out.i32(static_cast<int32_t>(support->points().size()));
    // The record follows getSupportStructure_380's layout: flags, type, four sizes, parent, point
    // count, 64-byte transform, then the points.
    out.write(&support->transform().m[0][0], 64);
    out.write(support->points().data(), 12 * static_cast<int64_t>(support->points().size()));
    return out.pos() - start;
}

int64_t ProjectManagerImpl::writeModelInfo(KvxWriter& out,
                                           const std::vector<std::shared_ptr<Model>>& models,
                                           const std::vector<std::shared_ptr<BindModel>>& binds,
                                           const DataMap& modelDatas)
{
    const int64_t start = out.pos();
    // A group's position in binds is the bindIndex its members record.
    std::map<const Model*, int> groupIndex;
    for (size_t i = 0; i < binds.size(); ++i)
        groupIndex[binds[i].get()] = static_cast<int>(i);

    for (const std::shared_ptr<Model>& model : models) {
        const auto data = modelDatas.find(dataKey(model));
        assert(data != modelDatas.end() && "iter != modelDatas.end()");
        int32_t bind = -1;
        if (std::shared_ptr<Model> group = model->parentModel()) {
            auto it = groupIndex.find(group.get());
            if (it != groupIndex.end())
                bind = it->second;
        }
        std::vector<std::shared_ptr<Support>> list;
        SupportIndexMap indexMap;
        // Only top-level supports start the walk and nested ones are reached through children, so
        // the written count covers all of them.
        for (const std::shared_ptr<Support>& s : model->supports())
            initSupportInfo(list, indexMap, s);

        out.i32(ModelFunc::isMeshModel(model) ? 0 : 1);
        out.i32(model->sequence());
        out.i32(data->second.index);
        out.i32(model->extruder());
        out.i32(static_cast<int32_t>(list.size()));
        out.i32(bind);
        // The full placement is stored, and the reader sets it as the model's initial matrix.
        const zqmesh::Matrix4 placement = model->fullTransformedMatrix();
        out.write(&placement.m[0][0], 64);
        out.string(model->name());
        // Supports follow the model record directly, as parserProject reads them.
        for (const std::shared_ptr<Support>& s : list)
            writeSupportInfo(out, s, indexMap);
        if (!out.good())
            break;
    }
    return out.pos() - start;
}

int ProjectManagerImpl::writeProject(const QString& path, const QImage& thumb0In,
                                     const QImage& thumb1In, Progress progress, void* userData)
{
    KvxWriter out(path);
    if (!out.open()) {
        m_saveError = out.error();
        PublicFunc::printLog("src/ProjectManagerImpl", __LINE__, "Fail To Open File (%s)!\n",
                             path.toUtf8().constData());
        return 1;
    }
    // Thumbnails are converted before their sizes are taken, so each size and its written bytes
    // agree.
    const QImage thumb0 = thumbnailImage(thumb0In);
    const QImage thumb1 = thumbnailImage(thumb1In);
    const int32_t thumb0Size = thumbnailSize(thumb0);
    const int32_t thumb1Size = thumbnailSize(thumb1);

    std::vector<std::shared_ptr<Model>> models;
    std::vector<std::shared_ptr<BindModel>> binds;
    splitModels(models, binds, Singleton<Scene>::instance()->getModels());
    const DataMap modelDatas = getModelDataMap(models);
    const int64_t total = calcWriteSize(models, binds, modelDatas, thumb1Size, thumb0Size);

    // Each stage runs only if every earlier one left the writer good.
    bool good = writeHeaderInfo(out, thumb0Size, thumb1Size) > 0 && out.good();
    if (good && thumb0Size > 0)
        good = writeImage(out, thumb0.mirrored(false, true)) > 0 && out.good();
    if (good && thumb1Size > 0)
        good = writeImage(out, thumb1.mirrored(false, true)) > 0 && out.good();
    if (good) {
        writeProjectInfo(out, static_cast<uint32_t>(modelDatas.size()),
                         static_cast<uint32_t>(models.size()), static_cast<uint32_t>(binds.size()));
        good = out.good();
        report(progress, userData, calcPercent(out.pos(), total));
    }
    if (good) {
        writeModelData(out, modelDatas, total, progress, userData);
        good = out.good();
    }
    if (good) {
        writeBindInfo(out, binds);
        good = out.good();
    }
    if (good) {
        writeModelInfo(out, models, binds, modelDatas);
        good = out.good();
    }
    // Nothing reaches the path unless commit succeeds; on any failure the output is discarded and
    // the writer's error is kept for the caller.
    if (!good || !out.commit()) {
        out.discard();
        m_saveError = out.error();
        PublicFunc::printLog("src/ProjectManagerImpl", __LINE__, "Fail To Write File (%s)!\n",
                             path.toUtf8().constData());
        return 1;
    }
    report(progress, userData, 100);
    return 0;
}

int ProjectManagerImpl::saveProject(const QString& path, const QImage& thumb0, const QImage& thumb1,
                                    Progress progress, void* userData)
{
    // Cleared so that only this call's failure is reported.
    m_saveError = 0;
    Scene* scene = Singleton<Scene>::instance();
    if (scene->m_renderMode == _RM_GCODE) {
        PublicFunc::printLog("src/ProjectManagerImpl", __LINE__, "Not Support To Save Gcode Model!\n");
        return 1;
    }
    if (path.isEmpty()) {
        PublicFunc::printLog("src/ProjectManagerImpl", __LINE__, "None FileName\n");
        return 1;
    }
    // An exception leaves result at 1, so it is reported as a plain failure.
    int result = 1;
    try {
        result = writeProject(path, thumb0, thumb1, progress, userData);
    } catch (const std::bad_alloc& e) {
        zqmesh::logText("Bad Alloc: %s\n", e.what());
    } catch (const std::runtime_error& e) {
        zqmesh::logText("Runtime Error: %s\n", e.what());
    } catch (const std::exception& e) {
        zqmesh::logText("Exception: %s\n", e.what());
    } catch (...) {
        zqmesh::logText("Unknown Error!\n");
    }
    if (result != 0)
        return 1;
    m_projectName = path;
    m_isNew = false;
    scene->setDirty(false);
    return 0;
}

int ProjectManagerImpl::saveProject(const QImage& thumb0, const QImage& thumb1, Progress progress,
                                    void* userData)
{
    // A clean scene is not written again and counts as saved; otherwise the name from the last
    // open or save is used.
    if (!isDirty())
        return 0;
    return saveProject(m_projectName, thumb0, thumb1, progress, userData);
}

}  // namespace graph
