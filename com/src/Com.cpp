/*
 * Implements the parts shared by every transport: error texts, a number reader, clocks and a poll
 * wait, a descriptor-based FileHandle, and the connection's log files. Log files roll over at a
 * size limit, and old ones are deleted, under a process-wide lock and a registry of the paths live
 * connections are writing. Each transport fills recv_buf_ through recv_some, split_line cuts lines
 * out of that buffer, and send_and_echo, expect_ok and exchange build the text command protocol on
 * top of the lines. A CRC-32 table built in the constructor serves both crc32 and check_crc32.
 */
#include "com/Com.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <stdexcept>

#include "ComInternal.h"

namespace com {

// Indexed by the com_errno value; error_str hands back the null last entry for 17.
const char* const com_error_str[18] = {
    "success",
    "unknown error",
    "invalid arguments",
    "init lib failure",
    "list devices failure",
    "connect to printer failure",
    "invalid info from device",
    "unknown usb device",
    "access printer failure",
    "access printer timeout",
    "device disconnected",
    "the usb endpoint halted",
    "the device offered more data, or receive buf is too small",
    "printer execute command failure",
    "open or access file failure",
    "operation be canceled",
    "disk out of space",
    nullptr,
};

// Parses by hand, always with '.' as the decimal point, and stops at the first character it does
// not expect. Example: " -12.5e1" skips the space, reads 12.5, scales once by 10 and returns -125;
// text with no digits gives 0.
float Atof(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') {
        neg = *p == '-';
        ++p;
    }
    float value = 0.0f;
    while (*p >= '0' && *p <= '9') {
        value = value * 10.0f + static_cast<float>(*p - '0');
        ++p;
    }
    if (*p == '.') {
        ++p;
        float factor = 0.1f;
        while (*p >= '0' && *p <= '9') {
            value += static_cast<float>(*p - '0') * factor;
            factor *= 0.1f;
            ++p;
        }
    }
    if (*p == 'e' || *p == 'E') {
        // Example: "e-1" gives -1, whose low byte 0xff reads back as -1, so the value is
        // multiplied by 0.1 once; "e300" keeps 44 of its 300 steps.
        long exp = std::strtol(p + 1, nullptr, 10);
        // Only the low byte counts, as a signed step count.
        int steps = static_cast<int8_t>(static_cast<uint8_t>(exp & 0xff));
        for (; steps > 0; --steps)
            value *= 10.0f;
        for (; steps < 0; ++steps)
            value *= 0.1f;
    }
    return neg ? -value : value;
}

