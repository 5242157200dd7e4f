// The network listing against the simulated responder (see DiscoveryVariant.h for
// where the probes go).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>

#include "DiscoveryVariant.h"
#include "UdpResponder.h"
#include "com/ComFact.h"
#include "com/testing/DeviceSeams.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace dv = discovery_variant;

// Prints the variant once, before any test runs, so a log shows whether the namespace run or the
// loopback run produced it.
class VariantEnv : public ::testing::Environment {
public:
    void SetUp() override
    {
        printf("discovery tests: %s variant\n", dv::name());
        fflush(stdout);
    }
};
// gtest takes ownership of the environment object.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new VariantEnv);

// A probe identity. The operators let a std::set of them come out sorted by ip and then port, and
// that order is compared with expected_probes.
struct Expected {
    std::string ip;
    unsigned short port;
    bool operator<(const Expected& o) const { return std::tie(ip, port) < std::tie(o.ip, o.port); }
    bool operator==(const Expected& o) const { return ip == o.ip && port == o.port; }
};

class DiscoveryTest : public ::testing::Test {
protected:
    // Clears any seam a test set itself, so no later test reads a pointer to a seam that lived on
    // the previous test's stack.
    void TearDown() override { com::testing::set_discovery_seam(nullptr); }

    void start(sim::ResponderOptions options)
    {
        dv::prepare(options);
        responder = std::make_unique<sim::UdpResponder>(options);
        ASSERT_TRUE(responder->start()) << strerror(errno);
    }

    // On loopback dv::run may call list_dev up to 8 times with different local port bases, and
    // base_used receives the last base tried. In the namespace it receives 18000.
    int list(std::vector<com::wifi_dev>& devs, unsigned short* base_used = nullptr)
    {
        return dv::run([&devs] { return com::ComFact().list_dev(devs); }, responder->port(),
                       base_used);
    }

    std::vector<Expected> expected_probes(unsigned short base) const
    {
        if (dv::in_namespace())
            return {{"10.77.1.1", base}, {"10.77.2.1", static_cast<unsigned short>(base + 1)}};
        return {{"127.0.0.1", base}, {"127.0.1.1", static_cast<unsigned short>(base + 1)}};
    }

    std::unique_ptr<sim::UdpResponder> responder;
};

} // namespace

TEST_F(DiscoveryTest, OneProbePerSubnetFromSuccessiveLocalPorts)
{
    start({});
    std::vector<com::wifi_dev> devs;
    unsigned short base = 0;
    ASSERT_EQ(list(devs, &base), 0);
    std::set<Expected> seen;
    for (const sim::Probe& p : responder->probes()) {
        // Each probe's payload must name the address and port it was actually sent from. Repeated
        // probes collapse in the set.
        EXPECT_EQ(p.source, p.payload_ip);
        EXPECT_EQ(p.source_port, p.payload_port);
        seen.insert({p.payload_ip, p.payload_port});
    }
    const std::vector<Expected> want = expected_probes(base);
    EXPECT_EQ(std::vector<Expected>(seen.begin(), seen.end()), want);
    // The responder answers from one address, so both probes together still list exactly one
    // device.
    EXPECT_EQ(devs.size(), 1u);
}

TEST_F(DiscoveryTest, DuplicateRepliesAreListedOncePerSender)
{
    sim::ResponderOptions options;
    // Each sender answers three times; the multiset comparison requires each sender exactly once.
    options.copies = 3;
    options.senders = dv::two_senders();
    start(options);
    std::vector<com::wifi_dev> devs;
    ASSERT_EQ(list(devs), 0);
    std::multiset<std::string> ips;
    for (const com::wifi_dev& d : devs)
        ips.insert(d.ip);
    EXPECT_EQ(ips, std::multiset<std::string>(options.senders.begin(), options.senders.end()));
}

TEST_F(DiscoveryTest, RecordFieldsComeFromTheReply)
{
    sim::ResponderOptions options;
    options.name = "Bench printer";
    options.command_port = 8899;
    options.spare = 0x1234;
    options.pid = 0x00E7;
    options.occupied = 1;
    start(options);
    std::vector<com::wifi_dev> devs;
    ASSERT_EQ(list(devs), 0);
    ASSERT_EQ(devs.size(), 1u);
    EXPECT_STREQ(devs[0].name, "Bench printer");
    EXPECT_EQ(devs[0].port, 8899);
    EXPECT_EQ(devs[0].spare, 0x1234);
    EXPECT_EQ(devs[0].pid, 0x00E7);
    EXPECT_EQ(devs[0].occupied, 1);
}

TEST_F(DiscoveryTest, NameFillingAllBytesIsCutTo127)
{
    sim::ResponderOptions options;
    // 128 bytes with no NUL fill the whole name field, and the record keeps 127 characters plus
    // its terminator.
    options.name = std::string(128, 'Q');
    options.name_without_nul = true;
    start(options);
    std::vector<com::wifi_dev> devs;
    ASSERT_EQ(list(devs), 0);
    ASSERT_EQ(devs.size(), 1u);
    EXPECT_EQ(std::string(devs[0].name), std::string(127, 'Q'));
}

TEST_F(DiscoveryTest, ShortRepliesAreIgnored)
{
    for (int size : {139, 100, 8}) {
        sim::ResponderOptions options;
        options.reply_size = size;
        start(options);
        std::vector<com::wifi_dev> devs;
        ASSERT_EQ(list(devs), 0);
        EXPECT_TRUE(devs.empty()) << size;
        // Stopped so the next iteration's start can replace the responder.
        responder->stop();
    }
}

TEST_F(DiscoveryTest, NoUsableInterfaceWaitsTheWindowAndListsNothing)
{
    com::testing::DiscoverySeam seam;
    seam.interfaces = dv::unusable();
    com::testing::set_discovery_seam(&seam);
    // Starts with two entries so that the empty result shows list_dev cleared the vector.
    std::vector<com::wifi_dev> devs(2);
    const auto start = Clock::now();
    EXPECT_EQ(com::ComFact().list_dev(devs), 0);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_TRUE(devs.empty());
    // Even with nothing to probe, the listing waits out its reply window, which is expected to be
    // between 500 ms and 1500 ms.
    EXPECT_GE(ms, 500);
    EXPECT_LT(ms, 1500);
}
