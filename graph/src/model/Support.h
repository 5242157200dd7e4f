#ifndef GRAPH_SUPPORT_H
#define GRAPH_SUPPORT_H

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "GraphTypes.h"
#include "Object.h"
#include "RenderMesh.h"
#include "base/AABB.h"
#include "base/Matrix4.h"
#include "base/Vector.h"

namespace zqmesh {
class Mesh;
}

namespace support {
struct SupportStructure;
struct SupportParam;
}  // namespace support

namespace graph {

class Model;

// One support structure standing on a model. It is drawn from render pieces:
// shared template meshes of the support library, each placed by its own
// matrix, so thousands of pieces share a few meshes and their display lists.
// Supports form trees: a support owns its children (the branches of a tree
// support); children point back to their parent support and to the model.
//
// Ownership runs downwards only: the model owns its top-level supports, a
// support owns its children. The links back up (to the model, to the parent
// support) do not own, so a model dropped by everyone takes its supports,
// their branches and their meshes with it.
class Support : public Object {
public:
    // The generation parameters kept for project files; the project reader
    // turns them back into generator parameters to rebuild the pieces.
    struct Param {
        uint32_t type = 0;       // support::SupportType: 0 tree, 1 line, 2 pillar
        float postSize = 0.0f;   // post or pillar diameter, mm
        float tipSize = 0.0f;    // mm
        float baseSize = 0.0f;   // base diameter, mm
        float ballSize = -1.0f;  // contact sphere diameter, mm; -1 without spheres
    };

    // One piece: a shared mesh and its placement inside the support. The piece
    // is drawn at transform() * matrix.
    struct RenderMeshInfo {
        RenderMesh renderMesh;
        zqmesh::Matrix4 matrix;
    };

    typedef std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> MeshList;

    Support();
    Support(const support::SupportStructure& structure, const Param& param);
    Support(const support::SupportStructure& structure, const support::SupportParam& param);
    // A fresh scene object over the same pieces, box, placement and model:
    // no parent support, no children, default object state.
    Support(const Support& other);
    Support& operator=(const Support&) = delete;
    ~Support() override;

    static Param toParam(const support::SupportParam& param);

    void setData(const support::SupportStructure& structure, const Param& param);
    void setData(const support::SupportStructure& structure, const support::SupportParam& param);
    // Own pieces with their world matrices, in piece order.
    MeshList getMeshInfo() const;
    // This support's pieces, then each child's nested list in order.
    MeshList getNestMeshList() const;
    // Assigns every field, object state included; children, pieces and links
    // are shared, not duplicated.
    void copyFrom(const std::shared_ptr<Support>& other);

    // Drawing; the view's OpenGL context must be current.
    void render(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip, float clipHeight,
                float alpha, ExtruderType extruder);
    void beginRender(ModelRenderMode mode);
    void endRender();
    Color getSupportColor(ModelRenderMode mode, ExtruderType extruder) const;
    void renderForImage();

    // Nearest hit over this support and all its descendants; `ownHit` tells
    // whether one of this support's own pieces was accepted.
    bool pointPick(PickInfo& info, bool& ownHit, const zqmesh::Ray& ray);
    // Hit test of one piece; point, normal and triangle in world coordinates.
    bool pointPick(PickInfo& info, const zqmesh::Ray& ray, const RenderMeshInfo& piece);
    bool rectanglePick(std::vector<PickInfo>& out, bool& ownHit, const zqmesh::Vector2& p1,
                       const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                       const double* projection, const int* viewport);
    // Over a list of sibling supports (a model's own, a support's children):
    // the nearest hit closer than info.distance, with info.support set when
    // one of that support's own pieces was hit.
    static bool pointPickNearest(const std::vector<std::shared_ptr<Support>>& supports,
                                 PickInfo& info, const zqmesh::Ray& ray);
    // Appends each support of the list hit as a whole, or else its picked descendants.
    static void rectanglePickEach(const std::vector<std::shared_ptr<Support>>& supports,
                                  std::vector<PickInfo>& out, const zqmesh::Vector2& p1,
                                  const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                                  const double* projection, const int* viewport);

    // Tree.
    void setParentModel(std::shared_ptr<Model> model, bool recursive);
    std::shared_ptr<Model> parentModel() const;
    // The name the model editing code reaches the owner by; same as parentModel().
    std::shared_ptr<Model> getParentModel() const { return parentModel(); }
    void setParentSupport(const std::shared_ptr<Support>& parent);
    std::shared_ptr<Support> parentSupport() const;
    void addChild(const std::shared_ptr<Support>& child);
    void removeChild(const std::shared_ptr<Support>& child);
    void clearChildren();
    // True when `support` is anywhere below this one.
    bool hasChild(const std::shared_ptr<Support>& support) const;
    const std::vector<std::shared_ptr<Support>>& children() const;
    // Direct children first, then each child's descendants in order.
    std::vector<std::shared_ptr<Support>> nestChildren() const;
    int getNestChildCount() const;
    // Marks the path up to the top-level support dirty and tells the model.
    void supportChanged();
    // Deep copy of the subtree onto a copied model.
    std::shared_ptr<Support> duplicate(std::shared_ptr<Model> model,
                                       const std::shared_ptr<Support>& parent) const;

    // Geometry. The boxes cover the own pieces only: the model merges the
    // boxes of a whole tree without counting a piece twice.
    const zqmesh::AABB& getAABB() const;
    void updateAABB() const;
    zqmesh::AABB getProjectionAABB(const zqmesh::Matrix4& view, const double* projection,
                                   const int* viewport) const;
    // Moves the support and all its descendants: M is applied after the
    // current placement.
    void translate(const zqmesh::Vector3& offset);
    void translate(const zqmesh::Matrix4& m);

    uint8_t kind() const { return m_kind; }
    bool isTopOnModel() const { return m_topOnModel; }
    bool isBottomOnModel() const { return m_bottomOnModel; }
    const std::vector<zqmesh::Vector3>& points() const { return m_points; }
    const Param& param() const { return m_param; }
    const std::vector<RenderMeshInfo>& renderMeshes() const { return m_renderMeshes; }
    const zqmesh::Matrix4& transform() const { return m_transform; }

    // Object operations that reach the whole subtree.
    void resetStatus(int status) override;
    void setStatus(RenderStatus bits) override;
    void unsetStatus(RenderStatus bits) override;
    void clearDirtyFlag() override;
    void enableHighlight(bool enable) override;

private:
    zqmesh::Matrix4 worldMatrix(const RenderMeshInfo& piece) const;

    mutable bool m_aabbDirty = false;
    mutable zqmesh::AABB m_aabb;
    std::weak_ptr<Model> m_parentModel;
    std::weak_ptr<Support> m_parentSupport;
    uint8_t m_kind = 0;
    bool m_topOnModel = false;
    bool m_bottomOnModel = false;
    std::vector<zqmesh::Vector3> m_points;
    Param m_param;
    std::vector<RenderMeshInfo> m_renderMeshes;
    zqmesh::Matrix4 m_transform;
    std::vector<std::shared_ptr<Support>> m_children;
};

}  // namespace graph

#endif
