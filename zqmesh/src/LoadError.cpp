#include "LoadError.h"

#include <cstdarg>
#include <cstdio>

#include "Log.h"

namespace zqmesh {

namespace {

// A reason is one short line; a longer one is cut, never allocated for.
thread_local char t_reason[256] = "";

} // namespace

std::string lastLoadError()
{
    return t_reason;
}

void resetLoadError()
{
    t_reason[0] = '\0';
}

void refuseLoad(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(t_reason, sizeof t_reason, format, args);
    va_end(args);
    logText("%s\n", t_reason);
}

} // namespace zqmesh
