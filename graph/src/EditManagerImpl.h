/*
 * Declares the concrete edit service: it overrides every EditManager operation on models,
 * supports, cut planes, prime towers and undo history, and adds canEdit. Beyond the interface it
 * holds state that spans several calls: a ModelManipulation helper, the point where a drag began,
 * the pick taken when a manual support starts, a cut plane, and the offset of the last cut-plane
 * drag. Gestures run as begin, drag and end sequences for moving models, adding a support and
 * moving the cut plane. These members carry data from the begin call to the later calls.
 */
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
    // The defaulted destructor destroys m_modelManipulation and m_cutPlane along with the manager.
    // Because the scene points to them, any scene use of them must end before the manager goes.
    ~EditManagerImpl() override = default;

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
    // beginDragPickedModel, dragPickedModel and endDragPickedModel form one gesture. Only one
    // start point is kept in m_dragStartX and m_dragStartY, so calls from two drags must not
    // interleave.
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
    // Two overloads, for one model or a list, both filling the supports out-vector and returning
    // an int status. progress is a plain function pointer, so any state it needs travels in
    // userData.
    int generateSupport(std::vector<std::shared_ptr<Support>>& supports, const std::shared_ptr<Model>& model,
                        const support::SupportParam& param, void (*progress)(int, void*),
                        void* userData) override;
    int generateSupport(std::vector<std::shared_ptr<Support>>& supports,
                        const std::vector<std::shared_ptr<Model>>& models, const support::SupportParam& param,
                        void (*progress)(int, void*), void* userData) override;
    void enableSupportPreview() override;
    void disableSupportPreview() override;
    void resetPreviewedSupport() override;
    bool mouseMoveForSupport(int x, int y, const support::SupportParam& param, bool showHeight,
                             bool preview) override;
    // beginAddSupport, dragPreviewSupport and endAddSupport form one manual-support gesture,
    // sharing the single m_pickInfo member between its steps.
    bool beginAddSupport(int x, int y) override;
    bool dragPreviewSupport(int x, int y, const support::SupportParam& param) override;
    bool endAddSupport(int x, int y, const support::SupportParam& param) override;
    bool addSupport(const std::vector<std::shared_ptr<Support>>& supports) override;
    bool addSupport(int x, int y, const support::SupportParam& param, bool previewOnly) override;
    bool removeSupport(int x, int y) override;
    support::SupportType getCurrentSupportType() override;
    bool hasSupportPicked() override;
    bool removePickedSupport() override;
    bool removePickedModelSupport(bool undoable) override;
    bool removeModelSupport(const std::vector<std::shared_ptr<Model>>& models, bool undoable) override;
    bool orientModel(float x, float y, bool& hasSupport) override;
    bool layoutModels(float spacing, LayoutType type) override;
    void clearCommandStack() override;
    bool addCutPlane(float x1, float y1, float x2, float y2) override;
    bool addCutPlane(CutPlaneType type) override;
    bool removeCutPlane() override;
    bool getCutPlaneInfo(float& nx, float& ny, float& nz, float& distance) override;
    bool setCutPlaneDistance(float distance) override;
    // Results come back through the two out-vectors newModels and oldModels, while the int return
    // is a status; the input list is only read.
    int cutModel(std::vector<std::shared_ptr<Model>>& newModels, std::vector<std::shared_ptr<Model>>& oldModels,
                 const std::vector<std::shared_ptr<Model>>& models, bool keepPosition,
                 void (*progress)(int, void*), void* userData) override;
    // The cut-plane drag is a begin, drag and end sequence taking float points; m_cutDragDist
    // holds the plane offset between its steps.
    bool beginDragCutPlane(float x, float y) override;
    bool dragCutPlane(float x, float y) override;
    bool endDragCutPlane() override;
    int levelModel(const std::shared_ptr<Model>& model) override;
    int layoutModel(const std::vector<std::shared_ptr<Model>>& models) override;
    int mirrorPickedModel(AxisType axis) override;
    void setDoublePrimeTower(bool two) override;
    bool isDoublePrimeTower() override;
    bool primeTowerParam(ExtruderType extruder, PrimeTowerParam& param) override;
    bool addPrimeTower(ExtruderType extruder, int x, int y, const PrimeTowerParam& param, bool preview) override;
    bool removePrimeTower(int x, int y) override;
    bool primeTowerPosition(ExtruderType extruder, float& x, float& y) override;
    // asCommand is passed by the caller, so the same clearing call serves with or without a
    // command.
    void clearPrimeTowers(bool asCommand) override;
    void resetPreviewPrimeTower() override;
    int primeTowerCount() override;
    void unifyPickedModels() override;
    void setModelName(const std::shared_ptr<Model>& model, const QString& name) override;
    bool bindModels(const std::vector<std::shared_ptr<Model>>& models) override;
    bool unbindModels(const std::vector<std::shared_ptr<Model>>& models) override;
    bool hasBindModelPicked() override;

    // Render mode 0 and at least one model in the scene.
    bool canEdit();

private:
    // Starts true, so a new manager begins with support preview on.
    bool m_supportPreviewEnabled = true;
    ModelManipulation m_modelManipulation;  // built without a scene
    int m_dragStartX = 0;  // viewport point where the current drag began
    int m_dragStartY = 0;
    PickInfo m_pickInfo;   // pick made when a manual support is begun
    CutPlane m_cutPlane;
    // A float plane offset starting at zero, overwritten on each cut-plane drag point.
    float m_cutDragDist = 0.0f;  // plane offset of the last cut-plane drag point
};

}  // namespace graph

#endif
