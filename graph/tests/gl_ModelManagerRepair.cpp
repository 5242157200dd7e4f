// The repair hand-off's GUI side: installing repaired meshes renews every model that
// draws them (their drawing data needs the GL context).
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "MeshModel.h"
#include "ModelManagerImpl.h"
#include "ModelSceneTest.h"
#include "RepairTestMeshes.h"
#include "Scene.h"

using graph::MeshModel;
using graph::Model;
using graph::ModelManagerImpl;

namespace {

// Adds nothing to testutil::ModelSceneTest; the duplicate test relies on its scene member to hold
// both models that draw the repaired mesh.
class ModelManagerRepairGl : public testutil::ModelSceneTest {};

// Corners in order, each as x, y, z, so the winding is the order of the three corners.
typedef std::array<float, 9> Triangle; // three corners

// Lays out binary STL: an 80-byte header of spaces, the count as four raw bytes, then 50 bytes per
// triangle (normal, nine floats, two attribute bytes); the ten triangles of openBox give 80 + 4 +
// 500 = 584 bytes.
bool writeBinaryStl(const QString& path, const std::vector<Triangle>& triangles)
{
    QByteArray bytes(80, ' ');
    const uint32_t count = static_cast<uint32_t>(triangles.size());
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const Triangle& t : triangles) {
        // Every normal is zero, so only the corner order tells the loader which way a face points.
        const float normal[3] = {0, 0, 0};
        bytes.append(reinterpret_cast<const char*>(normal), sizeof normal);
        bytes.append(reinterpret_cast<const char*>(t.data()), sizeof(float) * 9);
        bytes.append(2, '\0');
    }
    QFile file(path);
    // False if the file cannot be opened or fewer bytes than built were written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A 20 mm box wound outward, its top left out.
std::vector<Triangle> openBox()
{
    // Bit `axis` of the corner index picks 0 or 20 on that axis: corner 5, binary 101, is (20, 0,
    // 20).
    auto corner = [](int i, int axis) { return (i >> axis) & 1 ? 20.0f : 0.0f; };
    // Each row is a quad of corner indices: bottom z = 0, then y = 0, y = 20, x = 0 and x = 20;
    // the top {4, 5, 7, 6} has no row.
    const int sides[5][4] = {{0, 2, 3, 1}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<Triangle> out;
    for (const auto& q : sides) {
        // Splitting along the diagonal q[0]–q[2] keeps both halves wound like the quad.
        const std::array<int, 3> halves[] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        for (const std::array<int, 3>& t : halves) {
            Triangle tri;
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a) tri[3 * k + a] = corner(t[k], a);
            out.push_back(tri);
        }
    }
    return out;
}

// A band of 24 quads around a circle whose ends meet after half a turn: no winding fits it.
std::vector<Triangle> moebiusBand()
{
    const int n = 24;
    const double pi = 3.14159265358979323846;
    // Side 0 and side 1 lie 2 mm either side of the radius-10 circle, along a direction that turns
    // at half the rate of t: at i = 0 side 0 is at x = 8 and side 1 at x = 12, while at t = 2π
    // side 0 comes out at x = 12, on side 1's start.
    auto at = [&](int i, int side, float* p) {
        const double t = 2 * pi * i / n;
        const double w = side ? 2.0 : -2.0;
        p[0] = static_cast<float>(10 * std::cos(t) + w * std::cos(t / 2) * std::cos(t));
        p[1] = static_cast<float>(10 * std::sin(t) + w * std::cos(t / 2) * std::sin(t));
        p[2] = static_cast<float>(w * std::sin(t / 2));
    };
    std::vector<Triangle> out;
    for (int i = 0; i < n; ++i) {
        Triangle a, b;
        // At the seam the next corners are those of the first quad's opposite sides, given
        // as the very same coordinates so that the file joins them.
        const bool seam = i + 1 == n;
        float p0[3], p1[3], q0[3], q1[3];
        at(i, 0, p0);
        at(i, 1, p1);
        at(seam ? 0 : i + 1, seam ? 1 : 0, q0);
        at(seam ? 0 : i + 1, seam ? 0 : 1, q1);
        // Both halves of a quad run p0 → q → p1 in the same sense; 24 quads give 48 triangles.
        std::memcpy(&a[0], p0, sizeof p0);
        std::memcpy(&a[3], q0, sizeof q0);
        std::memcpy(&a[6], q1, sizeof q1);
        std::memcpy(&b[0], p0, sizeof p0);
        std::memcpy(&b[3], q1, sizeof q1);
        std::memcpy(&b[6], p1, sizeof p1);
        out.push_back(a);
        out.push_back(b);
    }
    return out;
}

} // namespace

