#ifndef SUPPORT_PROGRESSREPORT_H
#define SUPPORT_PROGRESSREPORT_H

#include "base/Progress.h"

namespace support {

// One report to the caller's callback, which may be null.
inline void report(zqmesh::ProgressCallback callback, void* userData, int percent)
{
    if (callback)
        callback(percent, userData);
}

} // namespace support

#endif
