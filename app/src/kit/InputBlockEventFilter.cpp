#include "kit/InputBlockEventFilter.h"

#include <QEvent>

bool InputBlockEventFilter::eventFilter(QObject* obj, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    case QEvent::Close:
        // A close event starts accepted: swallowing it alone would still let the window close.
        event->ignore();
        return true;
    default:
        return QObject::eventFilter(obj, event);
    }
}
