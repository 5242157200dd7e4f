/*
 * Pads the label's text away from the arrow side. It paints the balloon, a 12-pixel-wide and
 * 6-pixel-deep triangle plus a rounded body, before QLabel draws the text on top.
 */
#include "kit/ToolTipLbl.h"

#include <QPainter>
#include <QPainterPath>

ToolTipLbl::ToolTipLbl(QWidget* parent)
    : QLabel(parent)
{
    setTipPosition(TipNone);
}

void ToolTipLbl::setTipPosition(TipPosition position)
{
    m_tipPosition = position;
    // The arrow side gets 6 pixels more padding, so the text stays on the body.
    int top = 5, right = 10, bottom = 5, left = 10;
    switch (position) {
    case TipLeft: left = 16; break;
    case TipRight: right = 16; break;
    case TipTop: top = 11; break;
    case TipBottom: bottom = 11; break;
    default: break;
    }
    // This style sheet replaces any earlier one set on the label.
    setStyleSheet(QString("QLabel { padding: %1 %2 %3 %4};").arg(top).arg(right).arg(bottom).arg(left));
}

void ToolTipLbl::paintEvent(QPaintEvent* event)
{
    // One less than the size, so the shapes stay within the last pixel row and column.
    const int w = width() - 1;
    const int h = height() - 1;
    const int cx = width() / 2;
    const int cy = height() / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#eeeeee"));

    QPainterPath arrow;
    QRect body(0, 0, w, h);
    // Example: a 100×30 label with TipTop gets the arrow (50,0), (56,6), (44,6) and the body
    // (0,6,99,23). TipNone leaves the path empty and the body full.
    switch (m_tipPosition) {
    case TipLeft:
        arrow.moveTo(0, cy);
        arrow.lineTo(6, cy - 6);
        arrow.lineTo(6, cy + 6);
        body = QRect(6, 0, w - 6, h);
        break;
    case TipRight:
        arrow.moveTo(w, cy);
        arrow.lineTo(w - 6, cy - 6);
        arrow.lineTo(w - 6, cy + 6);
        body = QRect(0, 0, w - 6, h);
        break;
    case TipTop:
        arrow.moveTo(cx, 0);
        arrow.lineTo(cx + 6, 6);
        arrow.lineTo(cx - 6, 6);
        body = QRect(0, 6, w, h - 6);
        break;
    case TipBottom:
        arrow.moveTo(cx, h);
        arrow.lineTo(cx - 6, h - 6);
        arrow.lineTo(cx + 6, h - 6);
        body = QRect(0, 0, w, h - 6);
        break;
    default: break;
    }
    arrow.closeSubpath();
    painter.drawPath(arrow);
    painter.drawRoundedRect(body, 4, 4);
    // QLabel::paintEvent opens its own painter on this widget, and only one may be active at a
    // time.
    painter.end();
    QLabel::paintEvent(event);
}
