// Reading project files of versions 2000 to 4100: fixed-size model headers,
// a support parameter block and the older support records.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "DataCache.h"
#include "KvxStream.h"
#include "MeshModel.h"
#include "ProjectManagerImpl.h"
#include "PublicFunc.h"
#include "RenderSlcData.h"
#include "SceneSingletons.h"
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

// Template shapes are built with this many sides; more is a damaged block.
constexpr int32_t kMaxSegments = 256;

// A 16-byte name field up to its first zero byte.
std::string fieldName(const char* field)
{
    // Stops at 16 bytes even when there is no zero byte, so a full field never reads past its end.
    size_t n = 0;
    while (n < 16 && field[n] != '\0')
        ++n;
    return std::string(field, n);
}

ErrorFlag errorOf(int32_t value)
{
    // Only the two known flag values pass through; any other stored integer becomes _EF_UNCHECKED.
    return value == _EF_ERROR || value == _EF_SOUND ? static_cast<ErrorFlag>(value) : _EF_UNCHECKED;
}

int32_t i32At(const char* bytes, size_t offset)
{
    // memcpy reads the field at any offset without alignment or aliasing trouble; the bytes are
    // taken in host order.
    int32_t v;
    std::memcpy(&v, bytes + offset, 4);
    return v;
}

float f32At(const char* bytes, size_t offset)
{
    float v;
    std::memcpy(&v, bytes + offset, 4);
    return v;
}

zqmesh::Matrix4 matrixAt(const char* bytes, size_t offset)
{
    zqmesh::Matrix4 m;
    // Sixteen floats are copied in storage order from m[0][0] onward, and requireFinite throws
    // KvxFormatError on any non-finite entry.
    std::memcpy(&m.m[0][0], bytes + offset, 64);
    return ProjectManagerImpl::requireFinite(m);
}

// Minimal stored size of one support record by version.
int64_t minSupportRecord(int version)
{
    // Serves only as a lower bound for requireFits before allocation. A 3000 record is 17 floats
    // (68 bytes). A 3100 record may be empty: two flag bytes and two int32s, 10 bytes. Later
    // records need at least two 12-byte points, and from 3400 on also a 64-byte matrix.
    if (version == PROJECT_FILE_VERSION_300)
        return 68;
    if (version == PROJECT_FILE_VERSION_310)
        return 10;
    if (version < PROJECT_FILE_VERSION_340)
        return 10 + 24;
    return 10 + 64 + 24;
}

}  // namespace

int ProjectManagerImpl::getSupportParamInfo(support::SupportParam& param, KvxReader& in)
{
    // The 3100 block lacks the leading type and the fifth float, so it is 16 bytes instead of 24,
    // which matches the returned count; its type stays 0.
    uint32_t type = 0;
    if (m_fileVersion != PROJECT_FILE_VERSION_310)
        type = in.u32();
    const int32_t segments = in.i32();
    const float b = in.f32(), c = in.f32(), d = in.f32();
    float e = 0.0f;
    if (m_fileVersion != PROJECT_FILE_VERSION_310)
        e = in.f32();
    // Checked before anything is stored, so template shapes are never built with more than
    // kMaxSegments sides.
    if (segments > kMaxSegments)
        throw KvxFormatError("support segment count out of range");
    param.type = static_cast<support::SupportType>(type);
    param.segments = segments;
    // Each stored size is doubled, so a stored 0.4 gives 0.8; for a Line type the post size comes
    // from the fifth float instead of the second.
    param.postSize = 2.0f * (type == support::Line ? e : b);
    param.tipSize = 2.0f * c;
    param.baseSize = 2.0f * d;
    // This block carries no sphere settings, so sphere contacts are switched off.
    param.sphereContacts = false;
    param.sphereSize = 0.0f;
    return m_fileVersion == PROJECT_FILE_VERSION_310 ? 16 : 24;
}

