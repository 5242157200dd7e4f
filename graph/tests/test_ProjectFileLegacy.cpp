// Project files of versions 2000 to 4100, written byte by byte after their
// layout tables.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KvxBytes.h"
#include "ModelFunc.h"
#include "ProjectTestScene.h"
#include "SupportGenerator.h"

using graph::Model;
using graph::Project;
using graph::ModelFunc;
using testutil::KvxBytes;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

typedef std::shared_ptr<Model> ModelPtr;

// One triangle of three vertices and three indices, written as the body of every mesh model.
const std::vector<Vector3> kTriangle = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
const std::vector<uint32_t> kTriangleIx = {0, 1, 2};

// Model header of versions up to 3500: 88, 96 or 100 bytes stored.
void header350(KvxBytes& f, size_t stored, const std::string& name, const Matrix4& m, int32_t left,
               int32_t supports, int32_t error)
{
    // Builds the full 100-byte header, then copies only its first stored bytes into the file. With
    // a 16-byte name, the vertex and index counts and a 64-byte matrix, 88 bytes end right after
    // the matrix. 96 bytes add the left flag and the support count, and 100 bytes add the error.
    KvxBytes h;
    h.text(name, 16).i32(3).i32(3).matrix(m).i32(left).i32(supports).i32(error);
    f.raw(h.bytes.data(), stored);
}

// Model header of versions 3600 to 4100, mesh kind.
void header410(KvxBytes& f, const std::string& name, int32_t extruder, int32_t supports, const Matrix4& m,
               int32_t error)
{
    // Holds the same fields in another order: extruder and support count come before the matrix,
    // and the vertex and index counts come after it.
    f.text(name, 16).i32(0).i32(extruder).i32(supports).matrix(m).i32(3).i32(3).i32(error).i32(0);
}

// Support record of 3100 to 3700: optional matrix between count and points.
void support3x0(KvxBytes& f, int32_t parent, const std::vector<Vector3>& points, const Matrix4* m = nullptr)
{
    // Two flag bytes, then the parent record's index (-1 for a root), then the point count.
    f.u8(1).u8(0).i32(parent).u32(static_cast<uint32_t>(points.size()));
    if (m)
        f.matrix(*m);
    for (const Vector3& p : points)
        f.point(p);
}

class ProjectLegacy : public testutil::ProjectFileTest {
protected:
    std::shared_ptr<Project> openOk(const KvxBytes& f)
    {
        std::shared_ptr<Project> project;
        // On failure, the reader's output is printed alongside the test failure.
        EXPECT_EQ(openBytes(project, f.bytes), 0) << output;
        return project;
    }
};

TEST_F(ProjectLegacy, Version2000ModelsTakeTheRightExtruderAndNoSupports)
{
    KvxBytes f;
    f.header("#Corventhal ").i32(2);
    // Stored at 88 bytes, the header loses the left flag 1, the support count 9 and the error 2.
    // The reader is expected to fall back to the right extruder, an unchecked error and no
    // supports.
    header350(f, 88, "first.stl", Matrix4::translation(Vector3(5, 0, 0)), 1, 9, 2);
    header350(f, 88, "second.stl", Matrix4(), 1, 9, 2);
    f.body(kTriangle, kTriangleIx).body(kTriangle, kTriangleIx);
    const auto project = openOk(f);
    ASSERT_TRUE(project);
    ASSERT_EQ(project->models.size(), 2u);
    for (const ModelPtr& m : project->models) {
        EXPECT_EQ(m->extruder(), graph::_ET_RIGHT);
        EXPECT_EQ(m->getError(), graph::_EF_UNCHECKED);
        EXPECT_TRUE(m->supports().empty());
    }
    EXPECT_EQ(project->models[0]->name(), "first.stl");
    EXPECT_FLOAT_EQ(project->models[0]->fullTransformedMatrix().getTrans().x, 5.0f);
    EXPECT_EQ(project->models[1]->name(), "second.stl");
    // The file has no support parameters, so the cached parameters keep their defaults.
    EXPECT_EQ(cache->m_supportParam.postSize, support::SupportParam().postSize);
}

