// Mesh export through the model manager: which models, placements and
// supports reach the file. Files are read back by the mesh library and the
// 3MF adapter.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "BindModel.h"
#include "DataCache.h"
#include "MeshLoader.h"
#include "MeshModel.h"
#include "ModelManagerImpl.h"
#include "ModelSceneTest.h"
#include "RenderSlcData.h"
#include "Scene.h"
#include "Singleton.h"
#include "SlcData.h"
#include "SlcModel.h"
#include "Support.h"
#include "SupportStructure.h"
#include "TestModels.h"
#include "_3mfParser.h"
#include "base/Mesh.h"
#include "LogCapture.h"

using graph::MeshModel;
using graph::Model;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

typedef std::vector<std::shared_ptr<Model>> Models;
typedef std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, Matrix4>> Pairs;

// One triangle (0,0,0) (1,0,0) (0,1,0): its placed corners tell models apart.
std::shared_ptr<zqmesh::Mesh> triangleMesh(const char* name)
{
    auto mesh = std::make_shared<zqmesh::Mesh>(name);
    mesh->m_vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    mesh->m_indices = {0, 1, 2};
    mesh->generateNormal();
    mesh->updateBoundingBox();
    mesh->m_drawBuffers.push_back(1);  // no compiling: no context needed
    return mesh;
}

std::shared_ptr<MeshModel> modelAt(const std::shared_ptr<zqmesh::Mesh>& mesh, float x)
{
    auto model = std::make_shared<MeshModel>(mesh);
    // Each model is placed by translation only, so its corners become (x,0,0), (x+1,0,0) and
    // (x,1,0). The first corner's x tells the models apart.
    model->setInitMatrix(Matrix4::translation(Vector3(x, 0, 0)));
    model->setName(mesh->m_name);
    return model;
}

// A support of one piece: the triangle lifted to height z over the model at x.
std::shared_ptr<graph::Support> supportOn(const std::shared_ptr<Model>& model, float x, float z)
{
    support::SupportStructure s;
    // The piece is placed at (x, 0, z) by its own matrix. For example, supportOn(a, 100, 5) is
    // expected to show a first corner of (100, 0, 5) in the file, whatever a's own placement.
    s.pieces.emplace_back(triangleMesh("piece"), Matrix4::translation(Vector3(x, 0, z)));
    auto support = std::make_shared<graph::Support>(s, graph::Support::Param());
    // The support is linked both ways: the support names its parent, and the model lists the
    // support.
    support->setParentModel(model, false);
    model->addSupport(support);
    return support;
}

std::shared_ptr<graph::SlcModel> slcModelAt(float x)
{
    auto data = std::make_shared<zqmesh::slc_data_t>();
    data->minZ = 0.5f;
    data->layerThickness = 0.25f;
    // One layer with one contour (0,0), (2,0), (2,2), placed by an x translation. At x = 5 the
    // second point reads back as 7.
    data->layers = {{{zqmesh::Vector2(0, 0), zqmesh::Vector2(2, 0), zqmesh::Vector2(2, 2)}}};
    auto model = std::make_shared<graph::SlcModel>();
    model->setData(std::make_shared<graph::RenderSlcData>(data));
    model->setInitMatrix(Matrix4::translation(Vector3(x, 0, 0)));
    return model;
}

// First corner of each triangle of a binary STL file, in file order.
std::vector<Vector3> stlFirstCorners(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::vector<Vector3> out;
    // A binary STL has an 80-byte header and a 4-byte triangle count, so anything shorter holds no
    // triangles.
    if (bytes.size() < 84)
        return out;
    uint32_t count = 0;
    std::memcpy(&count, bytes.constData() + 80, 4);
    // Each triangle takes 50 bytes: a 12-byte normal, 36 bytes of corners and 2 attribute bytes.
    // One triangle gives 134 bytes.
    EXPECT_EQ(static_cast<qint64>(bytes.size()), 84 + 50 * static_cast<qint64>(count));
    // The loop also stops at the end of the bytes read, so a short file does not read past the
    // buffer.
    for (uint32_t i = 0; i < count && 84 + 50 * (i + 1) <= static_cast<uint32_t>(bytes.size()); ++i) {
        float v[3];
        // The offset of 12 skips the triangle's normal, so these three floats are the first
        // corner.
        std::memcpy(v, bytes.constData() + 84 + 50 * i + 12, 12);
        out.emplace_back(v[0], v[1], v[2]);
    }
    return out;
}

