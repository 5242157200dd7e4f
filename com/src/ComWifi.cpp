/*
 * Drives a TCP link to a printer that speaks a line-based command protocol: a connect bounded by a
 * time-out, a control handshake, and byte-level read, write and clear operations on the descriptor
 * held in sock_. open_socket is the one place a descriptor is made and configured, and connect and
 * reconnect build on it. close_socket also drops bytes buffered by the base class, so a new
 * connection never sees stale input. Each I/O method first checks sock_ and reports a closed link
 * as an unknown error. Waits go through wait_fd, whose negative, zero and positive results mean
 * failure, time-out and readiness.
 */
#include "com/ComWifi.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/regex.hpp>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "ComInternal.h"

namespace com {

namespace {
// Shared by every ComWifi in the process and atomic, so set_wait_scale and readers on other
// threads need no lock; the upload code multiplies its fixed pauses and waits by it.
std::atomic<double> g_wait_scale{1.0};
}

// Any scale not above zero, NaN included, falls back to 1.0, so scaled waits never turn zero or
// negative; e.g. 0.5 makes a 5000 ms wait 2500 ms.
void ComWifi::set_wait_scale(double scale) { g_wait_scale.store(scale > 0 ? scale : 1.0); }
double ComWifi::wait_scale() { return g_wait_scale.load(); }

ComWifi::ComWifi(std::string address, unsigned short port, std::string log_folder, bool log)
    : Com(std::move(log_folder), log), address_(std::move(address)), port_(port)
{
    // The set holds only SIGPIPE; com_write and the v1 upload block it around each send, on top of
    // passing MSG_NOSIGNAL.
    sigemptyset(&sigpipe_set_);
    sigaddset(&sigpipe_set_, SIGPIPE);
}

ComWifi::~ComWifi()
{
    // disconnect sends the release command and reads its replies; whatever it throws is swallowed,
    // and close_socket still runs so the descriptor is freed.
    try {
        disconnect();
    } catch (...) {
        // A full disk while logging the release must not escape a destructor.
    }
    close_socket();
}

void ComWifi::close_socket()
{
    // Can be called repeatedly: -1 marks no socket, and buffered bytes are dropped even when none
    // was open.
    if (sock_ >= 0) {
        ::close(sock_);
        sock_ = -1;
    }
    drop_buffered();
}

int ComWifi::wait_fd(bool write, int timeout)
{
    return detail::wait_fd(sock_, write, timeout);
}

// On success sock_ holds the new, configured descriptor; on any failure the new descriptor is
// closed and not kept. A non-null label prefixes the log lines for connect failures, and connect
// passes null so its attempt logs none.
int ComWifi::open_socket(int timeout, const char* label)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return COM_CONNECT_FAILURE;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port_);
    // address_ must be a dotted IPv4 literal; a host name is not resolved and fails here.
    if (inet_pton(AF_INET, address_.c_str(), &addr.sin_addr) != 1) {
        ::close(fd);
        return COM_CONNECT_FAILURE;
    }
    int flags = fcntl(fd, F_GETFL, 0);
    // Non-blocking only for the connect, so the time-out can bound it; blocking mode is restored
    // below.
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno != EINPROGRESS) {
            ::close(fd);
            return COM_CONNECT_FAILURE;
        }
        // wait_fd works on sock_, so the descriptor is placed there just for the wait and taken
        // out again before any return.
        sock_ = fd;
        int w = wait_fd(true, timeout);
        sock_ = -1;
        if (w < 0) {
            if (label)
                logf("%s: connect failed", label);
            ::close(fd);
            return COM_UNKNOWN_ERROR;
        }
        if (w == 0) {
            if (label)
                logf("%s: connect timeout", label);
            ::close(fd);
            return COM_TIMEOUT;
        }
        int err = 0;
        socklen_t len = sizeof err;
        // Writability only says the connect finished; SO_ERROR tells whether it worked, e.g. a
        // refused port shows up here as a nonzero err.
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            if (label)
                logf("%s: getsockopt get error: %d", label, err);
            ::close(fd);
            return COM_TIMEOUT;
        }
    }
    int one = 1;
    int sndbuf = 8192;
    // Back to blocking mode, with TCP_NODELAY so short command lines leave at once and the send
    // buffer set to 8192 bytes; any failure here discards the connection.
    if (fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sndbuf, sizeof sndbuf) != 0) {
        ::close(fd);
        return COM_CONNECT_FAILURE;
    }
    sock_ = fd;
    // Drops bytes buffered from an earlier connection.
    drop_buffered();
    return COM_SUCCESS;
}

