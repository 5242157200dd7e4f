// A printer model with a TCP front-end, for tests: it answers the text protocol, stores
// uploads, records a transcript and injects faults on request. Loopback only.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

// A misbehaviour applied once, to the next matching command or upload block.
struct Fault {
    enum Kind {
        Silence,       // no answer at all
        WrongEcho,     // echo with a trailing space
        ExtraLines,    // text written before the proper answer
        Delay,         // wait ms before answering
        Split,         // answer written one byte at a time
        Raw,           // text replaces the whole answer (garbage, long lines, bad binary)
        Close,         // close the connection instead of answering
        Reset,         // reset the connection instead of answering
        AckError,      // block answered "N<i> error"
        AckWrongIndex, // block answered with another index
        AckThenReset,  // block answered after ms, then the connection reset
        Hold,          // answer withheld until release_holds(), or at most ms
    };
    Kind kind = Silence;
    std::string text;
    int ms = 0;
};

struct Entry {
    int64_t ms = 0;     // monotonic milliseconds
    int conn = 0;       // connection number, from 1
    bool data = false;  // upload bytes rather than a command line
    std::string text;   // a line byte for byte (with its line end); empty for data
    size_t bytes = 0;   // size of the line or the data piece
};

struct PrinterConfig {
    std::string type = "Sim Printer";
    std::string name = "sim";
    std::string firmware = "v2.3.1";
    std::string sn = "SIM0001";
    std::string mac = "88:A9:A7:00:00:01";
    float x = 220, y = 200, z = 200;
    int tools = 1;
    std::string proto = "2.0";     // "1.0" answers the take-over without a version
    bool held_by_other = false;    // another client holds the printer
    uint64_t capacity = 1u << 30;  // storage bytes
    int64_t print_rate = 100000;   // printed bytes per second
};

class PrinterSim {
public:
    explicit PrinterSim(PrinterConfig config = PrinterConfig());
    ~PrinterSim();

    // Listens on address (any 127.0.0.x) and port (0 picks one); false on failure.
    bool start(const std::string& address, unsigned short port = 0);
    void stop();
    unsigned short port() const { return port_; }
    const std::string& address() const { return address_; }

    // key: a command code ("M115", "M28") or "block:<index>" for upload blocks
    // (protocol 2: the 4096-byte piece with that index).
    void add_fault(const std::string& key, const Fault& fault);

    std::vector<Entry> transcript() const;
    // Command lines received, in order, byte for byte.
    std::vector<std::string> lines() const;
    void clear_transcript();

    std::map<std::string, std::string> files() const;
    void put_file(const std::string& name, const std::string& bytes);
    // The picture the preview query answers for a stored file; empty bytes: the
    // file has none, answered with length 0. A file never given one answers a
    // stand-in picture.
    void set_thumbnail(const std::string& name, const std::string& bytes);
    // Folder where completed uploads are also written (the program's --store).
    void set_store_folder(const std::string& folder);

    PrinterConfig config() const;
    void set_config(const PrinterConfig& config);
    // The simulator's own state: "READY", "BUILDING_FROM_SD" or "PAUSED". The status
    // query reports a paused print as BUILDING_FROM_SD with the move mode PAUSED.
    std::string status() const;
    std::string current_file() const;
    // Highest number of uploads in progress at the same time.
    int max_parallel_uploads() const;
    int connections() const;
    // Lets every withheld answer (Fault::Hold) go, and those still to come.
    void release_holds();
    // Withholds the answers of Fault::Hold again, until the next release_holds().
    void rearm_holds();
    // Connections that have ended, by either side: a test waits for the end of one
    // the simulator closed before the client makes its next move.
    int ended_connections() const;
    // Whether an answer is being written: a test waits for a slow one to end
    // rather than guessing how long it takes.
    bool answering() const;
    // True while a client holds control (released when its connection ends).
    bool controlled() const;

private:
    struct Conn;
    struct Upload;
    void accept_loop();
    void serve(std::shared_ptr<Conn> conn);
    bool handle_line(Conn& conn, const std::string& line);
    bool handle_data(Conn& conn);
    bool reply(Conn& conn, const std::string& code, const std::string& body, bool echo = true);
    bool take_fault(const std::string& key, Fault& fault);
    void record(int conn, bool data, const std::string& text, size_t bytes);
    void finish_upload(bool keep);
    void advance();
    std::string thumbnail_of(const std::string& name) const;

    mutable std::mutex mutex_;
    PrinterConfig config_;
    std::string address_;
    unsigned short port_ = 0;
    int listen_fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread accept_thread_;
    std::vector<std::thread> threads_;
    std::vector<std::shared_ptr<Conn>> conns_;
    int next_conn_ = 1;
    int ended_conns_ = 0;
    std::atomic<int> answering_{0};
    std::mutex hold_mutex_;
    std::condition_variable hold_cv_;
    bool released_ = false;
    int controller_ = 0;
    std::multimap<std::string, Fault> faults_;
    std::vector<Entry> transcript_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> thumbs_;
    std::string store_folder_;
    std::unique_ptr<Upload> upload_;
    int active_uploads_ = 0;
    int max_uploads_ = 0;

    // Machine state.
    float pos_[3] = {0, 0, 0};
    int temp_[3] = {25, 25, 25};
    int target_[3] = {0, 0, 0};
    int led_ = 1;
    std::string status_ = "READY";
    std::string printing_;
    int64_t print_done_ = 0;
    int64_t print_total_ = 0;
    int64_t last_advance_ = 0;
};

} // namespace sim
