/*
 * Serves a fake multipart JPEG camera stream over loopback TCP for tests. The constructor encodes
 * eight pictures once. start opens the listening socket and runs acceptLoop on its own thread,
 * which starts one serve thread per connection and records its fd. Each serve reads the request up
 * to its blank line, stores it, then writes the response header and parts, cut into writes as
 * Options::mode picks and paced by fps, until the lifetime ends or stop is called. m_mutex guards
 * the fd, thread and request lists these threads share, while m_stopping and m_parts are atomics
 * read across them.
 */
#include "CamSim.h"

#include "SimKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QBuffer>
#include <QPainter>

#include <chrono>
#include <cstring>

namespace camsim {

namespace {

// Sent once per connection; its boundary must match the one partHeader writes before each part.
const char kResponse[] =
    "HTTP/1.0 200 OK\r\n"
    "Connection: close\r\n"
    "Server: camsim\r\n"
    "Cache-Control: no-store, no-cache\r\n"
    "Content-Type: multipart/x-mixed-replace;boundary=boundarydonotcross\r\n\r\n";

// A steady clock, so deadlines do not move if the wall clock is changed.
int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool modeOf(const std::string& name, Mode& mode)
{
    static const struct {
        const char* name;
        Mode mode;
    } kModes[] = {{"normal", Mode::Normal},       {"split", Mode::Split},
                  {"one-write", Mode::OneWrite},  {"header-with-first", Mode::HeaderWithFirst},
                  {"two-in-one", Mode::TwoInOne}, {"longer", Mode::Longer},
                  {"no-length", Mode::NoLength},  {"negative", Mode::Negative},
                  {"stop", Mode::Stop}};
    for (const auto& m : kModes) {
        if (name == m.name) {
            mode = m.mode;
            return true;
        }
    }
    return false;
}

QColor pictureColour(int n)
{
    static const QColor kColours[] = {QColor(220, 40, 40), QColor(40, 200, 60), QColor(40, 80, 220),
                                      QColor(230, 200, 30)};
    // There are four colours for eight pictures, so n and n + 4 share a colour and differ only in
    // where the bar sits.
    return kColours[n % 4];
}

QImage drawPicture(int n, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(pictureColour(n));
    QPainter painter(&image);
    // The bar is an eighth of the width and moves by its own width with n, wrapping to stay
    // inside: at width 320 the bar is 40, picture 3 starts at 120 and picture 7 at 280 % 280 = 0.
    const int bar = width / 8;
    painter.fillRect(QRect((n * bar) % (width - bar), 0, bar, height / 4), Qt::white);
    return image;
}

QByteArray toJpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

QByteArray withDeclaredSize(QByteArray jpeg, int width, int height)
{
    // Looks for a start-of-frame marker (FF C0, C1 or C2). After the marker come two length bytes
    // and a precision byte, so the height is at i+5..i+6 and the width at i+7..i+8, big-endian.
    // Starting at 2 skips the start-of-image marker, and i + 9 < size keeps i + 8 in range. If no
    // marker is found, the bytes come back unchanged.
    for (int i = 2; i + 9 < jpeg.size(); ++i) {
        const uchar marker = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) == 0xff && (marker == 0xc0 || marker == 0xc1 || marker == 0xc2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width);
            break;
        }
    }
    return jpeg;
}

CamSim::CamSim(const Options& options)
    : m_options(options)
{
    for (int n = 0; n < 8; ++n) {
        QByteArray picture = toJpeg(drawPicture(n, options.width, options.height));
        // Frame headers are rewritten only when both declared dimensions are positive; the encoded
        // pixel data keeps the real size.
        if (options.declaredWidth > 0 && options.declaredHeight > 0)
            picture = withDeclaredSize(picture, options.declaredWidth, options.declaredHeight);
        m_pictures.push_back(picture);
    }
}

CamSim::~CamSim()
{
    stop();
}

bool CamSim::start(const std::string& address, unsigned short port)
{
    // rfind at position 0 is a prefix test, so any address outside 127.x is refused before a
    // socket is opened.
    if (address.rfind("127.", 0) != 0)
        return false;
    m_listenFd = simkit::listen_loopback(address, port, 8, m_port);
    if (m_listenFd < 0)
        return false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

void CamSim::stop()
{
    // exchange lets only the first call do the teardown; later calls, including the one from the
    // destructor, return at once.
    if (m_stopping.exchange(true))
        return;
    // The accept thread is joined first, so no fd or serve thread can be added while the lists are
    // walked below without the lock.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // shutdown wakes serve threads blocked in recv or a send, so the joins below can finish.
        // The fds are closed only after the joins, so no thread is still using a descriptor when
        // it is closed.
        for (int fd : m_fds)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& t : m_threads)
        t.join();
    for (int fd : m_fds)
        ::close(fd);
    m_fds.clear();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    m_listenFd = -1;
}

