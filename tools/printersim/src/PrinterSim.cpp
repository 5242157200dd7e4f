/*
 * Runs a loopback TCP printer for tests. start() opens a listening socket and an accept thread,
 * and each accepted connection gets its own serve() thread. serve() splits buffered input into
 * command lines for handle_line(), or passes it to handle_data() while an upload belongs to that
 * connection. Files, transcript, faults, machine state and the single upload are all guarded by
 * mutex_, which is released before slow socket writes and fault waits. Faults are keyed by command
 * code or "block:<index>" and are removed from faults_ when they fire. Machine state moves lazily
 * in advance(), which runs at each command.
 */
#include "PrinterSim.h"

#include "SimKit.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace sim {

namespace {

// Uses the steady clock, so transcript times and advance() do not jump when the wall clock is
// changed.
int64_t now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Appends v most significant byte first, e.g. 5 becomes the bytes 00 00 00 05.
void be32(std::string& out, uint32_t v)
{
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// Reads four bytes at p in the order be32 writes them; the caller must ensure four bytes are
// readable.
uint32_t get_be32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Computes the checksum one bit at a time with no table: start at all ones, shift right and xor in
// the constant when the low bit was set, then invert. The result is compared with the checksum
// field of a protocol-1 block header.
uint32_t crc32(const unsigned char* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...)
{
    // Output longer than 511 characters is cut short by vsnprintf, which always terminates buf.
    char buf[512];
    va_list ap;
    va_start(ap, f);
    vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// The word after code in a command line, e.g. the S value; 0 when absent.
bool arg_of(const std::string& line, char letter, float& value)
{
    // Searches for a space plus the letter, so the letter must start a word, and callers prepend a
    // space to args so the first word can match too. On a miss, value keeps whatever it held
    // before.
    size_t p = line.find(std::string(" ") + letter);
    if (p == std::string::npos)
        return false;
    value = std::strtof(line.c_str() + p + 2, nullptr);
    return true;
}

} // namespace

// id is assigned in accept_loop and fd becomes -1 once the socket is closed. in holds received
// bytes not yet consumed as lines or upload data.
struct PrinterSim::Conn {
    int id = 0;
    int fd = -1;
    std::string in;
};

// size is the byte count announced by M28. next_block is the protocol-1 block index expected next.
// conn is the connection currently feeding the upload, which handle_data rebinds.
struct PrinterSim::Upload {
    std::string name;
    uint64_t size = 0;
    std::string data;
    bool v2 = false;
    uint32_t next_block = 0;
    int conn = 0;
    // Uses >= because a protocol-1 block can carry more bytes than were still missing.
    bool complete() const { return data.size() >= size; }
};

PrinterSim::PrinterSim(PrinterConfig config) : config_(std::move(config)) {}

PrinterSim::~PrinterSim() { stop(); }

// port_ receives the port actually bound. last_advance_ starts now, so the first advance() does
// not count time from the clock's epoch.
bool PrinterSim::start(const std::string& address, unsigned short port)
{
    listen_fd_ = simkit::listen_loopback(address, port, 64, port_);
    if (listen_fd_ < 0)
        return false;
    address_ = address;
    last_advance_ = now_ms();
    accept_thread_ = std::thread([this] { accept_loop(); });
    return true;
}

void PrinterSim::release_holds()
{
    {
        std::lock_guard<std::mutex> lock(hold_mutex_);
        released_ = true;
    }
    hold_cv_.notify_all();
}

void PrinterSim::rearm_holds()
{
    std::lock_guard<std::mutex> lock(hold_mutex_);
    released_ = false;
}

// Releasing holds first wakes any reply() parked in a Hold fault; the exchange makes a second
// call, such as the destructor's, return early.
void PrinterSim::stop()
{
    release_holds();
    if (stopping_.exchange(true))
        return;
    simkit::join_and_close(accept_thread_, threads_, listen_fd_);
}

// A negative fd means nothing was accepted; the loop then rechecks stopping_.
void PrinterSim::accept_loop()
{
    while (!stopping_) {
        const int fd = simkit::accept_within(listen_fd_, 50);
        if (fd < 0)
            continue;
        auto conn = std::make_shared<Conn>();
        conn->fd = fd;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Ids start at 1 and increase by one per connection, which connections() relies on.
            conn->id = next_conn_++;
            conns_.push_back(conn);
        }
        threads_.emplace_back([this, conn] { serve(conn); });
    }
}

// faults_ is a multimap, so several faults under one key each fire once, on successive matches.
void PrinterSim::add_fault(const std::string& key, const Fault& fault)
{
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.emplace(key, fault);
}

bool PrinterSim::take_fault(const std::string& key, Fault& fault)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = faults_.find(key);
    if (it == faults_.end())
        return false;
    fault = it->second;
    faults_.erase(it);
    return true;
}

