#ifndef APP_KIT_SCROLLVIEWPORT_H
#define APP_KIT_SCROLLVIEWPORT_H

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QSize>

// The largest viewport a scroll area can give its contents at its present
// size: the area without its frame and without the bars it always shows (the
// bars it shows as needed are not taken off). Our areas set no viewport margins.
inline QSize maxScrollViewport(const QAbstractScrollArea& area)
{
    const int f = 2 * area.frameWidth();
    QSize max = area.size() - QSize(f, f);
    if (area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        max.rwidth() -= area.verticalScrollBar()->sizeHint().width();
    if (area.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        max.rheight() -= area.horizontalScrollBar()->sizeHint().height();
    return max;
}

#endif
