/*
 * Paints the overlays on top of the 3D frame: the drag labels fetched from the graph manager, the
 * cut line and the pick rectangle. The scene feeds the corner points of the line and rectangle
 * through the begin, move and end calls. Each shape is drawn only while its flag is set, and every
 * y is flipped against the painted height before drawing. Each end call clears the flag and
 * reports whether the shape has any size, so a click without movement yields nothing.
 */
#include "view/GScenePainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QRectF>

#include <algorithm>

#include "back/core/GraphMgr.h"

void GScenePainter::draw(QPainter* painter, const QRectF& rect)
{
    // Later overlays paint over earlier ones, so the pick rectangle sits on top.
    drawText(painter, rect);
    drawCutLine(painter, rect);
    drawPickRect(painter, rect);
}

void GScenePainter::drawText(QPainter* painter, const QRectF& rect)
{
    QVector<graph::TextInfo> labels;
    Singleton<GraphMgr>::instance()->getDragText(labels);
    if (labels.size() >= 2)
        adjustText(labels, painter->fontMetrics());
    const float h = float(rect.height());
    for (const graph::TextInfo& label : labels) {
        // Colour channels are fractions in 0..1 scaled to 0..255, fully opaque.
        painter->setPen(QColor(int(label.r * 255.0f), int(label.g * 255.0f), int(label.b * 255.0f), 255));
        // y is flipped: with a height of 600, a label at y 100 is drawn at 500.
        painter->drawText(QPointF(label.x, int(h - float(label.y))), label.text);
    }
}

void GScenePainter::adjustText(QVector<graph::TextInfo>& labels, const QFontMetrics& fm)
{
    // Sorted by ascending y, so the labels examined below are those with the lowest y.
    std::sort(labels.begin(), labels.end(),
              [](const graph::TextInfo& a, const graph::TextInfo& b) { return a.y < b.y; });
    // Only the vertical extents decide: every box starts near x = 0.
    const auto box = [&fm](const graph::TextInfo& label) { return fm.boundingRect(label.text).translated(0, label.y); };
    if (labels.size() == 2) {
        const QRect b0 = box(labels[0]);
        const QRect b1 = box(labels[1]);
        if (b0.intersects(b1)) {
            // Each label moves by half the overlap, rounded toward zero. Boxes [88,103] and
            // [98,113] overlap by 5, so the first y drops by 2 and the second rises by 2.
            const int d = (b0.bottom() - b1.top()) / 2;
            labels[0].y -= d;
            labels[1].y += d;
        }
        return;
    }
    // With one label or none there is nothing to separate.
    if (labels.size() < 3)
        return;
    const QRect b0 = box(labels[0]);
    const QRect b1 = box(labels[1]);
    const QRect b2 = box(labels[2]);
    // Each overlapping box is pushed past the one before it by the full overlap; labels after the
    // third are left as they are.
    if (b0.intersects(b1))
        labels[1].y += b0.bottom() - b1.top();
    // Against the middle box as it was before it moved.
    if (b2.intersects(b1))
        labels[2].y += b1.bottom() - b2.top();
}

void GScenePainter::drawCutLine(QPainter* painter, const QRectF& rect)
{
    if (!m_drawingCutLine)
        return;
    const qreal h = rect.height();
    painter->setPen(QPen(QColor(0, 128, 255, 192), 2, Qt::SolidLine));
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Both ends are flipped the same way as the labels.
    painter->drawLine(QPointF(m_cutStart.x(), h - m_cutStart.y()), QPointF(m_cutEnd.x(), h - m_cutEnd.y()));
}

void GScenePainter::drawPickRect(QPainter* painter, const QRectF& rect)
{
    if (!m_drawingPickRect)
        return;
    // With h 100, start (10,50) and end (40,20) give a 30 by 30 rectangle at (10,50), that is
    // flipped y 50 to 80.
    const qreal h = rect.height();
    painter->setPen(QColor(30, 144, 255, 128));
    painter->setBrush(QBrush(QColor(30, 144, 255, 64), Qt::SolidPattern));
    // Spanned by the two corners whichever way it was dragged.
    painter->drawRect(QRectF(m_rectStart.x(), h - m_rectStart.y(), m_rectEnd.x() - m_rectStart.x(),
                             m_rectStart.y() - m_rectEnd.y())
                          .normalized());
}

void GScenePainter::beginDrawCutLine(const QPointF& p)
{
    // Both ends start at the press point, so ending without a move reports no line.
    m_cutStart = m_cutEnd = p;
    m_drawingCutLine = true;
}

void GScenePainter::moveCutLine(const QPointF& p)
{
    m_cutEnd = p;
}

bool GScenePainter::endDrawCutLine()
{
    m_drawingCutLine = false;
    // QPointF comparison is fuzzy, so ends differing only by rounding noise count as equal; the
    // same holds for the pick rectangle.
    return m_cutStart != m_cutEnd;
}

void GScenePainter::beginDrawPickRect(const QPointF& p)
{
    m_rectStart = m_rectEnd = p;
    m_drawingPickRect = true;
}

void GScenePainter::movePickRect(const QPointF& p)
{
    m_rectEnd = p;
}

bool GScenePainter::endDrawPickRect()
{
    m_drawingPickRect = false;
    return m_rectStart != m_rectEnd;
}
