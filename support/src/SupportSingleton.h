#ifndef SUPPORT_SUPPORTSINGLETON_H
#define SUPPORT_SUPPORTSINGLETON_H

namespace support {

// The support library's process-wide single instances (the slice cache and the
// template shape cache): made on first use, never destroyed. No lock: the
// callers never run two support operations at once, and the library itself
// takes no locks.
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
    static inline T* s_instance = nullptr;
};

} // namespace support

#endif
