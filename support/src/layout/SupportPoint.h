#ifndef SUPPORT_SUPPORTPOINT_H
#define SUPPORT_SUPPORTPOINT_H

#include <cstdint>

#include <polyclipping/clipper.hpp>

namespace support {

// A point of a support's centre line: micrometres and a layer index (its
// height is layer times the layer height). Serves wherever a Clipper point does.
struct SupportPoint : ClipperLib::IntPoint {
    int32_t layer = 0;

    SupportPoint() : ClipperLib::IntPoint(0, 0) {}
    SupportPoint(ClipperLib::cInt x, ClipperLib::cInt y, int32_t l) : ClipperLib::IntPoint(x, y), layer(l) {}
    SupportPoint(const ClipperLib::IntPoint& p, int32_t l) : ClipperLib::IntPoint(p), layer(l) {}

    bool operator==(const SupportPoint& o) const { return X == o.X && Y == o.Y && layer == o.layer; }
    bool operator!=(const SupportPoint& o) const { return !(*this == o); }
};

} // namespace support

#endif
