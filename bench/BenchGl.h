#ifndef BENCH_BENCHGL_H
#define BENCH_BENCHGL_H

// The OpenGL context of the scene-library benchmarks: one compatibility context with
// depth and stencil, current on the benchmark thread, with the scene's shaders built.
// Made on first use; needs a display (run under xvfb-run).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "OpenGLFunctions.h"
#include "ShaderManager.h"
#include "Singleton.h"

struct BenchGl {
    int argc = 1;
    char name[16] = "graph_bench";
    char* argv[2] = {name, nullptr};
    // The application object comes first: the surface needs it.
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    bool ready = false;

    BenchGl()
    {
        if (!QCoreApplication::instance()) app.reset(new QGuiApplication(argc, argv));
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(8);
        surface.reset(new QOffscreenSurface);
        surface->setFormat(format);
        surface->create();
        context.reset(new QOpenGLContext);
        context->setFormat(format);
        ready = context->create() && context->makeCurrent(surface.get());
        // As the scene sets up: the OpenGL 3.3 functions first, so that the programs
        // that need them (the G-code preview's) are built too.
        if (ready) {
            graph::initOpenGLFunctions();
            graph::Singleton<graph::ShaderManager>::instance()->initialize();
        }
    }

    ~BenchGl()
    {
        context.reset();
        surface.reset();
    }
};

// The size of the view the scene benchmarks draw, in pixels.
constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

// Every benchmark file shares the one context (inline: one static per program).
inline BenchGl& benchGl()
{
    static BenchGl setup;
    if (!setup.ready) {
        std::fprintf(stderr, "cannot create an OpenGL context (is a display available?)\n");
        std::exit(1);
    }
    return setup;
}

#endif
