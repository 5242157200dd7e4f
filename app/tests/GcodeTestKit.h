#ifndef APP_TESTS_GCODETESTKIT_H
#define APP_TESTS_GCODETESTKIT_H

// Sliced files of the tests' own making for the preview panels: G-code text
// with layer markers and header comments, and ".gx" files whose header is
// written byte by byte.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

// G-code of `layers` layers at 0.2 mm steps (layer l at 0.2 * l mm); layer l
// is a travel to its start and then segments(l) extruding moves along a
// square. `header` (comment lines, each ending in a newline) comes first; a
// layer's `height` is the value of its marker.
inline QByteArray gcodeText(int layers, const std::function<int(int)>& segments = {},
                            const QByteArray& header = {}, const std::function<float(int)>& height = {})
{
    // No command before the first marker: it would open a path of its own.
    QByteArray text = header;
    float e = 0;
    const float corners[4][2] = {{10, -10}, {10, 10}, {-10, 10}, {-10, -10}};
    for (int l = 1; l <= layers; ++l) {
        const float h = height ? height(l) : 0.2f;
        text += ";layer:" + QByteArray::number(double(h)) + "\n";
        text += QString("G1 X-10 Y-10 Z%1 F3000\n").arg(0.2 * l).toLatin1();
        const int n = segments ? segments(l) : 4;
        for (int k = 0; k < n; ++k) {
            e += 1.0f;
            text += QString("G1 X%1 Y%2 E%3 F1800\n").arg(corners[k % 4][0]).arg(corners[k % 4][1]).arg(e).toLatin1();
        }
    }
    return text;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A ".gx" file: the 58-byte header (magic, thumbnail offsets, G-code offset,
// print time in seconds, right and left filament in mm, then zeros), no
// thumbnails, the G-code text.
inline QByteArray gxFile(uint32_t seconds, uint32_t rightMm, uint32_t leftMm, const QByteArray& gcode)
{
    QByteArray bytes("xgcode 1.0\n", 11);
    bytes.append(QByteArray(16 - bytes.size(), '\0'));
    auto u32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((v >> (8 * i)) & 0xff));
    };
    u32(58);  // first thumbnail
    u32(58);  // second thumbnail
    u32(58);  // G-code text
    u32(seconds);
    u32(rightMm);
    u32(leftMm);
    bytes.append(QByteArray(58 - bytes.size(), '\0'));
    return bytes + gcode;
}

// An X3G file of two queued moves around a "layer:0.2" display message: a
// move to the start, then 100 mm along X with 3 mm of right filament.
inline QByteArray x3gFile()
{
    QByteArray bytes;
    auto i32 = [&bytes](int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((uint32_t(v) >> (8 * i)) & 0xff));
    };
    // Queued move: code 155, X Y Z A B in steps, a duration, the relative
    // bits, four zero bytes and the feed.
    auto move = [&](int32_t x, int32_t a, uint16_t feed) {
        bytes.append(char(155));
        for (int32_t v : {x, 0, 80, a, 0})
            i32(v);
        i32(0);
        bytes.append(char(0));
        bytes.append(QByteArray(4, '\0'));
        bytes.append(char(feed & 0xff));
        bytes.append(char(feed >> 8));
    };
    move(0, 0, 64);
    // Display message: code 149, four bytes, the text and its zero byte.
    bytes.append(char(149));
    bytes.append(QByteArray(4, '\x33'));
    bytes.append("layer:0.2");
    bytes.append(char(0));
    move(9414, -289, 6400);
    return bytes;
}

#endif
