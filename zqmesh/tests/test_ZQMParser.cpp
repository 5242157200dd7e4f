/*
 * Tests the ZQM reader and writer against byte images built here: a 16-byte signature block, a
 * vertex count and an index count of 32 bits each, three floats per vertex, then the indices.
 * Saving joins placed meshes into one list: each vertex is transformed by its matrix, indices are
 * offset by the vertices written before them, and two corners of every triangle swap under a
 * mirroring matrix. Loading fills one Mesh and derives one normal per triangle. TempDirTest
 * supplies the paths, and the captured log ties each refusal to an exact message.
 */
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MeshTestUtil.h"
#include "TempDirTest.h"
#include "ZQMParser.h"
#include "LogCapture.h"

using namespace zqmesh;
using namespace testutil;
namespace fs = std::filesystem;

namespace {

typedef std::vector<uint8_t> Bytes;

// The signature is copied over 16 zero bytes, so it must not exceed 16 characters; with the two
// counts the header is 24 bytes.
Bytes header(uint32_t vertexCount, uint32_t indexCount, const char* signature = "#Corventhal100")
{
    Bytes out(16, 0);
    std::memcpy(out.data(), signature, std::strlen(signature));
    putU32(out, vertexCount);
    putU32(out, indexCount);
    return out;
}

// Vertices come first, three floats each, then the indices; a well-formed file needs the header's
// counts to match these lengths.
Bytes body(const std::vector<std::array<float, 3>>& vertices, const std::vector<uint32_t>& indices)
{
    Bytes out;
    for (const auto& v : vertices)
        for (float f : v) putF32(out, f);
    for (uint32_t i : indices) putU32(out, i);
    return out;
}

// The left operand is taken by value, so concatenations chain without changing their arguments.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ZQMParserTest : public TempDirTest {};

} // namespace

// Acceptance is a case-insensitive suffix test on the whole path: ".zqm" alone passes, while a
// trailing "x", a missing dot or ".zqm" on a directory fails. Only refusals write to the log.
TEST_F(ZQMParserTest, ExtensionTest)
{
    struct Case {
        const char* path;
        bool accepted;
    } cases[] = {
        {"a/b.zqm", true}, {"a/b.ZQM", true}, {"a/b.Zqm", true}, {".zqm", true},
        {"a/b.zq", false}, {"a/b.zqmx", false}, {"a/bzqm", false}, {"a.zqm/b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        captureLog();
        EXPECT_EQ(ZQMParser::isValidFile(c.path), c.accepted);
        EXPECT_EQ(capturedLog(),
                  c.accepted ? "" : std::string("File (") + c.path + ") Is Not ZQM!\n");
    }
}

// The substring step used to throw std::out_of_range for paths shorter than ".zqm".
TEST_F(ZQMParserTest, ShortPathThrowsOutOfRange)
{
    // All three paths are shorter than ".zqm". load and save each repeat the extension check, so
    // the refusal appears three times, the last two followed by "Not valid zqm file", and both
    // calls return -1.
    for (const char* p : {"", "q", "zqm"}) {
        SCOPED_TRACE(p);
        ZQMParser parser;
        Mesh mesh;
        captureLog();
        EXPECT_FALSE(ZQMParser::isValidFile(p));
        EXPECT_EQ(parser.load(mesh, p, nullptr, nullptr), -1);
        EXPECT_EQ(parser.save(p, {}, nullptr, nullptr), -1);
        const std::string refused = std::string("File (") + p + ") Is Not ZQM!\n";
        EXPECT_EQ(capturedLog(),
                  refused + refused + "Not valid zqm file\n" + refused + "Not valid zqm file\n");
    }
}

// The extension check runs before any file is opened: the bad extension logs a refusal, while a
// missing directory or file reaches the open step and logs "Fail to open".
TEST_F(ZQMParserTest, RefusedPathsWriteNothing)
{
    ZQMParser parser;
    Mesh mesh;
    PlacedMeshes meshes{
        {makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}), Matrix4::identity}};
    captureLog();
    EXPECT_EQ(parser.save(path("out.zqmx"), meshes, nullptr, nullptr), -1);
    EXPECT_EQ(parser.save(path("no/dir/out.zqm"), meshes, nullptr, nullptr), -1);
    EXPECT_EQ(parser.load(mesh, path("missing.zqm"), nullptr, nullptr), -1);
    EXPECT_EQ(capturedLog(),
              "File (" + path("out.zqmx") + ") Is Not ZQM!\nNot valid zqm file\n" +
                  "Fail to open zqm file(" + path("no/dir/out.zqm") + ")\n" +
                  "Fail to open zqm file(" + path("missing.zqm") + ")\n");
    // Refused saves create no file, and the failed load leaves the mesh as empty as it was.
    EXPECT_FALSE(fs::exists(path("out.zqmx")));
    EXPECT_TRUE(mesh.m_vertices.empty());
}

