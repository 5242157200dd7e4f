#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <QFile>

extern char** environ;

namespace engine {

namespace {

// An engine that floods its error output cannot grow the application: only
// the end of it says why it failed.
constexpr int kErrorsKept = 64 * 1024;

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The spawn's attributes and file actions, released however start() ends.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    bool attrMade = false;
    bool actionsMade = false;
    ~SpawnSetup()
    {
        if (attrMade)
            posix_spawnattr_destroy(&attr);
        if (actionsMade)
            posix_spawn_file_actions_destroy(&actions);
    }
};

} // namespace

ChildProcess::~ChildProcess()
{
    if (!m_reaped) {
        kill();
        waitForFinished();
    }
    closePipes();
}

bool ChildProcess::start(const QString& program, const QStringList& arguments)
{
    if (!m_reaped) {
        kill();
        waitForFinished();
    }
    closePipes();
    m_outBuffer.clear();
    m_errBuffer.clear();
    m_error.clear();
    m_status = 0;
    m_failedToStart = true;

    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        for (int* fd : {&out[0], &out[1], &err[0], &err[1]})
            closeFd(*fd);
        return false;
    }

    SpawnSetup setup;
    setup.attrMade = posix_spawnattr_init(&setup.attr) == 0;
    setup.actionsMade = posix_spawn_file_actions_init(&setup.actions) == 0;
    int failure = setup.attrMade && setup.actionsMade ? 0 : ENOMEM;
    if (failure == 0) {
        // The child starts with every signal at its default and none blocked,
        // whatever this process ignores or blocks (SIGPIPE, say).
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigmask(&setup.attr, &none);
        posix_spawnattr_setsigdefault(&setup.attr, &all);
        posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // dup2 onto another number drops close-on-exec from the copy.
        failure = posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
        if (failure == 0)
            failure = posix_spawn_file_actions_adddup2(&setup.actions, out[1], 1);
        if (failure == 0)
            failure = posix_spawn_file_actions_adddup2(&setup.actions, err[1], 2);
        // Nothing else of this process: a descriptor left open by a library
        // (a printer's socket, a test runner's pipe) would stay open as long
        // as the child, or a child of it, runs.
        if (failure == 0)
            failure = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    }

    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> words;
    words.reserve(size_t(arguments.size()) + 1);
    words.push_back(path);
    for (const QString& a : arguments)
        words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    if (failure == 0) {
        failure = path.isEmpty() ? ENOENT
                                 : posix_spawnp(&pid, path.constData(), &setup.actions, &setup.attr,
                                                argv.data(), environ);
    }
    closeFd(out[1]);
    closeFd(err[1]);
    if (failure != 0) {
        closeFd(out[0]);
        closeFd(err[0]);
        m_error = QString::fromLocal8Bit(std::strerror(failure));
        return false;
    }
    for (int fd : {out[0], err[0]})
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_pid = pid;
    m_out = out[0];
    m_err = err[0];
    m_reaped = false;
    m_failedToStart = false;
    return true;
}

void ChildProcess::readPipe(int& fd, QByteArray& into)
{
    char block[16384];
    while (fd >= 0) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n > 0) {
            into.append(block, int(n));
            if (&into == &m_errBuffer && into.size() > kErrorsKept)
                into = into.right(kErrorsKept);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        closeFd(fd);  // end of file, or a pipe that cannot be read
    }
}

void ChildProcess::readPipes()
{
    readPipe(m_out, m_outBuffer);
    readPipe(m_err, m_errBuffer);
}

void ChildProcess::closePipes()
{
    closeFd(m_out);
    closeFd(m_err);
}

bool ChildProcess::reap(bool block)
{
    if (m_reaped)
        return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    // Reaped by someone else (r < 0): nothing tells how it ended.
    m_status = r == m_pid ? status : -1;
    m_reaped = true;
    m_pid = -1;
    return true;
}

bool ChildProcess::running()
{
    if (!reap(false))
        return true;
    // Everything it wrote is in the pipes now.
    readPipes();
    return false;
}

void ChildProcess::waitForOutput(int ms)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    const auto left = [&deadline] {
        return int(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    };
    const int before = m_outBuffer.size();
    readPipes();
    // Errors alone do not end the wait; the pipes reach their ends one after the other.
    while (m_outBuffer.size() == before && (m_out >= 0 || m_err >= 0)) {
        pollfd fds[2];
        int count = 0;
        for (int fd : {m_out, m_err})
            if (fd >= 0)
                fds[count++] = pollfd{fd, POLLIN, 0};
        const int r = ::poll(fds, nfds_t(count), left());
        if (r < 0 && errno != EINTR)
            return;
        readPipes();
        if (r == 0 || Clock::now() >= deadline)
            return;  // the time is up
    }
    if (m_outBuffer.size() != before)
        return;
    // Both pipes at their end: the child has ended or is ending (they close a moment
    // before it can be reaped), so that it reads as ended, as it is.
    while (!reap(false) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

QByteArray ChildProcess::takeOutput()
{
    readPipe(m_out, m_outBuffer);
    QByteArray taken;
    taken.swap(m_outBuffer);
    return taken;
}

QByteArray ChildProcess::takeErrors()
{
    readPipe(m_err, m_errBuffer);
    QByteArray taken;
    taken.swap(m_errBuffer);
    return taken;
}

void ChildProcess::kill()
{
    if (!m_reaped)
        ::kill(m_pid, SIGKILL);
}

void ChildProcess::waitForFinished()
{
    // A child blocked on a full pipe would never end: read while waiting.
    while (!reap(false)) {
        if (m_out < 0 && m_err < 0) {
            reap(true);
            break;
        }
        waitForOutput(100);
    }
    readPipes();
}

bool ChildProcess::exitedNormally() const
{
    return m_reaped && !m_failedToStart && m_status >= 0 && WIFEXITED(m_status) &&
           WEXITSTATUS(m_status) == 0;
}

} // namespace engine
