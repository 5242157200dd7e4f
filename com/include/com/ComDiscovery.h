// The discovery reply of a network printer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "com/ComFact.h"

namespace com {

constexpr size_t kDiscoveryReplySize = 140;

// Fills dev from a reply of n bytes sent by sender_ip (dotted text); false, dev
// untouched, for a reply shorter than 140 bytes.
bool parse_discovery_reply(const uint8_t* data, size_t n, const char* sender_ip, wifi_dev& dev);

} // namespace com
