#ifndef GRAPH_SCENE_H
#define GRAPH_SCENE_H

#include <memory>
#include <utility>
#include <vector>

#include <QImage>

#include "FramePicture.h"
#include "GraphTypes.h"
#include "SceneHost.h"
#include "VisualTriangle.h"
#include "base/AABB.h"
#include "base/Matrix4.h"
#include "base/Triangle.h"
#include "base/Vector.h"

namespace graph {

class BaseFrame;
class BindModel;
class Camera;
class CutPlane;
class GcodeModel;
class Light;
class MeshModel;
class Model;
class ModelManipulation;
class PrimeTower;
class Support;

// The one 3D scene of the process, reached through Singleton<Scene>. It holds
// the top-level models, the G-code preview model, the prime towers, camera,
// light and build frame, the view state and the render mode, and draws one
// frame with the fixed-function pipeline. The objects it holds see it only as
// their SceneHost.
//
// The fields are public: the services, commands and scene objects read and
// write several of them directly (render mode, history flag, clip height,
// preview support, frame, gizmo and cut plane pointers).
class Scene : public SceneHost {
public:
    // The singleton constructs the scene without a camera; initialize() makes one.
    // The scene owns the camera, frame, light and G-code model handed to it
    // here and in the setters below.
    explicit Scene(Camera* camera = nullptr);
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void initialize(const zqmesh::Vector3& frameSize);
    void destroy();

    // Contents.
    void addModel(std::shared_ptr<Model> model);
    void removeModel(std::shared_ptr<Model> model);
    void resetModel(const std::vector<std::shared_ptr<Model>>& models);
    void clearModel();
    void bindModel(std::shared_ptr<BindModel> group, const std::vector<std::shared_ptr<Model>>& members);
    void unbindModel(std::shared_ptr<BindModel> group, const std::vector<std::shared_ptr<Model>>& members);
    std::vector<std::shared_ptr<Model>> getModels() const { return m_models; }
    // The models with every bound group replaced by its members.
    std::vector<std::shared_ptr<Model>> allModels() const;
    // Takes ownership; a different model shown before is released first.
    void addGcodeModel(GcodeModel* model);
    bool clearGcodeModel();
    // Take ownership, releasing the frame or light held before.
    void addFrame(BaseFrame* frame);
    void setLight(Light* light);
    void setCutPlane(CutPlane* plane);
    void setModelManipulation(ModelManipulation* gizmo);
    void setPreviewSupport(std::shared_ptr<Support> support);
    std::shared_ptr<PrimeTower> primeTower(ExtruderType e) const;
    std::shared_ptr<PrimeTower> previewPrimeTower() const { return m_previewPrimeTower; }
    void setDoublePrimeTower(bool two);
    bool isDoublePrimeTower() const;
    bool isPrimeTowerOutofFrame(const std::shared_ptr<PrimeTower>& tower) const;
    bool isPrimeTowerOutofFrame() const;

    // State.
    void setDirty(bool dirty) override;
    bool isDirty() const;
    void needRerender(const UpdateType& type) override;
    void setRenderMode(const RenderMode& mode, bool historyPerMode);
    void setFrameMode(FrameMode mode);
    FrameMode frameMode() const { return m_frameMode; }
    float frameSpace() const { return m_frameSpace; }
    void setFrameSpace(float space);
    // Build-frame width and depth usable by one copy of the print.
    zqmesh::Vector2 copyFrameSize() const;
    void setCachedFrameMode(FrameMode mode) { m_cachedFrameMode = mode; }
    FrameMode cachedFrameMode() const { return m_cachedFrameMode; }
    void updateFrameMatrix();
    void setFrameSize(const zqmesh::Vector3& size);
    void showOutline(bool on);
    void showSteep(bool on);
    void setSteepAngle(float degrees);
    float steepSinValue();
    void enableHighlight(bool on);
    void setHighlightType(HighlightType type);
    void showVisualSlice(bool on);
    void setGradualColorFlag(bool on);
    void enableFacetHighligh(bool on);
    void showPickedFacet(bool on);
    void setDragFlag(bool on) { m_drag = on; }
    bool isDrag() const override { return m_drag; }
    RenderMode renderMode() const override { return m_renderMode; }
    HighlightType highlightType() const override { return m_highlightType; }
    bool isVisualSliceShown() const override { return m_showVisualSlice; }
    ProjectionMode projectionMode() const override { return m_projectionMode; }

