/*
 * Simulates a printer controller on the master side of a pseudo-terminal, so a client opens path()
 * as if it were a serial port. start() creates the pty and a reader thread. run() polls the master
 * and a wake pipe, then appends each read to input_ and received_. handle_input() splits that
 * stream into binary frames for handle_frame() and '~' text lines for text_reply(). Frame answers
 * go through reply_frame(), which applies the fault queued for that request. mutex_ guards the
 * master descriptor and all simulated state, and the reader holds it while it parses and answers.
 */
#include "SerialPrinter.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "com/ComFrame.h"

namespace sim {

SerialPrinter::SerialPrinter() : eeprom_(com::frame::kEepromSize)
{
    // Fills the EEPROM with a position-dependent pattern so reads can be checked: byte 0 holds 3,
    // byte 1 holds 10, byte 2 holds 17, and values wrap modulo 256.
    for (size_t i = 0; i < eeprom_.size(); ++i)
        eeprom_[i] = static_cast<uint8_t>(i * 7 + 3);
}

SerialPrinter::~SerialPrinter() { stop(); }

bool SerialPrinter::start()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return false;
    char name[256];
    // On any failure the master is closed and reset, so a failed start() leaves no pty open.
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
        ::close(master_);
        master_ = -1;
        return false;
    }
    path_ = name;
    // Held open so that the master does not read as hung up between clients.
    slave_keep_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The wake pipe lets stop() and hang_up() interrupt the reader's poll instead of waiting out
    // its 200 ms timeout.
    if (pipe2(wake_, O_CLOEXEC) != 0)
        return false;
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void SerialPrinter::stop()
{
    if (thread_.joinable()) {
        // stop_ is set before the wake byte so the woken thread exits on its next check. The join
        // comes before the descriptors are closed, so the thread never polls or reads a closed
        // one.
        stop_ = true;
        char c = 's';
        (void)::write(wake_[1], &c, 1);
        thread_.join();
    }
    for (int* fd : {&master_, &slave_keep_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// Closing under the lock keeps run() and write_all() from using the master mid-call. The wake byte
// makes run() re-read master_, find -1 and poll only the wake pipe. The pipe stays open so stop()
// still works afterwards.
void SerialPrinter::hang_up()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (slave_keep_ >= 0)
        ::close(slave_keep_);
    slave_keep_ = -1;
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
    char c = 'h';
    (void)::write(wake_[1], &c, 1);
}

void SerialPrinter::queue_faults(const std::vector<FrameFault>& faults)
{
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.insert(faults_.end(), faults.begin(), faults.end());
}

void SerialPrinter::fail_address(int address, int times)
{
    std::lock_guard<std::mutex> lock(mutex_);
    fail_address_ = address;
    fail_times_ = times;
}

void SerialPrinter::set_refuse_control(bool refuse)
{
    std::lock_guard<std::mutex> lock(mutex_);
    text_.refuse_control = refuse;
}

void SerialPrinter::send_raw(const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    write_all(bytes);
}

std::vector<uint8_t> SerialPrinter::eeprom() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return eeprom_;
}

void SerialPrinter::fill_eeprom(uint8_t value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::fill(eeprom_.begin(), eeprom_.end(), value);
}

std::string SerialPrinter::received() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::vector<int> SerialPrinter::write_addresses() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return write_addresses_;
}

