#include "_3mfParser.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "GraphTypes.h"
#include "ManifoldCheck.h"
#include "MeshModel.h"
#include "MeshUtils.h"
#include "PackagePrune.h"
#include "ReplaceFile.h"
#include "base/Mesh.h"
#include "Log.h"

// Last: its Windows-style typedefs and annotation macros stay out of the headers above.
#include <lib3mf/Model/COM/NMR_DLLInterfaces.h>

namespace graph {

static_assert(sizeof(zqmesh::Vector3) == sizeof(NMR::MODELMESHVERTEX),
              "a mesh vertex and a lib3mf vertex share one layout");
static_assert(sizeof(uint32_t[3]) == sizeof(NMR::MODELMESHTRIANGLE),
              "three mesh indices and a lib3mf triangle share one layout");

// Owns one lib3mf handle and releases it when the step that obtained it ends,
// on every return path and when an exception passes.
class NMRAutoPtr {
public:
    NMRAutoPtr() = default;
    ~NMRAutoPtr() { NMR::lib3mf_release(m_handle); }
    NMRAutoPtr(const NMRAutoPtr&) = delete;
    NMRAutoPtr& operator=(const NMRAutoPtr&) = delete;

    NMR::PLib3MFBase* get() const { return m_handle; }
    // For lib3mf's out-parameters; a handle already held is released first.
    NMR::PLib3MFBase** out()
    {
        if (m_handle) {
            NMR::lib3mf_release(m_handle);
            m_handle = nullptr;
        }
        return &m_handle;
    }

private:
    NMR::PLib3MFBase* m_handle = nullptr;
};

namespace {

// Factor from the file's unit to millimetres; 0 for millimetres and unknown units.
float unitFactor(unsigned int unit)
{
    switch (unit) {
    case 0: return 0.001f;   // micron
    case 2: return 10.0f;    // centimetre
    case 3: return 25.4f;    // inch
    case 4: return 304.8f;   // foot
    case 5: return 1000.0f;  // metre
    default: return 0.0f;
    }
}

zqmesh::Matrix4 toMatrix(const float (&fields)[3][4])
{
    zqmesh::Matrix4 m;  // identity: the fourth row stays (0, 0, 0, 1)
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = fields[r][c];
    return m;
}

zqmesh::Matrix4 toMatrix(const NMR::MODELTRANSFORM& transform)
{
    return toMatrix(transform.m_fFields);
}

NMR::MODELTRANSFORM toTransform(const zqmesh::Matrix4& m)
{
    NMR::MODELTRANSFORM transform;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) transform.m_fFields[r][c] = m.m[r][c];
    return transform;
}


// Clears the mesh cache when loading ends, also by an exception.
struct CacheClearer {
    std::unordered_map<uint32_t, std::shared_ptr<zqmesh::Mesh>>& cache;
    ~CacheClearer() { cache.clear(); }
};

}  // namespace

_3mfParser::_3mfParser()
{
    m_invalidVertices.max_load_factor(1.0f);
    m_meshCache.max_load_factor(1.0f);
}

_3mfParser::~_3mfParser() = default;

bool _3mfParser::checkInterface()
{
    DWORD major = 0, minor = 0, micro = 0;
    const LIB3MFRESULT result = NMR::lib3mf_getinterfaceversion(&major, &minor, &micro);
    if (result != LIB3MF_OK) {
        zqmesh::logText("could not get 3MF Library version: %x\n", static_cast<unsigned>(result));
        return false;
    }
    if (major != 1) {
        zqmesh::logText("invalid 3MF Library version: %d\n", static_cast<int>(major));
        return false;
    }
    return true;
}

// ---- reading ----

