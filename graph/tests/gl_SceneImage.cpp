// Thumbnails of the models, drawn off screen and read back.
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFramebufferObjectFormat>

#include <GL/gl.h>

#include <algorithm>
#include <memory>

#include "MeshModel.h"
#include "OpenGLFunctions.h"
#include "Scene.h"
#include "ShaderManager.h"
#include "Simple3DObject.h"
#include "Singleton.h"

using graph::MeshModel;
using graph::Scene;
using zqmesh::Simple3DObject;
using zqmesh::Vector3;

namespace {

// The rectangle of pixels that show a model: alpha above zero (transparent
// images) or any colour (opaque images on black).
struct Coverage {
    int left = 0, right = -1, top = 0, bottom = -1;
    int count = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

bool covered(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    if (image.hasAlphaChannel())
        return c.alpha() > 0;
    return c.red() + c.green() + c.blue() > 0;
}

Coverage coverage(const QImage& image)
{
    Coverage c;
    c.left = image.width();
    c.top = image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!covered(image, x, y))
                continue;
            ++c.count;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
        }
    }
    return c;
}

// Covered pixels per row, averaged over rows [from, to).
double rowCover(const QImage& image, int from, int to)
{
    long total = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < image.width(); ++x)
            total += covered(image, x, y) ? 1 : 0;
    return static_cast<double>(total) / std::max(1, to - from);
}

// A 100 x 100 x 5 plate with a thin column standing in its middle: wide at
// the bottom of the picture, narrow at the top.
class SceneImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entry points first, as the scene manager does: the registry is built only once.
        static const bool built = [] {
            graph::initOpenGLFunctions();
            return graph::Singleton<graph::ShaderManager>::instance()->initialize();
        }();
        ASSERT_TRUE(built);
        // Models ask the process-wide scene about dragging; made now, its
        // construction (which sets a viewport) stays out of the thumbnail.
        graph::Singleton<Scene>::instance();
        // The thumbnail leaves its projection behind; the context is shared.
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        scene.initialize(Vector3(200.0f, 200.0f, 200.0f));
        auto plate = std::make_shared<MeshModel>(Simple3DObject::makeCube(100.0f));
        plate->scale(Vector3(1.0f, 1.0f, 0.05f), Vector3(0, 0, 0));
        auto column = std::make_shared<MeshModel>(Simple3DObject::makeCylinder(5.0f, 80.0f, 16));
        column->translate(Vector3(0, 0, 5), true);
        scene.addModel(plate);
        scene.addModel(column);
    }

    void TearDown() override
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }

    Scene scene;
};

// The window's back buffer cannot hold a picture larger than the window, nor
// any picture while the window is hidden: the thumbnail must be complete.
TEST_F(SceneImage, ThumbnailLargerThanTheWindowIsDrawnWhole)
{
    const QImage image = scene.getModelImage(420, 300, false, 1.0f, true);
    ASSERT_EQ(image.width(), 420);
    ASSERT_EQ(image.height(), 300);
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    const Coverage c = coverage(image);
    ASSERT_GT(c.count, 0);
    // The models fill the picture in one direction, centred.
    EXPECT_TRUE(c.width() >= 0.95 * 420 || c.height() >= 0.95 * 300) << c.width() << " x " << c.height();
    EXPECT_NEAR((c.left + c.right) / 2.0, 210.0, 4.0);
    EXPECT_NEAR((c.top + c.bottom) / 2.0, 150.0, 4.0);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "transparent around the models";
    EXPECT_EQ(image.pixelColor(419, 299).alpha(), 0);
    EXPECT_EQ(image.pixelColor(210, 150).alpha(), 255);
}

// The thumbnail is drawn while the view's own framebuffer is bound: the
// view's picture, binding and viewport must come through untouched.
TEST_F(SceneImage, ThumbnailDoesNotDrawOverTheView)
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    QOpenGLFramebufferObject view(64, 64, format);
    ASSERT_TRUE(view.bind());
    glViewport(0, 0, 64, 64);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const QImage image = scene.getModelImage(128, 96, false, 1.0f, false);
    EXPECT_GT(coverage(image).count, 0);

    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), view.handle());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 64);
    const QImage picture = view.toImage(false);
    int blue = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            blue += picture.pixel(x, y) == qRgba(0, 0, 255, 255) ? 1 : 0;
    EXPECT_EQ(blue, 64 * 64);
    view.release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Rows are turned the right way up: the column stands above the plate.
TEST_F(SceneImage, ThumbnailIsUpright)
{
    const QImage image = scene.getModelImage(200, 200, false, 1.0f, true);
    const Coverage c = coverage(image);
    const int quarter = c.height() / 4;
    EXPECT_LT(rowCover(image, c.top, c.top + quarter) * 3, rowCover(image, c.bottom - quarter, c.bottom));
}

TEST_F(SceneImage, OpaqueThumbnailOnBlackAndZoomed)
{
    const QImage full = scene.getModelImage(200, 160, false, 1.0f, false);
    EXPECT_EQ(full.format(), QImage::Format_RGB888);
    EXPECT_EQ(full.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_NE(full.pixelColor(100, 80), QColor(0, 0, 0));

    const QImage half = scene.getModelImage(200, 160, false, 0.5f, false);
    const Coverage a = coverage(full);
    const Coverage b = coverage(half);
    EXPECT_NEAR(b.width(), a.width() / 2.0, 3.0);
    EXPECT_NEAR(b.height(), a.height() / 2.0, 3.0);
}

// The projection frames the whole model box whatever its size: a cube of a
// metre or more fills the picture as a cube of 10 cm does.
TEST_F(SceneImage, LargeModelFillsTheThumbnailLikeASmallOne)
{
    auto thumbnailOfCube = [this](float size) {
        scene.clearModel();
        scene.addModel(std::make_shared<MeshModel>(Simple3DObject::makeCube(size)));
        return coverage(scene.getModelImage(128, 128, false, 1.0f, true));
    };
    const Coverage small = thumbnailOfCube(100.0f);
    ASSERT_GT(small.count, 0);
    EXPECT_TRUE(small.width() >= 122 || small.height() >= 122) << small.width() << " x " << small.height();
    for (float size : {950.0f, 1000.0f, 3000.0f}) {
        SCOPED_TRACE(size);
        const Coverage large = thumbnailOfCube(size);
        EXPECT_NEAR(large.width(), small.width(), 2);
        EXPECT_NEAR(large.height(), small.height(), 2);
        EXPECT_NEAR(large.count, small.count, small.count / 50);
    }
}

TEST_F(SceneImage, SceneWithoutModelsGivesTheBackground)
{
    scene.clearModel();
    const QImage image = scene.getModelImage(32, 16, false, 1.0f, true);
    ASSERT_EQ(image.size(), QSize(32, 16));
    EXPECT_EQ(coverage(image).count, 0);
}

}  // namespace
