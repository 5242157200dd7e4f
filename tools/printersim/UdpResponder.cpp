/*
 * Simulates a printer's UDP discovery responder. start() binds the listening socket and joins the
 * multicast group on each listed interface. It also binds one sender socket per listed address,
 * then starts run(). run() records each probe and sends the reply built by reply() to the address
 * and port written inside the probe. The probe list is shared with the test thread under mutex_.
 */
#include "UdpResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace sim {

namespace {
// Port 0 lets the system pick a free port. On a bad address or a failed bind, the socket is closed
// and -1 returned.
int udp_socket(const std::string& address, unsigned short port, bool reuse)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    if (reuse)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes the value big-endian: 8899 gives the bytes 0x22 and 0xC3.
void put16(std::vector<uint8_t>& out, size_t at, uint16_t value)
{
    out[at] = static_cast<uint8_t>(value >> 8);
    out[at + 1] = static_cast<uint8_t>(value & 0xff);
}
} // namespace

UdpResponder::UdpResponder(ResponderOptions options) : options_(std::move(options)) {}

UdpResponder::~UdpResponder() { stop(); }

bool UdpResponder::start()
{
    sock_ = udp_socket(options_.bind_address, options_.port, true);
    if (sock_ < 0)
        return false;
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    // Reads back the bound port so port() is right when the options asked for 0.
    getsockname(sock_, reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
    for (const std::string& on : options_.join_on) {
        ip_mreq req{};
        inet_pton(AF_INET, options_.group.c_str(), &req.imr_multiaddr);
        inet_pton(AF_INET, on.c_str(), &req.imr_interface);
        // A failed join returns false with the socket still open, and stop() closes it.
        if (setsockopt(sock_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &req, sizeof req) != 0)
            return false;
    }
    for (const std::string& from : options_.senders) {
        int fd = udp_socket(from, 0, false);
        if (fd < 0)
            return false;
        senders_.push_back(fd);
    }
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void UdpResponder::stop()
{
    // Nothing wakes run(), so it sees stop_ only after its 50 ms poll returns.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (sock_ >= 0)
        ::close(sock_);
    sock_ = -1;
    for (int fd : senders_)
        ::close(fd);
    senders_.clear();
}

std::vector<Probe> UdpResponder::probes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return probes_;
}

std::vector<uint8_t> UdpResponder::reply() const
{
    std::vector<uint8_t> out(140, 0);
    // The name fills at most 127 bytes so a NUL remains before byte 128. With name_without_nul it
    // fills all 128 bytes, padding a short name with 'N'.
    size_t n = options_.name_without_nul ? 128 : std::min<size_t>(options_.name.size(), 127);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(i < options_.name.size() ? options_.name[i] : 'N');
    // Bytes 128 to 131 stay zero, and the four 16-bit fields follow at 132 to 139.
    put16(out, 132, options_.command_port);
    put16(out, 134, options_.spare);
    put16(out, 136, options_.pid);
    put16(out, 138, options_.occupied);
    // A smaller reply_size truncates the reply, and a size above 140 pads it with zeros.
    out.resize(static_cast<size_t>(options_.reply_size));
    return out;
}

void UdpResponder::run()
{
    while (!stop_) {
        pollfd pfd{sock_, POLLIN, 0};
        if (::poll(&pfd, 1, 50) <= 0)
            continue;
        uint8_t buf[64];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = recvfrom(sock_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        // A probe needs at least 8 bytes. Its first four are an IPv4 address in network order, and
        // bytes 4 and 5 are a big-endian port.
        if (n < 8)
            continue;
        Probe probe;
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        probe.source = text;
        probe.source_port = ntohs(from.sin_port);
        in_addr payload_ip;
        memcpy(&payload_ip, buf, 4);
        inet_ntop(AF_INET, &payload_ip, text, sizeof text);
        probe.payload_ip = text;
        probe.payload_port = static_cast<unsigned short>((buf[4] << 8) | buf[5]);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            probes_.push_back(probe);
        }
        // The reply goes to the address and port written in the probe, not to the datagram's
        // source.
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(probe.payload_port);
        to.sin_addr = payload_ip;
        const std::vector<uint8_t> body = reply();
        // Every sender socket sends copies replies, so with copies set to 0 nothing is sent.
        std::vector<int> outs = senders_.empty() ? std::vector<int>{sock_} : senders_;
        for (int fd : outs)
            for (int c = 0; c < options_.copies; ++c)
                sendto(fd, body.data(), body.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
}

} // namespace sim
