/*
 * Builds the scene services through the factory, fits the scene to the configured machine and sets
 * the model colours. It also carries loads, repairs, cuts, supports and saves from a worker thread
 * to the GUI thread. Each worker-side call runs the library operation into local results and, only
 * when it returns 0, emits a private signal. The constructor connects each of those signals to an
 * on… slot of this object, which puts the result into the scene and emits the public change
 * signals. Saves report success and an error number instead of handing anything over.
 */
#include "back/core/GraphMgr.h"

#include <algorithm>
#include <cmath>

#include "LoadError.h"
#include "ReplaceFile.h"
#include "back/core/ConfigMgr.h"
#include "back/profile/DataMgr.h"
#include "EditManager.h"
#include "GraphFactory.h"
#include "MaterialManager.h"
#include "ModelManager.h"
#include "ProjectManager.h"
#include "SceneManager.h"
#include "back/core/UiStateMgr.h"

// Construction, loading and saving; the view, the edits and the supports live
// beside this file in GraphMgrView.cpp, GraphMgrEdit.cpp and GraphMgrSupport.cpp.

GraphMgr::GraphMgr()
    : QObject(nullptr)
{
    // Queued signals copy their arguments by metatype, so each type a private signal carries must
    // be registered. ModelPtrs is registered under both its short and its qualified spelling so
    // either signature spelling resolves.
    qRegisterMetaType<graph::ModelPtr>("ModelPtr");
    qRegisterMetaType<graph::GcodeId>("GcodeId");
    qRegisterMetaType<graph::ProjectPtr>("ProjectPtr");
    qRegisterMetaType<graph::ModelPtrs>("ModelPtrs");
    qRegisterMetaType<graph::ModelPtrs>("graph::ModelPtrs");
    qRegisterMetaType<graph::SupportPtrs>("SupportPtrs");
    qRegisterMetaType<graph::PlacementRefusal>("graph::PlacementRefusal");

    m_factory = new graph::GraphFactory;
    m_scene = m_factory->createSceneManager();
    m_material = m_factory->createMaterialManager();
    m_model = m_factory->createModelManager();
    m_project = m_factory->createProjectManager();
    m_edit = m_factory->createEditManager();

    // The platform size and the frame space come from the machine id kept in the settings, which
    // defaults to 212 when the file holds none.
    const DatMachine& machine = DataMgr::machine(Singleton<ConfigMgr>::instance()->machineId);
    m_scene->initialize(machine.platformSizeX, machine.platformSizeY, machine.platformSizeZ);
    m_scene->setFrameSpace(machine.dittoExtruderGap);

    const graph::ExtruderType right = graph::_ET_RIGHT;
    const graph::ExtruderType left = graph::_ET_LEFT;
    // RGBA values in 0–1: greys for the right extruder and greens for the left, plus one outline
    // and one steep-surface colour shared by both.
    m_material->setModelColor(right, 0.5f, 0.5f, 0.5f, 1.0f);
    m_material->setModelHoverColor(right, 0.63f, 0.63f, 0.63f, 1.0f);
    m_material->setPickedModelColor(right, 0.7f, 0.7f, 0.7f, 1.0f);
    m_material->setPickedModelHoverColor(right, 0.7f, 0.7f, 0.7f, 1.0f);
    m_material->setGcodeModelColor(right, 0.5f, 0.5f, 0.6f, 1.0f);
    m_material->setGcodeSupportColor(right, 0.4f, 0.4f, 0.63f, 1.0f);
    m_material->setModelColor(left, 0.0f, 0.3f, 0.25f, 1.0f);
    m_material->setModelHoverColor(left, 0.0f, 0.45f, 0.4f, 1.0f);
    m_material->setPickedModelColor(left, 0.0f, 0.5f, 0.45f, 1.0f);
    m_material->setPickedModelHoverColor(left, 0.0f, 0.5f, 0.45f, 1.0f);
    m_material->setGcodeModelColor(left, 0.1f, 0.35f, 0.25f, 1.0f);
    m_material->setGcodeSupportColor(left, 0.2f, 0.35f, 0.15f, 1.0f);
    m_material->setModelOutlineColor(1.0f, 1.0f, 0.0f, 1.0f);
    m_material->setSteepSurfaceColor(0.9f, 0.29f, 0.35f, 1.0f);

    // These use Qt's default connection, so a signal emitted on a worker thread runs its slot
    // later on this object's thread, and one emitted on that thread runs it at once.
    connect(this, &GraphMgr::_modelCuted, this, &GraphMgr::onCutModel);
    connect(this, &GraphMgr::_gcodeLoaded, this, &GraphMgr::onLoadGcode);
    connect(this, &GraphMgr::_modelLoaded, this, &GraphMgr::onLoadModel);
    connect(this, &GraphMgr::_modelRepaired, this, &GraphMgr::onRepairModel);
    connect(this, &GraphMgr::_projectLoaded, this, &GraphMgr::onLoadProject);
    connect(this, &GraphMgr::_cutMissed, this, &GraphMgr::onCutMissed);
    connect(this, &GraphMgr::_supportGenerated, this, &GraphMgr::onSupportGenerated);
    // The calls that change the drawing without asking for a frame themselves
    // count here too (see the setters below).
    connect(this, &GraphMgr::sceneUpdated, this, [this]() { ++m_sceneChanges; });
}

