/*
 * Exercises the 1D gradient texture of a ColorManager: creating it, uploading GradualLayer points
 * one texel each (height in red, position in alpha), reusing the texture name across uploads,
 * deleting it and recreating it. The helpers query whichever texture is bound to GL_TEXTURE_1D, so
 * every check binds the texture it means first. The fixture starts each test with an empty GL
 * error queue and ends it by deleting the table's texture and expecting no new error.
 */
#include <vector>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include "ColorManager.h"

using graph::ColorManager;
using graph::GradualLayer;

namespace {

// Only height and position are set; every other field keeps its default.
GradualLayer layer(float height, float position)
{
    GradualLayer l;
    l.height = height;
    l.position = position;
    return l;
}

GLint textureWidth()
{
    // The start value of -1 differs from any real width, including the 0 that a texture without an
    // image reports.
    GLint width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
    return width;
}

GLint textureParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_1D, name, &value);
    return value;
}

// Each test works on its own table and leaves no texture or error behind.
class ColorManagerGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // glGetError returns one pending flag per call, so the loop drains them all and TearDown
        // sees only errors raised by the test itself.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override
    {
        m_colors.deleteGradualTexture();
        glBindTexture(GL_TEXTURE_1D, 0);
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    }

    ColorManager m_colors;
};

}  // namespace

TEST_F(ColorManagerGlTest, GeneratedTextureIsBoundClampedAndNearest)
{
    // Generation is expected to leave the new texture bound, clamped on both axes and filtered
    // without interpolation.
    EXPECT_TRUE(m_colors.generateGradualTexture());
    const GLuint name = m_colors.m_gradualTexture;
    ASSERT_NE(0u, name);
    EXPECT_EQ(GL_TRUE, glIsTexture(name));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_1D, &bound);
    EXPECT_EQ(static_cast<GLint>(name), bound);
    EXPECT_EQ(GL_CLAMP, textureParameter(GL_TEXTURE_WRAP_S));
    EXPECT_EQ(GL_CLAMP, textureParameter(GL_TEXTURE_WRAP_T));
    EXPECT_EQ(GL_NEAREST, textureParameter(GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_NEAREST, textureParameter(GL_TEXTURE_MAG_FILTER));
}

TEST_F(ColorManagerGlTest, PointsAreUploadedAsOneTexelEach)
{
    // Three points give a texture three texels wide; texel i is expected to read back as (height,
    // 0, 0, position).
    const std::vector<GradualLayer> points = {layer(0.1f, 0.0f), layer(0.3f, 0.5f),
                                              layer(0.2f, 1.0f)};
    m_colors.setModelGradualColors(points);
    ASSERT_NE(0u, m_colors.m_gradualTexture);
    EXPECT_EQ(GL_TRUE, glIsTexture(m_colors.m_gradualTexture));
    ASSERT_EQ(3u, m_colors.m_gradualLayers.size());
    EXPECT_EQ(0.3f, m_colors.m_gradualLayers[1].height);

    glBindTexture(GL_TEXTURE_1D, m_colors.m_gradualTexture);
    ASSERT_EQ(3, textureWidth());
    std::vector<float> texels(3 * 4, -1.0f);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_FLOAT, texels.data());
    // The texture may be stored with 8-bit channels.
    const float tol = 0.6f / 255.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i].height, texels[4 * i + 0], tol);
        EXPECT_NEAR(0.0f, texels[4 * i + 1], tol);
        EXPECT_NEAR(0.0f, texels[4 * i + 2], tol);
        EXPECT_NEAR(points[i].position, texels[4 * i + 3], tol);
    }

    // Re-uploading the stored list itself keeps it.
    m_colors.setModelGradualColors(m_colors.m_gradualLayers);
    EXPECT_EQ(3u, m_colors.m_gradualLayers.size());
    EXPECT_EQ(3, textureWidth());
}

