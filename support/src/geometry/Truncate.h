#ifndef SUPPORT_TRUNCATE_H
#define SUPPORT_TRUNCATE_H

#include <cstdint>
#include <limits>

namespace support {

// Truncation toward zero that stays defined for any input: values beyond the
// target type saturate and NaN gives 0. The entry points refuse non-finite
// parameters; this keeps absurd but finite sizes from undefined conversions.
inline int32_t truncToInt32(double v)
{
    if (!(v > -2147483648.0))
        return v != v ? 0 : std::numeric_limits<int32_t>::min();
    if (!(v < 2147483647.0))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// Both precisions share the bounds (9.2e18 is exact in double and rounds alike to float).
template <typename F>
inline int64_t truncToInt64Of(F v)
{
    constexpr F bound = static_cast<F>(9.2e18);
    if (!(v > -bound))
        return v != v ? 0 : std::numeric_limits<int64_t>::min();
    if (!(v < bound))
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(v);
}

inline int64_t truncToInt64(double v) { return truncToInt64Of(v); }

// The same in single precision, for the path planner's floats.
inline int64_t truncInt64(float v) { return truncToInt64Of(v); }

} // namespace support

#endif
