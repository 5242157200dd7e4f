#ifndef APP_VIDEOFRAMECUTTER_H
#define APP_VIDEOFRAMECUTTER_H

#include <QByteArray>

// Cuts the pictures out of a camera's multipart JPEG stream, one read at a
// time. A read holding "Content-Length: " starts a new picture with the bytes
// after the read's first blank line; other reads add to the current picture,
// which ends before the next part's boundary. A picture is due once its
// announced length has arrived.
class VideoFrameCutter {
public:
    // The picture buffer is capped: beyond this a part is dropped and the
    // cutter waits for the next part header.
    static constexpr int maxFrameBytes = 8 * 1024 * 1024;
    // A part header not ended by a blank line within this many bytes is dropped.
    static constexpr int maxHeldBytes = 64 * 1024;

    // Takes one read; true when a picture is due (see frame()).
    bool feed(const QByteArray& data);

    // The bytes of the current picture so far.
    QByteArray& frame() { return m_frame; }
    const QByteArray& frame() const { return m_frame; }
    // The announced length of the current picture; 0 when none is awaited.
    int contentLength() const { return m_contentLength; }
    // After a picture was shown: no picture awaited until the next header.
    void pictureShown() { m_contentLength = 0; }

    // The picture between the last start-of-image marker and the first
    // end-of-image marker, both included; false (with the positions, -1 for a
    // missing marker) when there is no such pair.
    static bool cutJpeg(const QByteArray& frame, int& start, int& end);

private:
    void startPart(const QByteArray& block);
    void append(const QByteArray& data);
    void drop();

    QByteArray m_frame;
    int m_contentLength = 0;
    // A part header whose blank line has not arrived yet, kept to be joined
    // with the next read.
    QByteArray m_held;
    // Where the boundary search resumes: the bytes before it were searched.
    int m_searchedTo = 0;
    // After a part was dropped, nothing is collected until the next header.
    bool m_discarding = false;
};

#endif