void PrinterSim::record(int conn, bool data, const std::string& text, size_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    transcript_.push_back(Entry{now_ms(), conn, data, text, bytes});
}

std::vector<Entry> PrinterSim::transcript() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return transcript_;
}

// Every line serve() reads is recorded, including lines without the leading '~' that handle_line
// ignores.
std::vector<std::string> PrinterSim::lines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const Entry& e : transcript_)
        if (!e.data)
            out.push_back(e.text);
    return out;
}

void PrinterSim::clear_transcript()
{
    std::lock_guard<std::mutex> lock(mutex_);
    transcript_.clear();
}

std::map<std::string, std::string> PrinterSim::files() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return files_;
}

void PrinterSim::put_file(const std::string& name, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    files_[name] = bytes;
}

void PrinterSim::set_thumbnail(const std::string& name, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    thumbs_[name] = bytes;
}

void PrinterSim::set_store_folder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(mutex_);
    store_folder_ = folder;
}

PrinterConfig PrinterSim::config() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return config_;
}

void PrinterSim::set_config(const PrinterConfig& config)
{
    std::lock_guard<std::mutex> lock(mutex_);
    config_ = config;
}

std::string PrinterSim::status() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

std::string PrinterSim::current_file() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return printing_;
}

int PrinterSim::max_parallel_uploads() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return max_uploads_;
}

int PrinterSim::connections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return next_conn_ - 1;
}

int PrinterSim::ended_connections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_conns_;
}

// Reads the atomic without mutex_, so a test can poll it while a reply is blocked.
bool PrinterSim::answering() const
{
    return answering_ > 0;
}

bool PrinterSim::controlled() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return controller_ != 0;
}

// Called from M662 with mutex_ held. A thumbnail set to empty bytes is returned as is, giving
// length 0.
std::string PrinterSim::thumbnail_of(const std::string& name) const
{
    auto it = thumbs_.find(name);
    if (it != thumbs_.end())
        return it->second;
    // A stand-in image: a PNG signature and the name, so each file's differs.
    return std::string("\x89PNG\r\n\x1a\n", 8) + name;
}

// Temperatures move toward their targets and a running print advances with time.
void PrinterSim::advance()
{
    // Runs at most once per 100 ms. The remainder beyond whole 100 ms steps is dropped for
    // temperatures, but the print uses the full dt.
    int64_t now = now_ms();
    int64_t dt = now - last_advance_;
    if (dt < 100)
        return;
    last_advance_ = now;
    // Moves 2 degrees per whole 100 ms, e.g. dt = 350 gives a step of 6.
    int step = static_cast<int>(dt / 100) * 2;
    for (int i = 0; i < 3; ++i) {
        // A target of 0 means off, so the reading drifts back to 25.
        int goal = target_[i] > 0 ? target_[i] : 25;
        if (temp_[i] < goal)
            temp_[i] = std::min(goal, temp_[i] + step);
        else if (temp_[i] > goal)
            temp_[i] = std::max(goal, temp_[i] - step);
    }
    if (status_ == "BUILDING_FROM_SD") {
        // With the default rate of 100000 bytes per second, dt = 350 adds 35000 bytes. Reaching
        // the file size ends the print as READY.
        print_done_ += config_.print_rate * dt / 1000;
        if (print_done_ >= print_total_) {
            print_done_ = print_total_;
            status_ = "READY";
        }
    }
}

