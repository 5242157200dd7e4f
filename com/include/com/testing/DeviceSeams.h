// Test-only seams of the device listings, so that tests reach no real device or network.
#pragma once

#include <string>
#include <vector>

namespace com {
namespace testing {

// The serial listing's folder and name prefixes; empty values restore "/dev" with
// the Linux modem names.
void set_serial_listing(const std::string& folder, const std::vector<std::string>& prefixes);

// One interface address as the network listing sees it.
struct Interface {
    std::string name;
    std::string address;
    std::string netmask;
    bool up = true;
    bool loopback = false;
    bool point_to_point = false;
    bool ipv4 = true;
};

// Replaces the machine's interfaces and the probe's destination and first local port.
struct DiscoverySeam {
    std::vector<Interface> interfaces;
    std::string probe_address = "225.0.0.9";
    unsigned short probe_port = 19000;
    unsigned short local_port_base = 18000;
    int window_ms = 500;
};
// Null restores the real interfaces, group, port and window.
void set_discovery_seam(const DiscoverySeam* seam);

} // namespace testing
} // namespace com