int ProjectManagerImpl::parserProject_350(Project& project, KvxReader& in, Progress progress,
                                          void* userData)
{
    // Only 3500 stores a model kind before the count; every other version handled here is
    // mesh-only, as kind 0.
    const int32_t kind = m_fileVersion == PROJECT_FILE_VERSION_350 ? in.i32() : 0;
    const int32_t count = in.i32();
    // An unknown kind is logged and returns 1 instead of throwing.
    if (kind != 0 && kind != 1) {
        zqmesh::logText("Invalid model type (%i)!\n", kind);
        return 1;
    }
    support::SupportParam param = defaultSupportParam();
    // Files from 3100 on carry a support parameter block after the model headers; earlier files
    // keep the defaults.
    const bool hasBlock = m_fileVersion >= PROJECT_FILE_VERSION_310;

    // An SLC project holds one model built from a single 48-byte header, so count is not used in
    // this branch.
    if (kind == 1) {
        char header[48];
        in.read(header, sizeof(header));
        report(progress, userData, in.percent());
        if (hasBlock)
            getSupportParamInfo(param, in);
        // The parameters, read or default, go to the data cache before any support is built.
        Singleton<DataCache>::instance()->setSupportParam(param);
        auto data = std::make_shared<zqmesh::slc_data_t>();
        data->minZ = f32At(header, 20);
        data->layerThickness = f32At(header, 24);
        // SLC header offsets: 16 unit flag (nonzero means millimetres), 20 minZ, 24 layer
        // thickness, 28 layer count, 32 support count, 36 to 44 translation.
        getSlcLayers(*data, in, i32At(header, 28), i32At(header, 16) != 0, progress, userData);
        auto model = std::make_shared<SlcModel>();
        model->setData(std::make_shared<RenderSlcData>(data));
        model->setInitMatrix(zqmesh::Matrix4::translation(
            zqmesh::Vector3(f32At(header, 36), f32At(header, 40), f32At(header, 44))));
        const std::string name = PublicFunc::getFileName(data->name);
        model->setName(name);
        model->setSequence(nextSequence(name));
        const int32_t supportCount = i32At(header, 32);
        if (supportCount != 0) {
            getSupportStructure(in, supportCount, model, param);
            report(progress, userData, in.percent());
        }
        project.models.push_back(model);
        return 0;
    }

    // The mesh header grows with the version: 88 bytes before 3000, 96 from 3000, 100 from 3300.
    // Every buffer is 100 bytes and zero-filled, so fields past a shorter header, such as the
    // error flag at 96, read as 0.
    const int64_t headerSize = m_fileVersion >= PROJECT_FILE_VERSION_330   ? 100
                               : m_fileVersion >= PROJECT_FILE_VERSION_300 ? 96
                                                                           : 88;
    // The header count is bounded against the stream before count buffers are allocated.
    in.requireFits(count, headerSize, "model header");
    std::vector<std::vector<char>> headers(static_cast<size_t>(count), std::vector<char>(100, 0));
    // All headers come first, then the parameter block, then each mesh body followed by its
    // supports, in header order.
    for (std::vector<char>& header : headers)
        in.read(header.data(), headerSize);
    report(progress, userData, in.percent());
    if (hasBlock)
        getSupportParamInfo(param, in);
    Singleton<DataCache>::instance()->setSupportParam(param);
    project.models.reserve(headers.size());

    for (const std::vector<char>& header : headers) {
        const char* h = header.data();
        auto mesh = std::make_shared<zqmesh::Mesh>();
        mesh->m_name = fieldName(h);
        // Mesh header offsets: 0 name, 16 vertex count, 20 index count, 24 matrix, 88 extruder, 92
        // support count, 96 error flag.
        getMeshArrays(*mesh, in, i32At(h, 16), i32At(h, 20), progress, userData);
        auto model = std::make_shared<MeshModel>(mesh);
        model->setInitMatrix(matrixAt(h, 24));
        // Any nonzero extruder value selects the left extruder, and zero selects the right.
        model->setExtruder(i32At(h, 88) != 0 ? _ET_LEFT : _ET_RIGHT);
        model->setError(errorOf(i32At(h, 96)));
        const std::string name = PublicFunc::getFileName(mesh->m_name);
        model->setName(name);
        model->setSequence(nextSequence(name));
        const int32_t supportCount = i32At(h, 92);
        if (supportCount != 0) {
            getSupportStructure(in, supportCount, model, param);
            report(progress, userData, in.percent());
        }
        project.models.push_back(model);
    }
    return 0;
}

