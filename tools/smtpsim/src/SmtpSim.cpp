/*
 * A scripted SMTP server for tests: each accepted connection gets its own thread running serve,
 * which answers greeting, EHLO, AUTH LOGIN, MAIL FROM, RCPT TO, DATA and QUIT. Config picks the
 * step at which to refuse, stay silent, answer late, stream endlessly or stop reading. What each
 * connection does is recorded in its Session in sessions_, which is guarded by mutex_ and changed
 * only through update, which also wakes wait_ended. The stop flag is set under that mutex, the
 * loops notice it within about 50 ms, and stop joins every thread before closing the listening
 * socket.
 */
#include "SmtpSim.h"

#include "SimKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <vector>

namespace smtpsim {

namespace {

bool write_all(int fd, const std::string& text)
{
    return simkit::send_all(fd, text.data(), text.size());
}

bool starts_with_ci(const std::string& line, const char* prefix)
{
    // The prefix is compared as written against the upper-cased line, so prefixes must be upper
    // case; a line shorter than the prefix never matches.
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= line.size() || std::toupper(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

SmtpSim::SmtpSim(Config config) : config_(std::move(config)) {}

SmtpSim::~SmtpSim() { stop(); }

bool SmtpSim::start(const std::string& address, unsigned short port)
{
    listen_fd_ = simkit::listen_loopback(address, port, 64, port_);
    if (listen_fd_ < 0)
        return false;
    address_ = address;
    accept_thread_ = std::thread([this] { accept_loop(); });
    return true;
}

void SmtpSim::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Setting the flag under the mutex means a waiter cannot check its predicate and miss the
        // wake-up; a second call, as from the destructor, returns at once.
        if (stopping_.exchange(true))
            return;
    }
    changed_.notify_all();
    simkit::join_and_close(accept_thread_, threads_, listen_fd_);
}

std::vector<Session> SmtpSim::sessions() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return sessions_;
}

bool SmtpSim::wait_ended(size_t count, int ms) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts sessions marked ended on every wake and on timeout; false if fewer than count have
    // ended within ms.
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [this, count] {
        size_t ended = 0;
        for (const Session& s : sessions_)
            ended += s.ended ? 1 : 0;
        return ended >= count;
    });
}

std::string SmtpSim::base64_decode(const std::string& text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = value(c);
        // Characters outside the alphabet, including '=', are skipped. In "QQ==", Q is 16: after
        // two, bits is 1040 and count is 12, so one byte (1040 >> 4) & 0xFF = 65, 'A', is emitted.
        if (v < 0)
            continue;  // padding and line ends
        // Only the low count + 8 bits are ever read, so older bits shifted out of the unsigned do
        // not matter.
        bits = (bits << 6) | unsigned(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xFF);
        }
    }
    return out;
}

void SmtpSim::accept_loop()
{
    while (!stopping_) {
        const int fd = simkit::accept_within(listen_fd_, 50);
        if (fd < 0)
            continue;
        size_t index;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The slot is created before the thread starts, so serve can address its session by
            // index from the first byte.
            index = sessions_.size();
            sessions_.emplace_back();
        }
        threads_.emplace_back([this, fd, index] { serve(fd, index); });
    }
}

bool SmtpSim::wait_or_stop(int ms)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // True when the full wait passed without a stop, so callers send a late reply only if the
    // server is still running.
    return !changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

void SmtpSim::update(size_t index, const std::function<void(Session&)>& change)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        change(sessions_[index]);
    }
    changed_.notify_all();
}

void SmtpSim::send_endless(int fd)
{
    // endless_line streams bare "x" with no line end; otherwise the stream is an endless run of
    // EHLO continuation lines.
    const std::string unit = config_.endless_line ? std::string("x") : std::string("250-smtpsim says more\r\n");
    simkit::send_endless(fd, unit, 16384, config_.endless_cap, stopping_, endless_sent_);
}

