#ifndef SUPPORT_PARALLEL_H
#define SUPPORT_PARALLEL_H

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace support {

// Threads the generator's per-layer stages use: 0 (the default) is one per core.
// Every stage gives the same result on any number of threads: each index writes
// only its own outputs, and lists are joined in index order.
void setWorkerThreads(int threads);
int workerThreads();

// Runs body(i) for every i in [0, count), each once, spread over the worker
// threads; the calling thread takes part. progress(done) runs on the calling
// thread only, once for every count from 1 to `count` in order, as on one thread. The first exception
// of any body stops the others from taking new indexes and is rethrown here once
// every thread has ended: no exception leaves a worker.
template <typename Body, typename Progress>
void parallelFor(size_t count, Body&& body, Progress&& progress)
{
    const size_t threads = std::min<size_t>(static_cast<size_t>(workerThreads()), count);
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i) {
            body(i);
            progress(i + 1);
        }
        return;
    }
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorMutex;
    auto work = [&]() {
        for (;;) {
            if (failed.load(std::memory_order_relaxed)) return;
            const size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) return;
            try {
                body(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(errorMutex);
                if (!error) error = std::current_exception();
                failed.store(true, std::memory_order_relaxed);
                return;
            }
            done.fetch_add(1, std::memory_order_release);
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    try {
        for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    } catch (...) {
        // Fewer threads than asked: the ones started and this one do the work.
    }
    size_t reported = 0;
    try {
        for (;;) {
            if (failed.load(std::memory_order_relaxed)) break;
            const size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) break;
            body(i);
            const size_t now = done.fetch_add(1, std::memory_order_acq_rel) + 1;
            while (reported < now) progress(++reported);
        }
    } catch (...) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (!error) error = std::current_exception();
        failed.store(true, std::memory_order_relaxed);
    }
    for (std::thread& t : pool) t.join();
    if (error) std::rethrow_exception(error);
    while (reported < count) progress(++reported);
}

template <typename Body>
void parallelFor(size_t count, Body&& body)
{
    parallelFor(count, std::forward<Body>(body), [](size_t) {});
}

}  // namespace support

#endif