TEST_F(ProjectLegacy, Version3000SupportGeometryIsRebuiltFromItsRecord)
{
    KvxBytes f;
    f.header("#Corventhal3 ").i32(1);
    // 96 bytes keep the left flag and the support count of 3, but not the error.
    header350(f, 96, "m.stl", Matrix4(), 1, 3, 0);
    f.body(kTriangle, kTriangleIx);
    // R, T, top direction, Lt, second size, B, bottom direction, Lb on plate, fourth size.
    auto record = [&f](float r, Vector3 t, Vector3 td, float lt, float second, Vector3 b, Vector3 bd, float lb,
                       float fourth) {
        f.f32(r).point(t).point(td).f32(lt).f32(second).point(b).point(bd).f32(lb).f32(fourth);
    };
    // In the first record, the top at z 10 less Lt 2 gives 8 and the bottom at 0 plus Lb 1 gives
    // 1, so four points are expected.
    record(1.0f, {0, 0, 10}, {0, 0, 2}, 2, 0.5f, {0, 0, 0}, {0, 0, -1}, 1, 3.0f);     // fits
    // The second record is expected as just two points, its top and its bottom.
    record(1.0f, {5, 0, 1.5f}, {0, 0, 1}, 1, 0.5f, {5, 0, 0}, {0, 0, -1}, 1, 3.0f);   // top below 2R
    record(1.0f, {9, 0, 6}, {0, 0, 1}, 2, 0.5f, {9, 0, 3}, {0, 0, -1}, 5, 3.0f);      // rescaled
    const auto project = openOk(f);
    ASSERT_TRUE(project);
    const ModelPtr m = project->models.at(0);
    EXPECT_EQ(m->extruder(), graph::_ET_LEFT);
    ASSERT_EQ(m->supports().size(), 3u);
    const std::vector<Vector3> expected[] = {
        {{0, 0, 10}, {0, 0, 8}, {0, 0, 1}, {0, 0, 0}},
        {{5, 0, 1.5f}, {5, 0, 0}},
        // B above the plate: Lb = Lt = 2, both scaled by 3 / 4.
        {{9, 0, 6}, {9, 0, 4.5f}, {9, 0, 4.5f}, {9, 0, 3}},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto s = m->supports()[i];
        ASSERT_EQ(s->points().size(), expected[i].size());
        for (size_t k = 0; k < expected[i].size(); ++k) {
            EXPECT_NEAR(s->points()[k].x, expected[i][k].x, 1e-5f);
            EXPECT_NEAR(s->points()[k].z, expected[i][k].z, 1e-5f);
        }
        EXPECT_TRUE(s->isTopOnModel());
        EXPECT_TRUE(s->isBottomOnModel());
        // Each record's R gives post size 1, its second size gives tip 0.5 and its fourth size
        // gives base 3.
        EXPECT_FLOAT_EQ(s->param().postSize, 1.0f);
        EXPECT_FLOAT_EQ(s->param().tipSize, 0.5f);
        EXPECT_FLOAT_EQ(s->param().baseSize, 3.0f);
        EXPECT_FALSE(s->getMeshInfo().empty());
    }
}

TEST_F(ProjectLegacy, Version3000SupportOfNoLengthIsRefused)
{
    KvxBytes f;
    f.header("#Corventhal3 ").i32(1);
    header350(f, 96, "m.stl", Matrix4(), 1, 1, 0);
    f.body(kTriangle, kTriangleIx);
    // Bottom above the top and no lengths: the rescale would divide by zero.
    f.f32(1).point({0, 0, 10}).point({0, 0, 1}).f32(0).f32(0.5f).point({0, 0, 12}).point({0, 0, -1}).f32(0).f32(3);
    std::shared_ptr<Project> project;
    // A result of 1 means the file is refused rather than loaded with a broken support.
    EXPECT_EQ(openBytes(project, f.bytes), 1);
}