// Always starts from a fresh socket, optionally takes control through the M601 handshake, then
// reads the machine info. Each failure after the socket opens closes it again before returning.
int ComWifi::connect(int timeout, bool take_control, bool check_same)
{
    if (sock_ >= 0)
        close_socket();
    int rc = open_socket(timeout, nullptr);
    if (rc != COM_SUCCESS)
        return rc;
    if (take_control) {
        int written = 0;
        // The write result is not checked; a failed write shows up as the missing reply line
        // below.
        com_write("~M601 S1\r\n", 10, written, 1000);
        std::string line;
        if (read_line(line, 1000) != COM_SUCCESS || line != "CMD M601 Received.") {
            close_socket();
            return COM_CMD_FAILURE;
        }
        if (read_line(line, 1000) != COM_SUCCESS) {
            close_socket();
            return COM_CMD_FAILURE;
        }
        // Captures the text after 'V' into proto_version_, which com_send_file reads to choose the
        // upload form; the plain 'Control Success.' reply leaves it as it was.
        static const boost::regex re("^Control Success V(\\d+.\\d+)");
        boost::smatch m;
        if (line == "Control Success.") {
        } else if (boost::regex_search(line, m, re)) {
            proto_version_ = m[1].str();
        } else if (line == "Control failed.") {
            close_socket();
            return COM_CONTROL_FAILED;
        } else {
            close_socket();
            return COM_CMD_FAILURE;
        }
        if (read_line(line, 1000) != COM_SUCCESS || line != "ok") {
            close_socket();
            return COM_CMD_FAILURE;
        }
    }
    std::string type, name, firmware, sn, mac;
    float x, y, z;
    int tools;
    if (get_machine_info(type, name, firmware, sn, x, y, z, tools, mac, 1000) != COM_SUCCESS) {
        close_socket();
        return COM_CMD_FAILURE;
    }
    // With check_same, a machine whose MAC differs from the one remembered from an earlier
    // connection is refused; an empty mac_ accepts any.
    if (check_same && !mac_.empty() && mac != mac_) {
        close_socket();
        return COM_CMD_FAILURE;
    }
    // Remembered even when check_same is false, so a later checking connect compares against this
    // machine.
    mac_ = mac;
    return COM_SUCCESS;
}

// Expects the three lines in order; the first missing or different line ends the check, and the
// socket is closed whatever the outcome, which is then returned.
int ComWifi::disconnect()
{
    if (sock_ < 0)
        return COM_SUCCESS;
    int rc = COM_SUCCESS;
    int written = 0;
    rc = com_write("~M602\r\n", 7, written, 1000);
    if (rc == COM_SUCCESS) {
        static const char* const expected[] = {"CMD M602 Received.", "Control Release.", "ok"};
        for (const char* want : expected) {
            std::string line;
            rc = read_line(line, 1000);
            if (rc != COM_SUCCESS)
                break;
            if (line != want) {
                rc = COM_CMD_FAILURE;
                break;
            }
        }
    }
    close_socket();
    return rc;
}

// 1 when no socket is open, 0 when one is.
int ComWifi::get_com_stat() { return sock_ < 0 ? 1 : 0; }

// Unlike connect, reopens without the control handshake or machine check; the v1 upload uses it to
// continue after a broken link.
int ComWifi::reconnect(int timeout)
{
    logf("%s: connect again", "reconnect");
    close_socket();
    return open_socket(timeout, "reconnect");
}

