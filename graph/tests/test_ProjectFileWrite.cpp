// The current project file layout as the writer produces it, read back field
// by field; thumbnails; atomic saving.
#include <cerrno>
#include <cstdint>
#include <regex>
#include <string>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "KvxBytes.h"
#include "ProjectTestScene.h"

using testutil::KvxCursor;
using zqmesh::Matrix4;
using zqmesh::Vector3;

namespace {

// Empty fixture. Every test uses the base's scene, manager, output, dir and its save, path and
// readFile helpers.
class ProjectWrite : public testutil::ProjectFileTest {};

// Compares all sixteen entries with float tolerance and tags each mismatch with its row and
// column.
void expectMatrixEq(const Matrix4& expected, const Matrix4& actual)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(expected.m[r][c], actual.m[r][c]) << r << "," << c;
}

// Reads one support record in write order: top and bottom flags as single bytes, a zero word, four
// floats the test scene gives each support, the parent index, the point count, the transform, then
// the points. The ASSERT on the count leaves only this helper, so a wrong count skips this
// record's points while the test reads on.
void expectSupportRecord(KvxCursor& in, const std::shared_ptr<graph::Support>& s, int32_t parent)
{
    EXPECT_EQ(in.u8(), s->isTopOnModel() ? 1 : 0);
    EXPECT_EQ(in.u8(), s->isBottomOnModel() ? 1 : 0);
    EXPECT_EQ(in.u32(), 0u);
    EXPECT_FLOAT_EQ(in.f32(), 2.0f);
    EXPECT_FLOAT_EQ(in.f32(), 0.6f);
    EXPECT_FLOAT_EQ(in.f32(), 3.6f);
    EXPECT_FLOAT_EQ(in.f32(), 0.8f);
    // The parent is the position of an earlier support record of the same model, or -1 for a root.
    // The root is 0 and child1 is 1, so grandchild gives 1 and child2 gives 0.
    EXPECT_EQ(in.i32(), parent);
    ASSERT_EQ(in.i32(), static_cast<int32_t>(s->points().size()));
    expectMatrixEq(s->transform(), in.matrix());
    for (const Vector3& p : s->points()) {
        const Vector3 q = in.point();
        EXPECT_FLOAT_EQ(q.x, p.x);
        EXPECT_FLOAT_EQ(q.y, p.y);
        EXPECT_FLOAT_EQ(q.z, p.z);
    }
}

// Data record for a mesh: kind 0, name, vertex and index counts, the check state passed as error,
// then the raw vertices and indices. Floats are compared exactly because the written bytes must
// come back unchanged.
void expectMeshRecord(KvxCursor& in, const zqmesh::Mesh& mesh, int32_t error)
{
    EXPECT_EQ(in.i32(), 0);
    EXPECT_EQ(in.str(), mesh.m_name);
    ASSERT_EQ(in.i32(), static_cast<int32_t>(mesh.m_vertices.size()));
    ASSERT_EQ(in.i32(), static_cast<int32_t>(mesh.m_indices.size()));
    EXPECT_EQ(in.i32(), error);
    for (const Vector3& v : mesh.m_vertices) {
        const Vector3 p = in.point();
        EXPECT_EQ(p.x, v.x);
        EXPECT_EQ(p.y, v.y);
        EXPECT_EQ(p.z, v.z);
    }
    for (uint32_t i : mesh.m_indices)
        EXPECT_EQ(in.u32(), i);
}

// Model record: kind (0 for the mesh models here, 1 for the slc one), sequence, index into the
// data records, extruder, the number of support records that follow, and the group index or -1.
// Then come the fully placed matrix and the name.
void expectModelRecord(KvxCursor& in, const std::shared_ptr<graph::Model>& model, int32_t kind,
                       int32_t dataIndex, int32_t supports, int32_t bind)
{
    EXPECT_EQ(in.i32(), kind);
    EXPECT_EQ(in.i32(), model->sequence());
    EXPECT_EQ(in.i32(), dataIndex);
    EXPECT_EQ(in.i32(), static_cast<int32_t>(model->extruder()));
    EXPECT_EQ(in.i32(), supports);
    EXPECT_EQ(in.i32(), bind);
    expectMatrixEq(model->fullTransformedMatrix(), in.matrix());
    EXPECT_EQ(in.str(), model->name());
}

