/*
 * Serial-port transport for Com. It opens a character device in raw mode at 115200 baud, then
 * makes the descriptor blocking, so reads and writes wait only through wait_fd or poll with the
 * caller's timeout. connect saves the port's settings, applies its own, and can take control of
 * the printer with a text command checked against three reply lines. An fd_ of -1 marks a closed
 * port, and most calls then fail with COM_UNKNOWN_ERROR. The file operations only clear their
 * outputs and return COM_SUCCESS.
 */
#include "com/ComSerial.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ComInternal.h"

namespace com {

ComSerial::ComSerial(const std::string& path, std::string log_folder, bool log)
    : Com(std::move(log_folder), log), path_(path)
{
}

ComSerial::~ComSerial() { close_port(); }

// Can be called twice: the second call finds fd_ at -1 and only repeats drop_buffered.
void ComSerial::close_port()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    drop_buffered();
}

void ComSerial::make_port_settings(termios& tio)
{
    // Raw: the printer's frames are binary and its lines end in CR LF, so no
    // canonical mode, echo, signals, CR/NL translation, XON/XOFF or output processing.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ECHOE | ECHOK | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    // Sets eight data bits, no parity and one stop bit. It also turns on the receiver, ignores
    // modem status lines, hangs up on close and uses RTS/CTS hardware flow control.
    tio.c_cflag |= CS8 | CREAD | CLOCAL | HUPCL | CRTSCTS;
    // With VMIN 1, a blocking read returns as soon as at least one byte has arrived.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 10;
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
}

// When already connected it returns success at once and does not resend the control command.
// O_NONBLOCK is used only so that open does not wait on modem lines; it is cleared further down.
int ComSerial::connect(int timeout, bool take_control, bool /*check_same*/)
{
    if (fd_ >= 0)
        return COM_SUCCESS;
    logf("com dev: %s\n", path_.c_str());
    int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        logf("open com dev: %s failed: %s\n", path_.c_str(), strerror(errno));
        return COM_CONNECT_FAILURE;
    }
    logf("open com: %s success\n", path_.c_str());
    // saved_ keeps the settings found at open. applied_ starts as a copy of them, so flags that
    // make_port_settings does not touch keep their values.
    if (tcgetattr(fd, &saved_) != 0) {
        logf("get com dev: %s attr failed: %s\n", path_.c_str(), strerror(errno));
        ::close(fd);
        return COM_CONNECT_FAILURE;
    }
    applied_ = saved_;
    make_port_settings(applied_);
    if (tcsetattr(fd, TCSANOW, &applied_) != 0) {
        logf("set com dev: %s attr failed: %s\n", path_.c_str(), strerror(errno));
        ::close(fd);
        return COM_CONNECT_FAILURE;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) {
        logf("fcntl F_GETFL failed: %s\n", strerror(errno));
        ::close(fd);
        return COM_CONNECT_FAILURE;
    }
    if (fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        logf("fcntl F_SETFL failed: %s\n", strerror(errno));
        ::close(fd);
        return COM_CONNECT_FAILURE;
    }
    // fd_ is set only after every step has succeeded. Each earlier failure closes the local
    // descriptor and leaves the object closed.
    fd_ = fd;
    drop_buffered();
    if (!take_control)
        return COM_SUCCESS;
    // Control needs all three lines, exact and in order; any failure closes the port again.
    static const char cmd[] = "~M601 S0\r\n";
    int written = 0;
    if (com_write(cmd, static_cast<int>(sizeof cmd - 1), written, timeout) != COM_SUCCESS) {
        close_port();
        return COM_CONNECT_FAILURE;
    }
    static const char* const expected[] = {"CMD M601 Received.", "Control Success.", "ok"};
    for (const char* want : expected) {
        std::string line;
        if (read_line(line, timeout) != COM_SUCCESS || line != want) {
            close_port();
            return COM_CMD_FAILURE;
        }
    }
    return COM_SUCCESS;
}

int ComSerial::disconnect()
{
    close_port();
    return COM_SUCCESS;
}

// Returns 0 when the port is open and 1 when it is closed.
int ComSerial::get_com_stat() { return fd_ >= 0 ? 0 : 1; }

int ComSerial::wait_fd(bool write, int timeout)
{
    return detail::wait_fd(fd_, write, timeout);
}

