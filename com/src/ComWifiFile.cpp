// TCP uploads, the stored-file list and thumbnails.
#include "com/ComWifi.h"

#include <pthread.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <boost/regex.hpp>

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "ComInternal.h"

namespace com {

namespace {

// Payload size of one v1 block and the largest v2 send piece; a v1 frame is this plus its 16-byte
// header.
constexpr int kBlock = 4096;
// A thumbnail larger than this is no thumbnail: refused before allocating.
constexpr uint32_t kMaxImage = 16u * 1024u * 1024u;
// Names must be shorter than this; the name buffer in file_list_exchange is sized by it.
constexpr uint32_t kMaxName = 128;

// Stretches a fixed wait by the process-wide scale and truncates, e.g. 5000 ms at scale 0.5 gives
// 2500.
int scaled(int ms) { return static_cast<int>(ms * ComWifi::wait_scale()); }

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(scaled(ms))); }

// Most significant byte first, e.g. 4096 is written as 00 00 10 00.
void put_be32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// Reads the layout put_be32 writes.
uint32_t get_be32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Progress reporter shared by both upload forms.
struct Progress {
    progress_fn fn;
    void* user;
    // Percentage that a fully sent file maps to, so an upload can fill part of a larger bar; e.g.
    // 50 with 2048 of 4096 bytes sent reports 25.
    int max_percent;
    int64_t size;
    // Starts at construction, so the first report comes at least min_gap ms after the upload
    // began.
    int64_t last_ms = detail::mono_ms();
    int64_t last_bytes = 0;

    // Calls within min_gap ms of the last accepted one do nothing and keep the baseline. Speed is
    // KiB per second since that baseline, e.g. 8192 bytes in 0.5 s gives 16. A null fn or a zero
    // size reports nothing, but the baseline still moves.
    void report(int64_t sent, int64_t min_gap)
    {
        int64_t now = detail::mono_ms();
        if (now - last_ms < min_gap)
            return;
        if (fn && size > 0) {
            float secs = static_cast<float>(now - last_ms) / 1000.0f;
            float speed = secs > 0 ? static_cast<float>(sent - last_bytes) / 1024.0f / secs : 0.0f;
            fn(static_cast<int>(sent * max_percent / size), speed, user);
        }
        last_ms = now;
        last_bytes = sent;
    }
};

} // namespace

// Picks the upload form from proto_version_, which the control handshake in connect sets: below
// 2.0 the acknowledged v1 blocks, passing extra on to M29; otherwise the v2 stream, which ignores
// extra. E.g. '1.5' picks v1 and '2.1' picks v2.
int ComWifi::com_send_file(const std::string& source, const std::string& destination,
                           progress_fn progress, void* user, int max_percent,
                           const std::string& extra, int timeout)
{
    // The leading number of the version; a version without one uploads nothing and
    // says so, or a print would start on a file never sent.
    const char* v = proto_version_.c_str();
    char* end = nullptr;
    double version = std::strtod(v, &end);
    if (end == v) {
        logf("%s: invalid protocol version %s", "com_send_file", v);
        return COM_UNKNOWN_ERROR;
    }
    if (version < 2.0)
        return com_send_file_v1(source, destination, progress, user, max_percent, extra, timeout);
    return com_send_file_v2(source, destination, progress, user, max_percent, timeout);
}