void GraphMgr::emitBound()
{
    emit projStateUpdated();
    emit projEdited();
    emit sceneUpdated();
    emit modelCntChanged();
    emit pickedModelChanged();
}

void GraphMgr::emitEdited()
{
    emit projEdited();
    emit projStateUpdated();
    emit sceneUpdated();
}

// ---- worker side -----------------------------------------------------------

int GraphMgr::loadModel(const QString& path, Progress callback, void* user, QString* reason)
{
    graph::ModelPtrs models;
    bool hasError = false;
    // Clearing the reader's error first makes the reason below describe this load, not an earlier
    // failure.
    zqmesh::resetLoadError();
    const int ret = m_model->loadModel(models, hasError, path, callback, user);
    // Only success hands the models over; a failed load leaves the scene untouched.
    if (ret == 0)
        emit _modelLoaded(models);
    else if (reason)
        *reason = QString::fromStdString(zqmesh::lastLoadError());
    return ret;
}

int GraphMgr::loadProj(const QString& path, Progress callback, void* user)
{
    graph::ProjectPtr project;
    const int ret = m_project->openProject(project, path, callback, user);
    if (ret == 0)
        emit _projectLoaded(project);
    return ret;
}

int GraphMgr::loadGcode(const QString& path, const QString& name, const graph::GTimeParam& timeParam,
                        Progress callback, void* user)
{
    graph::GcodeId id;
    const int ret = m_model->loadGcode(id, path, timeParam, name, callback, user);
    if (ret == 0)
        emit _gcodeLoaded(id);
    return ret;
}

int GraphMgr::loadAnaglyphImage(const QImage& image, const QString& name, const graph::AnaglyphParam& param)
{
    graph::ModelPtr model;
    bool hasError = false;
    // Runs with no progress callback. The single model is wrapped in a list so onLoadModel places
    // it like models read from a file.
    const int ret = m_model->loadAnaglyphImage(model, hasError, image, name, param, nullptr, nullptr);
    if (ret == 0)
        emit _modelLoaded(graph::ModelPtrs{model});
    return ret;
}

int GraphMgr::repairModel(const graph::ModelPtrs& models, Progress callback, void* user)
{
    const int ret = m_model->repairMesh(models, callback, user);
    if (ret == 0)
        emit _modelRepaired(models);
    return ret;
}

int GraphMgr::generateSupport(const graph::ModelPtrs& models, const support::SupportParam& param,
                              Progress callback, void* user)
{
    graph::SupportPtrs supports;
    // The supports are only computed here; onSupportGenerated adds them on the GUI thread.
    const int ret = m_edit->generateSupport(supports, models, param, callback, user);
    if (ret == 0)
        emit _supportGenerated(supports);
    return ret;
}