TEST_F(ColorManagerGlTest, EmptyListMakesAZeroWidthTexture)
{
    // Even an empty list leaves a live texture, with an image 0 texels wide.
    m_colors.setModelGradualColors({});
    ASSERT_NE(0u, m_colors.m_gradualTexture);
    EXPECT_EQ(GL_TRUE, glIsTexture(m_colors.m_gradualTexture));
    glBindTexture(GL_TEXTURE_1D, m_colors.m_gradualTexture);
    EXPECT_EQ(0, textureWidth());
}

TEST_F(ColorManagerGlTest, UploadGoesToTheExistingTexture)
{
    m_colors.setModelGradualColors({layer(0.1f, 0.0f)});
    const GLuint name = m_colors.m_gradualTexture;
    // A second upload keeps the same texture name and only widens its image, here to 2 texels.
    m_colors.setModelGradualColors({layer(0.1f, 0.0f), layer(0.2f, 1.0f)});
    EXPECT_EQ(name, m_colors.m_gradualTexture);
    glBindTexture(GL_TEXTURE_1D, name);
    EXPECT_EQ(2, textureWidth());
}

TEST_F(ColorManagerGlTest, RegeneratingReplacesTheTexture)
{
    m_colors.setModelGradualColors({layer(0.1f, 0.0f), layer(0.2f, 1.0f)});
    // Generating after an upload gives a texture with no image, so its width reads 0.
    m_colors.generateGradualTexture();
    // Whatever name it got, the new texture holds no image yet.
    EXPECT_EQ(GL_TRUE, glIsTexture(m_colors.m_gradualTexture));
    glBindTexture(GL_TEXTURE_1D, m_colors.m_gradualTexture);
    EXPECT_EQ(0, textureWidth());
}

TEST_F(ColorManagerGlTest, DeletedTextureIsRecreatedByTheNextUpload)
{
    m_colors.deleteGradualTexture();  // nothing to delete yet
    EXPECT_EQ(0u, m_colors.m_gradualTexture);

    m_colors.setModelGradualColors({layer(0.1f, 0.0f)});
    const GLuint name = m_colors.m_gradualTexture;
    m_colors.deleteGradualTexture();
    EXPECT_EQ(GL_FALSE, glIsTexture(name));
    EXPECT_EQ(name, m_colors.m_gradualTexture);  // the stale name is kept

    // After the deletion above the table still holds the dead name, and this upload must still end
    // with a live texture three texels wide.
    m_colors.setModelGradualColors({layer(0.1f, 0.0f), layer(0.15f, 0.5f), layer(0.2f, 1.0f)});
    EXPECT_EQ(GL_TRUE, glIsTexture(m_colors.m_gradualTexture));
    glBindTexture(GL_TEXTURE_1D, m_colors.m_gradualTexture);
    EXPECT_EQ(3, textureWidth());
}

// Any other 1D texture bound since the last upload (another table's, or none) must neither
// receive the new points nor keep the table's own texture from getting them.
TEST_F(ColorManagerGlTest, UploadGoesToItsOwnTextureWhateverIsBound)
{
    // Before the second upload, either another table's upload has just run or the binding is set
    // to 0, so the table's own texture is not the one bound.
    for (const bool otherTable : {true, false}) {
        SCOPED_TRACE(otherTable ? "another table's texture bound" : "no texture bound");
        m_colors.setModelGradualColors({layer(0.1f, 0.0f)});
        const GLuint name = m_colors.m_gradualTexture;
        ColorManager other;
        if (otherTable)
            other.setModelGradualColors({layer(0.2f, 0.0f)});
        else
            glBindTexture(GL_TEXTURE_1D, 0);

        m_colors.setModelGradualColors({layer(0.1f, 0.0f), layer(0.2f, 1.0f)});
        EXPECT_EQ(name, m_colors.m_gradualTexture);
        glBindTexture(GL_TEXTURE_1D, name);
        EXPECT_EQ(2, textureWidth());
        // The other table's texture must still hold its single texel, untouched by the upload
        // above.
        if (otherTable) {
            glBindTexture(GL_TEXTURE_1D, other.m_gradualTexture);
            EXPECT_EQ(1, textureWidth());
        }
        // The local table has no fixture to clean up after it, so its texture is deleted at the
        // end of each pass.
        other.deleteGradualTexture();
    }
}
