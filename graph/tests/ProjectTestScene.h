/*
 * Builds the scene that the project file tests save and reopen, and the fixture they run in. The
 * mesh and support helpers finish each object before buildProjectScene puts the objects into the
 * process-wide scene and sets the frame mode and both prime towers. It returns handles in a
 * ProjectScene, so a test can compare a reopened file with what it built. ProjectFileTest extends
 * ModelSceneTest's clearing: SetUp saves the data cache's support parameters and both towers'
 * data, and TearDown writes them back. Every open and save goes through the log capture, so the
 * manager's messages end up in `output`.
 */
#ifndef GRAPH_TESTS_PROJECTTESTSCENE_H
#define GRAPH_TESTS_PROJECTTESTSCENE_H

// A small scene for the project file tests: two models sharing one mesh (the
// first with a support tree), a bound group of two, a slice-layer model, both
// prime towers and a frame mode; and the fixture that saves and opens it.

#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "BindModel.h"
#include "DataCache.h"
#include "KvxStream.h"
#include "MeshModel.h"
#include "ModelSceneTest.h"
#include "PrimeTower.h"
#include "ProjectManagerImpl.h"
#include "RenderSlcData.h"
#include "Scene.h"
#include "Singleton.h"
#include "SlcData.h"
#include "SlcModel.h"
#include "Support.h"
#include "SupportGenerator.h"
#include "SupportStructure.h"
#include "base/Mesh.h"
#include "LogCapture.h"

