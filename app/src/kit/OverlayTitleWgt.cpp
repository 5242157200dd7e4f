/*
 * Paints a white rounded panel, with the title centred in rows 0 to 39 and a grey separator at row
 * 41.
 */
#include "kit/OverlayTitleWgt.h"

#include <QPainter>

OverlayTitleWgt::OverlayTitleWgt(QWidget* parent)
    : QWidget(parent)
{
}

void OverlayTitleWgt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 4, 4, Qt::RelativeSize);

    painter.setPen(QColor("#333333"));
    painter.drawText(QRect(QPoint(0, 0), QPoint(width() - 1, 39)), Qt::AlignCenter, m_title);

    // With antialiasing off, the one-pixel separator stays crisp; it is inset 20 pixels from each
    // side.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor("#e1e2e6"));
    painter.drawLine(20, 41, width() - 21, 41);
}
