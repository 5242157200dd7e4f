/*
 * Tests for ObjParser covering extension checks, parsing of vertex and face lines, rejection of
 * face indices outside the vertex list with a summary message, failure when nothing can be built,
 * skipping of overlong lines, large multi-block input, progress reporting, the exact text written
 * by saveMesh, a save-and-load round trip, and write failures on a full device. The ObjParserTest
 * fixture, derived from TempDirTest, writes the input text to a temporary file and captures
 * whatever the parser prints during loadMesh. Meshes for saving are given as PlacedMeshes, each
 * mesh paired with the matrix applied when writing.
 */
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MeshTestUtil.h"
#include "ObjParser.h"
#include "TempDirTest.h"
#include "LogCapture.h"

using namespace zqmesh;
using namespace testutil;
namespace fs = std::filesystem;

namespace {

class ObjParserTest : public TempDirTest {
protected:
    // Loads `text` as an OBJ file; the printed output goes to `output`.
    int load(const std::string& text, Mesh& mesh, std::string* output = nullptr) const
    {
        std::string file = write("in.obj", text);
        ObjParser parser(nullptr);
        captureLog();
        int rc = parser.loadMesh(file, mesh, nullptr);
        std::string printed = capturedLog();
        if (output) *output = printed;
        return rc;
    }
};

} // namespace

// The type comes from the text after the last dot and is compared case-insensitively. Dots in
// directory names do not count, and a path with no extension gets a message without the
// parenthesised part.
TEST_F(ObjParserTest, FileTypeByLastExtension)
{
    struct Case {
        const char* path;
        bool accepted;
        const char* message;
    } cases[] = {
        {"a/model.Obj", true, ""},
        {"a/model.OBJ", true, ""},
        {"a.stl/model.obj", true, ""},
        {"a/model", false, "ObjParser: Unsupport File Type!\n"},
        {"", false, "ObjParser: Unsupport File Type!\n"},
        {"a/model.ob", false, "ObjParser: Unsupport File Type (ob)!\n"},
        {"a/model.objx", false, "ObjParser: Unsupport File Type (objx)!\n"},
        {"a/model.obj.Stl", false, "ObjParser: Unsupport File Type (Stl)!\n"},
    };
    ObjParser parser(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        captureLog();
        EXPECT_EQ(parser.checkFileType(c.path), c.accepted);
        EXPECT_EQ(capturedLog(), c.message);
    }
}

TEST_F(ObjParserTest, WrongExtensionOrMissingFileFails)
{
    ObjParser parser(nullptr);
    Mesh mesh;
    PlacedMeshes meshes{
        {makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}), Matrix4::identity}};

    captureLog();
    // A wrong extension is rejected before any file is created, as the exists check below
    // confirms.
    EXPECT_EQ(parser.saveMesh(path("out.stl"), meshes, nullptr), -1);
    EXPECT_EQ(parser.loadMesh(write("in.objx", "v 0 0 0\n"), mesh, nullptr), -1);
    EXPECT_EQ(capturedLog(),
              "ObjParser: Unsupport File Type (stl)!\nObjParser: Unsupport File Type (objx)!\n");
    EXPECT_FALSE(fs::exists(path("out.stl")));

    // A file that cannot be opened fails without a message.
    captureLog();
    EXPECT_EQ(parser.loadMesh(path("missing.obj"), mesh, nullptr), -1);
    EXPECT_EQ(parser.saveMesh(path("no/such/dir/out.obj"), meshes, nullptr), -1);
    EXPECT_EQ(capturedLog(), "");
    // A failed load leaves the target mesh without vertices.
    EXPECT_TRUE(mesh.m_vertices.empty());
}