// A zero linger time makes close() drop the connection with a reset instead of an orderly close.
static void reset_close(int fd)
{
    linger lg{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    ::close(fd);
}

// Writes an answer: the echo (unless none), the body; faults of the code apply.
// False when the connection is to end.
bool PrinterSim::reply(Conn& conn, const std::string& code, const std::string& body, bool echo)
{
    // Counts this answer as in progress for its whole span, fault waits included, until the
    // function returns by any path.
    struct Answering {
        std::atomic<int>& n;
        explicit Answering(std::atomic<int>& count) : n(count) { ++n; }
        ~Answering() { --n; }
    } answering{answering_};
    // The echo line goes before the body unless the command asked for no echo, as M118 does.
    std::string out = echo ? "CMD " + code + " Received.\r\n" + body : body;
    Fault f;
    bool has = take_fault(code, f);
    if (has) {
        switch (f.kind) {
        case Fault::Silence:
            return true;
        case Fault::WrongEcho:
            // Without an echo, the whole answer becomes a bare "ok" with the trailing space and
            // the body is dropped.
            out = echo ? "CMD " + code + " Received. \r\n" + body : "ok \r\n";
            break;
        case Fault::ExtraLines:
            out = f.text + out;
            break;
        case Fault::Delay:
            std::this_thread::sleep_for(std::chrono::milliseconds(f.ms));  // the fault asked for
            break;
        case Fault::Hold: {
            std::unique_lock<std::mutex> lock(hold_mutex_);
            // Waits until release_holds() sets released_ or f.ms passes, then sends the normal
            // answer either way.
            hold_cv_.wait_for(lock, std::chrono::milliseconds(f.ms), [this] { return released_; });
            break;
        }
        case Fault::Raw:
            out = f.text;
            break;
        case Fault::Close:
            ::shutdown(conn.fd, SHUT_RDWR);
            return false;
        // fd is set to -1 so serve() neither reads it again nor closes it a second time.
        case Fault::Reset:
            reset_close(conn.fd);
            conn.fd = -1;
            return false;
        case Fault::Split:
            // Each byte is sent on its own, f.ms apart (2 ms when ms is 0), so the reader sees the
            // answer in fragments.
            for (char c : out) {
                if (!simkit::send_all(conn.fd, &c, 1))
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(f.ms > 0 ? f.ms : 2));  // pacing the bytes
            }
            return true;
        default:
            break;
        }
    }
    return simkit::send_all(conn.fd, out.data(), out.size());
}

// With keep, the bytes become a stored file and are also written under store_folder_ using only
// the part after the last '/'. A name with no '/' is used whole, since npos + 1 is 0.
void PrinterSim::finish_upload(bool keep)
{
    // Called with the mutex held.
    if (!upload_)
        return;
    if (keep) {
        files_[upload_->name] = upload_->data;
        if (!store_folder_.empty()) {
            std::string base = upload_->name.substr(upload_->name.rfind('/') + 1);
            std::ofstream(store_folder_ + "/" + base, std::ios::binary) << upload_->data;
        }
    }
    upload_.reset();
    // Balances the increment in M28, so max_uploads_ tracks concurrent uploads.
    --active_uploads_;
}

