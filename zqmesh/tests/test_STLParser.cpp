/*
 * Tests the STL reader and writer with gtest: how the encoding is detected, how corners are
 * welded, how the binary triangle count is corrected, how ASCII lines are parsed, when area-less
 * files are refused, round trips, exact output layouts, extension checks and progress reporting.
 * In-memory helpers build binary and ASCII STL bytes. TempDirTest's write stores them, and the
 * fixture's load and save run the parser with the log captured, so printed messages can be
 * compared exactly. Static STLParser members (insertVertex, WeldTable, HashFunc, generateNormals)
 * are called directly, with no file. Saved files are read back with readAll and decoded with
 * getU32 and getF32.
 */
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MeshTestUtil.h"
#include "STLParser.h"
#include "TempDirTest.h"
#include "zqmesh.h"
#include "LogCapture.h"

using namespace zqmesh;
using namespace testutil;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Corners of one triangle in file order, so comparing vectors of Tri checks both positions and
// winding.
typedef std::array<Vector3, 3> Tri;

// Reads four bytes as a little-endian unsigned value; the caller must leave at least four bytes
// from at, since operator[] is unchecked.
uint32_t getU32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    // Walks from the highest byte down, shifting each earlier one left, so the byte at `at` ends
    // lowest: bytes 01 00 00 00 give 1.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Reinterprets the four little-endian bytes as a float; memcpy copies the bit pattern without a
// numeric conversion.
float getF32(const std::string& s, size_t at)
{
    uint32_t bits = getU32(s, at);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Records carry a bogus normal (9, 9, 9) and attribute: the reader must ignore both.
std::string binarySTL(const std::vector<Tri>& tris, const std::string& header = "binary")
{
    // The header is cut to 80 bytes and zero-padded, so the count always starts at byte 80, where
    // the count test overwrites it.
    std::string out = header.substr(0, 80);
    out.resize(80, '\0');
    putU32(out, static_cast<uint32_t>(tris.size()));
    // Each record is three normal floats, nine corner floats and two attribute bytes.
    for (const Tri& t : tris) {
        for (int i = 0; i < 3; ++i) putF32(out, 9.0f);
        for (const Vector3& v : t) {
            putF32(out, v.x);
            putF32(out, v.y);
            putF32(out, v.z);
        }
        out.push_back('\x07');
        out.push_back('\0');
    }
    return out;
}

// The eol argument lets tests build CRLF files; the facet normal is 9 9 9 here too, and numbers
// use the stream's default six-digit format.
std::string asciiSTL(const std::vector<Tri>& tris, const char* eol = "\n")
{
    std::ostringstream out;
    out << "solid part" << eol;
    for (const Tri& t : tris) {
        out << "  facet normal 9 9 9" << eol << "    outer loop" << eol;
        for (const Vector3& v : t) out << "      vertex " << v.x << ' ' << v.y << ' ' << v.z << eol;
        out << "    endloop" << eol << "  endfacet" << eol;
    }
    out << "endsolid part" << eol;
    return out.str();
}

// Expands the indexed mesh back into corner triples; the i + 2 bound drops a trailing partial
// triple, so 7 indices give 2 triangles.
std::vector<Tri> trianglesOf(const Mesh& mesh)
{
    std::vector<Tri> tris;
    for (size_t i = 0; i + 2 < mesh.m_indices.size(); i += 3)
        tris.push_back({mesh.m_vertices[mesh.m_indices[i]], mesh.m_vertices[mesh.m_indices[i + 1]],
                        mesh.m_vertices[mesh.m_indices[i + 2]]});
    return tris;
}

// Two triangles sharing the edge (1,0,0)-(0,1,0).
const std::vector<Tri> kSquareTris = {
    Tri{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)},
    Tri{Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)},
};

// A grid of n x n quads on a gentle slope; coordinates are multiples of 1/8 so that ASCII
// output (six significant digits) is exact.
std::shared_ptr<Mesh> gridMesh(unsigned n)
{
    // Vertices are stored row by row, so corner (i, j) has index j * (n + 1) + i; z follows (i +
    // 2j) % 7 eighths, so the surface is not flat.
    auto mesh = std::make_shared<Mesh>("grid");
    for (unsigned j = 0; j <= n; ++j)
        for (unsigned i = 0; i <= n; ++i)
            mesh->m_vertices.emplace_back(0.125f * i, 0.125f * j, 0.125f * ((i + 2 * j) % 7));
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i) {
            // a is a cell's lower-left corner, b its right neighbour, c the corner above a and d
            // the one above b. For n = 3 this gives 16 vertices and 18 triangles.
            uint32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            mesh->m_indices.insert(mesh->m_indices.end(), {a, b, d, a, d, c});
        }
    mesh->generateNormal();
    return mesh;
}

