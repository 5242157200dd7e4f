#ifndef ZQMESH_SINGLETON_H
#define ZQMESH_SINGLETON_H

#include <atomic>
#include <mutex>
#include <new>

namespace zqmesh {

// Process-wide single instance of T, created on first use and never deleted, so
// it outlives every object that may still reach it at exit.
//
// instance() may be called from any thread. Once built, the object is handed out
// without a lock (acquire load of a pointer published with release). Creation is
// serialised: a second thread waits until the first has finished constructing.
// A call from inside T's own constructor, on the constructing thread, gets the
// object under construction back (some constructors look themselves up through
// the accessor). A throwing constructor leaves no instance behind: the storage is
// freed, the exception passes on, and the next call tries again.
//
// All members are constant-initialised (std::mutex and std::atomic have constexpr
// constructors), so instance() is safe from static initialisers of any file.
template <typename T>
class Singleton {
public:
    static T* instance()
    {
        T* object = s_inst.load(std::memory_order_acquire);
        if (object)
            return object;
        if (t_building)
            return t_building;

        std::lock_guard<std::mutex> lock(s_newMutex);
        object = s_inst.load(std::memory_order_acquire);
        if (object)
            return object;

        void* storage = ::operator new(sizeof(T), std::align_val_t(alignof(T)));
        t_building = static_cast<T*>(storage);
        try {
            new (storage) T();
        } catch (...) {
            t_building = nullptr;
            ::operator delete(storage, std::align_val_t(alignof(T)));
            throw;
        }
        object = t_building;
        t_building = nullptr;
        s_inst.store(object, std::memory_order_release);
        return object;
    }

private:
    static inline std::atomic<T*> s_inst{nullptr};
    static inline std::mutex s_newMutex;
    // The object under construction, seen only by the thread constructing it.
    static inline thread_local T* t_building = nullptr;
};

}  // namespace zqmesh

#endif
