// The network listing: one multicast probe per subnet, replies gathered after a window.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "com/ComDiscovery.h"
#include "com/ComFact.h"
#include "com/testing/DeviceSeams.h"

namespace com {

namespace {

// Guards g_seam, which set_discovery_seam replaces and list_dev copies under the lock. While
// g_seam is empty, list_dev reads the host's real interfaces.
std::mutex g_seam_mutex;
std::unique_ptr<testing::DiscoverySeam> g_seam;

// One usable IPv4 interface: its name, address, mask, subnet and broadcast as dotted text. addr
// keeps the binary address for bind and IP_MULTICAST_IF.
struct Kept {
    std::string name, ip, netmask, subnet, broadcast;
    in_addr addr{};
};

// The zeroed buffer leaves an empty string if inet_ntop fails.
std::string dotted(in_addr a)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

void print_kept(const Kept& k)
{
    fprintf(stderr, "name: %s\nip: %s\nbroadcast: %s\nsubnet: %s\nnetmask: %s\n\n", k.name.c_str(),
           k.ip.c_str(), k.broadcast.c_str(), k.subnet.c_str(), k.netmask.c_str());
}

bool keep(const std::string& name, in_addr addr, in_addr mask, std::vector<Kept>& out)
{
    Kept k;
    k.name = name;
    k.addr = addr;
    k.ip = dotted(addr);
    k.netmask = dotted(mask);
    in_addr subnet, broadcast;
    subnet.s_addr = addr.s_addr & mask.s_addr;
    broadcast.s_addr = addr.s_addr | ~mask.s_addr;
    k.subnet = dotted(subnet);
    k.broadcast = dotted(broadcast);
    out.push_back(k);
    return true;
}

// Keeps only interfaces that are up, IPv4 and have a netmask, and that are neither loopback nor
// point-to-point. If getifaddrs fails, the error is logged and out is left unchanged.
void real_interfaces(std::vector<Kept>& out)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        fprintf(stderr, "getifaddrs failed: %s\n", strerror(errno));
        return;
    }
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_netmask)
            continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & (IFF_LOOPBACK | IFF_POINTOPOINT)))
            continue;
        keep(i->ifa_name, reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr,
             reinterpret_cast<sockaddr_in*>(i->ifa_netmask)->sin_addr, out);
    }
    // Each record holds its own string copies of the name and addresses, so freeing the list here
    // leaves them valid.
    freeifaddrs(list);
}

// Applies the same filters as real_interfaces to the seam's listed interfaces. It also skips any
// interface whose address or netmask text is not valid dotted IPv4.
void seam_interfaces(const testing::DiscoverySeam& seam, std::vector<Kept>& out)
{
    for (const testing::Interface& i : seam.interfaces) {
        in_addr addr{}, mask{};
        if (!i.ipv4 || !i.up || i.loopback || i.point_to_point || i.netmask.empty())
            continue;
        if (inet_pton(AF_INET, i.address.c_str(), &addr) != 1 ||
            inet_pton(AF_INET, i.netmask.c_str(), &mask) != 1)
            continue;
        keep(i.name, addr, mask, out);
    }
}

} // namespace

namespace testing {
// Stores a copy, so the caller's seam need not outlive this call. A null pointer clears the seam
// and brings back the real interface listing.
void set_discovery_seam(const DiscoverySeam* seam)
{
    std::lock_guard<std::mutex> lock(g_seam_mutex);
    g_seam = seam ? std::make_unique<DiscoverySeam>(*seam) : nullptr;
}
} // namespace testing

// Needs at least kDiscoveryReplySize bytes. The name is the leading bytes up to the first NUL, cut
// to fit out.name. Four big-endian 16-bit fields sit at offsets 132 to 139; for example, bytes
// 0x23 0x28 at offset 132 give port 9000. dev is written only on success.
bool parse_discovery_reply(const uint8_t* data, size_t n, const char* sender_ip, wifi_dev& dev)
{
    if (n < kDiscoveryReplySize)
        return false;
    wifi_dev out;
    size_t name_len = strnlen(reinterpret_cast<const char*>(data), sizeof out.name - 1);
    memcpy(out.name, data, name_len);
    out.name[name_len] = '\0';
    strncpy(out.ip, sender_ip, sizeof out.ip - 1);
    auto be16 = [data](size_t at) { return static_cast<uint16_t>((data[at] << 8) | data[at + 1]); };
    out.port = be16(132);
    out.spare = be16(134);
    out.pid = be16(136);
    out.occupied = be16(138);
    dev = out;
    return true;
}

