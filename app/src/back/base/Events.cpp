/*
 * Implements two booleans shared between threads under a read-write lock. Setters change the value
 * under the write lock and wake the matching condition. Waiters block in waitUntil under the read
 * lock until the value matches or a deadline, fixed at the start of the wait, passes.
 */
#include "back/base/Events.h"

#include <QDeadlineTimer>

#include <limits>

namespace {

QDeadlineTimer deadlineOf(unsigned long ms)
{
    if (ms == std::numeric_limits<unsigned long>::max())
        return QDeadlineTimer(QDeadlineTimer::Forever);
    return QDeadlineTimer(qint64(ms));
}

// Waits under the read lock until value == wanted or the deadline passes.
bool waitUntil(QReadWriteLock& lock, QWaitCondition& condition, const bool& value, bool wanted,
               unsigned long ms)
{
    // Computed once, so waiting again after a stale wake spends only the time left, not a fresh
    // period.
    const QDeadlineTimer deadline = deadlineOf(ms);
    QReadLocker locker(&lock);
    while (value != wanted) {
        // A timed-out wait still succeeds when the value matched as it timed out.
        if (!condition.wait(&lock, deadline) && value != wanted)
            return false;
    }
    return true;
}

}  // namespace

DblEvent::DblEvent(bool value) : m_value(value) {}

bool DblEvent::get() const
{
    QReadLocker locker(&m_lock);
    return m_value;
}

void DblEvent::set(bool value)
{
    QWriteLocker locker(&m_lock);
    if (value == m_value)
        return;
    m_value = value;
    (value ? m_becameTrue : m_becameFalse).wakeAll();
}

bool DblEvent::waitTrue(unsigned long ms)
{
    return waitUntil(m_lock, m_becameTrue, m_value, true, ms);
}

bool DblEvent::waitFlse(unsigned long ms)
{
    return waitUntil(m_lock, m_becameFalse, m_value, false, ms);
}

WaitEvent::WaitEvent(bool value) : m_value(value) {}

bool WaitEvent::get() const
{
    QReadLocker locker(&m_lock);
    return m_value;
}

void WaitEvent::set(bool value)
{
    QWriteLocker locker(&m_lock);
    if (value == m_value)
        return;
    m_value = value;
    // Setting false wakes nobody, since waiters of this type only wait for true.
    if (value)
        m_becameTrue.wakeAll();
}

bool WaitEvent::waitTrue(unsigned long ms)
{
    return waitUntil(m_lock, m_becameTrue, m_value, true, ms);
}
