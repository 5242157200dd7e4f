#ifndef GRAPH_BINDMODEL_H
#define GRAPH_BINDMODEL_H

#include <memory>
#include <utility>
#include <vector>

#include "GraphTypes.h"
#include "Model.h"
#include "base/AABB.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "base/Vector.h"

namespace zqmesh {
class Mesh;
}

namespace graph {

class SceneHost;
class Support;

// Several models bound into one group that the scene lists in their place.
// The group owns no geometry: it passes every state change, transform,
// extruder, support and pick operation on to its members and records the
// relative transforms in its own matrices, so the absolute setters of Model
// work for the group as a whole. The group holds its members strongly; a
// member's link back to the group (Model::parentModel) is weak, so dissolving
// or dropping a group never depends on breaking a reference cycle.
class BindModel : public Model {
public:
    BindModel();
    explicit BindModel(const std::vector<std::shared_ptr<Model>>& models);
    // Model's copy of the group, then a duplicate of every member; the copies
    // get no parent here.
    BindModel(const BindModel& other);

    // Appends without a duplicate test, parent link or notification.
    void addModel(const std::shared_ptr<Model>& model);
    void setModels(const std::vector<std::shared_ptr<Model>>& models);
    void clearModels();
    const std::vector<std::shared_ptr<Model>>& models() const;

    // Members first, then the group's own state.
    void show() override;
    void hide() override;
    void resetStatus(int status) override;
    void setStatus(RenderStatus bits) override;
    void unsetStatus(RenderStatus bits) override;
    void clearDirtyFlag() override;
    void setDirtyFlag() override;
    void setAttachFlag(bool attach) override;
    void enableHighlight(bool enable) override;

    // Drawing goes to the members only.
    void render(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip, float clipHeight,
                float alpha, ExtruderType extruder) override;
    void renderSupport(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip,
                       float clipHeight, float alpha, ExtruderType extruder) override;
    void renderForImage() override;
    void renderSupportForImage() override;

    void setScene(SceneHost* scene) override;

    // Unions of the members' boxes, recomputed on every call; an empty group
    // has AABB::invalid.
    const zqmesh::AABB& aabb() const override;
    zqmesh::AABB allAABB() const override;
    const zqmesh::AABB& supportAABB() const override;
    zqmesh::AABB projectionAABB(const zqmesh::Matrix4& view, const double* projection,
                                const int* viewport, bool withSupports) const override;

    // The absolute setters apply new * inverse(old) to every member.
    void setInitMatrix(const zqmesh::Matrix4& m) override;
    void translate(const zqmesh::Vector3& offset, bool withSupports) override;
    void rotate(const zqmesh::Matrix3& r, const zqmesh::Vector3& centre) override;
    void scale(const zqmesh::Vector3& factors, const zqmesh::Vector3& centre) override;
    void transform(const zqmesh::Matrix4& m) override;
    void setTransformedMatrix(const zqmesh::Matrix4& m) override;
    const zqmesh::Matrix4& transformedMatrix() const override;

    void setInitExtruder(ExtruderType e) override;
    void setExtruder(ExtruderType e) override;
    void setClipPlane(float height) override;
    void setDisplayMode(DisplayMode mode) override;
    void showSteep(bool show) override;
    void setSteepSinValue(float value) override;
    void setError(const ErrorFlag& error) override;

    // Supports live on the members; the group's own list stays empty.
    std::vector<std::shared_ptr<Support>> supports() const override;
    std::vector<std::shared_ptr<Support>> allSupports() const override;
    int getAllSupportCount() const override;
    int getSupportInfo(
        std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>& out) const override;
    // Goes to the member that is the support's parent model; ignored otherwise.
    void addSupport(std::shared_ptr<Support> s) override;
    void removeSupport(std::shared_ptr<Support> s) override;
    void clearSupport() override;

    // A new group of member duplicates with the next sequence number of the name.
    std::shared_ptr<Model> duplicate() const override;

    // The first member hit in list order wins, even when a later one is nearer.
    bool pointPick(PickInfo& info, const zqmesh::Ray& ray) override;
    bool pointPickSupport(PickInfo& info, const zqmesh::Ray& ray) override;
    bool rectanglePick(const zqmesh::Vector2& p1, const zqmesh::Vector2& p2,
                       const zqmesh::Matrix4& view, const double* projection,
                       const int* viewport) override;
    bool rectanglePickSupport(std::vector<PickInfo>& out, const zqmesh::Vector2& p1,
                              const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                              const double* projection, const int* viewport) override;

    // Centre of the group's world box.
    zqmesh::Vector3 modelCenter() const override;

    // Keeps Model's axis-and-angle form visible beside the matrix override.
    using Model::rotate;

private:
    std::vector<std::shared_ptr<Model>> m_models;
};

}  // namespace graph

#endif
