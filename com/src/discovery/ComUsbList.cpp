// The USB listing and the USB transport's factory branches.
#include <cstdio>
#include <cstring>

#include "com/ComFact.h"
#include "com/ComUsb.h"
#include "com/ComUsbTable.h"
#include "com/testing/UsbBackend.h"

namespace com {

namespace {
// On success, fills field with the ASCII text of the string descriptor at index, cut to at most
// 127 characters. On error the field is left as it was and the error is logged.
void read_string(usb::Backend& b, usb::Handle h, uint8_t index, char* field, const char* what)
{
    unsigned char text[128] = {};
    int n = b.string_ascii(h, index, text, sizeof text);
    if (n < 0) {
        fprintf(stderr, "libusb_get_string_descriptor_ascii %s error: %s\n", what,
                b.error_name(n));
        return;
    }
    size_t len = static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1;
    memcpy(field, text, len);
    field[len] = '\0';
}
} // namespace

// Holds one library init for the length of the call. It keeps only devices that get_dev_info
// accepts and reads their strings through a handle opened and closed for each device.
int ComFact::list_dev(std::vector<usb_dev>& devs)
{
    devs.clear();
    usb::Backend& b = usb::backend();
    if (b.init() != 0)
        return COM_INIT_LIB_FAILURE;
    std::vector<usb::Device> list;
    if (b.get_device_list(list) != 0) {
        b.exit();
        return COM_LIST_DEV_FAILURE;
    }
    int result = COM_SUCCESS;
    for (usb::Device dev : list) {
        usb_dev rec;
        rec.bus = b.bus_number(dev);
        rec.address = b.device_address(dev);
        usb::DeviceDesc desc;
        // A descriptor failure stops the whole scan with COM_ACCESS_FAILURE, though the records
        // gathered so far stay in devs.
        if (b.device_descriptor(dev, desc) != 0) {
            fprintf(stderr, "libusb_get_device_descriptor fail\n");
            result = COM_ACCESS_FAILURE;
            break;
        }
        if (!get_dev_info(desc.vid, desc.pid))
            continue;
        usb::Handle h = nullptr;
        int rc = b.open(dev, h);
        // A device that cannot be opened is skipped and marks the result COM_CONNECT_FAILURE. The
        // devices after it are still listed.
        if (rc != 0 || !h) {
            fprintf(stderr, "libusb_open_device_with_vid_pid %X:%X failed: %s\n", desc.vid,
                    desc.pid, b.error_name(rc));
            result = COM_CONNECT_FAILURE;
            continue;
        }
        read_string(b, h, desc.manufacturer_index, rec.manufacturer, "manufacturer");
        read_string(b, h, desc.product_index, rec.product, " product");
        read_string(b, h, desc.serial_index, rec.serial, "serial");
        b.close(h);
        rec.vid = desc.vid;
        rec.pid = desc.pid;
        devs.push_back(rec);
    }
    // Every path that gets past get_device_list, including the break above, frees the list and
    // exits the library.
    b.free_device_list(list);
    b.exit();
    return result;
}

Com* ComFact::create_com(const usb_dev& dev, std::string log_folder, bool log)
{
    // Copies the serial up to its first NUL or the end of the field, so ComUsb receives a
    // terminated string.
    std::string serial(dev.serial, strnlen(dev.serial, sizeof dev.serial));
    return new ComUsb(serial.c_str(), dev.vid, dev.pid, std::move(log_folder), log);
}

// Creates a ComUsb with no serial, so it opens the device by vendor and product IDs.
Com* ComFact::create_com(unsigned short vid, unsigned short pid, std::string log_folder, bool log)
{
    return new ComUsb(vid, pid, std::move(log_folder), log);
}

} // namespace com