int ComFact::list_dev(std::vector<wifi_dev>& devs)
{
    devs.clear();
    // With no seam set, the probe address, ports and window are whatever a default-constructed
    // DiscoverySeam holds.
    testing::DiscoverySeam settings;
    bool seamed = false;
    {
        std::lock_guard<std::mutex> lock(g_seam_mutex);
        if (g_seam) {
            settings = *g_seam;
            seamed = true;
        }
    }
    std::vector<Kept> kept;
    if (seamed)
        seam_interfaces(settings, kept);
    else
        real_interfaces(kept);
    for (const Kept& k : kept)
        print_kept(k);
    // One address per subnet, the first met, in the order of the subnet text.
    std::map<std::string, Kept> by_subnet;
    for (const Kept& k : kept)
        by_subnet.emplace(k.subnet, k);

    sockaddr_in group{};
    group.sin_family = AF_INET;
    group.sin_port = htons(settings.probe_port);
    inet_pton(AF_INET, settings.probe_address.c_str(), &group.sin_addr);

    std::vector<int> socks;
    auto close_all = [&socks] {
        for (int fd : socks)
            ::close(fd);
        socks.clear();
    };
    // n counts the sockets opened so far and gives each subnet its own local port, local_port_base
    // + n. A printer's reply to one subnet's probe therefore comes back on that subnet's socket.
    int n = 0;
    for (const auto& entry : by_subnet) {
        const Kept& k = entry.second;
        print_kept(k);
        // Non-blocking, so the drain loop after the window ends on an error once a socket's queue
        // is empty. A socket or bind failure closes every socket opened so far and returns 1.
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            close_all();
            return 1;
        }
        socks.push_back(fd);
        // Replies wait unread through the whole window: room for many printers.
        int room = 1 << 20;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        const unsigned short local_port = static_cast<unsigned short>(settings.local_port_base + n);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(local_port);
        local.sin_addr = k.addr;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            close_all();
            return 1;
        }
        // Out through this interface, not wherever the multicast route points.
        setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &k.addr, sizeof k.addr);
        // Bytes 0-3 of the probe hold the interface address in network byte order, bytes 4-5 the
        // reply port big-endian, and bytes 6-7 stay zero. For example, port 5000 gives 0x13 0x88.
        uint8_t probe[8] = {};
        memcpy(probe, &k.addr.s_addr, 4);
        probe[4] = static_cast<uint8_t>(local_port >> 8);
        probe[5] = static_cast<uint8_t>(local_port & 0xff);
        sendto(fd, probe, sizeof probe, 0, reinterpret_cast<sockaddr*>(&group), sizeof group);
        ++n;
    }

    // All probes are sent before this single wait, so the window runs once for all subnets
    // together.
    std::this_thread::sleep_for(std::chrono::milliseconds(settings.window_ms));

    // Keyed by sender address, so a printer heard on two subnets, or heard twice, is listed once,
    // from the first socket that holds its reply.
    std::set<uint32_t> seen;
    for (int fd : socks) {
        for (;;) {
            uint8_t buf[512];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            // Drains each socket until recvfrom fails. On a non-blocking socket that failure means
            // the queue is empty, which ends this socket's loop; EINTR retries the read.
            ssize_t got = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            wifi_dev dev;
            // A short reply does not hold the numbers: reading on would take stale bytes.
            if (!parse_discovery_reply(buf, static_cast<size_t>(got), dotted(from.sin_addr).c_str(),
                                       dev))
                continue;
            if (!seen.insert(from.sin_addr.s_addr).second)
                continue;
            devs.push_back(dev);
        }
    }
    close_all();
    // Returns 0 even when no device answered; devs is then empty.
    return 0;
}

} // namespace com
