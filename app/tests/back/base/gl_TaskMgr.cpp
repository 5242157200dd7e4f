/*
 * Checks that a task run on the TaskMgr worker can build GL objects the main thread's view then
 * uses. A shown QGLWidget supplies the context the manager's worker context is made to share with;
 * a FnTask, run on the worker, uploads a 2×2 RGBA texture there and publishes its name through
 * atomics. Back on the test thread, the view's context is made current, the texture is attached to
 * a framebuffer of that context and read back, and the bytes must equal those uploaded. The view
 * must be valid before init, and the task must have stopped before the view's context is used.
 */
#include "back/base/TaskMgr.h"

#include <QGLWidget>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "TaskTestKit.h"

namespace {

// The worker's context shares objects with a view's: what a task builds there
// is drawn by the view.
TEST(TaskMgrGlTest, TextureMadeInATaskIsUsableInTheViewContext)
{
    QGLWidget view;
    view.resize(64, 64);
    view.show();
    ASSERT_TRUE(view.isValid());

    TaskMgr mgr;
    // The view's native context is handed in so the worker's own context is created sharing
    // objects with it; the next two checks prove it exists and shares.
    mgr.init(view.context()->contextHandle());
    ASSERT_NE(mgr.workerContext(), nullptr);
    EXPECT_TRUE(QOpenGLContext::areSharing(mgr.workerContext(), view.context()->contextHandle()));

    const std::vector<unsigned char> pixels{10, 20, 30, 255, 40, 50, 60, 255,
                                            70, 80, 90, 255, 100, 110, 120, 255};
    // Atomic because both are written on the worker thread and read on the test thread after the
    // stop signal.
    std::atomic<GLuint> texture{0};
    std::atomic<bool> hadContext{false};
    SignalLog log(mgr);
    FnTask make(&mgr, [&](FnTask&) {
        QOpenGLContext* current = QOpenGLContext::currentContext();
        hadContext = current == mgr.workerContext();
        // Without a current context the task returns early, leaving texture at 0, so the checks
        // below fail instead of crashing.
        if (!current)
            return;
        QOpenGLFunctions* gl = current->functions();
        GLuint name = 0;
        gl->glGenTextures(1, &name);
        gl->glBindTexture(GL_TEXTURE_2D, name);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
        // The upload must be complete before the name is published, or the other context could
        // read an unfinished texture.
        gl->glFinish();
        texture = name;
    });
    ASSERT_TRUE(mgr.doTask(&make));
    ASSERT_TRUE(log.waitStops(1));
    ASSERT_TRUE(hadContext);
    ASSERT_NE(texture, 0u);

    view.makeCurrent();
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    EXPECT_TRUE(gl->glIsTexture(texture));
    // Read back through a framebuffer in the view's context.
    GLuint fbo = 0;
    gl->glGenFramebuffers(1, &fbo);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(gl->glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    std::vector<unsigned char> back(16, 0);
    gl->glReadPixels(0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, pixels);
    // The view's default framebuffer is bound again before the temporary one is deleted, so the
    // view is not left drawing into a deleted object.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, view.context()->contextHandle()->defaultFramebufferObject());
    gl->glDeleteFramebuffers(1, &fbo);
    GLuint name = texture;
    gl->glDeleteTextures(1, &name);
    view.doneCurrent();
    EXPECT_TRUE(mgr.exit(1000));
}

}  // namespace
