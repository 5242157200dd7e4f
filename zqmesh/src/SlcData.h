#ifndef ZQMESH_SLCDATA_H
#define ZQMESH_SLCDATA_H

#include <string>
#include <vector>

#include "base/Vector.h"

namespace zqmesh {

// A contour-slice model: layer k lies at minZ + k * layerThickness (millimetres);
// each layer is a list of closed contours, each contour its points in file order.
struct slc_data_t {
    float minZ = 0.0f;
    float layerThickness = 0.0f;
    std::string name;
    std::vector<std::vector<std::vector<Vector2>>> layers;
};

} // namespace zqmesh

#endif