std::shared_ptr<Model> ProjectManagerImpl::getModel_410(KvxReader& in,
                                                        const support::SupportParam& param,
                                                        Progress progress, void* userData)
{
    char h[108];
    // The 108-byte header has a nonzero field at 16 for an SLC model; otherwise the model is a
    // mesh. Shared fields are 20 extruder, 24 support count and 28 matrix. SLC takes its unit
    // flag, minZ, thickness and layer count from 92 to 104; a mesh takes vertex and index counts
    // at 92 and 96 and the error flag at 100.
    in.read(h, sizeof(h));
    std::shared_ptr<Model> model;
    if (i32At(h, 16) != 0) {
        auto data = std::make_shared<zqmesh::slc_data_t>();
        data->minZ = f32At(h, 96);
        data->layerThickness = f32At(h, 100);
        getSlcLayers(*data, in, i32At(h, 104), i32At(h, 92) != 0, progress, userData);
        auto slc = std::make_shared<SlcModel>();
        slc->setData(std::make_shared<RenderSlcData>(data));
        // The SLC branch sets no name, so its sequence is drawn for an empty name.
        slc->setSequence(nextSequence(""));
        model = slc;
    } else {
        auto mesh = std::make_shared<zqmesh::Mesh>();
        mesh->m_name = fieldName(h);
        getMeshArrays(*mesh, in, i32At(h, 92), i32At(h, 96), progress, userData);
        auto meshModel = std::make_shared<MeshModel>(mesh);
        const std::string name = PublicFunc::getFileName(mesh->m_name);
        meshModel->setName(name);
        meshModel->setSequence(nextSequence(name));
        const int32_t extruder = i32At(h, 20);
        // 1 is left, 2 is right, and any other value means no extruder; a stored 0 gives _ET_NONE.
        meshModel->setExtruder(extruder == 1 ? _ET_LEFT : extruder == 2 ? _ET_RIGHT : _ET_NONE);
        meshModel->setError(errorOf(i32At(h, 100)));
        model = meshModel;
    }
    // The matrix is set for both kinds, after the body has been read.
    model->setInitMatrix(matrixAt(h, 28));
    const int32_t supportCount = i32At(h, 24);
    if (supportCount != 0) {
        getSupportStructure(in, supportCount, model, param);
        report(progress, userData, in.percent());
    }
    return model;
}

int ProjectManagerImpl::parserProject_380(Project& project, KvxReader& in, Progress progress,
                                          void* userData)
{
    // From 3700 on, thumbnails sit between the count and the rest of the file.
    const int32_t count = in.count(108, "model header");
    if (m_fileVersion >= PROJECT_FILE_VERSION_370)
        skipThumbnails(in);
    support::SupportParam param = defaultSupportParam();
    // Only 3700 and earlier store the parameter block; later files keep the defaults and leave the
    // data cache untouched.
    if (m_fileVersion <= PROJECT_FILE_VERSION_370) {
        getSupportParamInfo(param, in);
        Singleton<DataCache>::instance()->setSupportParam(param);
    }
    // The count is checked again once the thumbnails and parameter block are past.
    in.requireFits(count, 108, "model header");
    report(progress, userData, in.percent());
    project.models.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        project.models.push_back(getModel_410(in, param, progress, userData));
    return 0;
}

