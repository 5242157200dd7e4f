#ifndef GRAPH_TESTS_GCODEFILES_H
#define GRAPH_TESTS_GCODEFILES_H

// Sliced files written by the tests: G-code text, ".gx" files with a header laid
// out byte by byte, and X3G command streams from a small command writer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "G1Command.h"
#include "GraphTypes.h"

namespace gcodetest {

// Every command of every path, in order.
inline std::vector<graph::G1Command> allCommands(const std::vector<graph::LayerCommand>& layers)
{
    std::vector<graph::G1Command> all;
    for (const graph::LayerCommand& layer : layers)
        for (const graph::PathCommand& path : layer.paths)
            all.insert(all.end(), path.commands.begin(), path.commands.end());
    return all;
}

// Planner parameters that no test move reaches, except acceleration 500 mm/s² and a
// jerk of 20 mm/s: a 100 mm move at 100 mm/s from rest to rest takes 1.181 s.
inline graph::GTimeParam looseTimeParam()
{
    graph::GTimeParam p;
    p.maxFeedrateX = p.maxFeedrateY = p.maxFeedrateZ = p.maxFeedrateE = 1000.0f;
    p.acceleration = 500.0f;
    p.maxAccelX = p.maxAccelY = p.maxAccelZ = p.maxAccelE = 10000.0f;
    p.maxJerkXY = p.maxJerkZ = p.maxJerkE = 20.0f;
    return p;
}

typedef std::vector<unsigned char> Bytes;

// A progress callback that keeps every percentage in the std::vector<int> it is given.
inline void recordProgress(int percent, void* user)
{
    static_cast<std::vector<int>*>(user)->push_back(percent);
}

// A folder of scratch files that lives as long as the object.
class Files {
public:
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = m_dir.path().toStdString() + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    std::string write(const std::string& name, const std::string& text) const
    {
        return write(name, Bytes(text.begin(), text.end()));
    }
    std::string path(const std::string& name) const
    {
        return m_dir.path().toStdString() + "/" + name;
    }

private:
    QTemporaryDir m_dir;
};

inline void putU32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}

// A ".gx" file: the 58-byte header (G-code offset at byte 24, print time in seconds
// at 28, right and left filament in mm at 32 and 36; the other fields filled with a
// marker byte), then `gap` standing for the thumbnails, then the text. `offset`
// overrides the G-code offset when not negative.
inline Bytes gxFile(uint32_t seconds, uint32_t rightMm, uint32_t leftMm, const std::string& text,
                    const std::string& gap = "thumbnails\n", int64_t offset = -1)
{
    Bytes b(58 + gap.size() + text.size(), 0xA5);
    std::copy(gap.begin(), gap.end(), b.begin() + 58);
    std::copy(text.begin(), text.end(), b.begin() + std::ptrdiff_t(58 + gap.size()));
    putU32(b, 24, offset < 0 ? uint32_t(58 + gap.size()) : uint32_t(offset));
    putU32(b, 28, seconds);
    putU32(b, 32, rightMm);
    putU32(b, 36, leftMm);
    return b;
}

// Writes X3G commands: the command byte, then its little-endian payload.
class X3gWriter {
public:
    X3gWriter& raw(std::initializer_list<unsigned char> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    // A command with a payload of `length` filler bytes.
    X3gWriter& command(unsigned char code, size_t length)
    {
        m_bytes.push_back(code);
        m_bytes.insert(m_bytes.end(), length, 0x11);
        return *this;
    }
    // Queued move (155) in steps; `relative` sets the A and B bits.
    X3gWriter& move(int32_t x, int32_t y, int32_t z, int32_t a, int32_t b, uint16_t feed = 64,
                    bool relative = false)
    {
        m_bytes.push_back(155);
        for (int32_t v : {x, y, z, a, b}) i32(v);
        i32(0);
        m_bytes.push_back(relative ? 0x18 : 0x00);
        m_bytes.insert(m_bytes.end(), 4, 0);
        m_bytes.push_back(static_cast<unsigned char>(feed));
        m_bytes.push_back(static_cast<unsigned char>(feed >> 8));
        return *this;
    }
    X3gWriter& tool(int8_t t)
    {
        m_bytes.push_back(134);
        m_bytes.push_back(static_cast<unsigned char>(t));
        return *this;
    }
    // Tool action (136) with `length` filler bytes after the tool and action.
    X3gWriter& toolAction(unsigned char action, size_t length)
    {
        m_bytes.push_back(136);
        m_bytes.push_back(0);
        m_bytes.push_back(action);
        m_bytes.insert(m_bytes.end(), length, 0x22);
        return *this;
    }
    // Display message (149) or build start (153): four bytes, then the text and,
    // unless `terminated` is false, its zero byte.
    X3gWriter& text(unsigned char code, const std::string& text, bool terminated = true)
    {
        m_bytes.push_back(code);
        m_bytes.insert(m_bytes.end(), 4, 0x33);
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        if (terminated) m_bytes.push_back(0);
        return *this;
    }
    X3gWriter& message(const std::string& t) { return text(149, t); }
    const Bytes& bytes() const { return m_bytes; }

private:
    void i32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<unsigned char>(uint32_t(v) >> (8 * i)));
    }
    Bytes m_bytes;
};

}  // namespace gcodetest

#endif