// Loading and repairing print nothing; what is worth keeping goes to the log, and the
// model's flag after the repair is the repaired mesh's own verdict.
TEST_F(ModelManagerRepairGl, LoadAndRepairWriteNothingToStandardOutputAndFlagByTheMesh)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // `repairable` is the verdict expected once the repaired mesh is installed.
    struct Case {
        const char* name;
        std::vector<Triangle> triangles;
        bool repairable;
    } cases[] = {
        {"open box", openBox(), true},
        {"band with a half turn", moebiusBand(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name) + ".stl");
        ASSERT_TRUE(writeBinaryStl(path, c.triangles));
        ModelManagerImpl manager;
        std::vector<std::shared_ptr<Model>> models;
        bool hasError = false;
        LogCapture log;
        // Flushing first keeps output buffered before the capture out of it.
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        const int loaded = manager.loadModel(models, hasError, path, nullptr, nullptr);
        // -1 marks a skipped repair, so a failed load also fails the repair check below.
        const int repaired = loaded == 0 ? manager.repairMesh(models, nullptr, nullptr) : -1;
        // The repair's result only reaches the model here, so the flag checked below is the
        // installed mesh's.
        manager.updateMesh(models);
        // Flushing again pushes anything buffered by the calls into the capture.
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_EQ(loaded, 0);
        ASSERT_EQ(models.size(), 1u);
        // Both loaded meshes are flagged: one has an open top, the other cannot be wound.
        EXPECT_TRUE(hasError);
        EXPECT_EQ(repaired, 0);
        EXPECT_EQ(manager.isMeshError(models[0]), !c.repairable);
        EXPECT_EQ(log.text().find("Repair Model Incomplete") != std::string::npos, !c.repairable) << log.text();
    }
}

TEST_F(ModelManagerRepairGl, RepairedModelAndItsDuplicatesBecomeSound)
{
    ModelManagerImpl manager;
    auto model = std::make_shared<MeshModel>(testutil::repairSphere({5, 40, 41}));
    model->setError(graph::_EF_ERROR);
    // Edge markers on the twin alone show that installing clears them on every model drawing the
    // mesh.
    auto twin = std::make_shared<MeshModel>(*model); // shares the mesh
    twin->setError(graph::_EF_ERROR);
    twin->setErrorEdges({zqmesh::Vector3(0, 0, 0), zqmesh::Vector3(1, 0, 0)});
    scene->addModel(model);
    scene->addModel(twin);
    ASSERT_TRUE(manager.isMeshError(model->m_renderMesh.m_mesh));
    const size_t facesBefore = model->m_renderMesh.m_mesh->m_indices.size() / 3;
    // The box checks at the end then prove installing recomputed it.
    model->m_renderMesh.m_mesh->m_aabb = zqmesh::AABB(); // stale: installing renews it

    ASSERT_EQ(manager.repairMesh({model}, nullptr, nullptr), 0);
    // repairMesh only parks its result in m_repairedMeshes; the drawn mesh stays as it was.
    EXPECT_EQ(model->m_renderMesh.m_mesh->m_indices.size() / 3, facesBefore); // not yet installed
    EXPECT_TRUE(manager.updateMesh({model}));
    EXPECT_TRUE(manager.m_repairedMeshes.empty());

    const zqmesh::Mesh& mesh = *model->m_renderMesh.m_mesh;
    // Installing adds three faces and keeps one normal per face.
    EXPECT_EQ(mesh.m_indices.size() / 3, facesBefore + 3);
    EXPECT_EQ(mesh.m_normals.size(), mesh.m_indices.size() / 3);
    for (const auto& m : {model, twin}) {
        EXPECT_EQ(m->getError(), graph::_EF_SOUND);
        EXPECT_FALSE(manager.isMeshError(std::static_pointer_cast<Model>(m)));
        EXPECT_TRUE(m->m_errorEdges.empty());
    }
    EXPECT_FLOAT_EQ(mesh.m_aabb.max.z, 10.0f);
    EXPECT_FLOAT_EQ(mesh.m_aabb.min.z, -10.0f);
}

TEST_F(ModelManagerRepairGl, NothingParkedNothingInstalled)
{
    ModelManagerImpl manager;
    auto model = std::make_shared<MeshModel>(testutil::repairSphere({5}));
    model->setError(graph::_EF_ERROR);
    const std::vector<uint32_t> before = model->m_renderMesh.m_mesh->m_indices;
    // A null entry and a model with nothing parked are both passed over, and updateMesh still
    // reports true.
    EXPECT_TRUE(manager.updateMesh({model, nullptr}));
    EXPECT_EQ(model->m_renderMesh.m_mesh->m_indices, before);
    EXPECT_EQ(model->getError(), graph::_EF_ERROR);

    // A failed repair parks nothing, so a later install keeps the model as it was.
    model->m_renderMesh.m_mesh->m_indices.back() = 5000;
    const std::vector<uint32_t> broken = model->m_renderMesh.m_mesh->m_indices;
    EXPECT_EQ(manager.repairMesh({model}, nullptr, nullptr), 1);
    EXPECT_TRUE(manager.updateMesh({model}));
    EXPECT_EQ(model->m_renderMesh.m_mesh->m_indices, broken);
    EXPECT_EQ(model->getError(), graph::_EF_ERROR);
}

TEST_F(ModelManagerRepairGl, EmptyParkedMeshIsDropped)
{
    ModelManagerImpl manager;
    auto model = std::make_shared<MeshModel>(testutil::repairSphere());
    const std::vector<uint32_t> before = model->m_renderMesh.m_mesh->m_indices;
    // An empty parked mesh is discarded by updateMesh, so the model keeps its old indices.
    manager.m_repairedMeshes[model] = zqmesh::Mesh();
    EXPECT_TRUE(manager.updateMesh({model}));
    EXPECT_TRUE(manager.m_repairedMeshes.empty());
    EXPECT_EQ(model->m_renderMesh.m_mesh->m_indices, before);
}
