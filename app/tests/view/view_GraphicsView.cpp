/*
 * Checks GraphicsView on the shared test view: that a resize sets the scene rectangle, the GL
 * coordinate flip and the GL viewport, that file drags are accepted or refused by content and UI
 * mode and that dropped meshes load, and that out-of-memory failures in scene drawing are reported
 * later, once per run of failures. dragEnter and drop share one QMimeData, so a drop carries the
 * URLs of the last drag enter.
 */
#include <QDragEnterEvent>
#include <QSignalSpy>
#include <QGLWidget>
#include <QImage>
#include <QMimeData>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QUrl>

#include <new>

#include "view/GraphicsScene.h"
#include "files/LoadDlgMgr.h"
#include "back/core/UiStateMgr.h"
#include "ViewTestKit.h"

namespace {

class GraphicsViewTest : public ViewTest {
protected:
    // Sends a drag enter with the paths to the view; whether it was accepted.
    bool dragEnter(const QStringList& paths)
    {
        m_mime.setUrls({});
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        m_mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
        // Starts unaccepted, so the result reflects only what the view's handler decided.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(s_view->viewport(), &enter);
        return enter.isAccepted();
    }
    void drop()
    {
        // Reuses the mime data from the last dragEnter call.
        QDropEvent event(QPointF(100, 100), Qt::CopyAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(s_view->viewport(), &event);
    }
    QMimeData m_mime;
};

TESTKIT_SUITE_SHARES_PROCESS(GraphicsViewTest);

TEST_F(GraphicsViewTest, ResizeSetsTheSceneRectangleAndTheViewport)
{
    // The drawing area is the view without its frame.
    const int frame = s_view->width() - s_view->viewport()->width();
    s_view->resize(800 + frame, 600 + frame);
    ASSERT_TRUE(spinUntil([] { return s_view->viewport()->size() == QSize(800, 600); }));
    EXPECT_EQ(s_view->sceneRect(), QRectF(0, 0, 800, 600));
    EXPECT_EQ(s_view->graphicsScene()->getGLPos(QPointF(10, 100)), QPointF(10, 500));

    // The scene draws into the viewport it was given.
    s_view->glWidget()->makeCurrent();
    graph()->render();
    GLint viewport[4] = {};
    QOpenGLContext::currentContext()->functions()->glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(QRect(viewport[0], viewport[1], viewport[2], viewport[3]), QRect(0, 0, 800, 600));
}

TEST_F(GraphicsViewTest, AcceptableDraggedFilesAreAcceptedAndDroppedOnesLoad)
{
    const QStringList cubes{cube("a.stl"), cube("b.stl", 40, 0)};
    ASSERT_TRUE(dragEnter(cubes));
    // The view records which dragged paths it will load on a drop.
    EXPECT_EQ(s_view->dropFiles(), cubes);
    QSignalSpy loaded(Singleton<LoadDlgMgr>::instance(), &LoadDlgMgr::fileLoaded);
    drop();
    ASSERT_TRUE(settle());
    EXPECT_EQ(loaded.count(), 2);
    EXPECT_TRUE(spinUntil([] { return graph()->getModelCnt() == 2; }));
}

TEST_F(GraphicsViewTest, RefusedDragsLoadNothing)
{
    const QString stl = cube("a.stl");
    const QString project = path("p.kvx");
    struct Case {
        const char* name;
        int uiMode;
        QStringList paths;
    };
    // The cases refuse a mesh mixed with a project file, a drag with no known file type, and
    // meshes in support or prime-tower editing.
    const Case cases[] = {
        {"meshes with a project", UiModeModel, {stl, project}},
        {"only unknown files", UiModeModel, {path("notes.txt")}},
        {"mesh in support editing", UiModeSupport, {stl}},
        {"mesh in prime-tower editing", UiModePrimeTower, {stl}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Singleton<UiStateMgr>::instance()->setUiMode(c.uiMode, nullptr);
        EXPECT_FALSE(dragEnter(c.paths));
        EXPECT_TRUE(s_view->dropFiles().isEmpty());
        drop();
        // A refused drop must not start a task.
        EXPECT_FALSE(tasks()->isBusy());
    }
    Singleton<UiStateMgr>::instance()->setUiMode(UiModeModel, nullptr);
    settle();
    EXPECT_EQ(graph()->getModelCnt(), 0);
}

// Draws like the view's scene, but the 3D drawing runs out of memory.
class StarvedScene : public GraphicsScene {
public:
    void paintBackground()
    {
        // Gives drawBackground a tiny image to paint on, so the scene's 3D drawing step runs
        // outside the view.
        QImage image(4, 4, QImage::Format_ARGB32);
        QPainter painter(&image);
        drawBackground(&painter, QRectF(0, 0, 4, 4));
    }
    int renders = 0;

protected:
    void renderScene() override
    {
        ++renders;
        // Every render fails as if allocation ran out.
        throw std::bad_alloc();
    }
};

TEST_F(GraphicsViewTest, OutOfMemoryWhileDrawingIsReportedOnceAfterPainting)
{
    StarvedScene scene;
    QStringList shown;
    bool painting = false;
    bool boxDuringPaint = false;
    // Records the text of each box shown and whether it came up while painting, then closes it
    // with its first button.
    std::function<void(QWidget*)> closeBox = [&](QWidget* w) {
        boxDuringPaint = boxDuringPaint || painting;
        shown << boxText(w);
        static_cast<QMessageBox*>(w)->buttons().value(0)->click();
    };
    whenModal(closeBox, 30000);
    painting = true;
    scene.paintBackground();
    // Two failures before any box is shown must still produce only one report.
    scene.paintBackground();  // a second failed frame before the box is up
    painting = false;
    EXPECT_EQ(scene.renders, 2);

    ASSERT_TRUE(spinUntil([&shown] { return !shown.isEmpty(); }, 30000));
    {
        // No second box follows: the reports are queued, and none is left.
        ShownWindows later;
        deliverQueued();
        EXPECT_TRUE(later.shown.isEmpty());
    }
    EXPECT_EQ(shown, QStringList{"Out of memory!"});
    EXPECT_FALSE(boxDuringPaint);

    // A later failure is reported again.
    scene.paintBackground();
    whenModal(closeBox, 30000);
    spinUntil([&shown] { return shown.size() == 2; }, 30000);
    EXPECT_EQ(shown.size(), 2);
}

}  // namespace
