// Loading model files through the model manager. Every model that loads
// compiles its drawing data, hence the GL context. The files are written here:
// STL and OBJ by hand, 3MF through the 3MF writer, SLC through the mesh library.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DataCache.h"
#include "GlTestUtil.h"
#include "MeshLoader.h"
#include "MeshModel.h"
#include "ModelManagerImpl.h"
#include "ModelSceneTest.h"
#include "RenderMesh.h"
#include "Scene.h"
#include "SlcData.h"
#include "Singleton.h"
#include "SlcModel.h"
#include "_3mfParser.h"
#include "base/Mesh.h"
#include "LogCapture.h"

using gltest::ErrorQueryGuard;
using gltest::outOfMemory;
using graph::MeshModel;
using graph::Model;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

// Lists that loadModel appends new models to; the tests read models by position, so the order in
// which the loader adds them matters.
typedef std::vector<std::shared_ptr<Model>> Models;
// Three corners in order; the winding decides the direction of faceNormal's result by the
// right-hand rule.
typedef std::array<Vector3, 3> Tri;

const char* const kWuerfel = "W\xC3\xBCrfel.stl";  // "Würfel.stl" in UTF-8

// The box [lo, hi] as twelve outward triangles.
std::vector<Tri> boxTris(const Vector3& lo, const Vector3& hi)
{
    // Corners 0 to 3 lie on the plane z = lo.z and corners 4 to 7 on z = hi.z, in the same order
    // around the box.
    const Vector3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                          {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                          {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Each quad runs counterclockwise as seen from outside. For example, the bottom quad 0, 3, 2,
    // 1 gives edges (0, h, 0) and (h, h, 0), whose cross product is (0, 0, -h²), which points down
    // and out.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<Tri> tris;
    // Each quad is split along its diagonal q0 to q2 into two triangles with the same winding. Six
    // quads give 12 triangles, or the 36 indices the loading tests expect.
    for (const auto& q : quads) {
        tris.push_back({p[q[0]], p[q[1]], p[q[2]]});
        tris.push_back({p[q[0]], p[q[2]], p[q[3]]});
    }
    return tris;
}

// A tetrahedron with outward faces; `faces` of the four kept.
std::vector<Tri> tetraTris(size_t faces = 4)
{
    // A right tetrahedron with three legs of length 10 meeting at the origin.
    const Vector3 a(0, 0, 0), b(10, 0, 0), c(0, 10, 0), d(0, 0, 10);
    // The slanted face {b, c, d} comes last, so tetraTris(3) drops exactly that face and leaves a
    // mesh with one open side. The first face gives the normal (0, 0, -100) before scaling, which
    // points out through the bottom.
    std::vector<Tri> tris = {{a, c, b}, {a, b, d}, {a, d, c}, {b, c, d}};
    tris.resize(faces);
    return tris;
}

Vector3 faceNormal(const Tri& t)
{
    // The cross product of the two edges from t[0] has a length of twice the triangle's area, so
    // it is scaled to unit length below.
    Vector3 n = (t[1] - t[0]).crossProduct(t[2] - t[0]);
    return n / n.length();
}

std::string binaryStl(const std::vector<Tri>& tris)
{
    // A binary STL file starts with an 80-byte header, which is left all zero here.
    std::string out(80, '\0');
    // Copies 12 bytes starting at v.x, which takes x, y and z to be three packed floats written in
    // host byte order.
    auto putVector = [&out](const Vector3& v) { out.append(reinterpret_cast<const char*>(&v.x), 12); };
    const uint32_t count = static_cast<uint32_t>(tris.size());
    // The triangle count is written as a 4-byte unsigned integer. Each facet that follows is 50
    // bytes, so the 12-triangle box gives 80 + 4 + 600 = 684 bytes.
    out.append(reinterpret_cast<const char*>(&count), 4);
    for (const Tri& t : tris) {
        const Vector3 n = faceNormal(t);
        putVector(n);
        for (const Vector3& v : t) putVector(v);
        // The 2-byte attribute count that closes each facet, set to zero.
        out.append(2, '\0');
    }
    return out;
}

std::string asciiStl(const std::vector<Tri>& tris)
{
    std::string out = "solid test\n";
    auto triple = [](const Vector3& v) {
        // std::to_string prints six decimals, so a corner at 10 is written as "10.000000".
        return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
    };
    for (const Tri& t : tris) {
        out += " facet normal " + triple(faceNormal(t)) + "\n  outer loop\n";
        for (const Vector3& v : t) out += "   vertex " + triple(v) + "\n";
        out += "  endloop\n endfacet\n";
    }
    return out + "endsolid test\n";
}

// Triangles over shared corners: equal points become one vertex.
std::shared_ptr<zqmesh::Mesh> meshOf(const std::vector<Tri>& tris)
{
    auto mesh = std::make_shared<zqmesh::Mesh>("fixture");
    for (const Tri& t : tris)
        for (const Vector3& v : t) {
            // A linear search by raw bytes, so only bit-identical points merge; 0.0 and -0.0 would
            // stay two vertices. The box's 36 corners collapse to 8 vertices.
            size_t i = 0;
            while (i < mesh->m_vertices.size() &&
                   std::memcmp(&mesh->m_vertices[i], &v, sizeof(Vector3)) != 0)
                ++i;
            if (i == mesh->m_vertices.size()) mesh->m_vertices.push_back(v);
            mesh->m_indices.push_back(static_cast<uint32_t>(i));
        }
    // Normals and the bounding box are computed only once all indices are in place.
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

std::string obj(const std::vector<Tri>& tris)
{
    const std::shared_ptr<zqmesh::Mesh> mesh = meshOf(tris);
    std::string out;
    for (const Vector3& v : mesh->m_vertices)
        out += "v " + std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z) + "\n";
    // OBJ face indices start at 1. The first box triangle uses the first three vertices met, so it
    // is written as "f 1 2 3".
    for (size_t i = 0; i < mesh->m_indices.size(); i += 3)
        out += "f " + std::to_string(mesh->m_indices[i] + 1) + " " + std::to_string(mesh->m_indices[i + 1] + 1) +
               " " + std::to_string(mesh->m_indices[i + 2] + 1) + "\n";
    return out;
}

const zqmesh::Mesh& meshOf(const std::shared_ptr<Model>& model)
{
    // Only for MeshModel instances. The callers load mesh formats or build a MeshModel before
    // calling it.
    return *std::dynamic_pointer_cast<MeshModel>(model)->m_renderMesh.m_mesh;
}

// Counts how often the loader reports progress.
struct ProgressLog {
    int calls = 0;
};

// Reached through the user pointer the loader was given.
void recordProgress(int, void* user)
{
    // The pointer is the ProgressLog that load hands to loadModel together with this function.
    ++static_cast<ProgressLog*>(user)->calls;
}

class ModelManagerGl : public testutil::ModelSceneTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp early, so the base fixture is not set up when the temporary
        // directory is missing.
        ASSERT_TRUE(m_dir.isValid());
        ModelSceneTest::SetUp();
    }

    QString write(const QString& name, const std::string& bytes)
    {
        // Files live inside the temporary directory and go away with it.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes at the end of this scope, so the bytes are on disk before the loader
        // opens the path.
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    // The loader's console lines are dropped; `output` receives them.
    int load(Models& models, bool& hasError, const QString& path, std::string* output = nullptr,
             ProgressLog* progress = nullptr)
    {
        captureLog();
        // A callback is passed only together with a ProgressLog; otherwise the loader gets null
        // for both the callback and the user pointer.
        const int result = manager.loadModel(models, hasError, path, progress ? &recordProgress : nullptr,
                                             progress);
        // Everything the loader printed between captureLog and here is returned, even when the
        // caller drops it.
        const std::string out = capturedLog();
        if (output) *output = out;
        return result;
    }

    // Loads `path` into a list that already holds another model, which must
    // stay first with the `added` new models behind it.
    ::testing::AssertionResult loadBehindAnother(Models& models, bool& hasError, const QString& path,
                                                 size_t added)
    {
        // A model from no file, used to show that loading appends behind existing entries instead
        // of replacing or reordering them.
        const std::shared_ptr<Model> earlier = std::make_shared<MeshModel>(meshOf(tetraTris()));
        models = {earlier};
        const int result = load(models, hasError, path);
        // Returning an AssertionResult lets ASSERT_TRUE at the call site report which of the three
        // checks failed.
        if (result != 0)
            return ::testing::AssertionFailure() << "loading returned " << result;
        if (models.size() != 1 + added)
            return ::testing::AssertionFailure() << "the list holds " << models.size() << " models";
        if (models[0] != earlier)
            return ::testing::AssertionFailure() << "the earlier model is no longer first";
        return ::testing::AssertionSuccess();
    }

    // Declared before manager, so it is destroyed after manager and the files stay in place for
    // the whole test.
    QTemporaryDir m_dir;
    graph::ModelManagerImpl manager;
};

}  // namespace