int _3mfParser::loadModels(std::vector<std::shared_ptr<MeshModel>>& models, const QString& path)
{
    if (!checkInterface()) return 1;
    // lib3mf would read a folder as a broken package and wait on a FIFO for ever.
    if (QFileInfo::exists(path) && !zqmesh::MeshUtils::isRegularFile(path.toStdString())) return 2;
    CacheClearer clearer{m_meshCache};
    NMRAutoPtr model;
    if (!readModel(model, path)) return 2;
    m_invalidCoordinates = false;
    const bool converted = convertModel(model, models);
    if (m_invalidCoordinates) {
        zqmesh::logText("Invalid coordinates in (%s)\n", path.toUtf8().constData());
        return 3;
    }
    return converted ? 0 : 3;
}

namespace {

// A fresh model read from the package at `path`; lib3mf's result.
LIB3MFRESULT readPackage(NMRAutoPtr& model, const QString& path)
{
    LIB3MFRESULT result = NMR::lib3mf_createmodel(model.out());
    if (result != LIB3MF_OK) return result;
    NMRAutoPtr reader;
    result = NMR::lib3mf_model_queryreader(model.get(), "3mf", reader.out());
    if (result != LIB3MF_OK) return result;
    const QByteArray utf8 = path.toUtf8();
    return NMR::lib3mf_reader_readfromfileutf8(reader.get(), utf8.constData());
}

}  // namespace

bool _3mfParser::readModel(NMRAutoPtr& model, const QString& path)
{
    const LIB3MFRESULT result = readPackage(model, path);
    if (result == LIB3MF_OK) return true;
    // lib3mf refuses a whole package for a relationship or content-type entry
    // naming a part that is not there (a thumbnail some writers declare and
    // never store): read a copy without such entries.
    QTemporaryDir scratch;
    const QString pruned = scratch.filePath(QStringLiteral("pruned.3mf"));
    if (scratch.isValid() && prunePackage(path, pruned) > 0 && readPackage(model, pruned) == LIB3MF_OK)
        return true;
    zqmesh::logText("could not parse file: %x\n", static_cast<unsigned>(result));
    return false;
}

bool _3mfParser::convertModel(NMRAutoPtr& model, std::vector<std::shared_ptr<MeshModel>>& models)
{
    // Should the query fail, millimetres: no scaling.
    DWORD unit = NMR::MODELUNIT_MILLIMETER;
    NMR::lib3mf_model_getunit(model.get(), &unit);

    NMRAutoPtr iterator;
    if (NMR::lib3mf_model_getbuilditems(model.get(), iterator.out()) != LIB3MF_OK) return false;
    for (;;) {
        BOOL hasNext = 1;
        NMR::lib3mf_builditemiterator_movenext(iterator.get(), &hasNext);
        if (!hasNext) return !models.empty();

        NMRAutoPtr item;
        if (NMR::lib3mf_builditemiterator_getcurrent(iterator.get(), item.out()) != LIB3MF_OK)
            return false;
        NMRAutoPtr object;
        if (NMR::lib3mf_builditem_getobjectresource(item.get(), object.out()) != LIB3MF_OK)
            return false;
        NMR::MODELTRANSFORM transform = toTransform(zqmesh::Matrix4::identity);
        NMR::lib3mf_builditem_getobjecttransform(item.get(), &transform);
        // A broken component stops only this item's walk.
        convertObject(object, convertMatrix(transform.m_fFields, unit), models);
    }
}

