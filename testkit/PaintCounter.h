#ifndef QUILLON_TESTKIT_PAINTCOUNTER_H
#define QUILLON_TESTKIT_PAINTCOUNTER_H

#include <QEvent>
#include <QObject>

// Paint events that reach a widget while the filter lives: the frames a view drew.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject* watched) : m_watched(watched) { watched->installEventFilter(this); }
    ~PaintCounter() override { m_watched->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    QObject* m_watched;
};

#endif
