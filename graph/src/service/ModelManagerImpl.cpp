/*
 * Reads model files into scene models and answers queries over the scene's model list. loadModel
 * picks a reader by lower-cased extension: STL and OBJ meshes get a lay-flat plane and a manifold
 * check, 3MF models come with their error state from the parser, and SLC files become slice
 * models. Its whole body runs under runGuarded, so a thrown exception becomes a result code beside
 * the reader's own 1 and the unsupported-type 4. Error verdicts are stored on each MeshModel, and
 * isMeshError computes one only for a model still marked unchecked.
 */
#include "ModelManagerImpl.h"

#include <cmath>
#include <cstdio>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include <QByteArray>
#include <QFileInfo>

#include "DataCache.h"
#include "ExceptionGuard.h"
#include "ManifoldCheck.h"
#include "MeshLevel.h"
#include "MeshLoader.h"
#include "MeshModel.h"
#include "Model.h"
#include "ModelFunc.h"
#include "PublicFunc.h"
#include "RenderMesh.h"
#include "RenderSlcData.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "Singleton.h"
#include "SlcData.h"
#include "SlcModel.h"
#include "_3mfParser.h"
#include "base/Mesh.h"
#include "base/Plane.h"
#include "Log.h"

namespace graph {

namespace {

// Names, paths and sequence of a freshly read model. Names and paths stay UTF-8
// on both sides of the QString boundary.
void nameModel(Model& model, const std::string& fileName, const QString& path)
{
    model.setLocalFilePath(path);
    model.setName(fileName);
    model.setSequence(nextSequence(fileName));
}

// The error verdict of a freshly read mesh, taken from the lay-flat search's edge pairs on
// another thread while the search walks its regions (on this one when no thread starts).
// A check that throws calls the mesh sound, as isMeshError does.
class ErrorCheckBeside : public zqmesh::MeshLevel::PartnerReader {
public:
    explicit ErrorCheckBeside(const zqmesh::Mesh& mesh) : m_mesh(mesh) {}

    // Only the address of the edge-partner table is kept, so the vector must stay alive until
    // finish. If no thread can be started, std::async throws std::system_error and the future
    // stays empty.
    void start(const std::vector<uint32_t>& partners) override
    {
        m_partners = &partners;
        try {
            m_verdict = std::async(std::launch::async, [this]() { return check(); });
        } catch (const std::system_error&) {
        }
    }

    // Joins the thread when one started, otherwise runs the check here; either way the verdict is
    // ready once finish returns.
    void finish() override { m_error = m_verdict.valid() ? m_verdict.get() : check(); }

    bool isError() const { return m_error; }

private:
    bool check() const
    {
        bool error = false;
        // Without a partner table, that is when start was never called, the mesh is called sound.
        if (!m_partners) return error;
        // A throwing check leaves error false and is logged with the given format.
        runGuarded(
            [&]() -> int {
                error = !isManifoldAndOriented(m_mesh, *m_partners);
                return 0;
            },
            "Exception: %s\n");
        return error;
    }

