/*
 * Replaces the USB backend with an in-memory bus for tests: the constructor installs it through
 * set_usb_backend and the destructor removes it. Each added device is a Slot, and every device and
 * handle value given out is a pointer to that Slot, turned back with slot(). Bulk writes to the
 * command endpoint are split into lines and answered with reply text queued for reads from
 * endpoint 0x81, while writes to the file endpoint count as upload. Tests queue per-endpoint
 * faults with inject and short_transfer and read copies through state(); mutex_ guards the slots
 * and the hook.
 */
#include "FakeUsb.h"

#include <cstring>

namespace sim {

namespace {
// For these pids the device uses the second endpoint pair, 0x02 for commands and 0x04 for files,
// instead of 0x01 and 0x03.
bool second_pair(uint16_t pid)
{
    return pid == 4 || pid == 6 || pid == 7 || pid == 9 || pid == 12 || pid == 238;
}
} // namespace

FakeUsbBus::FakeUsbBus() { com::testing::set_usb_backend(this); }

FakeUsbBus::~FakeUsbBus() { com::testing::set_usb_backend(nullptr); }

// Copies the fields that text_reply needs into the text state. The returned index is what state,
// inject and short_transfer take.
int FakeUsbBus::add(const FakeUsbDevice& dev)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Slot s;
    s.state.info = dev;
    s.state.text.refuse_control = dev.refuse_control;
    s.state.text.serial = dev.serial;
    s.state.text.type = dev.machine_type;
    slots_.push_back(s);
    return static_cast<int>(slots_.size()) - 1;
}

FakeUsbState FakeUsbBus::state(int index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return slots_.at(static_cast<size_t>(index)).state;
}

void FakeUsbBus::inject(int index, unsigned char endpoint, int result, int times)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Each of the times copies carries short_bytes -1, which bulk_transfer reads as "fail with
    // result without moving data".
    for (int i = 0; i < times; ++i)
        slots_.at(static_cast<size_t>(index)).faults.push_back({endpoint, result, -1});
}

void FakeUsbBus::short_transfer(int index, unsigned char endpoint, int bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Result 0 with a byte count makes the next transfer on that endpoint succeed but move at most
    // bytes.
    slots_.at(static_cast<size_t>(index)).faults.push_back({endpoint, 0, bytes});
}

void FakeUsbBus::on_file_transfer(std::function<void(int)> hook)
{
    std::lock_guard<std::mutex> lock(mutex_);
    file_hook_ = std::move(hook);
}

FakeUsbBus::Slot* FakeUsbBus::slot(void* p) { return static_cast<Slot*>(p); }

int FakeUsbBus::init()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++inits;
    // With fail_init set, init reports kErrOther, but the call is still counted.
    return fail_init ? com::usb::kErrOther : 0;
}

void FakeUsbBus::exit()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++exits;
}

int FakeUsbBus::get_device_list(std::vector<com::usb::Device>& devs)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // devs is cleared before the fail_list check, so a failed listing leaves it empty.
    devs.clear();
    if (fail_list)
        return com::usb::kErrNoMem;
    for (Slot& s : slots_)
        devs.push_back(&s);
    return 0;
}

void FakeUsbBus::free_device_list(std::vector<com::usb::Device>& devs) { devs.clear(); }

uint8_t FakeUsbBus::bus_number(com::usb::Device dev) { return slot(dev)->state.info.bus; }

uint8_t FakeUsbBus::device_address(com::usb::Device dev) { return slot(dev)->state.info.address; }

int FakeUsbBus::device_descriptor(com::usb::Device dev, com::usb::DeviceDesc& desc)
{
    const FakeUsbDevice& info = slot(dev)->state.info;
    desc.vid = info.vid;
    desc.pid = info.pid;
    // The string indices are fixed at 1, 2 and 3, which string_ascii maps back to manufacturer,
    // product and serial.
    desc.manufacturer_index = 1;
    desc.product_index = 2;
    desc.serial_index = 3;
    return 0;
}

