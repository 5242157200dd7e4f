// A printer's controller behind a pseudo-terminal: the text protocol and the binary
// frames, with a 512-byte EEPROM and injectable faults.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimText.h"

namespace sim {

enum class FrameFault { Refuse, BadCrc, Silent, ZeroLength };

class SerialPrinter {
public:
    SerialPrinter();
    ~SerialPrinter();
    SerialPrinter(const SerialPrinter&) = delete;
    SerialPrinter& operator=(const SerialPrinter&) = delete;

    // Opens the pty and starts answering; false when no pty could be made.
    bool start();
    void stop();
    // The slave side, the path a client opens.
    std::string path() const { return path_; }

    // Faults for the next binary requests, one per request, in order.
    void queue_faults(const std::vector<FrameFault>& faults);
    // Writes at address are refused the next times times.
    void fail_address(int address, int times);
    void set_refuse_control(bool refuse);
    // Bytes straight to the client, as the printer would send them.
    void send_raw(const std::string& bytes);
    // Closes the master side: the client sees a hang-up.
    void hang_up();

    std::vector<uint8_t> eeprom() const;
    void fill_eeprom(uint8_t value);
    // Every byte the client sent, as received.
    std::string received() const;
    int frames_received() const { return frames_.load(); }
    std::vector<int> write_addresses() const;

private:
    void run();
    void handle_input();
    void handle_frame(const std::vector<uint8_t>& frame);
    void reply_frame(const std::vector<uint8_t>& payload, FrameFault* fault);
    void write_all(const std::string& bytes);

    int master_ = -1;
    int slave_keep_ = -1;
    std::string path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    int wake_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::string input_;
    std::string received_;
    std::vector<uint8_t> eeprom_;
    std::deque<FrameFault> faults_;
    int fail_address_ = -1;
    int fail_times_ = 0;
    std::vector<int> write_addresses_;
    std::atomic<int> frames_{0};
    TextState text_;
};

} // namespace sim
