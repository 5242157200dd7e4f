// A network printer's discovery side: answers each probe with the 140-byte reply.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

struct ResponderOptions {
    std::string bind_address = "0.0.0.0";
    unsigned short port = 19000;       // 0: any free port (see UdpResponder::port)
    std::string group = "225.0.0.9";
    // Interface addresses on which to join the group; none joins nothing.
    std::vector<std::string> join_on;
    std::string name = "Sim Printer";
    bool name_without_nul = false;     // fill all 128 name bytes
    int reply_size = 140;              // shorter replies for tests
    int copies = 1;                    // replies per probe from each sender
    // Addresses the replies are sent from (one socket each); none: the listening socket.
    std::vector<std::string> senders;
    uint16_t command_port = 8899;
    uint16_t spare = 0;
    uint16_t pid = 212;
    uint16_t occupied = 0;
};

struct Probe {
    std::string source;        // the datagram's sender address
    unsigned short source_port = 0;
    std::string payload_ip;    // the address written in the probe
    unsigned short payload_port = 0;
};

class UdpResponder {
public:
    explicit UdpResponder(ResponderOptions options);
    ~UdpResponder();
    UdpResponder(const UdpResponder&) = delete;
    UdpResponder& operator=(const UdpResponder&) = delete;

    // False (with errno) when a socket could not be made or bound.
    bool start();
    void stop();
    unsigned short port() const { return port_; }
    std::vector<Probe> probes() const;

private:
    void run();
    std::vector<uint8_t> reply() const;

    ResponderOptions options_;
    int sock_ = -1;
    std::vector<int> senders_;
    unsigned short port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Probe> probes_;
};

} // namespace sim