int FakeUsbBus::open(com::usb::Device dev, com::usb::Handle& handle)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Slot* s = slot(dev);
    handle = nullptr;
    // A device set to fail opening refuses before the busy check; a second open before close gets
    // kErrBusy.
    if (s->state.info.open_fails)
        return com::usb::kErrAccess;
    if (s->state.open)
        return com::usb::kErrBusy;
    s->state.open = true;
    ++s->state.opens;
    handle = s;
    return 0;
}

com::usb::Handle FakeUsbBus::open_with_ids(uint16_t vid, uint16_t pid)
{
    std::vector<com::usb::Device> devs;
    get_device_list(devs);
    // Only the first slot with matching ids is tried. If that slot is busy or refuses, nullptr is
    // returned even when a later slot matches.
    for (com::usb::Device d : devs) {
        const FakeUsbDevice& info = slot(d)->state.info;
        if (info.vid == vid && info.pid == pid) {
            com::usb::Handle h = nullptr;
            return open(d, h) == 0 ? h : nullptr;
        }
    }
    return nullptr;
}

int FakeUsbBus::string_ascii(com::usb::Handle handle, uint8_t index, unsigned char* buf, int len)
{
    const FakeUsbDevice& info = slot(handle)->state.info;
    // Any index other than 1 or 2 reads the serial.
    const std::string& text = index == 1 ? info.manufacturer : index == 2 ? info.product : info.serial;
    if (text.empty())
        return com::usb::kErrIo; // an absent descriptor
    // At most len - 1 characters are copied so the terminating zero fits; for example, len 8 and a
    // 10-character text give 7 characters.
    int n = static_cast<int>(text.size()) < len - 1 ? static_cast<int>(text.size()) : len - 1;
    memcpy(buf, text.data(), static_cast<size_t>(n));
    buf[n] = 0;
    return n;
}

int FakeUsbBus::claim_interface(com::usb::Handle handle, int number)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Only interface 0 exists on the device.
    if (number != 0)
        return com::usb::kErrNotFound;
    slot(handle)->state.claimed = true;
    return 0;
}

int FakeUsbBus::release_interface(com::usb::Handle handle, int)
{
    std::lock_guard<std::mutex> lock(mutex_);
    slot(handle)->state.claimed = false;
    return 0;
}

int FakeUsbBus::set_auto_detach(com::usb::Handle handle, bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    slot(handle)->state.auto_detach = on;
    return 0;
}

bool FakeUsbBus::take_fault(Slot& s, unsigned char endpoint, Fault& fault)
{
    // Faults are taken in injection order, but only among those for this endpoint; faults for
    // other endpoints keep waiting.
    for (auto it = s.faults.begin(); it != s.faults.end(); ++it) {
        if (it->endpoint == endpoint) {
            fault = *it;
            s.faults.erase(it);
            return true;
        }
    }
    return false;
}

void FakeUsbBus::command_line(Slot& s, const std::string& line)
{
    FakeUsbState& st = s.state;
    const std::string code = command_code(line);
    if (code == "M28") {
        st.m28_line = line;
        if (st.info.out_of_space) {
            st.pending += "CMD M28 Received.\r\nout of space\r\nok\r\n";
            return;
        }
        // The path is whatever follows the first space found from index 5 on, and it is empty when
        // there is none; "M28 1024 0:/user/a.gx" gives "0:/user/a.gx".
        size_t space = line.find(' ', 5);
        std::string path = space == std::string::npos ? "" : line.substr(space + 1);
        // Upload counters restart at each accepted M28, but not at one refused for lack of space.
        st.upload.clear();
        st.upload_bytes = 0;
        st.upload_transfers = 0;
        st.pending += "CMD M28 Received.\r\nWriting to file: " + path + "\r\nok\r\n";
        return;
    }
    if (code == "M29") {
        st.m29_line = line;
        st.pending += "CMD M29 Received.\r\nDone saving file.\r\nok\r\n";
        return;
    }
    if (code == "M600") {
        st.m600 = true;
        st.pending += "CMD M600 Received.\r\n" + st.info.m600_line + "\r\nok\r\n";
        return;
    }
    // Any other command is answered by text_reply from the device's text state.
    st.pending += text_reply(st.text, line);
}

