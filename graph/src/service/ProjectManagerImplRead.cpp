// Reading project files: the version ladder, versions 4200 to 4400 and the
// support records of 3800 and later. Every count, size and index is checked
// against the file before it is used; a file that breaks its layout is refused.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <new>
#include <stdexcept>

#include "BindModel.h"
#include "DataCache.h"
#include "KvxStream.h"
#include "MeshModel.h"
#include "MeshUtils.h"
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
#include "SupportGenerator.h"
#include "SupportParam.h"
#include "SupportStructure.h"
#include "base/Mesh.h"
#include "Log.h"

namespace graph {

namespace {

// Reads a project file into a Project. openProject opens the stream and turns failures into return
// codes. parseFile reads the 64-byte header, sets m_fileVersion from its prefix and hands off to
// the parser for that version range. The parser reads, in order, the thumbnails, the project info,
// the model data records, the bind records and the model records. Data records are kept by their
// position, so later model records can name them. Each model record is followed by its supports,
// read in the layout of m_fileVersion, so getVersionNum must run before any parser or support
// reader. Layout errors arrive as KvxFormatError.
constexpr int64_t kPiece = 500;          // elements per read, so progress moves on big meshes
// Type, name length, layer count, unit and two floats are six 4-byte fields; calcWriteSize counts
// the same 24 plus the name's bytes.
constexpr int64_t kMinDataRecord = 24;   // an SLC record without layers
// Six 4-byte fields (24 bytes), a 64-byte matrix and a 4-byte name length add up to 92.
constexpr int64_t kMinModelRecord = 92;  // 4400 model record with an empty name
// A 4-byte sequence and a 4-byte name length.
constexpr int64_t kMinBindRecord = 8;
// Two flag bytes, a type, four sizes, a parent index and a point count make 30 bytes; with a
// 64-byte matrix and two 12-byte points that is 30 + 64 + 24 = 118.
constexpr int64_t kMinSupportRecord = 118;  // 3800+ record of two points

ErrorFlag errorFlagOf(int32_t value)
{
    // Any value other than the two known flags reads as unchecked, so a stray number in the file
    // never becomes an unnamed enum value.
    return value == _EF_ERROR || value == _EF_SOUND ? static_cast<ErrorFlag>(value) : _EF_UNCHECKED;
}

ExtruderType extruderOf(int32_t value)
{
    // 1 is the left extruder and 2 the right; every other value, 0 included, means none.
    // applyProject reads tower extruders through the same mapping.
    return value == 1 ? _ET_LEFT : value == 2 ? _ET_RIGHT : _ET_NONE;
}

zqmesh::Matrix4 readMatrix(KvxReader& in)
{
    zqmesh::Matrix4 m;
    // Sixteen 4-byte floats are copied straight into the matrix storage; requireFinite then
    // refuses any NaN or infinite entry.
    in.read(&m.m[0][0], 64);
    return ProjectManagerImpl::requireFinite(m);
}

// Maps each header prefix to its version. Every prefix ends in a space, so no prefix starts
// another and at most one entry can match a header.
const struct {
    const char* prefix;
    int version;
} kVersions[] = {
    {"#Corventhal44 ", 4400}, {"#Corventhal43 ", 4300}, {"#Corventhal42 ", 4200},
    {"#Corventhal41 ", 4100}, {"#Corventhal40 ", 4000}, {"#Corventhal39 ", 3900},
    {"#Corventhal38 ", 3800}, {"#Corventhal37 ", 3700}, {"#Corventhal36 ", 3600},
    {"#Corventhal35 ", 3500}, {"#Corventhal34 ", 3400}, {"#Corventhal33 ", 3300},
    {"#Corventhal32 ", 3200}, {"#Corventhal31 ", 3100}, {"#Corventhal3 ", 3000},
    {"#Corventhal ", 2000},
};

}  // namespace

support::SupportParam ProjectManagerImpl::defaultSupportParam()
{
    // Passed to the older support readers, and used as the base that getSupportStructure_380 fills
    // from each record.
    return support::SupportParam();
}

void ProjectManagerImpl::requirePlaces(const std::vector<zqmesh::Vector3>& points, const char* what)
{
    // Stops at the first point isValidPoint refuses; what names the element in the error text.
    for (const zqmesh::Vector3& p : points)
        if (!zqmesh::MeshUtils::isValidPoint(p))
            throw KvxFormatError(std::string(what) + " is no valid coordinate");
}

const zqmesh::Matrix4& ProjectManagerImpl::requireFinite(const zqmesh::Matrix4& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m.m[r][c]))
                throw KvxFormatError("matrix entry is no number");
    return m;
}