// Each helper builds a fresh parser from userData, which the progress test expects back in every
// callback.
class STLParserTest : public TempDirTest {
protected:
    // Loads with standard output captured; returns the result code.
    int load(Mesh& mesh, const std::string& file, std::string* output = nullptr,
             ProgressCallback progress = nullptr, void* userData = nullptr)
    {
        STLParser parser(userData);
        // Capture starts just before the call and is read just after it, so only that call's
        // messages are returned.
        captureLog();
        int result = parser.loadMesh(mesh, file, progress);
        std::string text = capturedLog();
        if (output) *output = text;
        return result;
    }
    int save(const std::string& file, const STLParser::MeshList& meshes, bool binary,
             std::string* output = nullptr, ProgressCallback progress = nullptr,
             void* userData = nullptr)
    {
        STLParser parser(userData);
        captureLog();
        int result = parser.saveMesh(file, meshes, binary, progress);
        std::string text = capturedLog();
        if (output) *output = text;
        return result;
    }
};

} // namespace

TEST_F(STLParserTest, EncodingIsDecidedByTheFirstTwoNonBlankLines)
{
    // The first line runs past the reader's line limit, so despite the facet line after it the
    // file counts as binary.
    const std::string longFirst = "solid " + std::string(1100, 'x') + "\nfacet normal 0 0 1\n";
    // An empty line between solid and facet makes the file binary, but a line of spaces and tabs,
    // or a bare CRLF, is skipped. At end of file only an unindented "facet" counts as text.
    struct Case {
        const char* name;
        std::string content;
        bool binary;
    } cases[] = {
        {"ascii", "solid a\n  facet normal 0 0 1\n", false},
        {"mixed case", "SoLiD\nFaCeT normal 0 0 1\n", false},
        {"binary header starting with solid", binarySTL(kSquareTris, "solid made by a tool"), true},
        {"empty line before facet", "solid a\n\n  facet normal 0 0 1\n", true},
        {"blank line before facet", "solid a\n  \t \n  facet normal 0 0 1\n", false},
        {"crlf with blank line", "solid a\r\n\r\n  facet normal 0 0 1\r\n", false},
        {"endfacet second", "solid a\n  endfacet\n", true},
        {"untrimmed last line", "solid a\n  facet", true},
        {"trimmed last line", "solid a\nfacet", false},
        {"overlong first line", longFirst, true},
        {"empty file", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STLParser parser(nullptr);
        // Every case rewrites the same file name, so each detection sees only that case's bytes.
        EXPECT_EQ(parser.isBinary(write("detect.stl", c.content)), c.binary);
    }
    STLParser parser(nullptr);
    // A file that cannot be opened is reported as binary.
    EXPECT_TRUE(parser.isBinary(path("missing.stl")));
}

TEST_F(STLParserTest, SharedCornersAreWeldedInEveryEncoding)
{
    // A binary header beginning with "solid" must still be read as binary for the records to weld
    // the same way.
    const std::string cases[][2] = {
        {"binary", binarySTL(kSquareTris)},
        {"binary with solid header", binarySTL(kSquareTris, "solid x")},
        {"ascii", asciiSTL(kSquareTris)},
        {"ascii crlf", asciiSTL(kSquareTris, "\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Mesh mesh;
        std::string output;
        ASSERT_EQ(load(mesh, write("square.stl", c[1]), &output), 0);
        EXPECT_EQ(output, "");
        // Corners are numbered by first appearance: the second triangle reuses 1 and 2 and adds
        // (1,1,0) as 3.
        const std::vector<Vector3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        const std::vector<uint32_t> indices = {0, 1, 2, 1, 3, 2};
        EXPECT_EQ(mesh.m_vertices, vertices);
        EXPECT_EQ(mesh.m_indices, indices);
        // Normals come from the corner order, not from the file.
        ASSERT_EQ(mesh.m_normals.size(), 2u);
        // Edges (1,0,0) and (0,1,0) from the first corner cross to (0,0,1); the file's 9 9 9 is
        // not used.
        EXPECT_EQ(mesh.m_normals[0], Vector3(0, 0, 1));
        EXPECT_EQ(mesh.m_normals[1], Vector3(0, 0, 1));
        // The loader trims the vertex array to exactly the number of welded corners.
        EXPECT_EQ(mesh.m_vertices.capacity(), mesh.m_vertices.size());
    }
}

TEST_F(STLParserTest, WeldingUsesAHalfShiftedGridOfOneHundredMillionth)
{
    // The cell around zero spans -5e-9 to 5e-9, so 4e-9 and 6e-9 fall into different cells. 1.0
    // and the next float differ by about 1.2e-7, which is more than one cell.
    struct Case {
        float a, b;
        bool weld;
    } cases[] = {
        {1e-9f, 2e-9f, true},     // both in the cell around zero
        {-4e-9f, 4e-9f, true},
        {0.0f, -0.0f, true},
        {4e-9f, 6e-9f, false},    // across the cell border at 5e-9
        {1.0f, std::nextafter(1.0f, 2.0f), false},
        {1e30f, 1e30f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        std::vector<Vector3> vertices;
        std::vector<uint32_t> indices;
        STLParser::WeldTable table;
        // insertVertex always appends an index and appends a vertex only when the corner's cell
        // has no entry in the table.
        STLParser::insertVertex(vertices, indices, table, Vector3(c.a, 5, -7));
        STLParser::insertVertex(vertices, indices, table, Vector3(c.b, 5, -7));
        EXPECT_EQ(vertices.size(), c.weld ? 1u : 2u);
        EXPECT_EQ(indices, (std::vector<uint32_t>{0, c.weld ? 0u : 1u}));
        // The first corner is kept exactly as read.
        EXPECT_EQ(vertices[0].x, c.a);
    }
}

TEST(STLParserWeld, HugeAndNonFiniteCoordinatesWeldTogether)
{
    // Out-of-range truncation used to give one key for all of these.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each distinct value gets its own vertex, and on the second round each value, NaN included,
    // welds with its first copy even though NaN compares unequal to itself.
    const float values[] = {1e30f, -1e30f, 3e38f, inf, -inf, nan, 1e20f};
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    STLParser::WeldTable table;
    for (int round = 0; round < 2; ++round)
        for (float v : values) STLParser::insertVertex(vertices, indices, table, Vector3(v, 0, 0));
    const size_t n = std::size(values);
    ASSERT_EQ(vertices.size(), n);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(indices[i], i);
        EXPECT_EQ(indices[n + i], i) << "identical values weld";
    }
    // Ordinary keys never meet bit-pattern keys.
    STLParser::insertVertex(vertices, indices, table, Vector3(0, 0, 0));
    EXPECT_EQ(vertices.size(), n + 1);
}

TEST(STLParserWeld, HashSumCollidesOnPlaneCorners)
{
    // Every key below lies on x + y + z = 1000: a summing hash gives them all one value.
    STLParser::HashFunc hash;
    std::set<size_t> values, buckets;
    // 64 by 64 keys are spaced 12500000 cells apart; x and y reach 787500000, so z goes far
    // negative, and int64 keeps the sums in range.
    for (int64_t i = 0; i < 64; ++i)
        for (int64_t j = 0; j < 64; ++j) {
            _Vertex3 key;
            key.x = i * 12500000;
            key.y = j * 12500000;
            key.z = 1000 - key.x - key.y;
            size_t h = hash(key);
            values.insert(h);
            buckets.insert(h & 4095);
        }
    // All 4096 hash values must differ, and their low twelve bits must cover more than 2400
    // buckets; random mixing would give about 2589.
    EXPECT_EQ(values.size(), 4096u);
    // A well-mixed hash fills about 63% of 4096 buckets with 4096 keys.
    EXPECT_GT(buckets.size(), 2400u);
}

TEST(STLParserWeld, NumberingFollowsFirstAppearanceThroughTableGrowth)
{
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    STLParser::WeldTable table;
    // 70 by 70 gives 4900 distinct corners, 0.25 apart, far more than one cell, so the first pass
    // welds nothing and the second welds everything. Both passes must give index k to the k-th
    // corner.
    const int n = 70;
    for (int pass = 0; pass < 2; ++pass)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                STLParser::insertVertex(vertices, indices, table,
                                        Vector3(0.25f * i, 0.25f * j, 1.0f));
    ASSERT_EQ(vertices.size(), size_t(n * n));
    ASSERT_EQ(indices.size(), size_t(2 * n * n));
    for (size_t k = 0; k < size_t(n * n); ++k) {
        ASSERT_EQ(indices[k], k);
        ASSERT_EQ(indices[n * n + k], k);
    }
}

// A count no larger than the records that fit is kept, so 1 of 2 loads one triangle. Zero or an
// oversized count is replaced by (size - 84) / 50 and printed as a signed number, so 0xFFFFFFFF
// shows as -1. With 49 extra bytes, (100 + 49) / 50 is still 2.
TEST_F(STLParserTest, BinaryCountIsCorrectedFromTheFileSize)
{
    const std::string two = binarySTL(kSquareTris);
    struct Case {
        const char* name;
        uint32_t count;
        std::string tail;
        size_t triangles;
        const char* message;
    } cases[] = {
        {"exact", 2, "", 2, ""},
        {"fewer than stored", 1, "", 1, ""},
        {"zero", 0, "", 2, "triangle size too large(0), modify it to 2\n"},
        {"too large", 5, "", 2, "triangle size too large(5), modify it to 2\n"},
        {"all ones", 0xFFFFFFFFu, "", 2, "triangle size too large(-1), modify it to 2\n"},
        {"partial record", 0, std::string(49, 'z'), 2,
         "triangle size too large(0), modify it to 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = two + c.tail;
        std::string count;
        putU32(count, c.count);
        // Overwrites the four count bytes right after the 80-byte header.
        bytes.replace(80, 4, count);
        Mesh mesh;
        std::string output;
        ASSERT_EQ(load(mesh, write("count.stl", bytes), &output), 0);
        EXPECT_EQ(output, std::string(c.message));
        EXPECT_EQ(mesh.m_normals.size(), c.triangles);
    }
}

TEST_F(STLParserTest, BinaryFileWithoutRoomForATriangleFails)
{
    const std::string two = binarySTL(kSquareTris);
    // 133 is 84 plus a 49-byte partial record, so none of these sizes holds one full record; the
    // preloaded vertex shows that a failed binary load clears the mesh.
    for (size_t size : {size_t(0), size_t(50), size_t(82), size_t(84), size_t(133)}) {
        SCOPED_TRACE(size);
        Mesh mesh;
        mesh.m_vertices = {Vector3(1, 2, 3)};
        EXPECT_EQ(load(mesh, write("short.stl", two.substr(0, size))), -1);
        EXPECT_TRUE(mesh.m_vertices.empty());
        EXPECT_TRUE(mesh.m_indices.empty());
    }
}

TEST_F(STLParserTest, AsciiLinesAreReadWordByWord)
{
    // "vertex 4 4 4" is 12 bytes, so the padding makes lines of exactly 1023 and 1024 bytes.
    const std::string pad1023 = "vertex 4 4 4" + std::string(1023 - 12, ' ');
    const std::string pad1024 = "vertex 5 5 5" + std::string(1024 - 12, ' ');
    // Keywords match in any case, separated by spaces or tabs, and words after the three numbers
    // are ignored. An endsolid with a name reads on; one with four words stops. A line that starts
    // with a zero byte is skipped, and the s suffix keeps that byte in the literal. The 1024-byte
    // line is dropped and a last line without a newline is still read.
    struct Case {
        const char* name;
        std::string body;
        std::vector<Vector3> vertices;
    } cases[] = {
        {"tabs, case and extra words",
         "solid\nfacet\n\tVERTEX 1 2 3 junk\n  Vertex\t4 5 6\nvertex 7 8 10\n",
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}},
        {"endsolid with a name goes on", "solid\nfacet\nvertex 1 0 0\nendsolid a\nsolid b\n"
                                         "vertex 0 1 0\nvertex 0 0 1\n",
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"endsolid of four words stops", "solid\nfacet\nvertex 1 0 0\nvertex 0 1 0\n"
                                         "vertex 0 0 1\nendsolid a b c\nvertex 2 2 2\n"
                                         "vertex 3 3 3\nvertex 4 4 4\n",
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"1023 bytes kept, 1024 ignored", "solid\nfacet\n" + pad1024 + "\nvertex 1 0 0\n" +
                                              pad1023 + "\nvertex 0 0 1",
         {{1, 0, 0}, {4, 4, 4}, {0, 0, 1}}},
        {"text ends at a zero byte", "solid\nfacet\nvertex 1 1 1\n\0vertex 9 9 9\n"
                                     "vertex 2 2 2\nvertex 3 3 4\n"s,
         {{1, 1, 1}, {2, 2, 2}, {3, 3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        ASSERT_EQ(load(mesh, write("words.stl", c.body)), 0);
        EXPECT_EQ(mesh.m_vertices, c.vertices);
        EXPECT_EQ(mesh.m_indices, (std::vector<uint32_t>{0, 1, 2}));
    }
}

// A file whose faces all lack an area (2 GB of zeros, say) holds no surface:
// it is refused after one streaming pass, before any of it is kept. A single
// face with an area anywhere makes it a mesh again.
TEST_F(STLParserTest, AFileOfFlatFacesAloneIsNoMesh)
{
    // The line face has three collinear corners, so like the all-zero face it spans no area.
    const Tri flat{Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0)};
    const Tri line{Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 3, 3)};
    const Tri proper = kSquareTris[0];
    std::vector<Tri> flats(30000, flat);
    flats[7] = line;
    std::vector<Tri> lastProper = flats;
    lastProper.back() = proper;
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        size_t triangles;
    } cases[] = {
        {"zeros behind a header", std::string(84 + 50 * 200000, '\0'), -1, 0},
        {"flat and straight faces", binarySTL(flats), -1, 0},
        {"one proper face at the very end", binarySTL(lastProper), 0, 30000},
        {"text of flat faces", asciiSTL({flat, line, flat}), -1, 0},
        {"text with one proper face", asciiSTL({flat, line, proper}), 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        ProgressRecorder rec;
        std::string output;
        // A progress recorder is passed so that a refused file can be shown to have reported no
        // step.
        EXPECT_EQ(load(mesh, write("flat.stl", c.bytes), &output, &ProgressRecorder::record, &rec), c.result);
        EXPECT_EQ(mesh.m_normals.size(), c.triangles);
        if (c.result != 0) {
            // Refused before the mesh was sized or a step reported.
            EXPECT_EQ(mesh.m_vertices.capacity(), 0u);
            EXPECT_EQ(mesh.m_indices.capacity(), 0u);
            EXPECT_TRUE(rec.values.empty());
            EXPECT_NE(output.find("no face of the file spans an area\n"), std::string::npos) << output;
        }
    }
}

// A face whose area lies only in a difference the welding of corners removes is flat
// once kept: refused as well, so that nothing loads that saves as a file this reader
// refuses.
TEST_F(STLParserTest, FacesFlatOnceTheirCornersAreWeldedAreNoMesh)
{
    // The tiny y falls in the weld cell around zero, so the third corner merges with the first and
    // the kept face has no area.
    const Tri welded{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1.17549435e-38f, 0)};
    Mesh mesh;
    std::string output;
    EXPECT_EQ(load(mesh, write("welded.stl", binarySTL({welded})), &output, nullptr, nullptr), -1);
    EXPECT_TRUE(mesh.m_indices.empty());
    EXPECT_NE(output.find("no face of the file spans an area\n"), std::string::npos) << output;
    // Beside a proper face it loads.
    EXPECT_EQ(load(mesh, write("welded2.stl", binarySTL({welded, kSquareTris[0]})), &output, nullptr, nullptr), 0);
    EXPECT_EQ(mesh.m_normals.size(), 2u);
}

TEST_F(STLParserTest, AsciiWithoutFacetsOrCornersFails)
{
    // No body completes a triangle, so the load returns -1, clears the preloaded mesh and, unlike
    // the flat-face refusal, prints nothing.
    const char* bodies[] = {
        "solid\nfacet normal 0 0 1\nendfacet\nendsolid\n",
        "solid\n  facet normal 0 0 1\n",
        "solid\nfacet\nvertex 1 2 3\nvertex 4 5 6\n",
        "solid\nfacet\nvertex 1 2 3\n",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        Mesh mesh;
        mesh.m_vertices = {Vector3(1, 2, 3)};
        mesh.m_indices = {0, 0, 0};
        std::string output;
        EXPECT_EQ(load(mesh, write("empty.stl", body), &output), -1);
        EXPECT_TRUE(mesh.m_vertices.empty());
        EXPECT_TRUE(mesh.m_indices.empty());
        EXPECT_EQ(output, "");
    }
}

TEST_F(STLParserTest, IncompleteTrailingTriangleBreaksMeshInvariant)
{
    // The head holds one full triangle. Each tail adds one or two corners that never complete a
    // second one, and those corners leave no index and no new vertex behind.
    const std::string head = "solid\nfacet\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n";
    struct Case {
        const char* name;
        std::string tail;
    } cases[] = {
        {"one new corner", "vertex 5 5 5\n"},
        {"new corners", "vertex 5 5 5\nvertex 6 6 6\n"},
        {"known corner then new", "vertex 0 0 0\nvertex 6 6 6\n"},
        {"known corners", "vertex 1 0 0\nvertex 0 1 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        ASSERT_EQ(load(mesh, write("partial.stl", head + c.tail)), 0);
        EXPECT_EQ(mesh.m_indices, (std::vector<uint32_t>{0, 1, 2}));
        EXPECT_EQ(mesh.m_vertices, (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
        EXPECT_EQ(mesh.m_normals.size(), 1u);
    }
}

TEST_F(STLParserTest, LinesAcrossReadBlocksAreJoined)
{
    // Vertex lines padded to lengths around the 1,023-byte limit, with overlong decoys,
    // run over several read blocks so that lines of each kind straddle block borders.
    std::string body = "solid\n";
    std::vector<Tri> expected;
    // There are 1500 facets. Vertex lines are padded to 1000 to 1023 bytes, within the limit, and
    // each decoy is 1024 to 4023 bytes, which must be ignored.
    for (int k = 0; k < 1500; ++k) {
        Tri t = {Vector3(float(k), 0, 0), Vector3(float(k), 1, 0), Vector3(float(k), 0, 1)};
        expected.push_back(t);
        body += "facet normal 0 0 0\nouter loop\n";
        for (int i = 0; i < 3; ++i) {
            std::string line = "vertex " + std::to_string(k) + " " + std::to_string(int(t[i].y)) +
                               " " + std::to_string(int(t[i].z));
            // (k * 7 + i) % 24 spreads the padded lengths: k = 0, i = 0 gives 1000 and k = 3, i =
            // 2 gives 1023.
            line.resize(std::max<size_t>(line.size(), 1000 + (k * 7 + i) % 24), ' ');
            body += line + "\n";
        }
        std::string decoy = "vertex 7 7 7";
        decoy.resize(1024 + (k * 131) % 3000, ' ');
        body += decoy + "\nendloop\nendfacet\n";
    }
    Mesh mesh;
    // Makes sure the body really exceeds 3 MiB before the load runs.
    ASSERT_GT(body.size(), size_t(3) << 20);
    ASSERT_EQ(load(mesh, write("blocks.stl", body)), 0);
    EXPECT_EQ(trianglesOf(mesh), expected);
}

TEST_F(STLParserTest, SaveThenLoadGivesTheSameTriangles)
{
    // Large enough for several write and read blocks in both encodings.
    auto grid = gridMesh(110);
    const std::vector<Tri> expected = trianglesOf(*grid);
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "ascii");
        const std::string file = path(binary ? "round-b.stl" : "round-a.stl");
        // A MeshList entry pairs a mesh with its placement matrix; identity keeps the coordinates
        // unchanged.
        ASSERT_EQ(save(file, {{grid, Matrix4::identity}}, binary), 0);
        STLParser parser(nullptr);
        EXPECT_EQ(parser.isBinary(file), binary);
        Mesh mesh;
        ASSERT_EQ(load(mesh, file), 0);
        // No two grid corners share a weld cell, so welding on load recovers exactly the saved
        // vertex count.
        EXPECT_EQ(mesh.m_vertices.size(), grid->m_vertices.size());
        const std::vector<Tri> got = trianglesOf(mesh);
        ASSERT_EQ(got.size(), expected.size());
        // Binary is bit-exact; the text reader's single-precision digit sums may be off by
        // an ulp.
        const float tolerance = binary ? 0.0f : 1e-5f;
        for (size_t i = 0; i < got.size(); ++i)
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a)
                    ASSERT_NEAR(got[i][k][a], expected[i][k][a], tolerance) << i;
    }
}

TEST_F(STLParserTest, BinaryLayoutIsHeaderCountAndRecords)
{
    auto one = std::make_shared<Mesh>();
    one->m_vertices = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    one->m_indices = {0, 1, 2};
    const std::string file = path("layout.stl");
    // The null entry writes nothing, so the file holds 1 + 18 records: 84 + 50 * 19 = 1034 bytes.
    ASSERT_EQ(save(file, {{one, Matrix4::translation(Vector3(1, 2, 3))}, {nullptr, Matrix4()},
                          {gridMesh(3), Matrix4::identity}},
                   true),
              0);
    const std::string bytes = readAll(file);
    ASSERT_EQ(bytes.size(), 84u + 50u * (1 + 18));
    const std::string prefix = "quillon stl export: ";
    EXPECT_EQ(bytes.compare(0, prefix.size(), prefix), 0);
    // After the fixed prefix come 17 characters with a space at 8 and colons at 11 and 14; the
    // rest of the header is zero.
    const std::string stamp = bytes.substr(prefix.size(), 17);
    EXPECT_EQ(stamp.size(), 17u);
    EXPECT_EQ(stamp[8], ' ');
    EXPECT_EQ(stamp[11], ':');
    EXPECT_EQ(stamp[14], ':');
    EXPECT_EQ(bytes.substr(prefix.size() + 17, 80 - prefix.size() - 17),
              std::string(80 - prefix.size() - 17, '\0'));
    EXPECT_EQ(getU32(bytes, 80), 19u);
    // The record holds normal (0,0,1) and then the corners moved by (1,2,3): (1,2,3), (3,2,3) and
    // (1,4,3).
    const float record[12] = {0, 0, 1, 1, 2, 3, 3, 2, 3, 1, 4, 3};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(getF32(bytes, 84 + 4 * i), record[i]) << i;
    EXPECT_EQ(bytes.substr(84 + 48, 2), std::string(2, '\0'));
}

TEST_F(STLParserTest, AsciiLayoutIsByteExact)
{
    auto one = std::make_shared<Mesh>();
    // Corner order chosen so that no product in the cross product is a negative zero.
    one->m_vertices = {{12.345678f, 0, 0}, {0, 0.00001f, 0}, {0, 0, 0}};
    one->m_indices = {0, 1, 2};
    const std::string file = path("layout.stl");
    ASSERT_EQ(save(file, {{one, Matrix4::translation(Vector3(0, 0, -3))}}, false), 0);
    // Six significant digits turn 12.345678 into 12.3457 and 0.00001 into 1e-05; the translation
    // puts every z at -3.
    EXPECT_EQ(readAll(file), "solid Quillon_EXPORT_STL\n"
                               "  facet normal 0 0 1\n"
                               "    outer loop\n"
                               "      vertex 12.3457 0 -3\n"
                               "      vertex 0 1e-05 -3\n"
                               "      vertex 0 0 -3\n"
                               "    endloop\n"
                               "  endfacet\n"
                               "endsolid Quillon_EXPORT_STL\n");
}

TEST_F(STLParserTest, AsciiNumbersUseTheStreamDefaultFormat)
{
    // Each value becomes the first corner's x; the expected line is printed with the same default
    // ostream format, for example 1234567 as 1.23457e+06.
    const float values[] = {0.5f, -3.0f, 1e-5f, 0.1f, 123456.7f, 1234567.0f, 1e10f, -2.5f,
                            3.4028235e38f, 1.1754944e-38f, 0.000123456789f, 99999.95f};
    auto mesh = std::make_shared<Mesh>();
    for (float v : values) {
        uint32_t base = static_cast<uint32_t>(mesh->m_vertices.size());
        mesh->m_vertices.insert(mesh->m_vertices.end(), {{v, 1, 2}, {0, v, 0}, {0, 0, v}});
        mesh->m_indices.insert(mesh->m_indices.end(), {base, base + 1, base + 2});
    }
    const std::string file = path("numbers.stl");
    ASSERT_EQ(save(file, {{mesh, Matrix4::identity}}, false), 0);
    std::istringstream in(readAll(file));
    std::string line;
    size_t k = 0;
    while (std::getline(in, line)) {
        if (line.rfind("      vertex ", 0) != 0) continue;
        // Only the first corner of each triangle: value, 1, 2.
        if (k % 3 == 0) {
            std::ostringstream expected;
            expected << "      vertex " << values[k / 3] << " 1 2";
            EXPECT_EQ(line, expected.str());
        }
        ++k;
    }
    // Every vertex line is counted: three per value, 36 in all.
    EXPECT_EQ(k, 3 * std::size(values));
}

TEST_F(STLParserTest, MirroringPlacementSwapsSecondAndThirdCorner)
{
    auto one = std::make_shared<Mesh>();
    one->m_vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    one->m_indices = {0, 1, 2};
    const std::string file = path("mirror.stl");
    // Scaling x by -1 reverses the winding; the writer swaps the second and third corners, so the
    // normal stays +z. One record gives 84 + 50 = 134 bytes.
    ASSERT_EQ(save(file, {{one, Matrix4::scaling(Vector3(-1, 1, 1))}}, true), 0);
    const std::string bytes = readAll(file);
    ASSERT_EQ(bytes.size(), 134u);
    // Still facing +z; corners (0,0,0), (0,1,0), (-1,0,0).
    const float record[12] = {0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(getF32(bytes, 84 + 4 * i), record[i]) << i;
}

TEST_F(STLParserTest, NothingIsWrittenForAnEmptyListOrAWrongName)
{
    std::string output;
    // An empty list succeeds without creating a file, while a wrong extension fails with a message
    // and creates none.
    EXPECT_EQ(save(path("empty.stl"), {}, true, &output), 0);
    EXPECT_FALSE(fs::exists(path("empty.stl")));
    EXPECT_EQ(output, "");

    auto grid = gridMesh(1);
    EXPECT_EQ(save(path("part.obj"), {{grid, Matrix4::identity}}, false, &output), -1);
    EXPECT_FALSE(fs::exists(path("part.obj")));
    EXPECT_EQ(output, "File (" + path("part.obj") + ") Is Not STL!\n");

    // The name is fine but the folder does not exist.
    EXPECT_EQ(save(path("no/such/dir.stl"), {{grid, Matrix4::identity}}, true), -1);
}

TEST_F(STLParserTest, StlExtensionIsRequired)
{
    struct Case {
        std::string path;
        bool stl;
    } cases[] = {
        {"a.stl", true}, {"A.STL", true}, {"b.Stl", true}, {".stl", true},
        {"a.stlx", false}, {"a_stl", false}, {"stl", false}, {"", false},
    };
    STLParser parser(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        captureLog();
        bool result = true;
        EXPECT_NO_THROW(result = parser.isSTLFile(c.path));
        const std::string output = capturedLog();
        EXPECT_EQ(result, c.stl);
        EXPECT_EQ(output, c.stl ? "" : "File (" + c.path + ") Is Not STL!\n");
    }
}

TEST_F(STLParserTest, ShortPathThrowsOutOfRange)
{
    // A path of fewer than four characters is simply not an STL path.
    Mesh mesh;
    mesh.m_vertices = {Vector3(1, 2, 3)};
    std::string output;
    // Unlike a short binary file, a rejected name returns -1 before the mesh is cleared, so its
    // vertex remains.
    EXPECT_EQ(load(mesh, "ab", &output), -1);
    EXPECT_EQ(output, "File (ab) Is Not STL!\n");
    EXPECT_EQ(mesh.m_vertices.size(), 1u);
}

TEST_F(STLParserTest, UnreadableFileLeavesTheMeshUntouched)
{
    Mesh mesh;
    mesh.m_vertices = {Vector3(1, 2, 3)};
    std::string output;
    // A file that cannot be opened fails silently and leaves the mesh as it was.
    EXPECT_EQ(load(mesh, path("missing.stl"), &output), -1);
    EXPECT_EQ(mesh.m_vertices.size(), 1u);
    EXPECT_EQ(output, "");
}

TEST_F(STLParserTest, WritesToAFullDiskFail)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Opening succeeds, every write fails for lack of space.
    fs::create_symlink("/dev/full", path("full.stl"));
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "ascii");
        EXPECT_EQ(save(path("full.stl"), {{gridMesh(2), Matrix4::identity}}, binary), -1);
    }
}

TEST_F(STLParserTest, ProgressGrowsToOneHundred)
{
    auto grid = gridMesh(25); // 1,250 triangles
    const std::string binFile = path("p-b.stl"), asciiFile = path("p-a.stl");
    // Operations 0 and 1 save binary and ASCII, and 2 and 3 load those same files, so the order of
    // the loop matters.
    for (int op = 0; op < 4; ++op) {
        SCOPED_TRACE(op);
        ProgressRecorder log;
        int result;
        Mesh mesh;
        if (op < 2)
            result = save(op == 0 ? binFile : asciiFile, {{grid, Matrix4::identity}}, op == 0,
                          nullptr, &ProgressRecorder::record, &log);
        else
            result = load(mesh, op == 2 ? binFile : asciiFile, nullptr, &ProgressRecorder::record,
                          &log);
        ASSERT_EQ(result, 0);
        ASSERT_GE(log.values.size(), 2u);
        // Every value but the last must rise; the last may repeat, but must be exactly 100. The
        // first must be at least 1.
        for (size_t i = 1; i + 1 < log.values.size(); ++i)
            EXPECT_GT(log.values[i], log.values[i - 1]);
        EXPECT_GE(log.values.front(), 1);
        EXPECT_EQ(log.values.back(), 100);
        for (void* user : log.users) EXPECT_EQ(user, &log);
    }
}

TEST(STLParserNormals, OnePerWholeTriangleAndZeroWhenDegenerate)
{
    const std::vector<Vector3> vertices = {{0, 0, 0}, {0, 3, 0}, {0, 0, 3}, {5, 5, 5}};
    std::vector<Vector3> normals(9, Vector3(7, 7, 7));
    // The seven indices form triangles (0,1,2) and (0,3,3) and a trailing 1, which is ignored; the
    // nine preset normals are replaced by exactly two.
    STLParser::generateNormals(normals, vertices, {0, 1, 2, 0, 3, 3, 1});
    ASSERT_EQ(normals.size(), 2u);
    // Edges (0,3,0) and (0,0,3) cross to (9,0,0), which normalizes to (1,0,0). The second triangle
    // repeats a corner, so it gets the zero vector.
    EXPECT_EQ(normals[0], Vector3(1, 0, 0));
    EXPECT_EQ(normals[1], Vector3(0, 0, 0));
}
