/*
 * Passes camera, picking, display and query requests from the interface to the scene manager
 * m_scene, the model manager m_model, the material manager m_material and the edit manager m_edit.
 * Calls that change what is drawn emit sceneUpdated so the view repaints; some do so only when the
 * manager reports a change. Picking calls receive an UpdateType out-parameter from the scene and
 * turn it into pickedModelChanged or pickedSupportChanged before the repaint. The G-code section
 * reads estimates and layer state from the model manager and passes display switches to it. The
 * one exception is the height range setter, which goes to the material manager.
 */
#include "back/core/GraphMgr.h"

#include "EditManager.h"
#include "MaterialManager.h"
#include "ModelManager.h"
#include "SceneManager.h"

// The view side of the scene's manager: camera, picking, display switches, the
// scene queries and the G-code preview.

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

// Each preset sends a fixed view mode number to setView, which repaints.
void GraphMgr::setHomeView() { setView(graph::ViewMode(0)); }
void GraphMgr::setTopView() { setView(graph::ViewMode(1)); }
void GraphMgr::setBottomView() { setView(graph::ViewMode(2)); }
void GraphMgr::setFrontView() { setView(graph::ViewMode(3)); }
void GraphMgr::setBackView() { setView(graph::ViewMode(4)); }
void GraphMgr::setLeftView() { setView(graph::ViewMode(5)); }
void GraphMgr::setRightView() { setView(graph::ViewMode(6)); }

bool GraphMgr::setViewMode(int x, int y)
{
    // The screen point selects a view mode on the scene, and only a change repaints.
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
    // The old mode is read first. The scene's setter runs even when the mode is unchanged, but the
    // G-code cleanup and projStateUpdated follow only a real change.
    const graph::RenderMode old = m_scene->getRenderMode();
    m_scene->setRenderMode(mode, true);
    if (old == mode)
        return;
    // Leaving the G-code mode drops the loaded G-code model.
    if (old == graph::_RM_GCODE)
        m_scene->clearGcodeModel();
    emit projStateUpdated();
}

void GraphMgr::removeUnrenderableModel() { m_model->removeUnrenderableModel(); }

// ---- picking ---------------------------------------------------------------

void GraphMgr::setPickMode(graph::PickMode mode) { m_scene->setPickMode(mode); }

bool GraphMgr::pointPick(int x, int y, bool hover)
{
    // update starts at _UT_NONE, so a pick that changes nothing sends no signal. While hovering,
    // the scene still repaints but the pick-change signals are held back.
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
    // Any change counts as a model change here; the update type is not examined.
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
        // A rectangle pick has no hover case, so every model or support change is announced.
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
    // Only a model change is announced; any other update type just repaints.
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
    // Clearing the picks also sends modelCntChanged.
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
    // Unlike clearPickedModel's support counterpart, this ignores the result, always repaints and
    // sends no pickedSupportChanged.
    m_scene->clearPickedSupports();
    emit sceneUpdated();
}

void GraphMgr::setModelSelected(const graph::ModelPtrs& models)
{
    // Sends both signals without asking whether the selection changed.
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
    // Counts the picked models that the model manager reports as type 1. For example, three picked
    // models of which one is type 1 give 1.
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
    // An equal angle skips both the set and the repaint; the test is exact float equality.
    if (degrees == m_scene->steepAngle())
        return;
    m_scene->setSteepAngle(degrees);
    emit sceneUpdated();
}

void GraphMgr::setRotationBallRadius(float radius)
{
    // The radius is kept by the material manager, and the view repaints only when it reports a
    // change.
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
    // margin is passed before transparent, the reverse of this method's own parameter order.
    m_scene->getModelImage(image, width, height, withSupports, margin, transparent);
}

// ---- queries ---------------------------------------------------------------

int GraphMgr::getModelCnt() { return m_scene->getModelCount(); }
// The list comes from getExtruderTypeMesh with _ET_NONE, the same call removeModelSupport passes
// on.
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
    // In any frame mode other than single, both extruders are reported as used without asking the
    // model manager.
    if (m_scene->frameMode() != graph::_FM_SINGLE) {
        right = left = true;
        return;
    }
    right = m_model->isExtruderUsed(graph::_ET_RIGHT);
    left = m_model->isExtruderUsed(graph::_ET_LEFT);
}

void GraphMgr::getModelAabb(QVector3D& min, QVector3D& max, bool withSupports)
{
    // The corners start at 0, so any value the scene leaves unwritten stays at the origin.
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    m_scene->getAllModelAABB(x0, y0, z0, x1, y1, z1, withSupports);
    min = QVector3D(x0, y0, z0);
    max = QVector3D(x1, y1, z1);
}

bool GraphMgr::isModelOnPlatform() { return m_scene->isModelOnPlatform(); }

bool GraphMgr::isModelInFrame(float sx, float sy, float sz, float mx, float my, float mz)
{
    // The centred flag set by the scene is discarded; only the in-frame result is returned.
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
    // Fails here only when the models are neither in the frame nor centred. For example, models
    // out of frame but centred go on to the platform test, which then decides the result.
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
    // switchTime feeds only the time estimate; material is read per extruder, right and then left.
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
// The height range is set on the material manager but read back from the model manager.
void GraphMgr::setGcodeHeightRange(float low, float high) { m_material->setGcodeLayerHeightRange(low, high); }

bool GraphMgr::isGcodeInFrame()
{
    bool centred = false;
    // As in isModelInFrame, the centred flag is dropped.
    return m_scene->isGcodeInFrame(centred);
}