// Each connection loops between consuming buffered input and reading more from the socket until
// stop, error, peer close or a fault ends it.
void PrinterSim::serve(std::shared_ptr<Conn> conn)
{
    char buf[65536];
    while (!stopping_ && conn->fd >= 0) {
        // Upload data first: blocks or the raw stream of the upload this printer holds.
        bool in_upload;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A protocol-1 upload is fed by whichever connection has data, so a reconnecting
            // sender can continue it. A protocol-2 upload is fed only by its own connection, and
            // lines from other connections stay commands.
            in_upload = upload_ && (upload_->conn == conn->id || !upload_->v2);
        }
        if (in_upload) {
            if (!handle_data(*conn))
                break;
            // handle_data consumes what it can; fall through to read more.
        } else {
            size_t nl;
            bool handled = false;
            // Only complete lines are taken; a partial line waits in conn->in for more bytes.
            while ((nl = conn->in.find('\n')) != std::string::npos) {
                std::string line = conn->in.substr(0, nl + 1);
                conn->in.erase(0, nl + 1);
                record(conn->id, false, line, line.size());
                if (!handle_line(*conn, line)) {
                    handled = true;
                    break;
                }
                // Once this line opened an upload, the remaining buffered bytes are upload data
                // and must not be split as lines.
                std::lock_guard<std::mutex> lock(mutex_);
                if (upload_ && upload_->conn == conn->id)
                    break;
            }
            if (handled)
                break;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Skips the read, so bytes already buffered after M28 reach handle_data before the
                // thread waits.
                if (upload_ && upload_->conn == conn->id)
                    continue;
            }
        }
        if (conn->fd < 0)
            break;
        // Read first and wait only when nothing is there: an upload streams in
        // without a wait per piece; the wait's bound lets stop() end the thread.
        ssize_t got = ::recv(conn->fd, buf, sizeof buf, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd pfd{conn->fd, POLLIN, 0};
            ::poll(&pfd, 1, 50);
            continue;
        }
        // recv() returning 0 means the peer closed; any other error also ends the connection.
        if (got <= 0)
            break;
        conn->in.append(buf, static_cast<size_t>(got));
    }
    // Cleanup frees control held by this connection so another client's M601 can succeed, then
    // counts the connection as ended.
    std::lock_guard<std::mutex> lock(mutex_);
    if (controller_ == conn->id)
        controller_ = 0;
    // A protocol-2 upload dies with its connection; protocol 1 waits for a reconnect.
    if (upload_ && upload_->v2 && upload_->conn == conn->id)
        finish_upload(false);
    if (conn->fd >= 0)
        ::close(conn->fd);
    conn->fd = -1;
    ++ended_conns_;
}

