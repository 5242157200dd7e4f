#ifndef SUPPORT_SOURCENAME_H
#define SUPPORT_SOURCENAME_H

#include <cstring>

namespace support {

// The file name of a path such as __FILE__, for the library's console messages.
inline const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace support

#endif