TEST_F(ProjectWrite, FileHoldsEverySectionInTheTabledLayout)
{
    const testutil::ProjectScene s = testutil::buildProjectScene(scene);
    const QImage thumb = testutil::testThumbnail(QImage::Format_RGBA8888);
    // save returns 0 on success, and output, streamed on failure, holds what the save printed.
    ASSERT_EQ(save(manager, path("scene.kvx"), thumb), 0) << output;
    const std::string bytes = readFile(path("scene.kvx"));
    KvxCursor in(bytes);

    // Header: 45 characters of text, zeros to 64, then the thumbnail sizes.
    const std::string text = in.raw(64);
    EXPECT_TRUE(std::regex_match(text.substr(0, 45),
                                 std::regex("#Corventhal44 Project File: \\d{8} (0\\d|1[0-2]):[0-5]\\d:[0-5]\\d")))
        << text;
    EXPECT_EQ(text.substr(45), std::string(19, '\0'));
    // A 4 x 3 thumbnail at 4 bytes a pixel holds 48 pixel bytes, and adding the 54 bytes of BMP
    // headers makes the first size 102.
    const int32_t pixelBytes = 4 * 3 * 4;
    EXPECT_EQ(in.i32(), pixelBytes + 54);
    EXPECT_EQ(in.i32(), 0);

    // The BMP image: bottom row first, bytes as the image holds them.
    EXPECT_EQ(in.u16(), 0x4D42);
    EXPECT_EQ(in.u32(), static_cast<uint32_t>(pixelBytes + 54));
    EXPECT_EQ(in.u16(), 0);
    EXPECT_EQ(in.u16(), 0);
    EXPECT_EQ(in.u32(), 54u);
    EXPECT_EQ(in.u32(), 40u);
    EXPECT_EQ(in.i32(), 4);
    EXPECT_EQ(in.i32(), 3);
    EXPECT_EQ(in.u16(), 1);
    EXPECT_EQ(in.u16(), 32);
    EXPECT_EQ(in.u32(), 0u);
    EXPECT_EQ(in.u32(), static_cast<uint32_t>(pixelBytes));
    EXPECT_EQ(in.i32(), thumb.dotsPerMeterX());
    EXPECT_EQ(in.i32(), thumb.dotsPerMeterY());
    EXPECT_EQ(in.u32(), 0u);
    EXPECT_EQ(in.u32(), 0u);
    // Rows 2, 1 and 0, 16 bytes each, are compared with the QImage scan lines byte for byte.
    for (int row = 2; row >= 0; --row)
        EXPECT_EQ(in.raw(16), std::string(reinterpret_cast<const char*>(thumb.constScanLine(row)), 16)) << row;

    // Project information: 4 distinct data, 5 model records, 1 group.
    EXPECT_EQ(in.u32(), 4u);
    EXPECT_EQ(in.u32(), 5u);
    EXPECT_EQ(in.u32(), 1u);
    EXPECT_EQ(in.i32(), static_cast<int32_t>(graph::_FM_MIRROR));
    // Two tower records of 25 bytes each: a visible byte, the extruder and five floats, with the
    // values buildProjectScene sets.
    struct Tower {
        uint8_t visible;
        int32_t extruder;
        float size, base, thickness, x, y;
    } towers[] = {{1, 2, 12, 20, 1.5f, 70, -40}, {0, 1, 9, 11, 1.2f, -5, 6}};
    for (const Tower& t : towers) {
        EXPECT_EQ(in.u8(), t.visible);
        EXPECT_EQ(in.i32(), t.extruder);
        EXPECT_FLOAT_EQ(in.f32(), t.size);
        EXPECT_FLOAT_EQ(in.f32(), t.base);
        EXPECT_FLOAT_EQ(in.f32(), t.thickness);
        EXPECT_FLOAT_EQ(in.f32(), t.x);
        EXPECT_FLOAT_EQ(in.f32(), t.y);
    }

    // Model data in order of first use: tetra (a, b), low (c), high (d), layers (e).
    expectMeshRecord(in, *s.a->m_renderMesh.m_mesh, graph::_EF_SOUND);
    expectMeshRecord(in, *s.c->m_renderMesh.m_mesh, graph::_EF_ERROR);
    expectMeshRecord(in, *s.d->m_renderMesh.m_mesh, graph::_EF_UNCHECKED);
    // SLC data record: kind 1, name, a layer count of 2, then an int and two floats from the
    // scene, then each layer's contour count and each contour's points.
    EXPECT_EQ(in.i32(), 1);
    EXPECT_EQ(in.str(), "layers.slc");
    ASSERT_EQ(in.i32(), 2);
    EXPECT_EQ(in.i32(), 1);
    EXPECT_FLOAT_EQ(in.f32(), 0.2f);
    EXPECT_FLOAT_EQ(in.f32(), 0.3f);
    for (const auto& layer : s.slc->layers) {
        ASSERT_EQ(in.i32(), static_cast<int32_t>(layer.size()));
        for (const auto& contour : layer) {
            ASSERT_EQ(in.i32(), static_cast<int32_t>(contour.size()));
            for (const zqmesh::Vector2& p : contour) {
                EXPECT_EQ(in.f32(), p.x);
                EXPECT_EQ(in.f32(), p.y);
            }
        }
    }

    // Bind record, then model records in scene order with groups in place.
    EXPECT_EQ(in.i32(), 2);
    EXPECT_EQ(in.str(), "bind.stl");
    expectModelRecord(in, s.a, 0, 0, 4, -1);
    expectSupportRecord(in, s.root, -1);
    expectSupportRecord(in, s.child1, 0);
    expectSupportRecord(in, s.grandchild, 1);
    expectSupportRecord(in, s.child2, 0);
    expectModelRecord(in, s.c, 0, 1, 0, 0);
    expectModelRecord(in, s.d, 0, 2, 0, 0);
    expectModelRecord(in, s.b, 0, 0, 0, -1);
    expectModelRecord(in, s.e, 1, 3, 0, -1);
    EXPECT_TRUE(in.atEnd()) << in.pos << " of " << bytes.size();
}

