/*
 * Holds the Vector3 members that need the math library: length, and normalisation with snapping of
 * near-zero components.
 */
#include "Vector3.h"

#include <cmath>

namespace zqrepair {

const Vector3 Vector3::ZERO(0.0f, 0.0f, 0.0f);

float Vector3::length() const { return std::sqrt(x * x + y * y + z * z); }

float Vector3::normalise()
{
    const float len = std::sqrt(x * x + y * y + z * z);
    if (len > 0.0f) {
        const float inv = 1.0f / len;
        x *= inv;
        y *= inv;
        z *= inv;
    }
    // Snapping also runs on a zero vector, where it changes nothing.
    if (std::fabs(x) <= 1e-4f) x = 0.0f;
    if (std::fabs(y) <= 1e-4f) y = 0.0f;
    if (std::fabs(z) <= 1e-4f) z = 0.0f;
    return len;
}

} // namespace zqrepair
