#ifndef SUPPORT_INTPOINTOPS_H
#define SUPPORT_INTPOINTOPS_H

#include <cmath>
#include <cstdint>

#include <polyclipping/clipper.hpp>

// Arithmetic on Clipper's integer points. Scaling goes through double and
// truncates toward zero; division multiplies by the reciprocal (so (49, 98) / 49
// is (0, 1)), which is what the callers' point placement was tuned on.
namespace support {

inline ClipperLib::IntPoint operator-(const ClipperLib::IntPoint& a)
{
    return ClipperLib::IntPoint(-a.X, -a.Y);
}
inline ClipperLib::IntPoint operator+(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b)
{
    return ClipperLib::IntPoint(a.X + b.X, a.Y + b.Y);
}
inline ClipperLib::IntPoint operator-(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b)
{
    return ClipperLib::IntPoint(a.X - b.X, a.Y - b.Y);
}
inline ClipperLib::IntPoint operator*(const ClipperLib::IntPoint& a, double d)
{
    return ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(static_cast<double>(a.X) * d),
                                static_cast<ClipperLib::cInt>(static_cast<double>(a.Y) * d));
}
inline ClipperLib::IntPoint operator/(const ClipperLib::IntPoint& a, double d)
{
    return a * (1.0 / d);
}
inline ClipperLib::IntPoint& operator+=(ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b)
{
    return a = a + b;
}
inline ClipperLib::IntPoint& operator-=(ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b)
{
    return a = a - b;
}
inline ClipperLib::IntPoint& operator*=(ClipperLib::IntPoint& a, double d)
{
    return a = a * d;
}
inline ClipperLib::IntPoint& operator/=(ClipperLib::IntPoint& a, double d)
{
    return a = a / d;
}
// Squared distance, exact in 64 bits for the coordinates the library uses.
inline int64_t dist2(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b)
{
    const int64_t dx = a.X - b.X, dy = a.Y - b.Y;
    return dx * dx + dy * dy;
}
// By X, then by Y.
inline bool operator<(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b)
{
    return a.X < b.X || (a.X == b.X && a.Y < b.Y);
}

} // namespace support

#endif
