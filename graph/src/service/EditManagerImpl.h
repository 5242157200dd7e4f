#ifndef GRAPH_EDITMANAGERIMPL_H
#define GRAPH_EDITMANAGERIMPL_H

#include <utility>

#include "CutPlane.h"
#include "EditManager.h"
#include "ModelInfo.h"
#include "ModelManipulation.h"
#include "Support.h"
#include "SupportStructure.h"
#include "base/Matrix4.h"

namespace graph {

class BindModel;
class MeshModel;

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

    int generateSupport(std::vector<std::shared_ptr<Support>>& supports, const std::shared_ptr<Model>& model,
                        const support::SupportParam& param, void (*progress)(int, void*), void* userData) override;
    int generateSupport(std::vector<std::shared_ptr<Support>>& supports,
                        const std::vector<std::shared_ptr<Model>>& models, const support::SupportParam& param,
                        void (*progress)(int, void*), void* userData) override;
    bool addSupport(const std::vector<std::shared_ptr<Support>>& supports) override;
    void enableSupportPreview() override;
    void disableSupportPreview() override;
    void resetPreviewedSupport() override;
    bool mouseMoveForSupport(int x, int y, const support::SupportParam& param, bool showHeight,
                             bool preview) override;
    bool beginAddSupport(int x, int y) override;
    bool dragPreviewSupport(int x, int y, const support::SupportParam& param) override;
    bool endAddSupport(int x, int y, const support::SupportParam& param) override;
    bool addSupport(int x, int y, const support::SupportParam& param, bool previewOnly) override;
    bool removeSupport(int x, int y) override;
    bool hasSupportPicked() override;
    bool removePickedSupport() override;
    bool removePickedModelSupport(bool undoable) override;
    bool removeModelSupport(const std::vector<std::shared_ptr<Model>>& models, bool undoable) override;

    // The support library's view of the models: mesh models first, then
    // contour-slice models, each with its full matrix and world box; `models`
    // is rewritten into the same order (other kinds dropped). With a lift
    // every model is seen with the floor of its top-level model (a bound
    // group's box for its members) at that height; nothing is moved.
    static void convertModelToModelInfo(std::vector<std::shared_ptr<Model>>& models, support::ModelInfo& info,
                                        float liftHeight);
    static void convertModelToMeshInfo(const std::vector<std::shared_ptr<MeshModel>>& models,
                                       std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>& meshes);
    // A scene support tree mirroring the structure tree, on `model`, under `parent`.
    static std::shared_ptr<Support> convertSupport(const std::shared_ptr<support::SupportStructure>& structure,
                                                   const std::shared_ptr<Model>& model,
                                                   const std::shared_ptr<Support>& parent,
                                                   const Support::Param& param);
    // Structure list i belongs to model i.
    static void convertSupport(std::vector<std::shared_ptr<Support>>& supports,
                               const std::vector<std::vector<std::shared_ptr<support::SupportStructure>>>& structures,
                               const std::vector<std::shared_ptr<Model>>& models, const support::SupportParam& param);
    static void convertSupport(std::vector<std::shared_ptr<Support>>& supports,
                               const std::vector<std::shared_ptr<support::SupportStructure>>& structures,
                               const std::shared_ptr<Model>& model, const support::SupportParam& param);
    static Support::Param convertSupportParam(const support::SupportParam& param);

    // Picks for hand-placed supports. With supports: a support strictly nearer
    // than the model hit wins, and the plate wins when nothing is nearer than
    // it (always true). Models only: the plate as a fallback when asked.
    bool pointPickModelSupport(PickInfo& info, const zqmesh::Vector2& pos);
    bool pointPickModel(PickInfo& info, const zqmesh::Vector2& pos, bool bedFallback);
    // The point of the support's centre line at the height of `hit`.
    static zqmesh::Vector3 convertSupportPoint(const std::shared_ptr<Support>& support, const zqmesh::Vector3& hit);
    // The line or pillar support at a pick, previewed or added.
    bool addSupport(const PickInfo& info, const support::SupportParam& param, bool previewOnly);
    // The ends of a support dragged from the pick `start` to the view point (x, y): a is
    // the upper end's pick, b the lower's; top and bottom the centre line's ends. A lower
    // end that is not on a support or on a face that faces up goes to the plate under
    // the pointer, drawn in under the top until the support leans no more than the
    // overhang angle. None when a support may stand there; top and bottom are set
    // (to the picked points at least) either way.
    PlacementRefusal supportDragEnds(const PickInfo& start, int x, int y, const support::SupportParam& param,
                                     PickInfo& a, PickInfo& b, zqmesh::Vector3& top, zqmesh::Vector3& bottom);