void ProjectManagerImpl::requireShapeSizes(const support::SupportParam& param)
{
    // A size the template shapes cannot be built from leaves a support without pieces
    // (the shape cache keeps no shape for it) or with shapes of no size.
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    // A line support is built from its post alone, so only the other types need a tip and base
    // size. A sphere size must be a number in every case, and positive only when sphere contacts
    // are on.
    const bool line = param.type == support::Line;
    if (!positive(param.postSize) || (!line && (!positive(param.tipSize) || !positive(param.baseSize))) ||
        !std::isfinite(param.sphereSize) || (param.sphereContacts && !positive(param.sphereSize)))
        throw KvxFormatError("support size is not finite and positive");
}

void ProjectManagerImpl::getVersionNum(const char* header)
{
    // The header need not hold a terminator, so its 64 bytes are copied into a 65-byte buffer that
    // ends in one before the string functions read it.
    char text[65];
    std::memcpy(text, header, 64);
    text[64] = '\0';
    // An unknown prefix leaves 0, which parseFile answers with result 5.
    m_fileVersion = 0;
    for (const auto& v : kVersions) {
        if (std::strncmp(text, v.prefix, std::strlen(v.prefix)) == 0) {
            m_fileVersion = v.version;
            return;
        }
    }
}

int64_t ProjectManagerImpl::getFileSize(std::istream& stream)
{
    // Leaves the stream at its start for the reader; a failed tellg gives -1, which is reported as
    // size 0.
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    stream.seekg(0, std::ios::beg);
    return size < 0 ? 0 : static_cast<int64_t>(size);
}

