#ifndef GRAPH_EDITMANAGER_H
#define GRAPH_EDITMANAGER_H

#include <memory>
#include <vector>

#include <QString>

#include "GraphTypes.h"
#include "SupportParam.h"

namespace graph {

class Model;
class Support;

// Service interface of the edits of the arrangement: placing and
// transforming models, drags, undo and redo, layout and bound groups. Each
// change is one undoable command.
class EditManager {
public:
    virtual ~EditManager() = default;

    virtual bool addModel(const std::vector<std::shared_ptr<Model>>& models, ExtruderType extruder, bool pick) = 0;
    virtual bool deleteModel(const std::vector<std::shared_ptr<Model>>& models) = 0;
    virtual bool replaceModel(const std::vector<std::shared_ptr<Model>>& newModels,
                              const std::vector<std::shared_ptr<Model>>& oldModels) = 0;
    virtual bool centerModel(const std::vector<std::shared_ptr<Model>>& models) = 0;
    virtual bool centerAndPlatformModel(const std::vector<std::shared_ptr<Model>>& models) = 0;
    virtual int duplicatePickedModel(int count) = 0;
    virtual bool deletePickedModel() = 0;
    virtual bool translatePickedModel(float x, float y, float z) = 0;
    virtual bool rotatePickedModel(float axisX, float axisY, float axisZ, float degrees) = 0;
    virtual bool platformPickedModel() = 0;
    virtual bool centerPickedModel() = 0;
    virtual bool maximizePickedModel(bool uniform, float margin) = 0;
    virtual bool scalePickedModel(float x, float y, float z) = 0;
    virtual bool resetPickedModelPosition() = 0;
    virtual bool resetPickedModelRotation() = 0;
    virtual bool resetPickedModelScale() = 0;
    virtual bool setPickedModelExtruder(ExtruderType extruder) = 0;
    virtual bool resetPickedModelExtruder() = 0;
    virtual bool resetModelExtruder() = 0;
    virtual void setDraggingMode(const DraggingMode& mode) = 0;
    virtual DraggingMode draggingMode() = 0;
    virtual void beginDragPickedModel(int x, int y) = 0;
    virtual void dragPickedModel(int x, int y, bool vertical) = 0;
    virtual void getDragTextInfo(TextInfo& x, TextInfo& y, TextInfo& z) = 0;
    virtual void endDragPickedModel() = 0;
    virtual bool canUndo() = 0;
    virtual bool canRedo() = 0;
    virtual bool undo() = 0;
    virtual bool redo() = 0;
    virtual int getPickedModelCount() = 0;
    virtual int getPickedModelSize(float& x, float& y, float& z) = 0;
    virtual int getPickedModelPosition(float& x, float& y, float& z) = 0;
    virtual int getPickedModelSupportCount() = 0;
    virtual bool orientModel(float x, float y, bool& hasSupport) = 0;
    virtual bool layoutModels(float spacing, LayoutType type) = 0;
    virtual void clearCommandStack() = 0;
    virtual int levelModel(const std::shared_ptr<Model>& model) = 0;
    virtual int layoutModel(const std::vector<std::shared_ptr<Model>>& models) = 0;
    virtual int mirrorPickedModel(AxisType axis) = 0;
    virtual void unifyPickedModels() = 0;
    virtual void setModelName(const std::shared_ptr<Model>& model, const QString& name) = 0;
    virtual bool bindModels(const std::vector<std::shared_ptr<Model>>& models) = 0;
    virtual bool unbindModels(const std::vector<std::shared_ptr<Model>>& models) = 0;
    virtual bool hasBindModelPicked() = 0;
    // The support type in effect: during support editing (render mode 2) the one being
    // edited, otherwise the one the scene's supports were made with.
    virtual support::SupportType getCurrentSupportType() = 0;

    // Automatic supports (worker thread, support editing only): new top-level
    // supports for the models (groups stand for their members), each knowing
    // its model but attached to nothing yet. 0 made (the list may be empty),
    // 1 refused or an unknown failure, 2 out of memory, 3 another failure.
    virtual int generateSupport(std::vector<std::shared_ptr<Support>>& supports,
                                const std::shared_ptr<Model>& model, const support::SupportParam& param,
                                void (*progress)(int, void*), void* userData) = 0;
    virtual int generateSupport(std::vector<std::shared_ptr<Support>>& supports,
                                const std::vector<std::shared_ptr<Model>>& models,
                                const support::SupportParam& param, void (*progress)(int, void*),
                                void* userData) = 0;
    // Puts generated supports into the scene as one undoable step (with the
    // pillar lift of the parameters they were made with).
    virtual bool addSupport(const std::vector<std::shared_ptr<Support>>& supports) = 0;