int ProjectManagerImpl::parserProject_410(Project& project, KvxReader& in, Progress progress,
                                          void* userData)
{
    // Zero groups is not an error: it is logged and returns 0 with no models.
    const int32_t groups = in.count(16, "group");
    if (groups == 0) {
        zqmesh::logText("no scaffold in project\n");
        return 0;
    }
    skipThumbnails(in);
    getProjectInfo(project.info, in);
    in.requireFits(groups, 16, "group");
    report(progress, userData, in.percent());
    // No parameter block exists here, so supports use the defaults and the data cache is not
    // updated.
    const support::SupportParam param = defaultSupportParam();
    for (int32_t g = 0; g < groups; ++g) {
        // Each 16-byte group head holds an ignored int32, an extra flag, a count of 96-byte
        // records to skip and a model count; a positive extra adds 16 bytes before the skipped
        // records.
        in.i32();
        const int32_t extra = in.i32();
        const int32_t skipCount = in.count(96, "skipped record");
        const int32_t models = in.count(108, "model header");
        if (extra > 0)
            in.skip(16);
        // Widened to 64 bits before multiplying, so a large count cannot overflow int32.
        in.skip(96 * static_cast<int64_t>(skipCount));
        in.requireFits(models, 108, "model header");
        for (int32_t i = 0; i < models; ++i)
            project.models.push_back(getModel_410(in, param, progress, userData));
    }
    return 0;
}

void ProjectManagerImpl::getSupportStructure_300(KvxReader& in, int count,
                                                 const std::shared_ptr<Model>& model)
{
    in.requireFits(count, minSupportRecord(m_fileVersion), "support");
    support::SupportParam param = defaultSupportParam();
    for (int i = 0; i < count; ++i) {
        float r[17];
        in.read(r, sizeof(r));
        // The sizes in the first record set the tree parameters for every support of this model,
        // and they are checked before any shape is built.
        if (i == 0) {
            param.type = support::Tree;
            param.postSize = r[0];
            param.tipSize = r[8];
            param.baseSize = r[16];
            requireShapeSizes(param);
        }
        // Record floats: 0 radius, 1 to 3 top, 4 to 6 top direction, 7 top length, 8 tip size, 9
        // to 11 bottom, 12 to 14 bottom direction, 15 bottom length, 16 base size.
        const float radius = r[0];
        const zqmesh::Vector3 top(r[1], r[2], r[3]);
        zqmesh::Vector3 topDir(r[4], r[5], r[6]);
        const zqmesh::Vector3 bottom(r[9], r[10], r[11]);
        zqmesh::Vector3 bottomDir(r[12], r[13], r[14]);
        // A zero-length direction stays zero instead of being normalised, which avoids dividing by
        // zero.
        if (topDir.length() > 0.0f)
            topDir.normalise();
        if (bottomDir.length() > 0.0f)
            bottomDir.normalise();

        support::SupportStructure structure;
        structure.kind = 0;
        structure.topContact = true;
        structure.bottomContact = true;
        // A top lower than twice the radius gives a straight drop to z 0. Top z 0.5 with radius
        // 0.4 gives 0.5 - 0.8 = -0.3, so two points.
        if (top.z - 2.0f * radius < -0.001f) {
            structure.points = {top, zqmesh::Vector3(top.x, top.y, 0.0f)};
        } else {
            float lt = r[7];
            // A bottom above the plate (z above 0.001) reuses the top length; only a bottom on the
            // plate uses its own stored length.
            float lb = bottom.z > 0.001f ? lt : r[15];
            const float span = top.z - bottom.z;
            // When the two lengths exceed the vertical span they shrink in proportion. Span 3 with
            // lt 2 and lb 2 gives f 0.75, so each becomes 1.5.
            if (span - (lt + lb) < -0.001f) {
                // A sum of zero, a negative sum or NaN would make the scale factor meaningless, so
                // it is refused.
                if (!(lt + lb > 0.0f))
                    throw KvxFormatError("support of no length");
                const float f = span / (lt + lb);
                lt *= f;
                lb *= f;
            }
            // Four points: top, a point inset along the top direction, a point inset along the
            // bottom direction, and bottom.
            structure.points = {top, top - topDir * lt, bottom - bottomDir * lb, bottom};
        }
        requirePlaces(structure.points, "support point");
        structure.pieces = support::SupportGenerator().getSupportMeshInfo(structure, param);
        // Every generated piece must exist; a null first member means the shape could not be
        // built.
        for (const auto& piece : structure.pieces)
            if (!piece.first)
                throw KvxFormatError("support shape could not be built");
        auto s = std::make_shared<Support>(structure, param);
        model->addSupport(s);
        s->setParentModel(model, false);
    }
}

