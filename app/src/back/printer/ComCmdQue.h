#ifndef APP_COMCMDQUE_H
#define APP_COMCMDQUE_H

#include <QList>
#include <QMutex>
#include <QSharedPointer>
#include <QWaitCondition>

#include <functional>

class ComCmd;

// The prioritised command queue of one printer connection: smaller priorities
// run first, equal priorities in the order pushed. Pushed from any thread,
// popped by the connection thread.
class ComCmdQue {
public:
    // With dropSame, a command whose class is already queued is not queued.
    void pushBack(QSharedPointer<ComCmd> command, int priority, bool dropSame);
    // Waits up to ms while the queue is empty (a push or wake() ends the wait
    // early), then takes the first entry; null when the queue is still empty.
    QSharedPointer<ComCmd> popFront(unsigned long ms);
    // Ends the current or the next wait of popFront at once (a stop request).
    void wake();
    void clear();
    int count() const;
    // Visits every queued command under the queue lock.
    void forEach(const std::function<void(ComCmd*)>& visit);

private:
    struct Entry {
        QSharedPointer<ComCmd> command;
        int priority;
    };
    mutable QMutex m_mutex;
    QWaitCondition m_cond;
    QList<Entry> m_entries;
    int m_count = 0;
    bool m_woken = false;
};

#endif
