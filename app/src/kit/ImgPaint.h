#ifndef APP_KIT_IMGPAINT_H
#define APP_KIT_IMGPAINT_H

#include <QPainter>
#include <QPixmap>
#include <QWidget>

// The image buttons' one way of painting: the whole image scaled into the widget.
inline void paintScaledPixmap(QWidget* widget, const QPixmap& pix)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(0, 0, widget->width(), widget->height()), pix);
}

#endif
