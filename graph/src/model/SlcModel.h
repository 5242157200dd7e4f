#ifndef GRAPH_SLCMODEL_H
#define GRAPH_SLCMODEL_H

#include <memory>
#include <vector>

#include "GraphTypes.h"
#include "Model.h"
#include "base/AABB.h"
#include "base/Matrix4.h"
#include "base/Vector.h"

namespace graph {

class RenderSlcData;
struct AABB2f;

// The model kind of a contour-slice file: a stack of layers of closed 2D
// contours without a triangle mesh, drawn from its shared RenderSlcData and
// picked against the contours themselves. Layer k lies at minZ + k *
// layerThickness in the model's own coordinates. The box uses only the plane
// part of the transform, which is exact while the z axis stays vertical.
class SlcModel : public Model {
public:
    SlcModel();
    // Shares the source's data.
    SlcModel(const SlcModel& other);
    ~SlcModel() override;

    // The pointer must be set. The model box becomes the data's own box.
    void setData(const std::shared_ptr<RenderSlcData>& slcData);
    const std::shared_ptr<RenderSlcData>& slcData() const { return m_data; }

    void render(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip, float clipHeight,
                float alpha, ExtruderType extruder) override;
    void renderForImage() override;
    void renderSupportForImage() override;
    // The data ran out of graphics memory.
    bool isUnrenderable() const override;
    // Recomputed when stale, except while the scene is dragging.
    const zqmesh::AABB& aabb() const override;
    zqmesh::AABB projectionAABB(const zqmesh::Matrix4& view, const double* projection,
                                const int* viewport, bool withSupports) const override;
    // Shares the data; the copy gets the next sequence number of the name.
    std::shared_ptr<Model> duplicate() const override;
    bool pointPick(PickInfo& info, const zqmesh::Ray& ray) override;
    bool pointPickSupport(PickInfo& info, const zqmesh::Ray& ray) override;
    bool rectanglePick(const zqmesh::Vector2& p1, const zqmesh::Vector2& p2,
                       const zqmesh::Matrix4& view, const double* projection,
                       const int* viewport) override;
    bool rectanglePickSupport(std::vector<PickInfo>& out, const zqmesh::Vector2& p1,
                              const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                              const double* projection, const int* viewport) override;
    // Centre of the data's own box, untransformed.
    zqmesh::Vector3 modelCenter() const override;

    // World box from every contour point and the z extent of the stack.
    void calcAABB() const;

    // Helpers in the model's own coordinates.
    float layerZValue(int layer) const;
    bool isPointInPolygons(const zqmesh::Vector2& p, int layer);
    bool isIntersectLayer(const zqmesh::Ray& ray, int layer, zqmesh::Vector3& point,
                          zqmesh::Vector3& normal);
    bool isIntersectLayerAABB(const zqmesh::Vector2& rectMin, const zqmesh::Vector2& rectMax,
                              const double* modelView, const double* projection,
                              const int* viewport, const AABB2f& box, int layer);

private:
    std::shared_ptr<RenderSlcData> m_data;
};

}  // namespace graph

#endif
