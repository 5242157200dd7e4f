#ifndef APP_GRAPHICSVIEW_H
#define APP_GRAPHICSVIEW_H

#include <QGraphicsView>
#include <QStringList>

class GraphicsScene;
class QGLWidget;

// The 3D view: an OpenGL viewport whose context the worker thread shares, a
// scene rectangle and 3D viewport kept at the widget's size, and files dropped
// on it opened through LoadDlgMgr.
class GraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    GraphicsView();

    GraphicsScene* graphicsScene() const { return m_scene; }
    QGLWidget* glWidget() const { return m_glWidget; }
    // The accepted paths of the drag over the view (empty: refused).
    const QStringList& dropFiles() const { return m_dropFiles; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QStringList m_dropFiles;
    QGLWidget* m_glWidget = nullptr;
    GraphicsScene* m_scene = nullptr;
};

#endif