TEST_F(ModelManagerGl, SameFileTwiceGetsSequencedNamesInEveryMeshFormat)
{
    struct Case {
        const char* name;
        QString file;
        std::string bytes;
    };
    const std::vector<Tri> cube = boxTris(Vector3(0, 0, 0), Vector3(10, 10, 10));
    // The extensions differ in letter case, so loading is checked to be independent of it.
    const Case cases[] = {
        {"binary STL, upper-case extension", "cube.STL", binaryStl(cube)},
        {"ASCII STL", "cube.stl", asciiStl(cube)},
        {"OBJ", "cube.Obj", obj(cube)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called for each case so that the first load of "cube…" gets sequence 0 again.
        clearNames();
        const QString path = write(c.file, c.bytes);
        const std::string file = c.file.toStdString();
        // Puts "-1" after the four-letter stem, so "cube.STL" becomes "cube-1.STL". This holds
        // only because every case uses the stem "cube".
        const std::string dashed = file.substr(0, 4) + "-1" + file.substr(4);

        Models models;
        // Starts true so that the later check shows the loader wrote false.
        bool hasError = true;
        std::string out;
        ProgressLog progress;
        ASSERT_EQ(load(models, hasError, path, &out, &progress), 0) << out;
        EXPECT_FALSE(hasError);
        EXPECT_NE(out.find("End check error\n"), std::string::npos);
        EXPECT_GT(progress.calls, 0);  // the reader got the callback and its user pointer
        // The second load appends to the same list and draws the next number for the same name.
        ASSERT_EQ(load(models, hasError, path), 0);
        ASSERT_EQ(models.size(), 2u);

        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const std::shared_ptr<Model>& m = models[i];
            ASSERT_TRUE(std::dynamic_pointer_cast<MeshModel>(m));
            EXPECT_EQ(m->name(), file);
            // The name stays the same, while the sequence counts 0 and then 1. Only fullName adds
            // the "-1" suffix, and only for the second model.
            EXPECT_EQ(m->sequence(), static_cast<int>(i));
            EXPECT_EQ(m->localFilePath(), path);
            EXPECT_EQ(m->getError(), graph::_EF_SOUND);
            EXPECT_EQ(meshOf(m).m_name, file);
            EXPECT_EQ(meshOf(m).m_indices.size(), 36u);
            // Outside the scene, at the constructor's placement.
            EXPECT_EQ(m->scene(), nullptr);
            EXPECT_EQ(m->extruder(), graph::_ET_NONE);
        }
        EXPECT_EQ(models[0]->fullName(), file);
        EXPECT_EQ(models[1]->fullName(), dashed);
        EXPECT_EQ(manager.getModelName(models[1]), QString::fromStdString(dashed));
        EXPECT_NE(models[0], models[1]);
    }
}

