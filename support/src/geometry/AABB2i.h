#ifndef SUPPORT_AABB2I_H
#define SUPPORT_AABB2I_H

#include <algorithm>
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

    bool isEmpty() const { return minX > maxX || minY > maxY; }
    void merge(const AABB2i& o)
    {
        minX = std::min(minX, o.minX);
        minY = std::min(minY, o.minY);
        maxX = std::max(maxX, o.maxX);
        maxY = std::max(maxY, o.maxY);
    }
    void merge(int64_t x, int64_t y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // Bounds inclusive.
    bool contains(int64_t x, int64_t y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
    // Closed intervals on both axes: touching boxes overlap.
    bool overlaps(const AABB2i& o) const
    {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

} // namespace support

#endif
