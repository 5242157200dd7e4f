/*
 * Tests MeshLoader's file-level behaviour on files in a per-test temporary folder. It checks which
 * reader or writer an extension picks, round trips through every mesh format and SLC, and that
 * failed or oversized saves leave the old file and its link and permissions alone. It also checks
 * that bad coordinates are refused with the line and reason logged and kept in lastLoadError, and
 * that folders and FIFOs are refused before any open. Each case calls captureLog before the loader
 * and capturedLog after it, so the test can check the messages and they do not spill into the test
 * output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FileSizeLimit.h"
#include "LoadError.h"
#include "Math.h"
#include "MeshLoader.h"
#include "MeshTestUtil.h"
#include "MeshUtils.h"
#include "ReplaceFile.h"
#include "TempDirTest.h"
#include "LogCapture.h"

using namespace zqmesh;
using testutil::PlacedMeshes;
using testutil::ProgressRecorder;

namespace {

// A tetrahedron with outward faces, spanning (0,0,0)..(2,3,4).
std::shared_ptr<Mesh> tetrahedron()
{
    // Four triangles, each wound so its normal points away from the opposite corner.
    auto mesh = std::make_shared<Mesh>("tetra");
    mesh->m_vertices = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4}};
    mesh->m_indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

// One triangle as a binary STL, written byte by byte.
std::string binaryStl()
{
    // Binary STL layout: an 80-byte header, a 32-bit triangle count, then per triangle 12 floats
    // (normal, then three corners) and a 2-byte attribute, 50 bytes in all.
    std::string bytes(80, '\0');
    const uint32_t count = 1;
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    // Corners (1,1,0), (4,1,0) and (1,5,2) give the box (1,1,0)..(4,5,2) that the loading test
    // expects.
    const float record[12] = {0, 0, 1, 1, 1, 0, 4, 1, 0, 1, 5, 2};
    bytes.append(reinterpret_cast<const char*>(record), sizeof(record));
    bytes.append(2, '\0');
    return bytes;
}

// The same triangle as binaryStl, with 1-based OBJ face indices.
const char kObj[] = "v 1 1 0\nv 4 1 0\nv 1 5 2\nf 1 2 3\n";

class MeshLoaderTest : public TempDirTest {};

void expectBox(const AABB& box, const Vector3& min, const Vector3& max)
{
    EXPECT_FLOAT_EQ(box.min.x, min.x);
    EXPECT_FLOAT_EQ(box.min.y, min.y);
    EXPECT_FLOAT_EQ(box.min.z, min.z);
    EXPECT_FLOAT_EQ(box.max.x, max.x);
    EXPECT_FLOAT_EQ(box.max.y, max.y);
    EXPECT_FLOAT_EQ(box.max.z, max.z);
}

} // namespace

TEST_F(MeshLoaderTest, LoadPicksParserByExtension)
{
    struct Case {
        const char* name;
        std::string content;
        bool loads;
        // An empty string requires no log output at all. Otherwise the log must start with this
        // text.
        const char* output; // what must be logged, or "" for silence
    };
    // The reader is chosen by the last extension in any letter case, not by the content. An STL
    // under ".bak" or with no extension is refused, and OBJ text named ".3mf" is refused. A name
    // that is only ".obj" still loads.
    const Case cases[] = {
        {"Model.STL", binaryStl(), true, ""},
        {"model.stl", binaryStl(), true, ""},
        {"model.stl.bak", binaryStl(), false, ""},
        {"model", binaryStl(), false, ""},
        {"model.Obj", kObj, true, ""},
        {".obj", kObj, true, ""},
        {"model.3mf", kObj, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.content);
        captureLog();
        std::shared_ptr<Mesh> mesh = MeshLoader::loadMesh(file, nullptr, nullptr);
        const std::string out = capturedLog();
        if (*c.output) {
            // rfind with position 0 can only match at the start, so this is a starts-with test.
            EXPECT_EQ(out.rfind(c.output, 0), 0u) << out;
        } else {
            EXPECT_EQ(out, "");
        }
        ASSERT_EQ(mesh != nullptr, c.loads);
        if (!mesh) continue;
        // The mesh is named with the full path it was loaded from.
        EXPECT_EQ(mesh->m_name, file);
        EXPECT_EQ(mesh->m_vertices.size(), 3u);
        EXPECT_EQ(mesh->m_indices.size(), 3u);
        EXPECT_EQ(mesh->m_normals.size(), 1u);
        expectBox(mesh->m_aabb, Vector3(1, 1, 0), Vector3(4, 5, 2));
    }
}

TEST_F(MeshLoaderTest, SaveDispatchesAndLoadsBack)
{
    // Two copies of the tetrahedron, the second moved, so the writers get the placements.
    const PlacedMeshes meshes = {{tetrahedron(), Matrix4::identity},
                             {tetrahedron(), Matrix4::translation(Vector3(10, 0, -1))}};
    struct Case {
        const char* name;
        bool binary;
        std::string prefix; // first bytes of the format chosen
    };
    // The binary flag only matters for ".stl": lower case with true writes binary, and upper case
    // with false writes ASCII. OBJ is text even when binary is true.
    const Case cases[] = {
        {"out.stl", true, "quillon stl export: "},
        {"out.STL", false, "solid Quillon_EXPORT_STL\n"},
        {"out.obj", true, "# solid Quillon export OBJ\n"},
        {"out.zqm", false, std::string("#Corventhal100\0\0", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        captureLog();
        EXPECT_EQ(MeshLoader::saveMesh(file, meshes, c.binary, nullptr, nullptr), 0);
        std::shared_ptr<Mesh> back = MeshLoader::loadMesh(file, nullptr, nullptr);
        capturedLog();

        const std::string bytes = readAll(file);
        EXPECT_EQ(bytes.compare(0, c.prefix.size(), c.prefix), 0);
        if (std::string(c.name) == "out.stl") {
            // 84 bytes of header and count plus 8 records of 50 bytes: 484 bytes.
            EXPECT_EQ(bytes.size(), 84u + 50 * 8);
        }

        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_name, file);
        // 8 triangles come back, and the box includes the translation, so the placements are
        // applied to the written coordinates.
        EXPECT_EQ(back->m_normals.size(), 8u);
        EXPECT_EQ(back->m_indices.size(), 24u);
        expectBox(back->m_aabb, Vector3(0, 0, -1), Vector3(12, 3, 4));
        // Removing each file keeps the folder listing of later tests free of earlier output.
        std::filesystem::remove(file);
    }
}


std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(MeshLoaderTest, ASaveThatCannotFinishLeavesTheOldFileAsItWas)
{
    PlacedMeshes meshes;
    for (int i = 0; i < 200; ++i)
        meshes.emplace_back(tetrahedron(), Matrix4::translation(Vector3(3.0f * float(i), 0, 0)));
    auto slc = std::make_shared<slc_data_t>();
    slc->layerThickness = 0.1f;
    for (int i = 0; i < 400; ++i)
        slc->layers.push_back({{{0, 0}, {1, 0}, {1, 1}, {0, 0}}});
    struct Case {
        const char* name;
        bool binary;
    };
    const Case cases[] = {{"out.stl", true}, {"out.STL", false}, {"out.obj", true}, {"out.zqm", true},
                          {"out.slc", true}};
    const std::string old = "the old file\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, old);
        const bool isSlc = MeshUtils::getFileExt(file) == "slc";
        const auto save = [&]() {
            return isSlc ? MeshLoader::saveSlcModel(slc, file, Matrix4::identity, nullptr, nullptr)
                         : MeshLoader::saveMesh(file, meshes, c.binary, nullptr, nullptr);
        };
        resetReplaceError();
        int result = 0;
        int error = 0;
        {
            // The limit lives only in this block, so the second save below runs without it. errno
            // is read at once, before anything else can overwrite it.
            FileSizeLimit limit(4096);
            result = save();
            error = errno;
        }
        // The save fails with EFBIG both in errno and in the recorded replace error.
        EXPECT_EQ(result, -1);
        EXPECT_EQ(error, EFBIG);
        EXPECT_EQ(lastReplaceError(), EFBIG);
        // The old contents are intact, and the folder holds only the target file, so no partial or
        // temporary file is left behind.
        EXPECT_EQ(readAll(file), old);
        EXPECT_EQ(namesIn(path("")), std::vector<std::string>{c.name});

        // Without the limit the same save replaces the file whole.
        EXPECT_EQ(save(), 0);
        EXPECT_GT(readAll(file).size(), 4096u);
        EXPECT_EQ(namesIn(path("")), std::vector<std::string>{c.name});
        std::filesystem::remove(file);
    }
}

TEST_F(MeshLoaderTest, AReplacedFileKeepsItsPermissionsAndItsLink)
{
    // The target is made 0640, and a symlink to it is the path given to the save.
    const std::string real = write("real.stl", "old");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    std::filesystem::create_symlink(real, path("link.stl"));
    ASSERT_EQ(MeshLoader::saveMesh(path("link.stl"), {{tetrahedron(), Matrix4::identity}}, true, nullptr, nullptr),
              0);
    // The link is still a link, the bytes went to its target (84 + 50 * 4 = 284 for one
    // tetrahedron), the target kept mode 0640, and no other file appeared.
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.stl")));
    EXPECT_EQ(readAll(real).size(), 84u + 50 * 4);
    struct stat st;
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(path("")), (std::vector<std::string>{"link.stl", "real.stl"}));
}

TEST_F(MeshLoaderTest, UnknownSaveExtensionPrintsWithoutLineFeed)
{
    const std::string file = path("model.3mf");
    captureLog();
    EXPECT_EQ(MeshLoader::saveMesh(file, {{tetrahedron(), Matrix4::identity}}, true, nullptr,
                                   nullptr),
              -1);
    // This message has no trailing newline, unlike the SLC messages checked at the end of the
    // file.
    EXPECT_EQ(capturedLog(), "File(" + file + ") Is Not STL/OBJ File!");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(MeshLoaderTest, NothingToSaveWritesNothing)
{
    const std::string file = path("empty.stl");
    captureLog();
    // Both an empty placement list and an empty path return 0 without logging or creating
    // anything.
    EXPECT_EQ(MeshLoader::saveMesh(file, {}, true, nullptr, nullptr), 0);
    EXPECT_EQ(MeshLoader::saveMesh("", {{tetrahedron(), Matrix4::identity}}, true, nullptr,
                                   nullptr),
              0);
    EXPECT_EQ(capturedLog(), "");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(MeshLoaderTest, FailedParseGivesNull)
{
    // Garbage text under each mesh extension, and a file that does not exist, all give a null
    // mesh.
    const std::string names[] = {"broken.stl", "broken.obj", "broken.zqm", "missing.stl"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string file =
            name == "missing.stl" ? path(name) : write(name, "not a mesh at all\n");
        captureLog();
        EXPECT_EQ(MeshLoader::loadMesh(file, nullptr, nullptr), nullptr);
        capturedLog();
    }
}

// Paths no longer than an extension must be refused, never end in an exception.
TEST_F(MeshLoaderTest, ShortPathsDoNotThrow)
{
    // Covers the empty path, a bare dot, names without extension and names that are only an
    // extension, for both mesh and SLC loading.
    const char* paths[] = {"", ".", "a", "stl", "a.", ".stl", ".zqm", ".obj"};
    for (const char* p : paths) {
        SCOPED_TRACE(p);
        captureLog();
        std::shared_ptr<Mesh> mesh;
        EXPECT_NO_THROW(mesh = MeshLoader::loadMesh(p, nullptr, nullptr));
        std::shared_ptr<slc_data_t> slc;
        EXPECT_NO_THROW(slc = MeshLoader::loadSlcModel(p, nullptr, nullptr));
        capturedLog();
        EXPECT_EQ(mesh, nullptr);
        EXPECT_EQ(slc, nullptr);
    }
}

// One triangle whose third corner has x = `x`, written as the reader of `ext` expects:
// "stl" binary, "astl" ASCII STL, "obj", "zqm". Text forms write `text` for x.
std::string triangleFile(const std::string& ext, float x, const std::string& text)
{
    // Corners (0,0,0), (1,0,0) and (x,1,0). Only the binary forms use x itself, so NaN and
    // infinities can be written exactly.
    const float corners[9] = {0, 0, 0, 1, 0, 0, x, 1, 0};
    std::string bytes;
    if (ext == "stl") {
        bytes.assign(80, '\0');
        const uint32_t count = 1;
        bytes.append(reinterpret_cast<const char*>(&count), 4);
        // A zero normal is written; the loader's own normals are what the tests look at.
        bytes.append(12, '\0');
        bytes.append(reinterpret_cast<const char*>(corners), sizeof(corners));
        bytes.append(2, '\0');
    } else if (ext == "astl") {
        bytes = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex " + text +
                " 1 0\nendloop\nendfacet\nendsolid t\n";
    } else if (ext == "obj") {
        bytes = "v 0 0 0\nv 1 0 0\nv " + text + " 1 0\nf 1 2 3\n";
    } else {
        // A 16-byte header of "zqm" and 13 zero bytes, then two counts of 3, the nine corner
        // floats and three indices.
        bytes = std::string("zqm") + std::string(13, '\0');
        const uint32_t counts[2] = {3, 3};
        const uint32_t indices[3] = {0, 1, 2};
        bytes.append(reinterpret_cast<const char*>(counts), sizeof(counts));
        bytes.append(reinterpret_cast<const char*>(corners), sizeof(corners));
        bytes.append(reinterpret_cast<const char*>(indices), sizeof(indices));
    }
    return bytes;
}

TEST_F(MeshLoaderTest, CoordinatesThatAreNoNumbersOrBeyondAKilometreAreRefused)
{
    // Random bytes read as a binary STL give floats up to 3e38, infinities and NaN; a box
    // over them is infinite, and the geometry code overflows far sooner. (Text that no float
    // holds is refused earlier, naming its line: see the test below.)
    struct Case {
        const char* ext;
        float x;
        const char* text;
        bool loads;
    } cases[] = {
        {"stl", NAN, "", false},         {"stl", INFINITY, "", false},  {"stl", -INFINITY, "", false},
        {"stl", 3e38f, "", false},       {"stl", -2e6f, "", false},     {"stl", 999999.0f, "", true},
        {"zqm", NAN, "", false},         {"zqm", INFINITY, "", false},  {"zqm", 3e38f, "", false},
        {"zqm", -999999.0f, "", true},   {"astl", 0, "3e38", false},    {"astl", 0, "-2e6", false},
        {"astl", 0, "999999", true},     {"obj", 0, "-2e6", false},     {"obj", 0, "3e38", false},
        {"obj", 0, "-999999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ext) + " " + std::to_string(c.x) + " " + c.text);
        // "astl" only selects the text writer; the file still ends in ".stl", and the STL reader
        // tells text from binary by its content.
        const std::string ext = std::string(c.ext) == "astl" ? "stl" : c.ext;
        const std::string file = write("t." + ext, triangleFile(c.ext, c.x, c.text));
        captureLog();
        const std::shared_ptr<Mesh> mesh = MeshLoader::loadMesh(file, nullptr, nullptr);
        const std::string out = capturedLog();
        EXPECT_EQ(mesh != nullptr, c.loads) << out;
        if (!c.loads) {
            // A refusal must log this message with the file path in it.
            EXPECT_NE(out.find("Invalid coordinates in (" + file + ")"), std::string::npos) << out;
        }
    }
}

// One triangle as ASCII STL ("stl") or OBJ: corners (0,0,0), (1,0,0) and a third whose line
// carries `third` as written after the keyword; `before` goes ahead of the corners (after the
// "facet" line, by which the STL reader tells text from binary).
std::string textTriangle(const std::string& ext, const std::string& third,
                         const std::string& before = "")
{
    // `before` goes after the facet line, so the file is still taken as ASCII STL.
    if (ext == "stl")
        return "solid t\nfacet normal 0 0 1\n" + before +
               "outer loop\nvertex 0 0 0\nvertex 1 0 0\nvertex " + third +
               "\nendloop\nendfacet\nendsolid t\n";
    return before + "v 0 0 0\nv 1 0 0\nv " + third + "\nf 1 2 3\n";
}

// The line of the third corner in textTriangle's file without `before`.
int thirdCornerLine(const std::string& ext)
{
    // The STL third vertex follows "solid", "facet", "outer loop" and two vertex lines; OBJ has
    // only two lines before it.
    return ext == "stl" ? 6 : 3;
}

// Blank, carriage-return and overlong lines ahead of the triangle: each counts as a line.
const std::string kThreeOddLines = "\n \r\n" + std::string(2000, 'x') + "\n";

TEST_F(MeshLoaderTest, CoordinateThatIsNoFiniteFloatRefusesTheFileNamingItsLine)
{
    // `reason` is the text after "line <n>: ". `oddLinesFirst` puts kThreeOddLines ahead of the
    // corners.
    struct Case {
        const char* third;
        const char* reason; // after "line <n>: "
        bool oddLinesFirst;
    } cases[] = {
        {"20 20 nan", "'nan' is not a number", false},
        {"inf 1 0", "'inf' is not a number", false},
        {"-inf 1 0", "'-inf' is not a number", false},
        {"abc 1 0", "'abc' is not a number", false},
        {"3.14abc 1 0", "'3.14abc' is not a number", false},
        {"1 0 0x10", "'0x10' is not a number", false},
        {"1,5 1 0", "'1,5' is not a number", false},
        {"1e 1 0", "'1e' is not a number", false},
        {". 1 0", "'.' is not a number", false},
        {"- 1 0", "'-' is not a number", false},
        {"1 nan 0", "'nan' is not a number", true},
        // A long word is cut: the reason stays one line of a message box.
        {"1 0 0123456789012345678901234567890123456789x",
         "'0123456789012345678901234567890123456789...' is not a number", false},
        // Wider than a float, or an exponent the number reader would wrap (to -56, +56 and 0).
        {"1e39 1 0", "'1e39' is out of range", false},
        {"1e200 1 0", "'1e200' is out of range", false},
        {"1e-200 1 0", "'1e-200' is out of range", false},
        {"5e-256 1 0", "'5e-256' is out of range", false},
        // A corner short of a coordinate would shift every later corner.
        {"1 0", "a vertex needs three coordinates", false},
        {"", "a vertex needs three coordinates", false},
        {"1\t0", "a vertex needs three coordinates", true},
    };
    for (const std::string ext : {"stl", "obj"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(ext + " '" + c.third + "'");
            const std::string before = c.oddLinesFirst ? kThreeOddLines : "";
            const std::string file = write("t." + ext, textTriangle(ext, c.third, before));
            // The odd lines are an empty line, a space ending in CR-LF, and 2000 x's. Each counts
            // as one line, so the third corner moves down by 3.
            const int line = thirdCornerLine(ext) + (c.oddLinesFirst ? 3 : 0);
            const std::string reason = "line " + std::to_string(line) + ": " + c.reason;
            // Reset so a reason left by the previous case cannot match.
            resetLoadError();
            captureLog();
            const bool loaded = MeshLoader::loadMesh(file, nullptr, nullptr) != nullptr;
            const std::string out = capturedLog();
            EXPECT_FALSE(loaded);
            // The reason is logged as its own line ending in a newline, and the same text without
            // the newline is kept as the last load error.
            EXPECT_NE(out.find(reason + "\n"), std::string::npos) << out;
            // Kept for the window and the tools to show.
            EXPECT_EQ(lastLoadError(), reason);
        }
    }
}

// Numbers that read before the check read the very same floats: the check looks at the whole
// word, the value is still the number reader's own (single-precision digits, so "9.87654321"
// is 9.87654209).
TEST_F(MeshLoaderTest, CoordinatesThatAreNumbersReadAsTheNumberReaderReadsThem)
{
    struct Case {
        const char* third;
        std::array<const char*, 3> numbers;
    } cases[] = {
        {"-12.5e2 1 0", {"-12.5e2", "1", "0"}},
        {"+.5 +1. -0", {"+.5", "+1.", "-0"}},
        {"1e-3 2E-1 1e+2", {"1e-3", "2E-1", "1e+2"}},
        {"9.87654321 0.1 999999", {"9.87654321", "0.1", "999999"}},
        {"1e-50 1 1e-128", {"1e-50", "1", "1e-128"}},
        {" \t7 \t 1\t0 \r", {"7", "1", "0"}},
        {"1\t2\t3", {"1", "2", "3"}},
        {"4 5 6 junk 1e", {"4", "5", "6"}},
    };
    for (const std::string ext : {"stl", "obj"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(ext + " '" + c.third + "'");
            const std::string file = write("t." + ext, textTriangle(ext, c.third));
            captureLog();
            const std::shared_ptr<Mesh> mesh = MeshLoader::loadMesh(file, nullptr, nullptr);
            const std::string out = capturedLog();
            ASSERT_NE(mesh, nullptr) << out;
            ASSERT_EQ(mesh->m_vertices.size(), 3u);
            const Vector3& v = mesh->m_vertices[2];
            // Each accepted word must give exactly the float Math::atof gives for it. Words after
            // the third, such as "junk 1e", are ignored, and surrounding tabs, spaces and a CR are
            // skipped.
            EXPECT_EQ((std::array<float, 3>{v.x, v.y, v.z}),
                      (std::array<float, 3>{Math::atof(c.numbers[0]), Math::atof(c.numbers[1]),
                                            Math::atof(c.numbers[2])}));
        }
    }
}

// A folder would read as a file of absurd size and a FIFO would block in the open: both are
// refused before anything is opened. After 3 s the guard thread keeps unblocking a reader
// stuck on the FIFO, so a failing run ends.
TEST_F(MeshLoaderTest, FoldersAndFifosAreRefusedAtOnce)
{
    for (const char* ext : {"stl", "obj", "zqm", "slc"}) {
        for (bool fifo : {false, true}) {
            const std::string file = path(std::string(fifo ? "pipe." : "folder.") + ext);
            SCOPED_TRACE(file);
            if (fifo)
                ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            else
                std::filesystem::create_directory(file);
            std::atomic<bool> done{false};
            // The guard paces in 10 ms steps. After 300 steps (about 3 s) on the FIFO case, it
            // keeps briefly opening the write end, which lets a reader blocked in open return so a
            // failing run still ends.
            std::thread guard([&] {
                for (int i = 0; !done; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // pacing
                    if (fifo && i >= 300) {  // a writer that comes and goes ends every blocked open
                        // With O_NONBLOCK the write-side open fails at once when no reader is
                        // waiting, so the guard itself never blocks.
                        const int fd = open(file.c_str(), O_WRONLY | O_NONBLOCK);
                        if (fd >= 0)
                            close(fd);
                    }
                }
            });
            const auto start = std::chrono::steady_clock::now();
            captureLog();
            bool loaded = false;
            std::string escaped;
            // Exceptions are caught here so the thread is always joined below. Leaving the scope
            // with a joinable std::thread would end the process.
            try {
                loaded = std::string(ext) == "slc" ? MeshLoader::loadSlcModel(file, nullptr, nullptr) != nullptr
                                                   : MeshLoader::loadMesh(file, nullptr, nullptr) != nullptr;
            } catch (const std::exception& e) {
                escaped = e.what();
            }
            const std::string out = capturedLog();
            const auto took = std::chrono::steady_clock::now() - start;
            // Set before the join; the guard loop checks it every 10 ms.
            done = true;
            guard.join();
            EXPECT_EQ(escaped, "");
            EXPECT_FALSE(loaded);
            // Under a second, well before the guard's 3 s, shows the refusal came before any
            // blocking open.
            EXPECT_LT(took, std::chrono::seconds(1));
            // Both folders and FIFOs give the same "not a regular file" message, for all four
            // extensions.
            EXPECT_NE(out.find("Cannot open (" + file + "): not a regular file"), std::string::npos) << out;
        }
    }
}

TEST_F(MeshLoaderTest, ProgressAndUserDataReachTheParser)
{
    const std::string file = write("model.stl", binaryStl());
    ProgressRecorder rec;
    captureLog();
    // ProgressRecorder::record keeps each value and user pointer, so the test can see what the
    // parser reported.
    ASSERT_NE(MeshLoader::loadMesh(file, &ProgressRecorder::record, &rec), nullptr);
    capturedLog();
    ASSERT_FALSE(rec.values.empty());
    // The last reported value is 100, and every call carried the user pointer passed to loadMesh.
    EXPECT_EQ(rec.values.back(), 100);
    for (void* u : rec.users) EXPECT_EQ(u, &rec);
}

TEST_F(MeshLoaderTest, SlcModelRoundTrip)
{
    auto data = std::make_shared<slc_data_t>();
    data->minZ = 0.2f;
    data->layerThickness = 0.1f;
    data->layers = {{{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}, {{{2, 2}, {3, 2}, {3, 3}, {2, 2}}}};
    const std::string file = path("slices.SLC");
    // The save applies this translation: minZ 0.2 becomes 1.2, and the point (3,2) of the second
    // layer becomes (8,8).
    const Matrix4 m = Matrix4::translation(Vector3(5, 6, 1));

    ProgressRecorder rec;
    captureLog();
    ASSERT_EQ(MeshLoader::saveSlcModel(data, file, m, &ProgressRecorder::record, &rec), 0);
    std::shared_ptr<slc_data_t> back = MeshLoader::loadSlcModel(file, nullptr, nullptr);
    EXPECT_EQ(capturedLog(), "");
    // With two layers, the save reports exactly 50 and then 100, and the round trip logs nothing.
    EXPECT_EQ(rec.values, (std::vector<int>{50, 100}));

    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->minZ, 1.2f);
    EXPECT_FLOAT_EQ(back->layerThickness, 0.1f);
    ASSERT_EQ(back->layers.size(), 2u);
    ASSERT_EQ(back->layers[1].size(), 1u);
    ASSERT_EQ(back->layers[1][0].size(), 4u);
    EXPECT_EQ(back->layers[1][0][1], Vector2(8, 8));
}

TEST_F(MeshLoaderTest, SlcExtensionAndFailureMessages)
{
    // The extension is checked before the content, so a ".txt" file is refused whatever it holds.
    const std::string text = write("slices.txt", "-SLCVER 2.0");
    captureLog();
    EXPECT_EQ(MeshLoader::loadSlcModel(text, nullptr, nullptr), nullptr);
    EXPECT_EQ(capturedLog(), "Unsupport slc file ext (txt)\n");

    auto data = std::make_shared<slc_data_t>();
    const std::string stl = path("slices.stl");
    captureLog();
    // Saving SLC data under ".stl" is refused with -1 and creates no file.
    EXPECT_EQ(MeshLoader::saveSlcModel(data, stl, Matrix4::identity, nullptr, nullptr), -1);
    EXPECT_EQ(capturedLog(), "Unsupport slc file ext (stl)\n");
    EXPECT_FALSE(std::filesystem::exists(stl));

    // A file with the right extension but content the SLC reader rejects gives only the generic
    // failure message.
    const std::string bad = write("bad.slc", "-SLCVER 9.9\r\n\x1a");
    captureLog();
    EXPECT_EQ(MeshLoader::loadSlcModel(bad, nullptr, nullptr), nullptr);
    EXPECT_EQ(capturedLog(), "load slc model fail!\n");
}

// Not on the folder fixture: the dying child runs the fixture's set-up again and never its
// tear-down, which left a folder behind at every run. It dies before the path is touched.
TEST(MeshLoaderDeathTest, SaveSlcModelRefusesNullData)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const std::string never = (std::filesystem::temp_directory_path() / "never-written.slc").string();
    // The process must die with output containing "slcData" when the data pointer is null.
    EXPECT_DEATH(MeshLoader::saveSlcModel(nullptr, never, Matrix4::identity, nullptr, nullptr),
                 "slcData");
    EXPECT_FALSE(std::filesystem::exists(never));
}
