/*
 * Draws a rounded rectangle in the stored colour on a translucent, frameless widget. It accepts
 * presses, releases and wheel events so they do not travel up to the parent. setBackgroundColor
 * repaints at once.
 */
#include "kit/GBaseWgt.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

GBaseWgt::GBaseWgt(QWidget* parent, const QColor& color) : QWidget(parent), m_color(color)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

void GBaseWgt::setBackgroundColor(const QColor& color)
{
    m_color = color;
    update();
}

void GBaseWgt::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void GBaseWgt::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void GBaseWgt::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

void GBaseWgt::paintEvent(QPaintEvent* event)
{
    {
        // The painter lives in its own scope, so it is closed before the base paint runs.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // A fully transparent colour paints nothing, and the corner radius is 4 px in absolute
        // units.
        painter.setBrush(m_color.alpha() == 0 ? QBrush(Qt::transparent) : QBrush(m_color));
        painter.setPen(Qt::transparent);
        painter.drawRoundedRect(QRect(0, 0, width(), height()), 4, 4, Qt::AbsoluteSize);
    }
    QWidget::paintEvent(event);
}