    // Supports by hand in the view (GUI thread). Positions are viewport
    // pixels, y up from the bottom. Every change is one undoable step.
    virtual void enableSupportPreview() = 0;
    virtual void disableSupportPreview() = 0;
    virtual void resetPreviewedSupport() = 0;
    // Height band under the pointer and, with preview, the support a click would make.
    virtual bool mouseMoveForSupport(int x, int y, const support::SupportParam& param, bool showHeight,
                                     bool preview) = 0;
    // A support between the pressed point and the release point (tree or pillar).
    virtual bool beginAddSupport(int x, int y) = 0;
    virtual bool dragPreviewSupport(int x, int y, const support::SupportParam& param) = 0;
    virtual bool endAddSupport(int x, int y, const support::SupportParam& param) = 0;
    // A support at the clicked point (line or pillar).
    virtual bool addSupport(int x, int y, const support::SupportParam& param, bool previewOnly) = 0;
    virtual bool removeSupport(int x, int y) = 0;
    virtual bool hasSupportPicked() = 0;
    virtual bool removePickedSupport() = 0;
    virtual bool removePickedModelSupport(bool undoable) = 0;
    // An empty list stands for every top-level model of the scene.
    virtual bool removeModelSupport(const std::vector<std::shared_ptr<Model>>& models, bool undoable) = 0;

    // Cutting by a plane. The plane is placed over the picked models, moved
    // while shown, and kept after it is taken out of the scene: cutModel
    // uses the stored plane.
    virtual bool addCutPlane(float x1, float y1, float x2, float y2) = 0;
    virtual bool addCutPlane(CutPlaneType type) = 0;
    virtual bool removeCutPlane() = 0;
    virtual bool getCutPlaneInfo(float& nx, float& ny, float& nz, float& distance) = 0;
    virtual bool setCutPlaneDistance(float distance) = 0;
    // 0 done (the lists may be empty), 1 unknown exception, 2 out of memory,
    // 3 another exception; on failure the lists are left alone.
    virtual int cutModel(std::vector<std::shared_ptr<Model>>& newModels,
                         std::vector<std::shared_ptr<Model>>& oldModels,
                         const std::vector<std::shared_ptr<Model>>& models, bool keepPosition,
                         void (*progress)(int, void*), void* userData) = 0;
    // The same with a plane of the caller's (its normal and its distance along
    // it, as getCutPlaneInfo gives them): a cut on another thread then never
    // reads the stored plane while the user moves or replaces it.
    virtual int cutModel(std::vector<std::shared_ptr<Model>>& newModels,
                         std::vector<std::shared_ptr<Model>>& oldModels,
                         const std::vector<std::shared_ptr<Model>>& models, float nx, float ny, float nz,
                         float distance, bool keepPosition, void (*progress)(int, void*),
                         void* userData) = 0;
    virtual bool beginDragCutPlane(float x, float y) = 0;
    virtual bool dragCutPlane(float x, float y) = 0;
    virtual bool endDragCutPlane() = 0;

    // Prime towers. Pointer positions are view pixels, y up from the bottom.
    virtual void setDoublePrimeTower(bool two) = 0;
    virtual bool isDoublePrimeTower() = 0;
    virtual bool primeTowerParam(ExtruderType extruder, PrimeTowerParam& param) = 0;
    virtual bool addPrimeTower(ExtruderType extruder, int x, int y, const PrimeTowerParam& param,
                               bool preview) = 0;
    virtual bool isPrimeTowerOutofFrame(const zqmesh::Vector2& position, float baseSize,
                                        bool& outside) = 0;
    virtual bool primeTowerPosition(ExtruderType extruder, float& x, float& y) = 0;
    virtual bool removePrimeTower(int x, int y) = 0;
    virtual void clearPrimeTowers(bool asCommand) = 0;
    virtual void resetPreviewPrimeTower() = 0;
    virtual int primeTowerCount() = 0;

    // Why the last support drag (endAddSupport) or tower click (addPrimeTower without
    // preview) made nothing; None after one that made something.
    virtual PlacementRefusal lastPlacementRefusal() const = 0;
};

}  // namespace graph

#endif
