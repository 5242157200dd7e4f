// Linked into test programs of a ThreadSanitizer build only. Qt's locks, wait conditions,
// semaphores, thread joins and queued calls synchronise inside Qt's own (uninstrumented)
// library, where ThreadSanitizer cannot see them, so every piece of data handed between
// threads under them would be reported as a race. Defining these exported functions in
// the program puts them ahead of Qt's for every call from the program and from Qt's other
// libraries; each calls Qt's own and tells ThreadSanitizer the ordering it gives.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>

extern "C" {
void __tsan_acquire(void* address);
void __tsan_release(void* address);
}

namespace {

// Qt's definition of the symbol, found past the program's own.
template <typename F>
F real(const char* symbol)
{
    void* found = dlsym(RTLD_NEXT, symbol);
    if (!found) {
        std::fprintf(stderr, "TsanQtSync: %s not found in Qt\n", symbol);
        std::abort();
    }
    return reinterpret_cast<F>(found);
}

// Queued calls and posted events: every post happens before every later delivery. Coarser
// than Qt's per-receiver queues, so it can hide a race between unrelated events, never
// report a false one.
char g_posted;

}  // namespace

#define QT_REAL(type, symbol) static const auto original = real<type>(symbol)

void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    QT_REAL(void (*)(QBasicMutex*), "_ZN11QBasicMutex12lockInternalEv");
    original(this);
    __tsan_acquire(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    QT_REAL(bool (*)(QBasicMutex*, int), "_ZN11QBasicMutex12lockInternalEi");
    const bool locked = original(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QBasicMutex::unlockInternal() noexcept
{
    QT_REAL(void (*)(QBasicMutex*), "_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(this);
    original(this);
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    QT_REAL(void (*)(QMutex*), "_ZN6QMutex4lockEv");
    original(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    QT_REAL(bool (*)(QMutex*, int), "_ZN6QMutex7tryLockEi");
    const bool locked = original(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    QT_REAL(void (*)(QMutex*), "_ZN6QMutex6unlockEv");
    __tsan_release(this);
    original(this);
}

void QReadWriteLock::lockForRead()
{
    QT_REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock11lockForReadEv");
    original(this);
    __tsan_acquire(this);
}

bool QReadWriteLock::tryLockForRead()
{
    QT_REAL(bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock14tryLockForReadEv");
    const bool locked = original(this);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

bool QReadWriteLock::tryLockForRead(int timeout)
{
    QT_REAL(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock14tryLockForReadEi");
    const bool locked = original(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QReadWriteLock::lockForWrite()
{
    QT_REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock12lockForWriteEv");
    original(this);
    __tsan_acquire(this);
}

bool QReadWriteLock::tryLockForWrite()
{
    QT_REAL(bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock15tryLockForWriteEv");
    const bool locked = original(this);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

bool QReadWriteLock::tryLockForWrite(int timeout)
{
    QT_REAL(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock15tryLockForWriteEi");
    const bool locked = original(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QReadWriteLock::unlock()
{
    QT_REAL(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock6unlockEv");
    __tsan_release(this);
    original(this);
}

// A wait gives up the lock and takes it again; a wake orders what came before it before
// what the woken thread does next.
bool QWaitCondition::wait(QMutex* mutex, QDeadlineTimer deadline)
{
    QT_REAL(bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer),
            "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_release(mutex);
    const bool woken = original(this, mutex, deadline);
    __tsan_acquire(mutex);
    __tsan_acquire(this);
    return woken;
}

bool QWaitCondition::wait(QMutex* mutex, unsigned long time)
{
    QT_REAL(bool (*)(QWaitCondition*, QMutex*, unsigned long),
            "_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_release(mutex);
    const bool woken = original(this, mutex, time);
    __tsan_acquire(mutex);
    __tsan_acquire(this);
    return woken;
}

bool QWaitCondition::wait(QReadWriteLock* lock, QDeadlineTimer deadline)
{
    QT_REAL(bool (*)(QWaitCondition*, QReadWriteLock*, QDeadlineTimer),
            "_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer");
    __tsan_release(lock);
    const bool woken = original(this, lock, deadline);
    __tsan_acquire(lock);
    __tsan_acquire(this);
    return woken;
}

bool QWaitCondition::wait(QReadWriteLock* lock, unsigned long time)
{
    QT_REAL(bool (*)(QWaitCondition*, QReadWriteLock*, unsigned long),
            "_ZN14QWaitCondition4waitEP14QReadWriteLockm");
    __tsan_release(lock);
    const bool woken = original(this, lock, time);
    __tsan_acquire(lock);
    __tsan_acquire(this);
    return woken;
}

void QWaitCondition::wakeOne()
{
    QT_REAL(void (*)(QWaitCondition*), "_ZN14QWaitCondition7wakeOneEv");
    __tsan_release(this);
    original(this);
}

void QWaitCondition::wakeAll()
{
    QT_REAL(void (*)(QWaitCondition*), "_ZN14QWaitCondition7wakeAllEv");
    __tsan_release(this);
    original(this);
}

void QSemaphore::acquire(int n)
{
    QT_REAL(void (*)(QSemaphore*, int), "_ZN10QSemaphore7acquireEi");
    original(this, n);
    __tsan_acquire(this);
}

bool QSemaphore::tryAcquire(int n)
{
    QT_REAL(bool (*)(QSemaphore*, int), "_ZN10QSemaphore10tryAcquireEi");
    const bool taken = original(this, n);
    if (taken)
        __tsan_acquire(this);
    return taken;
}

bool QSemaphore::tryAcquire(int n, int timeout)
{
    QT_REAL(bool (*)(QSemaphore*, int, int), "_ZN10QSemaphore10tryAcquireEii");
    const bool taken = original(this, n, timeout);
    if (taken)
        __tsan_acquire(this);
    return taken;
}

void QSemaphore::release(int n)
{
    QT_REAL(void (*)(QSemaphore*, int), "_ZN10QSemaphore7releaseEi");
    __tsan_release(this);
    original(this, n);
}

void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    QT_REAL(void (*)(QObject*, QEvent*, int), "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    __tsan_release(&g_posted);
    original(receiver, event, priority);
}

void QMetaObject::activate(QObject* sender, const QMetaObject* meta, int index, void** arguments)
{
    QT_REAL(void (*)(QObject*, const QMetaObject*, int, void**),
            "_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    __tsan_release(&g_posted);
    original(sender, meta, index, arguments);
}

void QMetaObject::activate(QObject* sender, int offset, int index, void** arguments)
{
    QT_REAL(void (*)(QObject*, int, int, void**), "_ZN11QMetaObject8activateEP7QObjectiiPPv");
    __tsan_release(&g_posted);
    original(sender, offset, index, arguments);
}

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot,
                                   Qt::ConnectionType type, void* ret)
{
    QT_REAL(bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*),
            "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    __tsan_release(&g_posted);
    return original(object, slot, type, ret);
}

bool QObject::event(QEvent* event)
{
    QT_REAL(bool (*)(QObject*, QEvent*), "_ZN7QObject5eventEP6QEvent");
    __tsan_acquire(&g_posted);
    return original(this, event);
}

// A finished thread's work happens before the return of a wait for it. Qt signals the end
// from inside its library, so the thread's side is approximated by the posts and unlocks
// it made, which all release the addresses acquired here.
bool QThread::wait(QDeadlineTimer deadline)
{
    QT_REAL(bool (*)(QThread*, QDeadlineTimer), "_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = original(this, deadline);
    if (ended)
        __tsan_acquire(&g_posted);
    return ended;
}
