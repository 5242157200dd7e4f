// The thin layer between the USB transport and libusb. The library forwards it to
// libusb; tests install a fake bus with set_usb_backend.
#pragma once

#include <cstdint>
#include <vector>

namespace com {
namespace usb {

// libusb's result values.
enum : int {
    kSuccess = 0,
    kErrIo = -1,
    kErrInvalidParam = -2,
    kErrAccess = -3,
    kErrNoDevice = -4,
    kErrNotFound = -5,
    kErrBusy = -6,
    kErrTimeout = -7,
    kErrOverflow = -8,
    kErrPipe = -9,
    kErrInterrupted = -10,
    kErrNoMem = -11,
    kErrNotSupported = -12,
    kErrOther = -99,
};

struct DeviceDesc {
    uint16_t vid = 0;
    uint16_t pid = 0;
    uint8_t manufacturer_index = 0;
    uint8_t product_index = 0;
    uint8_t serial_index = 0;
};

using Device = void*;
using Handle = void*;

class Backend {
public:
    virtual ~Backend() = default;
    virtual int init() = 0;
    virtual void exit() = 0;
    // 0, or a negative result; devices stay valid until free_device_list.
    virtual int get_device_list(std::vector<Device>& devs) = 0;
    virtual void free_device_list(std::vector<Device>& devs) = 0;
    virtual uint8_t bus_number(Device dev) = 0;
    virtual uint8_t device_address(Device dev) = 0;
    virtual int device_descriptor(Device dev, DeviceDesc& desc) = 0;
    virtual int open(Device dev, Handle& handle) = 0;
    // The first device with the ids, or null.
    virtual Handle open_with_ids(uint16_t vid, uint16_t pid) = 0;
    // The string's length, or a negative result.
    virtual int string_ascii(Handle handle, uint8_t index, unsigned char* buf, int len) = 0;
    virtual int claim_interface(Handle handle, int number) = 0;
    virtual int release_interface(Handle handle, int number) = 0;
    virtual int set_auto_detach(Handle handle, bool on) = 0;
    virtual int bulk_transfer(Handle handle, unsigned char endpoint, unsigned char* data, int len,
                              int& transferred, unsigned timeout) = 0;
    virtual int clear_halt(Handle handle, unsigned char endpoint) = 0;
    virtual void close(Handle handle) = 0;
    virtual const char* error_name(int result) = 0;
};

// The backend in use.
Backend& backend();

} // namespace usb

namespace testing {
// Installs a fake bus; null restores libusb. Not to be switched while a transport lives.
void set_usb_backend(usb::Backend* fake);
} // namespace testing

} // namespace com
