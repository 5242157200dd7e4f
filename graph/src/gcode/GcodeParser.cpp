/*
 * Turns a sliced file into layers of paths of `G1Command` moves for the preview. `loadGcode` opens
 * the file, reads a ".gx" binary header when the extension asks for one, and makes a first pass
 * (`getLineCount`) that counts lines and markers and notes the last filament diameters. A second
 * pass sends each line through `parseLine`, which handles comments (layer, ratio and structure
 * markers, header keys) and the commands G0/G1/G2, G92, M108, M109 and M118. These steps share the
 * parser's state: position, G92 offsets, per-tool extrusion, current structure and the open paths
 * of the current layer, which a layer marker moves into the output list. With a sink, a file read
 * as one path hands its moves over in chunks of `kSinkMoves`.
 */
#include "GcodeParser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "LineReader.h"
#include "Math.h"
#include "PublicFunc.h"
#include "Log.h"

namespace graph {

namespace {

inline bool isBlank(char c)
{
    // The six C-locale whitespace characters, compared directly, so a byte above 127 in a plain
    // char needs no cast.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Stops at the terminating NUL, which is not blank, so the text must be NUL-terminated.
inline const char* skipBlanks(const char* p)
{
    while (isBlank(*p)) ++p;
    return p;
}

// N counts the literal's NUL, so N - 1 characters are compared; ";layer:" has N = 8 and compares
// 7.
template <size_t N>
inline bool startsWith(const char* text, const char (&prefix)[N])
{
    return std::strncmp(text, prefix, N - 1) == 0;
}

// Little-endian: p[0] is the lowest byte, so the bytes 0x10 0 0 0 give 16.
uint32_t readU32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Leading blanks, an optional sign and decimal digits; 0 without digits. Clamped
// to the int range rather than overflowing on a long digit run.
int readInt(const char* p)
{
    p = skipBlanks(p);
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        // Once the value passes INT_MAX, further digits are consumed but ignored, so the int64
        // cannot overflow; "99999999999" stops growing at 9999999999 and is clamped to 2147483647.
        if (value <= int64_t(std::numeric_limits<int>::max()))
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative) value = -value;
    // "-2147483648" reads 2147483648, which exceeds INT_MAX, then negates to exactly INT_MIN and
    // is kept.
    value = std::max<int64_t>(value, std::numeric_limits<int>::min());
    value = std::min<int64_t>(value, std::numeric_limits<int>::max());
    return int(value);
}

// Circle area in the square of the diameter's unit; 1.75 gives r = 0.875 and about 2.405.
float filamentArea(float diameter)
{
    const float r = diameter * 0.5f;
    return zqmesh::Math::pi * r * r;
}

// A filament diameter comment's value as a cross-section; a value that is not
// finite keeps the previous one.
void readFilamentArea(const char* text, float& area)
{
    const float value = zqmesh::Math::atof(text);
    if (!std::isfinite(value)) return;
    const float result = filamentArea(value);
    // A huge but finite diameter can square to infinity, so the result is checked as well as the
    // input.
    if (std::isfinite(result)) area = result;
}

// Structure names after ";structure:", tried as prefixes in this order.
struct StructureName {
    const char* name;
    GcodeStructure structure;
};
// The first entry whose name is a prefix of the text wins. Several names map to the same
// structure, and a name found in no entry leaves the structure unchanged.
const StructureName kStructureNames[] = {
    {"shell-outer", _GS_OUTER_SHELL},
    {"shell-inner", _GS_INNER_SHELL},
    {"infill-solid", _GS_SOLID_INFILL},
    {"infill-sparse", _GS_SPARSE_INFILL},
    {"infill-bridge", _GS_BRIDGE_INFILL},
    {"line-support-solid", _GS_SUPPORT},
    {"line-support-sparse", _GS_SUPPORT},
    {"tree-support", _GS_SUPPORT},
    {"pre-extrude", _GS_OTHER},
    {"raft", _GS_RAFT},
    {"brim", _GS_BRIM},
    {"wall", _GS_WALL},
    {"prime-tower", _GS_PRIME_TOWER},
    {"cal-pad", _GS_OTHER},
    {"hole-infill", _GS_SPARSE_INFILL},
    {"waste-wall", _GS_OTHER},
    {"trans-tower", _GS_OTHER},
};

// Comments that only switch the current structure, tried before the header keys.
struct StructureMarker {
    const char* prefix;
    size_t length;
    GcodeStructure structure;
};
// sizeof on the literal minus its NUL gives the prefix length at compile time.
#define MARKER(text, s) {text, sizeof(text) - 1, s}
// Matched by prefix, so anything after the prefix is ignored. parseLine checks ";layer:" before
// these.
const StructureMarker kStructureMarkers[] = {
    MARKER(";support-start:", _GS_SUPPORT),
    MARKER(";support-end:", _GS_OTHER),
    MARKER(";shell", _GS_OUTER_SHELL),
    MARKER(";infill", _GS_SPARSE_INFILL),
    MARKER(";raft", _GS_RAFT),
    MARKER(";brim", _GS_BRIM),
    MARKER(";wall", _GS_WALL),
};
#undef MARKER

// The first pass counts these markers and the second acts on them, so both passes must recognise
// the same text.
const char kLayerMarker[] = ";layer:";
const char kRatioMarker[] = ";extrude_ratio:";
const char kDiameter0[] = ";filament_diameter0:";
const char kDiameter1[] = ";filament_diameter1:";

// Moves handed to a sink at a time.
const size_t kSinkMoves = 16384;

}  // namespace

GcodeParser::GcodeParser()
{
    // Gives every member a defined value before the first load.
    reset();
}

void GcodeParser::reset()
{
    for (int i = 0; i < 3; ++i) {
        m_pos[i] = 0.0f;
        m_offset[i] = 0.0f;
        m_given[i] = false;
    }
    m_e[0] = m_e[1] = 0.0;
    m_eOffset[0] = m_eOffset[1] = 0.0;
    m_tool = 0;
    m_fGiven = false;
    m_f = 0.0f;
    m_headerTime = 0.0f;
    m_headerFilament[0] = m_headerFilament[1] = 0.0;
    m_printRange = zqmesh::Vector3::zero;
    m_frameMode = 0;
    m_switchCount = 0;
    m_structure = _GS_OTHER;
    // The comment values are reset before m_fileArea is taken from them below, so the
    // cross-sections start at the defaults.
    m_comment = GcodeCommentValue();
    m_openPaths.clear();
    // With ratio 1, a path opened before any layer marker gets height 0.2.
    m_layerValue = 0.2f;
    m_ratio = 1.0f;
    m_firstLayer = true;
    m_layers = nullptr;
    m_layerMarkers = 0;
    m_ratioMarkers = 0;
    m_fileArea[0] = m_comment.filamentArea0;
    m_fileArea[1] = m_comment.filamentArea1;
    m_streamed = false;
    m_layerExtruded = false;
}

bool GcodeParser::hasPrintRange(zqmesh::Vector3& offset) const
{
    // The offset is always written. The result is true only when some component exceeds 0.001 in
    // magnitude, as after an M118 line with a non-zero value.
    offset = m_printRange;
    return std::fabs(m_printRange.x) > 0.001f || std::fabs(m_printRange.y) > 0.001f
           || std::fabs(m_printRange.z) > 0.001f;
}

double GcodeParser::getExtrusionConsume(ExtruderType type) const
{
    // Index 0 for `_ET_RIGHT`; any other type reads index 1.
    return type == _ET_RIGHT ? m_headerFilament[0] : m_headerFilament[1];
}

bool GcodeParser::parseHeader(std::istream& in)
{
    unsigned char header[kGxHeaderSize];
    // Fewer than kGxHeaderSize bytes fails the load before any field is read.
    if (!in.read(reinterpret_cast<char*>(header), std::streamsize(kGxHeaderSize)))
        return false;
    // The value at 28 is read as seconds and given in minutes: 3600 gives 60.
    m_headerTime = float(readU32(header + 28) / 60.0);
    // Thousandths to whole units: 2500 gives 2.5 metres.
    m_headerFilament[0] = readU32(header + 32) * 0.001;
    m_headerFilament[1] = readU32(header + 36) * 0.001;
    // The value at 24 is the absolute stream offset where the G-code text begins.
    in.seekg(std::streamoff(readU32(header + 24)), std::ios::beg);
    return bool(in);
}

size_t GcodeParser::getLineCount(std::istream& in)
{
    const std::streampos start = in.tellg();
    size_t lines = 0;
    // Counters and areas are reset first, so a second call does not add to the first.
    m_layerMarkers = 0;
    m_ratioMarkers = 0;
    m_fileArea[0] = GcodeCommentValue().filamentArea0;
    m_fileArea[1] = GcodeCommentValue().filamentArea1;
    {
        zqmesh::LineReader reader(in);
        char* line = nullptr;
        for (;;) {
            const zqmesh::LineReader::Status status = reader.next(line);
            if (status == zqmesh::LineReader::End || status == zqmesh::LineReader::Error)
                break;
            // Statuses other than Line are skipped and not counted, so the count matches what the
            // reading pass parses.
            if (status != zqmesh::LineReader::Line)
                continue;
            ++lines;
            const char* text = skipBlanks(line);
            if (*text != ';')
                continue;
            if (startsWith(text, kLayerMarker))
                ++m_layerMarkers;
            else if (startsWith(text, kRatioMarker))
                ++m_ratioMarkers;
            else if (startsWith(text, kDiameter0))
                readFilamentArea(text + sizeof(kDiameter0) - 1, m_fileArea[0]);
            else if (startsWith(text, kDiameter1))
                readFilamentArea(text + sizeof(kDiameter1) - 1, m_fileArea[1]);
        }
    }
    // Reading to the end sets eof and fail; without clear() the seekg back to the start would
    // fail.
    in.clear();
    in.seekg(start);
    return lines;
}

const char* GcodeParser::trimLineNumber(const char* text)
{
    while (*text && !isBlank(*text)) ++text;
    return *text ? text + 1 : text;
}

bool GcodeParser::parseValue(const char* text, char letter, float& value)
{
    // The first occurrence of the letter anywhere in the text: in "G1 X10 F3000", 'F' gives 3000.
    const char* p = std::strchr(text, letter);
    if (!p) return false;
    const float v = zqmesh::Math::atof(p + 1);
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

bool GcodeParser::parseValue(const char* text, char letter, double& value)
{
    // Goes through the float reader, so a double gets only float precision.
    float v;
    if (!parseValue(text, letter, v)) return false;
    value = v;
    return true;
}

bool GcodeParser::parseValue(const char* text, char letter, int& value)
{
    const char* p = std::strchr(text, letter);
    if (!p) return false;
    // No finiteness check is needed: readInt clamps to the int range.
    value = readInt(p + 1);
    return true;
}

void GcodeParser::openPath()
{
    closePath();
    m_openPaths.emplace_back();
    // Height is the layer value times the ratio: ";layer:0.3" with ratio 1.5 gives 0.45.
    m_openPaths.back().height = m_layerValue * m_ratio;
}

void GcodeParser::closePath()
{
    if (m_openPaths.empty()) return;
    // A path grown by doubling may hold almost twice its size; give that back
    // now, while the path is small and still warm, not once the file is whole.
    std::vector<G1Command>& c = m_openPaths.back().commands;
    // Shrinks when more than an eighth is unused: capacity 1024 with size 800 leaves 224 > 128, so
    // it shrinks.
    if (c.capacity() - c.size() > c.capacity() / 8) c.shrink_to_fit();
}

void GcodeParser::closeLayer(std::vector<LayerCommand>& layers)
{
    closePath();
    m_layerExtruded = false;
    layers.emplace_back();
    // Swapping with the new empty list moves the paths without copying and leaves no open path.
    layers.back().paths.swap(m_openPaths);
}

std::vector<G1Command>& GcodeParser::newestPath()
{
    // A new path is seeded with the head's current position, so its first move is drawn from where
    // the head stands.
    if (m_openPaths.empty()) {
        openPath();
        appendLastCommand(m_openPaths.back().commands, GcodeStructure(m_structure));
    }
    return m_openPaths.back().commands;
}

void GcodeParser::appendLastCommand(std::vector<G1Command>& commands, GcodeStructure structure)
{
    // Nothing is recorded until X, Y, Z and F have each been given once, since a point with an
    // unknown coordinate cannot be placed.
    if (!m_given[0] || !m_given[1] || !m_given[2] || !m_fGiven) return;
    G1Command c;
    c.x = m_pos[0] + m_offset[0];
    c.y = m_pos[1] + m_offset[1];
    c.z = m_pos[2] + m_offset[2];
    c.feedRate = m_f;
    // Adding the G92 offsets keeps position and extrusion continuous across resets; m_tool is only
    // ever 0 or 1, so the index stays in range.
    c.extrusion = float(m_e[m_tool] + m_eOffset[m_tool]);
    // Offsets of far-off resets can push a sum past the float range: such a point
    // cannot be drawn or timed, so it is not a move.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)
        || !std::isfinite(c.extrusion))
        return;
    c.extruder = m_tool == 1 ? _ET_LEFT : _ET_RIGHT;
    c.structure = structure;
    commands.push_back(c);
}

void GcodeParser::parseG1(const char* text)
{
    static const char kAxes[3] = {'X', 'Y', 'Z'};
    // The previous X and Y, kept to tell a move across the bed from a priming in place.
    const float x = m_pos[0], y = m_pos[1];
    for (int i = 0; i < 3; ++i) {
        if (parseValue(text, kAxes[i], m_pos[i])) m_given[i] = true;
    }
    if (parseValue(text, 'F', m_f)) m_fGiven = true;
    // Axes and feed rate not on this line keep their earlier values.
    if (!m_given[0] || !m_given[1] || !m_given[2] || !m_fGiven) return;

    int structure = _GS_TRAVEL;
    float e;
    if (parseValue(text, 'E', e)) {
        // No E is travel, a falling E is retraction, and an equal or rising E takes the current
        // structure.
        structure = double(e) < m_e[m_tool] ? int(_GS_RETRACTION) : m_structure;
        // Material laid down: more filament while the head moves across (not a priming).
        if (double(e) > m_e[m_tool] && (m_pos[0] != x || m_pos[1] != y)) m_layerExtruded = true;
        // Stores the file's own E, before offsets, so the next line compares against what the file
        // wrote.
        m_e[m_tool] = e;
    }
    appendLastCommand(newestPath(), GcodeStructure(structure));
}

void GcodeParser::parseG92(const char* text)
{
    static const char kAxes[3] = {'X', 'Y', 'Z'};
    for (int i = 0; i < 3; ++i) {
        float v;
        if (!parseValue(text, kAxes[i], v)) continue;
        // The offset takes up the difference so the drawn point stays put: at X 100 with offset 0,
        // "G92 X0" makes the offset 100, and a later "G1 X5" is drawn at 105.
        const float offset = m_offset[i] + (m_pos[i] - v);
        if (!std::isfinite(offset)) continue;  // a reset that leaves the float range
        m_offset[i] = offset;
        m_pos[i] = v;
    }
    double e;
    if (parseValue(text, 'E', e)) {
        // Likewise for E: at 50, "G92 E0" adds 50 to the tool's offset.
        m_eOffset[m_tool] += m_e[m_tool] - e;
        m_e[m_tool] = e;
    }
}

void GcodeParser::parseM108(const char* text)
{
    const char* t = std::strchr(text, 'T');
    // No T, or T at the end of the text, selects tool 0 without counting a switch.
    if (!t || t[1] == '\0') {
        m_tool = 0;
        return;
    }
    // '1' selects tool 1; any other character selects tool 0. A switch is counted only when the
    // tool changes.
    const int tool = t[1] == '1' ? 1 : 0;
    if (tool != m_tool) {
        m_tool = tool;
        ++m_switchCount;
    }
}

void GcodeParser::parseM109(const char* text)
{
    const char* t = std::strchr(text, 'T');
    // Without a T and a following character the mode stays as it was; '1' is mirror, any other
    // character duplicate.
    if (t && t[1] != '\0') m_frameMode = t[1] == '1' ? _FM_MIRROR : _FM_DUPLICATE;
}

void GcodeParser::parseM118(const char* text)
{
    // Each axis absent from the line keeps its earlier range.
    parseValue(text, 'X', m_printRange.x);
    parseValue(text, 'Y', m_printRange.y);
    parseValue(text, 'Z', m_printRange.z);
}

void GcodeParser::parseStructure(const char* name)
{
    for (const StructureName& entry : kStructureNames) {
        if (std::strncmp(name, entry.name, std::strlen(entry.name)) == 0) {
            m_structure = entry.structure;
            return;
        }
    }
}

void GcodeParser::parseComment(const char* line)
{
    enum Kind { Int, Float, Percent, String, StringAfterSeparator, Diameter };
    struct Key {
        const char* key;
        Kind kind;
        void* field;
    };
    GcodeCommentValue& v = m_comment;
    // Rebuilt on each call with pointers into m_comment; the first key that prefixes the line is
    // used and the others are not tried.
    const Key keys[] = {
        {";layer_height:", Float, &v.layerHeight},
        {";perimeter_shells:", Int, &v.perimeterShells},
        {";top_solid_layers:", Int, &v.topSolidLayers},
        {";bottom_solid_layers:", Int, &v.bottomSolidLayers},
        {";fill_density:", Percent, &v.fillDensity},
        {";fill_pattern:", String, &v.fillPattern},
        {";base_print_speed:", Int, &v.basePrintSpeed},
        {";travel_speed:", Int, &v.travelSpeed},
        {";right_extruder_temperature:", Int, &v.rightExtruderTemperature},
        {";left_extruder_temperature:", Int, &v.leftExtruderTemperature},
        {";platform_temperature:", Int, &v.platformTemperature},
        {";right_extruder_material", StringAfterSeparator, &v.rightExtruderMaterial},
        {";left_extruder_material", StringAfterSeparator, &v.leftExtruderMaterial},
        {";machine_type", StringAfterSeparator, &v.machineType},
        {kDiameter0, Diameter, &v.filamentArea0},
        {kDiameter1, Diameter, &v.filamentArea1},
    };
    for (const Key& key : keys) {
        const size_t length = std::strlen(key.key);
        if (std::strncmp(line, key.key, length) != 0) continue;
        const char* rest = line + length;
        switch (key.kind) {
        case Int:
            *static_cast<int*>(key.field) = readInt(rest);
            break;
        case Float:
        case Percent: {
            const float value = zqmesh::Math::atof(rest);
            if (!std::isfinite(value)) break;  // keeps the previous value
            // Percent values are stored as fractions: "20" gives 0.2.
            const float result = key.kind == Percent ? value * 0.01f : value;
            if (std::isfinite(result)) *static_cast<float*>(key.field) = result;
            break;
        }
        case Diameter:
            readFilamentArea(rest, *static_cast<float*>(key.field));
            break;
        case StringAfterSeparator:
            // Keys without a colon skip one separator character: ";machine_type: abc" leaves "
            // abc", which is trimmed to "abc".
            if (*rest) ++rest;
            // fall through
        case String: {
            std::string text(rest);
            PublicFunc::trim(text);
            *static_cast<std::string*>(key.field) = std::move(text);
            break;
        }
        }
        return;
    }
}

void GcodeParser::parseLine(char* line)
{
    // The line is changed in place below, where its trailing comment is cut off.
    char* text = const_cast<char*>(skipBlanks(line));
    if (*text == ';') {
        if (startsWith(text, kLayerMarker)) {
            const float h = zqmesh::Math::atof(text + sizeof(kLayerMarker) - 1);
            if (std::isfinite(h)) m_layerValue = h;
            // Moves before the first marker belong to the first layer.
            const bool hadPath = !m_openPaths.empty();
            // A later marker closes the current layer, but only during a load, when m_layers is
            // set. Moves before the first marker stay in the first layer, in a new path of that
            // layer.
            if (!m_firstLayer && hadPath && m_layers) closeLayer(*m_layers);
            openPath();
            // Only a first marker seen before any path opens a path with no seed point.
            if (!m_firstLayer || hadPath)
                appendLastCommand(m_openPaths.back().commands, GcodeStructure(m_structure));
            m_firstLayer = false;
            return;
        }
        for (const StructureMarker& marker : kStructureMarkers) {
            if (std::strncmp(text, marker.prefix, marker.length) == 0) {
                m_structure = marker.structure;
                return;
            }
        }
        if (startsWith(text, ";structure:")) {
            parseStructure(text + sizeof(";structure:") - 1);
            return;
        }
        if (startsWith(text, kRatioMarker)) {
            const float r = zqmesh::Math::atof(text + sizeof(kRatioMarker) - 1);
            if (std::isfinite(r)) m_ratio = r;
            // A new ratio starts a new path, since a path has one height.
            openPath();
            appendLastCommand(m_openPaths.back().commands, GcodeStructure(m_structure));
            return;
        }
        parseComment(text);
        return;
    }

    // Every non-comment line opens the first path if none is open, even one that is not a move;
    // loadGcode watches for this to start streaming.
    newestPath();
    // Cut so that letters in a trailing comment are not read as parameters.
    if (char* comment = std::strchr(text, ';')) *comment = '\0';
    const char* command = text;
    if (*command == 'N') command = trimLineNumber(command);

    if (command[0] == 'G') {
        // G0, G1 and G2 are all read as straight moves to the given end point. The third character
        // must be blank, so "G10" and a bare "G1" are not moves.
        if ((command[1] == '0' || command[1] == '1' || command[1] == '2') && isBlank(command[2]))
            parseG1(command + 2);
        else if (command[1] == '9' && command[2] == '2' && isBlank(command[3]))
            parseG92(command + 3);
    } else if (command[0] == 'M') {
        if (startsWith(command, "M108"))
            parseM108(command + 4);
        else if (startsWith(command, "M118"))
            parseM118(command + 4);
        else if (startsWith(command, "M109"))
            parseM109(command + 4);
    }
}

int GcodeParser::loadGcode(const std::string& path, std::vector<LayerCommand>& layers,
                           zqmesh::ProgressCallback callback, void* userData, MoveSink* sink)
{
    reset();
    layers.clear();

    std::fstream in;
    if (!PublicFunc::openFileStream(in, path, true, false)) {
        zqmesh::logText("Fail To Open Gcode File(%s)!\n", path.c_str());
        return -1;
    }
    auto fail = [&path]() {
        zqmesh::logText("Fail To Load Gcode File(%s)!\n", path.c_str());
        return -1;
    };

    // Only a lower-cased extension of "gx" has a header; text is then read from the header's
    // offset.
    if (PublicFunc::toLower(PublicFunc::getFileExt(path)) == "gx" && !parseHeader(in))
        return fail();
    // A file with no text after the header fails; clear() resets the flags that peek may leave.
    if (in.peek() == std::char_traits<char>::eof())
        return fail();
    in.clear();

    const size_t lineCount = getLineCount(in);
    if (lineCount == 0)
        return fail();
    const bool marked = m_layerMarkers > 0 || m_ratioMarkers > 0;
    // One slot per layer marker plus one for the layer closed at the end.
    layers.reserve(m_layerMarkers + 1);
    // One path in all: without markers, or when the only layer marker opens the first path.
    const bool onePath = m_ratioMarkers == 0 && m_layerMarkers <= 1;
    bool pathSeen = false;

    // Progress per line; lines skipped as too long count too, so the running value is
    // held at 100 until the end reports it.
    const double step = double(100.0f / float(lineCount));
    double sum = 0.0;
    int reported = 0;

    m_layers = &layers;
    zqmesh::LineReader reader(in);
    char* line = nullptr;
    for (;;) {
        const zqmesh::LineReader::Status status = reader.next(line);
        if (status == zqmesh::LineReader::End)
            break;
        if (status == zqmesh::LineReader::Error) {
            // Cleared before returning so that no pointer to the caller's list outlives the load.
            m_layers = nullptr;
            return fail();
        }
        if (status == zqmesh::LineReader::Line) {
            parseLine(line);
            if (!pathSeen && !m_openPaths.empty()) {
                pathSeen = true;
                // Streaming starts with the first path, provided the file has no layer marker or
                // its single marker has already been read.
                if (sink && onePath && (m_layerMarkers == 0 || !m_firstLayer)) {
                    m_streamed = true;
                    sink->begin(m_fileArea[0], m_fileArea[1]);
                } else if (!marked) {
                    // A file without markers is one path: reserve it once from the count.
                    m_openPaths.front().commands.reserve(lineCount + 1);
                }
            }
            // Each full chunk is handed over and cleared; clear() keeps the capacity, so the
            // buffer is reused.
            if (m_streamed && m_openPaths.front().commands.size() >= kSinkMoves) {
                std::vector<G1Command>& moves = m_openPaths.front().commands;
                sink->take(moves.data(), moves.data() + moves.size());
                moves.clear();
            }
        }
        sum += step;
        const int percent = std::min(int(sum), 100);
        if (callback && percent > reported) {
            reported = percent;
            callback(percent, userData);
        }
    }

    m_layers = nullptr;
    if (m_streamed) {
        // The moves left over, fewer than a chunk, are handed over before the layers are closed.
        std::vector<G1Command>& moves = m_openPaths.front().commands;
        sink->take(moves.data(), moves.data() + moves.size());
        moves.clear();
    }
    // What follows the last printed layer (the end code's retraction, lift and homing) is
    // no layer of its own: a panel opening on it would show a layer of no height.
    if (!layers.empty() && !m_layerExtruded) {
        closePath();
        std::vector<PathCommand>& last = layers.back().paths;
        last.insert(last.end(), std::make_move_iterator(m_openPaths.begin()),
                    std::make_move_iterator(m_openPaths.end()));
        m_openPaths.clear();
    } else {
        closeLayer(layers);
    }
    in.close();
    // Called even when the percentages already reached 100, so the callback's last value is 100.
    if (callback) callback(100, userData);
    return 0;
}

}  // namespace graph
