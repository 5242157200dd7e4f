#ifndef GRAPH_EDITCOMMAND_H
#define GRAPH_EDITCOMMAND_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Command.h"
#include "GraphTypes.h"
#include "SupportParam.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "base/Vector.h"

// The undoable edits of the arrangement. Every command holds its models,
// supports and towers through shared pointers, so an object that a command
// took out of the scene stays alive while the command is in a history.

namespace graph {

class BindModel;
class MeshModel;
class Model;
class PrimeTower;
class Support;

// ---------------------------------------------------------------- model list

class AddCommand : public Command {
public:
    explicit AddCommand(const std::vector<std::shared_ptr<Model>>& models);
    ~AddCommand() override;
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_models;
};

class DeleteCommand : public Command {
public:
    explicit DeleteCommand(const std::vector<std::shared_ptr<Model>>& models);
    ~DeleteCommand() override;
    void start() override;
    // Puts the models back at the end of the scene's list.
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_models;
};

// Over the new copies.
class DuplicateCommand : public Command {
public:
    explicit DuplicateCommand(const std::vector<std::shared_ptr<Model>>& models);
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_models;
};

class ReplaceModelCommand : public Command {
public:
    ReplaceModelCommand(const std::vector<std::shared_ptr<Model>>& newModels,
                        const std::vector<std::shared_ptr<Model>>& oldModels);
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_newModels;
    std::vector<std::shared_ptr<Model>> m_oldModels;
};

// Places every model after the first by the first one's full transform.
class UnifyModelCommand : public Command {
public:
    // At least two models.
    explicit UnifyModelCommand(const std::vector<std::shared_ptr<Model>>& models);
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_models;
    // Per model: initial matrix, transformed matrix, taken at construction.
    std::vector<std::pair<zqmesh::Matrix4, zqmesh::Matrix4>> m_matrices;
};

// A renamed model starts again at sequence 0.
class ModelRenameCommand : public Command {
public:
    ModelRenameCommand(const std::shared_ptr<Model>& model, const std::string& name);
    void start() override;
    void cancel() override;

private:
    std::shared_ptr<Model> m_model;
    std::string m_newName;
    std::string m_oldName;
    int m_oldSequence = 0;
};

class BindModelCommand : public Command {
public:
    BindModelCommand(const std::shared_ptr<BindModel>& group,
                     const std::vector<std::shared_ptr<Model>>& models);
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_models;
    std::shared_ptr<BindModel> m_bindModel;
    std::vector<ExtruderType> m_extruders;  // each member's extruder before binding
    // Left when every member is left, else right.
    ExtruderType m_bindExtruder = _ET_RIGHT;
};

class UnbindModelCommand : public Command {
public:
    explicit UnbindModelCommand(const std::vector<std::shared_ptr<BindModel>>& groups);
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<BindModel>> m_bindModels;
    // Each group's members at construction; undo binds these, not the group's list then.
    std::vector<std::vector<std::shared_ptr<Model>>> m_models;
};

// ----------------------------------------------------------------- transforms

// The gizmo rewrites m_offset between cancel() and start() during a drag.
class MoveCommand : public Command {
public:
    MoveCommand(const std::vector<std::shared_ptr<Model>>& models, const zqmesh::Vector3& offset);
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_models;

public:
    zqmesh::Vector3 m_offset;
};

class PositionResetCommand : public Command {
public:
    explicit PositionResetCommand(const std::vector<std::shared_ptr<Model>>& models);
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_models;
    std::vector<zqmesh::Vector3> m_positions;
};

// Moves the box centre onto x = 0, y = 0.
class PositionCenterCommand : public Command {
public:
    explicit PositionCenterCommand(const std::vector<std::shared_ptr<Model>>& models);
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_models;
    zqmesh::Vector3 m_offset;
};

// Moves the box bottom onto z = 0.
class PositionPlatformCommand : public Command {
public:
    explicit PositionPlatformCommand(const std::vector<std::shared_ptr<Model>>& models);
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_models;
    zqmesh::Vector3 m_offset;
};

class PositionCenterAndPlatformCommand : public Command {
public:
    explicit PositionCenterAndPlatformCommand(const std::vector<std::shared_ptr<Model>>& models);
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_models;
    zqmesh::Vector3 m_offset;
};

// Shares the centre of rotation: the centre of the models' box, supports included.
class RotateCommandBase : public Command {
public:
    // Measures the centre.
    explicit RotateCommandBase(const std::vector<std::shared_ptr<Model>>& models);
    virtual void update();
    virtual void rotate(const std::shared_ptr<Model>& model, const zqmesh::Vector3& axis,
                        float angle);

protected:
    std::vector<std::shared_ptr<Model>> m_models;
    zqmesh::Vector3 m_center;
};

// Rotates about the centre fixed at construction; with m_toPlatform set, the
// first start measures the box bottom and every start drops the models by it.
// The gizmo rewrites m_angle and m_toPlatform during a drag.
class RotateCommand : public RotateCommandBase {
public:
    // Angle in radians.
    RotateCommand(const std::vector<std::shared_ptr<Model>>& models, const zqmesh::Vector3& axis,
                  float angle);
    void start() override;
    void cancel() override;

private:
    zqmesh::Vector3 m_axis;

public:
    float m_angle = 0.0f;
    bool m_toPlatform = true;

private:
    bool m_firstStart = true;
    float m_bottomZ = 0.0f;
};

class RotationResetCommand : public RotateCommandBase {
public:
    explicit RotationResetCommand(const std::vector<std::shared_ptr<Model>>& models);
    void start() override;
    void cancel() override;

private:
    std::vector<zqmesh::Matrix3> m_rotations;  // taken by each start()
};

// Shares the pivot of scaling: the middle of the box's bottom face.
class ScaleCommandBase : public Command {
public:
    // Measures the pivot and the box size.
    explicit ScaleCommandBase(const std::vector<std::shared_ptr<Model>>& models);
    virtual void update();
    virtual void scale(const std::shared_ptr<Model>& model, const zqmesh::Vector3& factor);
    virtual void setScale(const std::shared_ptr<Model>& model, const zqmesh::Vector3& factor);

protected:
    zqmesh::Vector3 m_pivot;
    zqmesh::Vector3 m_size;
    std::vector<std::shared_ptr<Model>> m_models;
};

// The gizmo rewrites m_scale during a drag. A factor with a component that is
// not finite or below 1e-6 in magnitude would flatten the models beyond undo:
// such a command is refused (start() and cancel() do nothing), which the
// caller learns from isValid() before recording it. A negative factor mirrors.
class ScaleCommand : public ScaleCommandBase {
public:
    ScaleCommand(const std::vector<std::shared_ptr<Model>>& models, const zqmesh::Vector3& factor);
    void start() override;
    void cancel() override;
    // False when m_scale would be refused.
    bool isValid() const;