namespace testutil {

// Normals and the bounding box are derived only after the vertex and index arrays are moved in, so
// the mesh is consistent before any model takes it.
inline std::shared_ptr<zqmesh::Mesh> namedMesh(const std::string& name, std::vector<zqmesh::Vector3> vertices,
                                               std::vector<uint32_t> indices)
{
    auto mesh = std::make_shared<zqmesh::Mesh>(name);
    mesh->m_vertices = std::move(vertices);
    mesh->m_indices = std::move(indices);
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

inline std::shared_ptr<zqmesh::Mesh> tetraMesh(const std::string& name)
{
    // Four corners of a tetrahedron with 10-unit edges along the axes, and 12 indices forming four
    // triangles.
    return namedMesh(name, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}}, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
}

inline std::shared_ptr<zqmesh::Mesh> squareMesh(const std::string& name, float z)
{
    // A 4 by 4 square at height z made of two triangles; the group uses it at z 0 for "low" and at
    // z 3 for "high".
    return namedMesh(name, {{0, 0, z}, {4, 0, z}, {4, 4, z}, {0, 4, z}}, {0, 1, 2, 0, 2, 3});
}

inline graph::Support::Param treeParam()
{
    // The same sizes serve every support; ballSize 0.8 is above makeSupport's 0.001 threshold, so
    // sphere contacts are on.
    graph::Support::Param p;
    p.type = 0;
    p.postSize = 2.0f;
    p.tipSize = 0.6f;
    p.baseSize = 3.6f;
    p.ballSize = 0.8f;
    return p;
}

// A support as the generator would leave it: centre line, flags, pieces.
inline std::shared_ptr<graph::Support> makeSupport(const std::shared_ptr<graph::Model>& model,
                                                   std::vector<zqmesh::Vector3> points, bool top,
                                                   bool bottom, const graph::Support::Param& param)
{
    support::SupportStructure s;
    s.topContact = top;
    s.bottomContact = bottom;
    s.points = std::move(points);
    support::SupportParam sp;
    // Copies the graph parameters field by field into the generator's own type; ballSize becomes
    // sphereSize and also turns sphereContacts on.
    sp.type = static_cast<support::SupportType>(param.type);
    sp.postSize = param.postSize;
    sp.tipSize = param.tipSize;
    sp.baseSize = param.baseSize;
    sp.sphereSize = param.ballSize;
    sp.sphereContacts = param.ballSize > 0.001f;
    // Pieces are generated from the centre line before the support is built, so the support
    // carries its meshes from the start.
    s.pieces = support::SupportGenerator().getSupportMeshInfo(s, sp);
    auto support = std::make_shared<graph::Support>(s, param);
    // Only the model link is set here; links between supports are made later by attachChild.
    support->setParentModel(model, false);
    return support;
}

inline void attachChild(const std::shared_ptr<graph::Support>& parent,
                        const std::shared_ptr<graph::Support>& child)
{
    // Links both ends, so each support can reach its parent and the parent lists the child.
    child->setParentSupport(parent);
    parent->addChild(child);
}

// Handles to every object built, so a test can compare them with what a reopened file holds.
struct ProjectScene {
    std::shared_ptr<graph::MeshModel> a, b, c, d;
    std::shared_ptr<graph::SlcModel> e;
    std::shared_ptr<graph::BindModel> group;
    std::shared_ptr<graph::Support> root, child1, grandchild, child2;
    std::shared_ptr<zqmesh::slc_data_t> slc;
};

// Scene order: a, group(c, d), b, e. a and b share one mesh.
inline ProjectScene buildProjectScene(graph::Scene* scene)
{
    ProjectScene s;
    // a and b are built over this one mesh pointer.
    auto shared = tetraMesh("tetra");
    s.a = std::make_shared<graph::MeshModel>(shared);
    s.a->setName("tetra.stl");
    s.a->setSequence(0);
    s.a->setExtruder(graph::_ET_LEFT);
    s.a->setError(graph::_EF_SOUND);
    s.a->setInitMatrix(zqmesh::Matrix4::translation(zqmesh::Vector3(5, 6, 0)));
    s.b = std::make_shared<graph::MeshModel>(shared);
    s.b->setName("tetra.stl");
    s.b->setSequence(1);
    s.b->setExtruder(graph::_ET_RIGHT);
    s.b->setError(graph::_EF_SOUND);
    // The scaling applies first, then the move: vertex (10, 0, 0) becomes (20, 0, 0) and then
    // (-10, 0, 0).
    s.b->setInitMatrix(zqmesh::Matrix4::translation(zqmesh::Vector3(-30, 0, 0)) *
                       zqmesh::Matrix4::scaling(zqmesh::Vector3(2, 2, 2)));

    // c gets no sequence, extruder or matrix, so it keeps its defaults, and it is the only model
    // marked _EF_ERROR.
    s.c = std::make_shared<graph::MeshModel>(squareMesh("low", 0));
    s.c->setName("low.obj");
    s.c->setError(graph::_EF_ERROR);
    s.d = std::make_shared<graph::MeshModel>(squareMesh("high", 3));
    s.d->setName("high.obj");
    s.d->setSequence(4);
    s.d->setInitMatrix(zqmesh::Matrix4::translation(zqmesh::Vector3(0, 40, 0)));
    s.group = std::make_shared<graph::BindModel>(std::vector<std::shared_ptr<graph::Model>>{s.c, s.d});
    s.group->setName("bind.stl");
    s.group->setSequence(2);
    // The group lists c and d, and they point back to it, linked both ways as the supports are.
    s.c->setParentModel(s.group);
    s.d->setParentModel(s.group);

    s.slc = std::make_shared<zqmesh::slc_data_t>();
    s.slc->name = "layers.slc";
    s.slc->minZ = 0.3f;
    s.slc->layerThickness = 0.2f;
    // Two layers: the first holds one three-point contour, the second holds two.
    s.slc->layers = {{{{0, 0}, {5, 0}, {5, 5}}}, {{{1, 1}, {4, 1}, {4, 4}}, {{2, 2}, {3, 2}, {3, 3}}}};
    s.e = std::make_shared<graph::SlcModel>();
    s.e->setData(std::make_shared<graph::RenderSlcData>(s.slc));
    s.e->setName("layers.slc");
    s.e->setSequence(3);
    s.e->setExtruder(graph::_ET_RIGHT);
    s.e->setInitMatrix(zqmesh::Matrix4::translation(zqmesh::Vector3(60, 0, 0)));

    // root, child 1, grandchild, child 2 in depth-first order.
    s.root = makeSupport(s.a, {{1, 1, 8}, {1, 1, 4}, {1, 1, 0}}, true, true, treeParam());
    // child1 and child2 end at (1, 1, 6) and (1, 1, 5), on the root's centre line, and the
    // grandchild ends at (2, 1, 9), child1's first point.
    s.child1 = makeSupport(s.a, {{2, 1, 9}, {1, 1, 6}}, true, false, treeParam());
    s.grandchild = makeSupport(s.a, {{3, 1, 9.5f}, {2, 1, 9}}, true, false, treeParam());
    s.child2 = makeSupport(s.a, {{0, 1, 9}, {1, 1, 5}}, true, false, treeParam());
    attachChild(s.root, s.child1);
    attachChild(s.child1, s.grandchild);
    attachChild(s.root, s.child2);
    // Only the root is added to a; the children reach a through the tree.
    s.a->addSupport(s.root);
    s.root->translate(zqmesh::Matrix4::translation(zqmesh::Vector3(0.5f, 0, 0)));

    // The list holds only top-level models: the group stands for c and d, and the order is a,
    // group, b, e.
    scene->resetModel({s.a, s.group, s.b, s.e});
    // Mirror differs from the _FM_SINGLE that SetUp sets, so a reopened file has to restore it.
    scene->setFrameMode(graph::_FM_MIRROR);
    // The two towers differ in every field, one visible and one hidden, so a swap or a lost field
    // shows.
    auto right = scene->primeTower(graph::_ET_RIGHT);
    right->setVisible(true);
    right->setExtruder(graph::_ET_RIGHT);
    right->setSize(12);
    right->setBaseSize(20);
    right->setThickness(1.5f);
    right->setPosition(zqmesh::Vector2(70, -40));
    auto left = scene->primeTower(graph::_ET_LEFT);
    left->setVisible(false);
    left->setExtruder(graph::_ET_LEFT);
    left->setSize(9);
    left->setBaseSize(11);
    left->setThickness(1.2f);
    left->setPosition(zqmesh::Vector2(-5, 6));
    return s;
}

// A 4 x 3 thumbnail whose every byte differs, so any reordering shows.
inline QImage testThumbnail(QImage::Format format)
{
    QImage image(4, 3, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(10 * x + 1, 60 * y + 2, 7 * x + 13 * y + 3, 200 + x + y));
    return image;
}

class ProjectFileTest : public ModelSceneTest {
protected:
    void SetUp() override
    {
        ModelSceneTest::SetUp();
        cache = graph::Singleton<graph::DataCache>::instance();
        savedParam = cache->m_supportParam;
        savedLastParam = cache->m_lastSupportParam;
        // Each test starts in model render mode and single frame mode, with the scene not dirty.
        scene->setRenderMode(graph::_RM_MODEL, true);
        scene->setFrameMode(graph::_FM_SINGLE);
        scene->setDirty(false);
        // Right first, then left; TearDown walks the same order and indexes savedTowers by
        // position, so both loops must match.
        for (auto e : {graph::_ET_RIGHT, graph::_ET_LEFT}) {
            savedTowers.push_back(scene->primeTower(e)->data());
        }
    }
    void TearDown() override
    {
        // Sets KvxWriter's fail-after value back to -1 whatever a test left there, since it is set
        // through a static.
        graph::KvxWriter::setFailAfter(-1);
        cache->m_supportParam = savedParam;
        cache->m_lastSupportParam = savedLastParam;
        scene->m_renderMode = graph::_RM_MODEL;
        scene->setFrameMode(graph::_FM_SINGLE);
        int i = 0;
        for (auto e : {graph::_ET_RIGHT, graph::_ET_LEFT}) {
            auto tower = scene->primeTower(e);
            const graph::PrimeTowerData& d = savedTowers[static_cast<size_t>(i++)];
            tower->setVisible(d.visible);
            tower->setExtruder(d.extruder);
            tower->setSize(d.size);
            tower->setBaseSize(d.baseSize);
            tower->setThickness(d.thickness);
            tower->setPosition(d.position);
        }
        // The base TearDown runs last, after the towers are restored, and clears the scene and the
        // name counters.
        ModelSceneTest::TearDown();
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // With KVX_CORPUS_DIR set, every fixture opened is also kept there, named
    // after its test: the seed corpus of the project file fuzz entry.
    static void keepForCorpus(const std::string& bytes)
    {
        // With the variable unset or empty, nothing is written.
        const QString folder = qEnvironmentVariable("KVX_CORPUS_DIR");
        if (folder.isEmpty())
            return;
        // The count is shared by the whole process and only rises when a folder is set, so names
        // never repeat: a test's fixture may be named Foo_7.kvx.
        static int count = 0;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        writeFile(QDir(folder).filePath(QString("%1_%2.kvx").arg(info->name()).arg(++count)), bytes);
    }

    // Returns an empty string when the file cannot be opened, the same as for an empty file.
    static std::string readFile(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return std::string();
        const QByteArray bytes = f.readAll();
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }

    static void writeFile(const QString& file, const std::string& bytes)
    {
        QFile f(file);
        // A failed ASSERT here returns only from writeFile; the calling test keeps running.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }

    // Opens quietly; the manager's output is kept in `output`.
    int open(graph::ProjectManagerImpl& m, std::shared_ptr<graph::Project>& project, const QString& file)
    {
        // Output is replaced on each call and holds only this open's messages.
        captureLog();
        const int result = m.openProject(project, file, nullptr, nullptr);
        output = capturedLog();
        return result;
    }

    int openBytes(std::shared_ptr<graph::Project>& project, const std::string& bytes,
                  const char* name = "fixture.kvx")
    {
        keepForCorpus(bytes);
        // Every call writes to the same name unless one is given, overwriting the previous
        // fixture.
        writeFile(path(name), bytes);
        return open(manager, project, path(name));
    }

    int save(graph::ProjectManagerImpl& m, const QString& file, const QImage& thumb = QImage())
    {
        captureLog();
        // Only the thumbnail is passed; the second image is left empty.
        const int result = m.saveProject(file, thumb, QImage(), nullptr, nullptr);
        output = capturedLog();
        return result;
    }

    // open() and save() take any manager, so a test can save with one and open with another, and
    // this one serves openBytes.
    graph::ProjectManagerImpl manager;
    // The folder and everything written in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
    std::string output;
    graph::DataCache* cache = nullptr;
    support::SupportParam savedParam, savedLastParam;
    std::vector<graph::PrimeTowerData> savedTowers;
};

}  // namespace testutil

#endif
