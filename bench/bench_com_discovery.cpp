// The network listing on loopback with replies from 100 sender addresses: each listed
// once, and the time beyond the 500 ms window (goal: under 100 ms).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <set>
#include <string>

#include "UdpResponder.h"
#include "com/ComFact.h"
#include "com/testing/DeviceSeams.h"

namespace {

// Each of the 100 senders below has its own address, so a listing that lists each one once has 100
// entries with 100 different ips.
void BM_NetworkListing100Senders(benchmark::State& state)
{
    sim::ResponderOptions options;
    options.bind_address = "127.0.0.1";
    options.port = 0;
    for (int i = 0; i < 100; ++i)
        options.senders.push_back("127.0.9." + std::to_string(i + 1));
    sim::UdpResponder responder(options);
    if (!responder.start()) {
        state.SkipWithError("responder failed");
        return;
    }
    com::testing::DiscoverySeam seam;
    seam.interfaces.push_back({"sim0", "127.0.0.1", "255.255.255.0", true, false, false, true});
    seam.probe_address = "127.0.0.1";
    seam.probe_port = responder.port();
    // The base depends on the pid and stays in 30000..49999: pid 12345 gives 30000 + 12345 % 20000
    // = 42345.
    seam.local_port_base = static_cast<unsigned short>(30000 + getpid() % 20000);
    // The seam is a local of this function, so it is cleared with nullptr at the end, before it
    // goes out of scope.
    com::testing::set_discovery_seam(&seam);
    // The listing prints the interfaces; keep the table readable.
    fflush(stdout);
    // fd 1 is saved, then pointed at /dev/null for the loop. The flush before it makes earlier
    // output still reach the real stdout.
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    double worst_overrun = 0;
    size_t listed = 0;
    for (auto _ : state) {
        std::vector<com::wifi_dev> devs;
        const auto start = std::chrono::steady_clock::now();
        com::ComFact().list_dev(devs);
        const double ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start)
                              .count();
        // A listing of 560 ms counts 60. A listing inside the window leaves the counter at its
        // starting 0.
        worst_overrun = std::max(worst_overrun, ms - 500.0);
        std::set<std::string> ips;
        for (const com::wifi_dev& d : devs)
            ips.insert(d.ip);
        listed = devs.size();
        // A set smaller than the list means two entries shared an ip.
        if (ips.size() != devs.size())
            state.SkipWithError("a sender listed twice");
    }
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(null);
    com::testing::set_discovery_seam(nullptr);
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["ms_after_window_worst"] = worst_overrun;
}
BENCHMARK(BM_NetworkListing100Senders)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
