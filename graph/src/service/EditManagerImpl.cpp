#include "EditManagerImpl.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BaseFrame.h"
#include "BindModel.h"
#include "CommandManager.h"
#include "DataCache.h"
#include "EditCommand.h"
#include "ExceptionGuard.h"
#include "Math.h"
#include "MeshModel.h"
#include "Model.h"
#include "ModelFunc.h"
#include "ModelLayout.h"
#include "ModelLayoutCommand.h"
#include "PickContainer.h"
#include "PublicFunc.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "Singleton.h"
#include "Support.h"
#include "base/Mesh.h"

// Every change goes through one command handed to the undo manager, which
// applies it and records it in the history of the scene's render mode. The
// manager itself keeps only the gizmo, the cut plane and the drag start.

namespace graph {

namespace {

typedef std::vector<std::shared_ptr<Model>> Models;

// Spacing kept around copies and newly loaded models, mm.
const float kPlacementSpacing = 3.0f;

const Models& pickedModels()
{
    return picks()->m_pickedModels;
}

bool redrawPending()
{
    return scene()->m_updateType != _UT_NONE;
}

// The build volume of one copy in the current print mode: the width of one copy in the
// two-copy modes, and the full volume height, not the height the frame is drawn to.
zqmesh::Vector3 copyVolume()
{
    const zqmesh::Vector2 plate = scene()->copyFrameSize();
    return zqmesh::Vector3(plate.x, plate.y, scene()->m_baseFrame->m_box.max.z);
}

// Whether a box of this size stands inside the build volume of the current print mode.
bool fitsVolume(const zqmesh::Vector3& size)
{
    const float tolerance = 0.001f;
    const zqmesh::Vector3 volume = copyVolume();
    return size.x <= volume.x + tolerance && size.y <= volume.y + tolerance && size.z <= volume.z + tolerance;
}

// The size of the model's box once turned by the rotation.
zqmesh::Vector3 turnedSize(const MeshModel& model, const zqmesh::Matrix3& r)
{
    const zqmesh::Matrix4 m = zqmesh::Matrix4(r) * model.fullTransformedMatrix();
    zqmesh::AABB box = zqmesh::AABB::invalid;
    for (const zqmesh::Vector3& v : model.m_renderMesh.m_mesh->m_vertices)
        box.merge(m * v);
    return box.getSize();
}

}  // namespace

EditManagerImpl::~EditManagerImpl()
{
    Scene* s = scene();
    if (s->m_modelManipulation == &m_modelManipulation)
        s->setModelManipulation(nullptr);
    if (s->m_cutPlane == &m_cutPlane)
        s->setCutPlane(nullptr);
}

EditManagerImpl::EditManagerImpl() : m_modelManipulation(nullptr)
{
}

bool EditManagerImpl::canEdit()
{
    const Scene* s = scene();
    return s->m_renderMode == _RM_MODEL && !s->m_models.empty();
}

// ----------------------------------------------------------- model lists

bool EditManagerImpl::addModel(const std::vector<std::shared_ptr<Model>>& models,
                               ExtruderType extruder, bool pick)
{
    if (models.empty())
        return false;
    for (const std::shared_ptr<Model>& model : models)
        model->setExtruder(extruder);
    if (pick) {
        // Append, so the models picked before stay picked.
        PickContainer::ModeScope append(*picks(), _PM_APPEND);
        for (const std::shared_ptr<Model>& model : models)
            picks()->addModel(model);
    }
    execute(std::make_unique<AddCommand>(models));
    return true;
}

bool EditManagerImpl::deleteModel(const std::vector<std::shared_ptr<Model>>& models)
{
    if (models.empty())
        return false;
    execute(std::make_unique<DeleteCommand>(models));
    return true;
}

bool EditManagerImpl::replaceModel(const std::vector<std::shared_ptr<Model>>& newModels,
                                   const std::vector<std::shared_ptr<Model>>& oldModels)
{
    if (newModels.empty())
        return false;
    execute(std::make_unique<ReplaceModelCommand>(newModels, oldModels));
    return true;
}

bool EditManagerImpl::centerModel(const std::vector<std::shared_ptr<Model>>& models)
{
    if (models.empty())
        return false;
    execute(std::make_unique<PositionCenterCommand>(models));
    return true;
}

bool EditManagerImpl::centerAndPlatformModel(const std::vector<std::shared_ptr<Model>>& models)
{
    if (models.empty())
        return false;
    execute(std::make_unique<PositionCenterAndPlatformCommand>(models));
    return true;
}

int EditManagerImpl::duplicatePickedModel(int count)
{
    if (!canEdit())
        return 1;
    const int batches = count < 1 ? 1 : count;
    const Models originals = pickedModels();

    // Copies made before a failure are dropped with the lambda's lists; the
    // scene and the history stay as they were.
    std::unique_ptr<DuplicateCommand> command;
    const int result = runGuarded([&]() -> int {
        std::vector<Models> copies(static_cast<size_t>(batches));
        for (Models& batch : copies) {
            for (const std::shared_ptr<Model>& model : originals) {
                std::shared_ptr<Model> copy = model->duplicate();
                if (copy)
                    batch.push_back(copy);
            }
        }

        // Every copy of a batch still stands where its original does, so the
        // free place is sought for the originals as a group and the batch is
        // moved there; placed batches count as occupied for the next one.
        const zqmesh::Vector2 frame = scene()->copyFrameSize();
        ModelLayout layout(frame.x, frame.y);
        Models occupied = scene()->getModels();
        Models all;
        for (const Models& batch : copies) {
            if (batch.empty())
                continue;
            zqmesh::Vector3 offset(0.0f, 0.0f, 0.0f);
            layout.getOptimalPos(offset, occupied, originals, kPlacementSpacing);
            offset.z = 0.0f;  // the copies keep the originals' height
            for (const std::shared_ptr<Model>& copy : batch) {
                copy->translate(offset, true);
                // A copy starts with its placement as its initial one.
                copy->setInitMatrix(copy->fullTransformedMatrix());
                copy->setTransformedMatrix(zqmesh::Matrix4::identity);
            }
            occupied.insert(occupied.end(), batch.begin(), batch.end());
            all.insert(all.end(), batch.begin(), batch.end());
        }
        command = std::make_unique<DuplicateCommand>(all);
        return 0;
    });
    if (result != 0)
        return result;
    execute(std::move(command));
    return 0;
}

bool EditManagerImpl::deletePickedModel()
{
    if (!canEdit())
        return false;
    execute(std::make_unique<DeleteCommand>(pickedModels()));
    return true;
}

// ------------------------------------------------------- picked transforms

bool EditManagerImpl::translatePickedModel(float x, float y, float z)
{
    if (!canEdit())
        return false;
    execute(std::make_unique<MoveCommand>(pickedModels(), zqmesh::Vector3(x, y, z)));
    return true;
}

bool EditManagerImpl::rotatePickedModel(float axisX, float axisY, float axisZ, float degrees)
{
    if (!canEdit())
        return false;
    execute(std::make_unique<RotateCommand>(pickedModels(), zqmesh::Vector3(axisX, axisY, axisZ),
                              degrees * zqmesh::Math::deg2Rad));
    return true;
}

bool EditManagerImpl::platformPickedModel()
{
    if (!canEdit())
        return false;
    execute(std::make_unique<PositionPlatformCommand>(pickedModels()));
    return true;
}

bool EditManagerImpl::centerPickedModel()
{
    if (!canEdit())
        return false;
    execute(std::make_unique<PositionCenterCommand>(pickedModels()));
    return true;
}

bool EditManagerImpl::maximizePickedModel(bool uniform, float margin)
{
    if (!canEdit())
        return false;
    execute(std::make_unique<ScaleMaximizeCommand>(pickedModels(), copyVolume(), uniform, margin));
    return true;
}

bool EditManagerImpl::scalePickedModel(float x, float y, float z)
{
    if (!canEdit())
        return false;
    // A vanishing factor could not be undone; such a scale never enters the history.
    auto command = std::make_unique<ScaleCommand>(pickedModels(), zqmesh::Vector3(x, y, z));
    if (!command->isValid())
        return false;
    execute(std::move(command));
    return true;
}

bool EditManagerImpl::resetPickedModelPosition()
{
    if (!canEdit())
        return false;
    execute(std::make_unique<PositionResetCommand>(pickedModels()));
    return true;
}

bool EditManagerImpl::resetPickedModelRotation()
{
    if (!canEdit())
        return false;
    execute(std::make_unique<RotationResetCommand>(pickedModels()));
    return true;
}

bool EditManagerImpl::resetPickedModelScale()
{
    if (!canEdit())
        return false;
    execute(std::make_unique<ScaleResetCommand>(pickedModels()));
    return true;
}

bool EditManagerImpl::setPickedModelExtruder(ExtruderType extruder)
{
    if (!canEdit())
        return false;
    execute(std::make_unique<ExtruderCommand>(pickedModels(), extruder));
    return redrawPending();
}

bool EditManagerImpl::resetPickedModelExtruder()
{
    if (!canEdit())
        return false;
    execute(std::make_unique<ExtruderResetCommand>(pickedModels()));
    return redrawPending();
}

bool EditManagerImpl::resetModelExtruder()
{
    const Models models = scene()->getModels();
    if (models.empty())
        return false;
    execute(std::make_unique<ExtruderResetCommand>(models));
    return redrawPending();
}

// ---------------------------------------------------------------- dragging

void EditManagerImpl::setDraggingMode(const DraggingMode& mode)
{
    Scene* s = scene();
    if (mode == DM_TRANSLATE || mode == DM_ROTATE || mode == DM_SCALE) {
        s->setModelManipulation(&m_modelManipulation);
        m_modelManipulation.setDraggingMode(mode);
    } else {
        m_modelManipulation.setDraggingMode(DM_NONE);
        s->setModelManipulation(nullptr);
    }
    // Only the cutting mode shows the plane; its own shown flag is left alone.
    s->setCutPlane(mode == DM_CUT_PLANE ? &m_cutPlane : nullptr);
}

DraggingMode EditManagerImpl::draggingMode()
{
    return m_modelManipulation.m_draggingMode;
}

void EditManagerImpl::beginDragPickedModel(int x, int y)
{
    if (m_modelManipulation.m_draggingMode == DM_NONE)
        return;
    m_dragStartX = x;
    m_dragStartY = y;
    // The drag itself starts at the first move, so a plain click records nothing.
    scene()->setDragFlag(false);
}

void EditManagerImpl::dragPickedModel(int x, int y, bool vertical)
{
    if (!canEdit())
        return;
    // The view drags only while a gizmo is shown.
    assert(DM_NONE != m_modelManipulation.m_draggingMode);
    if (m_modelManipulation.m_draggingMode == DM_NONE)
        return;
    Scene* s = scene();
    if (!s->isDrag() && (x != m_dragStartX || y != m_dragStartY)) {
        m_modelManipulation.beginDrag(
            zqmesh::Vector2(static_cast<float>(m_dragStartX), static_cast<float>(m_dragStartY)));
        s->setDragFlag(true);
    }
    m_modelManipulation.drag(zqmesh::Vector2(static_cast<float>(x), static_cast<float>(y)),
                             vertical);
}

void EditManagerImpl::getDragTextInfo(TextInfo& x, TextInfo& y, TextInfo& z)
{
    if (m_modelManipulation.m_draggingMode == DM_NONE)
        return;
    x = m_modelManipulation.m_xText;
    y = m_modelManipulation.m_yText;
    z = m_modelManipulation.m_zText;
}

void EditManagerImpl::endDragPickedModel()
{
    Scene* s = scene();
    if (m_modelManipulation.m_draggingMode != DM_NONE && s->isDrag()) {
        s->setDragFlag(false);
        // The whole drag enters the history as one command.
        m_modelManipulation.endDrag();
        return;
    }
    s->setDragFlag(false);
}

// ------------------------------------------------------------ undo, redo

bool EditManagerImpl::canUndo()
{
    return commands()->canUndo();
}

bool EditManagerImpl::canRedo()
{
    return commands()->canRedo();
}

bool EditManagerImpl::undo()
{
    if (scene()->m_renderMode == _RM_GCODE)
        return false;
    const bool done = commands()->undo();
    m_modelManipulation.update();  // the rings follow the models
    return done;
}

bool EditManagerImpl::redo()
{
    if (scene()->m_renderMode == _RM_GCODE)
        return false;
    const bool done = commands()->redo();
    m_modelManipulation.update();
    return done;
}

void EditManagerImpl::clearCommandStack()
{
    commands()->clearCommand();
}

// ----------------------------------------------------------------- queries

int EditManagerImpl::getPickedModelCount()
{
    return static_cast<int>(pickedModels().size());
}

int EditManagerImpl::getPickedModelSize(float& x, float& y, float& z)
{
    if (!canEdit())
        return 0;
    const zqmesh::Vector3 size = picks()->getModelAABB().getSize();
    x = size.x;
    y = size.y;
    z = size.z;
    return getPickedModelCount();
}

int EditManagerImpl::getPickedModelPosition(float& x, float& y, float& z)
{
    if (!canEdit())
        return 0;
    // A model's position is the centre of its box's bottom.
    const zqmesh::AABB& box = picks()->getModelAABB();
    const zqmesh::Vector3 centre = box.getCenter();
    x = centre.x;
    y = centre.y;
    z = box.min.z;
    return getPickedModelCount();
}

int EditManagerImpl::getPickedModelSupportCount()
{
    size_t count = 0;
    for (const std::shared_ptr<Model>& model : pickedModels())
        count += model->supports().size();
    return static_cast<int>(count);
}

// ------------------------------------------------ lay flat, level, mirror

bool EditManagerImpl::orientModel(float x, float y, bool& hasSupport)
{
    hasSupport = false;
    Scene* s = scene();
    s->showPickedFacet(false);
    PickInfo info;
    if (!s->pointPick(info, zqmesh::Vector2(x, y)))
        return false;
    const std::shared_ptr<Model> model = std::dynamic_pointer_cast<Model>(info.object);
    if (!model)
        return true;  // the cut plane was hit
    // Turning would tear the model away from its supports.
    if (!model->supports().empty()) {
        hasSupport = true;
        return false;
    }
    zqmesh::Vector3 axis;
    float angle = 0.0f;
    ModelOrientationCommand::platformAxisAngle(info.normal, axis, angle);
    execute(std::make_unique<ModelOrientationCommand>(model, axis, angle, info.point));
    return true;
}

int EditManagerImpl::levelModel(const std::shared_ptr<Model>& model)
{
    const std::shared_ptr<MeshModel> meshModel = ModelFunc::modelToMeshModel(model);
    if (!meshModel || !meshModel->m_renderMesh.m_mesh)
        return -1;
    const zqmesh::Vector3 normal = meshModel->m_renderMesh.m_mesh->m_maxPlane.normal;
    // A zero normal: the mesh was stored without a lay-flat plane.
    if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f)
        return -1;
    zqmesh::Vector3 axis;
    float angle = 0.0f;
    ModelOrientationCommand::platformAxisAngle(normal, axis, angle);
    zqmesh::Matrix3 r;
    r.fromAngleAxis(axis, angle);
    // The flat base is taken unless it stands the model out of the volume. Then a model that
    // fits as it is keeps its orientation, and so does one that fits in neither unless the
    // base lays it lower: a scan too big for the printer is not stood on its cut neck, to
    // be scaled down from its tallest. Kept, it is only set on the plate.
    const zqmesh::Vector3 stored = meshModel->aabb().getSize();
    const zqmesh::Vector3 turned = turnedSize(*meshModel, r);
    if (!fitsVolume(turned) && (fitsVolume(stored) || stored.z <= turned.z)) {
        execute(std::make_unique<PositionPlatformCommand>(Models{meshModel}));
        return 0;
    }
    execute(std::make_unique<LevelModelCommand>(meshModel, axis, angle));
    return 0;
}