// Shared start of both upload forms: clears the cancel flag, opens the file, sends M28 with size
// and destination, and needs the reply line, a 'Writing to file:' line and then ok from expect_ok.
// On success the file is open and size holds its byte count; each failure returns before any data
// is sent.
int ComWifi::upload_open(const char* label, const std::string& /*source*/,
                         const std::string& destination, FileHandle& file, int64_t& size,
                         int timeout)
{
    // Reset here so a cancel left from an earlier upload does not stop this one.
    cancel_.store(false);
    if (!file.open()) {
        logf("%s: open file failed", label);
        return COM_FILE_FAILURE;
    }
    size = file.get_file_size();
    if (size < 0) {
        logf("%s: get file size failed", label);
        return COM_FILE_FAILURE;
    }
    std::string cmd = "~M28 " + std::to_string(static_cast<long long>(size)) + " " +
                      destination + "\r\n";
    // The destination must not break the line protocol and the whole command must fit kLineSize;
    // this is checked before anything is written.
    if (!detail::line_safe(destination) || cmd.size() >= static_cast<size_t>(kLineSize))
        return COM_INVALID_ARGS;
    int written = 0;
    int rc = com_write(cmd.data(), static_cast<int>(cmd.size()), written, timeout);
    if (rc != COM_SUCCESS) {
        logf("%s: send M28 failed", label);
        return rc;
    }
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS) {
        logf("%s: recv M28 failed", label);
        return rc;
    }
    if (line != "CMD M28 Received.") {
        // Drains what else the printer sent, so the next command reads its own reply.
        com_clear_buffer(1000);
        logf("%s: recv invalid M28 response", label);
        return COM_CMD_FAILURE;
    }
    if ((rc = read_line(line, timeout)) != COM_SUCCESS) {
        logf("%s: recv 'Writing to file' or 'open failed' failed", label);
        return rc;
    }
    // Only the first 16 characters are compared, so any path may follow the colon.
    if (line.compare(0, 16, "Writing to file:") == 0)
        return expect_ok(timeout);
    // The trailing line is read before reporting no space; when it is not ok, the rest is drained.
    if (line == "out of space") {
        if ((rc = read_line(line, timeout)) != COM_SUCCESS)
            return rc;
        if (line != "ok")
            com_clear_buffer(1000);
        logf("%s: out of space", label);
        return COM_OUT_OF_SPACE;
    }
    com_clear_buffer(1000);
    logf("%s: cmd failure", label);
    return COM_CMD_FAILURE;
}

// Ends an upload with M29, carrying extra when given, and needs three fixed lines. A failure
// already in result wins over any closing error, so a canceled or failed upload still reports why
// it stopped; with result COM_SUCCESS the closing error is returned.
int ComWifi::send_closing(const char* label, int result, const std::string& extra,
                          int extra_wait, int timeout)
{
    (void)label;
    // Scaled pause before the closing command; 500 ms at scale 1.
    pause_ms(500);
    std::string cmd = extra.empty() ? std::string("~M29\r\n") : "~M29 " + extra + "\r\n";
    int written = 0;
    int rc = com_write(cmd.data(), static_cast<int>(cmd.size()), written, timeout);
    if (rc != COM_SUCCESS)
        return result != COM_SUCCESS ? result : rc;
    auto pick = [result](int code) { return result != COM_SUCCESS ? result : code; };
    std::string line;
    // After a cancel the first reply gets extra_wait more milliseconds.
    if ((rc = read_line(line, cancel_.load() ? timeout + extra_wait : timeout)) != COM_SUCCESS)
        return pick(rc);
    static const char* const expected[] = {"CMD M29 Received.", "Done saving file.", "ok"};
    // Index 0 checks the line already read above; later indices read their own line with the plain
    // timeout.
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && (rc = read_line(line, timeout)) != COM_SUCCESS)
            return pick(rc);
        if (line != expected[i]) {
            com_clear_buffer(1000);
            return pick(COM_CMD_FAILURE);
        }
    }
    return result;
}