TEST_F(ZQMParserTest, ByteLayoutOfPlacedMeshes)
{
    auto triangle = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    auto square = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 1, 3, 2});
    // Mirrors x (determinant -2), so the second and third index of each triangle swap.
    const Matrix4 place = Matrix4::translation({10, 20, 30}) * Matrix4::scaling({-1, 2, 1});
    PlacedMeshes meshes{{triangle, Matrix4::identity}, {square, place}};

    ZQMParser parser;
    ASSERT_EQ(parser.save(path("two.zqm"), meshes, nullptr, nullptr), 0);
    // Worked bytes: the triangle keeps vertices 0-2. The square is scaled by (-1,2,1) and then
    // moved by (10,20,30), so (1,0,0) becomes (9,20,30) and (0,1,0) becomes (10,22,30). Its
    // indices gain the offset 3 and swap their last two, so 0,1,2 becomes 3,5,4 and 1,3,2 becomes
    // 4,5,6.
    const Bytes expected =
        header(7, 9) + body({{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                             {10, 20, 30}, {9, 20, 30}, {10, 22, 30}, {9, 22, 30}},
                            {0, 1, 2, 3, 5, 4, 4, 5, 6});
    EXPECT_EQ(readBytes(path("two.zqm")), expected);

    // An empty list still writes a full header, with both counts zero.
    ASSERT_EQ(parser.save(path("empty.zqm"), {}, nullptr, nullptr), 0);
    EXPECT_EQ(readBytes(path("empty.zqm")), header(0, 0));
}