    const zqmesh::Mesh& m_mesh;
    const std::vector<uint32_t>* m_partners = nullptr;
    // Empty until start launches the thread; valid() decides in finish whether to wait or to
    // compute here.
    std::future<bool> m_verdict;
    bool m_error = false;
};

}  // namespace

int ModelManagerImpl::loadModel(std::vector<std::shared_ptr<Model>>& models, bool& hasError,
                                const QString& path, void (*progress)(int, void*), void* userData)
{
    hasError = false;
    const std::string fileName = QFileInfo(path).fileName().toStdString();
    const std::string file = path.toStdString();

    return runGuarded([&]() -> int {
        // The extension is compared lower-cased, so FILE.STL and file.stl take the same branch.
        const std::string ext = PublicFunc::toLower(PublicFunc::getFileExt(file));

        if (ext == "stl" || ext == "obj") {
            std::shared_ptr<zqmesh::Mesh> mesh = zqmesh::MeshLoader::loadMesh(file, progress, userData);
            if (!mesh) {
                zqmesh::logText("Fail To Load Model From File(%s)!\n", file.c_str());
                return 1;
            }
            mesh->m_name = fileName;

            // The lay-flat plane and the error check only read the mesh. The check runs on
            // the search's edge pairs, beside its walk over the regions. With a drawing
            // context on this thread the model compiles its display lists as it is made,
            // which needs this thread; the checks then run beside it on another.
            struct Checks {
                bool level = false;
                zqmesh::Plane plane{0.0f, 0.0f, 0.0f, 0.0f};
                bool error = false;
            };
            // Only a const reference is shared with the worker; the mesh it names stays owned by
            // mesh for the whole function.
            const zqmesh::Mesh& readOnly = *mesh;
            auto check = [&readOnly]() {
                Checks c;
                // The reader is local to the task, so start and finish run on whichever thread
                // calls getLevelPlane.
                ErrorCheckBeside error(readOnly);
                c.level = zqmesh::MeshLevel::getLevelPlane(readOnly, c.plane, &error);
                c.error = error.isError();
                return c;
            };
            std::shared_ptr<MeshModel> model;
            Checks checks;
            if (RenderMesh::hasCurrentContext()) {
                // With a context, the MeshModel must be built on this thread, so the checks move
                // to a second one; get() waits for them before their results are read.
                std::future<Checks> beside = std::async(std::launch::async, check);
                model = std::make_shared<MeshModel>(mesh);
                checks = beside.get();
            } else {
                // Without a context, the checks run first on this thread, with the error check
                // possibly beside them.
                checks = check();
                model = std::make_shared<MeshModel>(mesh);
            }
            // A face that already points down needs no lay-flat turn.
            if (checks.level && std::fabs(-1.0f - checks.plane.normal.z) > 1e-5f)
                mesh->setMaxPlane(checks.plane);
            hasError = checks.error;
            zqmesh::logText("End check error\n");

            model->setError(hasError ? _EF_ERROR : _EF_SOUND);
            nameModel(*model, fileName, path);
            models.push_back(model);
            return 0;
        }

        if (ext == "3mf") {
            std::vector<std::shared_ptr<MeshModel>> loaded;
            int result;
            {
                _3mfParser parser;
                result = parser.loadModels(loaded, path);
            }
            if (result != 0) {
                zqmesh::logText("Fail To Load Models From File(%s)!\n", file.c_str());
                return 1;
            }
            for (const std::shared_ptr<MeshModel>& model : loaded) {
                model->m_renderMesh.m_mesh->m_name = fileName;
                nameModel(*model, fileName, path);
                models.push_back(model);
                // hasError becomes true if any one of the file's models carries an error; all of
                // them are still returned.
                if (model->getError() == _EF_ERROR) hasError = true;
            }
            return 0;
        }

        if (ext == "slc") {
            std::shared_ptr<zqmesh::slc_data_t> data =
                zqmesh::MeshLoader::loadSlcModel(file, progress, userData);
            if (!data) return 1;  // the reader has said why
            data->name = fileName;

            auto model = std::make_shared<SlcModel>();
            model->setData(std::make_shared<RenderSlcData>(data));
            nameModel(*model, fileName, path);
            models.push_back(model);
            return 0;
        }

        // Any other extension, including the gcode ones listed below, returns 4.
        zqmesh::logText("Unsupport File Type(%s)!\n", ext.c_str());
        return 4;
    });
}

bool ModelManagerImpl::isMeshError(const std::shared_ptr<zqmesh::Mesh>& mesh)
{
    // lib3mf's verdict, computed in place: handing the mesh to lib3mf copied it
    // and took most of a large file's load. A test that cannot run calls the
    // mesh sound.
    bool error = false;
    if (!mesh) return error;
    runGuarded(
        [&]() -> int {
            error = !isManifoldAndOriented(*mesh);
            return 0;
        },
        "Exception: %s\n");
    return error;
}

bool ModelManagerImpl::isMeshError(const std::shared_ptr<Model>& model)
{
    std::shared_ptr<MeshModel> meshModel = ModelFunc::modelToMeshModel(model);
    // When no MeshModel comes back, the answer is false.
    if (!meshModel) return false;
    // The verdict is cached: a checked model is not tested again, so a changed mesh keeps its old
    // verdict until its state is set back to _EF_UNCHECKED.
    if (meshModel->getError() != _EF_UNCHECKED) return meshModel->getError() == _EF_ERROR;
    const bool error = isMeshError(meshModel->m_renderMesh.m_mesh);
    meshModel->setError(error ? _EF_ERROR : _EF_SOUND);
    return error;
}

bool ModelManagerImpl::removeMesh(const std::shared_ptr<Model>& model)
{
    if (model) scene()->removeModel(model);
    return false;
}

ExtruderType ModelManagerImpl::getMeshExtruder(const std::shared_ptr<Model>& model)
{
    return model ? model->extruder() : _ET_NONE;
}

bool ModelManagerImpl::setMeshExtruder(const std::shared_ptr<Model>& model, const ExtruderType& type)
{
    if (model) model->setExtruder(type);
    // The answer reports the scene's pending update type, not whether the extruder changed; a null
    // model changes nothing but can still answer true.
    return scene()->m_updateType != _UT_NONE;
}

std::vector<std::shared_ptr<Model>> ModelManagerImpl::getExtruderTypeMesh(const ExtruderType& type)
{
    std::vector<std::shared_ptr<Model>> models = scene()->getModels();
    // _ET_NONE acts as a wildcard and returns every model, not just the unassigned ones.
    if (type == _ET_NONE) return models;
    std::vector<std::shared_ptr<Model>> result;
    for (const std::shared_ptr<Model>& model : models)
        if (model->extruder() == type) result.push_back(model);
    return result;
}

std::vector<std::shared_ptr<Model>> ModelManagerImpl::getSlcModel()
{
    std::vector<std::shared_ptr<Model>> result;
    for (const std::shared_ptr<Model>& model : scene()->getModels())
        if (ModelFunc::isSlcModel(model)) result.push_back(model);
    return result;
}

std::vector<std::shared_ptr<Model>> ModelManagerImpl::getModel()
{
    return scene()->getModels();
}

bool ModelManagerImpl::isExtruderUsed(const ExtruderType& type)
{
    // Unassigned models print with the right extruder.
    for (const std::shared_ptr<Model>& model : scene()->getModels()) {
        const ExtruderType used = model->extruder();
        // Example: a model with _ET_NONE makes isExtruderUsed(_ET_RIGHT) true but leaves _ET_LEFT
        // false.
        if (used == type || (used == _ET_NONE && type == _ET_RIGHT)) return true;
    }
    return false;
}

QStringList ModelManagerImpl::getSupprotedMeshExt()
{
    return QStringList{"stl", "obj", "3mf"};
}

QStringList ModelManagerImpl::getSupprotedGcodeExt()
{
    return QStringList{"g", "gcode"};
}

QStringList ModelManagerImpl::getSupprotedGcodeExtEx()
{
    return QStringList{"gx"};
}

QStringList ModelManagerImpl::getSupprotedDlpExt()
{
    return QStringList{"svgx"};
}

QStringList ModelManagerImpl::getSupportedSlcExt()
{
    return QStringList{"slc"};
}

QStringList ModelManagerImpl::getSupprotedX3GExt()
{
    return QStringList{"x3g"};
}

QString ModelManagerImpl::getLastModelFile()
{
    const std::vector<std::shared_ptr<Model>> models = scene()->getModels();
    if (models.empty()) return QString();
    // Searches newest first for a model with a local path; only if none has one does it fall back
    // to the last model's full name.
    for (auto it = models.rbegin(); it != models.rend(); ++it)
        if (!(*it)->localFilePath().isEmpty()) return (*it)->localFilePath();
    return QString::fromStdString(models.back()->fullName());
}

unsigned int ModelManagerImpl::getSupportCount(const std::shared_ptr<Model>& model)
{
    return model ? static_cast<unsigned int>(model->supports().size()) : 0u;
}

int ModelManagerImpl::getModelType(const std::shared_ptr<Model>& model)
{
    // 1 for slice models, 0 otherwise.
    return ModelFunc::isSlcModel(model) ? 1 : 0;
}

void ModelManagerImpl::removeUnrenderableModel()
{
    Scene* s = scene();
    for (const std::shared_ptr<Model>& model : s->getModels())
        if (model->isUnrenderable()) s->removeModel(model);
}

QString ModelManagerImpl::getModelName(const std::shared_ptr<Model>& model)
{
    // A null model gives an empty string.
    if (!model) return QString();
    return QString::fromStdString(model->fullName());
}

}  // namespace graph