    bool addCutPlane(float x1, float y1, float x2, float y2) override;
    bool addCutPlane(CutPlaneType type) override;
    bool removeCutPlane() override;
    bool getCutPlaneInfo(float& nx, float& ny, float& nz, float& distance) override;
    bool setCutPlaneDistance(float distance) override;
    int cutModel(std::vector<std::shared_ptr<Model>>& newModels,
                 std::vector<std::shared_ptr<Model>>& oldModels,
                 const std::vector<std::shared_ptr<Model>>& models, bool keepPosition,
                 void (*progress)(int, void*), void* userData) override;
    int cutModel(std::vector<std::shared_ptr<Model>>& newModels,
                 std::vector<std::shared_ptr<Model>>& oldModels,
                 const std::vector<std::shared_ptr<Model>>& models, float nx, float ny, float nz,
                 float distance, bool keepPosition, void (*progress)(int, void*), void* userData) override;
    bool beginDragCutPlane(float x, float y) override;
    bool dragCutPlane(float x, float y) override;
    bool endDragCutPlane() override;

    void setDoublePrimeTower(bool two) override;
    bool isDoublePrimeTower() override;
    bool primeTowerParam(ExtruderType extruder, PrimeTowerParam& param) override;
    bool addPrimeTower(ExtruderType extruder, int x, int y, const PrimeTowerParam& param,
                       bool preview) override;
    bool isPrimeTowerOutofFrame(const zqmesh::Vector2& position, float baseSize,
                                bool& outside) override;
    bool primeTowerPosition(ExtruderType extruder, float& x, float& y) override;
    bool removePrimeTower(int x, int y) override;
    void clearPrimeTowers(bool asCommand) override;
    void resetPreviewPrimeTower() override;
    int primeTowerCount() override;
    PlacementRefusal lastPlacementRefusal() const override { return m_refusal; }

    void addCutPlane(const zqmesh::Plane& plane);
    zqmesh::Plane getCutPlane(float x1, float y1, float x2, float y2) const;
    const CutPlane& cutPlane() const { return m_cutPlane; }

    // Render mode 0 and at least one model in the scene.
    bool canEdit();

private:
    bool m_supportPreviewEnabled = true;
    ModelManipulation m_modelManipulation;  // built without a scene
    int m_dragStartX = 0;  // viewport point where the current drag began
    int m_dragStartY = 0;
    PickInfo m_pickInfo;   // pick made when a manual support is begun
    PlacementRefusal m_refusal = PlacementRefusal::None;  // of the last hand placement
    CutPlane m_cutPlane;
    float m_cutDragDist = 0.0f;  // plane offset of the last cut-plane drag point

    bool cutMeshModel(std::shared_ptr<MeshModel>& half1, std::shared_ptr<MeshModel>& half2,
                      const std::shared_ptr<MeshModel>& model, const zqmesh::Plane& plane,
                      const zqmesh::Vector3& offset,
                      void (*progress)(int, void*), void* userData, int from, int to);
    bool cutBindModel(std::vector<std::shared_ptr<Model>>& result,
                      const std::shared_ptr<BindModel>& group, const zqmesh::Plane& plane,
                      const zqmesh::Vector3& offset,
                      void (*progress)(int, void*), void* userData, int from, int to);
    // Offset of the plane through the point under (x, y) at the depth of the
    // picked models' centre.
    float cutDragOffset(float x, float y) const;
};

}  // namespace graph

#endif