// Sends the file in 4096-byte blocks, each behind a 16-byte header of marker, block index, real
// length and CRC32, and waits for an 'N<index> ok' line before the next block. A block is resent
// after a send error, a missing or wrong ack, or a dropped read, up to three resends per block. On
// a lost link it reconnects and keeps the index, so the same upload goes on.
int ComWifi::com_send_file_v1(const std::string& source, const std::string& destination,
                              progress_fn progress, void* user, int max_percent,
                              const std::string& extra, int timeout)
{
    static const char* label = "com_send_file v1.0";
    // extra goes into the M29 line, so it is checked before the upload starts.
    if (!detail::line_safe(extra))
        return COM_INVALID_ARGS;
    FileHandle file(source, true, false);
    int64_t size = 0;
    int rc = upload_open(label, source, destination, file, size, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    // Matches e.g. 'N12 ok'; the number must equal the current index and the word must be ok, or
    // the block counts as failed.
    static const boost::regex ack("N(\\d+)\\s+(ok|error)");
    Progress prog{progress, user, max_percent, size};
    unsigned char header[16];
    std::vector<char> data(kBlock);
    uint32_t index = 0;
    int64_t sent_bytes = 0;
    int resends = 0;
    int reconnects = 0;
    int result = COM_SUCCESS;
    // Wait for writability and for each ack: 5000 ms at scale 1.
    const int wait = scaled(5000);
    for (;;) {
        if (cancel_.load()) {
            logf("%s: be canceled", label);
            result = COM_CANCELED;
            break;
        }
        int got = 0;
        if (!file.read_data(data.data(), kBlock, got)) {
            logf("%s: read file failed", label);
            result = COM_FILE_FAILURE;
            break;
        }
        // End of file: the closing sequence runs with result still COM_SUCCESS.
        if (got == 0)
            break;
        // A short last block is padded, so every frame carries 4096 data bytes while the header
        // gives the real count; e.g. a 1000-byte tail sends 1000 in the header and 3096 zeros.
        memset(data.data() + got, 0, static_cast<size_t>(kBlock - got));
        header[0] = 0x5A;
        header[1] = 0x5A;
        header[2] = 0xA5;
        header[3] = 0xA5;
        put_be32(header + 4, index);
        put_be32(header + 8, static_cast<uint32_t>(got));
        // The CRC covers only the real bytes, not the padding.
        put_be32(header + 12, crc32(data.data(), got));
        bool done = false;
        // Retries of this block resend the same header and data, since neither changes inside this
        // loop.
        while (!done) {
            int w = wait_fd(true, wait);
            // Each failed wait pauses a scaled 30 s and reconnects. reconnects counts these and
            // restarts once a frame is sent, so after three reconnects in a row the next failure
            // returns.
            if (w <= 0) {
                logf(w < 0 ? "%s: select failed" : "%s: wait send data timeout", label);
                if (reconnects > 2)
                    return w < 0 ? COM_UNKNOWN_ERROR : COM_TIMEOUT;
                pause_ms(30000);
                if (reconnect(scaled(30000)) != COM_SUCCESS)
                    return COM_UNKNOWN_ERROR;
                ++reconnects;
                continue;
            }
            iovec iov[2] = {{header, sizeof header}, {data.data(), static_cast<size_t>(kBlock)}};
            sigset_t old;
            pthread_sigmask(SIG_BLOCK, &sigpipe_set_, &old);
            // Completed in a loop so the printer always gets the whole 4112 bytes.
            size_t total = sizeof header + kBlock;
            size_t off = 0;
            int err = 0;
            // sendmsg can send part of a frame; off tracks progress across header and data. E.g.
            // after 10 bytes the next call sends the last 6 header bytes and all data, and after
            // 100 bytes it sends data from offset 84.
            while (off < total) {
                msghdr msg{};
                iovec part[2];
                int cnt = 0;
                if (off < sizeof header) {
                    part[cnt++] = {header + off, sizeof header - off};
                    part[cnt++] = iov[1];
                } else {
                    part[cnt++] = {data.data() + (off - sizeof header), total - off};
                }
                msg.msg_iov = part;
                msg.msg_iovlen = static_cast<size_t>(cnt);
                // No MSG_DONTWAIT here: open_socket left the socket in blocking mode.
                ssize_t n = ::sendmsg(sock_, &msg, MSG_NOSIGNAL);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    err = errno;
                    break;
                }
                off += static_cast<size_t>(n);
            }
            pthread_sigmask(SIG_SETMASK, &old, nullptr);
            reconnects = 0;
            if (err != 0) {
                logf("%s: %s, send size: %lld", label, strerror(err),
                     static_cast<long long>(sent_bytes));
                // A reset or broken pipe means the link is gone, so it is reopened before the
                // block goes again; reconnects is set to 1, which leaves two more reconnects in a
                // row.
                if (err == ECONNRESET || err == EPIPE) {
                    if (reconnect(scaled(30000)) != COM_SUCCESS)
                        return COM_UNKNOWN_ERROR;
                    reconnects = 1;
                }
                if (resends <= 2) {
                    pause_ms(1500);
                    logf("%s: send %u again", label, index);
                    ++resends;
                    continue;
                }
            }
            // A failed wait for the ack reconnects and resends without counting a resend; a
            // time-out counts one.
            w = wait_fd(false, wait);
            if (w < 0) {
                logf("%s: select failed", label);
                pause_ms(30000);
                if (reconnect(scaled(30000)) != COM_SUCCESS)
                    return COM_UNKNOWN_ERROR;
                ++reconnects;
                logf("%s: send %u again", label, index);
                continue;
            }
            if (w == 0) {
                logf("%s: wait for ack timeout", label);
                if (resends > 2)
                    return COM_TIMEOUT;
                logf("%s: send %u again", label, index);
                ++resends;
                continue;
            }
            std::string line;
            rc = read_line(line, timeout);
            if (rc != COM_SUCCESS) {
                logf("%s: recv data send ack failed", label);
                // A reset or closed peer (1): the block may never have been stored, and the
                // printer keeps the upload for the next connection, so the block goes again
                // over a new one, within the resend limit. A time-out or an overlong line
                // still ends the upload.
                if (rc != COM_UNKNOWN_ERROR || resends > 2)
                    return rc;
                if (reconnect(scaled(30000)) != COM_SUCCESS)
                    return COM_UNKNOWN_ERROR;
                reconnects = 1;
                logf("%s: send %u again", label, index);
                ++resends;
                continue;
            }
            boost::smatch m;
            if (boost::regex_search(line, m, ack) &&
                std::strtoul(m[1].str().c_str(), nullptr, 10) == index && m[2] == "ok") {
                done = true;
            } else {
                if (resends > 2)
                    return COM_UNKNOWN_ERROR;
                logf("%s: send %u again", label, index);
                ++resends;
            }
        }
        // Block acknowledged: the counters restart and the index moves on.
        sent_bytes += got;
        reconnects = 0;
        ++index;
        // At most one progress report per 501 ms.
        prog.report(sent_bytes, 501);
        resends = 0;
    }
    return send_closing(label, result, extra, 3000, timeout);
}