void expectVertexNear(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

class MeshExport : public testutil::ModelSceneTest {
protected:
    void SetUp() override
    {
        ModelSceneTest::SetUp();
        // The data cache is one shared instance, so the support parameters the tests change are
        // saved here and restored in TearDown.
        cache = graph::Singleton<graph::DataCache>::instance();
        savedParam = cache->m_supportParam;
        savedLastParam = cache->m_lastSupportParam;
    }
    void TearDown() override
    {
        cache->m_supportParam = savedParam;
        cache->m_lastSupportParam = savedLastParam;
        // Tests that switch the render mode are put back to model mode here, so that later tests
        // start alike.
        scene->m_renderMode = graph::_RM_MODEL;
        ModelSceneTest::TearDown();
    }

    int load3mf(const QString& path, std::vector<std::shared_ptr<MeshModel>>& models)
    {
        graph::_3mfParser parser;
        return parser.loadModels(models, path);
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    graph::ModelManagerImpl manager;
    QTemporaryDir dir;
    graph::DataCache* cache = nullptr;
    support::SupportParam savedParam, savedLastParam;
};

TEST_F(MeshExport, StlHoldsGroupMembersPlacedThenSupportsAndSkipsSliceModels)
{
    auto a = modelAt(triangleMesh("a"), 10);
    auto b = modelAt(triangleMesh("b"), 20);
    auto c = modelAt(triangleMesh("c"), 30);
    auto group = std::make_shared<graph::BindModel>(Models{b, c});
    supportOn(a, 100, 5);
    supportOn(c, 300, 6);
    // The list holds a plain model, a slice model, a group of two and a null entry. Only a, b and
    // c are expected in the file, in that order, each at its own placement.
    const Models models = {a, slcModelAt(50), group, nullptr};

    struct Case {
        bool withSupport;
        std::vector<Vector3> corners;
    } cases[] = {
        {false, {Vector3(10, 0, 0), Vector3(20, 0, 0), Vector3(30, 0, 0)}},
        {true,
         {Vector3(10, 0, 0), Vector3(20, 0, 0), Vector3(30, 0, 0), Vector3(100, 0, 5),
          Vector3(300, 0, 6)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.withSupport);
        // The extension is given in both cases, and both saves are expected to succeed.
        const QString file = path(k.withSupport ? "with.stl" : "without.STL");
        ASSERT_EQ(manager.saveMesh(file, models, k.withSupport, true, nullptr, nullptr), 0);
        const std::vector<Vector3> corners = stlFirstCorners(file);
        ASSERT_EQ(corners.size(), k.corners.size());
        for (size_t i = 0; i < corners.size(); ++i)
            expectVertexNear(corners[i], k.corners[i]);
    }
}

TEST_F(MeshExport, ObjAndZqmFilesReadBackWithPlacementsApplied)
{
    auto a = modelAt(triangleMesh("a"), 10);
    for (const char* name : {"out.obj", "out.zqm"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(manager.saveMesh(path(name), Models{a}, false, false, nullptr, nullptr), 0);
        std::shared_ptr<zqmesh::Mesh> read =
            zqmesh::MeshLoader::loadMesh(path(name).toStdString(), nullptr, nullptr);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->m_indices.size(), 3u);
        // Index 1 is the corner (1,0,0), which lands at (11,0,0) under a's translation by 10.
        expectVertexNear(read->m_vertices[read->m_indices[1]], Vector3(11, 0, 0));
    }
}

TEST_F(MeshExport, UnsupportedExtensionGivesFourAndWritesNothing)
{
    auto a = modelAt(triangleMesh("a"), 0);
    captureLog();
    // An unknown extension is expected to give 4, to log the extension in lower case and to create
    // no file.
    EXPECT_EQ(manager.saveMesh(path("model.PLY"), Models{a}, false, true, nullptr, nullptr), 4);
    EXPECT_NE(capturedLog().find("Unsupport File Type(ply)!"),
              std::string::npos);
    EXPECT_FALSE(QFile::exists(path("model.PLY")));
}

TEST_F(MeshExport, ThreeMfMergesTreeSupportsIntoTheirModelInSceneCoordinates)
{
    auto a = modelAt(triangleMesh("a"), 10);
    auto b = modelAt(triangleMesh("b"), 20);
    supportOn(a, 100, 5);
    // Tree supports are selected here, and TearDown restores the previous parameters.
    cache->m_supportParam.type = support::Tree;
    ASSERT_EQ(manager.saveMesh(path("s.3mf"), Models{a, b}, true, true, nullptr, nullptr), 0);

    std::vector<std::shared_ptr<MeshModel>> read;
    ASSERT_EQ(load3mf(path("s.3mf"), read), 0);
    ASSERT_EQ(read.size(), 2u);
    const zqmesh::Mesh& merged = *read[0]->m_renderMesh.m_mesh;
    // The model's three vertices and the support's three are merged into one mesh with six
    // indices.
    ASSERT_EQ(merged.m_vertices.size(), 6u);
    ASSERT_EQ(merged.m_indices.size(), 6u);
    // Model first, then its support, both placed; the item is unplaced.
    expectVertexNear(read[0]->initMatrix() * merged.m_vertices[merged.m_indices[1]], Vector3(11, 0, 0));
    expectVertexNear(merged.m_vertices[merged.m_indices[4]], Vector3(101, 0, 5));
    expectVertexNear(read[0]->initMatrix().getTrans(), Vector3(0, 0, 0));
    // A model without supports keeps its own mesh and placement.
    EXPECT_EQ(read[1]->m_renderMesh.m_mesh->m_vertices.size(), 3u);
    // b has no support, so its translation of 20 stays on the item.
    expectVertexNear(read[1]->initMatrix().getTrans(), Vector3(20, 0, 0));
}

TEST_F(MeshExport, ThreeMfNeverHoldsLineSupports)
{
    auto a = modelAt(triangleMesh("a"), 10);
    supportOn(a, 100, 5);
    struct Case {
        graph::RenderMode mode;
        support::SupportType current, last;
    } cases[] = {
        {graph::_RM_MODEL, support::Line, support::Tree},
        {graph::_RM_SUPPORT, support::Tree, support::Line},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        // Each case pairs a render mode with current and last support types so that one of them is
        // Line. Either way the file is expected to hold only the model's three vertices.
        scene->m_renderMode = k.mode;
        cache->m_supportParam.type = k.current;
        cache->m_lastSupportParam.type = k.last;
        ASSERT_EQ(manager.saveMesh(path("l.3mf"), Models{a}, true, true, nullptr, nullptr), 0);
        std::vector<std::shared_ptr<MeshModel>> read;
        ASSERT_EQ(load3mf(path("l.3mf"), read), 0);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->m_renderMesh.m_mesh->m_vertices.size(), 3u);
    }
}

TEST_F(MeshExport, ThreeMfWritesASharedMeshAsOneObject)
{
    auto mesh = triangleMesh("shared");
    auto a = modelAt(mesh, 10);
    auto b = modelAt(mesh, 20);
    ASSERT_EQ(manager.saveMesh(path("shared.3mf"), Models{a, b}, false, true, nullptr, nullptr), 0);
    std::vector<std::shared_ptr<MeshModel>> read;
    ASSERT_EQ(load3mf(path("shared.3mf"), read), 0);
    ASSERT_EQ(read.size(), 2u);
    // Two models sharing one mesh are expected to read back as two items that point at one mesh
    // object. Each item keeps its own translation.
    EXPECT_EQ(read[0]->m_renderMesh.m_mesh, read[1]->m_renderMesh.m_mesh);
    expectVertexNear(read[1]->initMatrix().getTrans(), Vector3(20, 0, 0));
}

TEST_F(MeshExport, MergeAppliesProjectiveMatricesAndOffsetsIndices)
{
    auto first = triangleMesh("first");
    auto second = triangleMesh("second");
    Matrix4 projective = Matrix4::translation(Vector3(2, 0, 0));
    // With translation 2 and w = 2, (1,0,0) maps to (3,0,0)/2 = (1.5,0,0) and (0,1,0) maps to
    // (2,1,0)/2 = (1,0.5,0).
    projective.m[3][3] = 2.0f;  // every coordinate halved
    const std::shared_ptr<zqmesh::Mesh> merged =
        graph::ModelManagerImpl::mergeMeshes({{first, Matrix4()}, {second, projective}});
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->m_vertices.size(), 6u);
    // The second mesh's indices are shifted by the first mesh's three vertices, and each triangle
    // keeps one normal.
    EXPECT_EQ(merged->m_indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(merged->m_normals.size(), 2u);
    expectVertexNear(merged->m_vertices[4], Vector3(1.5f, 0, 0));
    expectVertexNear(merged->m_vertices[5], Vector3(1, 0.5f, 0));
    // An empty list is expected to merge to a null mesh.
    EXPECT_FALSE(graph::ModelManagerImpl::mergeMeshes({}));
}

TEST_F(MeshExport, SupportFileHoldsOnlySupportsOfGroupMembers)
{
    auto a = modelAt(triangleMesh("a"), 10);
    auto b = modelAt(triangleMesh("b"), 20);
    supportOn(b, 200, 7);
    auto group = std::make_shared<graph::BindModel>(Models{a, b});
    // Only b carries a support, so the file is expected to hold that one piece at (200,0,7) and
    // none of the model triangles.
    ASSERT_EQ(manager.saveSupport(path("sup.stl"), Models{group}, true, nullptr, nullptr), 0);
    const std::vector<Vector3> corners = stlFirstCorners(path("sup.stl"));
    ASSERT_EQ(corners.size(), 1u);
    expectVertexNear(corners[0], Vector3(200, 0, 7));
}

TEST_F(MeshExport, SlcExportWritesSliceModelsOnly)
{
    auto a = modelAt(triangleMesh("a"), 10);
    // A mesh model is expected to return 0 yet write no file.
    EXPECT_EQ(manager.saveSlc(path("mesh.slc"), a, nullptr, nullptr), 0);
    EXPECT_FALSE(QFile::exists(path("mesh.slc")));

    auto slc = slcModelAt(5);
    ASSERT_EQ(manager.saveSlc(path("layers.slc"), slc, nullptr, nullptr), 0);
    std::shared_ptr<zqmesh::slc_data_t> read =
        zqmesh::MeshLoader::loadSlcModel(path("layers.slc").toStdString(), nullptr, nullptr);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->layers.size(), 1u);
    ASSERT_FALSE(read->layers[0].empty());
    ASSERT_GE(read->layers[0][0].size(), 3u);
    EXPECT_NEAR(read->layers[0][0][1].x, 7.0f, 1e-4f);
}

}  // namespace