TEST_F(ProjectLegacy, ParameterBlocksGiveTheSupportsTheirSizes)
{
    struct Case {
        const char* prefix;
        size_t headerSize;
        bool typed;        // 24-byte block with type and line size
        uint32_t type;
        bool withMatrix;   // 3400 and later records
        float firstSize;
        int32_t error;
    } cases[] = {
        {"#Corventhal31 ", 96, false, 0, false, 2.4f, 0},
        {"#Corventhal32 ", 96, true, 0, false, 2.4f, 0},
        {"#Corventhal33 ", 100, true, 1, false, 5.0f, 2},
        {"#Corventhal34 ", 100, true, 2, true, 2.4f, 1},
        {"#Corventhal35 ", 100, true, 0, true, 2.4f, 2},
    };
    const Matrix4 moved = Matrix4::translation(Vector3(0, 3, 0));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.prefix);
        KvxBytes f;
        f.header(k.prefix);
        // Only the last prefix has one extra word before the model count.
        if (std::string(k.prefix) == "#Corventhal35 ")
            f.i32(0);
        f.i32(1);
        // A 96-byte header doesn't store the error field, which is why those cases expect error 0.
        header350(f, k.headerSize, "part", Matrix4(), 0, 2, k.error);
        if (k.typed)
            f.u32(k.type);
        // Writes segment count 12 and three sizes, plus a fourth size for typed blocks. Each size
        // is read doubled: 1.2 gives post 2.4, 0.3 gives tip 0.6 and 1.9 gives base 3.8. Type 1
        // takes its post size from 2.5, giving 5.0.
        f.i32(12).f32(1.2f).f32(0.3f).f32(1.9f);
        if (k.typed)
            f.f32(2.5f);
        f.body(kTriangle, kTriangleIx);
        support3x0(f, -1, {{1, 1, 5}, {1, 1, 0}}, k.withMatrix ? &moved : nullptr);
        // Parent 0 makes this record a child of the first, so the model has one root with one
        // child.
        support3x0(f, 0, {{2, 1, 6}, {1, 1, 4}}, k.withMatrix ? &moved : nullptr);
        const auto project = openOk(f);
        ASSERT_TRUE(project);
        const ModelPtr m = project->models.at(0);
        EXPECT_EQ(m->name(), "part");
        EXPECT_EQ(m->extruder(), graph::_ET_RIGHT);
        EXPECT_EQ(static_cast<int>(m->getError()), k.error);
        ASSERT_EQ(m->supports().size(), 1u);
        const auto root = m->supports()[0];
        ASSERT_EQ(root->children().size(), 1u);
        EXPECT_EQ(root->param().type, k.type);
        EXPECT_FLOAT_EQ(root->param().postSize, k.firstSize);
        EXPECT_FLOAT_EQ(root->param().tipSize, 0.6f);
        EXPECT_FLOAT_EQ(root->param().baseSize, 3.8f);
        // The record matrix moves both supports by 3 on y; without a matrix they stay at 0.
        EXPECT_FLOAT_EQ(root->transform().getTrans().y, k.withMatrix ? 3.0f : 0.0f);
        EXPECT_FLOAT_EQ(root->children()[0]->transform().getTrans().y, k.withMatrix ? 3.0f : 0.0f);
        // The parameter block also sets the cached support parameters.
        EXPECT_EQ(cache->m_supportParam.segments, 12);
        EXPECT_FLOAT_EQ(cache->m_supportParam.postSize, k.firstSize);
    }
}

TEST_F(ProjectLegacy, Version3100RecordOfNoPointsAddsNoSupport)
{
    KvxBytes f;
    f.header("#Corventhal31 ").i32(1);
    header350(f, 96, "part", Matrix4(), 1, 3, 0);
    f.i32(16).f32(1).f32(0.3f).f32(1.8f);
    f.body(kTriangle, kTriangleIx);
    // Record 0 has no points and adds nothing. Record 2 names it as parent, and the expected
    // counts show that record 2 loads as a second root rather than being dropped.
    support3x0(f, -1, {});
    support3x0(f, -1, {{1, 1, 5}, {1, 1, 0}});
    support3x0(f, 0, {{2, 1, 5}, {2, 1, 0}});  // its parent made no support
    const auto project = openOk(f);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->models.at(0)->getAllSupportCount(), 2);
    EXPECT_EQ(project->models.at(0)->supports().size(), 2u);
}