// Follows clock changes; intervals in this file use mono_ms instead.
int64_t get_time()
{
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

namespace detail {

int64_t mono_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A timeout of 0 or below waits without limit (poll gets -1). After an EINTR the wait is
// recomputed from the start, so timeout 1000 interrupted at 300 ms waits 700 more. Any event but
// POLLNVAL returns 1, so a hang-up or error surfaces in the caller's next read or write.
int wait_fd(int fd, bool write, int timeout)
{
    pollfd pfd{fd, static_cast<short>(write ? POLLOUT : POLLIN), 0};
    const int64_t start = mono_ms();
    for (;;) {
        int wait = -1;
        if (timeout > 0) {
            wait = static_cast<int>(timeout - (mono_ms() - start));
            if (wait < 0)
                wait = 0;
        }
        int n = ::poll(&pfd, 1, wait);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            return 0;
        if (pfd.revents & POLLNVAL)
            return -1;
        return 1;
    }
}

// Out-of-range text gives false and value 0. Text with no digits reads as 0 and true, since the
// end pointer is not checked.
bool parse_int(const char* text, int& value)
{
    errno = 0;
    const long long v = std::strtoll(text, nullptr, 10);
    const bool fits = errno != ERANGE && v >= INT_MIN && v <= INT_MAX;
    value = fits ? static_cast<int>(v) : 0;
    return fits;
}

bool line_safe(const std::string& arg)
{
    // The explicit length 3 keeps the NUL in the set; the plain literal would end at it and check
    // only CR and LF.
    return arg.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

} // namespace detail

// ---------------------------------------------------------------------------- FileHandle

FileHandle::FileHandle(const std::string& path, bool read, bool write)
    : path_(path), read_(read), write_(write)
{
    // A handle with neither mode could never be opened, so the constructor refuses it.
    if (!read && !write)
        throw std::runtime_error("Invalid file mode");
}

FileHandle::~FileHandle() { close(); }

bool FileHandle::open()
{
    if (open_)
        return true;
    // Without O_TRUNC, writing over a longer existing file leaves its old tail in place. A
    // read-only open never creates the file.
    int flags = read_ && write_ ? (O_RDWR | O_CREAT) : write_ ? (O_WRONLY | O_CREAT) : O_RDONLY;
    fd_ = ::open(path_.c_str(), flags | O_CLOEXEC, 0644);
    open_ = fd_ >= 0;
    return open_;
}

bool FileHandle::open_append()
{
    if (open_)
        return true;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    open_ = fd_ >= 0;
    return open_;
}

bool FileHandle::close()
{
    if (open_) {
        ::close(fd_);
        fd_ = -1;
        open_ = false;
    }
    return true;
}

int64_t FileHandle::get_file_size()
{
    struct stat st;
    // Stats the path rather than the descriptor, so it works on a closed handle too.
    if (::stat(path_.c_str(), &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

// Loops until count bytes have come or the file ends; got below count means end of file, and true
// with got 0 means nothing was left.
bool FileHandle::read_data(char* buffer, int count, int& got)
{
    got = 0;
    while (got < count) {
        ssize_t n = ::read(fd_, buffer + got, static_cast<size_t>(count - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<int>(n);
    }
    return true;
}

bool FileHandle::write_data(const char* buffer, int count, int& written)
{
    written = 0;
    while (written < count) {
        ssize_t n = ::write(fd_, buffer + written, static_cast<size_t>(count - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write of zero bytes counts as failure so the loop cannot spin.
        if (n == 0)
            return false;
        written += static_cast<int>(n);
    }
    return true;
}

// Trailing spaces are trimmed only when the path holds a slash: "dir/a.gcode  " gives "a.gcode",
// but "a.gcode " is kept whole. Always returns true.
bool FileHandle::get_filename(const std::string& path, std::string& name)
{
    size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash != std::string::npos) {
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
    }
    return true;
}

// ---------------------------------------------------------------------------- Com

namespace {

// Atomic because set_log_limits may run while other connections compare against the limits in
// com_log.
std::atomic<int64_t> g_log_file_bytes{Com::kLogFileBytes};
std::atomic<int64_t> g_log_total_bytes{Com::kLogTotalBytes};

// The log files connections are writing, kept from the total cap's deletions; the lock
// also makes one connection's cap sweep wait for another's. Never destroyed: a connection
// may end after the statics of the process.
std::mutex& logs_mutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

std::set<std::string>& open_logs()
{
    static std::set<std::string>* paths = new std::set<std::string>;
    return *paths;
}

// The first ".log" must end the name: "libcom-x.log" matches, but "libcom-x.log.1" and
// "libcom-x.log-2.log" do not.
bool is_log_name(const std::string& name)
{
    if (name.compare(0, 6, "libcom") != 0)
        return false;
    const size_t dot = name.find(".log");
    return dot != std::string::npos && dot + 4 == name.size();
}

} // namespace

void Com::set_log_limits(int64_t file_bytes, int64_t total_bytes)
{
    g_log_file_bytes = file_bytes;
    g_log_total_bytes = total_bytes;
}

// Logs older than a day (86400 s) go before this connection opens its own. The table is the
// reflected 0xEDB88320 one that crc32 and check_crc32 read.
Com::Com(std::string log_folder, bool log)
    : log_folder_(std::move(log_folder)), log_(log), recv_buf_(kRecvSize)
{
    clear_log(log_folder_, 86400);
    if (log_) {
        log_buf_.resize(8192);
        open_log();
    }
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        crc_table_[n] = c;
    }
}

// Leaving the registry lets a later cap_logs delete this file.
Com::~Com()
{
    if (log_file_) {
        log_file_->close();
        std::lock_guard<std::mutex> lock(logs_mutex());
        open_logs().erase(log_path_);
    }
}

// Runs at construction and at each roll-over.
void Com::open_log()
{
    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    char stamp[64];
    strftime(stamp, sizeof stamp, "%F_%H-%M-%S", &local);
    char name[96];
    snprintf(name, sizeof name, "libcom-%s.log", stamp);
    std::string path = log_folder_ + "/" + name;
    // A roll-over goes on in a file of its own: within the second of an existing one it
    // takes a numbered name.
    struct stat st;
    // The numbered search runs only when a file is already open, so the first open in a second
    // always takes the plain name and appends to it. Example: a roll-over at 12-00-05 finds the
    // plain name taken and uses "-2"; past 999 the last numbered name is used.
    for (int n = 2; log_file_ && ::stat(path.c_str(), &st) == 0 && n < 1000; ++n) {
        snprintf(name, sizeof name, "libcom-%s-%d.log", stamp, n);
        path = log_folder_ + "/" + name;
    }
    auto file = std::make_unique<FileHandle>(path, false, true);
    // Appending: two connections made in the same second share the name, and
    // each whole-line write must land after the other's lines, not over them.
    if (!file->open_append())
        throw std::runtime_error("open log file failure");
    // Swapping the old path for the new one under the lock means a concurrent cap_logs never sees
    // this connection with neither file registered.
    std::lock_guard<std::mutex> lock(logs_mutex());
    if (log_file_) {
        log_file_->close();
        open_logs().erase(log_path_);
    }
    log_file_ = std::move(file);
    log_path_ = path;
    // Starts from the file's current size, so lines another connection appended to a shared name
    // count toward the roll-over.
    log_bytes_ = std::max<int64_t>(0, log_file_->get_file_size());
    open_logs().insert(log_path_);
}

// The total counts every log, including live ones, but only files not in the registry can be
// deleted. Deletion goes oldest mtime first, ties by path, and a failed unlink does not lower the
// total. Example: cap 32 MiB, a live 8 MiB log, older closed 20 MiB and newer 10 MiB: 38 exceeds
// the cap, the 20 MiB file goes, leaving 18.
int Com::cap_logs(const std::string& folder, int64_t total_bytes)
{
    std::lock_guard<std::mutex> lock(logs_mutex());
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return -1;
    struct Entry {
        time_t mtime;
        std::string path;
        int64_t size;
    };
    std::vector<Entry> logs;
    int64_t total = 0;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!is_log_name(name))
            continue;
        std::string path = folder + "/" + name;
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        total += st.st_size;
        if (!open_logs().count(path))
            logs.push_back({st.st_mtime, std::move(path), int64_t(st.st_size)});
    }
    closedir(dir);
    std::sort(logs.begin(), logs.end(), [](const Entry& a, const Entry& b) {
        return a.mtime != b.mtime ? a.mtime < b.mtime : a.path < b.path;
    });
    for (const Entry& e : logs) {
        if (total <= total_bytes)
            break;
        if (::unlink(e.path.c_str()) == 0)
            total -= e.size;
    }
    return 0;
}

int Com::clear_log(const std::string& folder, int seconds)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return -1;
    // Deletes only files whose mtime is strictly before now minus seconds.
    time_t threshold = time(nullptr) - seconds;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (!is_log_name(name))
            continue;
        std::string path = folder + "/" + name;
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (st.st_mtime < threshold)
            ::unlink(path.c_str());
    }
    closedir(dir);
    return 0;
}

int Com::com_log(const char* text)
{
    if (!log_ || !log_file_)
        return 0;
    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    char stamp[64];
    size_t tlen = strftime(stamp, sizeof stamp, "%F_%T", &local);
    size_t len = tlen + strlen(text);
    // The line is stamp, ": ", text, '\n' and the NUL, so len + 4 bytes. The buffer grows to a
    // 4096 multiple with room: len 9000 gives 13104 / 4096 * 4096 = 12288.
    if (log_buf_.size() < len + 8)
        log_buf_.resize((len + 4104) / 4096 * 4096);
    int n = snprintf(log_buf_.data(), log_buf_.size(), "%s: %s\n", stamp, text);
    int written = 0;
    if (n < 0 || !log_file_->write_data(log_buf_.data(), n, written) || written != n)
        throw std::runtime_error("It's not enough disk space");
    // A connection held for days would otherwise fill the disk: the log goes on in a new
    // file and the oldest files go.
    log_bytes_ += n;
    // Each roll-over attempt is followed by a cap sweep, whether or not the new file opened.
    if (log_bytes_ >= g_log_file_bytes) {
        try {
            open_log();
        } catch (const std::runtime_error&) {
            log_bytes_ = 0;  // no new file: this one goes on, tried again a file's length later
        }
        cap_logs(log_folder_, g_log_total_bytes);
    }
    return 0;
}

// Formats into a 512-byte stack buffer; a longer text is formatted again into a heap buffer of the
// exact size. va_start is repeated because the first vsnprintf used up the va_list.
int Com::logf(const char* fmt, ...)
{
    if (!log_)
        return 0;
    char small[512];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0)
        return 0;
    if (static_cast<size_t>(n) < sizeof small)
        return com_log(small);
    std::vector<char> big(static_cast<size_t>(n) + 1);
    va_start(ap, fmt);
    vsnprintf(big.data(), big.size(), fmt, ap);
    va_end(ap);
    return com_log(big.data());
}

const char* Com::error_str(com_errno code)
{
    int c = static_cast<int>(code);
    if (c < 0 || c > 17)
        return nullptr;
    return com_error_str[c];
}

// Only sets the atomic flag, so any thread may call it while an upload runs.
int Com::abort_start_print()
{
    cancel_.store(true);
    return 0;
}

// Copies at most the unread bytes. Once all are taken both indices reset, so the next recv_some
// fills the buffer from its front.
int Com::take_buffered(char* dst, int count)
{
    uint32_t avail = rcount_ - rpos_;
    uint32_t n = avail < static_cast<uint32_t>(count) ? avail : static_cast<uint32_t>(count);
    memcpy(dst, recv_buf_.data() + rpos_, n);
    rpos_ += n;
    if (rpos_ >= rcount_)
        drop_buffered();
    return static_cast<int>(n);
}

// Returns the next line without its '\n' and one trailing '\r': "ok\r\n" gives len 2 and "ok". A
// partial line is moved to the buffer's front before more is read. A buffer full of 4096 bytes
// with no newline, or a line that does not fit dst, gives COM_BUF_TOO_SMALL.
int Com::split_line(const char* label, char* dst, int size, int& len, int timeout)
{
    len = 0;
    const int64_t start = detail::mono_ms();
    bool first = true;
    for (;;) {
        if (rcount_ > rpos_) {
            char* begin = recv_buf_.data() + rpos_;
            char* nl = static_cast<char*>(memchr(begin, '\n', rcount_ - rpos_));
            if (nl) {
                int line = static_cast<int>(nl - begin);
                if (line > 0 && begin[line - 1] == '\r')
                    --line;
                len = line;
                // The NUL needs a byte, so size 128 takes lines of at most 127 characters. A line
                // that does not fit stays unread, since rpos_ is not advanced.
                if (line >= size) {
                    logf("%s: receive buf too small", label);
                    return COM_BUF_TOO_SMALL;
                }
                memcpy(dst, begin, static_cast<size_t>(line));
                dst[line] = '\0';
                rpos_ = static_cast<uint32_t>(nl - recv_buf_.data()) + 1;
                if (rpos_ >= rcount_)
                    drop_buffered();
                return COM_SUCCESS;
            }
            // Part of a line: keep it and append what comes next.
            if (rpos_ > 0) {
                memmove(recv_buf_.data(), begin, rcount_ - rpos_);
                rcount_ -= rpos_;
                rpos_ = 0;
            }
            if (rcount_ >= static_cast<uint32_t>(kRecvSize)) {
                logf("%s: receive buf too small", label);
                return COM_BUF_TOO_SMALL;
            }
        }
        int wait = timeout;
        // The first read gets the whole timeout; later reads get only what remains. A timeout of 0
        // or below is passed unchanged to every read.
        if (timeout > 0 && !first) {
            wait = static_cast<int>(timeout - (detail::mono_ms() - start));
            if (wait <= 0) {
                logf("%s: timeout", label);
                return COM_TIMEOUT;
            }
        }
        first = false;
        int got = 0;
        int rc = recv_some(recv_buf_.data() + rcount_, kRecvSize - static_cast<int>(rcount_),
                           got, wait);
        if (rc != COM_SUCCESS)
            return rc;
        if (log_) {
            std::string text(label);
            text += ": ";
            text.append(recv_buf_.data() + rcount_, static_cast<size_t>(got));
            com_log(text.c_str());
        }
        rcount_ += static_cast<uint32_t>(got);
    }
}

int Com::read_line(std::string& line, int timeout)
{
    char buf[kLineSize];
    int len = 0;
    int rc = com_readline(buf, kLineSize, len, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    line.assign(buf, static_cast<size_t>(len));
    return COM_SUCCESS;
}

int Com::send_and_echo(const std::string& cmd, const char* code, int timeout)
{
    int written = 0;
    int rc = com_write(cmd.data(), static_cast<int>(cmd.size()), written, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    std::string line;
    rc = read_line(line, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    // Example: code "X" needs the line "CMD X Received." exactly. On a mismatch, a one-second
    // drain (its result ignored) throws away the rest of the reply so the next command does not
    // read stale lines.
    if (line != std::string("CMD ") + code + " Received.") {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    }
    return COM_SUCCESS;
}

int Com::expect_ok(int timeout)
{
    std::string line;
    int rc = read_line(line, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    if (line != "ok") {
        com_clear_buffer(1000);
        return COM_CMD_FAILURE;
    }
    return COM_SUCCESS;
}

int Com::exchange(const std::string& cmd, const char* code, int timeout)
{
    // Commands of kLineSize (128) bytes or more are refused before anything is sent.
    if (cmd.size() >= static_cast<size_t>(kLineSize))
        return COM_INVALID_ARGS;
    int rc = send_and_echo(cmd, code, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    return expect_ok(timeout);
}

// The usual check value holds: the nine bytes "123456789" give 0xCBF43926.
uint32_t Com::crc32(const char* buffer, int count) const
{
    if (count <= 0)
        return 0;
    uint32_t c = 0xFFFFFFFFu;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer);
    for (int i = 0; i < count; ++i)
        c = crc_table_[(c ^ p[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The running value starts at all ones and is inverted after the last piece, as in crc32. An empty
// file thus gives 0, matching crc32 for count 0. When the open fails, crc is left untouched.
bool Com::check_crc32(const std::string& path, unsigned& crc) const
{
    FileHandle file(path, true, false);
    if (!file.open())
        return false;
    crc = 0xFFFFFFFFu;
    // Large pieces keep the per-call cost out of the way; the table walk is the work.
    std::vector<char> buf(1 << 16);
    for (;;) {
        int got = 0;
        if (!file.read_data(buf.data(), static_cast<int>(buf.size()), got)) {
            file.close();
            return false;
        }
        if (got == 0)
            break;
        crc = detail::crc32_update(crc_table_, crc, buf.data(), static_cast<size_t>(got));
    }
    file.close();
    crc ^= 0xFFFFFFFFu;
    return true;
}

} // namespace com