TEST_F(ModelManagerGl, ErrorFlagFollowsTheManifoldTest)
{
    struct Case {
        const char* name;
        std::vector<Tri> tris;
        bool error;
    };
    const Case cases[] = {
        {"closed tetrahedron", tetraTris(), false},
        {"open tetrahedron", tetraTris(3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write("tetra.stl", binaryStl(c.tris));
        Models models;
        // Preset to the opposite of the expected result, so a loader that never writes the flag
        // fails the check.
        bool hasError = !c.error;
        ASSERT_TRUE(loadBehindAnother(models, hasError, path, 1));
        EXPECT_EQ(hasError, c.error);
        EXPECT_EQ(models[1]->getError(), c.error ? graph::_EF_ERROR : graph::_EF_SOUND);
        // The manager's query agrees with the flag stored on the model.
        EXPECT_EQ(manager.isMeshError(models[1]), c.error);
    }
}

TEST_F(ModelManagerGl, LayFlatPlaneIsStoredUnlessItAlreadyFacesDown)
{
    // A flat slab turned about x so that its large bottom face has the normal
    // (0, sin, -0.9): the preferred plane, and one worth laying flat.
    const float c = 0.9f, s = std::sqrt(1.0f - c * c);
    // c = 0.9 and s = √0.19 ≈ 0.436, so the turn makes the slab's bottom normal (0, 0, -1) become
    // (0, s, -0.9).
    std::vector<Tri> slab = boxTris(Vector3(0, 0, 0), Vector3(10, 10, 1));
    for (Tri& t : slab)
        for (Vector3& v : t) v = Vector3(v.x, c * v.y - s * v.z, s * v.y + c * v.z);

    Models models;
    bool hasError = true;
    ASSERT_EQ(load(models, hasError, write("slab.stl", binaryStl(slab))), 0);
    ASSERT_EQ(load(models, hasError, write("cube.stl", binaryStl(boxTris(Vector3(0, 0, 0), Vector3(10, 10, 10))))), 0);
    ASSERT_EQ(models.size(), 2u);

    // m_maxPlane holds the preferred resting plane found by the loader.
    const zqmesh::Plane& tilted = meshOf(models[0]).m_maxPlane;
    EXPECT_NEAR(tilted.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(tilted.normal.y, s, 1e-4f);
    EXPECT_NEAR(tilted.normal.z, -0.9f, 1e-4f);

    // The cube's preferred face is its bottom, normal (0, 0, -1): nothing stored.
    const zqmesh::Plane& none = meshOf(models[1]).m_maxPlane;
    // An all-zero plane is how "no plane stored" shows up for the cube, whose best face already
    // points down.
    EXPECT_EQ(none.normal.x, 0.0f);
    EXPECT_EQ(none.normal.y, 0.0f);
    EXPECT_EQ(none.normal.z, 0.0f);
    EXPECT_EQ(none.d, 0.0f);
}

TEST_F(ModelManagerGl, ThreeMfObjectsEachDrawTheirOwnSequence)
{
    struct Case {
        const char* name;
        bool secondOpen;
    };
    const Case cases[] = {{"one object broken", true}, {"both sound", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearNames();
        // Both cases write to the same path, and the second overwrites the first.
        const QString path = m_dir.filePath("pair.3mf");
        {
            graph::_3mfParser writer;
            // Two objects with identity transforms; in the first case the second object is the
            // tetrahedron with one face missing.
            ASSERT_EQ(writer.saveModels({{meshOf(tetraTris()), zqmesh::Matrix4()},
                                         {meshOf(tetraTris(c.secondOpen ? 3 : 4)), zqmesh::Matrix4()}},
                                        path),
                      0);
        }
        Models models;
        bool hasError = !c.secondOpen;
        ASSERT_TRUE(loadBehindAnother(models, hasError, path, 2));
        EXPECT_EQ(hasError, c.secondOpen);

        int broken = 0;
        // Index 0 is the earlier model, so the file's objects sit at 1 and 2.
        for (size_t i = 1; i < 3; ++i) {
            SCOPED_TRACE(i);
            const std::shared_ptr<Model>& m = models[i];
            EXPECT_EQ(m->name(), "pair.3mf");
            // Both objects share the file name but draw sequences 0 and 1.
            EXPECT_EQ(m->sequence(), static_cast<int>(i - 1));
            EXPECT_EQ(m->localFilePath(), path);
            EXPECT_EQ(meshOf(m).m_name, "pair.3mf");
            // Each object is checked on its own, so only the open one is marked broken.
            EXPECT_NE(m->getError(), graph::_EF_UNCHECKED);
            if (m->getError() == graph::_EF_ERROR) ++broken;
        }
        EXPECT_EQ(models[2]->fullName(), "pair-1.3mf");
        EXPECT_EQ(broken, c.secondOpen ? 1 : 0);
    }
}

TEST_F(ModelManagerGl, SlcFileLoadsIntoAnSlcModel)
{
    auto data = std::make_shared<zqmesh::slc_data_t>();
    data->minZ = 0.0f;
    // Four layers of 0.5 from minZ 0 put the top at z = 2.0, which is the aabb check below.
    data->layerThickness = 0.5f;
    // The contour closes by repeating its first point.
    const std::vector<Vector2> square = {Vector2(0, 0), Vector2(10, 0), Vector2(10, 10), Vector2(0, 10),
                                         Vector2(0, 0)};
    data->layers.assign(4, {square});
    const QString path = m_dir.filePath("Stack.SLC");
    // Identity transform, with no progress callback.
    ASSERT_EQ(zqmesh::MeshLoader::saveSlcModel(data, path.toStdString(), zqmesh::Matrix4(), nullptr, nullptr), 0);

    Models models;
    bool hasError = true;
    ProgressLog progress;
    std::string out;
    ASSERT_EQ(load(models, hasError, path, &out, &progress), 0) << out;
    ASSERT_EQ(models.size(), 1u);
    const std::shared_ptr<Model>& m = models[0];
    ASSERT_TRUE(std::dynamic_pointer_cast<graph::SlcModel>(m));
    EXPECT_FALSE(hasError);
    EXPECT_EQ(m->getError(), graph::_EF_UNCHECKED);
    // The manager reports SLC models as type 1.
    EXPECT_EQ(manager.getModelType(m), 1);
    EXPECT_EQ(m->name(), "Stack.SLC");
    EXPECT_EQ(m->sequence(), 0);
    EXPECT_EQ(m->localFilePath(), path);
    EXPECT_GT(progress.calls, 0);
    EXPECT_NEAR(m->aabb().max.x, 10.0f, 1e-4f);
    EXPECT_NEAR(m->aabb().max.z, 2.0f, 1e-4f);
    EXPECT_FALSE(manager.isMeshError(m));
    // isMeshError does not run a check on an SLC model; its state stays unchecked.
    EXPECT_EQ(m->getError(), graph::_EF_UNCHECKED);
}

TEST_F(ModelManagerGl, Utf8NamesAndFoldersSurviveTheRoundTrip)
{
    // Latin-1 conversions on either side named a file that is not there, or
    // showed "WÃ¼rfel.stl".
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QString::fromUtf8("Ordner-\xC3\xBC")));
    // Both the folder and the file have non-ASCII names.
    const QString path = write(QString::fromUtf8("Ordner-\xC3\xBC/") + QString::fromUtf8(kWuerfel),
                               binaryStl(boxTris(Vector3(0, 0, 0), Vector3(5, 5, 5))));

    Models models;
    bool hasError = true;
    std::string out;
    ASSERT_EQ(load(models, hasError, path, &out), 0) << out;
    ASSERT_EQ(load(models, hasError, path), 0);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0]->name(), kWuerfel);
    EXPECT_EQ(meshOf(models[0]).m_name, kWuerfel);
    EXPECT_EQ(models[0]->localFilePath(), path);
    EXPECT_EQ(manager.getModelName(models[0]), QString::fromUtf8("W\xC3\xBCrfel.stl"));
    EXPECT_EQ(manager.getModelName(models[1]), QString::fromUtf8("W\xC3\xBCrfel-1.stl"));

    // The model must be in the scene for getLastModelFile to find it.
    scene->addModel(models[0]);
    EXPECT_EQ(manager.getLastModelFile(), path);
    // With no local path, the last model file falls back to the model's name.
    models[0]->setLocalFilePath(QString());
    EXPECT_EQ(manager.getLastModelFile(), QString::fromUtf8("W\xC3\xBCrfel.stl"));
}

