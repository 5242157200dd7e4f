#ifndef ZQREPAIR_RAY_H
#define ZQREPAIR_RAY_H

#include "Vector3.h"

namespace zqrepair {

// An origin and a direction (not necessarily unit length).
struct Ray {
    Vector3 origin;
    Vector3 direction;
    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d) {}
    Vector3 getPoint(float t) const { return origin + direction * t; }
};

} // namespace zqrepair

#endif
