// Where discovery tests probe: inside a private network namespace (COM_DISCOVERY_NETNS=1,
// set by run_discovery_tests.sh: a veth pair with 10.77.1.1/24, 10.77.1.2/24 and
// 10.77.2.1/24) or on loopback with the interfaces and probe destination injected.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "UdpResponder.h"
#include "com/testing/DeviceSeams.h"

namespace discovery_variant {

inline bool in_namespace()
{
    const char* v = getenv("COM_DISCOVERY_NETNS");
    return v && strcmp(v, "1") == 0;
}

inline const char* name()
{
    return in_namespace() ? "namespace (private network namespace with a veth pair)"
                          : "loopback (injected interfaces and probe destination)";
}

// Interfaces that the listing must pass over.
inline std::vector<com::testing::Interface> unusable()
{
    std::vector<com::testing::Interface> list(4);
    list[0] = {"lo", "127.0.0.3", "255.0.0.0", true, true, false, true};
    list[1] = {"down0", "127.0.2.1", "255.255.255.0", false, false, false, true};
    list[2] = {"ppp0", "127.0.3.1", "255.255.255.0", true, false, true, true};
    list[3] = {"six0", "127.0.4.1", "255.255.255.0", true, false, false, false};
    return list;
}

// Makes the responder's options reach this variant's probes.
inline void prepare(sim::ResponderOptions& options)
{
    if (in_namespace()) {
        options.bind_address = "0.0.0.0";
        options.port = 19000;
        options.join_on = {"10.77.1.1", "10.77.2.1"};
        // A printer has one address, whichever interface the probe came through.
        if (options.senders.empty())
            options.senders = {"10.77.2.1"};
    } else {
        options.bind_address = "127.0.0.1";
        options.port = 0;
    }
}

// Runs listing (returning the listing's result); on loopback injects the interfaces
// and the responder's port, retrying other local ports when one is taken.
inline int run(const std::function<int()>& listing, unsigned short responder_port,
               unsigned short* base_used = nullptr)
{
    if (in_namespace()) {
        com::testing::set_discovery_seam(nullptr);
        if (base_used)
            *base_used = 18000;
        return listing();
    }
    int rc = 1;
    for (int attempt = 0; attempt < 8 && rc != 0; ++attempt) {
        com::testing::DiscoverySeam seam;
        seam.interfaces = unusable();
        seam.interfaces.push_back({"sim1", "127.0.1.1", "255.255.255.0", true, false, false, true});
        seam.interfaces.push_back({"sim0", "127.0.0.1", "255.255.255.0", true, false, false, true});
        seam.interfaces.push_back({"sim0b", "127.0.0.2", "255.255.255.0", true, false, false, true});
        seam.probe_address = "127.0.0.1";
        seam.probe_port = responder_port;
        seam.local_port_base =
            static_cast<unsigned short>(20000 + (getpid() * 7 + attempt * 997) % 30000);
        com::testing::set_discovery_seam(&seam);
        if (base_used)
            *base_used = seam.local_port_base;
        rc = listing();
    }
    com::testing::set_discovery_seam(nullptr);
    return rc;
}

// Reply senders that are distinct addresses in this variant.
inline std::vector<std::string> two_senders()
{
    return in_namespace() ? std::vector<std::string>{"10.77.1.1", "10.77.2.1"}
                          : std::vector<std::string>{"127.0.0.5", "127.0.0.6"};
}

} // namespace discovery_variant