    // Drawing; the view's OpenGL context must be current.
    void render();
    // While on, each render() keeps a picture of the frame it drew (a copy per
    // frame and a view-sized picture), so that a repaint which changes nothing in
    // 3D can put it back instead; off frees the picture.
    void setKeepFrame(bool keep);
    // Puts the last frame drawn back into the current target when a picture of
    // it is kept and fits the target; false (nothing done) otherwise.
    bool renderKeptFrame();
    void beginRender();
    void endRender();
    void renderBackground();
    void initLight();
    void transform(const zqmesh::Matrix4& m);
    void renderFrame();
    zqmesh::AABB getBoundingBox(bool withSupports) const;
    void renderModel(bool first, const zqmesh::AABB& box, float alpha, ExtruderType extruder);
    void renderModel(ClipType clip, float clipHeight, ModelRenderMode mode, const zqmesh::AABB& box, float alpha,
                     ExtruderType extruder);
    void renderPrimeTower(float alpha);
    void renderPreviewSupport(bool first, const zqmesh::AABB& box);
    void renderVisualTriangle();
    void renderAABB();
    void renderSupport(ModelRenderMode mode, const zqmesh::AABB& box);
    void renderModelForImage();
    void renderSupportForImage();

    // Camera, views and projection.
    void setViewPort(int x, int y, int width, int height);
    void getViewport(int* viewport);
    void setView(const ViewMode& view);
    void resetScene(const ViewMode& view, float factor);
    void updateCamera();
    void setFrustum();
    void setProjectionMode(ProjectionMode mode);
    // V = T(translate) * scale * rotate, recomputed when stale.
    const zqmesh::Matrix4& getViewMatrix() const;
    void needUpdate();
    const zqmesh::Matrix4& getCameraMatrix() const;
    zqmesh::Matrix4 getCameraViewMatrix() const;
    // Takes ownership, releasing the camera held before.
    void setCamera(Camera* camera);
    void rotate(const zqmesh::Vector3& degrees, const zqmesh::Vector3& centre, const RotateSpace& space);
    void translate(const zqmesh::Vector3& v);
    void setTranslate(const zqmesh::Vector3& v);
    void setPosition(const zqmesh::Vector3& v);
    zqmesh::Matrix4 makeScaleMatrix(const zqmesh::Vector3& scale, const zqmesh::Vector3& centre) const;
    void scale(float factor, const zqmesh::Vector3& centre);
    void mouseScale(float factor, float x, float y);
    void setScale(float factor, const zqmesh::Vector3& centre);
    bool canScale(const zqmesh::Matrix4& scaleMatrix) const;
    float scaleFactor() const override;
    zqmesh::Matrix4 getHomeviewMatrixForImage(bool withSupports) const;
    QImage getModelImage(int width, int height, bool withSupports, float zoom, bool transparent);

    // Coordinate conversion.
    zqmesh::Vector3 worldToViewport(const zqmesh::Vector3& p) const;
    zqmesh::Vector3 viewportToWorld(int x, int y, float depth) const;
    zqmesh::Vector3 viewportToWorld(int x, int y) const;
    zqmesh::Vector3 sceneToViewport(const zqmesh::Vector3& p) const;
    zqmesh::Vector3 viewportToScene(int x, int y, float depth) const;
    zqmesh::Vector3 viewportToScene(int x, int y) const;
    float getViewportDepth(int x, int y) const;
    // The point of the plane z = height under p and its distance from the near end of the ray.
    std::pair<zqmesh::Vector3, float> getPointOnXYPlane(const zqmesh::Vector2& p, float height, bool clamp) const;
    zqmesh::Vector3 getVertical3DPoint(int x, int y, const zqmesh::Vector3& p) const;
    zqmesh::Ray getSceneRay(const zqmesh::Vector2& p) const;

