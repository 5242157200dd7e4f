#ifndef SUPPORT_SLICEDATA_H
#define SUPPORT_SLICEDATA_H

#include <cstdint>
#include <vector>

#include <polyclipping/clipper.hpp>

namespace support {

// The closed cross-section contours of one model in one layer, micrometres,
// without a repeated closing point.
struct ModelData {
    int32_t id = 0;  // the model's index in the generator's input
    ClipperLib::Paths polygons;
};

// Every layer holds one entry per model, in model order, also where a model
// has no cross-section there.
struct LayerData {
    std::vector<ModelData> models;
};

// Layer i is the slab whose mid-height is (i + 0.5) times the layer height.
struct SliceData {
    std::vector<LayerData> layers;
};

} // namespace support

#endif