    zqmesh::Vector3 m_scale;
};

class ScaleResetCommand : public ScaleCommandBase {
public:
    explicit ScaleResetCommand(const std::vector<std::shared_ptr<Model>>& models);
    void start() override;
    void cancel() override;

private:
    std::vector<zqmesh::Vector3> m_scales;  // taken by each start()
};

// Scales the models to fill the volume, keeping `margin` free on both sides
// in x and y; a negative margin is taken as 0.01. A flat axis (extent of at
// most 0.001) keeps factor 1; uniform scaling takes the smallest factor of the
// other axes, and a model flat on every axis is left as it is.
class ScaleMaximizeCommand : public ScaleCommandBase {
public:
    ScaleMaximizeCommand(const std::vector<std::shared_ptr<Model>>& models,
                         const zqmesh::Vector3& volume, bool uniform, float margin);
    void start() override;
    void cancel() override;

private:
    bool m_uniform = false;
    float m_margin = 0.01f;
    zqmesh::Vector3 m_volume;
    zqmesh::Vector3 m_scale = zqmesh::Vector3(1.0f, 1.0f, 1.0f);
};

// start() and cancel() make the same call: mirroring twice restores the model.
class MirrorCommand : public Command {
public:
    MirrorCommand(const std::vector<std::shared_ptr<Model>>& models, AxisType axis);
    void start() override;
    void cancel() override;

private:
    std::vector<std::shared_ptr<Model>> m_models;
    zqmesh::Vector3 m_center;
    AxisType m_axis = _AT_X;
};

class ExtruderCommand : public Command {
public:
    ExtruderCommand(const std::vector<std::shared_ptr<Model>>& models, ExtruderType extruder);
    void start() override;
    void cancel() override;

private:
    ExtruderType m_extruder = _ET_NONE;
    std::vector<ExtruderType> m_extruders;  // each model's extruder at construction
    std::vector<std::shared_ptr<Model>> m_models;
};

// Returns every model to its initial extruder.
class ExtruderResetCommand : public Command {
public:
    explicit ExtruderResetCommand(const std::vector<std::shared_ptr<Model>>& models);
    void start() override;
    void cancel() override;

private:
    std::vector<ExtruderType> m_extruders;
    std::vector<std::shared_ptr<Model>> m_models;
};

// Lays the picked facet onto the platform: turns the model and drops it so
// that the picked point rests at z = 0.
class ModelOrientationCommand : public Command {
public:
    ModelOrientationCommand(const std::shared_ptr<Model>& model, const zqmesh::Vector3& axis,
                            float angle, const zqmesh::Vector3& point);
    void start() override;
    void cancel() override;

