// Helpers shared by the library's sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace com {
namespace detail {

// Monotonic milliseconds, for time limits that a clock change must not stretch.
int64_t mono_ms();
// C decimal integer: leading white space and sign, stops at the first non-digit.
int parse_int(const char* text);
// True when arg holds no CR, LF or NUL, so it cannot end a command line early.
bool line_safe(const std::string& arg);
uint32_t crc32_update(const uint32_t* table, uint32_t crc, const char* data, size_t n);

} // namespace detail
} // namespace com