int FakeUsbBus::bulk_transfer(com::usb::Handle handle, unsigned char endpoint, unsigned char* data,
                              int len, int& transferred, unsigned)
{
    std::function<void(int)> hook;
    int file_count = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        transferred = 0;
        Slot& s = *slot(handle);
        FakeUsbState& st = s.state;
        // A closed handle fails with kErrNoDevice before anything is recorded.
        if (!st.open)
            return com::usb::kErrNoDevice;
        // Endpoints without the 0x80 direction bit are host-to-device. Each such write is recorded
        // in order, even when a fault then fails it.
        if (!(endpoint & 0x80))
            st.endpoints.push_back(endpoint);
        Fault fault{};
        int limit = len;
        if (take_fault(s, endpoint, fault)) {
            // A negative short_bytes fails the transfer with the fault's result and leaves
            // transferred at 0; otherwise the limit is the smaller of short_bytes and len.
            if (fault.short_bytes < 0)
                return fault.result;
            limit = fault.short_bytes < len ? fault.short_bytes : len;
        }
        const bool pair2 = second_pair(st.info.pid);
        const unsigned char cmd_ep = pair2 ? 0x02 : 0x01;
        const unsigned char file_ep = pair2 ? 0x04 : 0x03;
        if (endpoint == 0x81) {
            // With nothing queued the read is a timeout. Otherwise up to limit bytes are taken
            // from the front of pending, so a long reply can take several reads.
            if (st.pending.empty())
                return com::usb::kErrTimeout;
            int n = static_cast<int>(st.pending.size()) < limit ? static_cast<int>(st.pending.size())
                                                                : limit;
            memcpy(data, st.pending.data(), static_cast<size_t>(n));
            st.pending.erase(0, static_cast<size_t>(n));
            transferred = n;
            return 0;
        }
        if (endpoint == cmd_ep) {
            st.commands.append(reinterpret_cast<char*>(data), static_cast<size_t>(limit));
            st.line.append(reinterpret_cast<char*>(data), static_cast<size_t>(limit));
            size_t nl;
            // Only complete lines are handled: after "M29\r\nM6" one command runs and "M6" waits
            // for the next write. A trailing CR is dropped from each line.
            while ((nl = st.line.find('\n')) != std::string::npos) {
                std::string one = st.line.substr(0, nl);
                st.line.erase(0, nl + 1);
                if (!one.empty() && one.back() == '\r')
                    one.pop_back();
                command_line(s, one);
            }
            transferred = limit;
            return 0;
        }
        if (endpoint == file_ep) {
            // The bytes are stored only with keep_upload, but the counts are kept either way.
            if (st.info.keep_upload)
                st.upload.append(reinterpret_cast<char*>(data), static_cast<size_t>(limit));
            st.upload_bytes += static_cast<uint64_t>(limit);
            file_count = ++st.upload_transfers;
            transferred = limit;
            // The hook is copied under the lock and called after the lock is released, so it can
            // call back into the bus, for example state or inject, without deadlocking on the
            // non-recursive mutex.
            hook = file_hook_;
        } else {
            // The firmware listens on no other endpoint: the transfer stalls.
            return com::usb::kErrPipe;
        }
    }
    if (hook)
        hook(file_count);
    return 0;
}

int FakeUsbBus::clear_halt(com::usb::Handle handle, unsigned char endpoint)
{
    std::lock_guard<std::mutex> lock(mutex_);
    slot(handle)->state.halts_cleared.push_back(endpoint);
    return 0;
}

void FakeUsbBus::close(com::usb::Handle handle)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Slot* s = slot(handle);
    // Closing drops unread replies and any partial command line, so a reopened device starts
    // empty.
    s->state.open = false;
    s->state.claimed = false;
    s->state.pending.clear();
    s->state.line.clear();
}

const char* FakeUsbBus::error_name(int result)
{
    // Only three codes have their own name; any other code maps to LIBUSB_ERROR_OTHER.
    switch (result) {
    case com::usb::kErrAccess: return "LIBUSB_ERROR_ACCESS";
    case com::usb::kErrBusy: return "LIBUSB_ERROR_BUSY";
    case com::usb::kErrIo: return "LIBUSB_ERROR_IO";
    default: return "LIBUSB_ERROR_OTHER";
    }
}

} // namespace sim