void ProjectManagerImpl::getSupportStructure_3x0(KvxReader& in, int count,
                                                 const std::shared_ptr<Model>& model,
                                                 const support::SupportParam& param,
                                                 bool withMatrix, bool skipEmpty)
{
    in.requireFits(count, minSupportRecord(m_fileVersion), "support");
    // All supports are created and parented first, so a record can attach to any earlier index.
    std::vector<std::shared_ptr<Support>> supports(static_cast<size_t>(count));
    for (std::shared_ptr<Support>& s : supports) {
        s = std::make_shared<Support>();
        s->setParentModel(model, false);
    }
    // Marks the positions already hung, for attachSupport's parent lookup.
    std::vector<char> attached(supports.size(), 0);
    // Converted once from the block and shared by every record.
    const Support::Param kept = Support::toParam(param);
    for (size_t p = 0; p < supports.size(); ++p) {
        SupportInfo info;
        info.topOnModel = in.u8();
        info.bottomOnModel = in.u8();
        info.parentIndex = in.i32();
        const int32_t pointCount = in.i32();
        // The matrix is read before the empty check, so a skipped record still consumes its 64
        // bytes.
        if (withMatrix)
            info.matrix = [&in] {
                zqmesh::Matrix4 m;
                in.read(&m.m[0][0], 64);
                return requireFinite(m);
            }();
        // When skipEmpty is false, zero points fall through and throw just below.
        if (pointCount == 0 && skipEmpty)
            continue;  // makes no support
        if (pointCount < 2)
            throw KvxFormatError("support of fewer than two points");
        // Each point is three floats (12 bytes), checked against the stream before the vector is
        // sized.
        in.requireFits(pointCount, 12, "support point");
        info.points.resize(static_cast<size_t>(pointCount));
        in.read(info.points.data(), 12 * static_cast<int64_t>(pointCount));
        attachSupport(supports, attached, p, info, param, kept, model);
        // The matrix is passed to translate only after the support has been built and attached.
        if (withMatrix)
            supports[p]->translate(info.matrix);
    }
}

void ProjectManagerImpl::getSupportStructure_310(KvxReader& in, int count,
                                                 const std::shared_ptr<Model>& model,
                                                 const support::SupportParam& param)
{
    // No matrix, and records without points are skipped.
    getSupportStructure_3x0(in, count, model, param, false, true);
}

void ProjectManagerImpl::getSupportStructure_320(KvxReader& in, int count,
                                                 const std::shared_ptr<Model>& model,
                                                 const support::SupportParam& param)
{
    // No matrix, and records without points are refused.
    getSupportStructure_3x0(in, count, model, param, false, false);
}

void ProjectManagerImpl::getSupportStructure_340(KvxReader& in, int count,
                                                 const std::shared_ptr<Model>& model,
                                                 const support::SupportParam& param)
{
    // Each record carries a 64-byte matrix, and records without points are refused.
    getSupportStructure_3x0(in, count, model, param, true, false);
}

}  // namespace graph