TEST_F(ProjectWrite, EmptySceneWritesHeaderInformationAndNothingMore)
{
    ASSERT_EQ(save(manager, path("empty.kvx")), 0) << output;
    const std::string bytes = readFile(path("empty.kvx"));
    // 72 is the 64-byte header plus the two zero thumbnail sizes. 66 is three zero counts (12),
    // the frame mode (4) and two 25-byte towers (50).
    ASSERT_EQ(bytes.size(), 72u + 66u);
    KvxCursor in(bytes);
    in.raw(64);
    EXPECT_EQ(in.i32(), 0);
    EXPECT_EQ(in.i32(), 0);
    EXPECT_EQ(in.u32(), 0u);
    EXPECT_EQ(in.u32(), 0u);
    EXPECT_EQ(in.u32(), 0u);
}

TEST_F(ProjectWrite, ThumbnailIsStoredAsThirtyTwoBitRgbaWhateverItsFormat)
{
    const QImage reference = testutil::testThumbnail(QImage::Format_RGBA8888);
    for (QImage::Format format : {QImage::Format_RGBA8888, QImage::Format_RGB32, QImage::Format_ARGB32,
                                  QImage::Format_RGB888}) {
        SCOPED_TRACE(format);
        QImage thumb = testutil::testThumbnail(format);
        ASSERT_EQ(save(manager, path("thumb.kvx"), thumb), 0) << output;
        const std::string bytes = readFile(path("thumb.kvx"));
        KvxCursor in(bytes);
        in.raw(64);
        const int32_t size = in.i32();
        // Every input format gives the same 102 bytes, so each is converted to 32 bits a pixel.
        EXPECT_EQ(size, 54 + 48);
        in.i32();
        // Skips the 14-byte file header and the info fields up to the bit count: its size, width,
        // height and planes, 14 bytes in all.
        in.raw(28);
        EXPECT_EQ(in.u16(), 32) << "bits per pixel";
        // Skips six 4-byte fields: compression, image size, both resolutions and the two palette
        // counts.
        in.raw(24);
        // Channel order red, green, blue, alpha; opaque formats give alpha 255.
        const bool alpha = thumb.hasAlphaChannel();
        for (int row = 2; row >= 0; --row) {
            const std::string pixels = in.raw(16);
            for (int x = 0; x < 4; ++x) {
                const QColor c = reference.pixelColor(x, row);
                EXPECT_EQ(static_cast<uint8_t>(pixels[4 * x]), c.red());
                EXPECT_EQ(static_cast<uint8_t>(pixels[4 * x + 1]), c.green());
                EXPECT_EQ(static_cast<uint8_t>(pixels[4 * x + 2]), c.blue());
                EXPECT_EQ(static_cast<uint8_t>(pixels[4 * x + 3]), alpha ? c.alpha() : 255);
            }
        }
    }
}