TEST_F(ObjParserTest, VertexLines)
{
    // The base holds a valid face, so every load succeeds and only the vertex list differs between
    // cases.
    const std::string base = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    struct Case {
        const char* line;
        bool adds;
        // The keyword is case-insensitive but must start the line and be followed by a space; a
        // tab right after it or leading blanks reject the line. Extra coordinates are ignored, a
        // trailing carriage return is accepted, and tabs may separate the numbers.
        std::array<float, 3> vertex;
    } cases[] = {
        {"v 1 2 3", true, {1, 2, 3}},
        {"V 1 2 3", true, {1, 2, 3}},
        {"v 1 2 3 4", true, {1, 2, 3}},
        {"v  -1.5e1   2.25 +3", true, {-15, 2.25f, 3}},
        {"v 1 2 3\r", true, {1, 2, 3}},
        {"v 1\t2\t3", true, {1, 2, 3}},
        {"v\t1 2 3", false, {}},
        {"  v 1 2 3", false, {}},
        {"\tv 1 2 3", false, {}},
        {"vn 0 0 1", false, {}},
        {"vt 0.5 0.5", false, {}},
        {"# v 1 2 3", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Mesh mesh;
        ASSERT_EQ(load(base + c.line + "\n", mesh), 0);
        std::vector<std::array<float, 3>> expected = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        if (c.adds) expected.push_back(c.vertex);
        EXPECT_EQ(xyz(mesh.m_vertices), expected);
    }
}

TEST_F(ObjParserTest, FaceLines)
{
    // The base has no face, so a line that yields no triangle makes the load return -1.
    const std::string base = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    struct Case {
        const char* line;
        std::vector<uint32_t> indices;
    } cases[] = {
        {"f 1 2 3", {0, 1, 2}},
        {"F 1 2 3", {0, 1, 2}},
        {"f 1 2 3 4", {0, 1, 2, 0, 2, 3}},
        {"f 1 2 3 4 5", {0, 1, 2, 0, 2, 3}},
        {"f 1 2 3 0", {0, 1, 2}},
        {"f 1 2 3 \r", {0, 1, 2}},
        {"f 1/1/1 2/2/2 3/3/3", {0, 1, 2}},
        {"f 4//2 1//2 2//2", {3, 0, 1}},
        {"f 1/7 3/8 4/9", {0, 2, 3}},
        {"f 1\t2\t\t3", {0, 1, 2}},
        {"f 1 2", {}},
        {"f\t1 2 3", {}},
        {"  f 1 2 3", {}},
        {"fo 1 2 3", {}},
        {"# f 1 2 3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Mesh mesh;
        std::string printed;
        EXPECT_EQ(load(base + c.line + "\n", mesh, &printed), c.indices.empty() ? -1 : 0);
        EXPECT_EQ(mesh.m_indices, c.indices);
        EXPECT_EQ(printed, "");
        if (!c.indices.empty()) {
            // One normal is stored per triangle. Counter-clockwise corners in the xy plane give
            // +z.
            ASSERT_EQ(mesh.m_normals.size(), c.indices.size() / 3);
            EXPECT_EQ(xyz({mesh.m_normals[0]}), xyz({{0, 0, 1}}));
        }
    }
}

// Without the check, such indices were stored as they came (0 - 1 and negative values wrapped
// to huge unsigned numbers) and the normal pass read far outside the vertex list.
TEST_F(ObjParserTest, FaceIndexOutsideVertexListWrapsToHugeIndex)
{
    const std::string quad = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint32_t> indices;
        int droppedFaces;
        int firstDroppedLine;
    } cases[] = {
        {"index 0", quad + "f 0 1 2\n", {}, 1, 5},
        {"past the end", quad + "f 1 2 5\n", {}, 1, 5},
        {"fourth past the end drops the quad", quad + "f 1 2 3 9\n", {}, 1, 5},
        {"wraps to 0 in 32 bits", quad + "f 4294967297 2 3\n", {}, 1, 5},
        {"negative before the first vertex", quad + "f -5 1 2\n", {}, 1, 5},
        {"negative from the end", quad + "f -1 -2 -3\n", {3, 2, 1}, 0, 0},
        {"negative fourth", quad + "f 1 2 3 -1\n", {0, 1, 2, 0, 2, 3}, 0, 0},
        {"negative counts only vertices read so far",
         "v 0 0 0\nv 1 0 0\nf -1 -2 -3\nv 0 1 0\n", {}, 1, 3},
        {"negative after the vertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", {0, 1, 2}, 0, 0},
        {"forward reference kept", "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n", {0, 1, 2}, 0, 0},
        {"bad faces dropped, good kept in order",
         quad + "f 1 2 3\nf 1 2 7\nf 0 2 3\nf 1 3 4\n", {0, 1, 2, 0, 2, 3}, 2, 6},
        {"forward reference never defined",
         "v 0 0 0\nv 1 0 0\nf 1 2 3\nf 2 3 5 4\nf 1 2 3 4\nv 0 1 0\nv 1 1 0\n",
         {0, 1, 2, 0, 1, 2, 0, 2, 3}, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        std::string printed;
        EXPECT_EQ(load(c.text, mesh, &printed), c.indices.empty() ? -1 : 0);
        EXPECT_EQ(mesh.m_indices, c.indices);
        std::string expected;
        if (c.droppedFaces)
            expected = "ObjParser: " + std::to_string(c.droppedFaces) +
                       " face(s) dropped, vertex index outside the vertex list (first at line " +
                       std::to_string(c.firstDroppedLine) + ")\n";
        EXPECT_EQ(printed, expected);
        // Normals stay in step with the triangles that remain after dropping.
        EXPECT_EQ(mesh.m_normals.size(), c.indices.size() / 3);
    }
}

TEST_F(ObjParserTest, NothingToBuildFails)
{
    // Input with no faces, or faces with no vertices, fails and produces no normals.
    const char* cases[] = {
        "",
        "# comment only\n",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\n",
        "f 1 2 3\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Mesh mesh;
        EXPECT_EQ(load(text, mesh), -1);
        EXPECT_TRUE(mesh.m_normals.empty());
    }
}

TEST_F(ObjParserTest, OverlongLinesSkippedAndLastLineWithoutFeedRead)
{
    // Each line is padded with blanks to the given length before its newline. The 1023-character
    // line is read, while the 1024- and 2000-character lines are skipped whole. The final face
    // line, which has no line feed, is still parsed.
    auto padded = [](std::string line, size_t length) {
        line.resize(length, ' ');
        return line + "\n";
    };
    const std::string text = "v 0 0 0\n" + padded("v 9 9 9", 2000) + padded("v 1 0 0", 1023) +
                             padded("v 8 8 8", 1024) + "v 0 1 0\nf 1 2 3";
    Mesh mesh;
    ASSERT_EQ(load(text, mesh), 0);
    EXPECT_EQ(xyz(mesh.m_vertices),
              (std::vector<std::array<float, 3>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(mesh.m_indices, (std::vector<uint32_t>{0, 1, 2}));
}

// Several megabytes, so that lines of every kind straddle the reader's block boundaries.
TEST_F(ObjParserTest, LargeFileWithOverlongLinesEverywhere)
{
    std::string text;
    std::vector<std::array<float, 3>> expected;
    std::vector<uint32_t> expectedIndices;
    // Every 97th vertex is preceded by an overlong comment, and every 101st vertex line is padded
    // to the longest accepted length. After each third vertex, a face with slash suffixes refers
    // to 1-based i-1..i+1, which is 0-based i-2..i.
    for (int i = 0; i < 200000; ++i) {
        if (i % 97 == 0) text += "#" + std::string(1024 + (i * 7) % 2000, 'x') + "\n";
        std::string line = "v " + std::to_string(i) + " 0.5 -" + std::to_string(i % 1000);
        if (i % 101 == 0) line.resize(1023, ' ');
        text += line + "\n";
        expected.push_back({float(i), 0.5f, -float(i % 1000)});
        if (i >= 2 && i % 3 == 2) {
            text += "f " + std::to_string(i - 1) + "/1 " + std::to_string(i) + "/2 " +
                    std::to_string(i + 1) + "/3\n";
            expectedIndices.insert(expectedIndices.end(), {uint32_t(i - 2), uint32_t(i - 1),
                                                           uint32_t(i)});
        }
    }
    Mesh mesh;
    ASSERT_EQ(load(text, mesh), 0);
    EXPECT_EQ(xyz(mesh.m_vertices), expected);
    EXPECT_EQ(mesh.m_indices, expectedIndices);
    EXPECT_EQ(mesh.m_normals.size(), expectedIndices.size() / 3);
}

TEST_F(ObjParserTest, LoadProgressGrowsToHundred)
{
    std::string text;
    // 300 vertices and 100 triangles over consecutive vertex triples.
    for (int i = 0; i < 300; ++i) text += "v " + std::to_string(i) + " 0 0\n";
    for (int i = 1; i + 2 <= 300; i += 3)
        text += "f " + std::to_string(i) + " " + std::to_string(i + 1) + " " +
                std::to_string(i + 2) + "\n";
    std::string file = write("p.obj", text);

    ProgressRecorder log;
    ObjParser parser(&log);
    Mesh mesh;
    ASSERT_EQ(parser.loadMesh(file, mesh, &ProgressRecorder::record), 0);
    // Growing whole percentages, then the closing 100 (which may repeat the last one).
    ASSERT_GT(log.values.size(), 50u);
    for (size_t i = 1; i + 1 < log.values.size(); ++i)
        EXPECT_GT(log.values[i], log.values[i - 1]);
    EXPECT_GT(log.values.front(), 0);
    EXPECT_EQ(log.values.back(), 100);
}

TEST_F(ObjParserTest, WrittenText)
{
    auto triangle = [] { return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}); };
    // Output is fixed header, vertex and facet markers around "v" lines, and faces as 1-based "a//
    // b// c// " with a trailing space. Vertices are written already transformed. A mirroring
    // matrix swaps the second and third indices so the winding is kept. Each further mesh offsets
    // its indices by the vertices written before it. Numbers use six significant digits. An empty
    // list still writes all markers.
    const std::string head = "# solid Quillon export OBJ\n\n# begin vertex\n";
    const std::string mid = "# end vertex\n# begin facet\n";
    const std::string tail = "# end facet\n";
    struct Case {
        const char* name;
        PlacedMeshes meshes;
        std::string text;
    } cases[] = {
        {"identity", {{triangle(), Matrix4::identity}},
         head + "v 0 0 0\nv 1 0 0\nv 0 1 0\n" + mid + "f 1// 2// 3// \n" + tail},
        {"mirrored x swaps the winding", {{triangle(), Matrix4::scaling({-1, 1, 1})}},
         head + "v 0 0 0\nv -1 0 0\nv 0 1 0\n" + mid + "f 1// 3// 2// \n" + tail},
        {"second mesh continues the numbering",
         {{triangle(), Matrix4::identity}, {triangle(), Matrix4::translation({2, 0, 0})}},
         head + "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 2 0 0\nv 3 0 0\nv 2 1 0\n" + mid +
             "f 1// 2// 3// \nf 4// 5// 6// \n" + tail},
        {"six significant digits",
         {{makeMesh({{1234567.0f, 0.0001f, 1e-5f}, {-2.5f, 100000.0f, 0.333333333f}}, {}),
           Matrix4::identity}},
         head + "v 1.23457e+06 0.0001 1e-05\nv -2.5 100000 0.333333\n" + mid + tail},
        {"nothing to write", {}, head + mid + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjParser parser(nullptr);
        ASSERT_EQ(parser.saveMesh(path("out.obj"), c.meshes, nullptr), 0);
        EXPECT_EQ(readAll(path("out.obj")), c.text);
    }
}

TEST_F(ObjParserTest, SavedMeshLoadsBack)
{
    auto mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
    PlacedMeshes meshes{{mesh, Matrix4::translation({0.5f, -2, 3})},
                        {mesh, Matrix4::scaling({1, 1, -1})}};
    ObjParser parser(nullptr);
    ASSERT_EQ(parser.saveMesh(path("rt.obj"), meshes, nullptr), 0);
    Mesh back;
    ASSERT_EQ(parser.loadMesh(path("rt.obj"), back, nullptr), 0);
    EXPECT_EQ(xyz(back.m_vertices),
              (std::vector<std::array<float, 3>>{{0.5f, -2, 3}, {1.5f, -2, 3}, {1.5f, -1, 3},
                                                 {0.5f, -1, 3}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0},
                                                 {0, 1, 0}}));
    // The second copy starts at index 4, and its mirroring by z = -1 swaps its triangles to
    // (4,6,5) and (4,7,6).
    EXPECT_EQ(back.m_indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6}));
    // The mirrored copy still faces outward: its normals point down like the mirror image.
    ASSERT_EQ(back.m_normals.size(), 4u);
    // Normal 2 belongs to the first triangle of the mirrored copy and points to -z.
    EXPECT_EQ(xyz({back.m_normals[0], back.m_normals[2]}), xyz({{0, 0, 1}, {0, 0, -1}}));
}

// Without the checks the writer returned 0 although nothing reached the disk.
TEST_F(ObjParserTest, WriteToAFullDiskFails)
{
    // /dev/full opens normally but every write fails for lack of space. The link's .obj name
    // passes the extension check.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_symlink("/dev/full", path("full.obj"));
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    // This mesh is large enough that failures arise during writing, not only when the file is
    // closed.
    for (uint32_t i = 0; i < 100000; ++i) {
        vertices.push_back({float(i), 1, 2});
        if (i >= 2) indices.insert(indices.end(), {i - 2, i - 1, i});
    }
    struct Case {
        const char* name;
        PlacedMeshes meshes;
    } cases[] = {
        // fits the stream buffer: the failure only shows when the file is closed
        {"small", {{makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}), Matrix4::identity}}},
        {"large", {{makeMesh(vertices, indices), Matrix4::identity}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjParser parser(nullptr);
        captureLog();
        // Both sizes must return -1 and print the failure message naming the path.
        EXPECT_EQ(parser.saveMesh(path("full.obj"), c.meshes, nullptr), -1);
        EXPECT_EQ(capturedLog(),
                  "ObjParser: Fail to write file (" + path("full.obj") + ")!\n");
    }
}