TEST_F(ProjectLegacy, Version3500SliceKindAndUnknownKind)
{
    KvxBytes f;
    f.header("#Corventhal35 ").i32(1).i32(7);
    f.zeros(16).i32(0).f32(0.3f).f32(0.1f).i32(1).i32(0).f32(4).f32(5).f32(6);
    f.u32(0).i32(16).f32(1).f32(0.3f).f32(1.8f).f32(1);
    f.i32(1).i32(2).f32(1).f32(2).f32(3).f32(4);
    const auto project = openOk(f);
    ASSERT_TRUE(project);
    ASSERT_EQ(project->models.size(), 1u);
    auto slc = ModelFunc::modelToSlcModel(project->models[0]);
    ASSERT_TRUE(slc);
    // The name field is 16 zero bytes, which is read as an empty name.
    EXPECT_EQ(slc->name(), "");
    const Vector3 t = slc->fullTransformedMatrix().getTrans();
    EXPECT_FLOAT_EQ(t.x, 4.0f);
    EXPECT_FLOAT_EQ(t.z, 6.0f);
    const zqmesh::slc_data_t& data = *slc->slcData()->data();
    EXPECT_FLOAT_EQ(data.minZ, 0.3f);
    EXPECT_FLOAT_EQ(data.layerThickness, 0.1f);
    ASSERT_EQ(data.layers.size(), 1u);
    // The layer's second point has y 4 in inches, expected in millimetres as 4 × 25.4.
    EXPECT_FLOAT_EQ(data.layers[0][0][1].y, 4.0f * 25.4f);

    KvxBytes bad;
    // A file naming model type 2 is expected to be refused, with that type shown in the output.
    bad.header("#Corventhal35 ").i32(2).i32(1);
    std::shared_ptr<Project> refused;
    EXPECT_EQ(openBytes(refused, bad.bytes), 1);
    EXPECT_NE(output.find("Invalid model type (2)!"), std::string::npos);
}

TEST_F(ProjectLegacy, Versions3600To3800PlaceBlockAndThumbnailsByVersion)
{
    struct Case {
        const char* prefix;
        bool thumbnails, block;
    } cases[] = {
        {"#Corventhal36 ", false, true},
        {"#Corventhal37 ", true, true},
        {"#Corventhal38 ", true, false},
    };
    const Matrix4 placed = Matrix4::translation(Vector3(7, 8, 0));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.prefix);
        KvxBytes f;
        f.header(k.prefix).i32(2);
        // Thumbnail data: the two lengths 5 and 3, then that many bytes of each.
        if (k.thumbnails)
            f.i32(5).i32(3).text("thumb", 5).text("abc", 3);
        // The parameter block, whose post size of 1.1 is read as 2.2.
        if (k.block)
            f.u32(0).i32(16).f32(1.1f).f32(0.3f).f32(1.8f).f32(1);
        header410(f, "mesh.stl", 1, 1, placed, 2);
        f.body(kTriangle, kTriangleIx);
        if (k.block) {
            support3x0(f, -1, {{1, 1, 5}, {1, 1, 0}}, &placed);
        } else {
            // Without the block, the record carries its own sizes: type 2, post 3, tip 0.5, base 4
            // and sphere -1, then parent -1, two points and the matrix. Post 3 is expected exactly
            // as written, not doubled.
            f.u8(1).u8(1).u32(2).f32(3).f32(0.5f).f32(4).f32(-1).i32(-1).i32(2).matrix(placed);
            f.point({1, 1, 5}).point({1, 1, 0});
        }
        // An SLC entry in inches: unit flag 0, first layer 0.4, thickness 0.2, one layer.
        f.text("ignored", 16).i32(1).i32(2).i32(0).matrix(Matrix4()).i32(0).f32(0.4f).f32(0.2f).i32(1);
        f.i32(1).i32(1).f32(1).f32(1);
        const auto project = openOk(f);
        ASSERT_TRUE(project);
        ASSERT_EQ(project->models.size(), 2u);
        const ModelPtr mesh = project->models[0];
        EXPECT_EQ(mesh->name(), "mesh.stl");
        // In header410, extruder 1 reads as left and error 2 reads as sound.
        EXPECT_EQ(mesh->extruder(), graph::_ET_LEFT);
        EXPECT_EQ(mesh->getError(), graph::_EF_SOUND);
        EXPECT_FLOAT_EQ(mesh->fullTransformedMatrix().getTrans().y, 8.0f);
        ASSERT_EQ(mesh->supports().size(), 1u);
        EXPECT_FLOAT_EQ(mesh->supports()[0]->param().postSize, k.block ? 2.2f : 3.0f);
        auto slc = ModelFunc::modelToSlcModel(project->models[1]);
        ASSERT_TRUE(slc);
        EXPECT_EQ(slc->extruder(), graph::_ET_NONE);
        // The one point of 1 inch reads as 25.4 mm, while minZ 0.4 is taken as written.
        EXPECT_FLOAT_EQ(slc->slcData()->data()->layers[0][0][0].x, 25.4f);
        EXPECT_FLOAT_EQ(slc->slcData()->data()->minZ, 0.4f);
    }
}