// Consumes buffered upload bytes. False when the connection is to end.
bool PrinterSim::handle_data(Conn& conn)
{
    // Runs only while upload_ is set, as checked by serve().
    std::unique_lock<std::mutex> lock(mutex_);
    Upload& up = *upload_;
    // Rebinds the upload to this connection, which is how a protocol-1 upload moves to a new
    // connection.
    up.conn = conn.id;
    if (up.v2) {
        // The stream, then the closing line. A cancelled upload's "~M29" comes early,
        // after the sender's pause, as the only bytes of their read.
        while (!conn.in.empty() && upload_ && !upload_->complete()) {
            // Only a buffer that is exactly the closing line counts. If more bytes arrive within
            // 100 ms, the function returns with the buffer untouched; the next call sees a longer
            // buffer and takes these bytes as file data.
            if (conn.in == "~M29\r\n") {
                lock.unlock();
                pollfd pfd{conn.fd, POLLIN, 0};
                bool more = ::poll(&pfd, 1, 100) > 0;
                lock.lock();
                // No further bytes means the sender cancelled: the upload is discarded, and
                // serve() answers the line as the command M29.
                if (!more) {
                    finish_upload(false); // the line is answered as a command next
                    return true;
                }
                return true;
            }
            size_t before = up.data.size();
            // Never takes more than the announced size, so bytes after the file stay buffered as
            // the closing command line.
            size_t take = std::min<size_t>(conn.in.size(), up.size - before);
            up.data.append(conn.in, 0, take);
            conn.in.erase(0, take);
            transcript_.push_back(Entry{now_ms(), conn.id, true, std::string(), take});
            // Visits each 4096-byte piece this append touches but fires only for pieces that start
            // inside it. For example, before = 4000 and take = 5000 visit pieces 0, 1 and 2; piece
            // 0 started earlier and is skipped. The appended bytes stay, and serve()'s cleanup
            // discards the upload.
            for (size_t p = before / 4096; p * 4096 < before + take; ++p) {
                auto it = faults_.find("block:" + std::to_string(p));
                if (it == faults_.end() || p * 4096 < before)
                    continue;
                Fault f = it->second;
                faults_.erase(it);
                if (f.kind == Fault::Reset) {
                    reset_close(conn.fd);
                    conn.fd = -1;
                } else {
                    ::shutdown(conn.fd, SHUT_RDWR);
                }
                return false;
            }
        }
        // A completed stream is stored at once, and the closing line is then answered as a
        // command.
        if (upload_ && upload_->complete())
            finish_upload(true);
        return true;
    }
    // Protocol 1: 4112-byte blocks, or the closing line.
    while (!conn.in.empty()) {
        // The '~' is left in the buffer, so serve() answers the M29 line once the upload is gone.
        // The file is kept only when all announced bytes arrived.
        if (conn.in[0] == '~') {
            // Closing line (complete or cancelled upload): back to commands.
            bool keep = up.complete();
            finish_upload(keep);
            return true;
        }
        // A block is a 16-byte header (marker, index, length, checksum) plus a 4096-byte payload
        // slot, always 4112 bytes in total.
        if (conn.in.size() < 4112)
            return true;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(conn.in.data());
        uint32_t index = get_be32(b + 4);
        uint32_t len = get_be32(b + 8);
        uint32_t crc = get_be32(b + 12);
        // The checksum covers only the len payload bytes, and len must be between 1 and 4096.
        bool good = b[0] == 0x5A && b[1] == 0x5A && b[2] == 0xA5 && b[3] == 0xA5 &&
                    len >= 1 && len <= 4096 && crc32(b + 16, len) == crc;
        // A bad length copies nothing, so the copy never reads past the 4112 bytes.
        std::string block(conn.in, 16, len <= 4096 ? len : 0);
        // The whole slot is consumed even for a bad block, so the next block starts aligned.
        conn.in.erase(0, 4112);
        transcript_.push_back(Entry{now_ms(), conn.id, true, std::string(), 4112});
        Fault f;
        bool has = false;
        auto it = faults_.find("block:" + std::to_string(index));
        if (it != faults_.end()) {
            f = it->second;
            faults_.erase(it);
            has = true;
        }
        std::string ack;
        if (has && (f.kind == Fault::Close || f.kind == Fault::Reset)) {
            if (f.kind == Fault::Reset) {
                reset_close(conn.fd);
                conn.fd = -1;
            } else {
                ::shutdown(conn.fd, SHUT_RDWR);
            }
            return false;
        }
        // Stores only the expected index. With next_block = 3, block 3 is stored and answered "N3
        // ok", a repeated 3 is answered ok without storing it, and block 5 is answered "N5 error".
        if (good && index == up.next_block && !(has && f.kind == Fault::AckError)) {
            up.data += block;
            ++up.next_block;
            ack = fmt("N%u ok\r\n", index);
        } else if (good && index + 1 == up.next_block && !has) {
            ack = fmt("N%u ok\r\n", index); // a resend of a block already stored
        } else {
            ack = fmt("N%u error\r\n", index);
        }
        // The block is still stored when good; only the index in the acknowledgement is off by
        // one.
        if (has && f.kind == Fault::AckWrongIndex)
            ack = fmt("N%u ok\r\n", index + 1);
        if (has && f.kind == Fault::Raw)
            ack = f.text;
        // mutex_ is released before the wait and the send, so other connections and test queries
        // are not blocked meanwhile.
        lock.unlock();
        if (has && (f.kind == Fault::Delay || f.kind == Fault::AckThenReset))
            std::this_thread::sleep_for(std::chrono::milliseconds(f.ms));  // the fault asked for
        // Silence drops only the acknowledgement; a good block has already been stored.
        if (!(has && f.kind == Fault::Silence) && !simkit::send_all(conn.fd, ack.data(), ack.size()))
            return false;
        if (has && f.kind == Fault::AckThenReset) {
            // Stored and acknowledged; the sender meets the reset on its next block.
            reset_close(conn.fd);
            conn.fd = -1;
            return false;
        }
        lock.lock();
        // Another connection may have ended the upload while the lock was released, so `up` must
        // not be used again.
        if (!upload_)
            return true;
    }
    return true;
}

