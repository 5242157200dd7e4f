/*
 * Reads and writes SLC contour-slice files to and from slc_data_t. Loading runs readHeader, skips
 * the reserved block, then runs readSampleTable and calls readLayer until the terminating record.
 * A count of the bytes left in the file is kept throughout, so that no stored count can claim more
 * than the file holds. Return codes set I/O failure and truncation (-1, failbit set) apart from a
 * bad header (-2), sample table (-3) or layer (-4). Saving writes the same sections in the same
 * order, always in millimetres, placing contours through the x-y part of a matrix and layer
 * heights through its z row.
 */
#include "SlcParser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "MeshUtils.h"
#include "Log.h"

namespace zqmesh {

// SLC numbers are little-endian and are moved as raw blocks.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "SLC I/O assumes a little-endian host");
static_assert(sizeof(Vector2) == 2 * sizeof(float), "contours are read as packed float pairs");
static_assert(sizeof(float) == 4, "SLC floats are 4 bytes");

namespace {

// The header text and its CR LF SUB ending must fit in this many bytes, or loading returns -2.
const std::size_t kMaxHeaderSize = 2048;
// Reserved block between the header and the sample table; the reader skips it and the writer seeks
// over it.
const std::size_t kReservedSize = 256;
// A boundary count equal to this ends the layer list.
const std::uint32_t kTerminator = 0xFFFFFFFFu;
const float kInchToMM = 25.4f;

template <typename T> bool readValue(std::fstream& stream, T& value)
{
    // Copies sizeof(T) raw bytes into value, which is why the asserts above pin down byte order
    // and float size.
    return static_cast<bool>(stream.read(reinterpret_cast<char*>(&value), sizeof(T)));
}

template <typename T> void writeValue(std::fstream& stream, const T& value)
{
    stream.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Marks a record that claims more bytes than the file holds as a failed read.
bool overrun(std::fstream& stream)
{
    // Setting failbit makes loadSlc report -1, as for a short read, rather than the format error
    // -4.
    stream.setstate(std::ios::failbit);
    return false;
}

} // namespace

bool SlcParser::readHeader(std::fstream& stream, bool& isMM)
{
    char buffer[kMaxHeaderSize];
    std::size_t length = 0;
    bool terminated = false;
    while (length < kMaxHeaderSize) {
        char c;
        // Running out of bytes sets failbit, giving -1; a header with no ending within the limit
        // returns false with the stream still good, giving -2.
        if (!stream.get(c)) return false;
        buffer[length++] = c;
        if (length >= 3 && buffer[length - 3] == '\x0D' && buffer[length - 2] == '\x0A' &&
            buffer[length - 1] == '\x1A') {
            terminated = true;
            break;
        }
    }
    if (!terminated) return false;

    std::size_t textLength = length - 3;
    // The text ends at the first NUL, if any, before the end marker.
    const void* zero = std::memchr(buffer, '\0', textLength);
    if (zero) textLength = static_cast<const char*>(zero) - buffer;

    std::vector<std::string> words = MeshUtils::split(std::string(buffer, textLength));
    if (words.size() < 2) return false;

    // Every adjacent pair of words is checked as key and value, and unknown keys are skipped. A
    // missing -UNIT leaves isMM as the caller set it, and loadSlc starts from inches.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const std::string& key = words[i];
        const std::string& value = words[i + 1];
        if (key == "-SLCVER") {
            if (value != "2.0") return false;
        } else if (key == "-UNIT") {
            if (value == "MM")
                isMM = true;
            else if (value == "INCH")
                isMM = false;
            else
                return false;
        } else if (key == "-TYPE") {
            if (value != "PART" && value != "SUPPORT") return false;
        }
    }
    return true;
}

bool SlcParser::readSampleTable(std::fstream& stream, float& minZ, float& layerThickness)
{
    char size;
    // Only a table of exactly one entry is accepted; of its four floats the first two are kept.
    if (!stream.get(size) || size != 1) return false;
    float entry[4];
    if (!stream.read(reinterpret_cast<char*>(entry), sizeof(entry))) return false;
    minZ = entry[0];
    layerThickness = entry[1];
    return true;
}

bool SlcParser::readLayer(std::fstream& stream, std::vector<std::vector<Vector2>>& contours,
                          bool isMM, bool& end, std::uint64_t& bytesLeft)
{
    contours.clear();
    if (bytesLeft < 8) return overrun(stream);
    float z;
    std::uint32_t boundaries;
    // The layer's own z is read but not kept, since layer heights follow from minZ and
    // layerThickness.
    if (!readValue(stream, z) || !readValue(stream, boundaries)) return false;
    bytesLeft -= 8;
    if (boundaries == kTerminator) {
        end = true;
        return true;
    }

    // Every boundary needs at least its two counts, so the file size bounds the list.
    if (boundaries > bytesLeft / 8) return overrun(stream);
    contours.reserve(boundaries);
    for (std::uint32_t b = 0; b < boundaries; ++b) {
        if (bytesLeft < 8) return overrun(stream);
        std::uint32_t vertices, gaps;
        if (!readValue(stream, vertices) || !readValue(stream, gaps)) return false;
        bytesLeft -= 8;
        // A nonzero gap count is refused as a format error (-4).
        if (gaps != 0) return false;
        // With 80 bytes left after the counts, at most 10 points can be claimed.
        if (vertices > bytesLeft / sizeof(Vector2)) return overrun(stream);
        // An empty boundary is dropped, so the stored contour count can be lower than the file's.
        if (vertices == 0) continue;

        contours.emplace_back(vertices);
        std::vector<Vector2>& contour = contours.back();
        const std::size_t bytes = static_cast<std::size_t>(vertices) * sizeof(Vector2);
        if (!stream.read(reinterpret_cast<char*>(contour.data()),
                         static_cast<std::streamsize>(bytes)))
            return false;
        bytesLeft -= bytes;
        for (Vector2& v : contour) {
            // Conversion comes before the range check, so an inch value is tested in millimetres.
            if (!isMM) {
                v.x *= kInchToMM;
                v.y *= kInchToMM;
            }
            // The slice model's polygon tests work in integers: a point that is no number
            // or lies beyond any build volume would overflow them.
            if (!MeshUtils::isValidCoordinate(v.x) || !MeshUtils::isValidCoordinate(v.y))
                return false;
        }
    }
    return true;
}

int SlcParser::loadSlc(slc_data_t& data, const std::string& path, ProgressCallback progress,
                       void* userData)
{
    std::fstream stream;
    if (!MeshUtils::openFileStream(stream, path, true, false)) {
        logText("Fail To Open slc File(%s)!\n", path.c_str());
        return -1;
    }
    stream.seekg(0, std::ios::end);
    const std::streamoff fileSize = stream.tellg();
    stream.seekg(0, std::ios::beg);
    // An empty file or a failed seek counts as an I/O failure.
    if (!stream || fileSize <= 0) return -1;

    bool isMM = false;
    if (!readHeader(stream, isMM)) return stream.fail() ? -1 : -2;

    // Fewer than the reserved count of bytes after the header is treated as truncation.
    stream.ignore(kReservedSize);
    if (static_cast<std::size_t>(stream.gcount()) != kReservedSize) return -1;

    float minZ = 0.0f, layerThickness = 0.0f;
    if (!readSampleTable(stream, minZ, layerThickness)) return stream.fail() ? -1 : -3;
    // The sample table is in the file's unit, like the contours.
    if (!isMM) {
        minZ *= kInchToMM;
        layerThickness *= kInchToMM;
    }
    if (!MeshUtils::isValidCoordinate(minZ) || !MeshUtils::isValidCoordinate(layerThickness))
        return -3;

    const std::streamoff position = stream.tellg();
    if (position < 0 || position > fileSize) return -1;
    // Bytes left after the sample table; readLayer lowers it for each record and checks every
    // count against it.
    std::uint64_t bytesLeft = static_cast<std::uint64_t>(fileSize - position);

    // Layers are collected apart so that a failure leaves the caller's data untouched.
    std::vector<std::vector<std::vector<Vector2>>> layers;
    ProgressReporter reporter(progress, userData);
    bool end = false;
    while (!end) {
        std::vector<std::vector<Vector2>> contours;
        if (!readLayer(stream, contours, isMM, end, bytesLeft)) return stream.fail() ? -1 : -4;
        if (!end) layers.push_back(std::move(contours));
        if (progress) {
            // Progress is the share of file bytes read, header included: a 1000-byte file with 250
            // left reports 75.
            const float read = static_cast<float>(static_cast<std::uint64_t>(fileSize) - bytesLeft);
            reporter.setValue(static_cast<int>(read * 100.0f / static_cast<float>(fileSize)));
        }
    }

    data.minZ = minZ;
    data.layerThickness = layerThickness;
    // On success minZ and layerThickness are replaced, while the new layers are appended after any
    // already in data.
    if (data.layers.empty()) {
        data.layers = std::move(layers);
    } else {
        data.layers.reserve(data.layers.size() + layers.size());
        for (auto& layer : layers) data.layers.push_back(std::move(layer));
    }
    return 0;
}

void SlcParser::writeHeader(std::fstream& stream, bool mm)
{
    // sizeof - 1 drops each literal's NUL. The header always states version 2.0, millimetres and
    // PART, and ends with a space, CR, LF and SUB, as readHeader expects.
    static const char kVersion[] = "-SLCVER 2.0 ";
    static const char kUnitMM[] = "-UNIT MM ";
    static const char kUnitInch[] = "-UNIT INCH ";
    static const char kType[] = "-TYPE PART";
    static const char kEnd[] = {'\x20', '\x0D', '\x0A', '\x1A'};
    stream.write(kVersion, sizeof(kVersion) - 1);
    if (mm)
        stream.write(kUnitMM, sizeof(kUnitMM) - 1);
    else
        stream.write(kUnitInch, sizeof(kUnitInch) - 1);
    stream.write(kType, sizeof(kType) - 1);
    stream.write(kEnd, sizeof(kEnd));
}

void SlcParser::writeSampleTable(std::fstream& stream, float minZ, float layerThickness)
{
    // One table entry: the two values readSampleTable keeps, followed by two zeros.
    const char size = 1;
    const float entry[4] = {minZ, layerThickness, 0.0f, 0.0f};
    stream.write(&size, 1);
    stream.write(reinterpret_cast<const char*>(entry), sizeof(entry));
}

void SlcParser::writeLayer(std::fstream& stream, const std::vector<std::vector<Vector2>>& contours,
                           float z, const Matrix4& m)
{
    writeValue(stream, z);
    writeValue(stream, static_cast<std::uint32_t>(contours.size()));

    // One buffer sized for the largest contour is reused, so no contour needs a new allocation.
    std::size_t largest = 0;
    for (const auto& contour : contours) largest = std::max(largest, contour.size());
    std::vector<Vector2> placed;
    placed.reserve(largest);

    for (const auto& contour : contours) {
        placed.clear();
        for (const Vector2& v : contour) {
            // Only the x-y rows of m apply here, the upper-left 2×2 block plus the translations in
            // column 3; the layer z comes from the caller.
            placed.emplace_back(m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][3],
                                m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][3]);
        }
        writeValue(stream, static_cast<std::uint32_t>(contour.size()));
        // The gap count is always zero, the only value the reader accepts.
        writeValue(stream, static_cast<std::uint32_t>(0));
        stream.write(reinterpret_cast<const char*>(placed.data()),
                     static_cast<std::streamsize>(placed.size() * sizeof(Vector2)));
    }
}

