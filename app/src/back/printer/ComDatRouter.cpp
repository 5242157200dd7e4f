/*
 * The registry's and the multi-send manager's per-printer signals are routed to the channel of the
 * printer's id. Channels are created on request and removed when the printer disconnects.
 */
#include "back/printer/ComDatRouter.h"

#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"

ComDatRouter::ComDatRouter()
{
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    connect(registry, &MultiComMgr::datInfoUpdated, this, [this](int id) {
        // find never creates a channel, so updates for an id nobody asked for are dropped.
        if (ComDatChannel* c = find(id))
            emit c->infoUpdated(id);
    });
    connect(registry, &MultiComMgr::datPrintInfoUpdated, this, [this](int id) {
        if (ComDatChannel* c = find(id))
            emit c->printInfoUpdated(id);
    });
    connect(registry, &MultiComMgr::datStatusUpdated, this, [this](int id) {
        if (ComDatChannel* c = find(id))
            emit c->statusUpdated(id);
    });
    connect(registry, &MultiComMgr::datTempUpdated, this, [this](int id) {
        if (ComDatChannel* c = find(id))
            emit c->tempUpdated(id);
    });
    connect(registry, &MultiComMgr::sendGcodeDone, this, [this](int id, const ComRet& ret) {
        if (ComDatChannel* c = find(id))
            emit c->sendGcodeDone(id, ret);
    });
    connect(Singleton<MultiSendMgr>::instance(), &MultiSendMgr::sendPrecentChanged, this,
            [this](int id, int precent, float speed) {
                if (ComDatChannel* c = find(id))
                    emit c->sendPrecentChanged(id, precent, speed);
            });
    connect(registry, &MultiComMgr::connectStateChanged, this, &ComDatRouter::onConnectStateChanged);
}

ComDatChannel* ComDatRouter::channel(int id)
{
    // A new id inserts a null slot that is filled below; later calls with the same id return the
    // same channel.
    ComDatChannel*& c = m_channels[id];
    if (!c)
        c = new ComDatChannel(this);
    return c;
}

void ComDatRouter::onConnectStateChanged(int id, bool connected)
{
    // A connect changes nothing; after a disconnect, a later request for the same id gets a fresh
    // channel.
    if (connected)
        return;
    // Later, so that receivers of this very signal can still disconnect.
    if (ComDatChannel* c = m_channels.take(id))
        c->deleteLater();
}
