#ifndef APP_TESTS_IMAGEBOMBS_H
#define APP_TESTS_IMAGEBOMBS_H

// Pictures whose files are small and whose declared size is large, made here:
// a white one-bit PNG that really decodes at its size (a few kilobytes for
// millions of pixels), and a JPEG of a few hundred bytes whose frame header
// claims any size (the decoder fills what the data lacks).
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

namespace imagebombs {

inline quint32 crc32Of(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (char byte : data) {
        crc ^= uchar(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(length, 4);
    QByteArray body(type, 4);
    body += data;
    png += body;
    char crc[4];
    qToBigEndian(crc32Of(body), crc);
    png.append(crc, 4);
}

// width x height pixels of white, one bit each.
inline QByteArray whitePng(int width, int height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 1;  // bit depth
    header[9] = 0;  // greyscale
    appendChunk(png, "IHDR", header);
    const int rowBytes = (width + 7) / 8;
    QByteArray rows;
    rows.reserve((rowBytes + 1) * height);
    QByteArray row(rowBytes + 1, char(0xff));
    row[0] = 0;  // no filter
    for (int y = 0; y < height; ++y)
        rows += row;
    // qCompress gives a zlib stream behind four bytes of length.
    appendChunk(png, "IDAT", qCompress(rows, 9).mid(4));
    appendChunk(png, "IEND", QByteArray());
    return png;
}

// A 16 x 16 JPEG of one grey whose frame header says width x height.
inline QByteArray jpegDeclaring(int width, int height)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    for (int i = 2; i + 9 < jpeg.size(); ++i) {
        const uchar marker = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) == 0xff && (marker == 0xc0 || marker == 0xc2)) {
            qToBigEndian(quint16(height), jpeg.data() + i + 5);
            qToBigEndian(quint16(width), jpeg.data() + i + 7);
            break;
        }
    }
    return jpeg;
}

}  // namespace imagebombs

#endif