int ProjectManagerImpl::openProject(std::shared_ptr<Project>& project, const QString& path,
                                    Progress progress, void* userData)
{
    const std::string file = path.toUtf8().toStdString();
    const std::string ext = PublicFunc::toLower(PublicFunc::getFileExt(file));
    // Return codes: -1 wrong extension, 1 open failure or layout error, 2 out of memory, 3 other
    // standard exceptions, 5 unknown version, 0 success.
    if (ext != "kvx") {
        PublicFunc::printLog("src/ProjectManagerImpl", __LINE__, "Unknown File Type(%s)!\n", ext.c_str());
        return -1;
    }
    int result = 1;
    try {
        // The caller's pointer is replaced before reading begins, so after a failure it holds
        // whatever part of the project was read so far.
        project = std::make_shared<Project>();
        std::fstream stream;
        if (!PublicFunc::openFileStream(stream, file, true, false)) {
            PublicFunc::printLog("src/ProjectManagerImpl", __LINE__, "Fail To Open File (%s)!\n", file.c_str());
            return 1;
        }
        const int64_t size = getFileSize(stream);
        result = parseFile(*project, stream, size, progress, userData);
        stream.close();
        if (result == 5) {
            PublicFunc::printLog("src/ProjectManagerImpl", __LINE__,
                                 "Fail To Open File (%s)!\nUnknown File Version (%i)!\n", file.c_str(),
                                 m_fileVersion);
            return 5;
        }
        report(progress, userData, 100);
    } catch (const KvxFormatError& e) {
        // Caught ahead of the general handlers, so a layout error is logged as a failed open and
        // returns 1.
        PublicFunc::printLog("src/ProjectManagerImpl", __LINE__, "Fail To Open File (%s)!\n", file.c_str());
        zqmesh::logText("%s\n", e.what());
        return 1;
    } catch (const std::bad_alloc& e) {
        zqmesh::logText("Bad Alloc: %s\n", e.what());
        return 2;
    } catch (const std::runtime_error& e) {
        zqmesh::logText("Runtime Error: %s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        zqmesh::logText("Unknown Error: %s\n", e.what());
        return 3;
    } catch (...) {
        zqmesh::logText("Unknown Error!\n");
        return 1;
    }
    // Only a full read records the path as the project's name, marks the project as not new and
    // clears the scene's dirty flag.
    if (result != 0)
        return result;
    m_projectName = path;
    m_isNew = false;
    Singleton<Scene>::instance()->setDirty(false);
    return 0;
}

int ProjectManagerImpl::parseFile(Project& project, std::istream& stream, int64_t fileSize,
                                  Progress progress, void* userData)
{
    KvxReader in(stream, fileSize);
    char header[64];
    in.read(header, 64);  // a file shorter than its header is refused here
    getVersionNum(header);
    int result = 5;
    // 0 means no prefix matched; versions newer than PROJECT_FILE_VERSION_440 are refused rather
    // than misread.
    if (m_fileVersion == 0 || m_fileVersion > PROJECT_FILE_VERSION_440)
        return result;
    // Each branch takes every version up to its bound. For example, a 4200 file is above
    // PROJECT_FILE_VERSION_410 and at most PROJECT_FILE_VERSION_430, so parserProject_430 reads
    // it.
    if (m_fileVersion <= PROJECT_FILE_VERSION_350)
        result = parserProject_350(project, in, progress, userData);
    else if (m_fileVersion <= PROJECT_FILE_VERSION_380)
        result = parserProject_380(project, in, progress, userData);
    else if (m_fileVersion <= PROJECT_FILE_VERSION_410)
        result = parserProject_410(project, in, progress, userData);
    else if (m_fileVersion <= PROJECT_FILE_VERSION_430)
        result = parserProject_430(project, in, progress, userData);
    else
        result = parserProject(project, in, progress, userData);
    // Groups that no model record joined are removed, and only after a successful read.
    if (result == 0)
        dropEmptyGroups(project);
    return result;
}

void ProjectManagerImpl::skipThumbnails(KvxReader& in)
{
    // These are the two thumbnail byte counts from the header. Each is checked on its own, and
    // their sum is taken in 64 bits so two large int32 values cannot overflow before the skip.
    const int32_t first = in.i32();
    const int32_t second = in.i32();
    in.requireFits(first, 1, "thumbnail size");
    in.requireFits(second, 1, "thumbnail size");
    in.skip(static_cast<int64_t>(first) + second);
}

int ProjectManagerImpl::getProjectInfo(ProjectInfo& info, KvxReader& in)
{
    // Each version stores the project info in its own layout; fields a version does not read keep
    // the values info already holds.
    switch (m_fileVersion) {
    case PROJECT_FILE_VERSION_440:
        // The 4400 layout is the struct's own bytes, as writeProjectInfo writes them.
        in.read(&info, sizeof(info));
        break;
    case PROJECT_FILE_VERSION_430:
        info.dataCount = in.u32();
        info.modelCount = in.u32();
        info.frameMode = in.i32();
        in.read(&info.towers[0], sizeof(PrimeTowerRecord));
        in.read(&info.towers[1], sizeof(PrimeTowerRecord));
        // 4300 files have no bind records.
        info.bindCount = 0;
        break;
    case PROJECT_FILE_VERSION_420: {
        info.dataCount = in.u32();
        info.modelCount = in.u32();
        info.frameMode = in.i32();
        // 4200 stores one tower: a visible byte, three bytes of padding and four floats. It is
        // copied to both slots with the base size taken from the size, and the second slot is
        // hidden.
        PrimeTowerRecord tower;
        tower.visible = in.u8();
        in.skip(3);
        tower.size = in.f32();
        tower.baseSize = tower.size;
        tower.thickness = in.f32();
        tower.x = in.f32();
        tower.y = in.f32();
        tower.extruder = 0;
        info.towers[0] = tower;
        info.towers[1] = tower;
        info.towers[1].visible = 0;
        break;
    }
    case PROJECT_FILE_VERSION_410:
        // 4100 has no towers, so both slots are hidden and get extruder 0.
        info.towers[0].visible = 0;
        info.towers[0].extruder = 0;
        info.towers[1] = info.towers[0];
        break;
    case PROJECT_FILE_VERSION_400:
        info.frameMode = in.i32();
        break;
    default:
        break;
    }
    return 0;
}

int ProjectManagerImpl::parserProject(Project& project, KvxReader& in, Progress progress,
                                      void* userData)
{
    // The 4400 order is thumbnails, project info, data records, bind records, then model records,
    // each followed by its supports.
    skipThumbnails(in);
    getProjectInfo(project.info, in);
    const ProjectInfo& info = project.info;
    // A project without model records counts as a successful, empty read.
    if (info.modelCount == 0) {
        zqmesh::logText("no scaffold in project\n");
        return 0;
    }
    // All three counts are checked against the file before any record is read, each at its
    // smallest record size.
    in.requireFits(info.dataCount, kMinDataRecord, "model data");
    in.requireFits(info.bindCount, kMinBindRecord, "bind");
    in.requireFits(info.modelCount, kMinModelRecord, "model");
    report(progress, userData, in.percent());

    ModelIndexMap dataModels;
    getModelData(dataModels, in, static_cast<int>(info.dataCount), progress, userData);
    std::vector<std::shared_ptr<BindModel>> binds;
    getBindInfo(binds, in, static_cast<int>(info.bindCount));
    // Groups go first in project.models; a model that joins a group is held by the group instead.
    project.models.reserve(binds.size() + info.modelCount);
    for (const std::shared_ptr<BindModel>& group : binds)
        project.models.push_back(group);

    for (uint32_t i = 0; i < info.modelCount; ++i) {
        const int32_t kind = in.i32();
        const int32_t sequence = in.i32();
        const int32_t dataIndex = in.i32();
        const int32_t extruder = in.i32();
        const int32_t supportCount = in.count(kMinSupportRecord, "support");
        const int32_t bindIndex = in.i32();
        const zqmesh::Matrix4 matrix = readMatrix(in);
        const std::string name = in.name();

        // dataIndex is the position of a data record read above; a model naming any other index
        // refuses the file.
        auto data = dataModels.find(dataIndex);
        if (data == dataModels.end())
            throw KvxFormatError("model names a data record that was not read");
        std::shared_ptr<Model> model;
        // kind 0 asks for a mesh and any other value for a slice model; a data record of the other
        // type refuses the file. A new model is built from the data record's model, so several
        // model records may name one data index.
        if (kind != 0) {
            std::shared_ptr<SlcModel> slc = ModelFunc::modelToSlcModel(data->second);
            if (!slc)
                throw KvxFormatError("slice model over mesh data");
            model = std::make_shared<SlcModel>(*slc);
        } else {
            std::shared_ptr<MeshModel> mesh = ModelFunc::modelToMeshModel(data->second);
            if (!mesh)
                throw KvxFormatError("mesh model over slice data");
            model = std::make_shared<MeshModel>(*mesh);
        }
        model->setName(name);
        model->setSequence(sequence);
        model->setInitMatrix(matrix);
        model->setExtruder(extruderOf(extruder));
        // The supports follow the model record directly, so they must be read before the next
        // model record.
        if (supportCount != 0) {
            getSupportStructure(in, supportCount, model, defaultSupportParam());
            report(progress, userData, in.percent());
        }
        // A bindIndex that is negative or past the bind records leaves the model at the top level.
        if (bindIndex >= 0 && static_cast<size_t>(bindIndex) < binds.size()) {
            binds[static_cast<size_t>(bindIndex)]->addModel(model);
            model->setParentModel(binds[static_cast<size_t>(bindIndex)]);
        } else {
            project.models.push_back(model);
        }
    }
    return 0;
}

int ProjectManagerImpl::parserProject_430(Project& project, KvxReader& in, Progress progress,
                                          void* userData)
{
    skipThumbnails(in);
    getProjectInfo(project.info, in);
    const ProjectInfo& info = project.info;
    // In the 4200 and 4300 layouts modelCount counts groups, and each group holds its own model
    // records.
    const uint32_t groupCount = info.modelCount;
    if (groupCount == 0) {
        zqmesh::logText("no scaffold in project\n");
        return 0;
    }
    in.requireFits(info.dataCount, kMinDataRecord, "model data");
    // A group record is four 4-byte fields.
    in.requireFits(groupCount, 16, "group");
    report(progress, userData, in.percent());
    ModelIndexMap dataModels;
    getModelData(dataModels, in, static_cast<int>(info.dataCount), progress, userData);

    for (uint32_t g = 0; g < groupCount; ++g) {
        // The first field of a group is not used.
        in.i32();
        const int32_t extra = in.i32();
        const int32_t skipCount = in.count(96, "skipped record");
        const int32_t modelCount = in.count(84, "model");
        // A positive extra field is followed by 16 bytes that are skipped, then 96 bytes for each
        // skipped record.
        if (extra > 0)
            in.skip(16);
        in.skip(96 * static_cast<int64_t>(skipCount));
        // Checked again after the skips, against what is left of the file; a model record is five
        // 4-byte fields and a 64-byte matrix, 84 bytes in all.
        in.requireFits(modelCount, 84, "model");
        for (int32_t i = 0; i < modelCount; ++i) {
            in.i32();
            const int32_t sequence = in.i32();
            const int32_t dataIndex = in.i32();
            const int32_t extruder = in.i32();
            const int32_t supportCount = in.count(kMinSupportRecord, "support");
            const zqmesh::Matrix4 matrix = readMatrix(in);
            auto data = dataModels.find(dataIndex);
            if (data == dataModels.end())
                throw KvxFormatError("model names a data record that was not read");
            std::shared_ptr<Model> model;
            // getModelData stores only slice and mesh models, so when the slice cast fails the
            // mesh cast finds one.
            if (std::shared_ptr<SlcModel> slc = ModelFunc::modelToSlcModel(data->second))
                model = std::make_shared<SlcModel>(*slc);
            else
                model = std::make_shared<MeshModel>(*ModelFunc::modelToMeshModel(data->second));
            model->setSequence(sequence);
            // These layouts carry no model name, so the data record's file name is used.
            model->setName(PublicFunc::getFileName(data->second->name()));
            model->setInitMatrix(matrix);
            model->setExtruder(extruderOf(extruder));
            if (supportCount != 0) {
                getSupportStructure(in, supportCount, model, defaultSupportParam());
                report(progress, userData, in.percent());
            }
            project.models.push_back(model);
        }
    }
    return 0;
}

void ProjectManagerImpl::getModelData(ModelIndexMap& map, KvxReader& in, int count,
                                      Progress progress, void* userData)
{
    // Map keys are record positions, the same numbers model records use as dataIndex.
    for (int i = 0; i < count; ++i) {
        const int32_t type = in.i32();
        if (type == 1) {
            auto data = std::make_shared<zqmesh::slc_data_t>();
            getSlcModel(data, in, progress, userData);
            // A name without an extension gets .slc before getFileName takes its file-name part.
            std::string name = data->name;
            if (PublicFunc::getFileExt(name).empty())
                name += ".slc";
            auto model = std::make_shared<SlcModel>();
            model->setData(std::make_shared<RenderSlcData>(data));
            model->setName(PublicFunc::getFileName(name));
            map[i] = model;
        } else if (type == 0) {
            auto mesh = std::make_shared<zqmesh::Mesh>();
            int32_t error = 0;
            getMesh(*mesh, error, in, progress, userData);
            std::string name = mesh->m_name;
            // A mesh name without an extension gets .stl, in the same way.
            if (PublicFunc::getFileExt(name).empty())
                name += ".stl";
            auto model = std::make_shared<MeshModel>(mesh);
            model->setError(errorFlagOf(error));
            model->setName(PublicFunc::getFileName(name));
            map[i] = model;
        } else {
            // Its body cannot be skipped: everything after it would be misread.
            throw KvxFormatError("unknown model data type");
        }
    }
}

void ProjectManagerImpl::getMesh(zqmesh::Mesh& mesh, int32_t& error, KvxReader& in,
                                 Progress progress, void* userData)
{
    // A mesh record after its type holds the name, vertex count, index count and error flag, then
    // the arrays.
    mesh.m_name = in.name();
    const int32_t vertexCount = in.i32();
    const int32_t indexCount = in.i32();
    error = in.i32();
    getMeshArrays(mesh, in, vertexCount, indexCount, progress, userData);
}

void ProjectManagerImpl::getMeshArrays(zqmesh::Mesh& mesh, KvxReader& in, int32_t vertexCount,
                                       int32_t indexCount, Progress progress, void* userData)
{
    // Counts must be positive and the indices must form whole triangles: 9 indices make three
    // triangles, while 10 refuse the file.
    if (vertexCount <= 0 || indexCount <= 0 || indexCount % 3 != 0)
        throw KvxFormatError("mesh without whole triangles");
    in.requireFits(vertexCount, 12, "vertex");
    // The total is computed in 64 bits: 2,000,000,000 vertices would need 24,000,000,000 bytes,
    // far beyond any int32.
    in.requireFits(static_cast<int64_t>(vertexCount) * 12 + static_cast<int64_t>(indexCount) * 4, 1,
                   "mesh");
    static_assert(sizeof(zqmesh::Vector3) == 12, "vertices are read in place");
    mesh.m_vertices.resize(static_cast<size_t>(vertexCount));
    // Read in pieces of kPiece with a progress report after each, so 1200 vertices are read as
    // 500, 500 and 200.
    for (int64_t i = 0; i < vertexCount; i += kPiece) {
        in.read(&mesh.m_vertices[static_cast<size_t>(i)], 12 * std::min(kPiece, vertexCount - i));
        report(progress, userData, in.percent());
    }
    // Vertices are checked once all are read, so a bad one refuses the file before any index is
    // read.
    requirePlaces(mesh.m_vertices, "vertex");
    mesh.m_indices.resize(static_cast<size_t>(indexCount));
    const uint32_t limit = static_cast<uint32_t>(vertexCount);
    for (int64_t i = 0; i < indexCount; i += kPiece) {
        const int64_t n = std::min(kPiece, indexCount - i);
        uint32_t* piece = &mesh.m_indices[static_cast<size_t>(i)];
        in.read(piece, 4 * n);
        // Each index must name a vertex that was read, so the lookups in generateNormal stay
        // within m_vertices.
        for (int64_t k = 0; k < n; ++k)
            if (piece[k] >= limit)
                throw KvxFormatError("vertex index beyond the vertices");
        report(progress, userData, in.percent());
    }
    // Normals are rebuilt from the triangles rather than read, and the bounding box is taken once
    // the vertices are final.
    generateNormal(mesh);
    mesh.updateBoundingBox();
}

int ProjectManagerImpl::generateNormal(zqmesh::Mesh& mesh)
{
    // Each triangle gets one normal, the normalised cross product of its edges b - a and c - a, so
    // its direction follows the winding of the indices.
    const size_t triangles = mesh.m_indices.size() / 3;
    mesh.m_normals.resize(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const zqmesh::Vector3& a = mesh.m_vertices[mesh.m_indices[3 * t]];
        const zqmesh::Vector3& b = mesh.m_vertices[mesh.m_indices[3 * t + 1]];
        const zqmesh::Vector3& c = mesh.m_vertices[mesh.m_indices[3 * t + 2]];
        zqmesh::Vector3 n = (b - a).crossProduct(c - a);
        n.normalise();
        mesh.m_normals[t] = n;
    }
    return static_cast<int>(triangles);
}

void ProjectManagerImpl::getSlcModel(const std::shared_ptr<zqmesh::slc_data_t>& data, KvxReader& in,
                                     Progress progress, void* userData)
{
    // A slice record after its type holds the name, layer count, unit flag, layer thickness and
    // lowest height, then the layers.
    data->name = in.name();
    const int32_t layerCount = in.i32();
    // A unit of 0 marks coordinates in inches, which getSlcLayers scales to millimetres.
    const int32_t unit = in.i32();
    data->layerThickness = in.f32();
    data->minZ = in.f32();
    getSlcLayers(*data, in, layerCount, unit != 0, progress, userData);
}

void ProjectManagerImpl::getSlcLayers(zqmesh::slc_data_t& data, KvxReader& in, int32_t layerCount,
                                      bool millimetres, Progress progress, void* userData)
{
    // Each layer needs at least its 4-byte contour count.
    in.requireFits(layerCount, 4, "layer");
    if (!zqmesh::MeshUtils::isValidCoordinate(data.minZ) ||
        !zqmesh::MeshUtils::isValidCoordinate(data.layerThickness))
        throw KvxFormatError("layer height is no valid number");
    data.layers.resize(static_cast<size_t>(layerCount));
    static_assert(sizeof(zqmesh::Vector2) == 8, "points are read in place");
    // A layer is a contour count, then for each contour a point count and its 8-byte points, read
    // in place.
    for (auto& layer : data.layers) {
        const int32_t contours = in.count(4, "contour");
        layer.resize(static_cast<size_t>(contours));
        for (auto& contour : layer) {
            const int32_t points = in.count(8, "point");
            contour.resize(static_cast<size_t>(points));
            in.read(contour.data(), 8 * static_cast<int64_t>(points));
            for (zqmesh::Vector2& p : contour) {
                // Inches are scaled to millimetres before the check, so an x of 2.0 reads as 50.8.
                if (!millimetres)
                    p = p * 25.4f;
                // The slice model's polygon tests work in integers: a point that is no
                // number or lies far beyond any build volume would overflow them.
                if (!zqmesh::MeshUtils::isValidCoordinate(p.x) ||
                    !zqmesh::MeshUtils::isValidCoordinate(p.y))
                    throw KvxFormatError("contour point is no valid coordinate");
            }
        }
        report(progress, userData, in.percent());
    }
}

void ProjectManagerImpl::getBindInfo(std::vector<std::shared_ptr<BindModel>>& binds, KvxReader& in,
                                     int count)
{
    // Bind records hold a sequence, then a name; their order in binds is the bindIndex that model
    // records use.
    in.requireFits(count, kMinBindRecord, "bind");
    for (int i = 0; i < count; ++i) {
        auto group = std::make_shared<BindModel>();
        group->setSequence(in.i32());
        group->setName(in.name());
        binds.push_back(group);
    }
}

void ProjectManagerImpl::getSupportStructure(KvxReader& in, int count,
                                             const std::shared_ptr<Model>& model,
                                             const support::SupportParam& param)
{
    // Each version's support layout has its own reader. Versions not named here go to
    // getSupportStructure_340 below PROJECT_FILE_VERSION_380, and to getSupportStructure_380 from
    // there on.
    switch (m_fileVersion) {
    case PROJECT_FILE_VERSION_300:
        getSupportStructure_300(in, count, model);
        break;
    case PROJECT_FILE_VERSION_310:
        getSupportStructure_310(in, count, model, param);
        break;
    case PROJECT_FILE_VERSION_320:
    case PROJECT_FILE_VERSION_330:
        getSupportStructure_320(in, count, model, param);
        break;
    default:
        if (m_fileVersion >= PROJECT_FILE_VERSION_380)
            getSupportStructure_380(in, count, model);
        else
            getSupportStructure_340(in, count, model, param);
        break;
    }
}

void ProjectManagerImpl::attachSupport(const std::vector<std::shared_ptr<Support>>& supports,
                                       std::vector<char>& attached, size_t position,
                                       const SupportInfo& info,
                                       const support::SupportParam& param, const Support::Param& kept,
                                       const std::shared_ptr<Model>& model)
{
    // Checks the record's sizes and points, builds the support's shape pieces from them, and links
    // the support under an earlier support or under the model.
    const std::shared_ptr<Support>& support = supports[position];
    requireShapeSizes(param);
    requirePlaces(info.points, "support point");
    support::SupportStructure structure;
    structure.kind = 0;
    structure.topContact = info.topOnModel != 0;
    structure.bottomContact = info.bottomOnModel != 0;
    structure.points = info.points;
    structure.pieces = support::SupportGenerator().getSupportMeshInfo(structure, param);
    // A piece without a shape means the generator could not build it from these sizes, so the file
    // is refused.
    for (const auto& piece : structure.pieces)
        if (!piece.first)
            throw KvxFormatError("support shape could not be built");
    // The support keeps both the built structure and the sizes as the file stored them.
    support->setData(structure, kept);
    // Only an earlier record can be the parent: its own or a later position
    // would make the support its own ancestor.
    const int32_t parent = info.parentIndex;
    attached[position] = 1;
    if (parent >= 0 && static_cast<size_t>(parent) < position && attached[static_cast<size_t>(parent)]) {
        const std::shared_ptr<Support>& up = supports[static_cast<size_t>(parent)];
        up->addChild(support);
        support->setParentSupport(up);
    } else {
        model->addSupport(support);
    }
}

void ProjectManagerImpl::getSupportStructure_380(KvxReader& in, int count,
                                                 const std::shared_ptr<Model>& model)
{
    in.requireFits(count, kMinSupportRecord, "support");
    // All supports exist before any record is read, so a record can link to the support at an
    // earlier position.
    std::vector<std::shared_ptr<Support>> supports(static_cast<size_t>(count));
    for (std::shared_ptr<Support>& s : supports) {
        s = std::make_shared<Support>();
        s->setParentModel(model, false);
    }
    std::vector<char> attached(supports.size(), 0);
    // The first record's sizes become the default support parameters in the data cache.
    support::SupportParam first = defaultSupportParam();
    for (size_t p = 0; p < supports.size(); ++p) {
        SupportInfo info;
        info.topOnModel = in.u8();
        info.bottomOnModel = in.u8();
        info.param.type = in.u32();
        info.param.postSize = in.f32();
        info.param.tipSize = in.f32();
        info.param.baseSize = in.f32();
        info.param.ballSize = in.f32();
        info.parentIndex = in.i32();
        const int32_t pointCount = in.i32();
        // A support needs at least two points, and its points are checked against the file before
        // they are read in place.
        if (pointCount < 2)
            throw KvxFormatError("support of fewer than two points");
        in.requireFits(pointCount, 12, "support point");
        info.matrix = readMatrix(in);
        info.points.resize(static_cast<size_t>(pointCount));
        in.read(info.points.data(), 12 * static_cast<int64_t>(pointCount));

        support::SupportParam param = defaultSupportParam();
        param.type = static_cast<support::SupportType>(info.param.type);
        param.postSize = info.param.postSize;
        param.tipSize = info.param.tipSize;
        param.sphereSize = info.param.ballSize;
        param.baseSize = info.param.baseSize;
        // Sphere contacts count only above 0.001, while the cached first parameters use > 0. So a
        // ball size of 0.0005 gives the support no sphere contacts but turns them on in the cache.
        param.sphereContacts = info.param.ballSize > 0.001f;
        attachSupport(supports, attached, p, info, param, info.param, model);
        // The record's matrix is applied after the support is built and linked.
        supports[p]->translate(info.matrix);
        if (p == 0) {
            first = param;
            first.sphereContacts = info.param.ballSize > 0.0f;
        }
    }
    if (!supports.empty())
        Singleton<DataCache>::instance()->setSupportParam(first);
}

void ProjectManagerImpl::dropEmptyGroups(Project& project)
{
    // Removes every group with no members, for example one read from a bind record that no model
    // record named.
    project.models.erase(std::remove_if(project.models.begin(), project.models.end(),
                                        [](const std::shared_ptr<Model>& model) {
                                            std::shared_ptr<BindModel> group =
                                                ModelFunc::modelToBindModel(model);
                                            return group && group->models().empty();
                                        }),
                         project.models.end());
}

int ProjectManagerImpl::applyProject(const std::shared_ptr<Project> project)
{
    if (!project)
        return -1;
    Scene* scene = Singleton<Scene>::instance();
    scene->resetModel(project->models);
    const int32_t frame = project->info.frameMode;
    // Frame modes other than duplicate and mirror fall back to single.
    scene->setFrameMode(frame == _FM_DUPLICATE || frame == _FM_MIRROR ? static_cast<FrameMode>(frame)
                                                                       : _FM_SINGLE);
    Singleton<DataCache>::instance()->resetModelNameCache(project->models);
    // Slot 0 holds the right extruder's tower and slot 1 the left's, the order writeProjectInfo
    // writes them in. A scene without one of the towers leaves that slot unused.
    const ExtruderType order[2] = {_ET_RIGHT, _ET_LEFT};
    for (int i = 0; i < 2; ++i) {
        const PrimeTowerRecord& record = project->info.towers[i];
        std::shared_ptr<PrimeTower> tower = scene->primeTower(order[i]);
        if (!tower)
            continue;
        tower->setExtruder(extruderOf(record.extruder));
        tower->setSize(record.size);
        tower->setBaseSize(record.baseSize);
        tower->setThickness(record.thickness);
        tower->setPosition(zqmesh::Vector2(record.x, record.y));
        tower->setVisible(record.visible != 0);
    }
    scene->setDirty(false);
    return 0;
}

}  // namespace graph
