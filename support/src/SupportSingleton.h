#ifndef SUPPORT_SUPPORTSINGLETON_H
#define SUPPORT_SUPPORTSINGLETON_H

namespace support {

// The support library's process-wide single instances (the slice cache and the
// template shape cache): created on first use, never deleted, no lock. The
// callers never run two support operations at once.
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

} // namespace support

#endif
