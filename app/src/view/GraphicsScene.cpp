#include "view/GraphicsScene.h"

#include <QMetaObject>

#include <new>

#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "kit/MsgBox.h"
#include "back/base/TextMgr.h"

GraphicsScene::GraphicsScene()
    : QGraphicsScene(nullptr)
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    connect(graph, &GraphMgr::sceneUpdated, this, [this]() { update(QRectF()); });
}

QPointF GraphicsScene::getGLPos(QPointF p) const
{
    return QPointF(p.x(), sceneRect().height() - p.y());
}

void GraphicsScene::renderScene()
{
    Singleton<GraphMgr>::instance()->render();
}

void GraphicsScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    Q_UNUSED(painter);
    Q_UNUSED(rect);
    try {
        renderScene();
    } catch (const std::bad_alloc&) {
        Singleton<GraphMgr>::instance()->removeUnrenderableModel();
        if (!m_oomBoxPending) {
            m_oomBoxPending = true;
            QMetaObject::invokeMethod(this, [this]() { showOutOfMemory(); }, Qt::QueuedConnection);
        }
    }
}

void GraphicsScene::showOutOfMemory()
{
    MsgBox::critical(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx13_Error),
                     TextMgr::text(Tx641_OutOfMemory));
    m_oomBoxPending = false;
}