int SlcParser::saveSlc(const std::string& path, const slc_data_t& data, const Matrix4& m,
                       ProgressCallback progress, void* userData)
{
    std::fstream stream;
    if (!MeshUtils::openFileStream(stream, path, true, true)) {
        logText("Fail To Open slc File(%s)!\n", path.c_str());
        return -1;
    }

    const std::size_t n = data.layers.size();
    // s and t are the z scale and offset from m's third row. For example, minZ 0, thickness 0.1,
    // 10 layers, s = -1 and t = 5 give zBottom 5 and zTop 4, so z0 = 4 and dz = 0.1.
    const float s = m.m[2][2];
    const float t = m.m[2][3];
    const float zBottom = s * data.minZ + t;
    const float zTop = s * (static_cast<float>(n) * data.layerThickness + data.minZ) + t;
    const float z0 = std::min(zTop, zBottom);
    const float dz = std::fabs(s * data.layerThickness);

    writeHeader(stream, true);
    // Skips the reserved block without writing its bytes here.
    stream.seekp(static_cast<std::streamoff>(kReservedSize), std::ios::cur);
    writeSampleTable(stream, z0, dz);

    // An upside-down placement reverses the stack so that Z still ascends in the file.
    const bool reversed = zBottom > zTop;
    ProgressReporter reporter(progress, userData);
    float z = z0;
    // Writing stops early once the stream fails, and the fail check after close then returns -1.
    for (std::size_t i = 0; i < n && stream; ++i) {
        writeLayer(stream, data.layers[reversed ? n - 1 - i : i], z, m);
        z += dz;
        if (progress) {
            reporter.setValue(static_cast<int>(static_cast<float>(i + 1) * 100.0f /
                                               static_cast<float>(n)));
        }
    }
    // The terminating record carries the z after the last layer, followed by the terminator count.
    writeValue(stream, z);
    writeValue(stream, kTerminator);

    stream.close();
    return stream.fail() ? -1 : 0;
}

} // namespace zqmesh