TEST_F(ZQMParserTest, LoadReadsHeaderCounts)
{
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"exact", header(4, 6) + body({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                      {0, 1, 2, 1, 3, 2})},
        {"foreign signature", header(4, 6, "something else") +
                                  body({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                       {0, 1, 2, 1, 3, 2})},
        {"trailing bytes", header(4, 6) +
                               body({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                    {0, 1, 2, 1, 3, 2}) + Bytes(5, 0xAB)},
    };
    // The signature is not checked, and bytes after the counted data are ignored. The triangles
    // (0,1,2) and (1,3,2) lie in z = 0 and run counterclockwise, so both normals are (0,0,1).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        // Nine stale vertices show that load replaces the lists rather than appending to them.
        mesh.m_vertices.assign(9, {5, 5, 5});
        ZQMParser parser;
        ASSERT_EQ(parser.load(mesh, write("in.zqm", c.file), nullptr, nullptr), 0);
        EXPECT_EQ(xyz(mesh.m_vertices),
                  (std::vector<std::array<float, 3>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
        EXPECT_EQ(mesh.m_indices, (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
        EXPECT_EQ(xyz(mesh.m_normals), xyz({{0, 0, 1}, {0, 0, 1}}));
    }
}

// Without the checks the reader allocated whatever the header claimed, returned 0 for short
// files with the lists half-filled, and passed indices past the vertex list on to the normals.
TEST_F(ZQMParserTest, HeaderCountsTrustedWithoutCheck)
{
    // The wrapping case: 0x15555556 vertices of 12 bytes need 0x100000008 bytes, which is just 8
    // in 32 bits, so only a wider size shows the file is far too short. The 0x40000000 case would
    // need 12 GiB.
    const std::vector<std::array<float, 3>> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Bytes good = header(3, 3) + body(tri, {0, 1, 2});
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty file", {}},
        {"short header", Bytes(good.begin(), good.begin() + 20)},
        {"one byte short", Bytes(good.begin(), good.end() - 1)},
        {"no vertices", header(0, 3) + body({}, {0, 0, 0})},
        {"no indices", header(3, 0) + body(tri, {})},
        {"index count not a multiple of 3", header(3, 4) + body(tri, {0, 1, 2, 0})},
        {"index equal to the vertex count", header(3, 3) + body(tri, {0, 1, 3})},
        {"huge index", header(3, 3) + body(tri, {0, 0xFFFFFFFFu, 1})},
        {"huge counts", header(0xFFFFFFFFu, 0xFFFFFFFFu) + body(tri, {0, 1, 2})},
        {"huge vertex count", header(0x40000000u, 3) + body(tri, {0, 1, 2})},
        {"counts whose byte size wraps 32 bits", header(0x15555556u, 3) + body(tri, {0, 1, 2})},
    };
    // Every case must fail with one "Damaged" line and leave all three mesh lists untouched, so
    // validation has to finish before the mesh is written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        mesh.m_vertices = {{7, 7, 7}};
        mesh.m_indices = {0, 0, 0};
        mesh.m_normals = {{1, 0, 0}};
        const std::string file = write("bad.zqm", c.file);
        ZQMParser parser;
        captureLog();
        EXPECT_EQ(parser.load(mesh, file, nullptr, nullptr), -1);
        EXPECT_EQ(capturedLog(), "Damaged zqm file(" + file + ")\n");
        EXPECT_EQ(xyz(mesh.m_vertices), xyz({{7, 7, 7}}));
        EXPECT_EQ(mesh.m_indices, (std::vector<uint32_t>{0, 0, 0}));
        EXPECT_EQ(xyz(mesh.m_normals), xyz({{1, 0, 0}}));
    }
}

// More than two chunks of vertices and indices each way, with a mirrored second copy.
TEST_F(ZQMParserTest, LargeMeshRoundTrip)
{
    const uint32_t side = 300;  // 90,000 vertices, 178,802 triangles
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    for (uint32_t j = 0; j < side; ++j)
        for (uint32_t i = 0; i < side; ++i)
            vertices.push_back({0.5f * i, 0.25f * j, 0.01f * (i ^ j)});
    // Each grid cell gives two triangles, (a, a+1, a+side+1) and (a, a+side+1, a+side), both
    // counterclockwise seen from +z.
    for (uint32_t j = 0; j + 1 < side; ++j)
        for (uint32_t i = 0; i + 1 < side; ++i) {
            uint32_t a = j * side + i;
            indices.insert(indices.end(), {a, a + 1, a + side + 1, a, a + side + 1, a + side});
        }
    auto mesh = makeMesh(vertices, indices);
    const Matrix4 mirror = Matrix4::scaling({1, 1, -1});
    PlacedMeshes meshes{{mesh, Matrix4::identity}, {mesh, mirror}};
    ASSERT_GT(vertices.size(), ZQMParser::readWriteSize);

    ZQMParser parser;
    ASSERT_EQ(parser.save(path("big.zqm"), meshes, nullptr, nullptr), 0);
    // The size is 24 header bytes, plus 12 per vertex and 4 per index, counted twice for the two
    // placements.
    EXPECT_EQ(fs::file_size(path("big.zqm")),
              24 + 12 * 2 * vertices.size() + 4 * 2 * indices.size());

    Mesh back;
    ASSERT_EQ(parser.load(back, path("big.zqm"), nullptr, nullptr), 0);
    ASSERT_EQ(back.m_vertices.size(), 2 * vertices.size());
    ASSERT_EQ(back.m_indices.size(), 2 * indices.size());
    ASSERT_EQ(back.m_normals.size(), 2 * indices.size() / 3);
    const uint32_t n = static_cast<uint32_t>(vertices.size());
    // Float equality is exact: the identity copy must store the coordinates unchanged, and the
    // mirrored copy must equal the same matrix product.
    for (size_t k = 0; k < vertices.size(); ++k) {
        ASSERT_EQ(back.m_vertices[k], vertices[k]) << k;
        ASSERT_EQ(back.m_vertices[n + k], mirror * vertices[k]) << k;
    }
    // The mirrored copy's indices carry the offset n = 90,000 and swap their second and third
    // corners; the first copy is stored as given.
    for (size_t t = 0; t < indices.size(); t += 3) {
        ASSERT_EQ(back.m_indices[t], indices[t]) << t;
        ASSERT_EQ(back.m_indices[t + 1], indices[t + 1]) << t;
        ASSERT_EQ(back.m_indices[indices.size() + t], indices[t] + n) << t;
        ASSERT_EQ(back.m_indices[indices.size() + t + 1], indices[t + 2] + n) << t;
        ASSERT_EQ(back.m_indices[indices.size() + t + 2], indices[t + 1] + n) << t;
    }
    // Normals follow the stored winding: the mirrored copy faces the other way in z.
    const size_t half = indices.size() / 3;
    // The first triangle has edges (0.5, 0, 0.01) and (0.5, 0.25, 0), whose cross product has z =
    // 0.125 > 0 before normalising.
    EXPECT_GT(back.m_normals[0].z, 0.0f);
    EXPECT_LT(back.m_normals[half].z, 0.0f);
    EXPECT_FLOAT_EQ(back.m_normals[0].z, -back.m_normals[half].z);
}

TEST_F(ZQMParserTest, ChunkCount)
{
    // readWriteTimes is a ceiling division that gives 0 for 0 items. calcPercent truncates (1 of 3
    // gives 33), returns 0 for a zero total, and still reaches 100 for counts past 32 bits.
    const unsigned long size = ZQMParser::readWriteSize;
    EXPECT_EQ(size % 3, 0u);
    EXPECT_EQ(ZQMParser::readWriteTimes(0), 0u);
    EXPECT_EQ(ZQMParser::readWriteTimes(1), 1u);
    EXPECT_EQ(ZQMParser::readWriteTimes(size), 1u);
    EXPECT_EQ(ZQMParser::readWriteTimes(size + 1), 2u);
    EXPECT_EQ(ZQMParser::calcPercent(1, 3), 33);
    EXPECT_EQ(ZQMParser::calcPercent(5, 0), 0);
    EXPECT_EQ(ZQMParser::calcPercent(6000000000ull, 6000000000ull), 100);
}

TEST_F(ZQMParserTest, ProgressGrowsToHundred)
{
    // One triangle of three distinct points, repeated 100,000 times over 300,000 vertices, gives
    // enough data for several progress reports in each direction.
    std::vector<Vector3> vertices(300000, Vector3(1, 2, 3));
    vertices[1] = {4, 5, 6};
    vertices[2] = {1, 9, 3};
    std::vector<uint32_t> indices;
    for (uint32_t t = 0; t < 100000; ++t) indices.insert(indices.end(), {0, 1, 2});
    PlacedMeshes meshes{{makeMesh(vertices, indices), Matrix4::identity}};

    ProgressRecorder saveLog, loadLog;
    ZQMParser parser;
    ASSERT_EQ(parser.save(path("p.zqm"), meshes, &ProgressRecorder::record, &saveLog), 0);
    Mesh mesh;
    ASSERT_EQ(parser.load(mesh, path("p.zqm"), &ProgressRecorder::record, &loadLog), 0);
    for (const ProgressRecorder* log : {&saveLog, &loadLog}) {
        // Growing whole percentages, then the closing 100 (which may repeat the last one).
        ASSERT_GE(log->values.size(), 3u);
        for (size_t i = 1; i + 1 < log->values.size(); ++i)
            EXPECT_GT(log->values[i], log->values[i - 1]);
        EXPECT_GT(log->values.front(), 0);
        EXPECT_EQ(log->values.back(), 100);
    }
}

// Without the checks the writer returned 0 although nothing reached the disk.
TEST_F(ZQMParserTest, WriteToAFullDiskFails)
{
    // /dev/full accepts the open but fails every write; the symlink carries the .zqm extension, so
    // the save gets past the extension check.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_symlink("/dev/full", path("full.zqm"));
    struct Case {
        const char* name;
        PlacedMeshes meshes;
    } cases[] = {
        // fits the stream buffer: the failure only shows when the file is closed
        {"small", {{makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}), Matrix4::identity}}},
        {"large", {{makeMesh(std::vector<Vector3>(200000), std::vector<uint32_t>(300000, 0)),
                    Matrix4::identity}}},
    };
    // Whether the failure shows while writing or only at close, save must return -1 and log
    // exactly one "Fail to write" line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQMParser parser;
        captureLog();
        EXPECT_EQ(parser.save(path("full.zqm"), c.meshes, nullptr, nullptr), -1);
        EXPECT_EQ(capturedLog(),
                  "Fail to write zqm file(" + path("full.zqm") + ")\n");
    }
}