// Streams the file without per-block acks, reading up to 64 KiB at a time and sending it in pieces
// of at most 4096 bytes. A send error other than EAGAIN or EINTR, or a writability wait that fails
// or times out, returns at once without M29; a cancel or a file error still closes with M29.
int ComWifi::com_send_file_v2(const std::string& source, const std::string& destination,
                              progress_fn progress, void* user, int max_percent, int timeout)
{
    static const char* label = "com_send_file v2";
    FileHandle file(source, true, false);
    int64_t size = 0;
    int rc = upload_open(label, source, destination, file, size, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    Progress prog{progress, user, max_percent, size};
    // The file is read in large chunks and streamed in 4096-byte pieces; a send is
    // tried first and the socket waited on only when it is full, which keeps the
    // system calls per piece to one. MSG_NOSIGNAL keeps a broken connection from
    // raising SIGPIPE without touching the thread's signal mask.
    constexpr int kChunk = 16 * kBlock;
    std::vector<char> data(kChunk);
    int64_t sent_bytes = 0;
    int result = COM_SUCCESS;
    const int wait = scaled(5000);
    // have is the byte count of the current chunk and next the offset of the next piece in it;
    // next >= have means the chunk is used up.
    int have = 0;
    int next = 0;
    for (;;) {
        if (cancel_.load()) {
            logf("%s: be canceled", label);
            result = COM_CANCELED;
            break;
        }
        if (next >= have) {
            if (!file.read_data(data.data(), kChunk, have)) {
                logf("%s: read file failed", label);
                result = COM_FILE_FAILURE;
                break;
            }
            next = 0;
            if (have == 0)
                break;
        }
        const char* piece = data.data() + next;
        // E.g. a 10000-byte chunk goes out as 4096, 4096 and 1808.
        const int len = std::min(kBlock, have - next);
        int off = 0;
        while (off < len) {
            ssize_t n = ::send(sock_, piece + off, static_cast<size_t>(len - off),
                               MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0) {
                off += static_cast<int>(n);
                continue;
            }
            int err = errno;
            if (err == EINTR)
                continue;
            if (err != EAGAIN && err != EWOULDBLOCK) {
                logf("%s: %s, send size: %lld", label, strerror(err),
                     static_cast<long long>(sent_bytes));
                return COM_UNKNOWN_ERROR;
            }
            // Waited on only after EAGAIN, for the scaled 5000 ms.
            int w = wait_fd(true, wait);
            if (w < 0) {
                logf("%s: select failed", label);
                return COM_UNKNOWN_ERROR;
            }
            if (w == 0) {
                logf("%s: select timeout", label);
                return COM_TIMEOUT;
            }
        }
        next += len;
        sent_bytes += len;
        prog.report(sent_bytes, 501);
    }
    // After a cancel the first M29 reply gets 4000 ms more.
    return send_closing(label, result, std::string(), 4000, timeout);
}

namespace {
// 'timeout' for a time-out, otherwise the message for errno as it stands after the failed read.
const char* err_text(int rc) { return rc == COM_TIMEOUT ? "timeout" : strerror(errno); }
} // namespace

// Asks for the stored file list with M661: a reply line and ok, then an 8-byte head of magic value
// and big-endian name count, then for each name an 8-byte head of its own magic and length
// followed by the name bytes. A count of 0 is refused. Each read failure returns COM_UNKNOWN_ERROR
// whatever its cause. Existing entries in names are kept.
int Com::file_list_exchange(std::vector<std::string>& names, int timeout)
{
    static const char* label = "get_file_list";
    int written = 0;
    int rc = com_write("~M661\r\n", 7, written, timeout);
    if (rc != COM_SUCCESS) {
        logf("%s: send M661 failed", label);
        return rc;
    }
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS) {
        logf("%s: recv M661 failed", label);
        return rc;
    }
    if (line != "CMD M661 Received.") {
        com_clear_buffer(1000);
        logf("%s: recv invalid M661 response", label);
        return COM_CMD_FAILURE;
    }
    if ((rc = expect_ok(timeout)) != COM_SUCCESS)
        return rc;
    unsigned char head[8];
    int got = 0;
    if ((rc = com_read(reinterpret_cast<char*>(head), 8, got, timeout)) != COM_SUCCESS) {
        logf("%s: read file list failed: %s", label, err_text(rc));
        return COM_UNKNOWN_ERROR;
    }
    uint32_t magic = get_be32(head);
    if (magic != 0x44AAAA44u) {
        logf("%s: read file list failed: invalid magic 0X%X", label, magic);
        return COM_UNKNOWN_ERROR;
    }
    uint32_t count = get_be32(head + 4);
    if (count == 0) {
        logf("%s: read file list failed: invalid list len %d", label, 0);
        return COM_UNKNOWN_ERROR;
    }
    // Names are appended only once the whole answer has been read.
    std::vector<std::string> read;
    for (uint32_t i = 0; i < count; ++i) {
        if ((rc = com_read(reinterpret_cast<char*>(head), 8, got, timeout)) != COM_SUCCESS) {
            logf("%s: read file name header failed: %s", label, err_text(rc));
            return COM_UNKNOWN_ERROR;
        }
        magic = get_be32(head);
        if (magic != 0x3A3AA3A3u) {
            logf("%s: read file name header failed: invalid magic 0X%X", label, magic);
            return COM_UNKNOWN_ERROR;
        }
        uint32_t len = get_be32(head + 4);
        // Keeps the name within the stack buffer; lengths up to 127 are taken.
        if (len >= kMaxName) {
            logf("%s: read file name failed: invalid name len %u", label, len);
            return COM_UNKNOWN_ERROR;
        }
        char name[kMaxName];
        if ((rc = com_read(name, static_cast<int>(len), got, timeout)) != COM_SUCCESS) {
            logf("%s: read file name failed: %s", label, err_text(rc));
            return COM_UNKNOWN_ERROR;
        }
        // The name ends at its first NUL byte when one lies within len.
        read.emplace_back(name, strnlen(name, len));
    }
    names.insert(names.end(), read.begin(), read.end());
    return COM_SUCCESS;
}