// Returns what one read gives, at most count bytes and possibly fewer. got is 0 on every failure.
int ComSerial::com_read(char* buffer, int count, int& got, int timeout)
{
    static const char* label = "com_read";
    got = 0;
    if (fd_ < 0)
        return COM_UNKNOWN_ERROR;
    if (count < 1)
        return COM_SUCCESS;
    // A positive timeout waits through wait_fd. Zero or less only checks whether data is ready,
    // without waiting.
    if (timeout > 0) {
        int w = wait_fd(false, timeout);
        if (w < 0) {
            logf("%s: select com failed: %s", label, strerror(errno));
            return COM_UNKNOWN_ERROR;
        }
        if (w == 0) {
            logf("%s: timeout", label);
            return COM_TIMEOUT;
        }
    } else {
        // At once: the descriptor blocks, so look before reading.
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, 0) == 0) {
            logf("%s: timeout", label);
            return COM_TIMEOUT;
        }
    }
    ssize_t n;
    do {
        n = ::read(fd_, buffer, static_cast<size_t>(count));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        logf("%s: read com failed: %s", label, strerror(errno));
        return COM_UNKNOWN_ERROR;
    }
    if (n == 0) {
        // End of file: the peer hung up, nothing more will come.
        logf("%s: read com failed: %s", label, "end of file");
        return COM_UNKNOWN_ERROR;
    }
    got = static_cast<int>(n);
    if (logging()) {
        std::string text(label);
        text += ": ";
        text.append(buffer, static_cast<size_t>(n));
        com_log(text.c_str());
    }
    return COM_SUCCESS;
}

// Loops until all count bytes are written and waits up to timeout before each write, so the whole
// call can take longer than one timeout. written is set to count only when everything was written;
// after a partial write followed by a failure it stays 0.
int ComSerial::com_write(const char* bytes, int count, int& written, int timeout)
{
    static const char* label = "com_write";
    written = 0;
    if (fd_ < 0) {
        logf("%s: com is not opened", label);
        return COM_UNKNOWN_ERROR;
    }
    if (count < 1)
        return COM_SUCCESS;
    int done = 0;
    while (done < count) {
        int w = wait_fd(true, timeout);
        if (w < 0) {
            logf("%s: selecet com failed: %s", label, strerror(errno));
            return COM_UNKNOWN_ERROR;
        }
        if (w == 0) {
            logf("%s: timeout", label);
            return COM_TIMEOUT;
        }
        ssize_t n = ::write(fd_, bytes + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            logf("%s: write com failed: %s", label, strerror(errno));
            return COM_UNKNOWN_ERROR;
        }
        // Each piece is logged as it goes out, so a failed write still leaves the earlier pieces
        // in the log.
        if (logging()) {
            std::string text(label);
            text += ": ";
            text.append(bytes + done, static_cast<size_t>(n));
            com_log(text.c_str());
        }
        done += static_cast<int>(n);
    }
    written = count;
    return COM_SUCCESS;
}

// Does one read of up to max bytes after waiting up to timeout; split_line uses it as this
// transport's byte source.
int ComSerial::recv_some(char* buf, int max, int& got, int timeout)
{
    static const char* label = "com_readline";
    got = 0;
    int w = wait_fd(false, timeout);
    if (w < 0) {
        logf("%s: selecet com failed: %s", label, strerror(errno));
        return COM_UNKNOWN_ERROR;
    }
    if (w == 0) {
        logf("%s: timeout", label);
        return COM_TIMEOUT;
    }
    ssize_t n;
    do {
        n = ::read(fd_, buf, static_cast<size_t>(max));
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        // A hung-up peer reads as end of file: fail now rather than spin to the time-out.
        logf("%s: recv failure", label);
        return COM_UNKNOWN_ERROR;
    }
    got = static_cast<int>(n);
    return COM_SUCCESS;
}

// len is reset before the closed-port check, so it also reads 0 on that failure.
int ComSerial::com_readline(char* dst, int size, int& len, int timeout)
{
    len = 0;
    if (fd_ < 0) {
        logf("%s: invalid socket", "com_readline");
        return COM_UNKNOWN_ERROR;
    }
    return split_line("com_readline", dst, size, len, timeout);
}

// Reads and throws away single bytes until the port stays quiet for timeout. It never returns
// COM_SUCCESS, so COM_TIMEOUT is the normal result for a drained port. The dropped bytes are
// gathered into one log line only when logging is on.
int ComSerial::com_clear_buffer(int timeout)
{
    static const char* label = "com_clear_buffer";
    drop_buffered();
    if (fd_ < 0)
        return COM_UNKNOWN_ERROR;
    std::string dropped;
    for (;;) {
        int w = wait_fd(false, timeout);
        if (w < 0) {
            logf("%s: selecet com failed: %s", label, strerror(errno));
            return COM_UNKNOWN_ERROR;
        }
        if (w == 0) {
            if (!dropped.empty())
                logf("%s: %s", label, dropped.c_str());
            logf("%s: timeout", label);
            return COM_TIMEOUT;
        }
        char c = 0;
        ssize_t n;
        do {
            n = ::read(fd_, &c, 1);
        } while (n < 0 && errno == EINTR);
        if (n != 1) {
            logf("%s: read failure", label);
            return COM_UNKNOWN_ERROR;
        }
        if (logging())
            dropped.push_back(c);
    }
}

int ComSerial::com_send_file(const std::string&, const std::string&, progress_fn, void*, int,
                             const std::string&, int)
{
    return COM_SUCCESS;
}

int ComSerial::get_file_list(std::vector<std::string>& names, int)
{
    names.clear();
    return COM_SUCCESS;
}

int ComSerial::get_file_info(const std::string&, std::vector<unsigned char>& image, int)
{
    image.clear();
    return COM_SUCCESS;
}

} // namespace com
