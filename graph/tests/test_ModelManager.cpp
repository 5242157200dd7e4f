// The model manager without drawing: refused and unreadable files, the mesh
// error test, and the queries on the scene's models. Loading files that do
// read builds drawable models, hence gl_ModelManager.cpp.
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "BindModel.h"
#include "MeshModel.h"
#include "ModelManagerImpl.h"
#include "ModelSceneTest.h"
#include "Scene.h"
#include "SlcModel.h"
#include "Support.h"
#include "TestModels.h"
#include "base/Mesh.h"
#include "LogCapture.h"

using graph::Model;
using testutil::tetrahedron;
using zqmesh::Vector3;

namespace {

typedef std::vector<std::shared_ptr<Model>> Models;

// Read through QString::fromUtf8, these eleven bytes give the ten-character name the tests expect,
// so the name only matches when it crosses the interface as UTF-8.
const char* const kWuerfel = "W\xC3\xBCrfel.stl";  // "Würfel.stl" in UTF-8

// A mesh model over a mesh marked as already compiled, so no context is needed.
std::shared_ptr<graph::MeshModel> compiledModel(const std::shared_ptr<zqmesh::Mesh>& mesh)
{
    // The mesh is changed in place through the shared pointer, so every other holder of this mesh
    // also sees it as compiled from now on.
    mesh->m_drawBuffers.push_back(0);
    return std::make_shared<graph::MeshModel>(mesh);
}

// A unit cube from (0,0,0) to (1,1,1) with the given name; leaving the extruder at _ET_NONE gives
// an unassigned model, which the extruder tests treat differently from an explicit right.
std::shared_ptr<Model> box(const std::string& name, graph::ExtruderType extruder = graph::_ET_NONE)
{
    auto model = std::make_shared<testutil::BoxModel>(zqmesh::AABB(Vector3(0, 0, 0), Vector3(1, 1, 1)));
    model->setName(name);
    model->setExtruder(extruder);
    return model;
}

// A box whose drawing data ran out of graphics memory, or not.
class FragileModel : public testutil::BoxModel {
public:
    // The unrenderable flag is fixed at construction, so removeUnrenderableModel can be tested
    // without real graphics memory running out.
    FragileModel(const std::string& name, bool unrenderable)
        : BoxModel(zqmesh::AABB(Vector3(0, 0, 0), Vector3(1, 1, 1))), m_unrenderable(unrenderable)
    {
        setName(name);
    }
    bool isUnrenderable() const override { return m_unrenderable; }

private:
    bool m_unrenderable;
};

// Uses fullName, which includes the sequence suffix, so the comparisons below see names such as
// "a.stl" rather than the bare model objects.
std::vector<std::string> names(const Models& models)
{
    std::vector<std::string> out;
    for (const std::shared_ptr<Model>& m : models) out.push_back(m->fullName());
    return out;
}

class ModelManagerTest : public testutil::ModelSceneTest {
protected:
    // Clearing the scene can leave a pending update; resetting it to _UT_NONE makes
    // setMeshExtruder's answer depend only on what the test itself does afterwards.
    void clearScene() override
    {
        ModelSceneTest::clearScene();
        scene->m_updateType = graph::_UT_NONE;
    }

    // Models are added in the order given, and the order-keeping queries below compare against
    // exactly this order.
    void fill(const Models& models)
    {
        for (const std::shared_ptr<Model>& m : models) scene->addModel(m);
    }

    // Built with no arguments, yet every query below reads the fixture's scene.
    graph::ModelManagerImpl manager;
};

}  // namespace

