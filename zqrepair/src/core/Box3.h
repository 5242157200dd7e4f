#ifndef ZQREPAIR_BOX3_H
#define ZQREPAIR_BOX3_H

#include "Vector3.h"

namespace zqrepair {

// The box of the intersection tests and the self-intersection grid: empty by default
// (minimum above maximum); adding a point to an empty box makes it that point.
struct Box3 {
    Vector3 min{1.0f, 1.0f, 1.0f};
    Vector3 max{-1.0f, -1.0f, -1.0f};

    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void add(const Vector3& p)
    {
        if (isEmpty()) {
            min = p;
            max = p;
            return;
        }
        for (int i = 0; i < 3; ++i) {
            if (p[i] < min[i]) min[i] = p[i];
            if (p[i] > max[i]) max[i] = p[i];
        }
    }
    void add(const Box3& b)
    {
        if (b.isEmpty()) return;
        add(b.min);
        add(b.max);
    }
    // Closed ranges overlap on all three axes (touching counts).
    bool overlaps(const Box3& b) const
    {
        for (int i = 0; i < 3; ++i)
            if (!(min[i] <= b.max[i] && b.min[i] <= max[i])) return false;
        return true;
    }
};

} // namespace zqrepair

#endif
