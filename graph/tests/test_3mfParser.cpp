// The 3MF adapter without drawing: lib3mf's manifold test on meshes and the
// writer's results. Reading files back builds mesh models, which needs a GL
// context: see gl_3mfParser.cpp.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestModels.h"
#include "_3mfParser.h"
#include "base/Mesh.h"

using testutil::tetrahedron;
using zqmesh::Vector3;

namespace {

typedef std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> Pairs;

TEST(ThreeMfParser, InstalledLibraryIsAccepted)
{
    // The installed lib3mf reports its interface as 1.x, never as a single
    // number 60: refusing it would make every entry point fail with 1.
    graph::_3mfParser parser;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(parser.checkInterface());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ThreeMfParser, ManifoldTestTellsClosedFromBroken)
{
    struct Case {
        const char* name;
        std::shared_ptr<zqmesh::Mesh> mesh;
        bool manifold;
    };
    auto flipped = tetrahedron();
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
        mesh->m_indices.insert(mesh->m_indices.end(), c.extraTriangle.begin(), c.extraTriangle.end());
        if (c.vertex >= 0) mesh->m_vertices[c.vertex] = c.position;
        const std::vector<Vector3> vertices = mesh->m_vertices;
        const std::vector<uint32_t> indices = mesh->m_indices;

        graph::_3mfParser parser;
        bool manifold = true;
        testing::internal::CaptureStdout();
        parser.isManifoldAndOriented(mesh, manifold);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(manifold);
        // The test only looks: the mesh is not repaired behind the caller's back.
        EXPECT_EQ(mesh->m_indices, indices);
        ASSERT_EQ(mesh->m_vertices.size(), vertices.size());
        EXPECT_EQ(std::memcmp(mesh->m_vertices.data(), vertices.data(), vertices.size() * sizeof(Vector3)), 0);
    }
}

TEST(ThreeMfParser, SaveResults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto allDropped = std::make_shared<zqmesh::Mesh>();
    allDropped->m_vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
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
        testing::internal::CaptureStdout();
        EXPECT_EQ(parser.saveModels(c.pairs, c.path), c.result);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.substr(0, std::string(c.output).size()), c.output);
        EXPECT_EQ(QFileInfo(c.path).size() > 0, c.result == 0);
    }
}

}  // namespace