bool _3mfParser::convertObject(NMRAutoPtr& object, const zqmesh::Matrix4& matrix,
                               std::vector<std::shared_ptr<MeshModel>>& models)
{
    BOOL isComponents = 0, isMesh = 0;
    NMR::lib3mf_object_iscomponentsobject(object.get(), &isComponents);
    NMR::lib3mf_object_ismeshobject(object.get(), &isMesh);

    if (isComponents) {
        DWORD count = 0;
        NMR::lib3mf_componentsobject_getcomponentcount(object.get(), &count);
        for (DWORD i = 0; i < count; ++i) {
            NMRAutoPtr component;
            if (NMR::lib3mf_componentsobject_getcomponent(object.get(), i, component.out()) != LIB3MF_OK)
                return false;
            NMR::MODELTRANSFORM transform = toTransform(zqmesh::Matrix4::identity);
            NMR::lib3mf_component_gettransform(component.get(), &transform);
            NMRAutoPtr child;
            if (NMR::lib3mf_component_getobjectresource(component.get(), child.out()) != LIB3MF_OK)
                return false;
            if (!convertObject(child, matrix * toMatrix(transform), models)) return false;
        }
        return true;
    }

    if (isMesh) {
        BOOL manifold = 1;
        NMR::lib3mf_meshobject_ismanifoldandoriented(object.get(), &manifold);
        auto mesh = std::make_shared<zqmesh::Mesh>();
        convertMesh(object, mesh);
        // Where the instance puts its vertices (units and item transform applied) must be
        // a place: numbers that are none, or far beyond any build volume, never reach a
        // scene.
        for (const zqmesh::Vector3& v : mesh->m_vertices) {
            if (!zqmesh::MeshUtils::isValidPoint(matrix * v)) {
                m_invalidCoordinates = true;
                return false;
            }
        }
        auto model = std::make_shared<MeshModel>(mesh);
        models.push_back(model);
        model->setError(manifold == 0 ? _EF_ERROR : _EF_SOUND);
        model->setInitMatrix(matrix);
    }
    return true;
}

zqmesh::Matrix4 _3mfParser::convertMatrix(const float (&transform)[3][4], unsigned int unit)
{
    const zqmesh::Matrix4 m = toMatrix(transform);
    const float f = unitFactor(unit);
    if (f == 0.0f) return m;
    return zqmesh::Matrix4::scaling(zqmesh::Vector3(f, f, f)) * m;
}

void _3mfParser::convertMesh(NMRAutoPtr& object, std::shared_ptr<zqmesh::Mesh>& mesh)
{
    DWORD id = 0;
    NMR::lib3mf_resource_getresourceid(object.get(), &id);
    const auto cached = m_meshCache.find(id);
    if (cached != m_meshCache.end()) {
        mesh = cached->second;
        return;
    }
    m_meshCache.emplace(id, mesh);

    DWORD vertexCount = 0;
    NMR::lib3mf_meshobject_getvertexcount(object.get(), &vertexCount);
    mesh->m_vertices.resize(vertexCount);
    if (vertexCount > 0) {
        DWORD read = 0;
        NMR::lib3mf_meshobject_getvertices(
            object.get(), reinterpret_cast<NMR::MODELMESHVERTEX*>(mesh->m_vertices.data()),
            vertexCount, &read);
    }

    DWORD triangleCount = 0;
    NMR::lib3mf_meshobject_gettrianglecount(object.get(), &triangleCount);
    mesh->m_indices.resize(3 * static_cast<size_t>(triangleCount));
    if (triangleCount > 0) {
        DWORD read = 0;
        NMR::lib3mf_meshobject_gettriangleindices(
            object.get(), reinterpret_cast<NMR::MODELMESHTRIANGLE*>(mesh->m_indices.data()),
            triangleCount, &read);
    }

    mesh->generateNormal();
    mesh->updateBoundingBox();
}

// ---- writing ----

int _3mfParser::saveModels(
    const std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>& meshes,
    const QString& path)
{
    if (!checkInterface()) return 1;
    NMRAutoPtr model;
    if (!convertModel(meshes, model)) return 2;
    return writeModel(model, path) ? 0 : 3;
}

bool _3mfParser::convertModel(
    const std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>& meshes,
    NMRAutoPtr& model)
{
    if (NMR::lib3mf_createmodel(model.out()) != LIB3MF_OK) return false;

    // A mesh placed several times is written once; the holders release our
    // references when this step ends, the model keeps its own.
    std::unordered_map<const zqmesh::Mesh*, std::unique_ptr<NMRAutoPtr>> objects;
    for (const auto& pair : meshes) {
        auto found = objects.find(pair.first.get());
        if (found == objects.end()) {
            auto object = std::make_unique<NMRAutoPtr>();
            if (convertObject(model, pair.first, *object, true) != LIB3MF_OK) return false;
            found = objects.emplace(pair.first.get(), std::move(object)).first;
        }
        NMR::MODELTRANSFORM transform = toTransform(pair.second);
        NMRAutoPtr item;
        if (NMR::lib3mf_model_addbuilditem(model.get(), found->second->get(), &transform,
                                           item.out()) != LIB3MF_OK)
            return false;
    }
    return true;
}

