// The door into the printer library: device records and transport creation.
#pragma once

#include "com/Com.h"

#include <cstdint>
#include <string>
#include <vector>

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

    // Listings: each empties devs first. USB: 0, 3 (no library), 4 (no device list),
    // 5 (a known device could not be opened), 8 (descriptor unreadable).
    // Network and serial: 0 or 1.
    int list_dev(std::vector<usb_dev>& devs);
    int list_dev(std::vector<wifi_dev>& devs);
    int list_dev(std::vector<serial_dev>& devs);

    // A new USB transport for the device's serial number and ids.
    Com* create_com(const usb_dev& dev, std::string log_folder, bool log);
    // A new USB transport chosen by ids only.
    Com* create_com(unsigned short vid, unsigned short pid, std::string log_folder, bool log);
    // A new serial transport for the record's path.
    Com* create_com(const serial_dev& dev, std::string log_folder, bool log);
    // A new TCP transport, owned by the caller and not yet connected.
    Com* create_com(const std::string& address, unsigned short port, std::string log_folder,
                    bool log);
};

} // namespace com
