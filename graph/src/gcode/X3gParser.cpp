/*
 * Decodes an X3G command stream into layers of paths of G1 moves. loadX3g reads one command byte
 * at a time and parseCmd dispatches it: a few commands have their own handlers, and any other byte
 * is looked up in m_commandLength and its payload skipped. The handlers read through readPayload
 * or parseString, which share m_payload and count bytes in m_position for progress. State carried
 * between commands (last A and B lengths, tool, layer height, ratio, support flag) decides each
 * move's extruder and structure. m_output must point at the target vector while parsing; loadX3g
 * sets it and clears it.
 */
#include "X3gParser.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "GraphTypes.h"
#include "Math.h"
#include "PublicFunc.h"
#include "Log.h"

namespace graph {

namespace {

const int kMaxText = 64;

const float kStepsXY = 94.1397f;
const float kStepsZ = 400.0f;
const float kStepsAB = -96.2752f;  // the extruder axes count backwards

// Assembles four little-endian bytes in unsigned arithmetic, so nothing is shifted into a signed
// sign bit, then converts to int32_t; bytes 10 27 00 00 give 10000.
int32_t readI32(const unsigned char* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                   | uint32_t(p[3]) << 24);
}

uint16_t readU16(const unsigned char* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

X3gParser::X3gParser()
    : m_lastA(0.0f)
    , m_lastB(0.0f)
    , m_layerValue(0.2f)
    , m_ratio(1.0f)
    , m_tool(0)
    , m_outsideSupport(true)
    , m_output(nullptr)
    , m_position(0)
{
    // Every entry starts as kUnknown, so a command or tool action missing from the tables below is
    // rejected by parseCmd or parseToolCmd rather than skipped by a guessed length.
    std::memset(m_commandLength, kUnknown, sizeof(m_commandLength));
    std::memset(m_toolActionLength, kUnknown, sizeof(m_toolActionLength));
    std::memset(m_payload, 0, sizeof(m_payload));

    // Pairs of command byte and payload length in bytes; bytes that parseCmd hands to their own
    // handlers never reach this table.
    static const uint8_t kCommands[][2] = {
        {0, 2},    {1, 0},    {4, 0},    {7, 0},    {8, 0},    {11, 0},   {12, 3},
        {15, 0},   {17, 0},   {18, 1},   {20, 2},   {22, 1},   {25, 0},   {129, 16},
        {130, 12}, {131, 7},  {132, 7},  {133, 4},  {134, 1},  {135, 5},  {136, 2},
        {137, 1},  {139, 24}, {140, 20}, {141, 5},  {142, 25}, {143, 1},  {144, 1},
        {145, 2},  {149, 4},  {150, 2},  {151, 1},  {153, 4},  {154, 1},  {155, 31},
        {156, 1},
    };
    for (const auto& entry : kCommands) m_commandLength[entry[0]] = entry[1];

    static const uint8_t kToolActions[][2] = {
        {3, 3},  {4, 2},  {5, 2},  {6, 5},  {7, 5},  {10, 2}, {11, 2},
        {12, 2}, {13, 2}, {14, 2}, {15, 2}, {27, 2}, {31, 3},
    };
    for (const auto& entry : kToolActions) m_toolActionLength[entry[0]] = entry[1];
}

// Reads exactly `length` bytes into m_payload, overwriting what an earlier command left there. A
// short read at the end of the file returns false, and the bytes that did arrive are still counted
// in m_position.
bool X3gParser::readPayload(std::istream& in, int length)
{
    if (length == 0) return true;
    in.read(reinterpret_cast<char*>(m_payload), length);
    m_position += in.gcount();
    return in.gcount() == length;
}

bool X3gParser::parseString(std::istream& in, char* text, int maxBytes)
{
    int n = 0;
    while (n < maxBytes) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof()) {
            text[n] = '\0';
            return false;
        }
        ++m_position;
        text[n++] = char(c);
        if (c == 0) return true;
    }
    // No zero byte within the limit: the rest stays in the stream.
    text[n] = '\0';
    return true;
}

