#include "view/GraphicsView.h"

#include <QDragEnterEvent>
#include <QGLWidget>
#include <QMimeData>
#include <QResizeEvent>
#include <QUrl>

#include "back/core/GraphMgr.h"
#include "view/GraphicsScene.h"
#include "files/LoadDlgMgr.h"
#include "back/base/TaskMgr.h"

GraphicsView::GraphicsView()
    : QGraphicsView(static_cast<QWidget*>(nullptr))
{
    m_glWidget = new QGLWidget(QGLFormat(QGL::DoubleBuffer | QGL::DepthBuffer | QGL::SampleBuffers));
    // Before any scene object exists: the worker's context shares with this one.
    const QGLContext* context = m_glWidget->context();
    Singleton<TaskMgr>::instance()->init(context ? context->contextHandle() : nullptr);
    m_glWidget->makeCurrent();
    setViewport(m_glWidget);
    m_scene = new GraphicsScene;
    setScene(m_scene);
    // Hover picking needs the moves without a button; the view turns tracking
    // on by itself only for items that take hover events.
    m_glWidget->setMouseTracking(true);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // The scene always has the viewport's size: nothing to scroll to. A bar
    // would also shrink the viewport below the scene and bring the other bar.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAcceptDrops(true);
}

void GraphicsView::dragEnterEvent(QDragEnterEvent* event)
{
    m_dropFiles.clear();
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << url.toLocalFile();
    m_dropFiles = Singleton<LoadDlgMgr>::instance()->getAcceptedFileList(paths);
    if (!m_dropFiles.isEmpty())
        event->acceptProposedAction();
}

void GraphicsView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dropFiles.isEmpty())
        event->acceptProposedAction();
}

void GraphicsView::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event);
    m_dropFiles.clear();
}

void GraphicsView::dropEvent(QDropEvent* event)
{
    Q_UNUSED(event);
    if (!m_dropFiles.isEmpty())
        Singleton<LoadDlgMgr>::instance()->loadFile(m_dropFiles);
}

void GraphicsView::resizeEvent(QResizeEvent* event)
{
    scene()->setSceneRect(QRectF(0, 0, event->size().width(), event->size().height()));
    m_glWidget->makeCurrent();
    Singleton<GraphMgr>::instance()->setViewport(0, 0, int(sceneRect().width()), int(sceneRect().height()));
    QGraphicsView::resizeEvent(event);
}

bool GraphicsView::viewportEvent(QEvent* event)
{
    return QGraphicsView::viewportEvent(event);
}
