// The door into the printer library: device records and transport creation.
#pragma once

#include "com/Com.h"

#include <cstdint>
#include <string>

namespace com {

// A USB printer found by the listing.
struct usb_dev {
    uint8_t bus = 0;
    uint8_t address = 0;
    char manufacturer[132] = {};
    char product[132] = {};
    char serial[132] = {};
    uint16_t vid = 0;
    uint16_t pid = 0;
};

// A network printer that answered the discovery probe.
struct wifi_dev {
    char name[128] = {};
    char ip[16] = {};
    uint16_t port = 0;
    uint16_t spare = 0;
    uint16_t pid = 0;
    uint16_t occupied = 0;
};

// A serial modem port.
struct serial_dev {
    char path[132] = {};
};

class ComFact {
public:
    ComFact() = default;
    // A new TCP transport, owned by the caller and not yet connected.
    Com* create_com(const std::string& address, unsigned short port, std::string log_folder,
                    bool log);
};

} // namespace com