int _3mfParser::convertObject(NMRAutoPtr& model, const std::shared_ptr<zqmesh::Mesh>& mesh,
                              NMRAutoPtr& object, bool filterInvalid)
{
    const LIB3MFRESULT added = NMR::lib3mf_model_addmeshobject(model.get(), object.out());
    if (added != LIB3MF_OK) return added;

    unsigned int vertexCount = 0, triangleCount = 0;
    zqmesh::Vector3* vertices = convertVertex(mesh, vertexCount, filterInvalid);
    uint32_t* indices = convertIndex(mesh, triangleCount, filterInvalid);
    // lib3mf takes no null array, also not for a count of 0.
    zqmesh::Vector3 noVertex;
    uint32_t noTriangle[3] = {0, 0, 0};
    if (!vertices) vertices = &noVertex;
    if (!indices) indices = noTriangle;

    const LIB3MFRESULT result = NMR::lib3mf_meshobject_setgeometry(
        object.get(), reinterpret_cast<NMR::MODELMESHVERTEX*>(vertices), vertexCount,
        reinterpret_cast<NMR::MODELMESHTRIANGLE*>(indices), triangleCount);
    if (result != LIB3MF_OK) {
        zqmesh::logText("could not set mesh geometry: %x\n", static_cast<unsigned>(result));
        return result;
    }
    return LIB3MF_OK;
}

zqmesh::Vector3* _3mfParser::convertVertex(const std::shared_ptr<zqmesh::Mesh>& mesh,
                                           unsigned int& count, bool filterInvalid)
{
    std::vector<zqmesh::Vector3>& vertices = mesh->m_vertices;
    count = static_cast<unsigned int>(vertices.size());
    if (!filterInvalid) return vertices.data();

    m_invalidVertices.clear();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const zqmesh::Vector3& v = vertices[i];
        if (isInvalid3mfCoordinate(v.x) || isInvalid3mfCoordinate(v.y) || isInvalid3mfCoordinate(v.z))
            m_invalidVertices.insert(static_cast<int32_t>(i));
    }
    if (m_invalidVertices.empty()) return vertices.data();

    // The invalid vertices stay in the array, at the origin, with no triangle
    // referring to them (convertIndex drops those).
    m_vertexBuffer = vertices;
    for (int32_t i : m_invalidVertices) m_vertexBuffer[static_cast<size_t>(i)] = zqmesh::Vector3(0, 0, 0);
    return m_vertexBuffer.data();
}

uint32_t* _3mfParser::convertIndex(const std::shared_ptr<zqmesh::Mesh>& mesh, unsigned int& count,
                                   bool filterInvalid)
{
    std::vector<uint32_t>& indices = mesh->m_indices;
    const size_t triangles = indices.size() / 3;
    count = static_cast<unsigned int>(triangles);
    if (!filterInvalid) return indices.data();

    const size_t vertexCount = mesh->m_vertices.size();
    const bool anyInvalid = !m_invalidVertices.empty();
    auto keep = [&](const uint32_t* t) {
        for (int k = 0; k < 3; ++k) {
            if (t[k] >= vertexCount) return false;
            if (anyInvalid && m_invalidVertices.count(static_cast<int32_t>(t[k]))) return false;
        }
        return t[0] != t[1] && t[1] != t[2] && t[0] != t[2];
    };

    size_t first = 0;  // the first triangle to drop
    while (first < triangles && keep(&indices[3 * first])) ++first;
    if (first == triangles) return indices.data();

    m_indexBuffer.assign(indices.begin(), indices.begin() + 3 * first);
    for (size_t t = first + 1; t < triangles; ++t)
        if (keep(&indices[3 * t])) m_indexBuffer.insert(m_indexBuffer.end(), &indices[3 * t], &indices[3 * t] + 3);
    count = static_cast<unsigned int>(m_indexBuffer.size() / 3);
    return m_indexBuffer.data();
}

