#include "Parallel.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace dezeduri {

namespace {

// Set while a thread runs a loop's body: a loop started from inside one runs inline.
thread_local bool t_inLoop = false;

// Workers made once and reused: a slice runs many short loops, and starting threads for
// each of them would cost more than the small ones take.
class Pool {
public:
    static Pool& instance()
    {
        static Pool pool;
        return pool;
    }

    // Runs fn(i) for i in [0, count) on the calling thread and up to `helpers` workers.
    void run(size_t count, unsigned helpers, const std::function<void(size_t)>& fn)
    {
        std::unique_lock<std::mutex> job(m_jobMutex);  // one loop at a time
        grow(helpers);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_fn = &fn;
            m_count = count;
            m_next = 0;
            m_failed = false;
            m_error = nullptr;
            m_wanted = helpers;
            m_active = 0;
            ++m_generation;
        }
        m_wake.notify_all();
        work();
        std::unique_lock<std::mutex> lock(m_mutex);
        // Every helper that joined this loop has left it before it ends.
        m_done.wait(lock, [&] { return m_active == 0 && m_wanted == 0; });
        m_fn = nullptr;
        if (m_error) std::rethrow_exception(m_error);
    }

private:
    Pool() = default;
    ~Pool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }

    void grow(unsigned helpers)
    {
        while (m_threads.size() < helpers) m_threads.emplace_back([this] { helper(); });
    }

    void work()
    {
        struct Mark {
            Mark() { t_inLoop = true; }
            ~Mark() { t_inLoop = false; }
        } mark;
        for (;;) {
            const size_t i = m_next.fetch_add(1);
            if (i >= m_count || m_failed.load()) return;
            try {
                (*m_fn)(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_error) m_error = std::current_exception();
                m_failed = true;
                return;
            }
        }
    }

    void helper()
    {
        unsigned long seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || (m_generation != seen && m_wanted > 0); });
                if (m_stop) return;
                seen = m_generation;
                --m_wanted;
                ++m_active;
            }
            work();
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                --m_active;
            }
            m_done.notify_all();
        }
    }

    std::mutex m_jobMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(size_t)>* m_fn = nullptr;
    size_t m_count = 0;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_failed{false};
    std::exception_ptr m_error;
    unsigned m_wanted = 0;  // helpers still to join the current loop
    unsigned m_active = 0;  // helpers inside it
    unsigned long m_generation = 0;
    bool m_stop = false;
};

} // namespace

void parallelFor(size_t count, unsigned threads, const std::function<void(size_t)>& fn)
{
    if (count == 0) return;
    if (threads <= 1 || count == 1 || t_inLoop) {
        for (size_t i = 0; i < count; ++i) fn(i);
        return;
    }
    const unsigned helpers = static_cast<unsigned>(std::min<size_t>(threads, count)) - 1;
    Pool::instance().run(count, helpers, fn);
}

unsigned defaultThreadCount()
{
    if (const char* env = std::getenv("DEZEDURI_THREADS")) {
        char* end = nullptr;
        const long v = std::strtol(env, &end, 10);
        if (end != env && *end == '\0' && v > 0 && v <= 1024) return static_cast<unsigned>(v);
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : hw;
}

} // namespace dezeduri