TEST_F(ModelManagerTest, RefusedAndUnreadableFilesLeaveTheListAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Empty rather than garbage: lib3mf's zip reader leaks on garbage, which
    // the sanitizer run would report against this test.
    const QString empty3mf = dir.filePath("broken.3mf");
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    ASSERT_TRUE(QFile(empty3mf).open(QIODevice::WriteOnly));
    // Never created, so the STL reader is handed a path that does not exist.
    const QString missingStl = dir.filePath("gone.stl");
    // Paths cross the interface as UTF-8: a Latin-1 path names another file.
    const QString missingUtf8 = QDir(dir.filePath(QString::fromUtf8("Ordner-\xC3\xBC"))).filePath(
        QString::fromUtf8(kWuerfel));

    // Result 4 marks an extension that is refused before any reading, and 1 marks a supported file
    // that failed to read. Only the refused cases log nothing but the message; the reader may
    // print its own lines before a load failure.
    struct Case {
        const char* name;
        QString path;
        int result;
        std::string message;  // expected within the output
        bool exact;           // the output is the message alone
    };
    const Case cases[] = {
        {"ply", "model.ply", 4, "Unsupport File Type(ply)!\n", true},
        {"upper-case ply", "MODEL.PLY", 4, "Unsupport File Type(ply)!\n", true},
        {"no extension", "model", 4, "Unsupport File Type()!\n", true},
        {"missing STL", missingStl, 1,
         "Fail To Load Model From File(" + missingStl.toStdString() + ")!\n", false},
        {"missing STL, UTF-8 path", missingUtf8, 1,
         std::string("Fail To Load Model From File(") + dir.path().toStdString() +
             "/Ordner-\xC3\xBC/" + kWuerfel + ")!\n",
         false},
        {"unreadable 3MF", empty3mf, 1,
         "Fail To Load Models From File(" + empty3mf.toStdString() + ")!\n", false},
    };
    // Each case starts from a list holding one earlier model, to show that a failed load neither
    // drops nor replaces what was already there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Model> earlier = box("earlier.stl");
        Models models{earlier};
        // Starts true so the expectation below proves that loadModel itself writes false, not that
        // it was left alone.
        bool hasError = true;
        captureLog();
        const int result = manager.loadModel(models, hasError, c.path, nullptr, nullptr);
        const std::string out = capturedLog();
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(hasError);
        ASSERT_EQ(models.size(), 1u);
        EXPECT_EQ(models[0], earlier);
        if (c.exact)
            EXPECT_EQ(out, c.message);
        else
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
}

TEST_F(ModelManagerTest, UnreadableSlcAddsNoMessageOfItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Models models;
    bool hasError = true;
    captureLog();
    // The SLC path fails with code 1 like an unreadable STL, but the checks below show that the
    // manager adds none of its own messages.
    EXPECT_EQ(manager.loadModel(models, hasError, dir.filePath("gone.slc"), nullptr, nullptr), 1);
    const std::string out = capturedLog();
    EXPECT_TRUE(models.empty());
    EXPECT_FALSE(hasError);
    EXPECT_EQ(out.find("Fail To Load Model"), std::string::npos) << out;
    EXPECT_EQ(out.find("Unsupport File Type"), std::string::npos) << out;
    EXPECT_NE(out.find("gone.slc"), std::string::npos) << out;  // the reader's own line
}

