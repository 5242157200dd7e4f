#ifndef APP_TESTS_WORKSPACETESTKIT_H
#define APP_TESTS_WORKSPACETESTKIT_H

// The real main window on a real X display, driven as a user drives it:
// synthetic clicks and keys through the 3D view reach the overlay's widgets.

#include <QTest>

#include <functional>
#include <memory>

#include <QGLWidget>

#include "Exposed.h"
#include "MainWindow.h"
#include "OverlayMenu.h"
#include "ViewTestKit.h"
#include "back/core/UiStateMgr.h"
#include "back/tasks/FileTasks.h"
#include "files/LoadDlgMgr.h"
#include "view/GraphicsView.h"

// The main window shown in English, the first start's machine choice answered
// before the test meets it; the project emptied and the window closed after.
class ShownWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ConfigMgr* config = Singleton<ConfigMgr>::instance();
        ConfigMgr::useLanguage("en_US");
        config->windowRect = QRect(30, 30, 1210, 820);
        m_window = std::make_unique<MainWindow>();
        std::shared_ptr<bool> answered;
        if (config->versionChanged())
            answered = acceptMachineChoiceWhenOffered(m_window.get());
        m_window->show();
        ASSERT_TRUE(waitExposed(m_window.get()));
        if (answered) {
            ASSERT_TRUE(spinUntil([answered] { return *answered; }));
        }
        // Active for Qt only: the display's own focus may belong to another test.
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(m_window->isActiveWindow());
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        graph()->newProj();
        m_window->close();
        m_window.reset();
    }
    static GraphMgr* graph() { return Singleton<GraphMgr>::instance(); }
    static UiStateMgr* ui() { return Singleton<UiStateMgr>::instance(); }
    // Every task handed to the worker ended, and what it and this thread queued
    // delivered; false when the worker was still busy after 30 s.
    bool settle() { return m_worker.settle(); }
    OverlayMenu* overlay() { return m_window->overlay(); }
    GraphicsView* view() { return m_window->view(); }

    QTemporaryDir m_dir;
    WorkerWatch m_worker;
    std::unique_ptr<MainWindow> m_window;
};

class WorkspaceTest : public ShownWindowTest {
protected:
    QString cube(const QString& name)
    {
        const QString p = QDir(m_dir.path()).filePath(name);
        writeBoxStl(p, 0, 0, 0, 20, 20, 20);
        return p;
    }
    // A widget of the overlay's point in the 3D view's viewport.
    QPoint inView(QWidget* w, QPoint at)
    {
        return view()->mapFromScene(QPointF(w->mapTo(overlay(), at)));
    }
    // A left click at the widget's centre, sent to the 3D view as the user's mouse would.
    void clickThroughView(QWidget* w)
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, inView(w, w->rect().center()));
        deliverQueued();
    }
    // A mouse move over the 3D view, without moving the display's pointer
    // (other tests may share the display).
    void moveThroughView(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, view()->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &move);
        QCoreApplication::processEvents();
    }
    // What the view shows once done() holds for it, the worker's tasks ended and
    // their results delivered (or after 30 s).
    QImage shotWhen(const std::function<bool(const QImage&)>& done)
    {
        QImage img;
        spinUntil([&] {
            settle();
            img = shot();
            return done(img);
        }, 30000);
        return img;
    }
    // The view's own frame (a grab of the display could show another test's window).
    QImage shot()
    {
        view()->viewport()->repaint();
        QCoreApplication::processEvents();
        return view()->glWidget()->grabFrameBuffer();
    }
};

#endif
