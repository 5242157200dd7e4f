// Reading current project files: round trips through the writer, the version
// ladder, extensions, and damaged files.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "KvxBytes.h"
#include "ModelFunc.h"
#include "ProjectTestScene.h"

using graph::Model;
using graph::Project;
using graph::ModelFunc;
using testutil::KvxBytes;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

// Models are held through shared pointers, so the tests below can compare identity: an equal
// pointer means one object reached from two places.
typedef std::shared_ptr<Model> ModelPtr;

class ProjectRead : public testutil::ProjectFileTest {
protected:
    // Saves the test scene, empties the scene, and opens the file again.
    std::shared_ptr<Project> roundTrip(testutil::ProjectScene& s)
    {
        // The scene is assigned to `s` before saving, so each test can set what it wrote beside
        // what it read. The scene is cleared afterwards, so the models come back only from the
        // file and are not left over from the build.
        s = testutil::buildProjectScene(scene);
        EXPECT_EQ(save(manager, path("trip.kvx")), 0) << output;
        scene->clearModel();
        std::shared_ptr<Project> project;
        EXPECT_EQ(open(manager, project, path("trip.kvx")), 0) << output;
        return project;
    }

    // Every byte offset of the records of a saved scene's file is refused.
    std::string savedScene()
    {
        testutil::buildProjectScene(scene);
        // A separate writer saves the file, so `manager` never takes its name or state. That lets
        // later checks expect it still to be new, dirty and named untitled.kvx.
        graph::ProjectManagerImpl writer;
        EXPECT_EQ(save(writer, path("source.kvx")), 0);
        scene->clearModel();
        return readFile(path("source.kvx"));
    }
};

// Compares all sixteen entries one by one within 1e-5. A failure reports the row and column, and
// the other entries are still checked.
void expectMatrix(const Matrix4& expected, const Matrix4& actual)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(expected.m[r][c], actual.m[r][c], 1e-5f) << r << "," << c;
}

// Follows the mesh model to the mesh behind its render mesh. Equal results from two models mean
// the read shares one mesh object between them.
std::shared_ptr<zqmesh::Mesh> meshOf(const ModelPtr& model)
{
    return ModelFunc::modelToMeshModel(model)->m_renderMesh.m_mesh;
}

TEST_F(ProjectRead, RoundTripKeepsModelsGroupsAndSharing)
{
    testutil::ProjectScene s;
    const std::shared_ptr<Project> project = roundTrip(s);
    ASSERT_TRUE(project);
    // Groups first, then the top-level models in file order.
    ASSERT_EQ(project->models.size(), 4u);
    // The first top-level entry must be the group, so a cast that yields null fails here before
    // its members are used.
    auto group = ModelFunc::modelToBindModel(project->models[0]);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name(), "bind.stl");
    EXPECT_EQ(group->sequence(), 2);
    ASSERT_EQ(group->models().size(), 2u);
    // a, b and e are top-level models, while c and d are read through the group.
    const ModelPtr a = project->models[1], b = project->models[2], e = project->models[3];
    const ModelPtr c = group->models()[0], d = group->models()[1];
    EXPECT_EQ(c->parentModel(), project->models[0]);

    struct Expect {
        ModelPtr read, written;
    } pairs[] = {{a, s.a}, {b, s.b}, {c, s.c}, {d, s.d}, {e, s.e}};
    for (const Expect& x : pairs) {
        SCOPED_TRACE(x.written->name());
        EXPECT_EQ(x.read->name(), x.written->name());
        EXPECT_EQ(x.read->sequence(), x.written->sequence());
        EXPECT_EQ(x.read->extruder(), x.written->extruder());
        expectMatrix(x.written->fullTransformedMatrix(), x.read->fullTransformedMatrix());
    }
    // The shared mesh is shared again, and carries its vertices and flag.
    ASSERT_TRUE(ModelFunc::isMeshModel(a));
    EXPECT_EQ(meshOf(a), meshOf(b));
    // c has its own mesh, so sharing is kept only where the writer shared and is not spread to
    // every model.
    EXPECT_NE(meshOf(a), meshOf(c));
    EXPECT_EQ(meshOf(a)->m_name, "tetra");
    EXPECT_EQ(meshOf(a)->m_indices, s.a->m_renderMesh.m_mesh->m_indices);
    EXPECT_EQ(meshOf(a)->m_normals.size(), 4u);
    EXPECT_NEAR(meshOf(a)->m_normals[3].x, 0.57735f, 1e-5f);
    EXPECT_EQ(a->getError(), graph::_EF_SOUND);
    EXPECT_EQ(c->getError(), graph::_EF_ERROR);
    EXPECT_EQ(d->getError(), graph::_EF_UNCHECKED);

    // The fourth top-level model must come back as slice data, not a mesh. The checks below go
    // down to one point of the second layer: `layers[1][1][2]` is contour 1, point 2.
    auto slc = ModelFunc::modelToSlcModel(e);
    ASSERT_TRUE(slc);
    const zqmesh::slc_data_t& data = *slc->slcData()->data();
    EXPECT_EQ(data.name, "layers.slc");
    EXPECT_FLOAT_EQ(data.minZ, 0.3f);
    EXPECT_FLOAT_EQ(data.layerThickness, 0.2f);
    ASSERT_EQ(data.layers.size(), 2u);
    ASSERT_EQ(data.layers[1].size(), 2u);
    EXPECT_FLOAT_EQ(data.layers[1][1][2].y, 3.0f);

    // The unary plus turns the packed field into a plain value before the macro takes it.
    EXPECT_EQ(+project->info.frameMode, +graph::_FM_MIRROR);
    // After a successful open the manager is no longer new, and its project name is the path read.
    EXPECT_FALSE(manager.isNew());
    EXPECT_EQ(manager.getProjectName(), path("trip.kvx"));
}

