/*
 * One mutex guards the pending flag and both images. give notifies the condition variable after it
 * releases the lock, so waitGiven wakes at once instead of at its next 10 ms look.
 */
#include "Thumbnails.h"

#include <algorithm>
#include <chrono>

namespace engine {

Thumbnails::Thumbnails(const QImage* small, const QImage* large)
{
    give(small, large);
}

void Thumbnails::promise()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending = true;
    m_small = QImage();
    m_large = QImage();
}

void Thumbnails::give(const QImage* small, const QImage* large)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_small = small ? *small : QImage();
        m_large = large ? *large : QImage();
        m_pending = false;
    }
    m_givenChanged.notify_all();
}

bool Thumbnails::given() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_pending;
}

bool Thumbnails::waitGiven(const std::atomic<bool>& stop, int waitMs) const
{
    // The stop flag is raised without this lock: looked at every few
    // milliseconds rather than waited on.
    constexpr auto kLook = std::chrono::milliseconds(10);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_pending && !stop) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            break;
        // With waitMs 25 and no give, the waits last 10, 10 and 5 ms, and then the deadline check
        // breaks out.
        m_givenChanged.wait_for(lock, std::min<std::chrono::steady_clock::duration>(kLook, end - now));
    }
    // Read again instead of assumed: ending on the stop or the deadline returns false only when
    // nothing was given.
    return !m_pending;
}

void Thumbnails::take(QImage& small, QImage& large) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    small = m_small;
    large = m_large;
}

} // namespace engine
