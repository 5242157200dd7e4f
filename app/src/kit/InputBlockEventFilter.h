#ifndef APP_KIT_INPUTBLOCKEVENTFILTER_H
#define APP_KIT_INPUTBLOCKEVENTFILTER_H

#include <QObject>

// Swallows mouse presses, releases and double clicks, keys, wheel and close
// events of the objects it is installed on; mouse moves pass, so hover effects stay.
class InputBlockEventFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* obj, QEvent* event) override;
};

#endif
