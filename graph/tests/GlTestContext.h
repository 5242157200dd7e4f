#ifndef GRAPH_TESTS_GLTESTCONTEXT_H
#define GRAPH_TESTS_GLTESTCONTEXT_H

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// The context every OpenGL test runs in; current on the main thread.
QOpenGLContext* glTestContext();
QOffscreenSurface* glTestSurface();

// A compatibility context with depth and stencil: the fixed-function drawing and the
// stencil passes of the scene need all three.
inline QSurfaceFormat glTestFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

// Creates `surface` and `context` in `format` and makes the context current there;
// false where no such context can be had (no display, say).
inline bool makeGlTestContext(const QSurfaceFormat& format, QOffscreenSurface& surface,
                              QOpenGLContext& context)
{
    surface.setFormat(format);
    surface.create();
    context.setFormat(format);
    return context.create() && context.makeCurrent(&surface);
}

#endif
