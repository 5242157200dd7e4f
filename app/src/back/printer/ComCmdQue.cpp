/*
 * The queue's entry list, count and wake flag are all guarded by one mutex. pushBack inserts by
 * priority and signals the condition. popFront waits on that condition. wake() ends the wait so a
 * stop request is seen at once.
 */
#include "back/printer/ComCmdQue.h"

#include <QMutexLocker>

#include "back/printer/ComCmd.h"

void ComCmdQue::pushBack(QSharedPointer<ComCmd> command, int priority, bool dropSame)
{
    QMutexLocker lock(&m_mutex);
    if (dropSame) {
        for (const Entry& e : m_entries) {
            if (e.command->isSameType(command.data()))
                return;
        }
    }
    int at = m_entries.size();
    // Scans back from the end past every entry of higher priority, so the new entry lands after
    // all equal ones: with queued priorities 3,5,5 a push of 5 goes last and a push of 3 goes to
    // index 1.
    while (at > 0 && m_entries[at - 1].priority > priority)
        --at;
    m_entries.insert(at, Entry{command, priority});
    ++m_count;
    m_cond.wakeOne();
}

QSharedPointer<ComCmd> ComCmdQue::popFront(unsigned long ms)
{
    QMutexLocker lock(&m_mutex);
    // m_woken lets a wake() that came before this call skip the wait; every pop clears it, even a
    // pop that finds entries.
    if (m_entries.isEmpty() && !m_woken && ms > 0)
        m_cond.wait(&m_mutex, ms);
    m_woken = false;
    if (m_entries.isEmpty())
        return {};
    --m_count;
    return m_entries.takeFirst().command;
}

void ComCmdQue::wake()
{
    QMutexLocker lock(&m_mutex);
    m_woken = true;
    m_cond.wakeAll();
}

void ComCmdQue::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_count = 0;
}

int ComCmdQue::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_count;
}

void ComCmdQue::forEach(const std::function<void(ComCmd*)>& visit)
{
    QMutexLocker lock(&m_mutex);
    for (const Entry& e : m_entries)
        visit(e.command.data());
}
