#include "back/printer/VideoFrameCutter.h"

#include <algorithm>
#include <cstring>

namespace {

const QByteArray kLengthKey("Content-Length: ");
const QByteArray kFrameBoundary("--boundarydonotcross");
const QByteArray kBlankLine("\r\n\r\n");

}  // namespace

bool VideoFrameCutter::feed(const QByteArray& read)
{
    QByteArray data;
    if (!m_held.isEmpty()) {
        data = m_held + read;
        m_held.clear();
    } else {
        data = read;
    }

    const int key = data.indexOf(kLengthKey);
    if (key >= 0) {
        // Header lines are counted on arriving with their blank line; a
        // header split across reads waits for the rest.
        if (data.indexOf(kBlankLine, key) < 0) {
            if (data.size() <= maxHeldBytes)
                m_held = data;
            return false;
        }
        startPart(data);
    } else {
        // A next part's boundary whose header has not ended yet is held, so
        // a "Content-Length: " split across reads is still found.
        const int boundary = data.lastIndexOf(kFrameBoundary);
        if (boundary >= 0 && data.indexOf(kBlankLine, boundary) < 0 && data.size() - boundary <= maxHeldBytes) {
            m_held = data.mid(boundary);
            data.truncate(boundary);
        }
        if (!m_discarding)
            append(data);
    }
    return m_contentLength > 0 && m_frame.size() >= m_contentLength;
}

void VideoFrameCutter::startPart(const QByteArray& data)
{
    const int key = data.indexOf(kLengthKey);
    const int valueAt = key + kLengthKey.size();
    int valueEnd = data.indexOf("\r\n", valueAt);
    QByteArray value = data.mid(valueAt, valueEnd - valueAt);
    const int zero = value.indexOf('\0');
    if (zero >= 0)
        value.truncate(zero);
    bool ok = false;
    const int length = value.toInt(&ok);
    // A length that is not positive awaits nothing; one beyond the cap can
    // never be collected.
    m_contentLength = ok && length > 0 && length <= maxFrameBytes ? length : 0;
    m_discarding = false;
    m_frame = data.mid(data.indexOf(kBlankLine) + kBlankLine.size());
    m_searchedTo = 0;
    append(QByteArray());
}

void VideoFrameCutter::append(const QByteArray& data)
{
    m_frame.append(data);
    // Only the new bytes (and the boundary's length before them) are searched.
    const int from = std::max(0, m_searchedTo - (kFrameBoundary.size() - 1));
    const int boundary = m_frame.indexOf(kFrameBoundary, from);
    if (boundary >= 0)
        m_frame.truncate(boundary);
    m_searchedTo = m_frame.size();
    if (m_frame.size() > maxFrameBytes)
        drop();
}

void VideoFrameCutter::drop()
{
    m_frame.clear();
    m_frame.squeeze();
    m_contentLength = 0;
    m_searchedTo = 0;
    m_discarding = true;
}

bool VideoFrameCutter::cutJpeg(const QByteArray& frame, int& start, int& end)
{
    static const char soi[2] = {char(0xFF), char(0xD8)};
    static const char eoi[2] = {char(0xFF), char(0xD9)};
    start = frame.lastIndexOf(QByteArray::fromRawData(soi, 2));
    end = frame.indexOf(QByteArray::fromRawData(eoi, 2));
    return start >= 0 && end >= 0 && end > start;
}