bool PrinterSim::handle_line(Conn& conn, const std::string& raw)
{
    // Trailing CR and LF are stripped, so lines ending in "\r\n" and in "\n" parse alike.
    std::string line = raw;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // Lines without the leading '~' get no answer and keep the connection open.
    if (line.empty() || line[0] != '~')
        return true;
    std::string cmd = line.substr(1);
    // For example, "~M28 1024 part.gx" gives the code "M28" and the args "1024 part.gx".
    std::string code = cmd.substr(0, cmd.find(' '));
    std::string args = cmd.size() > code.size() ? cmd.substr(code.size() + 1) : std::string();
    std::unique_lock<std::mutex> lock(mutex_);
    advance();
    // Answers use this snapshot; an M610 rename changes config_ and shows from the next command
    // on.
    const PrinterConfig cfg = config_;
    std::string body;
    bool echo = true;
    float v = 0;
    if (code == "M601") {
        // Fails when the config holds the printer for another client or another connection holds
        // control; the connection already holding control succeeds again.
        if (cfg.held_by_other || (controller_ != 0 && controller_ != conn.id)) {
            body = "Control failed.\r\nok\r\n";
        } else {
            controller_ = conn.id;
            // Any version other than "1.0" is appended, e.g. "Control Success V2.0".
            body = cfg.proto == "1.0" ? "Control Success.\r\nok\r\n"
                                       : "Control Success V" + cfg.proto + "\r\nok\r\n";
        }
    } else if (code == "M602") {
        if (controller_ == conn.id)
            controller_ = 0;
        body = "Control Release.\r\nok\r\n";
    } else if (code == "M115") {
        body = "Machine Type: " + cfg.type + "\r\nMachine Name: " + cfg.name +
               "\r\nFirmware: " + cfg.firmware + "\r\nSN: " + cfg.sn +
               fmt("\r\nX: %g Y: %g Z: %g\r\nTool Count: %d\r\n", cfg.x, cfg.y, cfg.z,
                   cfg.tools) +
               "Mac Address:" + cfg.mac + "\r\nok\r\n";
    } else if (code == "M114") {
        body = fmt("X:%.2f Y:%.2f Z:%.2f A:0 B:0\r\nok\r\n", pos_[0], pos_[1], pos_[2]);
    } else if (code == "M119") {
        // A paused print is still a print from the card: the machine status stays
        // BUILDING_FROM_SD and the move mode says PAUSED.
        const bool paused = status_ == "PAUSED";
        // S is 0 only when READY. Each endstop flag is 1 while that axis sits at 0.
        const std::string machine = paused ? "BUILDING_FROM_SD" : status_;
        const std::string move = paused                          ? "PAUSED"
                                 : status_ == "BUILDING_FROM_SD" ? "MOVING"
                                                                 : "READY";
        body = fmt("Endstop: X-max:%d Y-max:%d Z-min:%d\r\n", pos_[0] == 0, pos_[1] == 0,
                   pos_[2] == 0) +
               "MachineStatus: " + machine + "\r\nMoveMode: " + move + "\r\n" +
               fmt("Status: S:%d L:0 J:0 F:0\r\nLED: %d\r\n", status_ == "READY" ? 0 : 1, led_) +
               "CurrentFile: " + printing_ + "\r\nok\r\n";
    } else if (code == "M105") {
        // Temperature index 2 is the bed; the second tool is reported only when the config has
        // more than one.
        body = fmt("T0:%d/%d", temp_[0], target_[0]);
        if (cfg.tools > 1)
            body += fmt(" T1:%d/%d", temp_[1], target_[1]);
        body += fmt(" B:%d/%d\r\nok\r\n", temp_[2], target_[2]);
    } else if (code == "M27") {
        int layers = 100;
        // Reports 100 layers in proportion to bytes, e.g. 35000 of 140000 is layer 25.
        int layer = print_total_ > 0 ? static_cast<int>(print_done_ * layers / print_total_) : 0;
        body = fmt("SD printing byte %lld/%lld\r\nLayer: %d/%d\r\nok\r\n",
                   static_cast<long long>(print_done_), static_cast<long long>(print_total_),
                   layer, layers);
    } else if (code == "M650") {
        body = "X: 0.0 Y: 0.0\r\nok\r\n";
    } else if (code == "M903") {
        body = "Projector Status: 0\r\nok\r\n";
    } else if (code == "G28") {
        pos_[0] = pos_[1] = pos_[2] = 0;
        body = "ok\r\n";
    } else if (code == "G1") {
        const char axes[] = {'X', 'Y', 'Z'};
        // G1 moves are relative: each given axis value is added to the position.
        for (int i = 0; i < 3; ++i)
            if (arg_of(" " + args, axes[i], v))
                pos_[i] += v;
        body = "ok\r\n";
    } else if (code == "M104") {
        arg_of(" " + args, 'S', v);
        // "T1" anywhere in the args sets the second tool, otherwise the first. A missing S sets
        // the target to 0, since v starts at 0.
        target_[args.find("T1") != std::string::npos ? 1 : 0] = static_cast<int>(v);
        body = "ok\r\n";
    } else if (code == "M140") {
        arg_of(" " + args, 'S', v);
        target_[2] = static_cast<int>(v);
        body = "ok\r\n";
    } else if (code == "M146") {
        // The LED is off only for the exact text "r0 g0 b0".
        led_ = args.find("r0 g0 b0") == std::string::npos ? 1 : 0;
        body = "ok\r\n";
    } else if (code == "M610") {
        config_.name = args;
        body = "ok\r\n";
    } else if (code == "M118") {
        // No echo line is written for this command.
        echo = false;
        body = "ok\r\n";
    } else if (code == "M23") {
        // Opening a stored file starts printing at once; M24 resumes only from PAUSED.
        if (files_.count(args)) {
            printing_ = args;
            print_total_ = static_cast<int64_t>(files_[args].size());
            print_done_ = 0;
            status_ = "BUILDING_FROM_SD";
            body = fmt("File opened: %s Size: %lld\r\nFile selected\r\nok\r\n", args.c_str(),
                       static_cast<long long>(print_total_));
        } else {
            body = "open failed, File: " + args + "\r\nok\r\n";
        }
    } else if (code == "M24") {
        if (status_ == "PAUSED")
            status_ = "BUILDING_FROM_SD";
        body = "ok\r\n";
    } else if (code == "M25") {
        if (status_ == "BUILDING_FROM_SD")
            status_ = "PAUSED";
        body = "ok\r\n";
    } else if (code == "M26") {
        // Stops any print and clears its progress, whatever the current status.
        status_ = "READY";
        printing_.clear();
        print_done_ = print_total_ = 0;
        body = "ok\r\n";
    } else if (code == "M28") {
        char* end = nullptr;
        // The size is the leading number and the name follows a single space; without that space
        // the name is empty.
        unsigned long long size = std::strtoull(args.c_str(), &end, 10);
        std::string name = *end == ' ' ? std::string(end + 1) : std::string();
        uint64_t used = 0;
        for (auto& f : files_)
            used += f.second.size();
        // Only one upload exists at a time across all connections.
        if (upload_) {
            body = "open failed\r\nok\r\n";
        } else if (used + size > cfg.capacity) {
            body = "out of space\r\nok\r\n";
        } else {
            upload_ = std::make_unique<Upload>();
            upload_->name = name;
            upload_->size = size;
            upload_->data.reserve(size); // within the capacity checked above
            // Only proto "1.0" uses 4112-byte blocks; every other version streams raw bytes.
            upload_->v2 = cfg.proto != "1.0";
            upload_->conn = conn.id;
            ++active_uploads_;
            max_uploads_ = std::max(max_uploads_, active_uploads_);
            body = "Writing to file: " + name + "\r\nok\r\n";
        }
        // A zero-byte protocol-2 upload has no stream to wait for, so it is stored before the
        // answer is sent.
        if (upload_ && upload_->size == 0 && upload_->v2) {
            files_[name] = std::string();
            finish_upload(true);
        }
    } else if (code == "M29") {
        // Ends any upload; it is kept only if all announced bytes arrived.
        if (upload_)
            finish_upload(upload_->complete());
        body = "Done saving file.\r\nok\r\n";
    } else if (code == "M661") {
        body = "ok\r\n";
        // Binary after the "ok" line: a marker, the count, then for each name a marker, its length
        // and its bytes, in name order.
        body += "\x44\xAA\xAA\x44";
        be32(body, static_cast<uint32_t>(files_.size()));
        for (auto& f : files_) {
            body += "\x3A\x3A\xA3\xA3";
            be32(body, static_cast<uint32_t>(f.first.size()));
            body += f.first;
        }
    } else if (code == "M662") {
        body = "ok\r\n";
        body += "\x2A\x2A\xA2\xA2";
        // A name not stored answers with length 0 and no image bytes.
        std::string img = files_.count(args) ? thumbnail_of(args) : std::string();
        be32(body, static_cast<uint32_t>(img.size()));
        body += img;
    } else {
        // Unknown codes are acknowledged with a plain ok.
        body = "ok\r\n";
    }
    // Unlocked before reply(), whose fault waits must not hold mutex_.
    lock.unlock();
    return reply(conn, code, body, echo);
}

} // namespace sim