TEST_F(ProjectWrite, RefusedSavesWriteNothing)
{
    testutil::buildProjectScene(scene);
    // An empty name is refused with 1 before any file is touched.
    EXPECT_EQ(save(manager, QString()), 1);
    EXPECT_NE(output.find("None FileName"), std::string::npos);

    // In G-code render mode the save is refused before opening, so no file appears.
    scene->m_renderMode = graph::_RM_GCODE;
    EXPECT_EQ(save(manager, path("gcode.kvx")), 1);
    EXPECT_NE(output.find("Not Support To Save Gcode Model!"), std::string::npos);
    EXPECT_FALSE(QFile::exists(path("gcode.kvx")));

    scene->m_renderMode = graph::_RM_MODEL;
    // The file cannot be opened because the folder does not exist. The failure leaves the manager
    // new and untitled.
    EXPECT_EQ(save(manager, dir.filePath("missing/folder.kvx")), 1);
    EXPECT_NE(output.find("Fail To Open File"), std::string::npos);
    EXPECT_TRUE(manager.isNew());
    EXPECT_EQ(manager.getProjectName(), QString("untitled.kvx"));
}

TEST_F(ProjectWrite, FailedSaveKeepsTheOldFileAndTheProjectState)
{
    testutil::buildProjectScene(scene);
    const QString file = path("keep.kvx");
    ASSERT_EQ(save(manager, file), 0) << output;
    const std::string old = readFile(file);
    // The old file must be longer than 300 bytes so that each limit below falls inside a write.
    ASSERT_GT(old.size(), 300u);

    // A changed scene whose save fails part-way, in every section.
    scene->setFrameMode(graph::_FM_DUPLICATE);
    scene->setDirty(true);
    graph::ProjectManagerImpl fresh;
    // 0 fails before the first byte, 10 inside the header text, 72 just after the thumbnail sizes,
    // and the last limit on the final byte.
    for (int64_t limit : {int64_t(0), int64_t(10), int64_t(72), int64_t(150), int64_t(300),
                          static_cast<int64_t>(old.size()) - 1}) {
        SCOPED_TRACE(limit);
        // setFailAfter is static and holds across saves until -1 restores normal writing; left
        // set, the closing save here and later tests would fail.
        graph::KvxWriter::setFailAfter(limit);
        EXPECT_EQ(save(fresh, file), 1);
        EXPECT_EQ(readFile(file), old);
        // Only keep.kvx remains, so a failed save leaves no partial or temporary file in the
        // folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.kvx"});
        // A failed save changes none of the manager's state: it stays new, untitled and dirty.
        EXPECT_TRUE(fresh.isNew());
        EXPECT_EQ(fresh.getProjectName(), QString("untitled.kvx"));
        EXPECT_TRUE(fresh.isDirty());
    }
    graph::KvxWriter::setFailAfter(-1);
    EXPECT_EQ(save(fresh, file), 0);
    // Once the limit is cleared the save succeeds, and the bytes differ because the frame mode
    // changed.
    EXPECT_NE(readFile(file), old);
    EXPECT_FALSE(fresh.isNew());
    EXPECT_FALSE(fresh.isDirty());
    EXPECT_EQ(fresh.getProjectName(), file);
}

// A save that the disk does not take says why (the write's errno), so the
// caller can tell a full disk; a refusal or a success says nothing.
TEST_F(ProjectWrite, FailedSaveKeepsTheWritesError)
{
    testutil::buildProjectScene(scene);
    const QString file = path("why.kvx");
    ASSERT_EQ(save(manager, file), 0) << output;
    // A successful save leaves no error.
    EXPECT_EQ(manager.lastSaveError(), 0);
    const std::string old = readFile(file);
    scene->setDirty(true);
    {
        // The limit is scoped to this block so that it ends before the saves that follow.
        FileSizeLimit limit(100);
        EXPECT_EQ(save(manager, file), 1);
    }
    EXPECT_EQ(manager.lastSaveError(), EFBIG);
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(save(manager, path("missing/folder.kvx")), 1);
    EXPECT_EQ(manager.lastSaveError(), ENOENT);
    // A refusal never reaches a write, so it resets the kept error to 0.
    EXPECT_EQ(save(manager, QString()), 1);
    EXPECT_EQ(manager.lastSaveError(), 0);
    EXPECT_EQ(save(manager, file), 0);
    EXPECT_EQ(manager.lastSaveError(), 0);
}

}  // namespace