TEST_F(ModelManagerGl, GraphicsMemoryRunningOutIsAnAllocationFailure)
{
    const QString path = write("cube.stl", binaryStl(boxTris(Vector3(0, 0, 0), Vector3(10, 10, 10))));
    const std::shared_ptr<Model> earlier = std::make_shared<MeshModel>(meshOf(tetraTris()));
    Models models{earlier};
    bool hasError = true;
    std::string out;
    {
        // For its scope, the guard makes the GL error query report out of memory.
        ErrorQueryGuard guard(&outOfMemory);
        // A return of 2 marks an allocation failure; the message is checked below.
        EXPECT_EQ(load(models, hasError, path, &out), 2);
    }
    EXPECT_NE(out.find("Bad Alloc: std::bad_alloc\n"), std::string::npos) << out;
    // The failed load leaves the list exactly as it was.
    EXPECT_EQ(models, Models{earlier});

    // No sequence number was drawn for the model that was never made.
    ASSERT_EQ(load(models, hasError, path), 0);
    // No "-1" suffix means sequence 0 was still free.
    EXPECT_EQ(models.back()->fullName(), "cube.stl");
}

TEST_F(ModelManagerGl, RemoveUnrenderableDropsModelsThatRanOutOfGraphicsMemory)
{
    const QString path = write("cube.stl", binaryStl(boxTris(Vector3(0, 0, 0), Vector3(10, 10, 10))));
    Models models;
    bool hasError = true;
    // Three loads of one file give the sequences 0, 1 and 2.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(load(models, hasError, path), 0);
    for (const std::shared_ptr<Model>& m : models) scene->addModel(m);

    auto middle = std::dynamic_pointer_cast<MeshModel>(models[1]);
    {
        ErrorQueryGuard guard(&outOfMemory);
        captureLog();
        // The upload throws under the guard and marks the model unrenderable; the log is captured
        // only to keep it quiet.
        EXPECT_THROW(middle->m_renderMesh.uploadBuffer(), std::bad_alloc);
        capturedLog();
    }
    ASSERT_TRUE(middle->isUnrenderable());

    manager.removeUnrenderableModel();
    // Only the middle model leaves the scene, and the other two keep their order.
    EXPECT_EQ(scene->getModels(), (Models{models[0], models[2]}));
}