// A damaged 3800 file: support sizes that are 0 or no numbers. The shapes are cached
// by size and start empty at size 0, so such sizes could leave a support without its
// shape (a line support's cuboid at once) and end the process; the file is refused and
// nothing changes.
TEST_F(ProjectLegacy, Version3800SupportSizesThatAreNotFiniteAndPositiveAreRefused)
{
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        uint32_t type;
        float post, tip, base, sphere;
    } cases[] = {
        {"line support of size 0", 1, 0, 0.5f, 4, -1},
        {"line support of a size that is no number", 1, nan, 0.5f, 4, -1},
        {"every size 0", 0, 0, 0, 0, 0},
        {"sizes that are no numbers", 2, nan, nan, nan, nan},
        {"post size that is no number", 0, nan, 0.5f, 4, -1},
        {"infinite tip size", 0, 3, INFINITY, 4, -1},
        {"negative foot size", 2, 3, 0.5f, -4, -1},
        {"sphere size that is no number", 0, 3, 0.5f, 4, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the shape cache so that each case starts with no shapes left over from an earlier
        // one.
        support::SupportGenerator().clearCachedData();
        KvxBytes f;
        f.header("#Corventhal38 ").i32(1).i32(5).i32(3).text("thumb", 5).text("abc", 3);
        header410(f, "mesh.stl", 1, 1, Matrix4(), 2);
        f.body(kTriangle, kTriangleIx);
        // The sizes under test go into a support record that has no parameter block.
        f.u8(1).u8(1).u32(c.type).f32(c.post).f32(c.tip).f32(c.base).f32(c.sphere).i32(-1).i32(2).matrix(Matrix4());
        f.point({1, 1, 5}).point({1, 1, 0});
        std::shared_ptr<Project> project;
        EXPECT_EQ(openBytes(project, f.bytes), 1);
        EXPECT_NE(output.find("Fail To Open File ("), std::string::npos) << output;
        // A refused open leaves the project manager on a new untitled project.
        EXPECT_TRUE(manager.isNew());
        EXPECT_EQ(manager.getProjectName(), QString("untitled.kvx"));
    }
}