// Fills exactly count bytes or fails, with got holding how many arrived. Bytes already buffered by
// the base class are taken first. A positive timeout is one budget for the whole call, not for
// each recv, and zero or less waits without limit.
int ComWifi::com_read(char* buffer, int count, int& got, int timeout)
{
    static const char* label = "com_read";
    got = 0;
    if (sock_ < 0) {
        logf("%s: invalid socket", label);
        return COM_UNKNOWN_ERROR;
    }
    if (count < 1)
        return COM_SUCCESS;
    got = take_buffered(buffer, count);
    const int64_t start = detail::mono_ms();
    while (got < count) {
        int wait = timeout;
        if (timeout > 0) {
            // Remaining budget, e.g. timeout 1000 with 1200 ms gone gives -200, clamped to 0 so
            // the next wait only polls once before reporting a time-out.
            wait = static_cast<int>(timeout - (detail::mono_ms() - start));
            if (wait <= 0)
                wait = 0;
        }
        int w = wait_fd(false, timeout > 0 ? wait : -1);
        if (w < 0) {
            logf("%s: selecet socket failure", label);
            return COM_UNKNOWN_ERROR;
        }
        if (w == 0) {
            logf("%s: timeout", label);
            return COM_TIMEOUT;
        }
        // MSG_DONTWAIT keeps a readiness that vanished from blocking past the budget; EAGAIN loops
        // back to wait.
        ssize_t n = ::recv(sock_, buffer + got, static_cast<size_t>(count - got), MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (n <= 0) {
            // A closed peer sends nothing more: waiting on it would spin to the time-out.
            logf("%s: recv failure", label);
            return COM_UNKNOWN_ERROR;
        }
        got += static_cast<int>(n);
    }
    return COM_SUCCESS;
}

// Returns after one successful recv of up to max bytes, however few; the timeout restarts with
// each wait, so repeated EAGAIN can stretch the call.
int ComWifi::recv_some(char* buf, int max, int& got, int timeout)
{
    static const char* label = "com_readline";
    got = 0;
    for (;;) {
        int w = wait_fd(false, timeout);
        if (w < 0) {
            logf("%s: selecet socket failure", label);
            return COM_UNKNOWN_ERROR;
        }
        if (w == 0) {
            logf("%s: timeout", label);
            return COM_TIMEOUT;
        }
        ssize_t n = ::recv(sock_, buf, static_cast<size_t>(max), MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (n <= 0) {
            logf("%s: recv failure", label);
            return COM_UNKNOWN_ERROR;
        }
        got = static_cast<int>(n);
        return COM_SUCCESS;
    }
}

int ComWifi::com_readline(char* dst, int size, int& len, int timeout)
{
    len = 0;
    if (sock_ < 0) {
        logf("%s: invalid socket", "com_readline");
        return COM_UNKNOWN_ERROR;
    }
    // Line splitting and its buffering are done by split_line; this only checks the socket first.
    return split_line("com_readline", dst, size, len, timeout);
}

// Sends all count bytes or fails; written is set to count only on full success and stays 0
// otherwise, even when part went out. timeout applies to each wait for writability, not to the
// whole call.
int ComWifi::com_write(const char* bytes, int count, int& written, int timeout)
{
    static const char* label = "com_write";
    written = 0;
    if (sock_ < 0) {
        logf("%s: invalid socket", label);
        return COM_UNKNOWN_ERROR;
    }
    if (count < 1)
        return COM_SUCCESS;
    int sent = 0;
    while (sent < count) {
        int w = wait_fd(true, timeout);
        if (w < 0) {
            logf("%s: selecet socket failure", label);
            return COM_UNKNOWN_ERROR;
        }
        if (w == 0) {
            logf("%s: timeout", label);
            return COM_TIMEOUT;
        }
        sigset_t old;
        // errno is copied before the mask is restored, so the restoring call cannot change the
        // value tested below.
        pthread_sigmask(SIG_BLOCK, &sigpipe_set_, &old);
        ssize_t n = ::send(sock_, bytes + sent, static_cast<size_t>(count - sent),
                           MSG_NOSIGNAL | MSG_DONTWAIT);
        int err = errno;
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        if (n < 0 && (err == EAGAIN || err == EWOULDBLOCK || err == EINTR))
            continue;
        if (n < 0) {
            logf("%s: send failure", label);
            return COM_UNKNOWN_ERROR;
        }
        // With logging on, each sent chunk is logged as it went out.
        if (log_) {
            std::string text(label);
            text += ": ";
            text.append(bytes + sent, static_cast<size_t>(n));
            com_log(text.c_str());
        }
        sent += static_cast<int>(n);
    }
    written = count;
    return COM_SUCCESS;
}

// Discards locally buffered bytes and the result of at most one recv of up to 4096 pending bytes,
// which are logged, not returned; anything beyond that stays on the socket. A timeout of zero or
// less waits without limit.
int ComWifi::com_clear_buffer(int timeout)
{
    static const char* label = "com_clear_buffer";
    if (sock_ < 0) {
        logf("%s: invalid socket", label);
        return COM_UNKNOWN_ERROR;
    }
    drop_buffered();
    int w = wait_fd(false, timeout <= 0 ? -1 : timeout);
    if (w < 0) {
        logf("%s: select failure", label);
        return COM_UNKNOWN_ERROR;
    }
    if (w == 0) {
        logf("%s: timeout", label);
        return COM_TIMEOUT;
    }
    char buf[4096];
    ssize_t n = ::recv(sock_, buf, sizeof buf, MSG_DONTWAIT);
    // Readiness followed by EAGAIN counts as nothing left to clear.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return COM_SUCCESS;
    if (n <= 0) {
        logf("%s: recv failure", label);
        return COM_UNKNOWN_ERROR;
    }
    logf("%s: %.*s", label, static_cast<int>(n), buf);
    return COM_SUCCESS;
}

} // namespace com
