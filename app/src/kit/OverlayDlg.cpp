/*
 * Paints its whole area in the colour given at construction on every paint event.
 */
#include "kit/OverlayDlg.h"

#include <QPainter>

OverlayDlg::OverlayDlg(QWidget* parent, QColor colour)
    : QWidget(parent)
    , m_colour(colour)
{
}

void OverlayDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
}