// The totals used to be summed in 32 bits and wrapped silently. Gigabyte meshes are out of
// reach here, so the accumulation step is tested on its own.
TEST_F(ZQMParserTest, HeaderTotalsWrapPast32Bits)
{
    // addToTotal adds only when the sum still fits in 32 bits; otherwise it returns false and
    // leaves the total untouched. For example, 0xFFFFFFF0 + 0xF = 0xFFFFFFFF fits, but 0xFFFFFFF0
    // + 0x10 = 2^32 does not.
    struct Case {
        uint32_t total;
        uint64_t add;
        bool fits;
        uint32_t result;
    } cases[] = {
        {0, 0xFFFFFFFFull, true, 0xFFFFFFFFu},
        {0xFFFFFFF0u, 0xF, true, 0xFFFFFFFFu},
        {0xFFFFFFF0u, 0x10, false, 0xFFFFFFF0u},
        {1, 0xFFFFFFFFull, false, 1},
        {0, 1ull << 32, false, 0},
        {0, 1ull << 63, false, 0},
        {5, 7, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " + " + std::to_string(c.add));
        uint32_t total = c.total;
        EXPECT_EQ(ZQMParser::addToTotal(total, c.add), c.fits);
        EXPECT_EQ(total, c.result);
    }

    // makeHeader zero-pads the signature to the full 16 bytes and counts the mesh's 3 vertices.
    ZQMHeader h;
    ASSERT_TRUE(ZQMParser::makeHeader(
        h, {{makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0}), Matrix4::identity}}));
    EXPECT_EQ(std::string(h.signature, 16), std::string("#Corventhal100\0\0", 16));
    EXPECT_EQ(h.vertexCount, 3u);
    EXPECT_EQ(h.indexCount, 3u);  // only whole triangles are written
}
