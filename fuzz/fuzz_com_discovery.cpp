// The network printer's discovery reply: short replies are refused, and an accepted
// one gives a terminated name of at most 127 characters and the sender's address.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "com/ComDiscovery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    com::wifi_dev dev;
    const bool ok = com::parse_discovery_reply(data, size, "192.168.7.21", dev);
    if (ok != (size >= com::kDiscoveryReplySize))
        std::abort();
    if (!ok)
        return 0;
    const size_t len = strnlen(dev.name, sizeof dev.name);
    if (len >= sizeof dev.name || memcmp(dev.name, data, len) != 0)
        std::abort();
    if (std::strcmp(dev.ip, "192.168.7.21") != 0)
        std::abort();
    if (dev.pid != ((data[136] << 8) | data[137]) || dev.port != ((data[132] << 8) | data[133]))
        std::abort();
    return 0;
}
