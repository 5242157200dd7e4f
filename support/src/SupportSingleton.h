#ifndef SUPPORT_SUPPORTSINGLETON_H
#define SUPPORT_SUPPORTSINGLETON_H

#include "base/Singleton.h"

namespace support {

// The support library's process-wide single instances (the slice cache and the
// template shape cache): made on first use, never destroyed.
using zqmesh::Singleton;

}  // namespace support

#endif
