/*
 * Keeps the scene's top-level models and the settings every model must share. Adding, replacing or
 * binding a model copies the outline, steep-face and scene link onto it; removing one takes them
 * back and clears its pick and hover marks. The edit flag m_dirty and the redraw request
 * m_updateType are shared by all methods: most edits raise the flag, and isDirty also asks each
 * model. The two prime towers, the copy matrices of the frame modes and the bounding box the frame
 * is fitted to are kept here too.
 */
#include "Scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BaseFrame.h"
#include "BindModel.h"
#include "Camera.h"
#include "CutPlane.h"
#include "GcodeModel.h"
#include "Light.h"
#include "Math.h"
#include "MeshModel.h"
#include "Model.h"
#include "ModelFunc.h"
#include "ModelManipulation.h"
#include "PickContainer.h"
#include "PrimeTower.h"
#include "Singleton.h"
#include "Log.h"

// Construction, contents and state of the scene. Lifetime (initialize,
// destroy, frame and light ownership) is in SceneSetup.cpp and the G-code
// preview model in SceneGcode.cpp, so that this object needs no camera,
// frame, light or G-code bodies and can be linked by everything that only
// keeps models in the scene.

namespace graph {

namespace {

// Sine of the complement, the value the models receive instead of the angle: 45 degrees gives
// about 0.707, 30 gives sin 60, about 0.866, and 90 gives 0.
float steepSine(float degrees)
{
    return std::sin((90.0f - degrees) * zqmesh::Math::pi / 180.0f);
}

std::vector<std::shared_ptr<Model>>::iterator findModel(std::vector<std::shared_ptr<Model>>& models,
                                                        const std::shared_ptr<Model>& model)
{
    return std::find(models.begin(), models.end(), model);
}

// Takes `model` out of the selection, hover included, so a model that leaves
// the top level keeps no stale pick or hover mark.
void unpick(const std::shared_ptr<Model>& model)
{
    PickContainer* picks = Singleton<PickContainer>::instance();
    picks->removeModel(model);
    // Compared by pointer, so a hover mark on any other model stays.
    if (picks->m_hoverObject && picks->m_hoverObject == model)
        picks->setHoverObject(nullptr);
}

// Hands the process-wide scene out as its SceneHost base; it is registered once, during static
// initialisation, by the flag below.
SceneHost* processScene()
{
    return Singleton<Scene>::instance();
}

// Objects below the scene that hold no link to one read the process's scene.
[[maybe_unused]] const bool g_processSceneNamed = SceneHost::setProcessProvider(&processScene);

}  // namespace

// The preview tower gets no scene. The two others start hidden, the first on the right extruder
// and the second on the left.
Scene::Scene(Camera* camera) : m_projection(), m_camera(camera)
{
    m_previewPrimeTower = std::make_shared<PrimeTower>(nullptr);
    m_primeTower = std::make_shared<PrimeTower>(this);
    m_primeTower->setVisible(false);
    m_primeTower->setExtruder(_ET_RIGHT);
    m_secondPrimeTower = std::make_shared<PrimeTower>(this);
    m_secondPrimeTower->setVisible(false);
    m_secondPrimeTower->setExtruder(_ET_LEFT);
    m_previewPrimeTower->setVisible(false);
    m_pickedFacet.m_show = false;

    // Hiding the new towers reports a change to this scene; setting the scene
    // up is no edit of the user's, so it starts clean and with nothing to redraw.
    m_dirty = false;
    m_updateType = _UT_NONE;

    // Applies the stored viewport, which needs a current OpenGL context to take effect.
    glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    zqmesh::logText("Scene, viewport(%i, %i, %i, %i)\n", m_viewport[0], m_viewport[1], m_viewport[2],
           m_viewport[3]);
}

// Null is ignored. The model takes the scene's outline and steep settings before it joins the
// list, and the scene becomes dirty.
void Scene::addModel(std::shared_ptr<Model> model)
{
    if (!model)
        return;
    model->setDisplayMode(m_showOutline ? _DISP_OUTLINE : _DISP_SHADED);
    model->showSteep(m_showSteep);
    model->setSteepSinValue(steepSine(m_steepAngle));
    model->setScene(this);
    m_models.push_back(model);
    m_dirty = true;
}

// Does nothing for null or for a model that is not at the top level, so group members are not
// found here. The model goes back to plain shaded drawing with no steep marks, leaves the
// selection, and hides the picked facet if that facet is its own.
void Scene::removeModel(std::shared_ptr<Model> model)
{
    if (!model)
        return;
    auto it = findModel(m_models, model);
    if (it == m_models.end())
        return;
    model->setScene(nullptr);
    model->setDisplayMode(_DISP_SHADED);
    model->showSteep(false);
    unpick(model);
    if (m_pickedFacet.m_model && m_pickedFacet.m_model == model)
        m_pickedFacet.m_show = false;
    m_models.erase(it);
    m_dirty = true;
}

// Takes the list as given and sets each model up as addModel does, working the sine out once for
// all.
void Scene::resetModel(const std::vector<std::shared_ptr<Model>>& models)
{
    m_models = models;
    const float sine = steepSine(m_steepAngle);
    for (const std::shared_ptr<Model>& model : m_models) {
        model->setScene(this);
        model->setDisplayMode(m_showOutline ? _DISP_OUTLINE : _DISP_SHADED);
        model->showSteep(m_showSteep);
        model->setSteepSinValue(sine);
    }
    m_dirty = true;
}

// An empty list returns early and leaves the dirty flag as it is; the selection is not touched
// here, unlike in removeModel.
void Scene::clearModel()
{
    if (m_models.empty())
        return;
    for (const std::shared_ptr<Model>& model : m_models) {
        model->setScene(nullptr);
        model->setDisplayMode(_DISP_SHADED);
        model->showSteep(false);
    }
    m_models.clear();
    m_pickedFacet.m_show = false;
    m_dirty = true;
}

// Moves the listed top-level members under group and appends group; members not at the top level
// are skipped, and group is appended even if none was found. status keeps only the last moved
// member's status, so with members A picked and B not, the group is not picked. The dirty flag is
// not set here.
void Scene::bindModel(std::shared_ptr<BindModel> group, const std::vector<std::shared_ptr<Model>>& members)
{
    if (!group || members.empty())
        return;
    const std::shared_ptr<Model> groupModel = group;
    int status = 0;
    for (const std::shared_ptr<Model>& member : members) {
        auto it = findModel(m_models, member);
        if (it == m_models.end())
            continue;
        m_models.erase(it);
        status = member->status();
        member->setParentModel(groupModel);
        unpick(member);
    }
    m_models.push_back(groupModel);
    if (status & _RS_PICKED)
        Singleton<PickContainer>::instance()->addModel(groupModel);
}

// Takes group off the top level if it is there, then appends every member with the group's
// extruder, whether or not the group was found.
void Scene::unbindModel(std::shared_ptr<BindModel> group, const std::vector<std::shared_ptr<Model>>& members)
{
    if (!group)
        return;
    const std::shared_ptr<Model> groupModel = group;
    int status = 0;
    auto it = findModel(m_models, groupModel);
    if (it != m_models.end()) {
        m_models.erase(it);
        status = groupModel->status();
        unpick(groupModel);
    }
    const ExtruderType extruder = groupModel->extruder();
    for (const std::shared_ptr<Model>& member : members) {
        member->setParentModel(nullptr);
        member->setExtruder(extruder);
        m_models.push_back(member);
    }
    if (status & _RS_PICKED) {
        PickContainer* picks = Singleton<PickContainer>::instance();
        // The picker stays in _PM_APPEND mode for the whole loop, so each member is added with the
        // others.
        PickContainer::ModeScope append(*picks, _PM_APPEND);
        for (const std::shared_ptr<Model>& member : members)
            picks->addModel(member);
    }
}

std::vector<std::shared_ptr<Model>> Scene::allModels() const
{
    return ModelFunc::allModels(m_models);
}

// Links the new plane to this scene and unlinks the old one unless it is the same plane; null only
// unlinks the old plane.
void Scene::setCutPlane(CutPlane* plane)
{
    if (plane)
        plane->m_scene = this;
    if (m_cutPlane && m_cutPlane != plane)
        m_cutPlane->m_scene = nullptr;
    m_cutPlane = plane;
}

// A new gizmo is linked without touching the previous one; null unlinks the current one.
void Scene::setModelManipulation(ModelManipulation* gizmo)
{
    if (gizmo) {
        gizmo->m_mainScene = this;
        m_modelManipulation = gizmo;
        return;
    }
    if (m_modelManipulation)
        m_modelManipulation->m_mainScene = nullptr;
    m_modelManipulation = nullptr;
}

void Scene::setPreviewSupport(std::shared_ptr<Support> support)
{
    m_previewSupport = support;
}

// Any extruder but left, _ET_NONE included, gets the first tower.
std::shared_ptr<PrimeTower> Scene::primeTower(ExtruderType e) const
{
    return e == _ET_LEFT ? m_secondPrimeTower : m_primeTower;
}

// Turning double towers on only assigns the extruders. Turning them off keeps one tower: if both
// were shown the second is hidden; if only the second was shown the two swap. Both then get
// _ET_NONE, which is what isDoublePrimeTower tests.
void Scene::setDoublePrimeTower(bool two)
{
    if (two) {
        m_primeTower->setExtruder(_ET_RIGHT);
        m_secondPrimeTower->setExtruder(_ET_LEFT);
        return;
    }
    const bool firstVisible = m_primeTower->isVisible();
    const bool secondVisible = m_secondPrimeTower->isVisible();
    if (firstVisible && secondVisible) {
        m_secondPrimeTower->setVisible(false);
        // Dropping a placed tower changes the project, whatever order the
        // tower itself tests its visibility in when it reports the change.
        m_dirty = true;
    } else if (secondVisible) {
        // The single tower always lives in m_primeTower.
        std::swap(m_primeTower, m_secondPrimeTower);
    }
    m_primeTower->setExtruder(_ET_NONE);
    m_secondPrimeTower->setExtruder(_ET_NONE);
}

bool Scene::isDoublePrimeTower() const
{
    return m_primeTower->extruder() != _ET_NONE || m_secondPrimeTower->extruder() != _ET_NONE;
}

// Setting true raises only the scene flag; setting false also clears each top-level model's and
// both towers' flags, since isDirty reads the models too.
void Scene::setDirty(bool dirty)
{
    m_dirty = dirty;
    if (dirty)
        return;
    for (const std::shared_ptr<Model>& model : m_models)
        model->clearDirtyFlag();
    m_primeTower->clearDirtyFlag();
    m_secondPrimeTower->clearDirtyFlag();
}

// The towers are not polled; only the scene flag and the top-level models count.
bool Scene::isDirty() const
{
    if (m_dirty)
        return true;
    return std::any_of(m_models.begin(), m_models.end(),
                       [](const std::shared_ptr<Model>& model) { return model->isDirty(); });
}

void Scene::needRerender(const UpdateType& type)
{
    // Outside support editing a support change shows as a change of its model.
    m_updateType = (type == _UT_SUPPORT && m_renderMode == _RM_MODEL) ? _UT_MODEL : type;
}

// The same mode returns at once, so historyPerMode is stored only on a real change, and every
// change asks for a full redraw.
void Scene::setRenderMode(const RenderMode& mode, bool historyPerMode)
{
    if (mode == m_renderMode)
        return;
    m_renderMode = mode;
    m_historyPerRenderMode = historyPerMode;
    // A sliced file may lie anywhere; the volume walls only judge models.
    if (m_baseFrame)
        m_baseFrame->m_checkFence = mode != _RM_GCODE;
    m_updateType = _UT_ALL;
}

// A change of frame mode counts as an edit of the project.
void Scene::setFrameMode(FrameMode mode)
{
    if (mode == m_frameMode)
        return;
    m_frameMode = mode;
    m_dirty = true;
    m_updateType = _UT_FRAME;
    updateFrameMatrix();
}

// A negative gap is clamped to 0. This always recomputes the matrices but does not mark the scene
// dirty.
void Scene::setFrameSpace(float space)
{
    m_frameSpace = std::max(0.0f, space);
    m_updateType = _UT_FRAME;
    updateFrameMatrix();
}

void Scene::updateFrameMatrix()
{
    // Needs the frame's width; without a frame the matrices keep their old values.
    if (!m_baseFrame)
        return;
    if (m_frameMode == _FM_SINGLE) {
        m_frameMatrix = zqmesh::Matrix4();
        m_secondFrameMatrix = zqmesh::Matrix4();
        return;
    }
    // The main copy sits on the centre of the right plate half, the second
    // copy on the centre of the left half.
    const float a = (m_baseFrame->m_size.x + m_frameSpace) * 0.25f;
    // Example: width 300 and gap 20 give a = 80, so the copies sit at x = 80 and x = -80.
    m_frameMatrix = zqmesh::Matrix4::translation(zqmesh::Vector3(a, 0.0f, 0.0f));
    m_secondFrameMatrix = zqmesh::Matrix4::translation(zqmesh::Vector3(-a, 0.0f, 0.0f));
    // Negating the x scale mirrors the second copy before its shift to -a: in the example above a
    // point at x = 10 lands at -90.
    if (m_frameMode == _FM_MIRROR)
        m_secondFrameMatrix.m[0][0] = -1.0f;
}

// An unchanged value returns at once; otherwise every top-level model switches display mode.
void Scene::showOutline(bool on)
{
    if (on == m_showOutline)
        return;
    m_showOutline = on;
    for (const std::shared_ptr<Model>& model : m_models)
        model->setDisplayMode(on ? _DISP_OUTLINE : _DISP_SHADED);
}

void Scene::showSteep(bool on)
{
    if (on == m_showSteep)
        return;
    m_showSteep = on;
    for (const std::shared_ptr<Model>& model : m_models)
        model->showSteep(on);
}

// Pushes the new sine to every model, even for an unchanged angle.
void Scene::setSteepAngle(float degrees)
{
    m_steepAngle = degrees;
    const float sine = steepSine(degrees);
    for (const std::shared_ptr<Model>& model : m_models)
        model->setSteepSinValue(sine);
}

float Scene::steepSinValue()
{
    return steepSine(m_steepAngle);
}

// Only top-level models are told, and no redraw is requested.
void Scene::enableHighlight(bool on)
{
    for (const std::shared_ptr<Model>& model : m_models)
        model->enableHighlight(on);
}

void Scene::setHighlightType(HighlightType type)
{
    m_highlightType = type;
    m_updateType = _UT_ALL;
}

void Scene::showVisualSlice(bool on)
{
    m_showVisualSlice = on;
    m_updateType = _UT_ALL;
}

void Scene::setGradualColorFlag(bool on)
{
    m_gradualColor = on;
}

void Scene::enableFacetHighligh(bool on)
{
    m_facetHighlight = on;
}

void Scene::showPickedFacet(bool on)
{
    m_pickedFacet.m_show = on;
}

// In G-code mode the preview file's box counts, with or without supports. Otherwise it is the
// models' box, or an invalid box when there are none.
zqmesh::AABB Scene::getBoundingBox(bool withSupports) const
{
    if (m_renderMode == _RM_GCODE)
        return m_gcodeModel ? m_gcodeModel->m_aabb : zqmesh::AABB::invalid;
    if (m_models.empty())
        return zqmesh::AABB::invalid;
    return ModelFunc::getModelAABB(m_models, withSupports);
}

}  // namespace graph