// Starts a new path, in a new layer when `newLayer` is set, with height m_layerValue * m_ratio
// (0.2 and 0.5 give 0.1). The last move of the previous path is copied in, so the new path starts
// where the printer stands. An empty vector first gets a layer, and with no earlier move the path
// starts empty.
void X3gParser::increaseLayerPath(bool newLayer)
{
    std::vector<LayerCommand>& layers = *m_output;
    bool hasLast = false;
    G1Command last;
    if (layers.empty()) {
        layers.emplace_back();
    } else if (!layers.back().paths.empty() && !layers.back().paths.back().commands.empty()) {
        last = layers.back().paths.back().commands.back();
        hasLast = true;
    }
    if (newLayer) layers.emplace_back();
    layers.back().paths.emplace_back();
    PathCommand& path = layers.back().paths.back();
    path.height = m_layerValue * m_ratio;
    if (hasLast) path.commands.push_back(last);
}

// A 31-byte move holds x, y, z and the A and B step counts as int32 at offsets 0 to 16, a flag
// byte at 24 and a 16-bit feed value at 29. It is appended to the last path of the last layer, so
// increaseLayerPath must have run first.
bool X3gParser::parseQueuePoint(std::istream& in)
{
    if (!readPayload(in, 31)) return false;
    const unsigned char* p = m_payload;
    const int32_t stepsA = readI32(p + 12);
    const int32_t stepsB = readI32(p + 16);
    const float a = float(stepsA) / kStepsAB;
    const float b = float(stepsB) / kStepsAB;

    G1Command c;
    c.x = float(readI32(p)) / kStepsXY;
    c.y = float(readI32(p + 4)) / kStepsXY;
    c.z = float(readI32(p + 8)) / kStepsZ;
    c.feedRate = float(readU16(p + 29)) * 0.9375f;

    int extruder;
    float e;
    const bool toolRight = m_tool == 0;
    // With the flag bits set the step counts are changes, added to the last length of their axis.
    // Otherwise they are absolute, and the axis whose value differs from its last length is the
    // one that moved. With neither moving, tool 0 picks A as _ET_RIGHT and any other tool picks B.
    if (p[24] & 0x18) {
        // Relative extruder axes.
        if (stepsA != 0) {
            extruder = _ET_RIGHT;
            e = a + m_lastA;
        } else if (stepsB != 0) {
            extruder = _ET_LEFT;
            e = b + m_lastB;
        } else {
            extruder = toolRight ? _ET_RIGHT : _ET_LEFT;
            e = toolRight ? m_lastA : m_lastB;
        }
    } else if (a != m_lastA) {
        extruder = _ET_RIGHT;
        e = a;
    } else if (b != m_lastB) {
        extruder = _ET_LEFT;
        e = b;
    } else {
        extruder = toolRight ? _ET_RIGHT : _ET_LEFT;
        e = toolRight ? m_lastA : m_lastB;
    }

    // Compares with the stored last length of the chosen axis: with 5 stored, 5 is _GS_TRAVEL, 4
    // is _GS_RETRACTION, and 6 is printing and becomes the new stored value. Lengths of 0 or below
    // are printing and store nothing. Printing is _GS_SUPPORT between the support markers and
    // _GS_OTHER elsewhere.
    float& last = extruder == _ET_RIGHT ? m_lastA : m_lastB;
    const int printing = m_outsideSupport ? _GS_OTHER : _GS_SUPPORT;
    int structure = printing;
    if (e > 0.0f) {
        if (e == last) {
            structure = _GS_TRAVEL;
        } else if (e < last) {
            structure = _GS_RETRACTION;
        } else {
            last = e;
        }
    }
    c.extrusion = e;
    c.extruder = extruder;
    c.structure = structure;
    m_output->back().paths.back().commands.push_back(c);
    return true;
}

