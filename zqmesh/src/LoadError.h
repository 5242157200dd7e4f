#ifndef ZQMESH_LOADERROR_H
#define ZQMESH_LOADERROR_H

#include <string>

namespace zqmesh {

// Why a mesh reader refused a file, in words its user can act on ("line 12: 'nan' is not a
// number"). Kept per thread, as lastReplaceError is: the window and the tools that show it
// stand layers above the reader.

// The reason of the last refusal of this thread since the last reset; empty when none was
// given (most failures, an unreadable file say, have no reason of their own).
std::string lastLoadError();
void resetLoadError();

// For the readers: logs the reason as one line and keeps it for lastLoadError.
void refuseLoad(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace zqmesh

#endif