void GraphMgr::onSupportGenerated(graph::SupportPtrs supports)
{
    m_edit->addSupport(supports);
    emitEdited();
}

int GraphMgr::cutPickedModel(const graph::ModelPtrs& models, bool keepPosition, Progress callback, void* user)
{
    graph::ModelPtrs pieces;
    graph::ModelPtrs replaced;
    const int ret = m_edit->cutModel(pieces, replaced, models, keepPosition, callback, user);
    // Both cut overloads end in handOverCut, so a miss and a success are reported the same way.
    return handOverCut(ret, replaced, pieces);
}

int GraphMgr::cutPickedModel(const graph::ModelPtrs& models, const CutPlaneInfo& plane, bool keepPosition,
                             Progress callback, void* user)
{
    graph::ModelPtrs pieces;
    graph::ModelPtrs replaced;
    const int ret = m_edit->cutModel(pieces, replaced, models, plane.nx, plane.ny, plane.nz, plane.dist,
                                     keepPosition, callback, user);
    return handOverCut(ret, replaced, pieces);
}

int GraphMgr::handOverCut(int ret, const graph::ModelPtrs& replaced, const graph::ModelPtrs& pieces)
{
    // A failed cut emits nothing and returns the library's code unchanged.
    if (ret != 0)
        return ret;
    // No pieces means the plane crossed none of the models.
    if (pieces.empty()) {
        // The selection belongs to the GUI thread, which may be drawing or
        // picking right now: it is cleared there, still ahead of the run's end.
        emit _cutMissed();
        return 0;
    }
    // Records each piece's mesh-error state while still on the worker.
    for (const graph::ModelPtr& piece : pieces)
        m_model->isMeshError(piece);
    emit _modelCuted(replaced, pieces);
    return 0;
}

bool GraphMgr::saveModel(const QString& path, Progress callback, void* user, int* error)
{
    const graph::ModelPtrs models = m_model->getExtruderTypeMesh(graph::_ET_NONE);
    // Line supports are not written with the meshes; tree and pillar supports are.
    const bool withSupport = m_edit->getCurrentSupportType() != support::Line;
    // Reset so lastReplaceError reflects this save only.
    zqmesh::resetReplaceError();
    const bool saved = m_model->saveMesh(path, models, withSupport, true, callback, user) == 0;
    if (error)
        *error = saved ? 0 : zqmesh::lastReplaceError();
    return saved;
}

bool GraphMgr::saveProj(const QString& path, const QImage& thumbnail, Progress callback, void* user, int* error)
{
    // The second image argument is passed empty.
    const bool saved = m_project->saveProject(path, thumbnail, QImage(), callback, user) == 0;
    return projSaved(saved, error);
}

bool GraphMgr::saveProj(const QImage& thumbnail, Progress callback, void* user, int* error)
{
    const bool saved = m_project->saveProject(thumbnail, QImage(), callback, user) == 0;
    return projSaved(saved, error);
}

bool GraphMgr::projSaved(bool saved, int* error)
{
    // error is filled only when a pointer is given. projStateUpdated follows only a successful
    // save.
    if (error)
        *error = saved ? 0 : m_project->lastSaveError();
    if (saved)
        emit projStateUpdated();
    return saved;
}

// ---- GUI-side results ------------------------------------------------------

void GraphMgr::onLoadModel(graph::ModelPtrs models)
{
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    // Left only when a machine is chosen, it has two extruders and the default extruder setting is
    // 1. With defExtruder 1 on a single-extruder machine, models still go to the right.
    const bool left = machine && machine->dualExtruder && Singleton<ConfigMgr>::instance()->defExtruder == 1;
    m_edit->addModel(models, left ? graph::_ET_LEFT : graph::_ET_RIGHT, false);
    graph::UpdateType update = graph::_UT_NONE;
    // pickModels sets update to say what the pick changed; pickedModelChanged is emitted only when
    // the picked models changed.
    m_scene->pickModels(update, models);
    if (update == graph::_UT_MODEL)
        emit pickedModelChanged();
    emit modelCntChanged();
    emit projEdited();
    emit projStateUpdated();
    emit sceneUpdated();
    emit modelLoaded(models);
}

