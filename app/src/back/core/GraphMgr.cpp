#include "back/core/GraphMgr.h"

#include <algorithm>
#include <cmath>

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

GraphMgr::GraphMgr()
    : QObject(nullptr)
{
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

    const DatMachine& machine = DataMgr::machine(Singleton<ConfigMgr>::instance()->machineId);
    m_scene->initialize(machine.platformSizeX, machine.platformSizeY, machine.platformSizeZ);
    m_scene->setFrameSpace(machine.dittoExtruderGap);

    const graph::ExtruderType right = graph::_ET_RIGHT;
    const graph::ExtruderType left = graph::_ET_LEFT;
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

    connect(this, &GraphMgr::_modelCuted, this, &GraphMgr::onCutModel);
    connect(this, &GraphMgr::_gcodeLoaded, this, &GraphMgr::onLoadGcode);
    connect(this, &GraphMgr::_modelLoaded, this, &GraphMgr::onLoadModel);
    connect(this, &GraphMgr::_modelRepaired, this, &GraphMgr::onRepairModel);
    connect(this, &GraphMgr::_projectLoaded, this, &GraphMgr::onLoadProject);
    connect(this, &GraphMgr::_cutMissed, this, &GraphMgr::onCutMissed);
    connect(this, &GraphMgr::_supportGenerated, this, &GraphMgr::onSupportGenerated);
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

int GraphMgr::loadModel(const QString& path, Progress callback, void* user)
{
    graph::ModelPtrs models;
    bool hasError = false;
    const int ret = m_model->loadModel(models, hasError, path, callback, user);
    if (ret == 0)
        emit _modelLoaded(models);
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
    if (ret != 0)
        return ret;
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
    zqmesh::resetReplaceError();
    const bool saved = m_model->saveMesh(path, models, withSupport, true, callback, user) == 0;
    if (error)
        *error = saved ? 0 : zqmesh::lastReplaceError();
    return saved;
}

bool GraphMgr::saveProj(const QString& path, const QImage& thumbnail, Progress callback, void* user)
{
    if (m_project->saveProject(path, thumbnail, QImage(), callback, user) != 0)
        return false;
    emit projStateUpdated();
    return true;
}

bool GraphMgr::saveProj(const QImage& thumbnail, Progress callback, void* user)
{
    if (m_project->saveProject(thumbnail, QImage(), callback, user) != 0)
        return false;
    emit projStateUpdated();
    return true;
}

// ---- GUI-side results ------------------------------------------------------

void GraphMgr::onLoadModel(graph::ModelPtrs models)
{
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    const bool left = machine && machine->dualExtruder && Singleton<ConfigMgr>::instance()->defExtruder == 1;
    m_edit->addModel(models, left ? graph::_ET_LEFT : graph::_ET_RIGHT, false);
    graph::UpdateType update = graph::_UT_NONE;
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
    m_scene->clearGcodeModel();
    m_scene->addGcodeModel(id);
    emit gcodeLoaded();
    emit projStateUpdated();
    emit sceneUpdated();
}

void GraphMgr::onCutModel(graph::ModelPtrs replaced, graph::ModelPtrs pieces)
{
    m_edit->replaceModel(pieces, replaced);
    m_scene->clearPickedModels();
    emit modelCntChanged();
    emit pickedModelChanged();
    emitEdited();
}

void GraphMgr::onCutMissed()
{
    m_scene->clearPickedModels();
    emit pickedModelChanged();
}

void GraphMgr::onRepairModel(graph::ModelPtrs models)
{
    m_model->updateMesh(models);
    // The verdict is the repaired mesh's own, as updateMesh renewed the flags: a model
    // still in error is not reported as repaired.
    bool sound = true;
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
    m_project->clearProject();
    m_project->newProject();
    emit modelCntChanged();
    emit pickedModelChanged();
    emitEdited();
}

QString GraphMgr::getProjectName() { return m_project->getProjectName(); }

QString GraphMgr::getSceneName()
{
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
QStringList GraphMgr::getImgExtList() { return {"bmp", "png", "jpg", "jpeg"}; }

// ---- camera and view -------------------------------------------------------

void GraphMgr::render() { m_scene->render(); }

void GraphMgr::setViewport(int x, int y, int width, int height)
{
    m_scene->setViewport(x, y, width, height);
    emit sceneUpdated();
}

void GraphMgr::setView(graph::ViewMode mode)
{
    m_scene->setViewMode(mode);
    emit sceneUpdated();
}

void GraphMgr::setHomeView() { setView(graph::ViewMode(0)); }
void GraphMgr::setTopView() { setView(graph::ViewMode(1)); }
void GraphMgr::setBottomView() { setView(graph::ViewMode(2)); }
void GraphMgr::setFrontView() { setView(graph::ViewMode(3)); }
void GraphMgr::setBackView() { setView(graph::ViewMode(4)); }
void GraphMgr::setLeftView() { setView(graph::ViewMode(5)); }
void GraphMgr::setRightView() { setView(graph::ViewMode(6)); }

bool GraphMgr::setViewMode(int x, int y)
{
    const bool changed = m_scene->setViewMode(x, y);
    if (changed)
        emit sceneUpdated();
    return changed;
}

void GraphMgr::yaw(float angle)
{
    m_scene->yaw(angle);
    emit sceneUpdated();
}

void GraphMgr::pitch(float angle)
{
    m_scene->pitch(angle);
    emit sceneUpdated();
}

void GraphMgr::translate(int x0, int y0, int x1, int y1)
{
    m_scene->translate(float(x0), float(y0), float(x1), float(y1));
    emit sceneUpdated();
}

void GraphMgr::scale(float factor)
{
    m_scene->scale(factor);
    emit sceneUpdated();
}

void GraphMgr::mouseScale(int x, int y, float factor)
{
    m_scene->mouseScale(float(x), float(y), factor);
    emit sceneUpdated();
}

void GraphMgr::setProjectionMode(graph::ProjectionMode mode)
{
    if (m_scene->setProjectionMode(mode))
        emit sceneUpdated();
}

void GraphMgr::setFrameSize(float x, float y, float z) { m_scene->setFrameSize(x, y, z); }
void GraphMgr::setFrameSpace(float space) { m_scene->setFrameSpace(space); }
graph::RenderMode GraphMgr::getRenderMode() { return m_scene->getRenderMode(); }

void GraphMgr::setRenderMode(graph::RenderMode mode)
{
    const graph::RenderMode old = m_scene->getRenderMode();
    m_scene->setRenderMode(mode, true);
    if (old == mode)
        return;
    if (old == graph::_RM_GCODE)
        m_scene->clearGcodeModel();
    emit projStateUpdated();
}

void GraphMgr::removeUnrenderableModel() { m_model->removeUnrenderableModel(); }

// ---- picking ---------------------------------------------------------------

void GraphMgr::setPickMode(graph::PickMode mode) { m_scene->setPickMode(mode); }

bool GraphMgr::pointPick(int x, int y, bool hover)
{
    graph::UpdateType update = graph::_UT_NONE;
    const bool ret = m_scene->pointPick(update, x, y, hover);
    if (update != graph::_UT_NONE) {
        if (update == graph::_UT_MODEL && !hover)
            emit pickedModelChanged();
        if (update == graph::_UT_SUPPORT && !hover)
            emit pickedSupportChanged();
        emit sceneUpdated();
    }
    return ret;
}

bool GraphMgr::pointPickModel(int x, int y, bool hover)
{
    graph::UpdateType update = graph::_UT_NONE;
    const bool ret = m_scene->pointPickModel(update, x, y, hover);
    if (update != graph::_UT_NONE) {
        if (!hover)
            emit pickedModelChanged();
        emit sceneUpdated();
    }
    return ret;
}

bool GraphMgr::rectanglePick(int x0, int y0, int x1, int y1)
{
    graph::UpdateType update = graph::_UT_NONE;
    const bool ret = m_scene->rectanglePick(update, x0, y0, x1, y1);
    if (update != graph::_UT_NONE) {
        if (update == graph::_UT_MODEL)
            emit pickedModelChanged();
        if (update == graph::_UT_SUPPORT)
            emit pickedSupportChanged();
        emit sceneUpdated();
    }
    return ret;
}

void GraphMgr::pickAll()
{
    graph::UpdateType update = graph::_UT_NONE;
    m_scene->pickAll(update);
    if (update != graph::_UT_NONE) {
        if (update == graph::_UT_MODEL)
            emit pickedModelChanged();
        emit sceneUpdated();
    }
}

void GraphMgr::clearPickedModel()
{
    if (!m_scene->clearPickedModels())
        return;
    emit modelCntChanged();
    emit pickedModelChanged();
    emit sceneUpdated();
}

void GraphMgr::clearPickedSupports()
{
    if (!m_scene->clearPickedSupports())
        return;
    emit pickedSupportChanged();
    emit sceneUpdated();
}

void GraphMgr::clearSupportPickState()
{
    m_scene->clearPickedSupports();
    emit sceneUpdated();
}

void GraphMgr::setModelSelected(const graph::ModelPtrs& models)
{
    m_scene->setModelSelected(models);
    emit pickedModelChanged();
    emit sceneUpdated();
}

bool GraphMgr::isModelSelected(const std::shared_ptr<graph::Model>& model)
{
    return m_scene->isModelSelected(model);
}

void GraphMgr::getPickedModelList(graph::ModelPtrs& models) { models = m_scene->getPickedModel(); }

int GraphMgr::getPickedSlcCnt()
{
    int count = 0;
    for (const graph::ModelPtr& model : m_scene->getPickedModel())
        if (m_model->getModelType(model) == 1)
            ++count;
    return count;
}

void GraphMgr::enableFacetHighlight(bool on) { m_scene->enableFacetHighlight(on); }
void GraphMgr::showPickedFacet(bool show) { m_scene->showPickedFacet(show); }

void GraphMgr::highlightPickedFacet(int x, int y)
{
    m_scene->highlightPickedFacet(float(x), float(y));
    emit sceneUpdated();
}

void GraphMgr::setHighlightType(graph::HighlightType type) { m_scene->setHighlightType(type); }

// ---- display ---------------------------------------------------------------

void GraphMgr::setShowOutline(bool show)
{
    if (m_scene->showOutline(show))
        emit sceneUpdated();
}

void GraphMgr::setShowOverhang(bool show)
{
    if (m_scene->showOverhang(show))
        emit sceneUpdated();
}

void GraphMgr::setVisualSlice(bool show)
{
    m_scene->showVisualSlice(show);
    emit sceneUpdated();
}

void GraphMgr::clearVisualSlice()
{
    m_scene->clearVisualSlice();
    emit sceneUpdated();
}

void GraphMgr::setClipPlane(float height)
{
    m_scene->setClipPlane(height);
    emit sceneUpdated();
}

void GraphMgr::setSteepAngle(float degrees)
{
    if (degrees == m_scene->steepAngle())
        return;
    m_scene->setSteepAngle(degrees);
    emit sceneUpdated();
}

void GraphMgr::setRotationBallRadius(float radius)
{
    if (m_material->setRotationBallRadius(radius))
        emit sceneUpdated();
}

void GraphMgr::setModelGradualColorFlag(bool on) { m_scene->setModelGradualColorFlag(on); }

void GraphMgr::setModelCurrentHeightColor(float height, float r, float g, float b)
{
    m_scene->setModelCurrentHeightColor(height, r, g, b);
}

void GraphMgr::setModelGraudalLayerColors(const std::vector<graph::GradualLayer>& layers)
{
    m_material->setModelGraudalLayerColors(layers);
}

QColor GraphMgr::getModelColor(graph::ExtruderType extruder)
{
    float r = 0, g = 0, b = 0, a = 0;
    m_material->getModelColor(extruder, r, g, b, a);
    // Truncated toward zero: 0.5 is 127.
    return QColor(int(r * 255), int(g * 255), int(b * 255), int(a * 255));
}

void GraphMgr::getModelThumb(QImage& image, int width, int height, bool withSupports, bool transparent,
                             float margin)
{
    m_scene->getModelImage(image, width, height, withSupports, margin, transparent);
}

// ---- model edits -----------------------------------------------------------

void GraphMgr::movePickedModel(float x, float y, float z)
{
    if (!m_edit->translatePickedModel(x, y, z))
        return;
    emit pickedModelMoved();
    emitEdited();
}

void GraphMgr::rotatePickedModel(float x, float y, float z, float degrees)
{
    if (!m_edit->rotatePickedModel(x, y, z, degrees))
        return;
    emit pickedModelMoved();
    emit pickedModelRotated();
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::scalePickedModel(float x, float y, float z)
{
    if (!m_edit->scalePickedModel(x, y, z))
        return;
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::centerPickedModel()
{
    if (!m_edit->centerPickedModel())
        return;
    emit pickedModelMoved();
    emitEdited();
}

void GraphMgr::onPlatformPickedModel()
{
    if (!m_edit->platformPickedModel())
        return;
    emit pickedModelMoved();
    emitEdited();
}

void GraphMgr::maximizePickedModel()
{
    if (!m_edit->maximizePickedModel(true, 0))
        return;
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::resetPickedModelPos()
{
    if (!m_edit->resetPickedModelPosition())
        return;
    emit projEdited();
    emit pickedModelMoved();
    emit projStateUpdated();
    emit sceneUpdated();
}

void GraphMgr::resetPickedModelRotation()
{
    if (!m_edit->resetPickedModelRotation())
        return;
    emit pickedModelRotated();
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::resetPickedModelSize()
{
    if (!m_edit->resetPickedModelScale())
        return;
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::mirrorPickedModel(graph::AxisType axis)
{
    if (m_edit->mirrorPickedModel(axis) != 0)
        return;
    emitEdited();
}

void GraphMgr::alignDualPickedModels()
{
    m_edit->unifyPickedModels();
    emit pickedModelMoved();
    emit pickedModelRotated();
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::snapModel(int x, int y, bool& refused)
{
    if (!m_edit->orientModel(float(x), float(y), refused))
        return;
    emit pickedModelScaled();
    emitEdited();
}

void GraphMgr::setDraggingMode(graph::DraggingMode mode) { m_edit->setDraggingMode(mode); }
void GraphMgr::beginDragPickedModel(int x, int y) { m_edit->beginDragPickedModel(x, y); }

void GraphMgr::dragPickedModel(int x, int y, bool vertical)
{
    m_edit->dragPickedModel(x, y, vertical);
    switch (int(m_edit->draggingMode())) {
    case 1:
        emit pickedModelMoved();
        break;
    case 2:
        emit pickedModelRotated();
        emit pickedModelScaled();
        break;
    case 3:
        emit pickedModelScaled();
        break;
    default:
        break;
    }
    emitEdited();
}

void GraphMgr::endDragPickedModel()
{
    m_edit->endDragPickedModel();
    emitEdited();
}

void GraphMgr::getDragText(QVector<graph::TextInfo>& texts)
{
    graph::TextInfo info[3];
    for (graph::TextInfo& one : info)
        one.text = QString();
    m_edit->getDragTextInfo(info[0], info[1], info[2]);
    for (const graph::TextInfo& one : info)
        if (!one.text.isNull())
            texts.append(one);
}

void GraphMgr::deletePickedModel()
{
    if (!m_edit->deletePickedModel())
        return;
    emit modelCntChanged();
    emit pickedModelChanged();
    emitEdited();
}

void GraphMgr::deleteModelList(const graph::ModelPtrs& models)
{
    if (!m_edit->deleteModel(models))
        return;
    emit modelCntChanged();
    emitEdited();
}

void GraphMgr::duplicatePickedModel()
{
    if (m_edit->duplicatePickedModel(1) != 0)
        return;
    emit modelCntChanged();
    emitEdited();
}

void GraphMgr::duplicatePickedModel(int count)
{
    m_edit->duplicatePickedModel(count);
    emit modelCntChanged();
    emitEdited();
}

void GraphMgr::centerAndPlatformModelList(const graph::ModelPtrs& models)
{
    if (m_edit->centerAndPlatformModel(models))
        emitEdited();
}

void GraphMgr::layoutModelList(const graph::ModelPtrs& models)
{
    if (m_edit->layoutModel(models) == 0)
        emitEdited();
}

void GraphMgr::layoutModel(float spacing)
{
    if (!m_edit->layoutModels(spacing, graph::LayoutType(0)))
        return;
    if (m_edit->getPickedModelCount() != 0) {
        emit pickedModelMoved();
        emit pickedModelScaled();
    }
    emitEdited();
}

void GraphMgr::levelModel(const std::shared_ptr<graph::Model>& model)
{
    if (m_edit->levelModel(model) == 0)
        emitEdited();
}

void GraphMgr::setFrameMode(graph::FrameMode mode)
{
    if (mode == m_scene->frameMode())
        return;
    m_scene->setFrameMode(mode);
    emit frameModeChanged();
    emitEdited();
}

void GraphMgr::setModelName(const std::shared_ptr<graph::Model>& model, const QString& name)
{
    m_edit->setModelName(model, name);
}

void GraphMgr::setPickedModelExtruder(graph::ExtruderType extruder)
{
    if (m_edit->setPickedModelExtruder(extruder))
        emitEdited();
}

void GraphMgr::resetPickedModelExtruder()
{
    if (m_edit->resetPickedModelExtruder())
        emitEdited();
}

void GraphMgr::resetModelExtruder()
{
    if (m_edit->resetModelExtruder())
        emitEdited();
}

void GraphMgr::emitStepped()
{
    emit pickedModelChanged();
    emit pickedSupportChanged();
    emit projEdited();
    emit projStateUpdated();
    emit undoRedoEdit();
    emit sceneUpdated();
}

void GraphMgr::undoEdit()
{
    if (m_edit->undo())
        emitStepped();
}

void GraphMgr::redoEdit()
{
    if (m_edit->redo())
        emitStepped();
}

bool GraphMgr::canUndoEdit() { return m_edit->canUndo(); }
bool GraphMgr::canRedoEdit() { return m_edit->canRedo(); }
void GraphMgr::clearUndoStack() { m_edit->clearCommandStack(); }

// ---- queries ---------------------------------------------------------------

int GraphMgr::getModelCnt() { return m_scene->getModelCount(); }
void GraphMgr::getModelList(graph::ModelPtrs& models) { models = m_model->getExtruderTypeMesh(graph::_ET_NONE); }

QString GraphMgr::getModelName(const std::shared_ptr<graph::Model>& model) { return m_model->getModelName(model); }

graph::ExtruderType GraphMgr::getModelExtruder(std::shared_ptr<graph::Model>& model)
{
    return m_model->getMeshExtruder(model);
}

bool GraphMgr::isModelError(const std::shared_ptr<graph::Model>& model) { return m_model->isMeshError(model); }
int GraphMgr::getPickedModelCnt() { return m_edit->getPickedModelCount(); }
void GraphMgr::getPickedModelPos(float& x, float& y, float& z) { m_edit->getPickedModelPosition(x, y, z); }
void GraphMgr::getPickedModelSize(float& x, float& y, float& z) { m_edit->getPickedModelSize(x, y, z); }
graph::FrameMode GraphMgr::getFrameMode() { return m_scene->frameMode(); }
bool GraphMgr::hasSlc() { return m_scene->hasSlcModel(); }

void GraphMgr::getExtruderUsed(bool& right, bool& left)
{
    if (m_scene->frameMode() != graph::_FM_SINGLE) {
        right = left = true;
        return;
    }
    right = m_model->isExtruderUsed(graph::_ET_RIGHT);
    left = m_model->isExtruderUsed(graph::_ET_LEFT);
}

void GraphMgr::getModelAabb(QVector3D& min, QVector3D& max, bool withSupports)
{
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    m_scene->getAllModelAABB(x0, y0, z0, x1, y1, z1, withSupports);
    min = QVector3D(x0, y0, z0);
    max = QVector3D(x1, y1, z1);
}

bool GraphMgr::isModelOnPlatform() { return m_scene->isModelOnPlatform(); }

bool GraphMgr::isModelInFrame(float sx, float sy, float sz, float mx, float my, float mz)
{
    bool centred = false;
    return m_scene->isModelInFrame(centred, sx, sy, sz, mx, my, mz);
}

bool GraphMgr::isSupportInFrame(float sx, float sy, float sz, float mx, float my, float mz)
{
    return m_scene->isSupportInFrame(sx, sy, sz, mx, my, mz);
}

bool GraphMgr::isModelListPosFitPlatform(const graph::ModelPtrs& models)
{
    bool centred = false;
    if (!m_scene->isModelInFrame(centred, models) && !centred)
        return false;
    return m_scene->isModelOnPlatform(models);
}

int GraphMgr::sortModels(graph::ModelPtrs& models, float& value, float clearanceX, float clearanceY,
                         float heightLimit)
{
    return m_scene->sortModels(models, value, clearanceX, clearanceY, heightLimit);
}

support::SupportType GraphMgr::getCurrentSupportType() { return m_edit->getCurrentSupportType(); }
int GraphMgr::getModelSupportCnt() { return m_scene->getSupportCount(); }

int GraphMgr::getPickedModelSupportCnt() { return m_edit->getPickedModelSupportCount(); }

// ---- G-code preview --------------------------------------------------------

int GraphMgr::getGcodeType() { return m_scene->getGcodeModelType(); }
void GraphMgr::getGcodeCommentValue(graph::GcodeCommentValue& values) { m_scene->getGcodeCommentValues(values); }

void GraphMgr::getGcodeEstimated(float& time, float& rightMaterial, float& leftMaterial, float switchTime)
{
    time = m_model->getGcodePrintTime(switchTime);
    rightMaterial = m_model->getGcodePrintMaterial(graph::_ET_RIGHT);
    leftMaterial = m_model->getGcodePrintMaterial(graph::_ET_LEFT);
}

float GraphMgr::getGcodeEstimatedMaterial(graph::ExtruderType extruder)
{
    return m_model->getGcodePrintMaterial(extruder);
}

int GraphMgr::getGcodeLayerCnt() { return m_model->getGcodeLayerCount(); }
QString GraphMgr::getGcodeFileName() { return m_model->getGcodeFilePath(); }

void GraphMgr::setGcodeCurLayer(int layer)
{
    // Layers 1 to layer are shown. A negative layer passes on as a huge
    // unsigned count, which the model takes for every layer.
    m_model->setGcodeCurrentLayer(unsigned(layer));
}

float GraphMgr::getGcodeCurHeight() { return m_model->getGcodeCurrentHeight(); }
unsigned int GraphMgr::getGcodeCurrentLayerPathCount() { return m_model->getGcodeCurrentLayerPathCount(); }
unsigned int GraphMgr::getGcodeCurrentLayerPath() { return m_model->getGcodeCurrentLayerPath(); }
void GraphMgr::setGcodeCurrentLayerPath(unsigned int count) { m_model->setGcodeCurrentLayerPath(count); }
void GraphMgr::setGcodeCurrentLayerOnly(bool only) { m_model->setGcodeCurrentLayerOnly(only); }
bool GraphMgr::isGcodeCurrentLayerOnly() { return m_model->isGcodeCurrentLayerOnly(); }
void GraphMgr::setGcodeRetractionVisible(bool visible) { m_model->setGcodeRetractionVisible(visible); }
bool GraphMgr::isGcodeRetractionVisible() { return m_model->isGcodeRetractionVisible(); }
void GraphMgr::setGcodeTravelVisible(bool visible) { m_model->setGcodeTravelVisible(visible); }
bool GraphMgr::isGcodeTravelVisible() { return m_model->isGcodeTravelVisible(); }
void GraphMgr::setGcodeRenderMode(graph::GcodeRenderMode mode) { m_model->setGcodeRenderMode(mode); }
graph::GcodeRenderMode GraphMgr::getGcodeRenderMode() { return m_model->getGcodeRenderMode(); }
bool GraphMgr::getGcodeHeightRange(float& low, float& high) { return m_model->getGcodeLayerHeightRange(low, high); }
void GraphMgr::setGcodeHeightRange(float low, float high) { m_material->setGcodeLayerHeightRange(low, high); }

bool GraphMgr::isGcodeInFrame()
{
    bool centred = false;
    return m_scene->isGcodeInFrame(centred);
}

// ---- supports --------------------------------------------------------------

bool GraphMgr::hasSupportPicked() { return m_edit->hasSupportPicked(); }

void GraphMgr::addSupport(int x, int y, const support::SupportParam& param, bool preview)
{
    if (!m_edit->addSupport(x, y, param, preview))
        return;
    if (preview)
        emit sceneUpdated();
    else
        emitEdited();
}

bool GraphMgr::beginAddSupport(int x, int y)
{
    const bool begun = m_edit->beginAddSupport(x, y);
    if (begun)
        emit sceneUpdated();
    return begun;
}

void GraphMgr::dragPreviewSupport(int x, int y, const support::SupportParam& param)
{
    if (m_edit->dragPreviewSupport(x, y, param))
        emit sceneUpdated();
}

void GraphMgr::endAddSupport(int x, int y, const support::SupportParam& param)
{
    if (m_edit->endAddSupport(x, y, param))
        emitEdited();
    const graph::PlacementRefusal refusal = m_edit->lastPlacementRefusal();
    if (refusal != graph::PlacementRefusal::None)
        emit placementRefused(refusal);
}

void GraphMgr::mouseMoveForSupport(int x, int y, const support::SupportParam& param, bool heightColour,
                                   bool preview)
{
    if (m_edit->mouseMoveForSupport(x, y, param, heightColour, preview))
        emit sceneUpdated();
}

void GraphMgr::resetPreviewedSupport()
{
    m_edit->resetPreviewedSupport();
    emit sceneUpdated();
}

bool GraphMgr::deleteSupport(int x, int y)
{
    const bool done = m_edit->removeSupport(x, y);
    if (done)
        emitEdited();
    return done;
}

void GraphMgr::deletePickedSupport()
{
    if (!m_edit->removePickedSupport())
        return;
    emit pickedSupportChanged();
    emitEdited();
}

void GraphMgr::removePickedModelSupport(bool undoable)
{
    if (m_edit->removePickedModelSupport(undoable))
        emitEdited();
}

void GraphMgr::removeModelSupport(bool undoable)
{
    m_edit->removeModelSupport(m_model->getExtruderTypeMesh(graph::_ET_NONE), undoable);
    emitEdited();
}

// ---- wiping towers ---------------------------------------------------------

void GraphMgr::addPrimeTower(graph::ExtruderType extruder, int x, int y, const graph::PrimeTowerParam& param,
                             bool preview)
{
    if (!m_edit->addPrimeTower(extruder, x, y, param, preview))
        return;
    if (preview) {
        emit sceneUpdated();
        return;
    }
    emitEdited();
    const graph::PlacementRefusal refusal = m_edit->lastPlacementRefusal();
    if (refusal != graph::PlacementRefusal::None)
        emit placementRefused(refusal);
}

void GraphMgr::resetPreviewedPrimeTower()
{
    m_edit->resetPreviewPrimeTower();
    emit sceneUpdated();
}

void GraphMgr::deletePrimeTower(int x, int y)
{
    if (m_edit->removePrimeTower(x, y))
        emitEdited();
}

void GraphMgr::clearPrimeTower(bool undoable)
{
    const int before = m_edit->primeTowerCount();
    m_edit->clearPrimeTowers(undoable);
    if (before != 0)
        emitEdited();
}

int GraphMgr::getPrimeTowerCnt() { return m_edit->primeTowerCount(); }

bool GraphMgr::getPrimeTowerPosition(graph::ExtruderType extruder, float& x, float& y)
{
    return m_edit->primeTowerPosition(extruder, x, y);
}

void GraphMgr::getPrimeTowerParam(graph::ExtruderType extruder, graph::PrimeTowerParam& param)
{
    m_edit->primeTowerParam(extruder, param);
}

bool GraphMgr::isDoublePrimeTower() { return m_edit->isDoublePrimeTower(); }

void GraphMgr::setDoublePrimeTower(bool two)
{
    const bool wasDouble = m_edit->isDoublePrimeTower();
    m_edit->setDoublePrimeTower(two);
    if (!wasDouble)
        emitEdited();
}

bool GraphMgr::isPrimeTowerOutOfPlatform() { return m_scene->isPrimeTowerOutofFrame(); }

// ---- cut plane -------------------------------------------------------------

void GraphMgr::addCutPlane(graph::CutPlaneType type)
{
    m_edit->addCutPlane(type);
    emit cutPosChanged();
    emit sceneUpdated();
}

void GraphMgr::addCutPlane(float x0, float y0, float x1, float y1)
{
    m_edit->addCutPlane(x0, y0, x1, y1);
    emit cutPosChanged();
    emit sceneUpdated();
}

bool GraphMgr::beginDragCutPlane(float x, float y) { return m_edit->beginDragCutPlane(x, y); }

void GraphMgr::dragCutPlane(float x, float y)
{
    m_edit->dragCutPlane(x, y);
    emit cutPosChanged();
    emit sceneUpdated();
}

void GraphMgr::endDragCutPlane()
{
    m_edit->endDragCutPlane();
    emit sceneUpdated();
}

void GraphMgr::setCutPlaneDist(float dist)
{
    m_edit->setCutPlaneDistance(dist);
    emit cutPosChanged();
    emit sceneUpdated();
}

float GraphMgr::getCutPlaneDist()
{
    float a = 0, b = 0, c = 0, dist = 0;
    m_edit->getCutPlaneInfo(a, b, c, dist);
    return dist;
}

bool GraphMgr::getCutPlaneInfo(CutPlaneInfo& plane)
{
    CutPlaneInfo read;
    if (!m_edit->getCutPlaneInfo(read.nx, read.ny, read.nz, read.dist))
        return false;
    plane = read;
    return true;
}

void GraphMgr::removeCutPlane()
{
    m_edit->removeCutPlane();
    emit sceneUpdated();
}

// ---- model groups ----------------------------------------------------------

void GraphMgr::bindPickedModels()
{
    if (m_edit->bindModels(m_scene->getPickedModel()))
        emitBound();
}

void GraphMgr::unbindPickedModels()
{
    if (m_edit->unbindModels(m_scene->getPickedModel()))
        emitBound();
}

bool GraphMgr::hasBindModelPicked() { return m_edit->hasBindModelPicked(); }
