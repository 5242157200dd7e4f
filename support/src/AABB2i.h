#ifndef SUPPORT_AABB2I_H
#define SUPPORT_AABB2I_H

#include <cstdint>
#include <limits>

namespace support {

// Integer footprint box in micrometres. A new box is the empty (inverted)
// box, so merging starts from it without a special case.
struct AABB2i {
    int64_t minX = std::numeric_limits<int64_t>::max();
    int64_t minY = std::numeric_limits<int64_t>::max();
    int64_t maxX = std::numeric_limits<int64_t>::min();
    int64_t maxY = std::numeric_limits<int64_t>::min();
};

} // namespace support

#endif
