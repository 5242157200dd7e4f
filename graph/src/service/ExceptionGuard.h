#ifndef GRAPH_EXCEPTIONGUARD_H
#define GRAPH_EXCEPTIONGUARD_H

#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>

#include "Log.h"

namespace graph {

// Runs `work` (returning an int result code) so that no exception leaves a
// long operation: one line in the log and the code the callers turn
// into the user's message: 2 out of memory, 3 another exception, 1 anything
// that is not a std::exception. `otherFormat` is the line of a std::exception
// of no more specific kind.
template <typename Work>
int runGuarded(Work&& work, const char* otherFormat = "Unknown Error: %s\n")
{
    try {
        return work();
    } catch (const std::bad_alloc& e) {
        zqmesh::logText("Bad Alloc: %s\n", e.what());
        return 2;
    } catch (const std::runtime_error& e) {
        zqmesh::logText("Runtime Error: %s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        zqmesh::logText(otherFormat, e.what());
        return 3;
    } catch (...) {
        zqmesh::logText("Unknown Error!\n");
        return 1;
    }
}

}  // namespace graph

#endif
