#ifndef GRAPH_EDITMANAGERIMPL_H
#define GRAPH_EDITMANAGERIMPL_H

#include "CutPlane.h"
#include "EditManager.h"
#include "ModelManipulation.h"

namespace graph {

// The edit service. It owns its gizmo and cut plane; the scene only points
// to them once installed, which is why the factory never destroys a manager.
class EditManagerImpl : public EditManager {
public:
    EditManagerImpl();
    // Takes its gizmo and cut plane out of the scene when they are installed.
    ~EditManagerImpl() override;

    bool addModel(const std::vector<std::shared_ptr<Model>>& models, ExtruderType extruder, bool pick) override;
    bool deleteModel(const std::vector<std::shared_ptr<Model>>& models) override;
    bool replaceModel(const std::vector<std::shared_ptr<Model>>& newModels,
                      const std::vector<std::shared_ptr<Model>>& oldModels) override;
    bool centerModel(const std::vector<std::shared_ptr<Model>>& models) override;
    bool centerAndPlatformModel(const std::vector<std::shared_ptr<Model>>& models) override;
    int duplicatePickedModel(int count) override;
    bool deletePickedModel() override;
    bool translatePickedModel(float x, float y, float z) override;
    bool rotatePickedModel(float axisX, float axisY, float axisZ, float degrees) override;
    bool platformPickedModel() override;
    bool centerPickedModel() override;
    bool maximizePickedModel(bool uniform, float margin) override;
    bool scalePickedModel(float x, float y, float z) override;
    bool resetPickedModelPosition() override;
    bool resetPickedModelRotation() override;
    bool resetPickedModelScale() override;
    bool setPickedModelExtruder(ExtruderType extruder) override;
    bool resetPickedModelExtruder() override;
    bool resetModelExtruder() override;
    void setDraggingMode(const DraggingMode& mode) override;
    DraggingMode draggingMode() override;
    void beginDragPickedModel(int x, int y) override;
    void dragPickedModel(int x, int y, bool vertical) override;
    void getDragTextInfo(TextInfo& x, TextInfo& y, TextInfo& z) override;
    void endDragPickedModel() override;
    bool canUndo() override;
    bool canRedo() override;
    bool undo() override;
    bool redo() override;
    int getPickedModelCount() override;
    int getPickedModelSize(float& x, float& y, float& z) override;
    int getPickedModelPosition(float& x, float& y, float& z) override;
    int getPickedModelSupportCount() override;
    bool orientModel(float x, float y, bool& hasSupport) override;
    bool layoutModels(float spacing, LayoutType type) override;
    void clearCommandStack() override;
    int levelModel(const std::shared_ptr<Model>& model) override;
    int layoutModel(const std::vector<std::shared_ptr<Model>>& models) override;
    int mirrorPickedModel(AxisType axis) override;
    void unifyPickedModels() override;
    void setModelName(const std::shared_ptr<Model>& model, const QString& name) override;
    bool bindModels(const std::vector<std::shared_ptr<Model>>& models) override;
    bool unbindModels(const std::vector<std::shared_ptr<Model>>& models) override;
    bool hasBindModelPicked() override;
    support::SupportType getCurrentSupportType() override;

    // Render mode 0 and at least one model in the scene.
    bool canEdit();

private:
    // Used by the support and cut-plane edits still to come.
    [[maybe_unused]] bool m_supportPreviewEnabled = true;
    ModelManipulation m_modelManipulation;  // built without a scene
    int m_dragStartX = 0;  // viewport point where the current drag began
    int m_dragStartY = 0;
    PickInfo m_pickInfo;   // pick made when a manual support is begun
    CutPlane m_cutPlane;
    [[maybe_unused]] float m_cutDragDist = 0.0f;  // plane offset of the last cut-plane drag point
};

}  // namespace graph

#endif
