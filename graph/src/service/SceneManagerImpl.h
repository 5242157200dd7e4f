/*
 * Declares the scene service over the SceneManager interface: life cycle, render modes, camera
 * motion, picking and selection, model and support queries, and display switches. The overrides
 * forward to the shared scene and pick container, so many results depend on the render mode the
 * scene is in; pointPick and pickAll, for instance, choose their per-mode helper from it. The
 * public helpers after the overrides are the steps those picks dispatch to, and makeTransform is a
 * free function beside the class.
 */
#ifndef GRAPH_SCENEMANAGERIMPL_H
#define GRAPH_SCENEMANAGERIMPL_H

#include "SceneManager.h"
#include "base/Matrix4.h"
#include "base/Vector.h"

namespace graph {

class PrimeTower;

// The scene service. An object holds only its initialised flag; all state
// lives in the process-wide singletons, so every manager object, initialised
// or not, works on the same scene.
class SceneManagerImpl : public SceneManager {
public:
    SceneManagerImpl() = default;
    ~SceneManagerImpl() override = default;

    // The order matters: OpenGL functions are loaded before the scene and shaders are set up, and
    // the flag is set before the home view is applied; x, y and z give the frame size.
    void initialize(float x, float y, float z) override;
    void destroy() override;
    bool setFrameSize(float x, float y, float z) override;
    // Returns false for a mode outside _RM_MODEL to _RM_COUNT or equal to the current one.
    // Otherwise it leaves the old mode, clearing its command history, and on the return to model
    // mode records the support or prime tower edits as one command. It then reports whether an
    // update is pending.
    bool setRenderMode(const RenderMode& mode, bool historyPerMode) override;
    RenderMode getRenderMode() override;
    void render() override;
    void setKeepFrame(bool keep) override;
    bool renderKeptFrame() override;
    void setViewport(int x, int y, int width, int height) override;
    void setViewMode(const ViewMode& mode) override;
    // Treats the point as a click on the view frame only when no rotation ring, model or support
    // is under it; returns whether the view changed.
    bool setViewMode(int x, int y) override;
    void yaw(float angle) override;
    void pitch(float angle) override;
    void roll(float angle) override;
    void translate(float x0, float y0, float x1, float y1) override;
    void scale(float factor) override;
    void mouseScale(float x, float y, float factor) override;
    bool showOutline(bool show) override;
    bool showOverhang(bool show) override;
    void setPickMode(const PickMode& mode) override;
    // Each pick resets update to _UT_NONE before it works, so a false return leaves it at that
    // value or at the scene's update.
    bool pointPick(UpdateType& update, int x, int y, bool hover) override;
    bool pointPickModel(UpdateType& update, int x, int y, bool hover) override;
    bool pointPickFrame(UpdateType& update, int x, int y) override;
    bool pickAll(UpdateType& update) override;
    bool pickModels(UpdateType& update, std::vector<std::shared_ptr<Model>> models) override;
    bool rectanglePick(UpdateType& update, int x0, int y0, int x1, int y1) override;
    bool clearPickedModels() override;
    bool clearPickedSupports() override;
    void clearFramePickedStatus() override;
    std::vector<std::shared_ptr<Model>> getPickedModel() override;
    void addGcodeModel(const GcodeId& id) override;
    int getGcodeModelType() override;
    bool clearGcodeModel() override;
    bool getGcodeCommentValues(GcodeCommentValue& values) override;
    void getGcodeMaterial(std::string& right, std::string& left) override;
    bool hasSlcModel() override;
    int getModelCount() override;
    int getAllModelAABB(float& minX, float& minY, float& minZ, float& maxX, float& maxY, float& maxZ,
                        bool withSupports) override;
    int getAllSupportAABB(float& minX, float& minY, float& minZ, float& maxX, float& maxY, float& maxZ) override;
    bool getModelImage(QImage& image, int width, int height, bool withSupports, float margin,
                       bool transparent) override;
    bool isModelInFrame(bool& centred, float sx, float sy, float sz, float mx, float my, float mz) override;
    bool isModelInFrame(bool& centred, const std::vector<std::shared_ptr<Model>>& models) override;
    bool isGcodeInFrame(bool& centred, const GcodeId& id) override;
    bool isGcodeInFrame(bool& centred) override;
    bool isSupportInFrame(float sx, float sy, float sz, float mx, float my, float mz) override;
    bool isModelOnPlatform() override;
    bool isModelOnPlatform(const std::vector<std::shared_ptr<Model>>& models) override;
    void enableFacetHighlight(bool on) override;
    bool highlightPickedFacet(float x, float y) override;
    // Not guarded by the initialised flag; it also stores the height on the scene, and leaving
    // support mode passes FLOAT_MIN.
    void setClipPlane(float height) override;
    void setModelGradualColorFlag(bool on) override;
    void setModelCurrentHeightColor(float height, float r, float g, float b) override;
    int getSupportCount() override;
    float steepAngle() override;
    void setSteepAngle(float degrees) override;
    ProjectionMode projectionMode() override;
    bool setProjectionMode(ProjectionMode mode) override;
    void setHighlightType(HighlightType type) override;
    void showVisualSlice(bool show) override;
    bool isVisualSliceShown() override;
    void clearVisualSlice() override;
    void setFrameMode(FrameMode mode) override;
    FrameMode frameMode() override;
    float frameSpace() override;
    void setFrameSpace(float space) override;
    bool isPrimeTowerOutofFrame() override;
    void showPickedFacet(bool show) override;
    int sortModels(std::vector<std::shared_ptr<Model>>& models, float& value, float clearanceX,
                   float clearanceY, float heightLimit) override;
    void setModelSelected(const std::vector<std::shared_ptr<Model>>& models) override;
    bool isModelSelected(const std::shared_ptr<Model>& model) override;

    // Whether the tower differs from its saved state (position, sizes,
    // visibility, extruder); floats are compared exactly.
    bool isPrimeTowerChanged(const std::shared_ptr<PrimeTower>& tower, const PrimeTowerData& data);
    // Per-mode point picks; pointPick calls one by render mode, and each may also be called
    // directly.
    bool pointPickModelMode(UpdateType& update, int x, int y, bool hover);
    bool pointPickSupportMode(UpdateType& update, int x, int y, bool hover);
    bool pointPickPrimeTowerMode(UpdateType& update, int x, int y, bool hover);
    bool pickAllModelMode(UpdateType& update);
    bool pickAllSupportMode(UpdateType& update);
    // Rotation rings shown while models are picked.
    void updateManipulation();
    // Within 0.5 mm of the plate centre in x and y.
    bool isPointAtCenter(const zqmesh::Vector3& p);

private:
    // Set by initialize after the scene and shaders are ready and cleared by destroy; render,
    // setViewport, setPickMode, the outline and overhang switches and the camera and view methods
    // assert it.
    bool m_initialize = false;
};

// Placement of a unit beam from `from` to `to`, standing on the plate at most
// `depth` deep.
zqmesh::Matrix4 makeTransform(const zqmesh::Vector3& from, const zqmesh::Vector3& to, float width, float depth);

}  // namespace graph

#endif
