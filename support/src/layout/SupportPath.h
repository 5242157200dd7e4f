#ifndef SUPPORT_SUPPORTPATH_H
#define SUPPORT_SUPPORTPATH_H

#include <cstdint>
#include <vector>

#include "base/Vector.h"
#include "layout/SupportPoint.h"

namespace support {

// One support's centre line with its contact data, passed between the
// stages: the point placement makes one per contact (a single point), the
// planners grow it downwards.
struct SupportPath {
    std::vector<SupportPoint> points;  // top first; the first is the contact point
    zqmesh::Vector3 normal{0.0f, 0.0f, 0.0f};  // surface normal at the contact, world space
    bool topContact = true;
    bool bottomContact = false;
    int32_t modelIndex = -1;
};

} // namespace support

#endif