bool X3gParser::parseSetExtruder(std::istream& in)
{
    if (!readPayload(in, 1)) return false;
    m_tool = int(int8_t(m_payload[0]));
    return true;
}

bool X3gParser::parseToolCmd(std::istream& in)
{
    if (!readPayload(in, 2)) return false;
    const uint8_t length = m_toolActionLength[m_payload[1]];
    if (length == kUnknown) return false;
    return readPayload(in, length);
}

bool X3gParser::parseShowMsg(std::istream& in)
{
    // Four bytes precede the text. `layer:` sets the height and opens a new layer, `e_ratio:` sets
    // the ratio and opens a new path in the same layer, and the support markers switch the
    // structure of later moves. Other texts are ignored.
    if (!readPayload(in, 4)) return false;
    char text[kMaxText + 1];
    if (!parseString(in, text, kMaxText)) return false;
    if (std::strncmp(text, "layer:", 6) == 0) {
        m_layerValue = zqmesh::Math::atof(text + 6);
        increaseLayerPath(true);
    } else if (std::strncmp(text, "e_ratio:", 8) == 0) {
        m_ratio = zqmesh::Math::atof(text + 8);
        increaseLayerPath(false);
    } else if (std::strncmp(text, ";support-start", 14) == 0) {
        m_outsideSupport = false;
    } else if (std::strncmp(text, ";support-end", 12) == 0) {
        m_outsideSupport = true;
    }
    return true;
}

bool X3gParser::parseStartNotification(std::istream& in)
{
    if (!readPayload(in, 4)) return false;
    char text[kMaxText + 1];
    return parseString(in, text, kMaxText);
}

bool X3gParser::parseCmd(std::istream& in, uint8_t command)
{
    switch (command) {
    case 134:
        return parseSetExtruder(in);
    case 136:
        return parseToolCmd(in);
    case 149:
        return parseShowMsg(in);
    case 153:
        return parseStartNotification(in);
    case 155:
        return parseQueuePoint(in);
    default: {
        const uint8_t length = m_commandLength[command];
        if (length == kUnknown) return false;
        return readPayload(in, length);
    }
    }
}

int X3gParser::loadX3g(const std::string& path, std::vector<LayerCommand>& layers,
                       zqmesh::ProgressCallback callback, void* userData)
{
    std::fstream in;
    if (!PublicFunc::openFileStream(in, path, true, false)) {
        zqmesh::logText("Fail To Open x3g File(%s)!\n", path.c_str());
        return -1;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // Only badbit throws; the end of the file sets eof and fail, which the loop and readPayload
    // see as plain results.
    in.exceptions(std::ios::badbit);

    // Per-load state is reset and a first path is opened, so parseQueuePoint always has a path to
    // append to. With `layers` already filled, parsing continues from their last move.
    m_output = &layers;
    m_lastA = 0.0f;
    m_lastB = 0.0f;
    m_layerValue = 0.2f;
    m_ratio = 1.0f;
    m_tool = 0;
    m_position = 0;
    increaseLayerPath(false);

    int reported = 0;
    int result = 0;
    try {
        for (int byte = in.get(); byte != std::char_traits<char>::eof(); byte = in.get()) {
            ++m_position;
            // A command cut off by the end of the file is not built from bytes never read.
            if (!parseCmd(in, uint8_t(byte))) {
                result = -1;
                break;
            }
            // A percent is reported only when it rises: with 2000 bytes and 500 read it is 25, and
            // the callback waits until 26. A zero size skips reporting, so there is no division by
            // zero.
            if (callback && size > 0) {
                const int percent = int(double(m_position) * 100.0 / double(size));
                if (percent > reported) {
                    reported = percent;
                    callback(percent, userData);
                }
            }
        }
    } catch (const std::ios_base::failure& e) {
        m_output = nullptr;
        throw std::runtime_error(std::string("x3g read error: ") + e.what());
    }
    m_output = nullptr;
    return result;
}

}  // namespace graph
