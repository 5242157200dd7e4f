/*
 * Declares the abstract 3D-view service that the rest of the program calls through a pointer.
 * Every member but the destructor is pure virtual, so a concrete scene class must supply all of
 * them. The calls cover setup and teardown, drawing and kept frames, camera moves, picking, G-code
 * preview, scene and bounding-box queries, and print-order sorting. Queries that yield several
 * values write them to reference out-parameters and return a bool or int status instead of a
 * struct.
 */
#ifndef GRAPH_SCENEMANAGER_H
#define GRAPH_SCENEMANAGER_H

#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "GraphTypes.h"

namespace graph {

// A forward declaration is enough here because Model only appears inside std::shared_ptr and
// std::vector.
class Model;

// Service interface of the 3D view: drawing, views, picking and scene
// queries. Every object works on the one process-wide scene.
class SceneManager {
public:
    // Virtual, so deleting an implementation through a SceneManager pointer runs the
    // implementation's own destructor.
    virtual ~SceneManager() = default;

    virtual void initialize(float x, float y, float z) = 0;
    virtual void destroy() = 0;
    virtual bool setFrameSize(float x, float y, float z) = 0;
    virtual bool setRenderMode(const RenderMode& mode, bool historyPerMode) = 0;
    virtual RenderMode getRenderMode() = 0;
    virtual void render() = 0;
    // While on, every render() keeps a picture of its frame (a copy per frame, one
    // view-sized picture); off frees it.
    virtual void setKeepFrame(bool keep) = 0;
    // Puts the last frame render() drew back into the current target, when one is
    // kept and fits it, instead of drawing again; false (nothing done) otherwise.
    virtual bool renderKeptFrame() = 0;
    virtual void setViewport(int x, int y, int width, int height) = 0;
    virtual void setViewMode(const ViewMode& mode) = 0;
    // Second overload of the view-mode setter: it takes two ints instead of a ViewMode and, unlike
    // the first, returns a bool.
    virtual bool setViewMode(int x, int y) = 0;
    virtual void yaw(float angle) = 0;
    virtual void pitch(float angle) = 0;
    virtual void roll(float angle) = 0;
    virtual void translate(float x0, float y0, float x1, float y1) = 0;
    virtual void scale(float factor) = 0;
    virtual void mouseScale(float x, float y, float factor) = 0;
    virtual bool showOutline(bool show) = 0;
    virtual bool showOverhang(bool show) = 0;
    virtual void setPickMode(const PickMode& mode) = 0;
    // The pick calls take UpdateType by reference so the implementation can report through it
    // alongside the bool result; only the two point picks shown here take the hover flag.
    virtual bool pointPick(UpdateType& update, int x, int y, bool hover) = 0;
    virtual bool pointPickModel(UpdateType& update, int x, int y, bool hover) = 0;
    virtual bool pointPickFrame(UpdateType& update, int x, int y) = 0;
    virtual bool pickAll(UpdateType& update) = 0;
    // The model list is taken by value, so the call works on its own copy, and each shared_ptr in
    // it holds its model alive for the duration of the call.
    virtual bool pickModels(UpdateType& update, std::vector<std::shared_ptr<Model>> models) = 0;
    virtual bool rectanglePick(UpdateType& update, int x0, int y0, int x1, int y1) = 0;
    virtual bool clearPickedModels() = 0;
    virtual bool clearPickedSupports() = 0;
    virtual void clearFramePickedStatus() = 0;
    virtual std::vector<std::shared_ptr<Model>> getPickedModel() = 0;
    virtual void addGcodeModel(const GcodeId& id) = 0;
    virtual int getGcodeModelType() = 0;
    virtual bool clearGcodeModel() = 0;
    virtual bool getGcodeCommentValues(GcodeCommentValue& values) = 0;
    virtual void getGcodeMaterial(std::string& right, std::string& left) = 0;
    virtual bool hasSlcModel() = 0;
    virtual int getModelCount() = 0;
    // The six references receive the box's minimum and maximum corners; the int return is a status
    // whose values the implementation decides.
    virtual int getAllModelAABB(float& minX, float& minY, float& minZ, float& maxX, float& maxY, float& maxZ,
                                bool withSupports) = 0;
    // Same out-parameter layout as getAllModelAABB, without the withSupports switch.
    virtual int getAllSupportAABB(float& minX, float& minY, float& minZ, float& maxX, float& maxY, float& maxZ) = 0;
    virtual bool getModelImage(QImage& image, int width, int height, bool withSupports, float margin,
                               bool transparent) = 0;
    // Two overloads: one takes six floats, the other a list of models; both report through centred
    // as well as through the bool result.
    virtual bool isModelInFrame(bool& centred, float sx, float sy, float sz, float mx, float my, float mz) = 0;
    virtual bool isModelInFrame(bool& centred, const std::vector<std::shared_ptr<Model>>& models) = 0;
    // The G-code checks follow the same pattern, with one overload for a given GcodeId and one
    // without an id.
    virtual bool isGcodeInFrame(bool& centred, const GcodeId& id) = 0;
    virtual bool isGcodeInFrame(bool& centred) = 0;
    virtual bool isSupportInFrame(float sx, float sy, float sz, float mx, float my, float mz) = 0;
    virtual bool isModelOnPlatform() = 0;
    virtual bool isModelOnPlatform(const std::vector<std::shared_ptr<Model>>& models) = 0;
    virtual void enableFacetHighlight(bool on) = 0;
    virtual bool highlightPickedFacet(float x, float y) = 0;
    virtual void setClipPlane(float height) = 0;
    virtual void setModelGradualColorFlag(bool on) = 0;
    virtual void setModelCurrentHeightColor(float height, float r, float g, float b) = 0;
    virtual int getSupportCount() = 0;
    virtual float steepAngle() = 0;
    virtual void setSteepAngle(float degrees) = 0;
    virtual ProjectionMode projectionMode() = 0;
    virtual bool setProjectionMode(ProjectionMode mode) = 0;
    virtual void setHighlightType(HighlightType type) = 0;
    virtual void showVisualSlice(bool show) = 0;
    virtual bool isVisualSliceShown() = 0;
    virtual void clearVisualSlice() = 0;
    virtual void setFrameMode(FrameMode mode) = 0;
    virtual FrameMode frameMode() = 0;
    virtual float frameSpace() = 0;
    virtual void setFrameSpace(float space) = 0;
    virtual bool isPrimeTowerOutofFrame() = 0;
    virtual void showPickedFacet(bool show) = 0;
    // Print order for printing one model after another: 0 sorted, 1 spacing
    // check failed, 2 more than one model above heightLimit.
    virtual int sortModels(std::vector<std::shared_ptr<Model>>& models, float& value, float clearanceX,
                           float clearanceY, float heightLimit) = 0;
    // Takes the list by const reference, so unlike pickModels no copy of the vector is made.
    virtual void setModelSelected(const std::vector<std::shared_ptr<Model>>& models) = 0;
    virtual bool isModelSelected(const std::shared_ptr<Model>& model) = 0;
};

}  // namespace graph

#endif
