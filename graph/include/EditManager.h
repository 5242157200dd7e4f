#ifndef GRAPH_EDITMANAGER_H
#define GRAPH_EDITMANAGER_H

#include <memory>
#include <vector>

#include <QString>

#include "GraphTypes.h"
#include "SupportParam.h"

namespace graph {

class Model;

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
    // The type of the supports in effect: during support editing the one being
    // edited, otherwise the scene's.
    virtual support::SupportType getCurrentSupportType() = 0;
};

}  // namespace graph

#endif
