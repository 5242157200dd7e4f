/*
 * Routes point, rectangle and select-all picks to the scene's ray and rectangle tests according to
 * the current render mode, decides which hit lies in front, and writes the winner into the pick
 * container as hover or selection. Every public pick clears its update out-parameter first, then
 * sets a specific update or copies the scene's m_updateType. In model mode the rotation gizmo gets
 * the first claim on a click, and updateManipulation shows or hides its rings after the selection
 * changes. Several picks hold the container in append mode with PickContainer::ModeScope while
 * they add.
 */
#include "SceneManagerImpl.h"

#include <cassert>
#include <vector>

#include "BaseFrame.h"
#include "MeshModel.h"
#include "Model.h"
#include "ModelFunc.h"
#include "ModelManipulation.h"
#include "PickContainer.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "Singleton.h"
#include "Support.h"

// Picking and selection of the scene service: which of the scene's picks runs
// in which render mode, which hit wins and what the selection does with it.

namespace graph {

namespace {

// Converts integer pixel coordinates to the float point that the scene's picks take.
zqmesh::Vector2 toPoint(int x, int y)
{
    return zqmesh::Vector2(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

// The mode stays until it is set again; pickModels leaves it at append.
void SceneManagerImpl::setPickMode(const PickMode& mode)
{
    assert(m_initialize);
    picks()->m_pickMode = mode;
}

// Dispatches on the render mode; any mode not listed picks nothing and returns false with update
// at _UT_NONE.
bool SceneManagerImpl::pointPick(UpdateType& update, int x, int y, bool hover)
{
    update = _UT_NONE;
    switch (scene()->m_renderMode) {
    case _RM_MODEL:
        return pointPickModelMode(update, x, y, hover);
    case _RM_SUPPORT:
        return pointPickSupportMode(update, x, y, hover);
    case _RM_PRIME_TOWER:
        return pointPickPrimeTowerMode(update, x, y, hover);
    case _RM_GCODE:
        // Nothing in the preview can be picked; the click is consumed.
        return true;
    default:
        return false;
    }
}

// Skips the render-mode switch, so a model pick runs even outside model mode.
bool SceneManagerImpl::pointPickModel(UpdateType& update, int x, int y, bool hover)
{
    update = _UT_NONE;
    return pointPickModelMode(update, x, y, hover);
}

// The picked view is discarded; only the hit and the scene's update are reported, and unlike
// setViewMode(int, int) the view does not change.
bool SceneManagerImpl::pointPickFrame(UpdateType& update, int x, int y)
{
    Scene* s = scene();
    ViewMode view = _VM_HOME;
    const bool hit = s->pointPickFrame(view, toPoint(x, y));
    update = s->m_updateType;
    return hit;
}

// Prime tower and G-code modes select nothing here.
bool SceneManagerImpl::pickAll(UpdateType& update)
{
    update = _UT_NONE;
    switch (scene()->m_renderMode) {
    case _RM_MODEL:
        return pickAllModelMode(update);
    case _RM_SUPPORT:
        return pickAllSupportMode(update);
    default:
        return false;
    }
}

// An empty list, or any mode but model mode, returns false without touching the selection;
// otherwise the old selection and hover are cleared before the new models are added.
bool SceneManagerImpl::pickModels(UpdateType& update, std::vector<std::shared_ptr<Model>> models)
{
    update = _UT_NONE;
    if (models.empty() || scene()->m_renderMode != _RM_MODEL)
        return false;
    clearPickedModels();
    // Left at append: the caller drags the models it picked next.
    picks()->m_pickMode = _PM_APPEND;
    for (const std::shared_ptr<Model>& model : models)
        picks()->addModel(model);
    update = _UT_MODEL;
    return true;
}

// Only model and support modes pick by rectangle; other modes return false with the selection
// unchanged.
bool SceneManagerImpl::rectanglePick(UpdateType& update, int x0, int y0, int x1, int y1)
{
    update = _UT_NONE;
    Scene* s = scene();
    const zqmesh::Vector2 p0 = toPoint(x0, y0);
    const zqmesh::Vector2 p1 = toPoint(x1, y1);
    // A rectangle only adds to the selection; the caller clears it first when
    // it wants a fresh one.
    PickContainer::ModeScope append(*picks(), _PM_APPEND);

    std::vector<PickInfo> results;
    if (s->m_renderMode == _RM_MODEL) {
        // Supports count only where no model lies in the rectangle; they pick their model.
        bool found = s->rectanglePick(results, p0, p1);
        if (!found)
            found = s->rectanglePickSupport(results, p0, p1);
        if (found) {
            for (const PickInfo& result : results)
                picks()->addModel(std::dynamic_pointer_cast<Model>(result.object));
            update = _UT_MODEL;
        }
        updateManipulation();
        return found;
    }
    if (s->m_renderMode == _RM_SUPPORT) {
        if (!s->rectanglePickSupport(results, p0, p1))
            return false;
        for (const PickInfo& result : results)
            picks()->addSupport(result.support);
        update = _UT_SUPPORT;
        return true;
    }
    return false;
}

// The hover is cleared too, so a highlight does not outlive the selection; the result is the
// container's.
bool SceneManagerImpl::clearPickedModels()
{
    picks()->setHoverObject(nullptr);
    return picks()->clearModel();
}

bool SceneManagerImpl::clearPickedSupports()
{
    picks()->setHoverObject(nullptr);
    return picks()->clearSupport();
}

// Does nothing when the scene has no base frame.
void SceneManagerImpl::clearFramePickedStatus()
{
    if (scene()->m_baseFrame)
        scene()->m_baseFrame->resetPickedFrame();
}

// Returns a copy of the container's list.
std::vector<std::shared_ptr<Model>> SceneManagerImpl::getPickedModel()
{
    return picks()->m_pickedModels;
}

void SceneManagerImpl::enableFacetHighlight(bool on)
{
    scene()->enableFacetHighligh(on);
}

// Outside model mode it returns false without hiding a facet shown before; in model mode every
// miss hides it.
bool SceneManagerImpl::highlightPickedFacet(float x, float y)
{
    Scene* s = scene();
    if (s->m_renderMode != _RM_MODEL)
        return false;
    PickInfo info;
    // Only a model has a facet to outline; the cut plane has none.
    if (s->pointPick(info, zqmesh::Vector2(x, y)) && info.model) {
        s->showPickedFacet(true);
        s->setPickedFacet(info.triangle, ModelFunc::modelToMeshModel(info.model));
        return true;
    }
    s->showPickedFacet(false);
    return false;
}

void SceneManagerImpl::showPickedFacet(bool show)
{
    scene()->showPickedFacet(show);
}

// Replaces the selection; unlike pickModels it keeps the hover, ignores the render mode and holds
// append mode only for this call.
void SceneManagerImpl::setModelSelected(const std::vector<std::shared_ptr<Model>>& models)
{
    PickContainer::ModeScope append(*picks(), _PM_APPEND);
    picks()->clearModel();
    for (const std::shared_ptr<Model>& model : models)
        picks()->addModel(model);
}

// A null model counts as not selected.
bool SceneManagerImpl::isModelSelected(const std::shared_ptr<Model>& model)
{
    return model && model->isPicked();
}

bool SceneManagerImpl::pointPickModelMode(UpdateType& update, int x, int y, bool hover)
{
    update = _UT_NONE;
    Scene* s = scene();
    const zqmesh::Vector2 p = toPoint(x, y);

    if (ModelManipulation* gizmo = s->m_modelManipulation) {
        const int axis = gizmo->pickRotateAxis(p);
        // Set on hover too, so the ring is redrawn when the axis under the pointer changes; a
        // pending scene update below replaces it.
        update = gizmo->needRereaderRotateCircle() ? _UT_ROTATE_CIRCLE : _UT_NONE;
        // The click belongs to the rotation ring.
        if (axis != 0 && !hover)
            return true;
    }

    PickInfo info;
    bool hit = s->pointPick(info, p);
    // Supports are tried only where no model was hit; a support hit carries its model.
    if (!hit || !info.object) {
        PickInfo supportInfo;
        // A support replaces the result only when it is nearer than the distance left in the model
        // pick's info.
        if (s->pointPickSupport(supportInfo, p) && supportInfo.distance < info.distance) {
            info = supportInfo;
            hit = true;
        }
    }

    // A hit whose object is not a Model selects nothing but still returns true.
    const std::shared_ptr<Model> model = hit ? std::dynamic_pointer_cast<Model>(info.object) : nullptr;
    if (model) {
        if (hover)
            picks()->setHoverObject(model);
        else
            picks()->addModel(model);
    } else if (hover) {
        // A click on empty space keeps the selection: the user interface
        // clears it itself when the button goes up without a pick.
        picks()->setHoverObject(nullptr);
    }
    updateManipulation();
    if (s->m_updateType != _UT_NONE)
        update = s->m_updateType;
    return hit;
}

// Outside support mode it picks nothing and reports only whether any support is selected.
bool SceneManagerImpl::pointPickSupportMode(UpdateType& update, int x, int y, bool hover)
{
    update = _UT_NONE;
    if (getRenderMode() != _RM_SUPPORT)
        return !picks()->m_pickedSupports.empty();
    Scene* s = scene();
    const zqmesh::Vector2 p = toPoint(x, y);

    PickInfo info;
    bool hit = s->pointPickSupport(info, p) && info.support;
    if (hit) {
        // A support behind a model is hidden; at equal distance it wins.
        PickInfo modelInfo;
        if (s->pointPick(modelInfo, p) && modelInfo.object && info.distance > modelInfo.distance)
            hit = false;
    }

    if (hit) {
        if (hover)
            picks()->setHoverObject(info.support);
        else
            picks()->addSupport(info.support);
    } else if (hover) {
        picks()->setHoverObject(nullptr);
    }
    // Set even on a miss, so the support display is refreshed after every pick in support mode.
    update = _UT_SUPPORT;
    return hit;
}

// A tower counts only when no model or support lies strictly nearer along the ray.
bool SceneManagerImpl::pointPickPrimeTowerMode(UpdateType& update, int x, int y, bool hover)
{
    update = _UT_NONE;
    Scene* s = scene();
    const zqmesh::Vector2 p = toPoint(x, y);

    PickInfo info;
    bool visible = s->pointPickPrimeTower(info, p) && info.primeTower;
    if (visible) {
        PickInfo modelInfo;
        if (s->pointPick(modelInfo, p) && modelInfo.object && modelInfo.distance < info.distance) {
            visible = false;
        } else {
            PickInfo supportInfo;
            if (s->pointPickSupport(supportInfo, p) && supportInfo.distance < info.distance)
                visible = false;
        }
    }

    // A hover over a visible tower returns true and marks it as hovered; a click returns whether
    // the tower was visible and clears the hover.
    bool result = false;
    if (visible && hover) {
        picks()->setHoverObject(info.primeTower);
        result = true;
    } else {
        // Towers are never selected: dragging them is the edit manager's.
        picks()->setHoverObject(nullptr);
        result = visible;
    }
    update = s->m_updateType;
    return result;
}

// Models already picked are skipped; the result is true whenever the scene has a model, even if
// nothing new was added.
bool SceneManagerImpl::pickAllModelMode(UpdateType& update)
{
    update = _UT_NONE;
    Scene* s = scene();
    if (s->m_renderMode != _RM_MODEL)
        return false;
    const std::vector<std::shared_ptr<Model>> models = s->getModels();
    {
        PickContainer::ModeScope append(*picks(), _PM_APPEND);
        for (const std::shared_ptr<Model>& model : models) {
            if (!model->isPicked())
                picks()->addModel(model);
        }
    }
    updateManipulation();
    update = s->m_updateType;
    return !models.empty();
}

// Every support of every model is added with no picked check; the result is true whenever a model
// exists, even one without supports.
bool SceneManagerImpl::pickAllSupportMode(UpdateType& update)
{
    update = _UT_NONE;
    Scene* s = scene();
    if (s->m_renderMode != _RM_SUPPORT)
        return false;
    const std::vector<std::shared_ptr<Model>> models = s->getModels();
    {
        PickContainer::ModeScope append(*picks(), _PM_APPEND);
        for (const std::shared_ptr<Model>& model : models) {
            for (const std::shared_ptr<Support>& support : model->supports())
                picks()->addSupport(support);
        }
    }
    update = s->m_updateType;
    return !models.empty();
}

// Without a gizmo nothing happens; otherwise the rings follow whether any model is picked.
void SceneManagerImpl::updateManipulation()
{
    ModelManipulation* gizmo = scene()->m_modelManipulation;
    if (!gizmo)
        return;
    if (picks()->m_pickedModels.empty())
        gizmo->hideRotateCircle();
    else
        gizmo->showRotateCircle();
}

}  // namespace graph
