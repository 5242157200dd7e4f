// The 3MF adapter without drawing: lib3mf's manifold test on meshes and the
// writer's results. Reading files back builds mesh models, which needs a GL
// context: see gl_3mfParser.cpp.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "ManifoldCheck.h"
#include "Simple3DObject.h"
#include "TestModels.h"
#include "_3mfParser.h"
#include "base/Mesh.h"
#include "LogCapture.h"

using testutil::tetrahedron;
using zqmesh::Vector3;

namespace {

// Each mesh is paired with the matrix that places it; saveModels takes a list of these.
typedef std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> Pairs;

TEST(ThreeMfParser, InstalledLibraryIsAccepted)
{
    // The installed lib3mf reports its interface as 1.x, never as a single
    // number 60: refusing it would make every entry point fail with 1.
    graph::_3mfParser parser;
    // The log is captured before the call, so the empty string proves checkInterface printed
    // nothing at all.
    captureLog();
    EXPECT_TRUE(parser.checkInterface());
    EXPECT_EQ(capturedLog(), "");
}

// Each case starts the flag at the opposite of the expected verdict, so a call that never writes
// the flag fails the second check.
TEST(ThreeMfParser, ManifoldTestTellsClosedFromBroken)
{
    struct Case {
        const char* name;
        std::shared_ptr<zqmesh::Mesh> mesh;
        bool manifold;
    };
    auto flipped = tetrahedron();
    // Swapping the second and third index of the first triangle reverses only that face's winding,
    // so the surface stays closed but is no longer consistently oriented.
    std::swap(flipped->m_indices[1], flipped->m_indices[2]);
    const Case cases[] = {
        {"closed", tetrahedron(), true},
        {"open", tetrahedron(3), false},
        {"one face flipped", flipped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graph::_3mfParser parser;
        bool manifold = !c.manifold;
        // A return of 0 only says the test ran; the verdict comes back through the flag alone.
        EXPECT_EQ(parser.isManifoldAndOriented(c.mesh, manifold), 0);
        EXPECT_EQ(manifold, c.manifold);
    }
}

TEST(ThreeMfParser, MeshLib3mfWouldRefuseWasCountedSound)
{
    // Each mesh is the closed tetrahedron plus one fault that lib3mf refuses
    // (or, for NaN, accepts and then cannot read back). Handed over unfiltered,
    // the refusal left the flag true and the mesh was never offered for repair.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<uint32_t> extraTriangle;  // appended when not empty
        int vertex;                            // vertex moved to `position`, -1 none
        Vector3 position;
    };
    const Case cases[] = {
        {"repeated index", {0, 1, 1}, -1, Vector3()},
        {"index past the vertices", {0, 1, 4}, -1, Vector3()},
        {"huge coordinate", {}, 3, Vector3(0, 0, 2e9f)},
        {"NaN coordinate", {}, 3, Vector3(0, nan, 10)},
        {"infinite coordinate", {}, 3, Vector3(-inf, 0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = tetrahedron();
        // An empty extraTriangle appends nothing, so the coordinate cases keep the closed set of
        // faces.
        mesh->m_indices.insert(mesh->m_indices.end(), c.extraTriangle.begin(), c.extraTriangle.end());
        if (c.vertex >= 0) mesh->m_vertices[c.vertex] = c.position;
        // Copies are taken before the call so the checks below can prove the call left the mesh
        // untouched.
        const std::vector<Vector3> vertices = mesh->m_vertices;
        const std::vector<uint32_t> indices = mesh->m_indices;

        graph::_3mfParser parser;
        bool manifold = true;
        captureLog();
        parser.isManifoldAndOriented(mesh, manifold);
        // The captured output is discarded; the parser may report the refusal, but only the flag
        // is checked.
        capturedLog();
        EXPECT_FALSE(manifold);
        // The test only looks: the mesh is not repaired behind the caller's back.
        EXPECT_EQ(mesh->m_indices, indices);
        ASSERT_EQ(mesh->m_vertices.size(), vertices.size());
        // The vertices are compared byte by byte because a NaN never compares equal to itself, so
        // an element-wise comparison would fail on the NaN case even when nothing changed.
        EXPECT_EQ(std::memcmp(mesh->m_vertices.data(), vertices.data(), vertices.size() * sizeof(Vector3)), 0);
    }
}

// lib3mf's own verdict on `mesh` (the writer's filter first, then its test).
bool libraryVerdict(const std::shared_ptr<zqmesh::Mesh>& mesh)
{
    graph::_3mfParser parser;
    // The flag starts true, so only a fault found by the parser can clear it; its output is
    // captured and thrown away.
    bool manifold = true;
    captureLog();
    parser.isManifoldAndOriented(mesh, manifold);
    capturedLog();
    return manifold;
}

std::shared_ptr<zqmesh::Mesh> meshOf(std::vector<Vector3> vertices, std::vector<uint32_t> indices)
{
    // The vectors are taken by value and moved in, so callers can pass temporaries or keep their
    // own copies.
    auto mesh = std::make_shared<zqmesh::Mesh>("case");
    mesh->m_vertices = std::move(vertices);
    mesh->m_indices = std::move(indices);
    return mesh;
}

// The error flag is computed natively; it must say what lib3mf says.
TEST(ManifoldVerdict, AgreesWithTheLibraryOnEveryKindOfMesh)
{
    const std::shared_ptr<zqmesh::Mesh> tetra = tetrahedron();
    const std::vector<Vector3> v = tetra->m_vertices;
    const std::vector<uint32_t> closed = tetra->m_indices;
    auto with = [&](std::vector<uint32_t> extra) {
        std::vector<uint32_t> ix = closed;
        ix.insert(ix.end(), extra.begin(), extra.end());
        return ix;
    };
    std::vector<uint32_t> flipped = closed;
    // Indices 4 and 5 are the last two of the second triangle, so only that face is flipped.
    std::swap(flipped[4], flipped[5]);
    std::vector<Vector3> twoBodies = v;
    std::vector<uint32_t> twoBodiesIx = closed;
    // The second body is the same tetrahedron shifted 20 along x; its indices are offset by 4, the
    // first body's vertex count.
    for (const Vector3& p : v) twoBodies.push_back(p + Vector3(20, 0, 0));
    for (uint32_t i : closed) twoBodiesIx.push_back(i + 4);
    std::vector<Vector3> unused = v;
    unused.push_back(Vector3(5, 5, 5));
    std::vector<Vector3> farAway = v;
    farAway.push_back(Vector3(2e9f, 0, 0));  // filtered although no triangle uses it
    // Two tetrahedra sharing the edge 0-1: four triangles on one edge.
    std::vector<Vector3> bowtie = v;
    bowtie.push_back(Vector3(0, -10, 0));
    bowtie.push_back(Vector3(0, 0, -10));
    // The first four triangles repeat the closed tetrahedron; the last four build the second one
    // from corners 0, 1, 4 and 5.
    const std::vector<uint32_t> bowtieIx = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3,
                                            0, 1, 4, 0, 5, 1, 0, 4, 5, 1, 5, 4};
    // A second tetrahedron touching the first at its corner 0 only.
    std::vector<Vector3> pinch = v;
    std::vector<uint32_t> pinchIx = closed;
    // The new corners 4 to 6 are corners 1 to 3 negated, and the index mapping keeps 0 as 0, so
    // only that corner is shared.
    for (int k = 1; k < 4; ++k) pinch.push_back(v[k] * -1.0f);
    for (uint32_t i : closed) pinchIx.push_back(i == 0 ? 0 : i + 3);
    // A fin: a third triangle on the edge 1-2 of the closed tetrahedron.
    std::vector<Vector3> fin = v;
    // The fin's apex becomes vertex 4, which the extra triangle {1, 2, 4} uses.
    fin.push_back(Vector3(10, 10, 5));

    // The cases cover sound solids, orientation faults, non-manifold edges, bad indices, unused
    // vertices and empty input; each must get the same verdict from both checks.
    const struct {
        const char* name;
        std::shared_ptr<zqmesh::Mesh> mesh;
    } cases[] = {
        {"closed", tetra},
        {"cube", zqmesh::Simple3DObject::makeCube(10.0f)},
        {"cylinder", zqmesh::Simple3DObject::makeCylinder(5.0f, 10.0f, 16)},
        {"open", tetrahedron(3)},
        {"one face flipped", meshOf(v, flipped)},
        {"all faces flipped", meshOf(v, {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2})},
        {"edge shared by three faces", meshOf(fin, with({1, 2, 4}))},
        {"edge shared by four faces", meshOf(bowtie, bowtieIx)},
        {"duplicate face", meshOf(v, with({0, 2, 1}))},
        {"face and its reverse", meshOf(v, with({0, 1, 2}))},
        {"degenerate face (repeated index)", meshOf(v, with({0, 1, 1}))},
        {"index past the vertices", meshOf(v, with({0, 1, 7}))},
        {"two bodies", meshOf(twoBodies, twoBodiesIx)},
        {"unused vertex", meshOf(unused, closed)},
        {"unused vertex out of range", meshOf(farAway, closed)},
        {"trailing indices", meshOf(v, with({0, 1}))},
        {"a single triangle", meshOf(v, {0, 1, 2})},
        {"two faces back to back", meshOf(v, {0, 1, 2, 0, 2, 1})},
        {"no triangles", meshOf(v, {})},
        {"no vertices", meshOf({}, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The native check reads the mesh by reference, while libraryVerdict goes through the
        // parser and lib3mf.
        EXPECT_EQ(graph::isManifoldAndOriented(*c.mesh), libraryVerdict(c.mesh));
    }
}

TEST(ManifoldVerdict, AgreesWithTheLibraryOnRandomMeshes)
{
    // A fixed seed makes every run the same, so the round number in a failure message is enough to
    // reproduce it.
    std::mt19937 random(20240611u);
    const std::shared_ptr<zqmesh::Mesh> cube = zqmesh::Simple3DObject::makeCube(10.0f);
    int sound = 0;
    for (int round = 0; round < 600; ++round) {
        std::shared_ptr<zqmesh::Mesh> mesh;
        // Even rounds build random soups; odd rounds edit the closed cube, so sound meshes occur
        // as well.
        if (round % 2 == 0) {
            // A soup: a few vertices, random triangles over them.
            const uint32_t vertices = 3 + random() % 6;
            std::vector<Vector3> v;
            for (uint32_t i = 0; i < vertices; ++i)
                v.push_back(Vector3(float(random() % 10), float(random() % 10), float(random() % 10)));
            std::vector<uint32_t> ix;
            // n is 1 to 10 triangles, giving 3n indices; repeated indices within a triangle can
            // occur.
            for (uint32_t t = 0, n = 1 + random() % 10; t < 3 * n; ++t) ix.push_back(random() % vertices);
            mesh = meshOf(v, ix);
        } else {
            // The closed cube with a few faces dropped, flipped or repeated.
            mesh = meshOf(cube->m_vertices, cube->m_indices);
            std::vector<uint32_t>& ix = mesh->m_indices;
            // Zero to two edits; a round with zero edits leaves the cube closed. The cube starts
            // with more than two triangles, so ix.size() / 3 never reaches zero in the modulo
            // below.
            for (uint32_t edits = random() % 3; edits > 0; --edits) {
                const size_t t = 3 * (random() % (ix.size() / 3));
                switch (random() % 3) {
                case 0: ix.erase(ix.begin() + long(t), ix.begin() + long(t) + 3); break;
                case 1: std::swap(ix[t + 1], ix[t + 2]); break;
                default: ix.insert(ix.end(), {ix[t], ix[t + 1], ix[t + 2]}); break;
                }
            }
        }
        const bool native = graph::isManifoldAndOriented(*mesh);
        // ASSERT stops at the first disagreement and prints the indices that caused it.
        ASSERT_EQ(native, libraryVerdict(mesh))
            << "round " << round << ", indices " << ::testing::PrintToString(mesh->m_indices);
        sound += native ? 1 : 0;
    }
    // Both verdicts occur, so the agreement means something.
    EXPECT_GT(sound, 50);
    // With 600 rounds, the bounds require at least 51 sound meshes and at least 51 broken ones.
    EXPECT_LT(sound, 550);
}

TEST(ThreeMfParser, SaveResults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto allDropped = std::make_shared<zqmesh::Mesh>();
    allDropped->m_vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    // The triangles (0,1,1), (2,2,0) and (0,1,7) each repeat an index or point past the three
    // vertices, so the writer drops all of them.
    allDropped->m_indices = {0, 1, 1, 2, 2, 0, 0, 1, 7};
    struct Case {
        const char* name;
        Pairs pairs;
        QString path;
        int result;
        const char* output;
    };
    const Case cases[] = {
        {"empty list", {}, dir.filePath("empty.3mf"), 0, ""},
        {"two placements", {{tetrahedron(), zqmesh::Matrix4()}, {tetrahedron(3), zqmesh::Matrix4()}},
         dir.filePath("two.3mf"), 0, ""},
        // Still handed over, with zero triangles.
        {"every triangle dropped", {{allDropped, zqmesh::Matrix4()}}, dir.filePath("none.3mf"), 0, ""},
        {"missing folder", {{tetrahedron(), zqmesh::Matrix4()}},
         dir.filePath("no/such/folder/x.3mf"), 3, "could not write file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graph::_3mfParser parser;
        captureLog();
        EXPECT_EQ(parser.saveModels(c.pairs, c.path), c.result);
        const std::string out = capturedLog();
        // Only the prefix is compared, since the message may go on with more text after it.
        EXPECT_EQ(out.substr(0, std::string(c.output).size()), c.output);
        // A non-empty file must exist exactly when the result is 0, including for the empty list.
        EXPECT_EQ(QFileInfo(c.path).size() > 0, c.result == 0);
    }
}


TEST(ThreeMfParser, ASaveThatCannotFinishLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Pairs pairs;
    // 300 tetrahedra spaced 3 apart along x make the archive larger than the 2048-byte limit,
    // which the check after the unlimited save confirms.
    for (int i = 0; i < 300; ++i)
        pairs.emplace_back(tetrahedron(), zqmesh::Matrix4::translation(zqmesh::Vector3(3.0f * float(i), 0, 0)));
    const QString target = dir.filePath("kept.3mf");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old file");
    old.close();
    graph::_3mfParser parser;
    int result = 0;
    int error = 0;
    // The save's standard output is captured only to keep it out of the test log.
    testing::internal::CaptureStdout();
    {
        FileSizeLimit limit(2048);
        result = parser.saveModels(pairs, target);
        // errno is read inside the scope, straight after the save, before the limit is lifted and
        // before any other call can change it.
        error = errno;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_NE(result, 0);
    // EFBIG shows the save failed because the file-size limit stopped a write.
    EXPECT_EQ(error, EFBIG);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old file"));
    old.close();
    // Hidden files are listed too, so any leftover partial file would show up beside kept.3mf.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.3mf"});

    // Without the limit, the same parser and data replace the old file, and again no other file
    // remains.
    EXPECT_EQ(parser.saveModels(pairs, target), 0);
    EXPECT_GT(QFileInfo(target).size(), 2048);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.3mf"});
}

}  // namespace
