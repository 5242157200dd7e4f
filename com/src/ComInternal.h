// Helpers shared by the library's sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace com {
namespace detail {

// Monotonic milliseconds, for time limits that a clock change must not stretch.
int64_t mono_ms();
// Waits until fd is readable (or writable) within timeout ms (<= 0: without limit):
// 1 ready (errors and hang-ups too: the call that follows reports them), 0 timed out,
// -1 poll failed or fd is not open.
int wait_fd(int fd, bool write, int timeout);
// C decimal integer: leading white space and sign, stops at the first non-digit (no
// digits read as 0). False, and `value` 0, when the number does not fit an int: a reply
// field out of its range is a malformed reply, never a wrapped-around value.
bool parse_int(const char* text, int& value);
// True when arg holds no CR, LF or NUL, so it cannot end a command line early.
bool line_safe(const std::string& arg);
uint32_t crc32_update(const uint32_t* table, uint32_t crc, const char* data, size_t n);

} // namespace detail
} // namespace com
