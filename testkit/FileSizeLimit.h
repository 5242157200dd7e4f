#ifndef TESTKIT_FILESIZELIMIT_H
#define TESTKIT_FILESIZELIMIT_H

#include <csignal>

#include <sys/resource.h>

// While it lives, no file of this process grows beyond a size: a stand-in for a
// full disk that needs no privileges and no file system of its own (a write
// past the limit fails with EFBIG instead of raising SIGXFSZ). Pipes and
// terminals are not files, so test output still flows.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
};

#endif
