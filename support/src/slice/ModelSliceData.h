#ifndef SUPPORT_MODELSLICEDATA_H
#define SUPPORT_MODELSLICEDATA_H

#include <cstdint>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "ModelInfo.h"
#include "SupportParam.h"
#include "base/Progress.h"
#include "geometry/AABB2i.h"
#include "layout/SupportPath.h"
#include "slice/PathPolygon.h"
#include "slice/SliceData.h"

namespace support {

// The library's one layer slice cache (Singleton<ModelSliceData>): the slices
// of the models last handed to the generator and the point-test tables
// derived from them. Kept between calls so that interactive support editing
// does not re-slice on every click.
class ModelSliceData {
public:
    ModelSliceData() = default;

    // Makes the cache hold the slices of `info` at the parameters' layer
    // height (re-slicing only when the models, their matrices or the height
    // changed) and the point-test tables for the parameters' clearances.
    void sliceModel(const ModelInfo& info, const SupportParam& param, zqmesh::ProgressCallback callback,
                    void* userData, int start, int end);

    // Releases the slices, both polygon tables, the layer boxes and the cached
    // model entries. The layer height, the clearances and the input box stay,
    // so the next slicing of any model re-slices.
    void clear();

    // Is the point inside a model of that layer (the clearance-grown
    // cross-sections when `expanded`)? On success `id` is that model's id.
    // A layer outside the cache is reported and answered false.
    bool isPointInPolygon(const ClipperLib::IntPoint& p, int32_t layer, bool expanded, int32_t& id) const;
    // The same against the layer's cross-sections grown by `distance` mm.
    bool isPointInPolygon(const ClipperLib::IntPoint& p, int32_t layer, float distance, int32_t& id) const;
    // A point on the outer boundary is inside, one on a hole's boundary outside.
    static bool isPointInPolygon(const ClipperLib::IntPoint& p, const PathPolygon& polygon);

    // The layer's box grown by margin on every side; outside the layers, and
    // for a layer without model, the empty box.
    AABB2i layerAABB(int32_t layer, int64_t margin) const;

    void optimizeData();
    static void updatePathPolygons(const ClipperLib::Paths& paths, std::vector<PathPolygon>& out);
    static void updateAABB(const std::vector<PathPolygon>& polygons, AABB2i& box);
    // Stores the clearances the parameters call for; true when any changed.
    bool needOptimize(const SupportParam& param);

    int32_t layerCount() const { return static_cast<int32_t>(m_sliceData.layers.size()); }

    // The support points last placed on these slices are kept with the
    // parameters and model boxes they were placed for: placing them costs far
    // more than slicing, and the same request places the same points. Gone
    // with the slices.
    bool findPoints(const SupportParam& param, const std::vector<zqmesh::AABB>& boxes,
                    std::vector<SupportPath>& points) const;
    void keepPoints(const SupportParam& param, const std::vector<zqmesh::AABB>& boxes,
                    const std::vector<SupportPath>& points);

    float m_layerHeight = 0.0f;        // mm, of the cached slices
    int64_t m_expandDistance = 0;      // um, clearance above the base layers
    int64_t m_baseExpandDistance = 0;  // um, clearance in the base layers
    int32_t m_baseLayerCount = 1;
    SliceData m_sliceData;
    std::vector<AABB2i> m_layerBoxes;  // per layer: union of the exact model boxes
    ModelInfo m_modelInfo;             // the input last sliced; keeps its meshes alive
    std::vector<std::vector<ModelPathPolygons>> m_modelPolygons;     // per layer, per model
    std::vector<std::vector<ModelPathPolygons>> m_expandedPolygons;  // the same, grown by the clearance

private:
    bool m_pointsKept = false;
    SupportParam m_pointsParam;
    std::vector<zqmesh::AABB> m_pointsBoxes;
    std::vector<SupportPath> m_points;

    bool sameModels(const ModelInfo& info, float layerHeight) const;
};

} // namespace support

#endif