void GraphMgr::onLoadProject(graph::ProjectPtr project)
{
    // The current project is cleared before the loaded one is applied to the scene.
    m_project->clearProject();
    m_project->applyProject(project);
    emit frameModeChanged();
    emit projLoaded();
    emit modelCntChanged();
    emit pickedModelChanged();
    emitEdited();
}

void GraphMgr::onLoadGcode(graph::GcodeId id)
{
    // Any earlier preview model is removed first, so the scene holds at most the one just loaded.
    m_scene->clearGcodeModel();
    m_scene->addGcodeModel(id);
    emit gcodeLoaded();
    emit projStateUpdated();
    emit sceneUpdated();
}

void GraphMgr::onCutModel(graph::ModelPtrs replaced, graph::ModelPtrs pieces)
{
    // The pieces take the replaced models' place. The pick is then cleared, since it named models
    // that are no longer in the scene.
    m_edit->replaceModel(pieces, replaced);
    m_scene->clearPickedModels();
    emit modelCntChanged();
    emit pickedModelChanged();
    emitEdited();
}

void GraphMgr::onCutMissed()
{
    // Counted by hand because this path emits no sceneUpdated, yet clearing the pick changes what
    // is drawn.
    ++m_sceneChanges;
    m_scene->clearPickedModels();
    emit pickedModelChanged();
}

void GraphMgr::onRepairModel(graph::ModelPtrs models)
{
    m_model->updateMesh(models);
    // The verdict is the repaired mesh's own, as updateMesh renewed the flags: a model
    // still in error is not reported as repaired.
    bool sound = true;
    // Null entries are skipped; any remaining model still flagged makes the whole repair
    // incomplete.
    for (const graph::ModelPtr& model : models)
        if (model && m_model->isMeshError(model))
            sound = false;
    if (sound)
        emit modelRepaired();
    else
        emit modelRepairIncomplete();
    emit pickedModelChanged();
    emitEdited();
}

// ---- project and file types ------------------------------------------------

void GraphMgr::newProj()
{
    // The old project is cleared before a new one is started. The signals then refresh the model
    // count, the pick and the edit state.
    m_project->clearProject();
    m_project->newProject();
    emit modelCntChanged();
    emit pickedModelChanged();
    emitEdited();
}

QString GraphMgr::getProjectName() { return m_project->getProjectName(); }

QString GraphMgr::getSceneName()
{
    // For an unsaved project the scene takes the last loaded model file's name when there is one.
    // With that name empty, or once the project has a name, the project name is used.
    if (m_project->isNew()) {
        const QString last = m_model->getLastModelFile();
        if (!last.isEmpty())
            return last;
    }
    return getProjectName();
}

bool GraphMgr::isProjNew() { return m_project->isNew(); }
bool GraphMgr::isDirty() { return m_project->isDirty(); }
QStringList GraphMgr::getModelExtList() { return m_model->getSupprotedMeshExt(); }
QStringList GraphMgr::getSlcExtList() { return m_model->getSupportedSlcExt(); }
QStringList GraphMgr::getGcodeExtList() { return m_model->getSupprotedGcodeExt(); }
QStringList GraphMgr::getXGcodeExtList() { return m_model->getSupprotedGcodeExtEx(); }
QStringList GraphMgr::getX3gExtList() { return m_model->getSupprotedX3GExt(); }
QStringList GraphMgr::getProjExtList() { return m_project->getSupprotedProjectExt(); }
// The image formats are fixed here rather than asked of the model manager.
QStringList GraphMgr::getImgExtList() { return {"bmp", "png", "jpg", "jpeg"}; }
