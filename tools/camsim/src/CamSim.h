// A camera server for tests: answers the stream request with a multipart JPEG
// stream of pictures it draws, at a set rate, in one of several ways of
// cutting the stream into writes. Loopback only.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace camsim {

enum class Mode {
    Normal,           // part header in one write, picture in the next
    Split,            // part header, then the picture over several writes
    OneWrite,         // part header and picture in one write
    HeaderWithFirst,  // the response header and the first part in one write
    TwoInOne,         // two pictures in one part, the length of both announced
    Longer,           // a length larger than the picture sent
    NoLength,         // no "Content-Length: " line
    Negative,         // a negative length
    Stop,             // stopAfter parts, then nothing (the connection stays open)
};

// The mode of a name ("normal", "split", "one-write", "header-with-first",
// "two-in-one", "longer", "no-length", "negative", "stop"); false for another.
bool modeOf(const std::string& name, Mode& mode);

struct Options {
    Mode mode = Mode::Normal;
    int fps = 10;
    int width = 320;
    int height = 240;
    int splitWrites = 4;   // writes of one picture in Split mode
    int longerBy = 1000;   // Longer mode: announced minus sent
    int stopAfter = 3;     // Stop mode: parts sent before falling silent
    int gapMs = 5;         // pause between the writes of one part
    int lifetimeMs = 60000;
    // When set, each picture's frame header claims this size instead of its
    // own (a decoder fills what the data lacks): a hostile camera.
    int declaredWidth = 0;
    int declaredHeight = 0;
};

// The distinct picture number n: a colour of its own and a bar whose place
// moves with n, so consecutive pictures differ.
QImage drawPicture(int n, int width, int height);
// Its colour at the picture's centre.
QColor pictureColour(int n);
QByteArray toJpeg(const QImage& image);
// jpeg with the size in its frame header replaced.
QByteArray withDeclaredSize(QByteArray jpeg, int width, int height);

class CamSim {
public:
    explicit CamSim(const Options& options = Options());
    ~CamSim();
    CamSim(const CamSim&) = delete;
    CamSim& operator=(const CamSim&) = delete;

    // Listens on address (any 127.0.0.x) and port (0 picks one).
    bool start(const std::string& address = "127.0.0.1", unsigned short port = 0);
    void stop();
    unsigned short port() const { return m_port; }

    // The requests received, byte for byte.
    std::vector<std::string> requests() const;
    // Parts written so far, over all connections.
    int partsSent() const { return m_parts; }
    // The encoded pictures, in sending order (cycled).
    const std::vector<QByteArray>& pictures() const { return m_pictures; }

private:
    void acceptLoop();
    void serve(int fd);
    bool writeAll(int fd, const QByteArray& bytes);
    QByteArray partHeader(int length, int n) const;

    Options m_options;
    std::vector<QByteArray> m_pictures;
    int m_listenFd = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_parts{0};
    std::thread m_acceptThread;
    std::vector<std::thread> m_threads;
    std::vector<int> m_fds;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

}  // namespace camsim