    // The axis and angle (radians) that turn the unit `normal` onto (0, 0, -1):
    // axis normal x (0, 0, -1) normalised, (1, 0, 0) at a length of 0.001 or less.
    // A normal component that rounding pushed past 1 still gives 0 or pi.
    static void platformAxisAngle(const zqmesh::Vector3& normal, zqmesh::Vector3& axis,
                                  float& angle);

private:
    std::shared_ptr<Model> m_model;
    zqmesh::Vector3 m_axis;
    float m_angle = 0.0f;
    zqmesh::Vector3 m_point;
    zqmesh::Vector3 m_offset;
    zqmesh::Vector3 m_center;
};

// Turns a mesh model onto its stored lay-flat plane and drops it onto the platform.
class LevelModelCommand : public Command {
public:
    LevelModelCommand(const std::shared_ptr<MeshModel>& model, const zqmesh::Vector3& axis,
                      float angle);
    void start() override;
    void cancel() override;

private:
    std::shared_ptr<MeshModel> m_model;
    zqmesh::Vector3 m_axis;
    float m_angle = 0.0f;
    zqmesh::Vector3 m_offset;
    zqmesh::Vector3 m_center;
};

// ------------------------------------------------------- supports and towers

// Puts supports into the scene. With a lift (pillar supports made for
// raised models) every top-level model is first raised so its floor comes to
// the lift height of the last-used parameters, together with its supports.
class SupportAddCommand : public Command {
public:
    SupportAddCommand(const std::vector<std::shared_ptr<Support>>& supports, bool liftModels);
    void start() override;
    void cancel() override;

private:
    std::vector<float> m_zOffsets;  // per top-level model at construction
    std::vector<std::shared_ptr<Support>> m_supports;
};

// Takes chosen supports out; undo also restores the parameters in force when
// the removal was made.
class SupportRemoveCommand : public Command {
public:
    explicit SupportRemoveCommand(const std::vector<std::shared_ptr<Support>>& supports);
    void start() override;
    void cancel() override;

private:
    support::SupportParam m_savedParam;
    std::vector<std::shared_ptr<Support>> m_supports;
};

// Takes out all direct supports of the given models (their branches go with them).
class ModelSupportClearCommand : public Command {
public:
    explicit ModelSupportClearCommand(const std::vector<std::shared_ptr<Model>>& models);
    void start() override;
    void cancel() override;

private:
    support::SupportParam m_savedParam;
    std::vector<std::shared_ptr<Model>> m_models;
    std::vector<std::vector<std::shared_ptr<Support>>> m_modelSupports;  // entry i: model i's at construction
};

// One period of support editing as a single step, recorded when the scene
// returns to model editing.
class SupportUpdateCommand : public Command {
public:
    // Also copies the edit data cache's current and saved parameter records.
    SupportUpdateCommand(const std::vector<std::shared_ptr<Support>>& added,
                         const std::vector<std::shared_ptr<Support>>& removed);
    void start() override;
    void cancel() override;

private:
    support::SupportParam m_newParam;
    support::SupportParam m_oldParam;
    std::vector<std::shared_ptr<Support>> m_addedSupports;
    std::vector<std::shared_ptr<Support>> m_removedSupports;
    std::vector<float> m_modelLifts;   // per top-level model: floor now minus floor at the start
    std::vector<float> m_modelFloors;  // per top-level model: floor now
};

// Hides every given tower; undo restores each one's recorded state.
class PrimeTowerClearCommand : public Command {
public:
    explicit PrimeTowerClearCommand(const std::vector<std::shared_ptr<PrimeTower>>& towers);
    void start() override;
    void cancel() override;

private:
    std::vector<PrimeTowerData> m_towerData;  // entry k: tower k when the command was made
    std::vector<std::shared_ptr<PrimeTower>> m_towers;
};

// The change of one or both prime towers over a period of tower editing.
// Recorded without being executed: the towers already show the new state.
class PrimeTowerUpdateCommand : public Command {
public:
    struct PrimeUpdateParam {
        PrimeTowerData data;  // the state the next start or cancel puts into the tower
        std::shared_ptr<PrimeTower> tower;
    };

    explicit PrimeTowerUpdateCommand(const std::vector<PrimeUpdateParam>& params);
    // Swaps each tower's state with the stored one.
    void start() override;
    // The same swap.
    void cancel() override;

private:
    std::vector<PrimeUpdateParam> m_params;
};

}  // namespace graph

#endif
