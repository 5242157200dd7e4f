/*
 * Keeps the requested worker count in one process-wide atomic, so any thread may set or read it.
 */
#include "Parallel.h"

namespace support {

namespace {

std::atomic<int> g_workerThreads{0};

}  // namespace

void setWorkerThreads(int threads) { g_workerThreads.store(threads < 0 ? 0 : threads); }

int workerThreads()
{
    const int asked = g_workerThreads.load();
    if (asked > 0) return asked;
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may report 0 when it cannot tell, so one thread is used then.
    return cores == 0 ? 1 : static_cast<int>(cores);
}

}  // namespace support