    // Picking; positions are viewport coordinates.
    bool pointPick(PickInfo& info, const zqmesh::Vector2& p);
    bool pointPickSupport(PickInfo& info, const zqmesh::Vector2& p);
    bool pointPickPrimeTower(PickInfo& info, const zqmesh::Vector2& p);
    bool pointPickFrame(ViewMode& view, const zqmesh::Vector2& p);
    bool rectanglePick(std::vector<PickInfo>& picks, const zqmesh::Vector2& p1, const zqmesh::Vector2& p2);
    bool rectanglePickSupport(std::vector<PickInfo>& picks, const zqmesh::Vector2& p1, const zqmesh::Vector2& p2);
    void setPickedFacet(const zqmesh::Triangle& facet, const std::shared_ptr<MeshModel>& model);

    // Inside the printable volume.
    bool isPointInFrame(const zqmesh::Vector2& p) const;
    bool isAABBInFrame(const zqmesh::AABB& box) const;
    bool isModelInFrame(const std::vector<std::shared_ptr<MeshModel>>& models) const;
    bool isGcodeInFrame(GcodeModel* gcode) const;
    bool isModelOnPlatform(const std::vector<std::shared_ptr<Model>>& models) const;

    bool m_dirty = false;  // unsaved changes in the arrangement
    bool m_showOutline = false;
    bool m_showSteep = false;
    bool m_gradualColor = false;
    bool m_showVisualSlice = false;
    bool m_drag = false;
    float m_clipHeight = FLOAT_MIN;  // FLOAT_MIN: no clipping
    float m_steepAngle = 45.0f;      // degrees
    float m_orthoHalfHeight = 500.0f;
    float m_perspectiveCameraY = 0.0f;
    int m_viewport[4] = {0, 0, 800, 600};
    double m_projection[16];  // read back after each projection set-up
    zqmesh::Vector3 m_translate;
    std::unique_ptr<Camera> m_camera;
    std::unique_ptr<BaseFrame> m_baseFrame;
    std::unique_ptr<Light> m_light;
    std::unique_ptr<GcodeModel> m_gcodeModel;  // once handed over
    std::vector<std::shared_ptr<Model>> m_models;  // top-level, drawing and picking order
    ProjectionMode m_projectionMode = _PRJ_PERSPECTIVE;
    zqmesh::Matrix4 m_rotateMatrix;
    mutable zqmesh::Matrix4 m_viewMatrix;  // cache of getViewMatrix()
    zqmesh::Matrix4 m_scaleMatrix;
    mutable bool m_viewMatrixDirty = false;
    ModelManipulation* m_modelManipulation = nullptr;  // owned by the edit manager
    RenderMode m_renderMode = _RM_MODEL;
    HighlightType m_highlightType = _HT_MODEL_SUPPORT;
    bool m_historyPerRenderMode = true;  // one undo stack per render mode
    std::shared_ptr<Support> m_previewSupport;
    bool m_facetHighlight = false;
    VisualTriangle m_pickedFacet;  // starts hidden, with no model
    CutPlane* m_cutPlane = nullptr;  // owned by the edit manager
    UpdateType m_updateType = _UT_NONE;
    FrameMode m_frameMode = _FM_SINGLE;
    FrameMode m_cachedFrameMode = _FM_SINGLE;  // kept aside while G-code is previewed
    float m_frameSpace = 0.0f;                 // gap between the plate halves, mm
    zqmesh::Matrix4 m_frameMatrix;             // main copy
    zqmesh::Matrix4 m_secondFrameMatrix;       // copy of duplicate and mirror print
    std::shared_ptr<PrimeTower> m_primeTower;        // single tower, or the right one
    std::shared_ptr<PrimeTower> m_secondPrimeTower;  // the left tower
    std::shared_ptr<PrimeTower> m_previewPrimeTower;
    bool m_keepFrame = false;
    FramePicture m_keptFrame;
    FramePicture::Layout m_keptLayout;
};

}  // namespace graph

#endif
