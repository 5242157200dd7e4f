#ifndef APP_EVENTS_H
#define APP_EVENTS_H

#include <QReadWriteLock>
#include <QWaitCondition>

// Hand-over primitives between threads. A wait ends when the awaited value
// holds or its time is up; being woken alone proves nothing (a wake can be
// stale: the value may have changed back before the waiter runs), so every
// wait re-checks the value and goes on waiting for the rest of its time.
// The largest unsigned long means no time limit.

struct EventTestAccess;

// A boolean with one condition woken when it becomes true and one when it
// becomes false.
class DblEvent {
public:
    explicit DblEvent(bool value);
    DblEvent(const DblEvent&) = delete;
    DblEvent& operator=(const DblEvent&) = delete;

    bool get() const;
    // Wakes the waiters of the new value only when the value changes.
    void set(bool value);
    // Return whether the value held when they ended.
    bool waitTrue(unsigned long ms);
    bool waitFlse(unsigned long ms);

private:
    friend struct EventTestAccess;
    bool waitFor(bool value, unsigned long ms);

    mutable QReadWriteLock m_lock;
    QWaitCondition m_becameTrue;
    QWaitCondition m_becameFalse;
    bool m_value;
};

// A boolean whose one condition is woken when it becomes true.
class WaitEvent {
public:
    explicit WaitEvent(bool value);
    WaitEvent(const WaitEvent&) = delete;
    WaitEvent& operator=(const WaitEvent&) = delete;

    bool get() const;
    void set(bool value);
    // True when the value is (or became) true within the time.
    bool waitTrue(unsigned long ms);

private:
    friend struct EventTestAccess;
    mutable QReadWriteLock m_lock;
    QWaitCondition m_becameTrue;
    bool m_value;
};

#endif
