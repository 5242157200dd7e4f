// Entry of the OpenGL tests: one application object and one compatibility context with
// depth and stencil, current on the main thread for every test.
#include <cstdio>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include "TestDisplay.h"
#include "GlTestContext.h"

namespace {
QOpenGLContext* g_context = nullptr;
QOffscreenSurface* g_surface = nullptr;
} // namespace

// Puts the fixed-function state back to OpenGL's defaults before every test, so that a
// test which leaves state behind cannot change the outcome of the next one when the whole
// binary runs in one process.
class GlStateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (!g_context || QOpenGLContext::currentContext() != g_context)
            g_context->makeCurrent(g_surface);
        QOpenGLFunctions* f = g_context->functions();
        f->glBindFramebuffer(GL_FRAMEBUFFER, g_context->defaultFramebufferObject());
        f->glUseProgram(0);
        const GLenum caps[] = {GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING, GL_LIGHT0, GL_CULL_FACE,
                               GL_STENCIL_TEST, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_COLOR_MATERIAL,
                               GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE, GL_LINE_SMOOTH,
                               GL_NORMALIZE, GL_SCISSOR_TEST, GL_ALPHA_TEST};
        for (GLenum cap : caps) glDisable(cap);
        for (int i = 0; i < 6; ++i) glDisable(GL_CLIP_PLANE0 + i);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(~0u);
        glDepthFunc(GL_LESS);
        glBlendFunc(GL_ONE, GL_ZERO);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glShadeModel(GL_SMOOTH);
        glLineWidth(1.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        const GLenum stacks[][2] = {{GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH},
                                    {GL_PROJECTION, GL_PROJECTION_STACK_DEPTH},
                                    {GL_TEXTURE, GL_TEXTURE_STACK_DEPTH}};
        for (const auto& stack : stacks) {
            glMatrixMode(stack[0]);
            GLint depth = 1;
            glGetIntegerv(stack[1], &depth);
            for (; depth > 1; --depth) glPopMatrix();
            glLoadIdentity();
        }
        glMatrixMode(GL_MODELVIEW);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
};

QOpenGLContext* glTestContext() { return g_context; }
QOffscreenSurface* glTestSurface() { return g_surface; }

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!testkit::prepareDisplay())
        return 1;
    QGuiApplication app(argc, argv);

    const QSurfaceFormat format = glTestFormat();
    QSurfaceFormat::setDefaultFormat(format);

    QOffscreenSurface surface;
    QOpenGLContext context;
    if (!makeGlTestContext(format, surface, context)) {
        std::fprintf(stderr, "cannot create an OpenGL context (is a display available?)\n");
        return 1;
    }
    g_context = &context;
    g_surface = &surface;
    ::testing::UnitTest::GetInstance()->listeners().Append(new GlStateReset);
    int result = RUN_ALL_TESTS();
    context.doneCurrent();
    return result;
}