TEST_F(ProjectLegacy, Versions3900To4100ReadEveryModelOfEveryGroup)
{
    struct Case {
        const char* prefix;
        int frameMode;
    } cases[] = {{"#Corventhal39 ", 0}, {"#Corventhal40 ", 2}, {"#Corventhal41 ", 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.prefix);
        KvxBytes f;
        // Only the middle case writes a frame-mode word; the others expect 0.
        f.header(k.prefix).i32(2).i32(0).i32(4).text("tiny", 4);
        if (k.frameMode)
            f.i32(k.frameMode);
        for (int g = 0; g < 2; ++g) {
            // Two groups of three models each; only the first group carries the extra 16 zero
            // bytes.
            f.i32(0).i32(g == 0 ? 1 : 0).i32(1).i32(3);
            if (g == 0)
                f.zeros(16);
            f.zeros(96);
            for (int i = 0; i < 3; ++i) {
                // Names and x offsets number the models 0 to 5 across both groups, so the checks
                // catch any skipped or reordered model.
                header410(f, "p" + std::to_string(3 * g + i) + ".stl", 2, 0,
                          Matrix4::translation(Vector3(static_cast<float>(3 * g + i), 0, 0)), 0);
                f.body(kTriangle, kTriangleIx);
            }
        }
        const auto project = openOk(f);
        ASSERT_TRUE(project);
        ASSERT_EQ(project->models.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(project->models[static_cast<size_t>(i)]->name(), "p" + std::to_string(i) + ".stl");
            EXPECT_FLOAT_EQ(project->models[static_cast<size_t>(i)]->fullTransformedMatrix().getTrans().x,
                            static_cast<float>(i));
        }
        EXPECT_EQ(+project->info.frameMode, k.frameMode);
        // The first tower is expected to load as hidden.
        EXPECT_EQ(+project->info.towers[0].visible, 0);
    }
    KvxBytes empty;
    // A file with no models still opens, and a message appears in the output.
    empty.header("#Corventhal41 ").i32(0);
    const auto project = openOk(empty);
    ASSERT_TRUE(project);
    EXPECT_TRUE(project->models.empty());
    EXPECT_NE(output.find("no scaffold in project"), std::string::npos);
}

TEST_F(ProjectLegacy, DamagedLegacyFilesAreRefused)
{
    KvxBytes good;
    good.header("#Corventhal34 ").i32(1);
    header350(good, 100, "part", Matrix4(), 0, 1, 0);
    good.u32(0).i32(16).f32(1).f32(0.3f).f32(1.8f).f32(1);
    good.body(kTriangle, kTriangleIx);
    const Matrix4 id;
    support3x0(good, -1, {{1, 1, 5}, {1, 1, 0}}, &id);
    {
        std::shared_ptr<Project> project;
        // The unpatched file must open, so each refusal below can only come from its own patch.
        ASSERT_EQ(openBytes(project, good.bytes), 0) << output;
    }
    // Overwrites one 32-bit word at offset in a copy of the good bytes.
    auto patched = [&](size_t offset, int32_t value) {
        std::string bytes = good.bytes;
        std::memcpy(&bytes[offset], &value, 4);
        return bytes;
    };
    // Offsets follow the writes. The model count sits at 64, right after the 64-byte header. The
    // model header starts at 68, with the vertex and index counts at +16 and +20 and the support
    // count at +92. Next comes the 24-byte parameter block, whose second word is the segment
    // count. The 48-byte body holds three 12-byte vertices, then three indices. The support record
    // has its point count at +6.
    const size_t header = 68, block = header + 100, body = block + 24, support = body + 48;
    // Each case breaks one field of the good file. The last case drops 5 bytes, which ends the
    // file inside the support's final point.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"model count beyond the file", patched(64, 1 << 24)},
        {"negative model count", patched(64, -1)},
        {"vertex count beyond the file", patched(header + 16, 0x7fffffff)},
        {"index count not whole triangles", patched(header + 20, 4)},
        {"support count beyond the file", patched(header + 92, 1 << 20)},
        {"segment count far too large", patched(block + 4, 1 << 30)},
        {"vertex index beyond the vertices", patched(body + 36 + 4, 7)},
        {"support of one point", patched(support + 6, 1)},
        {"cut inside the support", good.bytes.substr(0, good.size() - 5)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::shared_ptr<Project> project;
        EXPECT_EQ(openBytes(project, k.bytes), 1);
        EXPECT_NE(output.find("Fail To Open File ("), std::string::npos) << output;
    }
}

}  // namespace
