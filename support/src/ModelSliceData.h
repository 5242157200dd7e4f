#ifndef SUPPORT_MODELSLICEDATA_H
#define SUPPORT_MODELSLICEDATA_H

#include <cstdint>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "AABB2i.h"
#include "ModelInfo.h"
#include "SliceData.h"

namespace support {

// One closed contour with its box, so point tests can reject by box first.
struct PathRing {
    AABB2i box;
    ClipperLib::Path path;
};

// Ring 0 is the outer contour, the following rings are its holes.
typedef std::vector<PathRing> PathPolygon;

// The cross-sections of one model in one layer, prepared for point tests.
struct ModelPathPolygons {
    int32_t id = 0;
    AABB2i box;  // union of the ring-0 boxes
    std::vector<PathPolygon> polygons;
};

// The library's one layer slice cache (Singleton<ModelSliceData>): the slices
// of the models last handed to the generator and the point-test tables
// derived from them. Kept between calls so that interactive support editing
// does not re-slice on every click.
class ModelSliceData {
public:
    ModelSliceData() = default;

    // Releases the slices, both polygon tables, the layer boxes and the cached
    // model entries. The layer height, the clearances and the input box stay,
    // so the next slicing of any model re-slices.
    void clear();

    float m_layerHeight = 0.0f;        // mm, of the cached slices
    int64_t m_expandDistance = 0;      // um, clearance above the base layers
    int64_t m_baseExpandDistance = 0;  // um, clearance in the base layers
    int32_t m_baseLayerCount = 1;
    SliceData m_sliceData;
    std::vector<AABB2i> m_layerBoxes;  // per layer: union of the exact model boxes
    ModelInfo m_modelInfo;             // the input last sliced; keeps its meshes alive
    std::vector<std::vector<ModelPathPolygons>> m_modelPolygons;     // per layer, per model
    std::vector<std::vector<ModelPathPolygons>> m_expandedPolygons;  // the same, grown by the clearance
};

} // namespace support

#endif