// The loading thread numbers each new model while the GUI thread duplicates
// models of the same name: every number is handed out exactly once.
TEST_F(ModelManagerGl, LoadingThreadAndDuplicatesTakeDistinctSequenceNumbers)
{
    const QString path = write("part.stl", binaryStl(tetraTris()));
    graph::DataCache* cache = graph::Singleton<graph::DataCache>::instance();
    auto source = std::make_shared<MeshModel>(meshOf(tetraTris()));
    source->setName("part.stl");
    // The source takes the first number for "part.stl", so its copies and the loaded models draw
    // after it.
    source->setSequence(cache->getModelNameSequence("part.stl"));

    constexpr int kLoads = 150;
    // Bounds the copies in case loading is slow, since the duplicate loop runs until the loader
    // finishes.
    constexpr size_t kMaxCopies = 200000;
    Models loaded, copies;
    std::atomic<bool> loading{true};
    int failures = 0;
    captureLog();
    std::thread loader([&] {
        bool hasError = false;
        for (int i = 0; i < kLoads; ++i)
            if (manager.loadModel(loaded, hasError, path, nullptr, nullptr) != 0) ++failures;
        // The atomic flag ends the duplicate loop on the main thread.
        loading = false;
    });
    copies.reserve(kMaxCopies);
    while (loading && copies.size() < kMaxCopies) copies.push_back(source->duplicate());
    loader.join();

    // The source's own number is included, so the set should be 0 to n - 1.
    std::vector<int> sequences = {source->sequence()};
    for (const Models* list : {&loaded, &copies})
        for (const std::shared_ptr<Model>& m : *list) sequences.push_back(m->sequence());
    loaded.clear();
    copies.clear();
    capturedLog();

    ASSERT_EQ(failures, 0);
    std::sort(sequences.begin(), sequences.end());
    const auto repeated = std::adjacent_find(sequences.begin(), sequences.end());
    // gtest streams the message only on failure, and only then is repeated a real element.
    EXPECT_TRUE(repeated == sequences.end()) << "sequence " << *repeated << " handed out twice";
    EXPECT_EQ(sequences.front(), 0);
    // With no repeats, a first value of 0 and a last value of size - 1 mean no number was skipped.
    EXPECT_EQ(sequences.back(), static_cast<int>(sequences.size()) - 1)
        << "numbers were skipped or lost among " << sequences.size();
    // The next number to be handed out equals the count already drawn.
    EXPECT_EQ(cache->getModelNameSequence("part.stl"), static_cast<int>(sequences.size()));
}
