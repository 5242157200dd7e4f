#ifndef SUPPORT_SLCDUVIRE_H
#define SUPPORT_SLCDUVIRE_H

#include <cstdint>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "ModelInfo.h"
#include "base/Matrix4.h"
#include "base/Vector.h"
#include "slice/SliceData.h"

namespace support {

// Maps the contour layers of a contour-slice model onto the support layers.
class SlcDuvire {
public:
    // Appends the model's entry (id `modelIndex`) to every layer of out,
    // growing out to the model's top. A model that gives no layer (its top
    // below half a layer, or a thickness or z scale that is zero or not
    // finite) still gets an empty entry in every existing layer, so later
    // models keep their own ids.
    void doSlice(const SlcInfo& info, float layerHeight, int32_t modelIndex, SliceData& out);
    // One path per contour that has points, its repeated closing point dropped.
    void convertPolys(const std::vector<std::vector<zqmesh::Vector2>>& contours, const zqmesh::Matrix4& matrix,
                      ClipperLib::Paths& paths);
};

} // namespace support

#endif