int EditManagerImpl::mirrorPickedModel(AxisType axis)
{
    if (pickedModels().empty())
        return -1;
    execute(std::make_unique<MirrorCommand>(pickedModels(), axis));
    return 0;
}

// ------------------------------------------------------------------ layout

bool EditManagerImpl::layoutModels(float spacing, LayoutType type)
{
    const Models models = scene()->getModels();
    if (models.empty())
        return false;
    const zqmesh::Vector2 frame = scene()->copyFrameSize();
    execute(std::make_unique<ModelLayoutCommand>(models, frame.x, frame.y, type, spacing));
    return true;
}

int EditManagerImpl::layoutModel(const std::vector<std::shared_ptr<Model>>& models)
{
    if (models.empty())
        return -1;
    Models existing = scene()->getModels();
    for (const std::shared_ptr<Model>& model : models) {
        const auto it = std::find(existing.begin(), existing.end(), model);
        if (it != existing.end())
            existing.erase(it);
    }
    const zqmesh::Vector2 frame = scene()->copyFrameSize();
    zqmesh::Vector3 offset(0.0f, 0.0f, 0.0f);
    ModelLayout(frame.x, frame.y).getOptimalPos(offset, existing, models, kPlacementSpacing);
    const float tolerance = 0.001f;
    if (std::fabs(offset.x) <= tolerance && std::fabs(offset.y) <= tolerance &&
        std::fabs(offset.z) <= tolerance)
        return -1;
    execute(std::make_unique<MoveCommand>(models, offset));
    return 0;
}

