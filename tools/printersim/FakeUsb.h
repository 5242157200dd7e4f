// A USB bus for tests: devices with ids and strings, whose command endpoint feeds the
// simulated printer's text model and whose file endpoint feeds its upload.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "SimText.h"
#include "com/testing/UsbBackend.h"

namespace sim {

struct FakeUsbDevice {
    uint8_t bus = 1;
    uint8_t address = 1;
    uint16_t vid = 0;
    uint16_t pid = 0;
    std::string manufacturer = "Tessor";
    std::string product = "Sim printer";
    std::string serial = "SIM0001";
    // What "~M115" names as the machine type.
    std::string machine_type = "Sim";
    bool open_fails = false;
    bool refuse_control = false;
    bool out_of_space = false;
    // The line the printer answers "~M600" with, between the echo and "ok".
    std::string m600_line = "succeed";
    // Keep the uploaded bytes (off for large uploads: only their count is kept).
    bool keep_upload = true;
};

// What the fake saw of one device.
struct FakeUsbState {
    FakeUsbDevice info;
    int opens = 0;
    bool open = false;
    bool claimed = false;
    bool auto_detach = false;
    TextState text;
    std::string commands;       // every byte written to the command endpoint
    std::string upload;         // file-endpoint bytes (when kept)
    uint64_t upload_bytes = 0;  // file-endpoint bytes, always counted
    int upload_transfers = 0;
    std::string m28_line;
    std::string m29_line;
    bool m600 = false;
    std::vector<unsigned char> endpoints; // OUT endpoints in order, one per transfer
    std::vector<unsigned char> halts_cleared;
    std::string pending;        // reply bytes not yet read
    std::string line;           // command bytes not yet ended
};

class FakeUsbBus : public com::usb::Backend {
public:
    // Installs itself as the library's backend until destroyed.
    FakeUsbBus();
    ~FakeUsbBus() override;

    int add(const FakeUsbDevice& dev);
    FakeUsbState state(int index) const;
    // The next transfers on endpoint of device fail with result (a libusb value), times times.
    void inject(int index, unsigned char endpoint, int result, int times = 1);
    // The next transfer on endpoint moves only bytes bytes.
    void short_transfer(int index, unsigned char endpoint, int bytes);
    // Called after each file-endpoint transfer with its ordinal number (from 1).
    void on_file_transfer(std::function<void(int)> hook);

    bool fail_init = false;
    bool fail_list = false;
    int inits = 0;
    int exits = 0;

    int init() override;
    void exit() override;
    int get_device_list(std::vector<com::usb::Device>& devs) override;
    void free_device_list(std::vector<com::usb::Device>& devs) override;
    uint8_t bus_number(com::usb::Device dev) override;
    uint8_t device_address(com::usb::Device dev) override;
    int device_descriptor(com::usb::Device dev, com::usb::DeviceDesc& desc) override;
    int open(com::usb::Device dev, com::usb::Handle& handle) override;
    com::usb::Handle open_with_ids(uint16_t vid, uint16_t pid) override;
    int string_ascii(com::usb::Handle handle, uint8_t index, unsigned char* buf, int len) override;
    int claim_interface(com::usb::Handle handle, int number) override;
    int release_interface(com::usb::Handle handle, int number) override;
    int set_auto_detach(com::usb::Handle handle, bool on) override;
    int bulk_transfer(com::usb::Handle handle, unsigned char endpoint, unsigned char* data, int len,
                      int& transferred, unsigned timeout) override;
    int clear_halt(com::usb::Handle handle, unsigned char endpoint) override;
    void close(com::usb::Handle handle) override;
    const char* error_name(int result) override;

private:
    struct Fault {
        unsigned char endpoint;
        int result;
        int short_bytes; // -1: a failure, else a short transfer
    };
    struct Slot {
        FakeUsbState state;
        std::deque<Fault> faults;
    };
    Slot* slot(void* p);
    void command_line(Slot& s, const std::string& line);
    bool take_fault(Slot& s, unsigned char endpoint, Fault& fault);

    mutable std::mutex mutex_;
    std::deque<Slot> slots_; // stable addresses
    std::function<void(int)> file_hook_;
};

} // namespace sim
