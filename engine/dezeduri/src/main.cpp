// The slicing engine executable: all the work is in the dezeduri_core library.
#include <csignal>
#include <string>
#include <vector>

#include "Engine.h"
#include "Log.h"

int main(int argc, char** argv)
{
    // A driver that stops reading progress must not kill the slice: writes to a closed pipe
    // fail instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Standard error carries the engine's one line on a failure, which says what failed:
    // the mesh library's own lines are dropped.
    zqmesh::setLogSink({[](void*, const char*) {}, nullptr});
    std::vector<std::string> args(argv + 1, argv + argc);
    return dezeduri::runEngine(args, stdout, stderr);
}
