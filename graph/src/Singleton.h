#ifndef GRAPH_SINGLETON_H
#define GRAPH_SINGLETON_H

namespace graph {

// Process-wide single instance of T, created on first use and never deleted,
// so it outlives every object that may still reach it at exit. No lock: the
// library leaves thread discipline to the application.
template <typename T>
class Singleton {
public:
    static T* instance()
    {
        if (!s_instance)
            s_instance = new T();
        return s_instance;
    }

private:
    static T* s_instance;
};

template <typename T>
T* Singleton<T>::s_instance = nullptr;

}  // namespace graph

#endif