std::vector<std::string> CamSim::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void CamSim::acceptLoop()
{
    const int64_t end = nowMs() + m_options.lifetimeMs;
    while (!m_stopping && nowMs() < end) {
        // Each accept_within call is given 50, and a negative result simply loops, so stop and the
        // deadline are checked again between calls.
        const int fd = simkit::accept_within(m_listenFd, 50);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fds.push_back(fd);
        m_threads.emplace_back([this, fd] { serve(fd); });
    }
}

bool CamSim::writeAll(int fd, const QByteArray& bytes)
{
    return simkit::send_all(fd, bytes.constData(), size_t(bytes.size()));
}

QByteArray CamSim::partHeader(int length, int n) const
{
    QByteArray header("--boundarydonotcross\r\nContent-Type: image/jpeg\r\n");
    // NoLength leaves the line out. Other modes announce whatever length is passed in, which
    // Longer and Negative have already altered.
    if (m_options.mode != Mode::NoLength)
        header += "Content-Length: " + QByteArray::number(length) + "\r\n";
    // The timestamp is the part number: part 3 gives "3.000000".
    header += "X-Timestamp: " + QByteArray::number(n) + ".000000\r\n\r\n";
    return header;
}

void CamSim::serve(int fd)
{
    // Each connection gets its own deadline, counted from when serve starts, separate from the
    // accept loop's.
    const int64_t end = nowMs() + m_options.lifetimeMs;
    // Pacing between frames, as a camera's own.
    auto pause = [this, end](int ms) {
        // Sleeps in slices of at most 10 ms so stop is noticed quickly, and never sleeps past the
        // connection's end. It returns false once stop is set or the end has passed, which ends
        // the frame loop.
        const int64_t until = std::min(end, nowMs() + ms);
        while (!m_stopping && nowMs() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(10, until - nowMs())));
        return !m_stopping && nowMs() < end;
    };
    // The request: everything up to its blank line.
    std::string request;
    char buf[256];
    // Reading stops at the blank line or once 4096 bytes are held; a longer request is recorded as
    // read so far. A poll error, the peer closing, stop or the deadline ends the connection with
    // no response.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 4096) {
        pollfd p{fd, POLLIN, 0};
        if (m_stopping || nowMs() >= end || ::poll(&p, 1, 50) < 0)
            return;
        if (!(p.revents & POLLIN))
            continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        request.append(buf, size_t(n));
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }
    const Mode mode = m_options.mode;
    // In HeaderWithFirst the response header stays in pending and goes out in the same write as
    // the first part. Otherwise it is written alone and pending is emptied, so prefixing pending
    // later adds nothing.
    QByteArray pending(kResponse);
    if (mode != Mode::HeaderWithFirst) {
        if (!writeAll(fd, pending))
            return;
        pending.clear();
    }
    // fps 10 gives 100 ms between parts, and fps 0 or less counts as 1 (1000 ms). The first part
    // waits only gapMs.
    const int frameMs = 1000 / std::max(1, m_options.fps);
    for (int n = 0; pause(n == 0 ? m_options.gapMs : frameMs); ++n) {
        // Stop mode skips writing but keeps looping through pause, so the connection stays open
        // and silent until stop or the deadline.
        if (mode == Mode::Stop && n >= m_options.stopAfter)
            continue;
        QByteArray picture = m_pictures[size_t(n) % m_pictures.size()];
        // Two pictures make one part, and the announced length covers both.
        if (mode == Mode::TwoInOne)
            picture += m_pictures[size_t(n + 1) % m_pictures.size()];
        // The length is taken before the trailing CRLF is added, so it counts picture bytes only.
        // Longer adds longerBy, and Negative announces -5.
        int length = picture.size();
        if (mode == Mode::Longer)
            length += m_options.longerBy;
        else if (mode == Mode::Negative)
            length = -5;
        const QByteArray header = pending + partHeader(length, n);
        pending.clear();
        picture += "\r\n";
        bool ok = true;
        if (mode == Mode::OneWrite || mode == Mode::HeaderWithFirst) {
            ok = writeAll(fd, header + picture);
        } else {
            ok = writeAll(fd, header) && pause(m_options.gapMs);
            // Split cuts the picture plus CRLF into pieces of ceil(size / pieces) bytes: 1002
            // bytes in 4 pieces become writes of 251, 251, 251 and 249. Other modes write it
            // whole. Pieces are separated by gapMs, with no pause after the last one.
            const int pieces = mode == Mode::Split ? std::max(1, m_options.splitWrites) : 1;
            const int step = (picture.size() + pieces - 1) / pieces;
            for (int at = 0; ok && at < picture.size(); at += step)
                ok = writeAll(fd, picture.mid(at, step)) && (at + step >= picture.size() || pause(m_options.gapMs));
        }
        // A failed write, or stop or the deadline during a pause, drops the connection without
        // counting the part.
        if (!ok)
            return;
        // A part is counted only after every write of it has succeeded.
        ++m_parts;
    }
}

}  // namespace camsim