namespace {

// Where lib3mf's writer puts its bytes. A failure handed back to the library
// makes it throw again from a destructor, which ends the process: the first
// failure is kept here, the rest of the package goes nowhere, and the save is
// reported as failed once the library is done.
struct FileSink {
    int fd = -1;
    int error = 0;
};

// The library's callback types (its export stream's write and seek), which its
// C interface takes as untyped pointers.

unsigned int sinkWrite(unsigned char* data, unsigned int bytes, void* user)
{
    auto* sink = static_cast<FileSink*>(user);
    while (sink->error == 0 && bytes > 0) {
        const ssize_t n = ::write(sink->fd, data, bytes);
        if (n < 0) {
            if (errno != EINTR)
                sink->error = errno;
            continue;
        }
        data += n;
        bytes -= unsigned(n);
    }
    return 0;
}

unsigned int sinkSeek(unsigned long long position, void* user)
{
    auto* sink = static_cast<FileSink*>(user);
    if (sink->error == 0 && ::lseek(sink->fd, off_t(position), SEEK_SET) < 0)
        sink->error = errno;
    return 0;
}

}  // namespace

bool _3mfParser::writeModel(NMRAutoPtr& model, const QString& path)
{
    NMRAutoPtr writer;
    if (NMR::lib3mf_model_querywriter(model.get(), "3mf", writer.out()) != LIB3MF_OK) return false;
    // Beside the target, replacing it only when complete; errno tells why not.
    const int written = zqmesh::replaceWith(path.toUtf8().toStdString(), [&](const std::string& file) {
        FileSink sink;
        sink.fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (sink.fd < 0) return -1;
        const LIB3MFRESULT result =
            NMR::lib3mf_writer_writetocallback(writer.get(), reinterpret_cast<void*>(&sinkWrite),
                                               reinterpret_cast<void*>(&sinkSeek), &sink);
        if (::close(sink.fd) != 0 && sink.error == 0) sink.error = errno;
        if (result != LIB3MF_OK && sink.error == 0) {
            zqmesh::logText("could not write file: %x\n", static_cast<unsigned>(result));
            errno = 0;
            return -1;
        }
        errno = sink.error;
        return sink.error == 0 ? 0 : -1;
    });
    if (written != 0) {
        const int error = errno;
        zqmesh::logText("could not write file: %s\n", std::strerror(error));
        errno = error;
    }
    return written == 0;
}

// ---- the manifold test ----

int _3mfParser::isManifoldAndOriented(const std::shared_ptr<zqmesh::Mesh>& mesh, bool& manifold)
{
    manifold = true;
    if (!checkInterface()) return 1;
    NMRAutoPtr model;
    if (NMR::lib3mf_createmodel(model.out()) != LIB3MF_OK) return 2;

    // What the writer would have to filter is a fault of the mesh itself: lib3mf
    // refuses it, or (NaN) would judge a mesh that cannot even be written.
    unsigned int vertexCount = 0, triangleCount = 0;
    convertVertex(mesh, vertexCount, true);
    convertIndex(mesh, triangleCount, true);
    if (!m_invalidVertices.empty() || triangleCount != mesh->m_indices.size() / 3) {
        manifold = false;
        return 0;
    }

    NMRAutoPtr object;
    if (convertObject(model, mesh, object, false) != LIB3MF_OK) {
        manifold = false;
        return 3;
    }
    BOOL flag = 1;
    NMR::lib3mf_meshobject_ismanifoldandoriented(object.get(), &flag);
    manifold = flag == 1;
    return 0;
}

}  // namespace graph
