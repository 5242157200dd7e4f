/*
 * Tests SlcParser by building SLC byte streams by hand, valid and malformed, and writing them
 * through a temp-dir fixture. A stream consists of header text ending in CR LF 0x1A, 256 reserved
 * bytes, a one-entry sample table, then layers, each giving a z, a boundary count and per-boundary
 * vertex lists, and finally a termination record. loadSlc is checked for unit scaling, for its
 * negative return codes, and for leaving the caller's data untouched on every failure, using a
 * sentinel. saveSlc and writeHeader are checked byte by byte, by round trips through a placement
 * matrix, by progress callbacks and by a write to a full device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "MeshTestUtil.h"
#include "SlcParser.h"
#include "TempDirTest.h"
#include "LogCapture.h"

using namespace zqmesh;
using testutil::ProgressRecorder;

namespace {

// A contour is a list of 2D points, and a layer is the list of contours at one height.
typedef std::vector<Vector2> Contour;
typedef std::vector<Contour> Layer;

// Builds SLC files byte by byte, including malformed ones.
struct SlcBytes {
    // Raw file contents, appended in call order. Each appender returns *this so that calls chain.
    std::string bytes;

    SlcBytes& raw(const std::string& s)
    {
        bytes += s;
        return *this;
    }
    SlcBytes& u8(uint8_t v)
    {
        bytes.push_back(static_cast<char>(v));
        return *this;
    }
    SlcBytes& u32(uint32_t v)
    {
        // The value's bytes are copied in the host's byte order, with no conversion.
        bytes.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    SlcBytes& f32(float v)
    {
        bytes.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    // CR LF 0x1A is the sequence the parser searches for to end the header text.
    SlcBytes& header(const std::string& text) { return raw(text).raw("\r\n\x1a"); }
    SlcBytes& reserved() { return raw(std::string(256, '\0')); }
    // The table-size byte comes first, then one entry holding minZ, thickness and two zero floats.
    // The parser takes only size 1; sizes 0 and 2 return −3 below.
    SlcBytes& sample(float minZ, float thickness, uint8_t size = 1)
    {
        return u8(size).f32(minZ).f32(thickness).f32(0.0f).f32(0.0f);
    }
    SlcBytes& layer(float z, const Layer& contours)
    {
        // Each boundary is written as its vertex count, a gap count of 0, then x, y pairs. A
        // non-zero gap count is rejected with −4.
        f32(z).u32(static_cast<uint32_t>(contours.size()));
        for (const Contour& c : contours) {
            u32(static_cast<uint32_t>(c.size())).u32(0);
            for (const Vector2& v : c) f32(v.x).f32(v.y);
        }
        return *this;
    }
    // The termination record is a z followed by 0xFFFFFFFF in the boundary-count slot.
    SlcBytes& end(float z) { return f32(z).u32(0xFFFFFFFFu); }

    static SlcBytes start(const std::string& headerText, float minZ = 0.2f, float thickness = 0.1f)
    {
        SlcBytes b;
        b.header(headerText).reserved().sample(minZ, thickness);
        return b;
    }
};

// Each contour is closed by repeating its first point at the end, and the round trips expect that
// point to stay.
const Contour kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const Contour kTriangle = {{1.5f, 2.5f}, {4, 2.5f}, {2, 6.25f}, {1.5f, 2.5f}};
const Contour kSmall = {{-3, -1}, {-2, -1}, {-2.5f, 0.5f}, {-3, -1}};

const std::vector<Layer> kLayers = {{kSquare, kTriangle}, {kSmall}, {kTriangle}};

// Layers are written at z = 0.2, 0.3 and 0.4 with a termination z of 0.5, matching the default
// minZ of 0.2 and thickness of 0.1.
std::string validFile(const std::string& headerText)
{
    SlcBytes b = SlcBytes::start(headerText);
    for (size_t i = 0; i < kLayers.size(); ++i) b.layer(0.2f + 0.1f * i, kLayers[i]);
    return b.end(0.5f).bytes;
}

// Exact float comparison against the source times scale; for inch files the scale is 25.4.
void expectContour(const Contour& got, const Contour& source, float scale)
{
    ASSERT_EQ(got.size(), source.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].x, source[i].x * scale);
        EXPECT_FLOAT_EQ(got[i].y, source[i].y * scale);
    }
}

class SlcParserTest : public TempDirTest {};

// Data that a failed load must leave exactly as it was.
slc_data_t sentinelData()
{
    // None of these values can come from the test files, so any write by a failed load shows up.
    slc_data_t d;
    d.minZ = 7.0f;
    d.layerThickness = 3.0f;
    d.name = "keep";
    d.layers.push_back({kSmall});
    return d;
}

void expectSentinel(const slc_data_t& d)
{
    EXPECT_EQ(d.minZ, 7.0f);
    EXPECT_EQ(d.layerThickness, 3.0f);
    EXPECT_EQ(d.name, "keep");
    ASSERT_EQ(d.layers.size(), 1u);
    ASSERT_EQ(d.layers[0].size(), 1u);
    EXPECT_EQ(d.layers[0][0], kSmall);
}

// Loads `file` into sentinel data and returns the result; the data must come back untouched
// and no exception may escape.
int loadIntoSentinel(const std::string& file)
{
    slc_data_t data = sentinelData();
    int result = 0;
    // If loadSlc throws, result stays 0, which then also fails the caller's code comparison.
    EXPECT_NO_THROW(result = SlcParser::loadSlc(data, file, nullptr, nullptr));
    expectSentinel(data);
    return result;
}

} // namespace

TEST_F(SlcParserTest, ReadsHeaderVariantsWithTheirUnits)
{
    const float inch = 25.4f;
    struct Case {
        const char* label;
        std::string header;
        float scale;
    };
    // The zero-byte case builds a 19-byte string: "-UNIT MM ", a NUL, then " -UNIT CM". Its
    // expected mm scale shows that text after the NUL is ignored, since CM would otherwise fail
    // with −2. With no -UNIT the scale is inch, and with two -UNIT words the later one decides.
    const Case cases[] = {
        {"mm", "-SLCVER 2.0 -UNIT MM -TYPE PART", 1.0f},
        {"inch", "-SLCVER 2.0 -UNIT INCH -TYPE PART", inch},
        {"no unit reads as inch", "-SLCVER 2.0 -TYPE PART", inch},
        {"support type", "-SLCVER 2.0 -UNIT MM -TYPE SUPPORT", 1.0f},
        {"unknown keywords ignored", "-PACKAGE ACME -EXTENTS 0,1 0,1 0,1 -UNIT MM", 1.0f},
        {"lines inside the header", "-SLCVER 2.0\r\n-UNIT MM\r\n-TYPE PART", 1.0f},
        {"text cut at a zero byte", std::string("-UNIT MM \0 -UNIT CM", 19), 1.0f},
        {"last unit wins", "-UNIT MM -UNIT INCH", inch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string file = write("part.slc", validFile(c.header));
        slc_data_t data;
        // loadSlc does not assign name, so the value set here must survive.
        data.name = "untouched";
        captureLog();
        ASSERT_EQ(SlcParser::loadSlc(data, file, nullptr, nullptr), 0);
        // A successful load prints nothing.
        EXPECT_EQ(capturedLog(), "");

        EXPECT_FLOAT_EQ(data.minZ, 0.2f * c.scale);
        EXPECT_FLOAT_EQ(data.layerThickness, 0.1f * c.scale);
        EXPECT_EQ(data.name, "untouched");
        ASSERT_EQ(data.layers.size(), kLayers.size());
        for (size_t l = 0; l < kLayers.size(); ++l) {
            ASSERT_EQ(data.layers[l].size(), kLayers[l].size());
            for (size_t k = 0; k < kLayers[l].size(); ++k)
                expectContour(data.layers[l][k], kLayers[l][k], c.scale);
        }
    }
}

TEST_F(SlcParserTest, FileWithOnlyTerminationHasNoLayers)
{
    // A header, sample table and termination record with no layers still load. minZ and thickness
    // come from the sample table, not from the termination z.
    std::string file = write("empty.slc", SlcBytes::start("-UNIT MM", 1.0f, 0.25f).end(1.0f).bytes);
    slc_data_t data;
    ASSERT_EQ(SlcParser::loadSlc(data, file, nullptr, nullptr), 0);
    EXPECT_TRUE(data.layers.empty());
    EXPECT_FLOAT_EQ(data.minZ, 1.0f);
    EXPECT_FLOAT_EQ(data.layerThickness, 0.25f);
}

TEST_F(SlcParserTest, FailureCodesLeaveDataUntouched)
{
    // Every bad file starts with a good layer, so a reader that fills as it goes is caught.
    const std::string mm = "-SLCVER 2.0 -UNIT MM";
    // Each bad stream after the header starts with one valid layer. A loader that appended layers
    // as it read would then alter the sentinel.
    auto withLayer = [](SlcBytes b) { return b.layer(0.2f, {kSquare}); };
    struct Case {
        const char* label;
        std::string bytes;
        int code;
    };
    // Header problems return −2, a bad sample table or a NaN first height −3, and gaps or unusable
    // coordinates −4; a missing termination record returns −1. The kilometre limit applies after
    // unit scaling: 2e6 mm is 2 km, and 40000 inch is 1,016,000 mm.
    const Case cases[] = {
        {"no terminator in 2048 bytes",
         SlcBytes().raw(std::string(2100, 'A')).reserved().sample(0, 1).end(0).bytes, -2},
        {"version 2.1", validFile("-SLCVER 2.1 -UNIT MM"), -2},
        {"unit CM", validFile("-SLCVER 2.0 -UNIT CM"), -2},
        {"type WEB", validFile("-SLCVER 2.0 -TYPE WEB"), -2},
        {"one word", validFile("-SLCVER"), -2},
        {"empty header text", validFile(""), -2},
        {"sample table size 2",
         SlcBytes().header(mm).reserved().sample(0.2f, 0.1f, 2).end(0).bytes, -3},
        {"sample table size 0",
         SlcBytes().header(mm).reserved().sample(0.2f, 0.1f, 0).end(0).bytes, -3},
        {"boundary with gaps",
         withLayer(SlcBytes::start(mm)).f32(0.3f).u32(1).u32(1).u32(2).f32(0).f32(0).end(0.4f).bytes,
         -4},
        {"file ends without termination record", withLayer(SlcBytes::start(mm)).bytes, -1},
        // Coordinates the slice model's integer polygon tests would overflow on.
        {"contour point beyond a kilometre",
         withLayer(SlcBytes::start(mm)).layer(0.3f, {{{0, 0}, {2e6f, 0}, {0, 5}, {0, 0}}}).end(0.4f).bytes,
         -4},
        {"contour point that is no number",
         withLayer(SlcBytes::start(mm)).layer(0.3f, {{{0, 0}, {NAN, 0}, {0, 5}, {0, 0}}}).end(0.4f).bytes,
         -4},
        {"infinite contour point",
         withLayer(SlcBytes::start(mm)).layer(0.3f, {{{0, 0}, {1, -INFINITY}, {0, 5}, {0, 0}}}).end(0.4f).bytes,
         -4},
        {"inch point a kilometre out once scaled",
         withLayer(SlcBytes::start("-SLCVER 2.0 -UNIT INCH")).layer(0.3f, {{{0, 0}, {40000, 0}, {0, 5}, {0, 0}}})
             .end(0.4f).bytes,
         -4},
        {"first layer height that is no number",
         withLayer(SlcBytes::start(mm, NAN, 0.1f)).end(0.4f).bytes, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string file = write("bad.slc", c.bytes);
        captureLog();
        const int result = loadIntoSentinel(file);
        // Unlike a missing file, these failures return only a code and print nothing.
        EXPECT_EQ(capturedLog(), "");
        EXPECT_EQ(result, c.code);
    }
}

TEST_F(SlcParserTest, MissingFilePrintsOpenFailure)
{
    // A path inside a directory that does not exist, so it can be neither opened for reading nor
    // created.
    const std::string missing = path("nothing/here.slc");
    slc_data_t data = sentinelData();
    captureLog();
    EXPECT_EQ(SlcParser::loadSlc(data, missing, nullptr, nullptr), -1);
    EXPECT_EQ(capturedLog(), "Fail To Open slc File(" + missing + ")!\n");
    expectSentinel(data);

    captureLog();
    // saveSlc fails to open the same path and reports it with the same message.
    EXPECT_EQ(SlcParser::saveSlc(missing, data, Matrix4::identity, nullptr, nullptr), -1);
    EXPECT_EQ(capturedLog(), "Fail To Open slc File(" + missing + ")!\n");
}

// Without the size checks a short file escapes as std::ios_base::failure and the layers read
// before the cut are left in the caller's data.
TEST_F(SlcParserTest, TruncatedFileThrowsAndHalfFillsData)
{
    const std::string whole = validFile("-SLCVER 2.0 -UNIT MM -TYPE PART");
    // Every prefix, from the empty file up to one byte short of the whole, must return −1 with the
    // sentinel untouched.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        EXPECT_EQ(loadIntoSentinel(write("cut.slc", whole.substr(0, length))), -1);
    }
}

// Without the checks these counts are trusted and sized before a single vertex is read.
TEST_F(SlcParserTest, LyingCountsAllocateBeforeFailing)
{
    const std::string mm = "-UNIT MM";
    struct Case {
        const char* label;
        std::string bytes;
    };
    // Each count claims more data than the file holds, up to 0x7FFFFFFF boundaries or 0xFFFFFFF0
    // vertices. The expected code is −1, the short-file code, not −4.
    const Case cases[] = {
        {"boundary count beyond the file",
         SlcBytes::start(mm).f32(0.2f).u32(1000).u32(3).u32(0).f32(0).f32(0).end(0.3f).bytes},
        {"huge boundary count", SlcBytes::start(mm).f32(0.2f).u32(0x7FFFFFFFu).end(0.3f).bytes},
        {"vertex count beyond the file",
         SlcBytes::start(mm).f32(0.2f).u32(1).u32(5).u32(0).f32(0).f32(0).end(0.3f).bytes},
        {"huge vertex count",
         SlcBytes::start(mm).f32(0.2f).u32(1).u32(0xFFFFFFF0u).u32(0).end(0.3f).bytes},
        {"second layer lies",
         SlcBytes::start(mm).layer(0.2f, {kSquare}).f32(0.3f).u32(2).u32(4).u32(0).end(0.4f).bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(loadIntoSentinel(write("lie.slc", c.bytes)), -1);
    }
}

// Without the mend a boundary of zero vertices becomes an empty contour in the layer.
TEST_F(SlcParserTest, ZeroVertexContourIsKeptAsEmptyContour)
{
    SlcBytes b = SlcBytes::start("-UNIT MM");
    b.f32(0.2f).u32(3);
    b.u32(static_cast<uint32_t>(kSquare.size())).u32(0);
    for (const Vector2& v : kSquare) b.f32(v.x).f32(v.y);
    // Zero vertices and zero gaps declare a boundary with no points.
    b.u32(0).u32(0); // empty boundary between two real ones
    b.u32(static_cast<uint32_t>(kSmall.size())).u32(0);
    for (const Vector2& v : kSmall) b.f32(v.x).f32(v.y);
    // Layer at 0.3 declares one boundary, and that boundary is empty.
    b.f32(0.3f).u32(1).u32(0).u32(0); // a layer whose only boundary is empty
    b.layer(0.4f, {kTriangle}).end(0.5f);

    slc_data_t data;
    ASSERT_EQ(SlcParser::loadSlc(data, write("zero.slc", b.bytes), nullptr, nullptr), 0);
    // The empty layer stays, so the later layers keep their heights.
    ASSERT_EQ(data.layers.size(), 3u);
    // The empty boundary inside layer 0 is dropped, so three declared boundaries come back as two
    // contours.
    ASSERT_EQ(data.layers[0].size(), 2u);
    EXPECT_EQ(data.layers[0][0], kSquare);
    EXPECT_EQ(data.layers[0][1], kSmall);
    EXPECT_TRUE(data.layers[1].empty());
    ASSERT_EQ(data.layers[2].size(), 1u);
    EXPECT_EQ(data.layers[2][0], kTriangle);
}

TEST_F(SlcParserTest, SaveWritesLayoutWithAccumulatedHeights)
{
    slc_data_t data;
    data.minZ = 0.2f;
    data.layerThickness = 0.1f;
    data.layers = kLayers;
    const std::string file = path("out.slc");
    ASSERT_EQ(SlcParser::saveSlc(file, data, Matrix4::identity, nullptr, nullptr), 0);

    const std::string bytes = readAll(file);
    // 31 characters of text, then space, CR, LF and 0x1A, make 35 bytes. The 256 reserved zeros
    // follow, and byte 291 is the sample table size.
    const std::string header = std::string("-SLCVER 2.0 -UNIT MM -TYPE PART") + "\x20\x0D\x0A\x1A";
    ASSERT_EQ(header.size(), 35u);
    ASSERT_GT(bytes.size(), 35u + 256 + 1 + 16);
    EXPECT_EQ(bytes.substr(0, 35), header);
    EXPECT_EQ(bytes.substr(35, 256), std::string(256, '\0'));
    EXPECT_EQ(bytes[291], 1);

    // The sample entry starts at 292 = 35 + 256 + 1. The size check above keeps its 16 bytes
    // inside the file.
    size_t pos = 292;
    auto f32 = [&]() {
        float v;
        std::memcpy(&v, bytes.data() + pos, 4);
        pos += 4;
        return v;
    };
    auto u32 = [&]() {
        uint32_t v;
        std::memcpy(&v, bytes.data() + pos, 4);
        pos += 4;
        return v;
    };
    EXPECT_EQ(f32(), 0.2f);
    EXPECT_EQ(f32(), 0.1f);
    EXPECT_EQ(f32(), 0.0f);
    EXPECT_EQ(f32(), 0.0f);

    // Heights are summed in float by repeated += 0.1f, the same way they are expected in the file,
    // so exact equality holds where multiplying would not.
    float z = 0.2f;
    for (const Layer& layer : kLayers) {
        EXPECT_EQ(f32(), z);
        ASSERT_EQ(u32(), layer.size());
        for (const Contour& c : layer) {
            ASSERT_EQ(u32(), c.size());
            EXPECT_EQ(u32(), 0u);
            for (const Vector2& v : c) {
                EXPECT_EQ(f32(), v.x);
                EXPECT_EQ(f32(), v.y);
            }
        }
        z += 0.1f;
    }
    // The termination z is one thickness above the last layer, and nothing may follow the record.
    EXPECT_EQ(f32(), z);
    EXPECT_EQ(u32(), 0xFFFFFFFFu);
    EXPECT_EQ(pos, bytes.size());
}

TEST_F(SlcParserTest, InchHeaderWrittenAndReadBack)
{
    for (bool mm : {true, false}) {
        SCOPED_TRACE(mm ? "mm" : "inch");
        const std::string file = path("header.slc");
        {
            std::fstream out(file, std::ios::out | std::ios::binary | std::ios::trunc);
            SlcParser::writeHeader(out, mm);
        }
        EXPECT_EQ(readAll(file), std::string("-SLCVER 2.0 ") + (mm ? "-UNIT MM " : "-UNIT INCH ") +
                                     "-TYPE PART\x20\x0D\x0A\x1A");
        std::fstream in(file, std::ios::in | std::ios::binary);
        // Starting from the opposite value proves that readHeader sets the flag rather than
        // leaving it.
        bool isMM = !mm;
        EXPECT_TRUE(SlcParser::readHeader(in, isMM));
        EXPECT_EQ(isMM, mm);
    }
}

TEST_F(SlcParserTest, RoundTripBakesPlacement)
{
    // x' = -y + 5, y' = x - 3; z scaled by s and shifted by 1.
    struct Case {
        const char* label;
        float s;
    };
    const Case cases[] = {{"upright, z doubled", 2.0f}, {"upside down", -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Row-major: x' = −y + 5, y' = x − 3, z' = s·z + 1. With s = 2, the stack spanning 0.2–0.5
        // maps to 1.4–2.0 with thickness 0.2. With s = −1, it maps to 0.8–0.5, so minZ becomes 0.5
        // and the thickness stays 0.1.
        const Matrix4 m(0, -1, 0, 5, 1, 0, 0, -3, 0, 0, c.s, 1, 0, 0, 0, 1);
        slc_data_t data;
        data.minZ = 0.2f;
        data.layerThickness = 0.1f;
        data.layers = kLayers;
        const std::string file = path("placed.slc");
        ASSERT_EQ(SlcParser::saveSlc(file, data, m, nullptr, nullptr), 0);

        slc_data_t back;
        ASSERT_EQ(SlcParser::loadSlc(back, file, nullptr, nullptr), 0);
        const float n = static_cast<float>(kLayers.size());
        const float zBottom = c.s * 0.2f + 1;
        // The top of the stack is minZ + n · thickness = 0.2 + 3 · 0.1 = 0.5 before placement.
        const float zTop = c.s * (n * 0.1f + 0.2f) + 1;
        EXPECT_FLOAT_EQ(back.minZ, std::min(zBottom, zTop));
        EXPECT_FLOAT_EQ(back.layerThickness, std::fabs(c.s * 0.1f));
        ASSERT_EQ(back.layers.size(), kLayers.size());
        for (size_t l = 0; l < kLayers.size(); ++l) {
            // A negative z scale turns the stack over, so the file lists it from the top.
            const Layer& source = kLayers[c.s < 0 ? kLayers.size() - 1 - l : l];
            ASSERT_EQ(back.layers[l].size(), source.size());
            for (size_t k = 0; k < source.size(); ++k) {
                Contour expected;
                for (const Vector2& v : source[k]) expected.emplace_back(-v.y + 5, v.x - 3);
                expectContour(back.layers[l][k], expected, 1.0f);
            }
        }

        // Loading again appends to the layers already held.
        ASSERT_EQ(SlcParser::loadSlc(back, file, nullptr, nullptr), 0);
        // The second load adds another three layers after the first three, and the copy matches
        // layer for layer.
        EXPECT_EQ(back.layers.size(), 2 * kLayers.size());
        EXPECT_EQ(back.layers[kLayers.size()], back.layers[0]);
    }
}

TEST_F(SlcParserTest, ProgressGrowsAndPassesUserData)
{
    slc_data_t data;
    data.minZ = 0.2f;
    data.layerThickness = 0.1f;
    data.layers = kLayers;
    const std::string file = path("progress.slc");

    ProgressRecorder saved;
    ASSERT_EQ(
        SlcParser::saveSlc(file, data, Matrix4::identity, &ProgressRecorder::record, &saved), 0);
    // Saving reports once per layer as an integer percentage: 100·1/3 → 33, 100·2/3 → 66, then
    // 100.
    EXPECT_EQ(saved.values, (std::vector<int>{33, 66, 100}));

    ProgressRecorder loaded;
    slc_data_t back;
    ASSERT_EQ(SlcParser::loadSlc(back, file, &ProgressRecorder::record, &loaded), 0);
    ASSERT_FALSE(loaded.values.empty());
    for (size_t i = 1; i < loaded.values.size(); ++i)
        EXPECT_GT(loaded.values[i], loaded.values[i - 1]);
    // Loading reports progress at finer steps that always rise, start above 0 and reach 100
    // exactly once.
    EXPECT_GT(loaded.values.front(), 0);
    // The termination record ends the file, so the last report is the whole file.
    EXPECT_EQ(loaded.values.back(), 100);
    EXPECT_EQ(std::count(loaded.values.begin(), loaded.values.end(), 100), 1);
    // Each callback receives the pointer passed as user data.
    for (void* u : loaded.users) EXPECT_EQ(u, &loaded);
}

// Without checking the stream after closing, a full disk reports success.
TEST_F(SlcParserTest, WriteToAFullDiskFails)
{
    // /dev/full accepts opening but fails writes with a no-space error; on systems without it the
    // test is skipped.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    slc_data_t data;
    data.minZ = 0.2f;
    data.layerThickness = 0.1f;
    data.layers = kLayers;
    int result = 0;
    EXPECT_NO_THROW(result = SlcParser::saveSlc("/dev/full", data, Matrix4::identity, nullptr,
                                                nullptr));
    // The failure must come back as −1, not as an exception.
    EXPECT_EQ(result, -1);
}
