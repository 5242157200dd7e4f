// Entry of the repair library's OpenGL tests: one compatibility context, current on the
// main thread for every test (display lists and selection mode are fixed-function).
#include <cstdio>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

#include "TestDisplay.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!testkit::prepareDisplay())
        return 1;
    QGuiApplication app(argc, argv);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(&surface)) {
        std::fprintf(stderr, "cannot create an OpenGL context (is a display available?)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    context.doneCurrent();
    return result;
}
