// The scene drawn by a separate program that uses nothing but the services:
// a loaded STL on the plate, written as a frame and a thumbnail.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <utility>
#include <vector>

#include "MeshLoader.h"
#include "Simple3DObject.h"
#include "base/Matrix4.h"

namespace {

// Runs the program; its exit code, or -1 when it did not finish.
int renderScene(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(GRAPH_RENDER_SCENE), arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool near(const QColor& expected, const QColor& actual, int tolerance)
{
    return std::abs(expected.red() - actual.red()) <= tolerance &&
           std::abs(expected.green() - actual.green()) <= tolerance &&
           std::abs(expected.blue() - actual.blue()) <= tolerance;
}

class RenderScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_stl = m_dir.filePath("cube.stl");
        std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> meshes;
        meshes.emplace_back(zqmesh::Simple3DObject::makeCube(60.0f), zqmesh::Matrix4());
        ASSERT_EQ(0, zqmesh::MeshLoader::saveMesh(m_stl.toStdString(), meshes, true, nullptr, nullptr));
    }

    QTemporaryDir m_dir;
    QString m_stl;
};

TEST_F(RenderScene, LoadedModelIsDrawnOverTheBackgroundAndThumbnailed)
{
    const QString empty = m_dir.filePath("empty.png");
    const QString frame = m_dir.filePath("frame.png");
    const QString thumbnail = m_dir.filePath("thumbnail.png");
    const QString noThumbnail = m_dir.filePath("none.png");
    ASSERT_EQ(0, renderScene({empty, noThumbnail}));
    ASSERT_EQ(0, renderScene({frame, thumbnail, m_stl}));

    const QImage before(empty);
    const QImage after(frame);
    ASSERT_EQ(QSize(640, 480), after.size());
    ASSERT_EQ(after.size(), before.size());

    // The background gradient: the darker colour at the bottom, the lighter
    // one at the top, in every corner the model does not reach.
    const QColor top(37, 40, 51);
    const QColor bottom(17, 19, 26);
    const int w = after.width(), h = after.height();
    EXPECT_TRUE(near(top, after.pixelColor(0, 0), 3)) << after.pixelColor(0, 0).name().toStdString();
    EXPECT_TRUE(near(top, after.pixelColor(w - 1, 0), 3));
    EXPECT_TRUE(near(bottom, after.pixelColor(0, h - 1), 3));
    EXPECT_TRUE(near(bottom, after.pixelColor(w - 1, h - 1), 3));

    // The model covers the middle of the picture and nothing at the corners.
    EXPECT_NE(before.pixelColor(w / 2, h / 2), after.pixelColor(w / 2, h / 2));
    int changed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, w * h / 50) << "the model covers too little of the frame";
    EXPECT_LT(changed, w * h / 2) << "more than the model changed";

    // The thumbnail: the model alone, on a transparent ground.
    const QImage thumb(thumbnail);
    ASSERT_FALSE(thumb.isNull());
    ASSERT_TRUE(thumb.hasAlphaChannel());
    const int tw = thumb.width(), th = thumb.height();
    for (const QPoint corner : {QPoint(0, 0), QPoint(tw - 1, 0), QPoint(0, th - 1), QPoint(tw - 1, th - 1)})
        EXPECT_EQ(0, thumb.pixelColor(corner).alpha()) << corner.x() << "," << corner.y();
    EXPECT_EQ(255, thumb.pixelColor(tw / 2, th / 2).alpha());
}

TEST_F(RenderScene, WithoutModelsNoThumbnailIsWritten)
{
    const QString frame = m_dir.filePath("frame.png");
    const QString thumbnail = m_dir.filePath("thumbnail.png");
    ASSERT_EQ(0, renderScene({frame, thumbnail}));
    EXPECT_FALSE(QImage(frame).isNull());
    EXPECT_TRUE(QImage(thumbnail).isNull());
}

TEST_F(RenderScene, AFileThatDoesNotLoadFailsTheRun)
{
    EXPECT_EQ(3, renderScene({m_dir.filePath("frame.png"), m_dir.filePath("t.png"), m_dir.filePath("missing.stl")}));
    EXPECT_EQ(1, renderScene({m_dir.filePath("frame.png")}));
}

}  // namespace
