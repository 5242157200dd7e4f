#include "SimKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace simkit {

int listen_loopback(const std::string& address, unsigned short port, int backlog,
                    unsigned short& bound_port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1 ||
        (ntohl(addr.sin_addr.s_addr) >> 24) != 127 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    // With port 0 the kernel chooses the port, so the real one is read back here.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    bound_port = ntohs(addr.sin_port);
    return fd;
}

int accept_within(int listen_fd, int ms)
{
    pollfd pfd{listen_fd, POLLIN, 0};
    // A timeout or poll error returns -1, and the caller loops and rechecks its stop flag.
    if (::poll(&pfd, 1, ms) <= 0)
        return -1;
    const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return -1;
    int one = 1;
    // Short protocol replies go out at once instead of waiting to be merged with later writes.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void join_and_close(std::thread& accept_thread, std::vector<std::thread>& threads, int& listen_fd)
{
    if (accept_thread.joinable())
        accept_thread.join();
    for (auto& t : threads)
        if (t.joinable())
            t.join();
    if (listen_fd >= 0)
        ::close(listen_fd);
    // Reset so that a second call does not close the number again.
    listen_fd = -1;
}

bool send_all(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE ending the
        // process; EINTR is retried, and partial sends advance data.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

void send_endless(int fd, const std::string& unit, size_t chunk_size, int64_t cap, const std::atomic<bool>& stopping,
                  std::atomic<int64_t>& sent)
{
    // The unit is repeated until the chunk is at least chunk_size: a 24-byte unit with 16384 gives
    // 683 copies, 16392 bytes.
    std::string chunk;
    while (chunk.size() < chunk_size)
        chunk += unit;
    int64_t mine = 0;
    size_t at = 0;
    // The cap is checked before each send, so the total can pass it by at most one send.
    while (!stopping && mine < cap) {
        pollfd pfd{fd, POLLOUT, 0};
        // The 50 ms bound lets stopping be rechecked even when the peer never drains its buffer.
        if (::poll(&pfd, 1, 50) <= 0)
            continue;
        if (pfd.revents & (POLLERR | POLLHUP))
            return;
        const ssize_t n = ::send(fd, chunk.data() + at, chunk.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return;
        }
        // at wraps around the chunk, so partial sends still produce an unbroken repetition of the
        // unit.
        at = (at + size_t(n)) % chunk.size();
        mine += n;
        sent += n;
    }
}

bool take_option(const std::string& opt, const std::string& val, ProgramOptions& options)
{
    if (opt == "--address")
        options.address = val;
    else if (opt == "--port")
        options.port = static_cast<unsigned short>(std::atoi(val.c_str()));
    else if (opt == "--lifetime")
        options.lifetime_s = std::atoi(val.c_str());
    else if (opt == "--port-file")
        options.port_file = val;
    else
        return false;
    return true;
}

void report_port(const ProgramOptions& options, unsigned short port)
{
    // Flushed so that a parent reading the pipe sees the port immediately.
    std::printf("port %u\n", port);
    std::fflush(stdout);
    if (options.port_file.empty())
        return;
    // Written whole under another name first, so a reader never sees half of it.
    const std::string tmp = options.port_file + ".tmp";
    // If the temporary file cannot be opened, no port file is written and nothing is reported.
    if (FILE* f = std::fopen(tmp.c_str(), "w")) {
        std::fprintf(f, "%u\n", port);
        std::fclose(f);
        std::rename(tmp.c_str(), options.port_file.c_str());
    }
}

int cannot_listen(const char* program, const ProgramOptions& options)
{
    std::fprintf(stderr, "%s: cannot listen on %s:%u\n", program, options.address.c_str(),
                 options.port);
    return 1;
}

void live(const ProgramOptions& options)
{
    // Blocks the main thread while the server threads do the work.
    std::this_thread::sleep_for(std::chrono::seconds(options.lifetime_s));  // the stand-in's whole life, as asked
}

}  // namespace simkit
