#ifndef APP_TOOLTIPEVENTFILTER_H
#define APP_TOOLTIPEVENTFILTER_H

#include <QObject>

// Wraps plain tool tips in rich text so that they wrap, in languages other than
// English and Chinese. Installed on the application; never stops an event.
class TooltipEventFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* event) override;
};

#endif
