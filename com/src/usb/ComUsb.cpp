/*
 * USB bulk transport for Com, working through the usb::backend() layer. A ComUsb is built from a
 * serial number, from vendor and product IDs, or from both. connect opens the matching device,
 * picks the OUT endpoints from the product ID it found, claims interface 0 and can take control of
 * the printer. Commands and replies are text lines, checked one by one against exact strings,
 * mostly through expect_line. com_send_file streams a file on a separate file endpoint between an
 * M28 header and an M29 closing exchange, and checks cancel_ before and between chunks. Each
 * constructor takes one library init and the destructor exits it, so every object holds one init
 * for its lifetime.
 */
#include "com/ComUsb.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "ComInternal.h"
#include "com/ComUsbTable.h"
#include "com/testing/UsbBackend.h"

namespace com {

namespace {
// connect sets ep_in_ to this endpoint for every device, whatever its product ID.
constexpr unsigned char kReplyEndpoint = 0x81;
// Each file chunk and each com_clear_buffer read moves up to this many bytes.
constexpr int kChunk = 4096;
// Milliseconds to wait between the last upload chunk and the M29 closing command. It is shared by
// all objects and atomic, so set_close_wait can change it while an upload runs.
std::atomic<int> g_close_wait{500};

// The product IDs listed here use OUT endpoints 0x02 and 0x04 instead of 0x01 and 0x03.
bool second_endpoint_pair(uint16_t pid)
{
    switch (pid) {
    case 4: case 6: case 7: case 9: case 12: case 238:
        return true;
    default:
        return false;
    }
}
} // namespace

// Negative values are stored as zero.
void ComUsb::set_close_wait(int ms) { g_close_wait.store(ms < 0 ? 0 : ms); }

// A null serial throws. connect then matches devices by this serial, and filters on vid_ and pid_
// only where they are non-zero.
ComUsb::ComUsb(const char* serial, std::string log_folder, bool log)
    : Com(std::move(log_folder), log)
{
    if (!serial)
        throw std::runtime_error("not specify serial");
    set_serial(serial);
    if (usb::backend().init() != 0)
        throw std::runtime_error("init libusb failed");
}

// Both IDs must be non-zero. This form sets no serial, so connect opens the device through
// open_with_ids.
ComUsb::ComUsb(unsigned short vid, unsigned short pid, std::string log_folder, bool log)
    : Com(std::move(log_folder), log), vid_(vid), pid_(pid)
{
    if (vid == 0 || pid == 0)
        throw std::runtime_error("not specify vid or pid");
    if (usb::backend().init() != 0)
        throw std::runtime_error("init libusb failed");
}

// All three values must be given; connect looks for the serial only among devices with exactly
// these IDs.
ComUsb::ComUsb(const char* serial, unsigned short vid, unsigned short pid, std::string log_folder,
               bool log)
    : Com(std::move(log_folder), log), vid_(vid), pid_(pid)
{
    if (!serial || vid == 0 || pid == 0)
        throw std::runtime_error("not specify vid, pid or serial");
    set_serial(serial);
    if (usb::backend().init() != 0)
        throw std::runtime_error("init libusb failed");
}

// disconnect runs first because it still needs the library to send the release command and release
// the interface. Only then is the constructor's init balanced by exit.
ComUsb::~ComUsb()
{
    disconnect();
    usb::backend().exit();
}

void ComUsb::set_serial(const char* serial)
{
    // A cut serial number could name another printer.
    size_t n = strlen(serial);
    if (n >= sizeof serial_)
        throw std::runtime_error("serial number too long");
    memcpy(serial_, serial, n + 1);
}

// Every data read, write and file chunk goes through here, so they all get the same mapping from
// backend results to COM_ codes. done is reset first, so a missing handle reports zero bytes.
int ComUsb::transfer(const char* label, unsigned char endpoint, unsigned char* data, int len,
                     int& done, int timeout, bool reading)
{
    done = 0;
    if (!handle_)
        return COM_DEV_DISCONNECTED;
    usb::Backend& b = usb::backend();
    int rc = b.bulk_transfer(handle_, endpoint, data, len, done,
                             timeout > 0 ? static_cast<unsigned>(timeout) : 0u);
    switch (rc) {
    case usb::kSuccess:
        return COM_SUCCESS;
    case usb::kErrPipe:
        logf("%s: device has halted", label);
        // Cleared at once so that the next transfer can go on.
        b.clear_halt(handle_, endpoint);
        return COM_ENDPOINT_HALTED;
    case usb::kErrOverflow:
        logf("%s: device buffer overflow", label);
        return reading ? COM_UNKNOWN_ERROR : COM_BUF_TOO_SMALL;
    case usb::kErrTimeout:
        logf("%s: timeout", label);
        return COM_TIMEOUT;
    case usb::kErrNoDevice:
        logf("%s: no device", label);
        return COM_DEV_DISCONNECTED;
    default:
        logf("%s: other error, error code: %d", label, rc);
        return COM_UNKNOWN_ERROR;
    }
}

// Keeps the first device that get_dev_info accepts, that passes any non-zero vid_ and pid_ filter,
// and whose serial string equals serial_. Every other handle it opens is closed. It expects
// handle_ to be null on entry, which connect ensures by disconnecting first; it returns
// COM_DEV_DISCONNECTED when nothing matches.
int ComUsb::open_by_serial()
{
    usb::Backend& b = usb::backend();
    std::vector<usb::Device> devs;
    if (b.get_device_list(devs) != 0)
        return COM_LIST_DEV_FAILURE;
    for (usb::Device dev : devs) {
        usb::DeviceDesc desc;
        if (b.device_descriptor(dev, desc) != 0)
            continue;
        if (!get_dev_info(desc.vid, desc.pid))
            continue;
        if ((vid_ && desc.vid != vid_) || (pid_ && desc.pid != pid_))
            continue;
        usb::Handle h = nullptr;
        int rc = b.open(dev, h);
        if (rc != 0 || !h) {
            fprintf(stderr, "libusb_open_device_with_vid_pid %X:%X failed: %s\n", desc.vid,
                    desc.pid, b.error_name(rc));
            continue;
        }
        unsigned char text[128] = {};
        int n = b.string_ascii(h, desc.serial_index, text, sizeof text);
        // The descriptor text is compared at its returned length, so a serial that is only a
        // prefix of serial_ does not match.
        if (n < 0 || std::string(reinterpret_cast<char*>(text), static_cast<size_t>(n)) != serial_) {
            b.close(h);
            continue;
        }
        handle_ = h;
        // open_pid_ is the product ID actually found, and connect uses it to choose the endpoints.
        open_pid_ = desc.pid;
        break;
    }
    b.free_device_list(devs);
    return handle_ ? COM_SUCCESS : COM_DEV_DISCONNECTED;
}

// Returns COM_DEV_DISCONNECTED when an ID is zero or get_dev_info rejects the pair, and
// COM_CONNECT_FAILURE when no handle opens.
int ComUsb::open_by_ids()
{
    if (vid_ == 0 || pid_ == 0 || !get_dev_info(vid_, pid_))
        return COM_DEV_DISCONNECTED;
    handle_ = usb::backend().open_with_ids(vid_, pid_);
    if (!handle_)
        return COM_CONNECT_FAILURE;
    open_pid_ = pid_;
    return COM_SUCCESS;
}

// Reads one line and needs it to equal want exactly. On a mismatch it throws away pending input
// before returning COM_CMD_FAILURE, so leftover reply text does not reach the next exchange.
int ComUsb::expect_line(const char* want, int timeout)
{
    std::string line;
    int rc = read_line(line, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    if (line != want) {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    }
    return COM_SUCCESS;
}

// Expects three reply lines in order. The middle line tells a refusal, Control failed., apart from
// other text: a refusal returns COM_CONTROL_FAILED, anything else unexpected returns
// COM_CMD_FAILURE.
int ComUsb::take_control(int timeout)
{
    static const char cmd[] = "~M601 S0\r\n";
    int written = 0;
    int rc = com_write(cmd, static_cast<int>(sizeof cmd - 1), written, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    if ((rc = expect_line("CMD M601 Received.", timeout)) != COM_SUCCESS)
        return rc;
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    if (line != "Control Success.") {
        com_clear_buffer(1000);
        return line == "Control failed." ? COM_CONTROL_FAILED : COM_CMD_FAILURE;
    }
    return expect_line("ok", timeout);
}

// Always drops any earlier connection first, so a second call reconnects. A non-empty serial_
// selects open_by_serial; otherwise the IDs are used.
int ComUsb::connect(int timeout, bool take, bool /*check_same*/)
{
    disconnect();
    int rc = serial_[0] ? open_by_serial() : open_by_ids();
    if (rc != COM_SUCCESS)
        return rc;
    ep_in_ = kReplyEndpoint;
    if (second_endpoint_pair(open_pid_)) {
        ep_cmd_ = 0x02;
        ep_file_ = 0x04;
    } else {
        ep_cmd_ = 0x01;
        ep_file_ = 0x03;
    }
    usb::Backend& b = usb::backend();
    // On a claim failure the handle is closed directly, not through disconnect, so no release
    // command goes to a device that was never claimed.
    if (b.claim_interface(handle_, 0) != 0) {
        b.close(handle_);
        handle_ = nullptr;
        ep_in_ = ep_cmd_ = ep_file_ = 0;
        return COM_CONNECT_FAILURE;
    }
    b.set_auto_detach(handle_, true);
    drop_buffered();
    // A refused take-over leaves the device open until the next connect or disconnect.
    return take ? take_control(timeout) : COM_SUCCESS;
}

// Sends the release command and reads up to three reply lines with timeouts of 1000. It stops at
// the first mismatch but still releases and closes, and it always returns COM_SUCCESS. The
// endpoints are zeroed and handle_ is null, so later transfers fail at the handle check.
int ComUsb::disconnect()
{
    if (!handle_)
        return COM_SUCCESS;
    static const char cmd[] = "~M602\r\n";
    int written = 0;
    if (com_write(cmd, static_cast<int>(sizeof cmd - 1), written, 1000) == COM_SUCCESS) {
        static const char* const expected[] = {"CMD M602 Received.", "Control Release.", "ok"};
        for (const char* want : expected) {
            if (expect_line(want, 1000) != COM_SUCCESS)
                break;
        }
    }
    usb::Backend& b = usb::backend();
    b.release_interface(handle_, 0);
    b.close(handle_);
    handle_ = nullptr;
    ep_in_ = ep_cmd_ = ep_file_ = 0;
    drop_buffered();
    return COM_SUCCESS;
}

int ComUsb::get_com_stat() { return handle_ ? 0 : 1; }

// A single bulk read, so got may be less than count.
int ComUsb::com_read(char* buffer, int count, int& got, int timeout)
{
    return transfer("com_read", ep_in_, reinterpret_cast<unsigned char*>(buffer), count, got,
                    timeout, true);
}

int ComUsb::com_write(const char* bytes, int count, int& written, int timeout)
{
    static const char* label = "com_write";
    // libusb does not write through the pointer of an OUT transfer.
    int rc = transfer(label, ep_cmd_, reinterpret_cast<unsigned char*>(const_cast<char*>(bytes)),
                      count, written, timeout, false);
    // Logs only on success, and only the bytes the backend reports as written.
    if (rc == COM_SUCCESS && logging()) {
        std::string text = std::string(label) + ": ";
        text.append(bytes, static_cast<size_t>(written));
        com_log(text.c_str());
    }
    return rc;
}

// Each call is one bulk read on the reply endpoint; split_line uses it as this transport's byte
// source.
int ComUsb::recv_some(char* buf, int max, int& got, int timeout)
{
    return transfer("com_readline", ep_in_, reinterpret_cast<unsigned char*>(buf), max, got,
                    timeout, true);
}

int ComUsb::com_readline(char* dst, int size, int& len, int timeout)
{
    len = 0;
    if (!handle_)
        return COM_DEV_DISCONNECTED;
    return split_line("com_readline", dst, size, len, timeout);
}

// Drops buffered data, then does a single bulk read of up to kChunk bytes. Each call throws away
// at most 4096 bytes, and COM_TIMEOUT means nothing was waiting.
int ComUsb::com_clear_buffer(int timeout)
{
    static const char* label = "com_clear_buffer";
    drop_buffered();
    std::vector<unsigned char> scratch(kChunk);
    int got = 0;
    int rc = transfer(label, ep_in_, scratch.data(), kChunk, got, timeout, true);
    if (rc == COM_SUCCESS && logging()) {
        std::string text = std::string(label) + ": ";
        text.append(reinterpret_cast<char*>(scratch.data()), static_cast<size_t>(got));
        com_log(text.c_str());
    }
    return rc;
}

// Ends an upload by sending M29, with extra added after a space when it is given, and then expects
// three lines in order. keep lets an earlier error in result win over a later one, so a canceled
// upload still reports COM_CANCELED. The first reply may take up to timeout plus 10000.
int ComUsb::closing(int result, const std::string& extra, int timeout)
{
    auto keep = [result](int rc) { return result != COM_SUCCESS ? result : rc; };
    std::string cmd = extra.empty() ? std::string("~M29\r\n") : "~M29 " + extra + "\r\n";
    int written = 0;
    int rc = com_write(cmd.data(), static_cast<int>(cmd.size()), written, timeout);
    if (rc != COM_SUCCESS)
        return keep(rc);
    std::string line;
    if ((rc = read_line(line, timeout + 10000)) != COM_SUCCESS)
        return keep(rc);
    if (line != "CMD M29 Received.") {
        com_clear_buffer(1000);
        return keep(COM_CMD_FAILURE);
    }
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    if (line != "Done saving file.") {
        com_clear_buffer(1000);
        return keep(COM_CMD_FAILURE);
    }
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return keep(rc);
    if (line != "ok") {
        com_clear_buffer(1000);
        return keep(COM_CMD_FAILURE);
    }
    return result;
}

// Sends an M28 header with the file size and destination and waits for it to be accepted. It then
// streams the file in kChunk pieces on ep_file_, and after that runs closing, even after a cancel
// or a failure. Progress is reported at most about every 500 ms as sent*max_percent/size, with the
// speed in KiB per second; for example, 2 MiB of a 4 MiB file with max_percent 99 reports 49. An
// empty file sends no chunks, so size is never used as a zero divisor.
int ComUsb::com_send_file(const std::string& source, const std::string& destination,
                          progress_fn progress, void* user, int max_percent,
                          const std::string& extra, int timeout)
{
    static const char* label = "com_send_file";
    cancel_.store(false);
    FileHandle file(source, true, false);
    if (!file.open())
        return COM_FILE_FAILURE;
    const int64_t size = file.get_file_size();
    if (size < 0)
        return COM_FILE_FAILURE;
    // destination and extra are placed inside text command lines, so both must pass line_safe
    // before anything is sent.
    if (!detail::line_safe(destination) || !detail::line_safe(extra))
        return COM_INVALID_ARGS;

    char head[512];
    int n = snprintf(head, sizeof head, "~M28 %lld %s\r\n", static_cast<long long>(size),
                     destination.c_str());
    // A header longer than 511 characters is refused rather than cut short.
    if (n < 0 || static_cast<size_t>(n) >= sizeof head)
        return COM_INVALID_ARGS;
    int written = 0;
    int rc = com_write(head, n, written, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    if ((rc = expect_line("CMD M28 Received.", timeout)) != COM_SUCCESS)
        return rc;
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS)
        return rc;
    // When the device accepts, the line after the acknowledgement starts with Writing to file:.
    // For out of space, the trailing ok is read before COM_OUT_OF_SPACE is returned. Any other
    // text fails the upload.
    if (line.compare(0, 16, "Writing to file:") == 0) {
        if ((rc = expect_line("ok", timeout)) != COM_SUCCESS)
            return rc;
    } else if (line == "out of space") {
        if ((rc = read_line(line, timeout)) != COM_SUCCESS)
            return rc;
        if (line != "ok")
            com_clear_buffer(1000);
        return COM_OUT_OF_SPACE;
    } else {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    }

    int result = COM_SUCCESS;
    // A cancel that is set before streaming starts still goes through the M29 closing exchange.
    if (cancel_.load()) {
        result = COM_CANCELED;
    } else {
        std::vector<char> chunk(kChunk);
        int64_t sent = 0;
        int64_t since_report = 0;
        const int64_t start = detail::mono_ms();
        int64_t last = start;
        for (;;) {
            int got = 0;
            if (!file.read_data(chunk.data(), kChunk, got)) {
                result = COM_FILE_FAILURE;
                break;
            }
            if (got == 0)
                break;
            int moved = 0;
            rc = transfer(label, ep_file_, reinterpret_cast<unsigned char*>(chunk.data()), got,
                          moved, timeout, false);
            if (rc != COM_SUCCESS) {
                result = rc;
                break;
            }
            // A partial bulk write counts as a failure, because the rest of the chunk is never
            // resent.
            if (moved < got) {
                logf("%s: short transfer %d of %d", label, moved, got);
                result = COM_BUF_TOO_SMALL;
                break;
            }
            sent += got;
            since_report += got;
            const int64_t now = detail::mono_ms();
            if (now - last > 500 && progress) {
                float speed = static_cast<float>(since_report) / 1024.0f /
                              (static_cast<float>(now - last) / 1000.0f);
                progress(static_cast<int>(sent * max_percent / size), speed, user);
                last = now;
                since_report = 0;
            }
            if (cancel_.load()) {
                result = COM_CANCELED;
                break;
            }
        }
        if (logging())
            logf("%s: %lld bytes sent", label, static_cast<long long>(sent));
    }
    file.close();
    // Waits g_close_wait milliseconds between the last chunk and the closing command.
    std::this_thread::sleep_for(std::chrono::milliseconds(g_close_wait.load()));
    return closing(result, extra, timeout);
}

int ComUsb::get_file_list(std::vector<std::string>& names, int)
{
    names.clear();
    return COM_SUCCESS;
}

int ComUsb::get_file_info(const std::string&, std::vector<unsigned char>& image, int)
{
    image.clear();
    return COM_SUCCESS;
}

} // namespace com
