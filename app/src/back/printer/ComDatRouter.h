#ifndef APP_COMDATROUTER_H
#define APP_COMDATROUTER_H

#include <QHash>
#include <QObject>

#include "back/base/Singleton.h"
#include "back/printer/ComResults.h"

// The per-printer updates of one connection id. Receivers that care for one
// printer connect here instead of to the registry's broadcast signals, so an
// update reaches its own receivers only (a table of N printers would
// otherwise run N handlers for each of the N printers' updates).
class ComDatChannel : public QObject {
    Q_OBJECT
public:
    explicit ComDatChannel(QObject* parent) : QObject(parent) {}
signals:
    void infoUpdated(int id);
    void printInfoUpdated(int id);
    void statusUpdated(int id);
    void tempUpdated(int id);
    void sendGcodeDone(int id, ComRet ret);
    void sendPrecentChanged(int id, int precent, float speed);
};

// Hands the registry's and the multi-send's per-printer signals to the
// channel of their id. GUI thread; the channel of a printer goes when the
// printer disconnects.
class ComDatRouter : public QObject, public Singleton<ComDatRouter> {
    Q_OBJECT
public:
    ComDatRouter();
    ComDatChannel* channel(int id);

private:
    ComDatChannel* find(int id) const { return m_channels.value(id, nullptr); }
    void onConnectStateChanged(int id, bool connected);

    QHash<int, ComDatChannel*> m_channels;
};

#endif