// Callers hold mutex_. The loop covers partial writes and retries on EINTR. It gives up silently
// on an error, on a zero write or once the master is closed.
void SerialPrinter::write_all(const std::string& bytes)
{
    size_t done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

void SerialPrinter::run()
{
    char buf[4096];
    while (!stop_) {
        int fd;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // master_ is copied under the lock because hang_up() may close it concurrently. The
            // copy is compared again after poll, since the number could by then belong to a reused
            // descriptor.
            fd = master_;
        }
        pollfd pfd[2] = {{wake_[0], POLLIN, 0}, {fd, POLLIN, 0}};
        int n = ::poll(pfd, fd >= 0 ? 2 : 1, 200);
        if (n < 0 && errno != EINTR)
            return;
        // A wake byte means stop() or hang_up() ran, so the byte is consumed and the loop restarts
        // to re-check stop_ and master_.
        if (pfd[0].revents & POLLIN) {
            char c;
            (void)::read(wake_[0], &c, 1);
            continue;
        }
        if (fd < 0 || !(pfd[1].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        std::lock_guard<std::mutex> lock(mutex_);
        if (master_ != fd)
            continue;
        ssize_t got = ::read(master_, buf, sizeof buf);
        if (got <= 0) {
            // No client holds the slave: wait rather than spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // pacing
            continue;
        }
        input_.append(buf, static_cast<size_t>(got));
        received_.append(buf, static_cast<size_t>(got));
        handle_input();
    }
}

void SerialPrinter::handle_input()
{
    while (!input_.empty()) {
        const uint8_t first = static_cast<uint8_t>(input_[0]);
        // A frame is a start byte, a length L, L payload bytes with the command first, and a CRC
        // over the payload, so it takes 3 + L bytes. A frame with L = 5 needs 8 bytes. A partial
        // frame waits for more input.
        if (first == com::frame::kStart) {
            if (input_.size() < 2)
                return;
            size_t need = 3 + static_cast<uint8_t>(input_[1]);
            if (input_.size() < need)
                return;
            std::vector<uint8_t> frame(input_.begin(), input_.begin() + static_cast<long>(need));
            input_.erase(0, need);
            handle_frame(frame);
            continue;
        }
        // Bytes that start neither a frame nor a text command are dropped one at a time,
        // resynchronising on the next start byte or '~'.
        if (first != '~') {
            input_.erase(0, 1);
            continue;
        }
        size_t nl = input_.find('\n');
        if (nl == std::string::npos)
            return;
        std::string line = input_.substr(0, nl);
        input_.erase(0, nl + 1);
        // The trailing carriage return is stripped so "~M115\r\n" and "~M115\n" answer alike. A
        // line that is not a command gets an empty reply, and nothing is written.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        write_all(text_reply(text_, line));
    }
}

void SerialPrinter::handle_frame(const std::vector<uint8_t>& frame)
{
    ++frames_;
    // Each complete frame consumes one queued fault, even a frame whose CRC or length is bad.
    FrameFault fault_value{};
    FrameFault* fault = nullptr;
    if (!faults_.empty()) {
        fault_value = faults_.front();
        faults_.pop_front();
        fault = &fault_value;
    }
    const size_t length = frame[1];
    const uint8_t crc = com::frame::crc8(frame.data() + 2, length);
    // A bad CRC or empty payload gets the refusal 0x02, still passed through the fault so Silent
    // or ZeroLength can alter it.
    if (crc != frame[2 + length] || length == 0) {
        reply_frame({0x02}, fault);
        return;
    }
    const uint8_t command = frame[2];
    // Refuse, Silent and ZeroLength replace the answer without running the command, so the EEPROM
    // is unchanged and no address is recorded. BadCrc lets the command run and corrupts only the
    // reply.
    if (fault && *fault != FrameFault::BadCrc) {
        reply_frame({}, fault);
        return;
    }
    std::vector<uint8_t> payload;
    if (command == com::frame::kWriteEeprom && length >= 3) {
        // The address is little-endian in bytes 3 and 4, and the data runs from byte 5 to the
        // payload's end, so L = 5 writes two bytes. The address is recorded even when the write is
        // refused.
        int address = frame[3] | (frame[4] << 8);
        write_addresses_.push_back(address);
        if (address == fail_address_ && fail_times_ > 0) {
            --fail_times_;
            payload = {0x02};
        } else {
            for (size_t i = 5; i < 2 + length; ++i) {
                size_t at = static_cast<size_t>(address) + (i - 5);
                if (at < eeprom_.size())
                    eeprom_[at] = frame[i];
            }
            payload = {0x06};
        }
    } else if (command == com::frame::kReadEeprom && length >= 4) {
        int address = frame[3] | (frame[4] << 8);
        // The reply is 0x01 and up to count bytes, cut at the EEPROM's end: asking for 4 bytes
        // that start two before the end returns 0x01 and 2 bytes.
        int count = frame[5];
        payload = {0x01};
        for (int i = 0; i < count && address + i < static_cast<int>(eeprom_.size()); ++i)
            payload.push_back(eeprom_[static_cast<size_t>(address + i)]);
    } else if (command == com::frame::kInit) {
        payload = {0x01};
    } else {
        payload = {0x02};
    }
    reply_frame(payload, fault);
}

void SerialPrinter::reply_frame(const std::vector<uint8_t>& payload, FrameFault* fault)
{
    std::string out;
    out.push_back(static_cast<char>(com::frame::kStart));
    // Silent writes nothing, so the client gets no answer at all.
    if (fault && *fault == FrameFault::Silent)
        return;
    // ZeroLength writes the start byte, a zero length and a zero CRC byte.
    if (fault && *fault == FrameFault::ZeroLength) {
        out.push_back(0);
        out.push_back(0);
        write_all(out);
        return;
    }
    std::vector<uint8_t> body = payload;
    if (fault && *fault == FrameFault::Refuse)
        body = {0x02};
    out.push_back(static_cast<char>(body.size()));
    out.append(body.begin(), body.end());
    uint8_t crc = com::frame::crc8(body.data(), body.size());
    // Adding one guarantees a mismatch, for example a correct 0xFF becomes 0x00.
    if (fault && *fault == FrameFault::BadCrc)
        crc = static_cast<uint8_t>(crc + 1);
    out.push_back(static_cast<char>(crc));
    write_all(out);
}

} // namespace sim