void SmtpSim::serve(int fd, size_t index)
{
    const Config& cfg = config_;
    auto refused = [&cfg](Step step) { return cfg.refuse_step == int(step); };
    auto refusal = [&cfg]() { return std::to_string(cfg.refuse_code) + " 5.7.1 Refused\r\n"; };

    // In endless greeting mode the client gets the stream instead of a greeting, then the session
    // ends.
    if (cfg.endless_step == Greeting) {
        send_endless(fd);
        ::close(fd);
        update(index, [](Session& s) { s.ended = true; });
        return;
    }
    // A silent greeting leaves the connection open and sends nothing, so the client must speak
    // first or time out.
    bool open = cfg.silent_step == Greeting ||
                write_all(fd, refused(Greeting) ? refusal() : std::string("220 smtpsim ESMTP ready\r\n"));
    // Commands reads lines; AuthUser and AuthPassword take the next line as a base64 credential;
    // InData counts message bytes; Stalled stops reading.
    enum { Commands, AuthUser, AuthPassword, InData, Stalled } mode = Commands;
    bool authenticated = false;
    std::string in;         // unread command bytes
    std::string carry = "\r\n";  // the data's last bytes (a line end stands before the first)
    int64_t data_bytes = 0;
    std::vector<char> buf(256 * 1024);

    // After the first failed write, open stays false and later replies are dropped, so the read
    // loop ends.
    auto reply = [&](const std::string& text) { open = open && write_all(fd, text); };
    auto command = [&](const std::string& line) {
        // Every line is logged before it is handled, the base64 credential lines included.
        update(index, [&line](Session& s) { s.commands.push_back(line); });
        if (mode == AuthUser) {
            update(index, [&line](Session& s) { s.user = base64_decode(line); });
            mode = AuthPassword;
            // The 334 reply that follows the user name moves the client to the password step.
            reply(refused(User) ? refusal() : "334 UGFzc3dvcmQ6\r\n");
            return;
        }
        if (mode == AuthPassword) {
            const std::string password = base64_decode(line);
            std::string user;
            update(index, [&](Session& s) {
                s.password = password;
                user = s.user;
            });
            mode = Commands;
            if (refused(Password)) {
                reply(refusal());
            } else if (user == cfg.account && password == cfg.password) {
                authenticated = true;
                reply("235 2.7.0 Authentication successful\r\n");
            } else {
                reply("535 5.7.8 Authentication credentials invalid\r\n");
            }
            return;
        }
        if (starts_with_ci(line, "EHLO") || starts_with_ci(line, "HELO")) {
            if (cfg.endless_step == Ehlo) {
                send_endless(fd);
                open = false;
            } else if (cfg.silent_step == Ehlo) {
                // no answer
            } else if (refused(Ehlo)) {
                reply(refusal());
            } else if (cfg.ehlo_last_late) {
                // The first three EHLO lines go out, and the final one follows 300 ms later unless
                // the server stops first.
                reply("250-smtpsim\r\n250-AUTH LOGIN\r\n250-8BITMIME\r\n");
                if (wait_or_stop(300))
                    reply("250 SIZE 52428800\r\n");
            } else {
                reply("250-smtpsim\r\n250-AUTH LOGIN\r\n250-8BITMIME\r\n250 SIZE 52428800\r\n");
            }
        } else if (starts_with_ci(line, "AUTH LOGIN")) {
            if (refused(Auth)) {
                reply(refusal());
            } else {
                mode = AuthUser;
                reply("334 VXNlcm5hbWU6\r\n");
            }
        } else if (starts_with_ci(line, "MAIL FROM:")) {
            // MAIL FROM is accepted only after a successful login in this connection.
            reply(refused(MailFrom) ? refusal()
                  : authenticated   ? "250 2.1.0 Ok\r\n"
                                    : "530 5.7.0 Authentication required\r\n");
        } else if (starts_with_ci(line, "RCPT TO:")) {
            reply(refused(RcptTo) ? refusal() : "250 2.1.5 Ok\r\n");
        } else if (starts_with_ci(line, "DATA")) {
            if (refused(Data)) {
                reply(refusal());
            } else if (cfg.data_reply_late_ms <= 0 || wait_or_stop(cfg.data_reply_late_ms)) {
                mode = cfg.stop_reading_in_data ? Stalled : InData;
                reply("354 End data with <CR><LF>.<CR><LF>\r\n");
            }
        } else if (starts_with_ci(line, "QUIT")) {
            reply(refused(Quit) ? refusal() : "221 2.0.0 Bye\r\n");
            // open is cleared even when the write succeeded, so the session ends after replying.
            open = false;
        } else {
            reply("500 5.5.2 Syntax error\r\n");
        }
    };
    // Feeds received bytes: DATA up to its terminator, then lines.
    auto feed = [&](std::string bytes) {
        while (open && !bytes.empty()) {
            if (mode == Stalled)
                return;
            if (mode == InData) {
                // The terminator may begin in the carried end of the last read:
                // only that seam is joined, the rest is searched in place.
                const std::string seam = carry + bytes.substr(0, 4);
                // With carry "\r\n" and bytes ".\r\nQUIT\r\n", the seam is "\r\n.\r\nQ": at is 0
                // and take is 0 + 5 - 2 = 3, so ".\r\n" ends the data and "QUIT\r\n" is read as a
                // command.
                size_t at = seam.find("\r\n.\r\n");
                size_t take;
                if (at != std::string::npos) {
                    take = at + 5 - carry.size();
                } else {
                    at = bytes.find("\r\n.\r\n");
                    take = at == std::string::npos ? bytes.size() : at + 5;
                }
                const bool complete = at != std::string::npos;
                // The count includes the terminator.
                data_bytes += int64_t(take);
                update(index, [&](Session& s) {
                    if (cfg.keep_data)
                        s.data.append(bytes, 0, take);
                    s.data_bytes = data_bytes;
                    s.data_complete = complete;
                });
                // A negative drop_after disables dropping; otherwise the connection closes as soon
                // as the data reaches the limit without a terminator.
                if (cfg.drop_after >= 0 && data_bytes >= cfg.drop_after && !complete) {
                    open = false;
                    return;
                }
                if (!complete) {
                    // Only the last four bytes are needed, since a five-byte terminator needs at
                    // least one byte of the next read.
                    if (bytes.size() >= 4) {
                        carry = bytes.substr(bytes.size() - 4);
                    } else {
                        carry += bytes;
                        carry.erase(0, carry.size() > 4 ? carry.size() - 4 : 0);
                    }
                    return;
                }
                bytes.erase(0, take);
                // The next DATA starts again as if a line end came just before it, so a message
                // consisting only of ".\r\n" ends at once.
                carry = "\r\n";
                mode = Commands;
                reply(refused(DataEnd) ? refusal() : "250 2.0.0 Ok: queued\r\n");
                continue;
            }
            in += bytes;
            bytes.clear();
            size_t end;
            // Lines end at '\n' with an optional '\r' removed, and the loop stops as soon as a
            // command switches to data mode.
            while (open && mode != InData && mode != Stalled && (end = in.find('\n')) != std::string::npos) {
                std::string line = in.substr(0, end);
                in.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                command(line);
            }
            if (mode == InData || mode == Stalled) {
                // The unread rest becomes data, so a client that sends DATA and the message in one
                // write is handled; in Stalled mode it is dropped by the check at the top.
                bytes.swap(in);  // what followed DATA belongs to the data
            }
        }
    };

    while (open && !stopping_) {
        if (mode == Stalled) {
            // Reads nothing more: the client's writes stall until the stop.
            wait_or_stop(50);
            continue;
        }
        // Read what is there; wait (bounded, for the stop) only when nothing is.
        ssize_t n = ::recv(fd, buf.data(), buf.size(), MSG_DONTWAIT);
        // With nothing to read, the thread waits up to 50 ms for input, so the stop is noticed
        // without blocking in recv.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{fd, POLLIN, 0};
            ::poll(&pfd, 1, 50);
            continue;
        }
        // 0 is the peer closing; any other error also ends the session.
        if (n <= 0)
            break;
        feed(std::string(buf.data(), size_t(n)));
    }
    ::close(fd);
    // The session is marked ended only after its socket is closed, which is what wait_ended
    // counts.
    update(index, [](Session& s) { s.ended = true; });
}

}  // namespace smtpsim
