/*
 * Undoable scene edits, each a Command whose start() applies the edit and whose cancel() reverts
 * it, possibly many times in turn. Constructors snapshot what both directions need (offsets,
 * matrices, extruders, names, support lists, tower data), so later calls only replay stored
 * values. Transforms act on the given models around a pivot taken from the box of all of them with
 * their supports, while support commands also keep Singleton<DataCache>'s added and removed
 * bookkeeping and parameter records in step with what they attach or detach. Several commands read
 * the scene's top-level model list again at each call and match it by position against values
 * recorded at construction.
 */
#include "EditCommand.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "BindModel.h"
#include "DataCache.h"
#include "MeshModel.h"
#include "Model.h"
#include "ModelFunc.h"
#include "ModelLayout.h"
#include "PrimeTower.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "Singleton.h"
#include "Support.h"
#include "base/AABB.h"
#include "Log.h"

namespace graph {

namespace {

// The box the commands measure: every model with its supports.
zqmesh::AABB commandBox(const std::vector<std::shared_ptr<Model>>& models)
{
    return ModelFunc::getModelAABB(models, true);
}

void addAll(const std::vector<std::shared_ptr<Model>>& models)
{
    // Models are added in list order; cancel paths call removeAll with the same list, so the scene
    // ends with the same set either way.
    Scene* s = scene();
    for (const std::shared_ptr<Model>& model : models)
        s->addModel(model);
}

void removeAll(const std::vector<std::shared_ptr<Model>>& models)
{
    Scene* s = scene();
    for (const std::shared_ptr<Model>& model : models)
        s->removeModel(model);
}

std::vector<ExtruderType> extrudersOf(const std::vector<std::shared_ptr<Model>>& models)
{
    // Positions line up with `models`, which restoreExtruders relies on: it must get the same list
    // in the same order.
    std::vector<ExtruderType> extruders;
    extruders.reserve(models.size());
    for (const std::shared_ptr<Model>& model : models)
        extruders.push_back(model->extruder());
    return extruders;
}

// Gives each model back the extruder recorded for it by extrudersOf().
void restoreExtruders(const std::vector<std::shared_ptr<Model>>& models,
                      const std::vector<ExtruderType>& extruders)
{
    // Precondition: `extruders` has at least models.size() entries, as when it came from
    // extrudersOf on this same list.
    for (size_t i = 0; i < models.size(); ++i)
        models[i]->setExtruder(extruders[i]);
}

void translateAll(const std::vector<std::shared_ptr<Model>>& models, const zqmesh::Vector3& offset)
{
    for (const std::shared_ptr<Model>& model : models)
        model->translate(offset, true);
}

// Below this magnitude a scale factor flattens a model so far that undoing
// it would divide by (almost) zero.
constexpr float kMinScaleFactor = 1e-6f;

// Negative factors pass, so a flip is allowed. Example: (2, -1, 0.5) passes, (2, 0, 1) fails on y,
// and NaN or infinity on any axis fails.
bool isScaleFactorValid(const zqmesh::Vector3& f)
{
    for (size_t i = 0; i < 3; ++i) {
        if (!std::isfinite(f[i]) || std::fabs(f[i]) < kMinScaleFactor)
            return false;
    }
    return true;
}

zqmesh::Vector3 reciprocal(const zqmesh::Vector3& f)
{
    // Only called on factors that passed isScaleFactorValid, so no component is zero. Example: (2,
    // 4, 0.5) gives (0.5, 0.25, 2).
    return zqmesh::Vector3(1.0f / f.x, 1.0f / f.y, 1.0f / f.z);
}

// A support goes back under its parent support when it has one, else onto its model.
void attachSupport(const std::shared_ptr<Support>& support)
{
    if (!support)
        return;
    // The support's own parent links are read, so a detached support still knows where it goes
    // back; a support with neither parent is left alone.
    if (const std::shared_ptr<Support> parent = support->parentSupport())
        parent->addChild(support);
    else if (const std::shared_ptr<Model> model = support->parentModel())
        model->addSupport(support);
}

void detachSupport(const std::shared_ptr<Support>& support)
{
    if (!support)
        return;
    // The same choice as attachSupport, so a detach followed by an attach puts the support back
    // under the same owner.
    if (const std::shared_ptr<Support> parent = support->parentSupport())
        parent->removeChild(support);
    else if (const std::shared_ptr<Model> model = support->parentModel())
        model->removeSupport(support);
}

}  // namespace

// ---------------------------------------------------------------- model list

AddCommand::AddCommand(const std::vector<std::shared_ptr<Model>>& models) : m_models(models) {}

AddCommand::~AddCommand()
{
    zqmesh::logText("Add Command\n");
}

void AddCommand::start()
{
    addAll(m_models);
}

void AddCommand::cancel()
{
    removeAll(m_models);
}

DeleteCommand::DeleteCommand(const std::vector<std::shared_ptr<Model>>& models) : m_models(models)
{
}

DeleteCommand::~DeleteCommand()
{
    zqmesh::logText("~DeleteCommand\n");
}

void DeleteCommand::start()
{
    removeAll(m_models);
}

void DeleteCommand::cancel()
{
    addAll(m_models);
}

DuplicateCommand::DuplicateCommand(const std::vector<std::shared_ptr<Model>>& models)
    : m_models(models)
{
}

void DuplicateCommand::start()
{
    addAll(m_models);
}

void DuplicateCommand::cancel()
{
    removeAll(m_models);
}

ReplaceModelCommand::ReplaceModelCommand(const std::vector<std::shared_ptr<Model>>& newModels,
                                         const std::vector<std::shared_ptr<Model>>& oldModels)
    : m_newModels(newModels), m_oldModels(oldModels)
{
}

void ReplaceModelCommand::start()
{
    removeAll(m_oldModels);
    addAll(m_newModels);
}

void ReplaceModelCommand::cancel()
{
    removeAll(m_newModels);
    addAll(m_oldModels);
}

UnifyModelCommand::UnifyModelCommand(const std::vector<std::shared_ptr<Model>>& models)
    : m_models(models)
{
    const size_t size = m_models.size();
    // Release builds skip the assert, so start() and cancel() check the count again themselves.
    assert(size >= 2);
    (void)size;
    m_matrices.reserve(m_models.size());
    for (const std::shared_ptr<Model>& model : m_models)
        m_matrices.emplace_back(model->initMatrix(), model->transformedMatrix());
}

void UnifyModelCommand::start()
{
    if (m_models.size() < 2)
        return;
    // The first model is the reference: every other model gets identity as its initial matrix and
    // the first model's full placement, so all end up placed alike.
    const zqmesh::Matrix4 placement = m_models.front()->fullTransformedMatrix();
    for (size_t i = 1; i < m_models.size(); ++i) {
        m_models[i]->setInitMatrix(zqmesh::Matrix4::identity);
        m_models[i]->setTransformedMatrix(placement);
    }
}

void UnifyModelCommand::cancel()
{
    if (m_models.size() < 2)
        return;
    for (size_t i = 1; i < m_models.size(); ++i) {
        m_models[i]->setInitMatrix(m_matrices[i].first);
        m_models[i]->setTransformedMatrix(m_matrices[i].second);
    }
}

ModelRenameCommand::ModelRenameCommand(const std::shared_ptr<Model>& model,
                                       const std::string& name)
    : m_model(model), m_newName(name), m_oldName(model->name()), m_oldSequence(model->sequence())
{
}

void ModelRenameCommand::start()
{
    m_model->setName(m_newName);
    // A rename clears the sequence number; cancel puts back both the old name and the old sequence
    // taken at construction.
    m_model->setSequence(0);
}

void ModelRenameCommand::cancel()
{
    m_model->setName(m_oldName);
    m_model->setSequence(m_oldSequence);
}

BindModelCommand::BindModelCommand(const std::shared_ptr<BindModel>& group,
                                   const std::vector<std::shared_ptr<Model>>& models)
    : m_models(models), m_bindModel(group), m_extruders(extrudersOf(models))
{
    // The group uses the left extruder only when every member does, so one right member makes it
    // right; an empty list counts as all left.
    const bool allLeft = std::all_of(m_extruders.begin(), m_extruders.end(),
                                     [](ExtruderType e) { return e == _ET_LEFT; });
    m_bindExtruder = allLeft ? _ET_LEFT : _ET_RIGHT;
}

void BindModelCommand::start()
{
    scene()->bindModel(m_bindModel, m_models);
    m_bindModel->setInitExtruder(m_bindExtruder);
    m_bindModel->setExtruder(m_bindExtruder);
}

void BindModelCommand::cancel()
{
    scene()->unbindModel(m_bindModel, m_models);
    // Unbinding alone does not give the members their own extruders back, so each gets the one
    // recorded at construction.
    restoreExtruders(m_models, m_extruders);
}

UnbindModelCommand::UnbindModelCommand(const std::vector<std::shared_ptr<BindModel>>& groups)
    : m_bindModels(groups)
{
    // Member lists are taken at construction, while the groups are still bound, so undo rebinds
    // exactly the same models.
    m_models.reserve(m_bindModels.size());
    for (const std::shared_ptr<BindModel>& group : m_bindModels)
        m_models.push_back(group->models());
}

void UnbindModelCommand::start()
{
    for (size_t i = 0; i < m_bindModels.size(); ++i)
        scene()->unbindModel(m_bindModels[i], m_models[i]);
}

void UnbindModelCommand::cancel()
{
    for (size_t i = 0; i < m_bindModels.size(); ++i)
        scene()->bindModel(m_bindModels[i], m_models[i]);
}

// ----------------------------------------------------------------- transforms

MoveCommand::MoveCommand(const std::vector<std::shared_ptr<Model>>& models,
                         const zqmesh::Vector3& offset)
    : m_models(models), m_offset(offset)
{
}

void MoveCommand::start()
{
    translateAll(m_models, m_offset);
}

void MoveCommand::cancel()
{
    // Moving by the negated offset reverts the move exactly, whatever happened in between.
    translateAll(m_models, -m_offset);
}

PositionResetCommand::PositionResetCommand(const std::vector<std::shared_ptr<Model>>& models)
    : m_models(models)
{
    m_positions.reserve(m_models.size());
    // Translations are stored per model in list order; start sets each to zero and cancel sets
    // each back to its own stored value.
    for (const std::shared_ptr<Model>& model : m_models)
        m_positions.push_back(model->translation());
}

void PositionResetCommand::start()
{
    for (const std::shared_ptr<Model>& model : m_models)
        model->setTranslation(zqmesh::Vector3::zero, true);
}

void PositionResetCommand::cancel()
{
    for (size_t i = 0; i < m_models.size(); ++i)
        m_models[i]->setTranslation(m_positions[i], true);
}

PositionCenterCommand::PositionCenterCommand(const std::vector<std::shared_ptr<Model>>& models)
    : m_models(models)
{
    // When the list is empty or the box is no place, m_offset keeps its initial value and both
    // start and cancel move by that.
    if (m_models.empty() || !ModelLayout::hasPlace(commandBox(m_models)))
        return;  // no place to move from: they stay (see PositionCenterAndPlatformCommand)
    const zqmesh::Vector3 c = commandBox(m_models).getCenter();
    // Only x and y change: the box centre goes to the origin. Example: a centre at (30, -10, 5)
    // gives the offset (-30, 10, 0).
    m_offset = zqmesh::Vector3(-c.x, -c.y, 0.0f);
}

void PositionCenterCommand::start()
{
    translateAll(m_models, m_offset);
}

void PositionCenterCommand::cancel()
{
    translateAll(m_models, -m_offset);
}

PositionPlatformCommand::PositionPlatformCommand(const std::vector<std::shared_ptr<Model>>& models)
    : m_models(models)
{
    if (m_models.empty() || !ModelLayout::hasPlace(commandBox(m_models)))
        return;  // no place to move from: they stay (see PositionCenterAndPlatformCommand)
    // Drops the box onto z = 0. Example: a box floor at 12 gives (0, 0, -12), and a floor at -3
    // gives a lift of 3.
    m_offset = zqmesh::Vector3(0.0f, 0.0f, -commandBox(m_models).min.z);
}

void PositionPlatformCommand::start()
{
    translateAll(m_models, m_offset);
}

void PositionPlatformCommand::cancel()
{
    translateAll(m_models, -m_offset);
}

PositionCenterAndPlatformCommand::PositionCenterAndPlatformCommand(
    const std::vector<std::shared_ptr<Model>>& models)
    : m_models(models)
{
    if (m_models.empty())
        return;
    // One box serves both offsets, so the centre and the floor come from the same measurement.
    const zqmesh::AABB box = commandBox(m_models);
    // Models whose box is no place stay where they are: a move from there could
    // only give a transform that is not finite.
    if (!ModelLayout::hasPlace(box))
        return;
    const zqmesh::Vector3 c = box.getCenter();
    m_offset = zqmesh::Vector3(-c.x, -c.y, -box.min.z);
}

void PositionCenterAndPlatformCommand::start()
{
    translateAll(m_models, m_offset);
}

void PositionCenterAndPlatformCommand::cancel()
{
    translateAll(m_models, -m_offset);
}

RotateCommandBase::RotateCommandBase(const std::vector<std::shared_ptr<Model>>& models)
    : m_models(models)
{
    // Qualified so the base's own update() runs here rather than an override's; the pivot is the
    // box centre at construction, not at each start.
    RotateCommandBase::update();
}

void RotateCommandBase::update()
{
    m_center = commandBox(m_models).getCenter();
}

void RotateCommandBase::rotate(const std::shared_ptr<Model>& model, const zqmesh::Vector3& axis,
                               float angle)
{
    assert(model);
    model->rotate(axis, angle, m_center);
}

RotateCommand::RotateCommand(const std::vector<std::shared_ptr<Model>>& models,
                             const zqmesh::Vector3& axis, float angle)
    : RotateCommandBase(models), m_axis(axis), m_angle(angle)
{
}

void RotateCommand::start()
{
    // Every model turns around the shared centre, so the selection turns as one body and not each
    // model in place.
    for (const std::shared_ptr<Model>& model : m_models)
        rotate(model, m_axis, m_angle);
    if (!m_toPlatform || m_models.empty())
        return;
    // Measured once: redo must drop by the same amount that undo lifts.
    if (m_firstStart) {
        m_bottomZ = commandBox(m_models).min.z;
        m_firstStart = false;
    }
    // The drop uses the floor measured after the first rotation. Example: that floor is at -4, so
    // every start lifts by 4 and every cancel lowers by 4.
    translateAll(m_models, zqmesh::Vector3(0.0f, 0.0f, -m_bottomZ));
}

void RotateCommand::cancel()
{
    // Reverse order of start: the platform drop is taken back first, then the rotation with the
    // negated angle.
    if (m_toPlatform && !m_models.empty())
        translateAll(m_models, zqmesh::Vector3(0.0f, 0.0f, m_bottomZ));
    for (const std::shared_ptr<Model>& model : m_models)
        rotate(model, m_axis, -m_angle);
}

RotationResetCommand::RotationResetCommand(const std::vector<std::shared_ptr<Model>>& models)
    : RotateCommandBase(models), m_rotations(models.size())
{
}

void RotationResetCommand::start()
{
    for (size_t i = 0; i < m_models.size(); ++i) {
        // Each rotation is read at start, not at construction, so a redo records the rotation in
        // force at that moment; each model turns about its own box centre.
        m_rotations[i] = m_models[i]->rotation();
        m_models[i]->setRotation(zqmesh::Matrix3::identity, m_models[i]->allAABB().getCenter());
    }
}

void RotationResetCommand::cancel()
{
    for (size_t i = 0; i < m_models.size(); ++i)
        m_models[i]->setRotation(m_rotations[i], m_models[i]->allAABB().getCenter());
}

ScaleCommandBase::ScaleCommandBase(const std::vector<std::shared_ptr<Model>>& models)
    : m_models(models)
{
    ScaleCommandBase::update();
}

void ScaleCommandBase::update()
{
    // The pivot is the middle of the box's bottom face, so scaling keeps the selection standing on
    // the same floor and centred at the same x and y.
    const zqmesh::AABB box = commandBox(m_models);
    const zqmesh::Vector3 c = box.getCenter();
    m_pivot = zqmesh::Vector3(c.x, c.y, box.min.z);
    // The box size is kept for ScaleMaximizeCommand, which divides the room by it.
    m_size = box.getSize();
}

void ScaleCommandBase::scale(const std::shared_ptr<Model>& model, const zqmesh::Vector3& factor)
{
    assert(model);
    model->scale(factor, m_pivot);
}

void ScaleCommandBase::setScale(const std::shared_ptr<Model>& model,
                                const zqmesh::Vector3& factor)
{
    assert(model);
    model->setScale(factor, m_pivot);
}

ScaleCommand::ScaleCommand(const std::vector<std::shared_ptr<Model>>& models,
                           const zqmesh::Vector3& factor)
    : ScaleCommandBase(models), m_scale(factor)
{
}

bool ScaleCommand::isValid() const
{
    return isScaleFactorValid(m_scale);
}

void ScaleCommand::start()
{
    // An invalid factor makes both start and cancel do nothing, so they stay paired. Example: a
    // factor of 2 is undone by 0.5 about the same pivot.
    if (!isValid())
        return;
    for (const std::shared_ptr<Model>& model : m_models)
        scale(model, m_scale);
}

void ScaleCommand::cancel()
{
    if (!isValid())
        return;
    const zqmesh::Vector3 back = reciprocal(m_scale);
    for (const std::shared_ptr<Model>& model : m_models)
        scale(model, back);
}

ScaleResetCommand::ScaleResetCommand(const std::vector<std::shared_ptr<Model>>& models)
    : ScaleCommandBase(models), m_scales(models.size())
{
}

void ScaleResetCommand::start()
{
    for (size_t i = 0; i < m_models.size(); ++i) {
        // Scale factors are read at start, like RotationResetCommand's rotations, and setScale
        // sets them absolutely to 1 rather than multiplying.
        m_scales[i] = m_models[i]->scaleFactor();
        setScale(m_models[i], zqmesh::Vector3(1.0f, 1.0f, 1.0f));
    }
}

void ScaleResetCommand::cancel()
{
    for (size_t i = 0; i < m_models.size(); ++i)
        setScale(m_models[i], m_scales[i]);
}

ScaleMaximizeCommand::ScaleMaximizeCommand(const std::vector<std::shared_ptr<Model>>& models,
                                           const zqmesh::Vector3& volume, bool uniform,
                                           float margin)
    : ScaleCommandBase(models),
      m_uniform(uniform),
      m_margin(margin < 0.0f ? 0.01f : margin),
      m_volume(volume)
{
}

void ScaleMaximizeCommand::start()
{
    if (m_models.empty())
        return;
    // An axis the models do not extend along (a flat model) has nothing to
    // fill: it keeps factor 1 and takes no part in the uniform minimum.
    const float flatExtent = 0.001f;
    const zqmesh::Vector3 room(m_volume.x - 2.0f * m_margin, m_volume.y - 2.0f * m_margin,
                               m_volume.z);
    zqmesh::Vector3 f(1.0f, 1.0f, 1.0f);
    bool anyExtent = false;
    float smallest = 0.0f;
    for (size_t i = 0; i < 3; ++i) {
        if (!(m_size[i] > flatExtent))
            continue;
        // Per-axis fill. Example: volume 200 x 200 x 180, margin 0.01, size 100 x 50 x 0: room is
        // 199.98 x 199.98 x 180, giving 1.9998 and 3.9996 for x and y, while flat z keeps 1.
        f[i] = room[i] / m_size[i];
        smallest = anyExtent ? std::min(smallest, f[i]) : f[i];
        anyExtent = true;
    }
    if (m_uniform && anyExtent)
        f = zqmesh::Vector3(smallest, smallest, smallest);
    // A volume smaller than the margins gives a factor scaling could not undo.
    if (!isScaleFactorValid(f))
        return;
    for (const std::shared_ptr<Model>& model : m_models)
        scale(model, f);
    // Recorded only after scaling, so cancel divides by exactly the factor that was applied.
    m_scale = f;
}

void ScaleMaximizeCommand::cancel()
{
    const zqmesh::Vector3 back = reciprocal(m_scale);
    for (const std::shared_ptr<Model>& model : m_models)
        scale(model, back);
}

MirrorCommand::MirrorCommand(const std::vector<std::shared_ptr<Model>>& models, AxisType axis)
    : m_models(models), m_axis(axis)
{
    if (!m_models.empty())
        m_center = commandBox(m_models).getCenter();
}

void MirrorCommand::start()
{
    for (const std::shared_ptr<Model>& model : m_models)
        model->mirror(m_axis, m_center);
}

void MirrorCommand::cancel()
{
    // Mirroring again over the same axis and the same centre from construction reflects the models
    // back, so undo simply repeats start.
    start();
}

ExtruderCommand::ExtruderCommand(const std::vector<std::shared_ptr<Model>>& models,
                                 ExtruderType extruder)
    : m_extruder(extruder), m_extruders(extrudersOf(models)), m_models(models)
{
}

void ExtruderCommand::start()
{
    for (const std::shared_ptr<Model>& model : m_models)
        model->setExtruder(m_extruder);
}

void ExtruderCommand::cancel()
{
    // Each model gets back its own recorded extruder, not a shared one, so a mixed selection is
    // restored as it was.
    restoreExtruders(m_models, m_extruders);
}

ExtruderResetCommand::ExtruderResetCommand(const std::vector<std::shared_ptr<Model>>& models)
    : m_extruders(extrudersOf(models)), m_models(models)
{
}

void ExtruderResetCommand::start()
{
    // The target is each model's own initial extruder, so models may end on different extruders.
    for (const std::shared_ptr<Model>& model : m_models)
        model->setExtruder(model->initExtruder());
}

void ExtruderResetCommand::cancel()
{
    restoreExtruders(m_models, m_extruders);
}

ModelOrientationCommand::ModelOrientationCommand(const std::shared_ptr<Model>& model,
                                                 const zqmesh::Vector3& axis, float angle,
                                                 const zqmesh::Vector3& point)
    : m_model(model), m_axis(axis), m_angle(angle), m_point(point)
{
    if (m_model)
        m_center = m_model->aabb().getCenter();
}

void ModelOrientationCommand::platformAxisAngle(const zqmesh::Vector3& normal,
                                                zqmesh::Vector3& axis, float& angle)
{
    // The axis is perpendicular to the normal in the xy plane, and the angle turns the normal to
    // face down. Example: normal (1, 0, 0) gives axis (0, 1, 0) and an angle of pi/2.
    axis = zqmesh::Vector3(-normal.y, normal.x, 0.0f);
    // A normal along z leaves no xy part, so x is used: (0, 0, -1) gives angle 0 and (0, 0, 1)
    // gives pi.
    if (axis.normalise() <= 0.001f)
        axis = zqmesh::Vector3(1.0f, 0.0f, 0.0f);
    // A unit normal's z may come out a little beyond +-1 after rounding, where
    // acos has no value.
    angle = std::acos(std::max(-1.0f, std::min(1.0f, -normal.z)));
}

void ModelOrientationCommand::start()
{
    assert(m_model);
    // The picked point is followed in model space, so the drop is measured
    // afresh however the model was placed before this start.
    const zqmesh::Vector3 local = m_model->fullTransformedMatrix().inverse() * m_point;
    m_model->rotate(m_axis, m_angle, m_center);
    // The picked point is mapped back to the scene after the turn, and the drop makes its z
    // exactly 0. Example: a placed z of 7.5 gives (0, 0, -7.5).
    const zqmesh::Vector3 placed = m_model->fullTransformedMatrix() * local;
    m_offset = zqmesh::Vector3(0.0f, 0.0f, -placed.z);
    m_model->translate(m_offset, true);
}

void ModelOrientationCommand::cancel()
{
    // Undo also hides the picked-facet display before turning the model back.
    scene()->showPickedFacet(false);
    // Translate before rotate: this reverses the order of start, so the rotation is undone about
    // the same centre.
    m_model->translate(-m_offset, true);
    m_model->rotate(m_axis, -m_angle, m_center);
}

LevelModelCommand::LevelModelCommand(const std::shared_ptr<MeshModel>& model,
                                     const zqmesh::Vector3& axis, float angle)
    : m_model(model), m_axis(axis), m_angle(angle)
{
    assert(model);
    m_center = m_model->allAABB().getCenter();
}

void LevelModelCommand::start()
{
    if (!m_model)
        return;
    m_model->rotate(m_axis, m_angle, m_center);
    // The floor is measured after the turn, so the leveled model rests on z = 0 with its supports
    // included.
    m_offset = zqmesh::Vector3(0.0f, 0.0f, -m_model->allAABB().min.z);
    m_model->translate(m_offset, true);
}

void LevelModelCommand::cancel()
{
    if (!m_model)
        return;
    m_model->translate(-m_offset, true);
    m_model->rotate(m_axis, -m_angle, m_center);
}

// ------------------------------------------------------- supports and towers

SupportAddCommand::SupportAddCommand(const std::vector<std::shared_ptr<Support>>& supports, bool liftModels)
    : m_supports(supports)
{
    // The lift comes from m_lastSupportParam, the record in effect during support editing; when
    // liftModels is false, nothing moves.
    const float lift = liftModels ? Singleton<DataCache>::instance()->m_lastSupportParam.modelLift : 0.0f;
    const std::vector<std::shared_ptr<Model>> models = scene()->getModels();
    m_zOffsets.assign(models.size(), 0.0f);
    if (lift > 0.001f) {
        for (size_t i = 0; i < models.size(); ++i)
            m_zOffsets[i] = lift - models[i]->aabb().min.z;
    }
}

void SupportAddCommand::start()
{
    // The supports were made for the raised models: raise first, then attach.
    const std::vector<std::shared_ptr<Model>> models = scene()->getModels();
    // Offsets match the top-level list by position; if that list is shorter now, the extra offsets
    // are skipped.
    const size_t count = std::min(models.size(), m_zOffsets.size());
    for (size_t i = 0; i < count; ++i)
        models[i]->translate(zqmesh::Vector3(0.0f, 0.0f, m_zOffsets[i]), true);
    // The cache bookkeeping comes first, while the supports' membership is still as it was before
    // this call; cancel does the same before detaching.
    Singleton<DataCache>::instance()->addCachedSupport(m_supports);
    for (const std::shared_ptr<Support>& support : m_supports)
        attachSupport(support);
}

void SupportAddCommand::cancel()
{
    // Cancel is the mirror image of start: bookkeeping first, then the supports are detached, then
    // the models are lowered by the same offsets.
    Singleton<DataCache>::instance()->removeCachedSupport(m_supports);
    for (const std::shared_ptr<Support>& support : m_supports)
        detachSupport(support);
    const std::vector<std::shared_ptr<Model>> models = scene()->getModels();
    const size_t count = std::min(models.size(), m_zOffsets.size());
    for (size_t i = 0; i < count; ++i)
        models[i]->translate(zqmesh::Vector3(0.0f, 0.0f, -m_zOffsets[i]), true);
}

SupportRemoveCommand::SupportRemoveCommand(const std::vector<std::shared_ptr<Support>>& supports)
    : m_savedParam(Singleton<DataCache>::instance()->m_lastSupportParam), m_supports(supports)
{
}

void SupportRemoveCommand::start()
{
    // Removal is logged before detaching, and removeCachedSupport also cancels any pending
    // addition of the same supports.
    Singleton<DataCache>::instance()->removeCachedSupport(m_supports);
    for (const std::shared_ptr<Support>& support : m_supports) {
        assert(support->getParentModel() && "m_supports[i]->getParentModel()");
        detachSupport(support);
    }
}

void SupportRemoveCommand::cancel()
{
    DataCache* cache = Singleton<DataCache>::instance();
    cache->addCachedSupport(m_supports);
    // Undo also restores the parameter record saved at construction, so the editing parameters
    // return with the supports.
    cache->m_lastSupportParam = m_savedParam;
    for (const std::shared_ptr<Support>& support : m_supports) {
        assert(support->getParentModel() && "m_supports[i]->getParentModel()");
        attachSupport(support);
    }
}

ModelSupportClearCommand::ModelSupportClearCommand(const std::vector<std::shared_ptr<Model>>& models)
    : m_savedParam(Singleton<DataCache>::instance()->m_lastSupportParam), m_models(models)
{
    m_modelSupports.reserve(models.size());
    // The supports are copied at construction, so start can clear each model and cancel still has
    // them to put back.
    for (const std::shared_ptr<Model>& model : models)
        m_modelSupports.push_back(model->supports());
}

void ModelSupportClearCommand::start()
{
    DataCache* cache = Singleton<DataCache>::instance();
    for (size_t i = 0; i < m_models.size(); ++i) {
        cache->removeCachedSupport(m_modelSupports[i]);
        m_models[i]->clearSupport();
    }
}

void ModelSupportClearCommand::cancel()
{
    DataCache* cache = Singleton<DataCache>::instance();
    for (size_t i = 0; i < m_models.size(); ++i) {
        cache->addCachedSupport(m_modelSupports[i]);
        // Supports go back onto their model directly, in their recorded order.
        for (const std::shared_ptr<Support>& support : m_modelSupports[i])
            m_models[i]->addSupport(support);
    }
    cache->m_lastSupportParam = m_savedParam;
}

SupportUpdateCommand::SupportUpdateCommand(const std::vector<std::shared_ptr<Support>>& added,
                                           const std::vector<std::shared_ptr<Support>>& removed)
    : m_addedSupports(added), m_removedSupports(removed)
{
    DataCache* cache = Singleton<DataCache>::instance();
    // Both parameter records are copied now, so later changes to the cache do not affect redo or
    // undo.
    m_newParam = cache->m_supportParam;
    m_oldParam = cache->m_lastSupportParam;
    // The cache records the floors in top-level order, a bound group counting once.
    const std::vector<float>& startFloors = cache->getSupportModelZCached();
    const std::vector<std::shared_ptr<Model>> models = scene()->getModels();
    m_modelFloors.reserve(models.size());
    m_modelLifts.reserve(models.size());
    for (size_t i = 0; i < models.size(); ++i) {
        const float floor = models[i]->aabb().min.z;
        m_modelFloors.push_back(floor);
        // A model that was not there when editing began has not been lifted.
        m_modelLifts.push_back(i < startFloors.size() ? floor - startFloors[i] : 0.0f);
    }
}

void SupportUpdateCommand::start()
{
    // Only the models recorded at construction are moved: the undo order
    // keeps the scene's list the same whenever this command runs.
    const std::vector<std::shared_ptr<Model>> models = scene()->getModels();
    const size_t count = std::min(models.size(), m_modelFloors.size());
    for (size_t i = 0; i < count; ++i) {
        const float floor = models[i]->aabb().min.z;
        // Translation here is absolute: each model goes back to the floor recorded at
        // construction, whatever its height is now.
        models[i]->translate(zqmesh::Vector3(0.0f, 0.0f, m_modelFloors[i] - floor), false);
    }
    for (const std::shared_ptr<Support>& support : m_addedSupports)
        attachSupport(support);
    for (const std::shared_ptr<Support>& support : m_removedSupports)
        detachSupport(support);
    if (!m_addedSupports.empty())
        Singleton<DataCache>::instance()->setSupportParam(m_newParam);
}

void SupportUpdateCommand::cancel()
{
    const std::vector<std::shared_ptr<Model>> models = scene()->getModels();
    const size_t count = std::min(models.size(), m_modelLifts.size());
    // Cancel is relative: each model is lowered by its recorded lift, so an added model, whose
    // lift is 0, stays put.
    for (size_t i = 0; i < count; ++i)
        models[i]->translate(zqmesh::Vector3(0.0f, 0.0f, -m_modelLifts[i]), false);
    for (const std::shared_ptr<Support>& support : m_addedSupports)
        detachSupport(support);
    for (const std::shared_ptr<Support>& support : m_removedSupports)
        attachSupport(support);
    if (!m_removedSupports.empty())
        Singleton<DataCache>::instance()->setSupportParam(m_oldParam);
}

PrimeTowerClearCommand::PrimeTowerClearCommand(const std::vector<std::shared_ptr<PrimeTower>>& towers)
    : m_towers(towers)
{
    m_towerData.reserve(towers.size());
    for (const std::shared_ptr<PrimeTower>& tower : towers)
        m_towerData.push_back(tower ? tower->data() : PrimeTowerData());
}

void PrimeTowerClearCommand::start()
{
    for (const std::shared_ptr<PrimeTower>& tower : m_towers) {
        // Start only hides the towers; their size, position and other settings are left as they
        // are.
        if (tower)
            tower->setVisible(false);
    }
}

void PrimeTowerClearCommand::cancel()
{
    for (size_t i = 0; i < m_towers.size(); ++i) {
        const std::shared_ptr<PrimeTower>& tower = m_towers[i];
        if (!tower)
            continue;
        const PrimeTowerData& data = m_towerData[i];
        // Every saved field is restored, not only visibility, so the tower comes back exactly as
        // it was at construction.
        tower->setVisible(data.visible);
        tower->setSize(data.size);
        tower->setBaseSize(data.baseSize);
        tower->setThickness(data.thickness);
        tower->setExtruder(data.extruder);
        tower->setPosition(data.position);
    }
}

PrimeTowerUpdateCommand::PrimeTowerUpdateCommand(const std::vector<PrimeUpdateParam>& params)
    : m_params(params)
{
}

void PrimeTowerUpdateCommand::start()
{
    Scene* s = scene();
    for (PrimeUpdateParam& param : m_params) {
        const std::shared_ptr<PrimeTower>& tower = param.tower;
        if (!tower)
            continue;
        // Swap: the tower takes the stored state and the stored slot takes the tower's current
        // one. Example: the tower is at A and param holds B; after start the tower is at B and
        // param holds A.
        const PrimeTowerData now = tower->data();

        tower->setSize(param.data.size);
        tower->setBaseSize(param.data.baseSize);
        tower->setThickness(param.data.thickness);
        tower->setExtruder(param.data.extruder);
        tower->setPosition(param.data.position);
        // Showing or hiding a tower changes the project like any other undo.
        tower->setVisible(param.data.visible);
        param.data = now;
        // The error flag is worked out again from the new placement each time, so it is never
        // restored from a snapshot.
        tower->setError(s->isPrimeTowerOutofFrame(tower));
    }
}

void PrimeTowerUpdateCommand::cancel()
{
    // Because start swaps each tower's state with its stored one, running it a second time puts
    // every tower back; redo works the same way.
    start();
}

}  // namespace graph