TEST_F(ProjectRead, RoundTripKeepsSupportTreesWithShapeAndParameters)
{
    testutil::ProjectScene s;
    const std::shared_ptr<Project> project = roundTrip(s);
    ASSERT_TRUE(project);
    const ModelPtr a = project->models[1];
    ASSERT_EQ(a->supports().size(), 1u);
    EXPECT_EQ(a->getAllSupportCount(), 4);
    const auto root = a->supports()[0];
    ASSERT_EQ(root->children().size(), 2u);
    ASSERT_EQ(root->children()[0]->children().size(), 1u);
    // Read supports are listed in the same walk as the scene's supports: root, first child, its
    // child, then the second child.
    const std::shared_ptr<graph::Support> read[] = {root, root->children()[0],
                                                    root->children()[0]->children()[0], root->children()[1]};
    const std::shared_ptr<graph::Support> written[] = {s.root, s.child1, s.grandchild, s.child2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i]->points().size(), written[i]->points().size());
        EXPECT_EQ(read[i]->isTopOnModel(), written[i]->isTopOnModel());
        EXPECT_EQ(read[i]->isBottomOnModel(), written[i]->isBottomOnModel());
        // Every support is expected to carry the same parameters: type 0, post 2.0 and ball 0.8.
        EXPECT_EQ(read[i]->param().type, 0u);
        EXPECT_FLOAT_EQ(read[i]->param().postSize, 2.0f);
        EXPECT_FLOAT_EQ(read[i]->param().ballSize, 0.8f);
        expectMatrix(written[i]->transform(), read[i]->transform());
        EXPECT_EQ(read[i]->parentModel(), a);
        // The pieces are rebuilt from the same line and parameters.
        const auto readPieces = read[i]->getMeshInfo();
        const auto writtenPieces = written[i]->getMeshInfo();
        ASSERT_EQ(readPieces.size(), writtenPieces.size());
        for (size_t k = 0; k < readPieces.size(); ++k) {
            EXPECT_EQ(readPieces[k].first->m_name, writtenPieces[k].first->m_name);
            expectMatrix(writtenPieces[k].second, readPieces[k].second);
        }
    }
    // The cached support parameters come from the first support read.
    EXPECT_TRUE(cache->m_supportParam.sphereContacts);
    EXPECT_FLOAT_EQ(cache->m_supportParam.sphereSize, 0.8f);
}

