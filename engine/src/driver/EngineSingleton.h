#ifndef ENGINE_ENGINESINGLETON_H
#define ENGINE_ENGINESINGLETON_H

namespace engine {

// One instance per process, made on first use (thread-safe) and deleted at program exit.
template <typename T>
class Singleton {
public:
    static T* getInstance()
    {
        static Holder holder;
        return m_instance;
    }

private:
    struct Holder {
        Holder() { m_instance = new T(); }
        ~Holder()
        {
            delete m_instance;
            m_instance = nullptr;
        }
    };

    static T* m_instance;
};

template <typename T>
T* Singleton<T>::m_instance = nullptr;

} // namespace engine

#endif
