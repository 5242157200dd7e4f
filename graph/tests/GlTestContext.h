#ifndef GRAPH_TESTS_GLTESTCONTEXT_H
#define GRAPH_TESTS_GLTESTCONTEXT_H

class QOpenGLContext;
class QOffscreenSurface;

// The context every OpenGL test runs in; current on the main thread.
QOpenGLContext* glTestContext();
QOffscreenSurface* glTestSurface();

#endif
