#ifndef APP_GRAPHICSSCENE_H
#define APP_GRAPHICSSCENE_H

#include <QGraphicsScene>

// The 3D view's scene: its background is the 3D arrangement drawn by GraphMgr.
// Constructing it creates GraphMgr, so the view's OpenGL context must be
// current.
class GraphicsScene : public QGraphicsScene {
    Q_OBJECT
public:
    GraphicsScene();

    // (x, scene height - y): OpenGL window coordinates of a scene position.
    QPointF getGLPos(QPointF p) const;

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    // The 3D drawing itself (GraphMgr::render).
    virtual void renderScene();

private:
    // A modal box inside a paint event would re-enter painting: the
    // out-of-memory box is shown after painting, once per failure.
    void showOutOfMemory();

    bool m_oomBoxPending = false;
};

#endif