// ------------------------------------------------- names and bound groups

void EditManagerImpl::unifyPickedModels()
{
    if (pickedModels().size() < 2)
        return;
    execute(std::make_unique<UnifyModelCommand>(pickedModels()));
}

void EditManagerImpl::setModelName(const std::shared_ptr<Model>& model, const QString& name)
{
    if (!model)
        return;
    const std::string utf8 = name.toUtf8().toStdString();
    Singleton<DataCache>::instance()->pushModelNameCache(utf8);
    execute(std::make_unique<ModelRenameCommand>(model, utf8));
}

bool EditManagerImpl::bindModels(const std::vector<std::shared_ptr<Model>>& models)
{
    if (models.size() < 2)
        return false;
    const std::shared_ptr<BindModel> group = ModelFunc::bindModels(models);
    const std::string name = PublicFunc::makeBindName(models.front()->name());
    group->setName(name);
    group->setSequence(Singleton<DataCache>::instance()->getModelNameSequence(name));
    execute(std::make_unique<BindModelCommand>(group, models));
    return true;
}

bool EditManagerImpl::unbindModels(const std::vector<std::shared_ptr<Model>>& models)
{
    if (models.empty())
        return false;
    std::vector<std::shared_ptr<BindModel>> groups;
    for (const std::shared_ptr<Model>& model : models) {
        if (ModelFunc::isBindModel(model))
            groups.push_back(ModelFunc::modelToBindModel(model));
    }
    if (groups.empty())
        return false;
    execute(std::make_unique<UnbindModelCommand>(groups));
    return true;
}

bool EditManagerImpl::hasBindModelPicked()
{
    for (const std::shared_ptr<Model>& model : pickedModels()) {
        if (ModelFunc::isBindModel(model))
            return true;
    }
    return false;
}

support::SupportType EditManagerImpl::getCurrentSupportType()
{
    const DataCache* cache = Singleton<DataCache>::instance();
    return scene()->m_renderMode == _RM_SUPPORT ? cache->m_lastSupportParam.type
                                                : cache->m_supportParam.type;
}

}  // namespace graph
