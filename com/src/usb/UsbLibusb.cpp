// The backend that forwards to libusb's default context.
#include <libusb.h>

#include <atomic>

#include "com/testing/UsbBackend.h"

namespace com {
namespace usb {

// Comparison usable in a constant expression, so the assertion below checks every pair at compile
// time.
constexpr bool same(int a, int b) { return a == b; }
// The library's result codes equal libusb's, so each method below can hand libusb's return value
// straight to callers; a mismatch stops the build.
static_assert(same(kErrIo, LIBUSB_ERROR_IO) && same(kErrNoDevice, LIBUSB_ERROR_NO_DEVICE) &&
                  same(kErrTimeout, LIBUSB_ERROR_TIMEOUT) &&
                  same(kErrOverflow, LIBUSB_ERROR_OVERFLOW) && same(kErrPipe, LIBUSB_ERROR_PIPE) &&
                  same(kErrOther, LIBUSB_ERROR_OTHER),
              "result values follow libusb");

namespace {

// Every method forwards to libusb's default context (nullptr), casting the opaque Device and
// Handle values back to libusb_device* and libusb_device_handle*.
class Libusb : public Backend {
public:
    int init() override { return libusb_init(nullptr); }
    void exit() override { libusb_exit(nullptr); }
    int get_device_list(std::vector<Device>& devs) override
    {
        devs.clear();
        libusb_device** list = nullptr;
        // A negative count is a libusb error code and is returned as is, with devs left empty.
        ssize_t n = libusb_get_device_list(nullptr, &list);
        if (n < 0)
            return static_cast<int>(n);
        // Each kept device holds its own reference, so the list can go at once.
        for (ssize_t i = 0; i < n; ++i)
            devs.push_back(libusb_ref_device(list[i]));
        libusb_free_device_list(list, 1);
        return 0;
    }
    // Drops the reference that get_device_list took on each device, so each successful
    // get_device_list needs one matching call here.
    void free_device_list(std::vector<Device>& devs) override
    {
        for (Device d : devs)
            libusb_unref_device(static_cast<libusb_device*>(d));
        devs.clear();
    }
    uint8_t bus_number(Device dev) override
    {
        return libusb_get_bus_number(static_cast<libusb_device*>(dev));
    }
    uint8_t device_address(Device dev) override
    {
        return libusb_get_device_address(static_cast<libusb_device*>(dev));
    }
    // Only the ids and the string descriptor indexes are copied; desc is left untouched when
    // libusb fails.
    int device_descriptor(Device dev, DeviceDesc& desc) override
    {
        libusb_device_descriptor d;
        int rc = libusb_get_device_descriptor(static_cast<libusb_device*>(dev), &d);
        if (rc != 0)
            return rc;
        desc.vid = d.idVendor;
        desc.pid = d.idProduct;
        desc.manufacturer_index = d.iManufacturer;
        desc.product_index = d.iProduct;
        desc.serial_index = d.iSerialNumber;
        return 0;
    }
    // handle is written whatever rc is, so callers check rc before using it.
    int open(Device dev, Handle& handle) override
    {
        libusb_device_handle* h = nullptr;
        int rc = libusb_open(static_cast<libusb_device*>(dev), &h);
        handle = h;
        return rc;
    }
    // No error code comes back: libusb gives a null handle both on failure and when no device has
    // these ids, and otherwise opens the first match.
    Handle open_with_ids(uint16_t vid, uint16_t pid) override
    {
        return libusb_open_device_with_vid_pid(nullptr, vid, pid);
    }
    int string_ascii(Handle handle, uint8_t index, unsigned char* buf, int len) override
    {
        // Returns the number of bytes placed in buf, or a negative libusb error.
        return libusb_get_string_descriptor_ascii(static_cast<libusb_device_handle*>(handle), index,
                                                  buf, len);
    }
    int claim_interface(Handle handle, int number) override
    {
        return libusb_claim_interface(static_cast<libusb_device_handle*>(handle), number);
    }
    int release_interface(Handle handle, int number) override
    {
        return libusb_release_interface(static_cast<libusb_device_handle*>(handle), number);
    }
    int set_auto_detach(Handle handle, bool on) override
    {
        return libusb_set_auto_detach_kernel_driver(static_cast<libusb_device_handle*>(handle),
                                                    on ? 1 : 0);
    }
    int bulk_transfer(Handle handle, unsigned char endpoint, unsigned char* data, int len,
                      int& transferred, unsigned timeout) override
    {
        // libusb reports the bytes moved even when the result is an error such as a timeout, so
        // callers read transferred as well as the return value.
        transferred = 0;
        return libusb_bulk_transfer(static_cast<libusb_device_handle*>(handle), endpoint, data,
                                    len, &transferred, timeout);
    }
    int clear_halt(Handle handle, unsigned char endpoint) override
    {
        return libusb_clear_halt(static_cast<libusb_device_handle*>(handle), endpoint);
    }
    void close(Handle handle) override { libusb_close(static_cast<libusb_device_handle*>(handle)); }
    const char* error_name(int result) override { return libusb_error_name(result); }
};

// The default backend, used until a test swaps in another through set_usb_backend.
Libusb g_libusb;
// Atomic so that a swap by set_usb_backend and a read by backend() on different threads do not
// race on the pointer itself.
std::atomic<Backend*> g_backend{&g_libusb};

} // namespace

// Callers keep the returned reference, so a swap made while a call is running leaves that call on
// the old backend.
Backend& backend() { return *g_backend.load(); }

} // namespace usb

namespace testing {
// A null argument restores the libusb backend; the fake is not owned here and has to outlive every
// use through backend().
void set_usb_backend(usb::Backend* fake) { usb::g_backend.store(fake ? fake : &usb::g_libusb); }
} // namespace testing

} // namespace com
