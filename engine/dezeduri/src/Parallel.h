#ifndef DEZEDURI_PARALLEL_H
#define DEZEDURI_PARALLEL_H

#include <cstddef>
#include <functional>

namespace dezeduri {

// Runs fn(i) for every i in [0, count) on `threads` threads (1 runs inline). Work is handed
// out index by index, so the result must not depend on which thread ran which index. The
// first exception thrown by any call is rethrown here once all threads have stopped; the
// other indices may or may not have run.
void parallelFor(size_t count, unsigned threads, const std::function<void(size_t)>& fn);

// The thread count: DEZEDURI_THREADS when it holds a positive number, else the number of
// cores.
unsigned defaultThreadCount();

} // namespace dezeduri

#endif