TEST_F(ModelManagerTest, MeshErrorTellsOpenAndFlippedFromClosed)
{
    auto flipped = tetrahedron();
    // Swapping the second and third index reverses the winding of the first triangle, so one face
    // points inward while the surface stays closed.
    std::swap(flipped->m_indices[1], flipped->m_indices[2]);
    struct Case {
        const char* name;
        std::shared_ptr<zqmesh::Mesh> mesh;
        bool error;
    };
    const Case cases[] = {
        {"closed", tetrahedron(), false},
        {"open", tetrahedron(3), true},
        {"one face flipped", flipped, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        captureLog();
        EXPECT_EQ(manager.isMeshError(c.mesh), c.error);
        // Called only to stop the capture and drop what was printed; the verdict is all that is
        // checked.
        capturedLog();
    }
}

TEST_F(ModelManagerTest, ModelErrorIsTestedOnceAndCached)
{
    // Both meshes are marked compiled, so isMeshError can run on the models without a graphics
    // context.
    auto open = compiledModel(tetrahedron(3));
    auto closed = compiledModel(tetrahedron());
    ASSERT_EQ(open->getError(), graph::_EF_UNCHECKED);
    // Converting to std::shared_ptr<Model> selects the overload that takes a model, which stores
    // its verdict, instead of the one that takes a mesh.
    EXPECT_TRUE(manager.isMeshError(std::shared_ptr<Model>(open)));
    EXPECT_EQ(open->getError(), graph::_EF_ERROR);
    EXPECT_FALSE(manager.isMeshError(std::shared_ptr<Model>(closed)));
    EXPECT_EQ(closed->getError(), graph::_EF_SOUND);

    // A stored verdict is answered without testing again.
    open->setError(graph::_EF_SOUND);
    // The mesh is still open, so a false answer here can only come from the stored _EF_SOUND.
    EXPECT_FALSE(manager.isMeshError(std::shared_ptr<Model>(open)));
    closed->setError(graph::_EF_ERROR);
    EXPECT_TRUE(manager.isMeshError(std::shared_ptr<Model>(closed)));

    // Only mesh models are tested at all.
    auto slc = std::make_shared<graph::SlcModel>();
    // An SLC model is answered false without a test, and its state stays _EF_UNCHECKED; a null
    // model is also answered false.
    EXPECT_FALSE(manager.isMeshError(std::shared_ptr<Model>(slc)));
    EXPECT_EQ(slc->getError(), graph::_EF_UNCHECKED);
    EXPECT_FALSE(manager.isMeshError(std::shared_ptr<Model>()));
}

// An unassigned model counts as using the right extruder and never the left: "left and unassigned"
// answers true for both sides.
TEST_F(ModelManagerTest, ExtruderUseCountsUnassignedAsRight)
{
    struct Case {
        const char* name;
        std::vector<graph::ExtruderType> scene;
        bool left, right;
    };
    const Case cases[] = {
        {"empty scene", {}, false, false},
        {"only unassigned", {graph::_ET_NONE, graph::_ET_NONE}, false, true},
        {"left only", {graph::_ET_LEFT}, true, false},
        {"right only", {graph::_ET_RIGHT}, false, true},
        {"left and unassigned", {graph::_ET_LEFT, graph::_ET_NONE}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScene();
        // Several models may share the name "m.stl"; only their extruders matter here.
        for (graph::ExtruderType e : c.scene) scene->addModel(box("m.stl", e));
        EXPECT_EQ(manager.isExtruderUsed(graph::_ET_LEFT), c.left);
        EXPECT_EQ(manager.isExtruderUsed(graph::_ET_RIGHT), c.right);
    }
}

TEST_F(ModelManagerTest, ExtruderQueriesKeepSceneOrderAndLeaveGroupsClosed)
{
    const auto a = box("a.stl", graph::_ET_LEFT);
    const auto b = box("b.stl", graph::_ET_RIGHT);
    const auto c = box("c.stl");
    const auto d = box("d.stl", graph::_ET_LEFT);
    const auto slc = std::make_shared<graph::SlcModel>();
    slc->setName("e.slc");
    // A group whose own extruder is unassigned, holding a right-extruder member.
    const auto group = std::make_shared<graph::BindModel>();
    group->setName("g.stl");
    group->addModel(box("member.stl", graph::_ET_RIGHT));
    fill({a, b, c, slc, group, d});

    // _ET_NONE returns every model in scene order. The LEFT and RIGHT lists hold only models whose
    // own extruder is set, so unassigned c is absent from RIGHT even though isExtruderUsed counts
    // it as right. The group's right-extruder member is not reported either, since the group's own
    // extruder is unassigned.
    EXPECT_EQ(manager.getExtruderTypeMesh(graph::_ET_NONE), (Models{a, b, c, slc, group, d}));
    EXPECT_EQ(manager.getExtruderTypeMesh(graph::_ET_LEFT), (Models{a, d}));
    EXPECT_EQ(manager.getExtruderTypeMesh(graph::_ET_RIGHT), (Models{b}));
    EXPECT_EQ(manager.getModel(), (Models{a, b, c, slc, group, d}));
    EXPECT_EQ(manager.getSlcModel(), (Models{slc}));
    // Type 1 marks an SLC model and 0 everything else, including a mesh model that was never added
    // to the scene.
    EXPECT_EQ(manager.getModelType(slc), 1);
    EXPECT_EQ(manager.getModelType(a), 0);
    EXPECT_EQ(manager.getModelType(compiledModel(tetrahedron())), 0);

    EXPECT_EQ(manager.getMeshExtruder(a), graph::_ET_LEFT);
    EXPECT_EQ(manager.getMeshExtruder(c), graph::_ET_NONE);
    EXPECT_EQ(manager.getMeshExtruder(nullptr), graph::_ET_NONE);
}

TEST_F(ModelManagerTest, SetMeshExtruderReportsAPendingRedraw)
{
    const auto inScene = box("a.stl", graph::_ET_LEFT);
    const auto outside = box("b.stl");
    fill({inScene});
    scene->m_updateType = graph::_UT_NONE;

    // The answer is whether the scene has a redraw pending. Setting the same extruder changes
    // nothing, and a model outside any scene is still updated, as the next line shows, but leaves
    // nothing to redraw.
    EXPECT_FALSE(manager.setMeshExtruder(inScene, graph::_ET_LEFT));  // nothing changed
    EXPECT_FALSE(manager.setMeshExtruder(outside, graph::_ET_RIGHT));  // no scene to redraw
    EXPECT_EQ(outside->extruder(), graph::_ET_RIGHT);
    EXPECT_FALSE(manager.setMeshExtruder(nullptr, graph::_ET_RIGHT));
    EXPECT_TRUE(manager.setMeshExtruder(inScene, graph::_ET_RIGHT));
    EXPECT_EQ(inScene->extruder(), graph::_ET_RIGHT);
    // Whatever the model, the answer is the scene's.
    EXPECT_TRUE(manager.setMeshExtruder(nullptr, graph::_ET_LEFT));
}

// The latest model with a non-empty path wins. In "A, B, none" the third path is empty, so the
// answer is "/b/B.stl". With no path at all, it falls back to the last model's full name, which is
// the shared name plus sequence 2.
TEST_F(ModelManagerTest, LastModelFileIsTheLatestPathElseTheLastName)
{
    struct Case {
        const char* name;
        std::vector<QString> paths;
        QString expected;
    };
    const Case cases[] = {
        {"empty scene", {}, QString()},
        {"A, B, none", {"/a/A.stl", "/b/B.stl", ""}, "/b/B.stl"},
        {"none, A", {"", "/a/A.stl"}, "/a/A.stl"},
        // The last model's displayed name, decoded as UTF-8.
        {"no path at all", {"", ""}, QString::fromUtf8("W\xC3\xBCrfel-2.stl")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScene();
        for (const QString& p : c.paths) {
            auto m = box(kWuerfel);
            m->setSequence(2);
            m->setLocalFilePath(p);
            scene->addModel(m);
        }
        EXPECT_EQ(manager.getLastModelFile(), c.expected);
    }
}

TEST_F(ModelManagerTest, ModelNameIsTheFullNameDecodedAsUtf8)
{
    auto m = box(kWuerfel);
    EXPECT_EQ(manager.getModelName(m), QString::fromUtf8("W\xC3\xBCrfel.stl"));
    // Ten characters from eleven UTF-8 bytes, because the umlaut takes two bytes but is one
    // character.
    EXPECT_EQ(manager.getModelName(m).size(), 10);
    m->setSequence(1);
    EXPECT_EQ(manager.getModelName(m), QString::fromUtf8("W\xC3\xBCrfel-1.stl"));
    EXPECT_EQ(manager.getModelName(nullptr), QString());
}

// b, d and e report themselves unrenderable. Two of them are adjacent, so the removal must not
// skip the element that follows one it has just removed.
TEST_F(ModelManagerTest, RemoveUnrenderableKeepsTheOthersInOrder)
{
    const std::shared_ptr<Model> a = std::make_shared<FragileModel>("a.stl", false);
    const std::shared_ptr<Model> b = std::make_shared<FragileModel>("b.stl", true);
    const std::shared_ptr<Model> c = std::make_shared<FragileModel>("c.stl", false);
    const std::shared_ptr<Model> d = std::make_shared<FragileModel>("d.stl", true);
    const std::shared_ptr<Model> e = std::make_shared<FragileModel>("e.stl", true);
    fill({a, b, c, d, e});
    manager.removeUnrenderableModel();
    EXPECT_EQ(names(scene->getModels()), (std::vector<std::string>{"a.stl", "c.stl"}));
    // A removed model is detached from the scene as well as dropped from its list.
    EXPECT_EQ(b->scene(), nullptr);

    manager.removeUnrenderableModel();  // nothing left to remove
    EXPECT_EQ(names(scene->getModels()), (std::vector<std::string>{"a.stl", "c.stl"}));
}

TEST_F(ModelManagerTest, RemoveMeshAndSupportCount)
{
    const auto a = box("a.stl");
    const auto b = box("b.stl");
    fill({a, b});
    // The support count is read from the model itself, so a null model gives 0 rather than
    // failing.
    a->addSupport(std::make_shared<graph::Support>());
    a->addSupport(std::make_shared<graph::Support>());

    EXPECT_EQ(manager.getSupportCount(a), 2u);
    EXPECT_EQ(manager.getSupportCount(b), 0u);
    EXPECT_EQ(manager.getSupportCount(nullptr), 0u);

    EXPECT_FALSE(manager.removeMesh(nullptr));
    EXPECT_EQ(scene->getModels(), (Models{a, b}));
    EXPECT_FALSE(manager.removeMesh(a));
    EXPECT_EQ(scene->getModels(), (Models{b}));
}

TEST_F(ModelManagerTest, ExtensionLists)
{
    EXPECT_EQ(manager.getSupprotedMeshExt(), (QStringList{"stl", "obj", "3mf"}));
    EXPECT_EQ(manager.getSupprotedGcodeExt(), (QStringList{"g", "gcode"}));
    EXPECT_EQ(manager.getSupprotedGcodeExtEx(), (QStringList{"gx"}));
    EXPECT_EQ(manager.getSupprotedDlpExt(), (QStringList{"svgx"}));
    EXPECT_EQ(manager.getSupportedSlcExt(), (QStringList{"slc"}));
    EXPECT_EQ(manager.getSupprotedX3GExt(), (QStringList{"x3g"}));
}