TEST_F(ProjectRead, VersionLadderMatchesEveryPrefixInOrder)
{
    struct Case {
        const char* text;
        int version;
    } cases[] = {
        {"#Corventhal44 Project", 4400}, {"#Corventhal43 x", 4300}, {"#Corventhal42 ", 4200},
        {"#Corventhal41 ", 4100},        {"#Corventhal40 ", 4000},  {"#Corventhal39 ", 3900},
        {"#Corventhal38 ", 3800},        {"#Corventhal37 ", 3700},  {"#Corventhal36 ", 3600},
        {"#Corventhal35 ", 3500},        {"#Corventhal34 ", 3400},  {"#Corventhal33 ", 3300},
        {"#Corventhal32 ", 3200},        {"#Corventhal31 ", 3100},  {"#Corventhal3 ", 3000},
        {"#Corventhal ", 2000},          {"#Corventhal45 ", 0},     {"#corventhal44 ", 0},
        {"#Corventhal44", 0},            {"", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // The header is copied into a zeroed 64-byte buffer, so bytes past each string are zero.
        // The empty string therefore yields an all-zero header, which must map to 0.
        char header[64] = {};
        std::memcpy(header, k.text, std::strlen(k.text));
        manager.getVersionNum(header);
        EXPECT_EQ(manager.fileVersion(), k.version);
    }
}

TEST_F(ProjectRead, UnknownVersionIsRefusedWithFiveAndChangesNothing)
{
    // The scene is made dirty first, so the checks below show that a refused file leaves the dirty
    // flag, the new state and the untitled name untouched.
    scene->setDirty(true);
    std::shared_ptr<Project> project;
    KvxBytes file;
    // After the header come two 4-byte fields and 66 zero bytes of information. The file stops
    // there, and the version check must refuse it before any of that is read.
    file.header("#Corventhal45 ").i32(0).i32(0).zeros(66);
    EXPECT_EQ(openBytes(project, file.bytes), 5);
    // The message shows version 0, the value the ladder gives any unknown header.
    EXPECT_NE(output.find("Unknown File Version (0)!"), std::string::npos) << output;
    EXPECT_TRUE(manager.isNew());
    EXPECT_TRUE(manager.isDirty());
    EXPECT_EQ(manager.getProjectName(), QString("untitled.kvx"));
}

TEST_F(ProjectRead, ExtensionIsTheLastOneInAnyCase)
{
    ASSERT_EQ(save(manager, path("empty.kvx")), 0);
    // Every case reads the same bytes, so only the name decides the result. Case does not matter,
    // and only the last extension counts: "backup.kvx.bak" ends in ".bak" and is refused with -1.
    const std::string bytes = readFile(path("empty.kvx"));
    struct Case {
        const char* name;
        int result;
    } cases[] = {{"UPPER.KVX", 0}, {"mixed.Kvx", 0}, {"backup.kvx.bak", -1}, {"plain.kvx1", -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::shared_ptr<Project> project;
        EXPECT_EQ(openBytes(project, bytes, k.name), k.result);
        if (k.result < 0) {
            EXPECT_FALSE(project) << "the project is left as it was";
        }
    }
}

TEST_F(ProjectRead, ModelCountZeroKeepsInformationAndNoModels)
{
    KvxBytes file;
    file.header("#Corventhal44 ").i32(0).i32(0);
    // The information block holds data, model and bind counts, then the frame mode. Here the data
    // count is 3 but the model count is 0.
    file.u32(3).u32(0).u32(0).i32(1);
    // Each tower record is 25 bytes: a visible byte, a 4-byte extruder, then size, base size,
    // thickness, x and y as floats. Two records fill the 50 bytes that Fixture4400 zeroes.
    file.u8(1).i32(2).f32(10).f32(12).f32(1).f32(50).f32(60);
    file.u8(0).i32(1).f32(8).f32(9).f32(1).f32(-5).f32(-6);
    std::shared_ptr<Project> project;
    ASSERT_EQ(openBytes(project, file.bytes), 0) << output;
    // With no models the reader logs this message and still returns 0. The information block read
    // before it stays in the project, as shown by the second tower's y of -6.
    EXPECT_NE(output.find("no scaffold in project"), std::string::npos);
    EXPECT_TRUE(project->models.empty());
    EXPECT_EQ(+project->info.frameMode, 1);
    EXPECT_EQ(+project->info.towers[0].visible, 1);
    EXPECT_FLOAT_EQ(+project->info.towers[1].y, -6.0f);
}

// A 4400 file of one group and the given model and support records.
struct Fixture4400 {
    KvxBytes data;   // model-data records
    KvxBytes binds;  // bind records
    KvxBytes models;
    uint32_t dataCount = 0, bindCount = 0, modelCount = 0;

    Fixture4400& mesh(const std::string& name)
    {
        // The data record is written as type 0, name, vertex count 3, index count 3, a 4-byte
        // field of 2, then one triangle.
        data.i32(0).str(name).i32(3).i32(3).i32(2).body({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
        ++dataCount;
        return *this;
    }
    Fixture4400& bind(int32_t sequence, const std::string& name)
    {
        binds.i32(sequence).str(name);
        ++bindCount;
        return *this;
    }
    Fixture4400& model(int32_t dataIndex, int32_t supports, int32_t bind, const std::string& name)
    {
        // In the model record, `dataIndex` picks a data record and `bind` picks a bind record,
        // both counted from 0, with -1 for no group. The 64-byte matrix follows, then the name.
        models.i32(0).i32(0).i32(dataIndex).i32(2).i32(supports).i32(bind).matrix(Matrix4()).str(name);
        ++modelCount;
        return *this;
    }
    Fixture4400& support(int32_t parent, float x)
    {
        // The support record holds two bytes and a u32, post size 2, tip 0.6, foot 3.6 and sphere
        // -1. After them come the parent index, a point count of 2 and the matrix. The two points
        // that follow make a vertical line at x from z 5 down to 0.
        models.u8(1).u8(0).u32(0).f32(2).f32(0.6f).f32(3.6f).f32(-1).i32(parent).i32(2).matrix(Matrix4());
        models.point(Vector3(x, 0, 5)).point(Vector3(x, 0, 0));
        return *this;
    }
    std::string bytes() const
    {
        KvxBytes file;
        file.header("#Corventhal44 ").i32(0).i32(0);
        // The information block is 66 bytes: three counts, frame mode 0, and 50 zero bytes for the
        // two tower records.
        file.u32(dataCount).u32(modelCount).u32(bindCount).i32(0).zeros(50);
        return file.bytes + data.bytes + binds.bytes + models.bytes;
    }
};

TEST_F(ProjectRead, BindIndexOutOfRangeLeavesTheModelAtTopLevel)
{
    Fixture4400 f;
    f.mesh("part").bind(1, "g0.stl").bind(2, "g1.stl");
    // Bind 5 with only two bind records is out of range, so far.stl stays at the top level. Both
    // members name index 1, so g1.stl gets them and g0.stl is left empty.
    f.model(0, 0, 5, "far.stl").model(0, 0, 1, "member.stl").model(0, 0, 1, "member2.stl");
    std::shared_ptr<Project> project;
    ASSERT_EQ(openBytes(project, f.bytes()), 0) << output;
    // The group without members is dropped: a later cut would divide by its zero members.
    ASSERT_EQ(project->models.size(), 2u);
    auto group = ModelFunc::modelToBindModel(project->models[0]);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name(), "g1.stl");
    EXPECT_EQ(group->models().size(), 2u);
    EXPECT_EQ(project->models[1]->name(), "far.stl");
    // All three models name data record 0, so the top-level model and the group member still share
    // one mesh.
    EXPECT_EQ(meshOf(project->models[1]), meshOf(group->models()[0]));
}

TEST_F(ProjectRead, GroupsWithoutMembersAreDropped)
{
    Fixture4400 f;
    f.mesh("part").bind(1, "empty.stl").bind(2, "kept.stl").bind(3, "also-empty.stl");
    // Bind index 1 picks the second record, kept.stl. Index -1 leaves b.stl at the top level, and
    // the first and third groups get no members.
    f.model(0, 0, 1, "a.stl").model(0, 0, -1, "b.stl");
    std::shared_ptr<Project> project;
    ASSERT_EQ(openBytes(project, f.bytes()), 0) << output;
    ASSERT_EQ(project->models.size(), 2u);
    EXPECT_EQ(project->models[0]->name(), "kept.stl");
    EXPECT_EQ(project->models[1]->name(), "b.stl");
    for (const ModelPtr& m : project->models)
        if (auto group = ModelFunc::modelToBindModel(m)) {
            EXPECT_FALSE(group->models().empty());
        }
}

TEST_F(ProjectRead, SupportParentsMustComeBeforeTheirChildren)
{
    struct Case {
        const char* what;
        std::vector<int32_t> parents;
        size_t topLevel;
    } cases[] = {
        {"child of an earlier support", {-1, 0}, 1},
        {"parent index past the list", {-1, 7}, 2},
        {"own position", {-1, 1}, 2},
        {"a later support (a cycle)", {1, 0}, 1},
        {"negative other than -1", {-3, 0}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Fixture4400 f;
        f.mesh("part").model(0, static_cast<int32_t>(k.parents.size()), -1, "m.stl");
        for (size_t i = 0; i < k.parents.size(); ++i)
            f.support(k.parents[i], static_cast<float>(i));
        std::shared_ptr<Project> project;
        ASSERT_EQ(openBytes(project, f.bytes()), 0) << output;
        const ModelPtr m = project->models.at(0);
        EXPECT_EQ(m->supports().size(), k.topLevel);
        // Whatever the parent indices, every support read is kept, so the total always equals the
        // number of records.
        EXPECT_EQ(m->getAllSupportCount(), static_cast<int>(k.parents.size()));
        for (const auto& s : m->allSupports())
            EXPECT_FALSE(s->hasChild(s)) << "no support is its own ancestor";
    }
}

TEST_F(ProjectRead, EveryCutThroughTheFileIsRefused)
{
    const std::string whole = savedScene();
    scene->setDirty(true);
    // Every length through the header, information and first records, then a
    // spread through the rest and every length near the end.
    std::vector<size_t> sizes;
    // Every length below 400 is tried, so each field of the header, information and first records
    // is cut once. Beyond that only every seventh length is tried, plus each of the last 40, to
    // keep the run short.
    for (size_t size = 0; size < whole.size(); ++size)
        if (size < 400 || size % 7 == 0 || size + 40 > whole.size())
            sizes.push_back(size);
    for (size_t size : sizes) {
        std::shared_ptr<Project> project;
        const int result = openBytes(project, whole.substr(0, size));
        // Every cut must give result 1 with the open-failure message, never 0 with a partial
        // project.
        ASSERT_EQ(result, 1) << "cut at " << size;
        ASSERT_NE(output.find("Fail To Open File ("), std::string::npos) << size;
    }
    EXPECT_TRUE(manager.isNew());
    EXPECT_TRUE(manager.isDirty());
    EXPECT_EQ(manager.getProjectName(), QString("untitled.kvx"));
}

// Offsets of a one-model file built by Fixture4400.
TEST_F(ProjectRead, DamagedFieldsAreRefused)
{
    // The base file has one mesh, one model and one support. It is opened once first, so every
    // refusal below comes from the patched field alone.
    Fixture4400 base;
    base.mesh("part").model(0, 1, -1, "m.stl").support(-1, 0);
    const std::string good = base.bytes();
    {
        std::shared_ptr<Project> project;
        ASSERT_EQ(openBytes(project, good), 0) << output;
    }
    // The header is 64 bytes, followed by two 4-byte fields at 64 and 68, so the information block
    // starts at 72. The first data record starts 66 bytes later, at 138.
    const size_t info = 72, data = info + 66;
    // Type, name length and "part" take 12 bytes, so the vertex count sits at 150 and the index
    // count at 154.
    const size_t vertexCount = data + 4 + 4 + 4, indexCount = vertexCount + 4;
    // A 4-byte field and 36 bytes of vertices come before the indices, which start at 198. The
    // model record follows the 12 bytes of indices, at 210.
    const size_t indices = indexCount + 4 + 4 + 36;
    const size_t model = indices + 12;
    // The model record has six 4-byte fields, a 64-byte matrix, and the name length and
    // five-character "m.stl" name, which puts the support at 307.
    const size_t support = model + 24 + 64 + 4 + 5;
    // Each case copies the good file and overwrites four bytes, so one case never leaks into
    // another.
    auto patched = [&](size_t offset, int32_t value) {
        std::string bytes = good;
        std::memcpy(&bytes[offset], &value, 4);
        return bytes;
    };
    auto patchedFloat = [&](size_t offset, float value) {
        std::string bytes = good;
        std::memcpy(&bytes[offset], &value, 4);
        return bytes;
    };
    // The vertices start at 162, after the two counts and the 4-byte field. The support points
    // start at 401, after the 30 bytes before the support's matrix plus its 64 bytes.
    const size_t vertices = indexCount + 4 + 4;
    const size_t supportPoints = support + 30 + 64;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"thumbnail size beyond the file", patched(64, 1 << 30)},
        {"negative thumbnail size", patched(68, -100)},
        {"data count beyond the file", patched(info, 0x7fffffff)},
        {"model count beyond the file", patched(info + 4, 0x7fffffff)},
        {"bind count beyond the file", patched(info + 8, 1 << 28)},
        {"unknown data type", patched(data, 5)},
        {"name longer than the file", patched(data + 4, 1 << 30)},
        {"negative name length", patched(data + 4, -1)},
        {"no vertices", patched(vertexCount, 0)},
        {"vertex count beyond the file", patched(vertexCount, 0x7fffffff)},
        {"index count not whole triangles", patched(indexCount, 2)},
        {"index count beyond the file", patched(indexCount, 0x7ffffffe)},
        {"vertex index beyond the vertices", patched(indices + 8, 3)},
        {"data index without record", patched(model + 8, 1)},
        {"negative data index", patched(model + 8, -1)},
        {"support count beyond the file", patched(model + 16, 1000000)},
        {"negative support count", patched(model + 16, -2)},
        {"support of one point", patched(support + 22 + 4, 1)},
        {"support point count beyond the file", patched(support + 22 + 4, 0x7fffffff)},
        {"trailing model record missing", patched(info + 4, 2)},
        // Numbers that are none, or coordinates far beyond any build volume.
        {"vertex that is no number", patchedFloat(vertices, NAN)},
        {"infinite vertex", patchedFloat(vertices + 4, INFINITY)},
        {"vertex a kilometre out", patchedFloat(vertices + 8, -2e6f)},
        {"model matrix entry that is no number", patchedFloat(model + 24 + 4 * 3, NAN)},
        {"support post size 0", patchedFloat(support + 6, 0.0f)},
        {"support tip size that is no number", patchedFloat(support + 10, NAN)},
        {"negative support foot size", patchedFloat(support + 14, -3.6f)},
        {"support sphere size that is no number", patchedFloat(support + 18, NAN)},
        {"infinite support matrix entry", patchedFloat(support + 30, INFINITY)},
        {"support point a kilometre out", patchedFloat(supportPoints, 3e38f)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::shared_ptr<Project> project;
        EXPECT_EQ(openBytes(project, k.bytes), 1);
        EXPECT_NE(output.find("Fail To Open File ("), std::string::npos) << output;
    }
}

TEST_F(ProjectRead, OlderCurrentLayoutsReadTheirInformationAndGroups)
{
    // 4300: counts without a bind count; 4200: one tower of its own layout.
    KvxBytes data;
    // This data record is named "part" and has a 4-byte field of 1. The read model is expected to
    // come back named part.stl with its error state set.
    data.i32(0).str("part").i32(3).i32(3).i32(1).body({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    KvxBytes group;
    // One group model record is followed by two member records. Each member has its own sequence,
    // 7 and 8, and a translation of 10·i along x.
    group.i32(0).i32(1).i32(1).i32(2).zeros(16).zeros(96);
    for (int32_t i = 0; i < 2; ++i)
        group.i32(0).i32(7 + i).i32(0).i32(1).i32(0).matrix(Matrix4::translation(Vector3(10.0f * i, 0, 0)));

    KvxBytes f43;
    // Version 4300 stores only data and model counts, with no bind count, then the frame mode and
    // two full tower records.
    f43.header("#Corventhal43 ").i32(0).i32(0).u32(1).u32(1).i32(2);
    f43.u8(1).i32(2).f32(10).f32(12).f32(1).f32(50).f32(60).u8(1).i32(1).f32(8).f32(9).f32(1).f32(-5).f32(-6);
    KvxBytes f42;
    f42.header("#Corventhal42 ").i32(0).i32(0).u32(1).u32(1).i32(1);
    // Version 4200 stores frame mode 1 and a single tower: a visible byte, 3 padding bytes, then
    // size 15, thickness 0.8, x 30 and y 40.
    f42.u8(1).zeros(3).f32(15).f32(0.8f).f32(30).f32(40);

    struct Case {
        const char* what;
        std::string bytes;
        int frameMode;
        graph::PrimeTowerRecord right, left;
    } cases[] = {
        {"4300", f43.bytes + data.bytes + group.bytes, 2, {1, 2, 10, 12, 1, 50, 60}, {1, 1, 8, 9, 1, -5, -6}},
        {"4200", f42.bytes + data.bytes + group.bytes, 1, {1, 0, 15, 15, 0.8f, 30, 40}, {0, 0, 15, 15, 0.8f, 30, 40}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::shared_ptr<Project> project;
        ASSERT_EQ(openBytes(project, k.bytes), 0) << output;
        EXPECT_EQ(+project->info.frameMode, k.frameMode);
        // Neither layout has groups, so the bind count reads 0 and the group's two members come
        // back as top-level models.
        EXPECT_EQ(+project->info.bindCount, 0u);
        const graph::PrimeTowerRecord* towers[] = {&k.right, &k.left};
        for (int t = 0; t < 2; ++t) {
            // Packed fields are compared as values, never bound to references.
            const graph::PrimeTowerRecord& r = project->info.towers[t];
            EXPECT_EQ(+r.visible, +towers[t]->visible);
            EXPECT_EQ(+r.extruder, +towers[t]->extruder);
            EXPECT_FLOAT_EQ(+r.size, +towers[t]->size);
            EXPECT_FLOAT_EQ(+r.baseSize, +towers[t]->baseSize);
            EXPECT_FLOAT_EQ(+r.thickness, +towers[t]->thickness);
            EXPECT_FLOAT_EQ(+r.x, +towers[t]->x);
            EXPECT_FLOAT_EQ(+r.y, +towers[t]->y);
        }
        ASSERT_EQ(project->models.size(), 2u);
        EXPECT_EQ(project->models[0]->name(), "part.stl");
        EXPECT_EQ(project->models[1]->sequence(), 8);
        EXPECT_EQ(project->models[0]->extruder(), graph::_ET_LEFT);
        EXPECT_EQ(project->models[0]->getError(), graph::_EF_ERROR);
        // Both members name data record 0, so they share one mesh, and the second keeps its x
        // translation of 10.
        EXPECT_EQ(meshOf(project->models[0]), meshOf(project->models[1]));
        EXPECT_FLOAT_EQ(project->models[1]->fullTransformedMatrix().getTrans().x, 10.0f);
    }
}

// The slice model's polygon tests work in integers: a point far beyond any build volume
// would overflow them as surely as one that is no number.
TEST_F(ProjectRead, SliceContourPointsThatAreNoNumbersOrFarBeyondAnyPlateAreRefused)
{
    struct Case {
        float value;
        int32_t millimetres;
    } cases[] = {{std::nanf(""), 1}, {INFINITY, 1}, {-INFINITY, 1}, {1e12f, 1}, {-3e38f, 1}, {-2e6f, 1},
                 {40000.0f, 0}};
    for (const Case& c : cases) {
        const float bad = c.value;
        SCOPED_TRACE(bad);
        KvxBytes file;
        file.header("#Corventhal44 ").i32(0).i32(0).u32(1).u32(1).u32(0).i32(0).zeros(50);
        // This is a slice data record: type 1, name, then a 1, the millimetre flag, layer
        // thickness 0.1, minimum z 0.2, then one contour of three points.
        file.i32(1).str("far").i32(1).i32(c.millimetres).f32(0.1f).f32(0.2f).i32(1).i32(3);
        file.f32(0).f32(0).f32(bad).f32(0).f32(1).f32(1);
        // A model record then points at data record 0, so the bad point is reached while the model
        // is built.
        file.i32(1).i32(0).i32(0).i32(0).i32(0).i32(-1).matrix(Matrix4()).str("far.slc");
        std::shared_ptr<Project> project;
        EXPECT_EQ(openBytes(project, file.bytes), 1);
        // Each refusal must also leave the manager new, so no partial project is installed.
        EXPECT_TRUE(manager.isNew());
    }
}

// A folder would read as a file of absurd size and a FIFO would block the open: both are
// refused at once as files that cannot be opened. After 3 s the guard keeps unblocking a
// reader stuck on the FIFO, so a failing run ends.
TEST_F(ProjectRead, FoldersAndFifosAreRefusedAtOnce)
{
    const QString folder = path("folder.kvx");
    const QString fifo = path("fifo.kvx");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The FIFO has no writer. A reader that opens it while blocking would wait until a writer
    // appears.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {folder, fifo}) {
        SCOPED_TRACE(file.toStdString());
        std::atomic<bool> done{false};
        std::thread guard([&] {
            // For the first 300 ten-millisecond ticks (about 3 s) the guard only waits. After that
            // it opens the FIFO for writing without blocking and closes it at once, which lets a
            // stuck reader go on and see end of file.
            for (int i = 0; !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));  // pacing
                if (i >= 300) {
                    // A nonblocking open for writing fails while no reader has the FIFO open, so
                    // this succeeds only when a read is stuck.
                    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
        });
        const auto start = std::chrono::steady_clock::now();
        std::shared_ptr<Project> project;
        const int result = open(manager, project, file);
        const auto took = std::chrono::steady_clock::now() - start;
        // `done` is set before the join, so the guard leaves its loop within one tick.
        done = true;
        guard.join();
        EXPECT_EQ(result, 1);
        // One second is well below the guard's 3 s, so a refusal that only came after the guard
        // opened the FIFO fails this check.
        EXPECT_LT(took, std::chrono::seconds(1));
        EXPECT_NE(output.find("Fail To Open File ("), std::string::npos) << output;
        EXPECT_TRUE(manager.isNew());
    }
}

TEST_F(ProjectRead, InchSliceDataIsScaledInItsContoursOnly)
{
    KvxBytes file;
    file.header("#Corventhal44 ").i32(0).i32(0).u32(1).u32(1).u32(0).i32(0).zeros(50);
    // The millimetre flag is 0, so the one point (1, 2) is read in inches, with one layer of one
    // contour.
    file.i32(1).str("inch").i32(1).i32(0).f32(0.1f).f32(0.2f).i32(1).i32(1).f32(1).f32(2);
    file.i32(1).i32(0).i32(0).i32(0).i32(0).i32(-1).matrix(Matrix4()).str("inch.slc");
    std::shared_ptr<Project> project;
    ASSERT_EQ(openBytes(project, file.bytes), 0) << output;
    auto slc = ModelFunc::modelToSlcModel(project->models.at(0));
    ASSERT_TRUE(slc);
    const zqmesh::slc_data_t& data = *slc->slcData()->data();
    // 1 × 25.4 = 25.4 and 2 × 25.4 = 50.8. Layer thickness and minimum z stay 0.1 and 0.2, so only
    // contour points are scaled.
    EXPECT_FLOAT_EQ(data.layers[0][0][0].x, 25.4f);
    EXPECT_FLOAT_EQ(data.layers[0][0][0].y, 50.8f);
    EXPECT_FLOAT_EQ(data.layerThickness, 0.1f);
    EXPECT_FLOAT_EQ(data.minZ, 0.2f);
}

}  // namespace
