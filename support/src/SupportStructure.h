#ifndef SUPPORT_SUPPORTSTRUCTURE_H
#define SUPPORT_SUPPORTSTRUCTURE_H

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/Matrix4.h"
#include "base/Vector.h"

namespace zqmesh {
class Mesh;
}

namespace support {

// One generated support. The scene reads the kind byte and the two contact
// flags as the first three bytes, so they stay first and in this order.
// Children are branches joining from above; the links only point downward in
// the tree (parent to child), so shared ownership forms no cycle.
struct SupportStructure {
    uint8_t kind = 0;            // 1: an upward hand-placed line that reached no model
    bool topContact = false;     // the top end touches the model
    bool bottomContact = false;  // the bottom end carries a contact shape
    std::vector<zqmesh::Vector3> points;  // centre line, world mm, top first
    // Shared template shapes, each with the matrix that places it in the world.
    std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> pieces;
    std::vector<std::shared_ptr<SupportStructure>> children;
};

// The name the render-piece operations use for the same record.
typedef SupportStructure SupportData;

} // namespace support

#endif
