// The USB printers the library recognises, by vendor and product id.
#pragma once

#include <cstdint>

#ifndef COM_USB_VID_MAKER
#error "the USB vendor ids come from the build configuration"
#endif

namespace com {

// The three vendor ids of the table (build configuration).
constexpr uint16_t kVidMaker = COM_USB_VID_MAKER;
constexpr uint16_t kVidMakerOld = COM_USB_VID_MAKER_OLD;
constexpr uint16_t kVidOutside = COM_USB_VID_OUTSIDE;

struct zq_device {
    char manufacturer[132];
    char product[264];
    uint16_t vid;
    uint16_t pid;
};

constexpr int kDeviceListSize = 20;
// Ends at the first row whose two ids are 0.
extern const zq_device zq_device_list[kDeviceListSize];

// The first row with both ids, or null; the walk stops at the first empty row.
const zq_device* get_dev_info(uint16_t vid, uint16_t pid);

} // namespace com
