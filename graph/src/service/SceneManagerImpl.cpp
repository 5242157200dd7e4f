#include "SceneManagerImpl.h"

#include <memory>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ColorManager.h"
#include "CommandManager.h"
#include "DataCache.h"
#include "EditCommand.h"
#include "Model.h"
#include "ModelManipulation.h"
#include "OpenGLFunctions.h"
#include "PickContainer.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "ShaderManager.h"
#include "Singleton.h"
#include "SupportGenerator.h"
#include "Log.h"

// Life cycle, render modes, views and camera motion and the display switches
// of the scene service. Picking is in SceneManagerImplPick.cpp, the queries in
// SceneManagerImplQuery.cpp.

namespace graph {

namespace {

// A base height that moved by more than this is a change of the arrangement.
constexpr float kBaseHeightTolerance = 0.001f;

// Centre of the picked models' box, or the origin with nothing picked.
zqmesh::Vector3 pickedCentre()
{
    const PickContainer* picks = Singleton<PickContainer>::instance();
    if (picks->m_pickedModels.empty())
        return zqmesh::Vector3::zero;
    return picks->getModelAABB().getCenter();
}

// Centre of the view rotations that yaw and pitch use: in duplicate and
// mirror print the copies share the view, so the picked models are no
// meaningful centre there.
zqmesh::Vector3 yawPitchCentre()
{
    if (scene()->frameMode() != _FM_SINGLE)
        return zqmesh::Vector3::zero;
    return pickedCentre();
}

bool hasPendingUpdate()
{
    return scene()->m_updateType != _UT_NONE;
}

}  // namespace

void SceneManagerImpl::initialize(float x, float y, float z)
{
    initOpenGLFunctions();
    zqmesh::logText("Begin Initialize Scene!\n");
    scene()->initialize(zqmesh::Vector3(x, y, z));
    Singleton<ShaderManager>::instance()->initialize();
    zqmesh::logText("Success Initialize Scene!\n");
    m_initialize = true;
    scene()->setView(_VM_HOME);
}

void SceneManagerImpl::destroy()
{
    scene()->destroy();
    m_initialize = false;
}

bool SceneManagerImpl::setFrameSize(float x, float y, float z)
{
    scene()->setFrameSize(zqmesh::Vector3(x, y, z));
    return true;
}

bool SceneManagerImpl::setRenderMode(const RenderMode& mode, bool historyPerMode)
{
    if (mode < _RM_MODEL || mode >= _RM_COUNT) {
        zqmesh::logText("setRenderMode\xEF\xBC\x9A not available render mode (_RM_COUNT)\n");
        return false;
    }
    Scene* s = scene();
    s->showPickedFacet(false);
    const RenderMode oldMode = s->m_renderMode;
    if (oldMode == mode)
        return false;

    CommandManager* commands = Singleton<CommandManager>::instance();
    DataCache* cache = Singleton<DataCache>::instance();

    // Leave the old mode while the scene is still in it, so that the history
    // cleared is the old mode's.
    if (oldMode == _RM_SUPPORT) {
        setClipPlane(FLOAT_MIN);
        commands->clearCommand();
        support::SupportGenerator().clearCachedData();
        // Swaps the records: the parameters from before support editing are current again.
        cache->setSupportParam(cache->m_lastSupportParam);
    } else if (oldMode == _RM_PRIME_TOWER) {
        s->previewPrimeTower()->hide();
        commands->clearCommand();
    }

    s->setRenderMode(mode, historyPerMode);

    if (mode == _RM_PRIME_TOWER) {
        cache->setPrimeTowerCached(s->primeTower(_ET_RIGHT), s->primeTower(_ET_LEFT));
    } else if (mode == _RM_SUPPORT) {
        s->enableHighlight(false);
        cache->initCachedSupport();
        cache->m_lastSupportParam = cache->m_supportParam;
    } else if (mode == _RM_MODEL && oldMode == _RM_SUPPORT) {
        std::vector<std::shared_ptr<Support>> added;
        std::vector<std::shared_ptr<Support>> removed;
        cache->getCachedSupport(added, removed);
        // The support editor may lift the models (pillar supports); that is a
        // change of its own even when no support was added or removed. With
        // no model now, or none when editing began, nothing can have moved.
        bool baseMoved = false;
        const std::vector<std::shared_ptr<Model>> models = s->getModels();
        const std::vector<float>& startHeights = cache->getSupportModelZCached();
        if (!models.empty() && !startHeights.empty())
            baseMoved = std::fabs(models.front()->aabb().min.z - startHeights.front()) > kBaseHeightTolerance;
        if (!added.empty() || !removed.empty() || baseMoved)
            commands->callCommand(std::make_unique<SupportUpdateCommand>(added, removed), true);
        cache->clearCachedSupport();
        s->enableHighlight(true);
    } else if (mode == _RM_MODEL && oldMode == _RM_PRIME_TOWER) {
        std::vector<PrimeTowerUpdateCommand::PrimeUpdateParam> params;
        for (const ExtruderType extruder : {_ET_RIGHT, _ET_LEFT}) {
            const std::shared_ptr<PrimeTower> tower = s->primeTower(extruder);
            PrimeTowerData saved;
            cache->primeTowerCached(extruder, saved);
            if (isPrimeTowerChanged(tower, saved))
                params.push_back({saved, tower});
        }
        // Recorded, not executed: the towers already show the edited state.
        if (!params.empty())
            commands->callCommand(std::make_unique<PrimeTowerUpdateCommand>(params), false);
    }
    return hasPendingUpdate();
}

bool SceneManagerImpl::isPrimeTowerChanged(const std::shared_ptr<PrimeTower>& primeTower,
                                           const PrimeTowerData& data)
{
    assert(primeTower);
    // Exact comparisons: a NaN on either side counts as a change.
    const PrimeTowerData now = primeTower->data();
    return now.position.x != data.position.x || now.position.y != data.position.y || now.size != data.size || now.baseSize != data.baseSize ||
           now.thickness != data.thickness || now.visible != data.visible || now.extruder != data.extruder;
}

RenderMode SceneManagerImpl::getRenderMode()
{
    return scene()->m_renderMode;
}

void SceneManagerImpl::render()
{
    assert(m_initialize);
    scene()->render();
}

void SceneManagerImpl::setViewport(int x, int y, int width, int height)
{
    assert(m_initialize);
    scene()->setViewPort(x, y, width, height);
}

void SceneManagerImpl::setViewMode(const ViewMode& mode)
{
    assert(m_initialize);
    Scene* s = scene();
    // Zoom and pan go first: the standard view frames the volume unzoomed.
    s->setScale(1.0f, zqmesh::Vector3::zero);
    s->setTranslate(zqmesh::Vector3(0.0f, 0.0f, 0.0f));
    s->setView(mode);
}

bool SceneManagerImpl::setViewMode(int x, int y)
{
    Scene* s = scene();
    const zqmesh::Vector2 point(static_cast<float>(x), static_cast<float>(y));
    // A click on the gizmo, a model or a support is not a click on the frame.
    if (s->m_modelManipulation && s->m_modelManipulation->pickRotateAxis(point) != 0)
        return false;
    PickInfo modelInfo;
    if (s->pointPick(modelInfo, point))
        return false;
    PickInfo supportInfo;
    if (s->pointPickSupport(supportInfo, point))
        return false;
    ViewMode view = _VM_HOME;
    if (!s->pointPickFrame(view, point))
        return false;
    setViewMode(view);
    return true;
}

void SceneManagerImpl::yaw(float angle)
{
    assert(m_initialize);
    scene()->rotate(zqmesh::Vector3(0.0f, 0.0f, angle), yawPitchCentre(), _ROT_SCENE);
}

void SceneManagerImpl::pitch(float angle)
{
    assert(m_initialize);
    Scene* s = scene();
    // Pitch turns about the view's horizontal axis, so its centre is taken
    // into view coordinates, without the pan.
    const zqmesh::Vector3 centre = s->getViewMatrix() * yawPitchCentre() - s->m_translate;
    s->rotate(zqmesh::Vector3(angle, 0.0f, 0.0f), centre, _ROT_VIEW);
}

void SceneManagerImpl::roll(float angle)
{
    assert(m_initialize);
    scene()->rotate(zqmesh::Vector3(0.0f, angle, 0.0f), pickedCentre(), _ROT_SCENE);
}

void SceneManagerImpl::translate(float x0, float y0, float x1, float y1)
{
    assert(m_initialize);
    Scene* s = scene();
    // Both points are taken at the depth of the plate point under the start,
    // so the plate follows the pointer.
    const zqmesh::Vector3 p = s->getPointOnXYPlane(zqmesh::Vector2(x0, y0), 0.0f, false).first;
    const float depth = s->sceneToViewport(p).z;
    const zqmesh::Vector3 a = s->viewportToWorld(static_cast<int>(x0), static_cast<int>(y0), depth);
    const zqmesh::Vector3 b = s->viewportToWorld(static_cast<int>(x1), static_cast<int>(y1), depth);
    // Y is the viewing direction: a pan never moves along it.
    s->translate(zqmesh::Vector3(a.x - b.x, 0.0f, a.z - b.z));
}

void SceneManagerImpl::scale(float factor)
{
    assert(m_initialize);
    scene()->scale(factor, zqmesh::Vector3::zero);
}

void SceneManagerImpl::mouseScale(float x, float y, float factor)
{
    assert(m_initialize);
    scene()->mouseScale(factor, x, y);
}

bool SceneManagerImpl::showOutline(bool show)
{
    assert(m_initialize);
    scene()->showOutline(show);
    return hasPendingUpdate();
}

bool SceneManagerImpl::showOverhang(bool show)
{
    assert(m_initialize);
    scene()->showSteep(show);
    return hasPendingUpdate();
}

void SceneManagerImpl::setClipPlane(float height)
{
    Scene* s = scene();
    // A bound group hands the height on to its members.
    for (const std::shared_ptr<Model>& model : s->getModels())
        model->setClipPlane(height);
    s->m_clipHeight = height;
}

void SceneManagerImpl::setModelGradualColorFlag(bool on)
{
    scene()->setGradualColorFlag(on);
}

void SceneManagerImpl::setModelCurrentHeightColor(float height, float r, float g, float b)
{
    Singleton<ColorManager>::instance()->setModelCurrentHeightColor(height, Color{r, g, b, 1.0f});
}

float SceneManagerImpl::steepAngle()
{
    return scene()->m_steepAngle;
}

void SceneManagerImpl::setSteepAngle(float degrees)
{
    scene()->setSteepAngle(degrees);
}

ProjectionMode SceneManagerImpl::projectionMode()
{
    return scene()->m_projectionMode;
}

bool SceneManagerImpl::setProjectionMode(ProjectionMode mode)
{
    scene()->setProjectionMode(mode);
    return hasPendingUpdate();
}

void SceneManagerImpl::setHighlightType(HighlightType type)
{
    scene()->setHighlightType(type);
}

void SceneManagerImpl::showVisualSlice(bool show)
{
    scene()->showVisualSlice(show);
}

bool SceneManagerImpl::isVisualSliceShown()
{
    return scene()->m_showVisualSlice;
}

void SceneManagerImpl::clearVisualSlice()
{
    ColorManager* colors = Singleton<ColorManager>::instance();
    // Copied first: the band colour is reset from the table's own field.
    const Color colour = colors->modelCurrentColorForSupport();
    colors->setModelCurrentHeightColor(FLOAT_MIN, colour);
}

void SceneManagerImpl::setFrameMode(FrameMode mode)
{
    scene()->setFrameMode(mode);
}

FrameMode SceneManagerImpl::frameMode()
{
    return scene()->frameMode();
}

float SceneManagerImpl::frameSpace()
{
    return scene()->frameSpace();
}

void SceneManagerImpl::setFrameSpace(float space)
{
    scene()->setFrameSpace(space);
}

}  // namespace graph