// Fetches the thumbnail of one stored file with M662: a reply line and ok, then an 8-byte head of
// magic value and big-endian image length, then that many bytes into image. image ends empty when
// the file has no picture and on any failure.
int Com::file_info_exchange(const std::string& name, std::vector<unsigned char>& image,
                             int timeout)
{
    static const char* label = "get_file_info";
    std::string cmd = "~M662 " + name + "\r\n";
    // The name must not break the line protocol and the command must fit kLineSize; this is
    // checked before anything is written.
    if (!detail::line_safe(name) || cmd.size() >= static_cast<size_t>(kLineSize))
        return COM_INVALID_ARGS;
    int written = 0;
    int rc = com_write(cmd.data(), static_cast<int>(cmd.size()), written, timeout);
    if (rc != COM_SUCCESS) {
        logf("%s: send M662 failed", label);
        return rc;
    }
    std::string line;
    if ((rc = read_line(line, timeout)) != COM_SUCCESS) {
        logf("%s: recv M662 failed", label);
        return rc;
    }
    if (line != "CMD M662 Received.") {
        com_clear_buffer(1000);
        logf("%s: recv invalid M662 response", label);
        return COM_CMD_FAILURE;
    }
    if ((rc = expect_ok(timeout)) != COM_SUCCESS)
        return rc;
    unsigned char head[8];
    int got = 0;
    if ((rc = com_read(reinterpret_cast<char*>(head), 8, got, timeout)) != COM_SUCCESS) {
        logf("%s: read file info header failed: %s", label, err_text(rc));
        return COM_UNKNOWN_ERROR;
    }
    uint32_t magic = get_be32(head);
    if (magic != 0x2A2AA2A2u) {
        logf("%s: read file info header failed: invalid magic 0X%X", label, magic);
        return COM_UNKNOWN_ERROR;
    }
    uint32_t len = get_be32(head + 4);
    // Length 0 is the printer's "no picture for this file", a whole answer:
    // refusing it failed the connection over a file without a thumbnail.
    if (len == 0) {
        image.clear();
        return COM_SUCCESS;
    }
    if (len > kMaxImage) {
        logf("%s: read file info failed: image len %u over %u", label, len, kMaxImage);
        return COM_UNKNOWN_ERROR;
    }
    // Grown as the bytes arrive, so a printer that claims more than it sends costs
    // no more memory than it sent; a failed read hands back no half image.
    image.clear();
    // 64 KiB per read; e.g. a 150000-byte image arrives as 65536, 65536 and 18928.
    const uint32_t piece = 64 * 1024;
    while (image.size() < len) {
        size_t have = image.size();
        uint32_t want = std::min<uint32_t>(piece, len - static_cast<uint32_t>(have));
        image.resize(have + want);
        if ((rc = com_read(reinterpret_cast<char*>(image.data() + have), static_cast<int>(want),
                           got, timeout)) != COM_SUCCESS) {
            logf("%s: read file image failed: %s", label, err_text(rc));
            image.clear();
            return COM_UNKNOWN_ERROR;
        }
    }
    return COM_SUCCESS;
}

int ComWifi::get_file_list(std::vector<std::string>& names, int timeout)
{
    // Runs the list exchange defined on Com, unchanged.
    return file_list_exchange(names, timeout);
}

int ComWifi::get_file_info(const std::string& name, std::vector<unsigned char>& image,
                           int timeout)
{
    // Runs the thumbnail exchange defined on Com, unchanged.
    return file_info_exchange(name, image, timeout);
}

} // namespace com
