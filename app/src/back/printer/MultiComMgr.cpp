/*
 * Keeps the application's printer connections. Each open call builds a ComConnection and gives it
 * the next id. addConnection wires every signal of the connection to a lambda carrying that id,
 * stores the connection in the list, the id bimap and the data cache, and then starts its connect.
 * Updates reach the on-handlers, which store the value in that id's ComDat and re-emit it with the
 * id, plus a Current variant when the id is the current one. A connection leaves the registry when
 * its connect fails or it reports the link lost. The cache entry -1 is a blank record that is
 * handed out for unknown ids.
 */
#include "back/printer/MultiComMgr.h"

#include <QMetaType>

#include <cstring>

#include "back/printer/ComConnection.h"
#include "back/printer/ComStartPrint.h"

MultiComMgr::MultiComMgr()
{
    // Registered by name so that these result types can travel in queued signals from the
    // connection threads.
    qRegisterMetaType<ComExtruderDist>("ComExtruderDist");
    qRegisterMetaType<ComFileInfo>("ComFileInfo");
    qRegisterMetaType<ComFileList>("ComFileList");
    qRegisterMetaType<ComInfo>("ComInfo");
    qRegisterMetaType<ComPos>("ComPos");
    qRegisterMetaType<ComPrintInfo>("ComPrintInfo");
    qRegisterMetaType<ComRet>("ComRet");
    qRegisterMetaType<ComStatus>("ComStatus");
    qRegisterMetaType<ComTemp>("ComTemp");
    // Entry -1 is never erased, because connection ids start at 0. dat can therefore always return
    // a valid reference.
    m_dats[-1] = ComDat();
}

int MultiComMgr::openConnection(const com::usb_dev& dev)
{
    // The value passed is the id that addConnection is about to assign, so the connection is built
    // knowing its own id.
    return addConnection(std::make_shared<ComConnection>(dev, m_nextId));
}

int MultiComMgr::openConnection(const QString& ip, unsigned short port)
{
    return addConnection(std::make_shared<ComConnection>(ip, port, m_nextId));
}

int MultiComMgr::addConnection(const std::shared_ptr<ComConnection>& c)
{
    // Post-increment: the first connection gets 0, the next 1, and ids freed by removal are not
    // handed out again.
    const int id = m_nextId++;
    ComConnection* p = c.get();
    // The lambdas carry the id; they run on this thread, so every signal of
    // the connection thread arrives queued and in order.
    connect(p, &ComConnection::connectFinished, this,
            [this, id](bool succeed, bool occupied) { onConnectFinished(id, succeed, occupied); });
    connect(p, &ComConnection::connectionError, this,
            [this, id](const QString& msg) { onConnectionError(id, msg); });
    connect(p, &ComConnection::connectStateChanged, this,
            [this, id](bool connected) { onConnectStateChanged(id, connected); });
    connect(p, &ComConnection::disconnectFinished, this, [this, id]() { onDisconnectFinished(id); });
    // Results for an id that was removed in the meantime are dropped, so listeners get no results
    // for a closed printer.
    connect(p, &ComConnection::abortPrintDone, this, [this, id](const ComRet& ret) {
        if (isConnected(id))
            emit abortPrintDone(id, ret);
    });
    connect(p, &ComConnection::continePrintDone, this, [this, id](const ComRet& ret) {
        if (isConnected(id))
            emit continePrintDone(id, ret);
    });
    connect(p, &ComConnection::getFileInfoDone, this, [this, id](const ComFileInfo& ret) {
        if (isConnected(id))
            emit getFileInfoDone(id, ret);
    });
    connect(p, &ComConnection::getFileListDone, this, [this, id](const ComFileList& ret) {
        if (isConnected(id))
            emit getFileListDone(id, ret);
    });
    connect(p, &ComConnection::pausePrintDone, this, [this, id](const ComRet& ret) {
        if (isConnected(id))
            emit pausePrintDone(id, ret);
    });
    connect(p, &ComConnection::sendGcodeDone, this, [this, id](const ComRet& ret) {
        if (isConnected(id))
            emit sendGcodeDone(id, ret);
    });
    connect(p, &ComConnection::extruderDistUpdated, this,
            [this, id](const ComExtruderDist& r) { onExtruderDistUpdated(id, r); });
    connect(p, &ComConnection::infoUpdated, this, [this, id](const ComInfo& r) { onInfoUpdated(id, r); });
    connect(p, &ComConnection::posUpdated, this, [this, id](const ComPos& r) { onPosUpdated(id, r); });
    connect(p, &ComConnection::printInfoUpdated, this,
            [this, id](const ComPrintInfo& r) { onPrintInfoUpdated(id, r); });
    connect(p, &ComConnection::statusUpdated, this,
            [this, id](const ComStatus& r) { onStatusUpdated(id, r); });
    connect(p, &ComConnection::tempUpdated, this, [this, id](const ComTemp& r) { onTempUpdated(id, r); });

    // The connection is registered in all three stores before connect() starts it, so every
    // handler finds the id.
    m_connections.push_back(c);
    m_dats.emplace(id, ComDat());
    m_ids.insert(IdMap::value_type(id, p));
    p->connect();
    return id;
}

ComConnection* MultiComMgr::connection(int id) const
{
    auto it = m_ids.left.find(id);
    return it == m_ids.left.end() ? nullptr : it->second;
}

void MultiComMgr::uinitConnection(int id)
{
    ComConnection* c = connection(id);
    if (!c)
        return;
    // The connection is waited on before its entries are dropped. Removing it from m_connections
    // last releases the registry's shared_ptr to it.
    c->wait();
    m_ids.left.erase(id);
    m_dats.erase(id);
    m_connections.remove_if([c](const std::shared_ptr<ComConnection>& p) { return p.get() == c; });
}

bool MultiComMgr::closeConnection(int id)
{
    ComConnection* c = connection(id);
    if (!c)
        return false;
    // This only asks the connection to disconnect. Removal from the registry happens in
    // onConnectStateChanged when the connection reports the link lost.
    c->disconnect();
    return true;
}

bool MultiComMgr::closeAllConnection()
{
    // Returns false only when nothing is open; otherwise every connection is asked to disconnect.
    if (m_connections.empty())
        return false;
    for (const auto& c : m_connections)
        c->disconnect();
    return true;
}

void MultiComMgr::exit(int ms)
{
    // Every connection is asked to stop first and waited for afterwards. Each wait has its own
    // budget of ms, so the total can reach ms times the number of connections.
    for (const auto& c : m_connections)
        c->disconnect();
    for (const auto& c : m_connections)
        c->wait(ms);
}

bool MultiComMgr::isCloseAll() const
{
    for (const auto& c : m_connections) {
        // Also true when the list is empty.
        if (!c->isSetDisconnect())
            return false;
    }
    return true;
}

bool MultiComMgr::getConnectionInfo(int id, ComConnectionInfo& info) const
{
    ComConnection* c = connection(id);
    if (!c)
        return false;
    c->getConnectionInfo(info);
    return true;
}

int MultiComMgr::getConnectionCnt() const
{
    return int(m_connections.size());
}

void MultiComMgr::getReadyConnections(std::vector<int>& ids) const
{
    // Appends to ids without clearing it. m_ready holds the ids that reported connected and have
    // not reported a loss since.
    ids.insert(ids.end(), m_ready.begin(), m_ready.end());
}

bool MultiComMgr::isConnected(int id) const
{
    // Registered is not the same as linked: this is true from openConnection until removal,
    // including while the connect is still running.
    return connection(id) != nullptr;
}

bool MultiComMgr::isConnected(const com::usb_dev& dev) const
{
    for (const auto& c : m_connections) {
        ComConnectionInfo info;
        c->getConnectionInfo(info);
        // A USB printer is matched by bus and address, so two identical printers on different
        // ports stay apart.
        if (info.isUsb && info.usbDev.bus == dev.bus && info.usbDev.address == dev.address)
            return true;
    }
    return false;
}

bool MultiComMgr::isConnected(const QString& ip, unsigned short port, int& id) const
{
    // The bimap is searched instead of the list so that the id can be returned together with the
    // match.
    for (const auto& entry : m_ids.left) {
        ComConnectionInfo info;
        entry.second->getConnectionInfo(info);
        if (!info.isUsb && info.ip == ip && info.port == port) {
            id = entry.first;
            return true;
        }
    }
    return false;
}

bool MultiComMgr::setCurrentConnection(int id)
{
    if (!isConnected(id))
        return false;
    // Selecting the current id again emits nothing.
    if (id == m_currentId)
        return true;
    m_currentId = id;
    // Every Current signal is emitted, so views bound to the current printer reload from the new
    // printer's cache entry.
    emit datExtruderDistUpdatedCurrent();
    emit datInfoUpdatedCurrent();
    emit datPosUpdatedCurrent();
    emit datPrintInfoUpdatedCurrent();
    emit datStatusUpdatedCurrent();
    emit datTempUpdatedCurrent();
    emit currentConnectionChanged(id);
    return true;
}

QString MultiComMgr::getConnectionDescription(int id) const
{
    ComConnection* c = connection(id);
    if (!c)
        return QString();
    ComConnectionInfo info;
    c->getConnectionInfo(info);
    const QString where = info.isUsb
        ? QStringLiteral("USB: %1").arg(QString::fromUtf8(info.usbDev.product,
                                                          int(strnlen(info.usbDev.product, sizeof info.usbDev.product))))
        : QStringLiteral("IP: %1").arg(info.ip);
    return QStringLiteral("%1 - (%2)").arg(where, dat(id).info.machineName);
}

QString MultiComMgr::getConnectionName(int id) const
{
    bool found = false;
    const ComDat& d = dat(id, &found);
    // A missing id gives an empty name, not the name from the blank record.
    return found ? d.info.machineName : QString();
}

QString MultiComMgr::getProtocolVersion(int id) const
{
    QString version;
    if (ComConnection* c = connection(id))
        c->getProtocolVersion(version);
    return version;
}

bool MultiComMgr::abortStartPrint(int id)
{
    ComConnection* c = connection(id);
    return c && c->abortStartPrint();
}

bool MultiComMgr::putCmd(int id, ComCmd* cmd)
{
    ComConnection* c = connection(id);
    if (!c) {
        // A command refused for an unknown id is deleted here; otherwise it passes to the
        // connection.
        delete cmd;
        return false;
    }
    // Only upload commands are watched, so that the cache can show the printer as sending once the
    // upload begins. The signal is connected before the command is queued.
    if (auto* start = dynamic_cast<ComStartPrint*>(cmd))
        connect(start, &ComStartPrint::execStarted, this, [this, id]() { onSendStarted(id); });
    return c->putCmd(cmd, ComConnection::userPriority, false);
}

bool MultiComMgr::putCmdCurrent(ComCmd* cmd)
{
    return putCmd(m_currentId, cmd);
}

const ComDat& MultiComMgr::dat(int id, bool* found) const
{
    // -1 is never looked up, so found is false for it even though the entry exists.
    auto it = id == -1 ? m_dats.end() : m_dats.find(id);
    if (found)
        *found = it != m_dats.end();
    return it != m_dats.end() ? it->second : m_dats.at(-1);
}

const ComDat& MultiComMgr::datCurrent(bool* found) const
{
    // With no current printer, the blank record is returned and found is false.
    if (m_currentId == -1) {
        if (found)
            *found = false;
        return m_dats.at(-1);
    }
    return dat(m_currentId, found);
}

void MultiComMgr::onConnectFinished(int id, bool succeed, bool occupied)
{
    if (!isConnected(id))
        return;
    // A failed connect is unregistered before the signal goes out, so listeners already see it as
    // removed.
    if (!succeed)
        uinitConnection(id);
    emit connectFinished(id, succeed, occupied);
}

// For an id that is no longer registered the description is empty, so the message starts with a
// space.
void MultiComMgr::onConnectionError(int id, const QString& msg)
{
    // Also for a connection already removed: its error keeps its id.
    emit connectionError(id, QStringLiteral("%1 %2").arg(getConnectionDescription(id), msg));
}

void MultiComMgr::onConnectStateChanged(int id, bool connected)
{
    if (!isConnected(id))
        return;
    if (connected) {
        m_ready.insert(id);
    } else {
        // Clearing the current id first makes datCurrent return the blank record from here on.
        if (id == m_currentId) {
            m_currentId = -1;
            emit currentConnectionChanged(-1);
        }
        m_ready.erase(id);
        // The id is unregistered before connectStateChanged(id, false) goes out, so listeners
        // already find isConnected(id) false.
        uinitConnection(id);
    }
    emit connectStateChanged(id, connected);
}

void MultiComMgr::onDisconnectFinished(int id)
{
    // Emitted even for an id that is no longer registered.
    emit disconnectFinished(id);
}

void MultiComMgr::onExtruderDistUpdated(int id, const ComExtruderDist& r)
{
    auto it = m_dats.find(id);
    // -1 is excluded so that the shared blank record is never written.
    if (id == -1 || it == m_dats.end())
        return;
    it->second.extruderDist = r;
    // The per-id signal always goes out; the Current variant only goes out for the current
    // printer.
    emit datExtruderDistUpdated(id);
    if (id == m_currentId)
        emit datExtruderDistUpdatedCurrent();
}

void MultiComMgr::onInfoUpdated(int id, const ComInfo& r)
{
    auto it = m_dats.find(id);
    if (id == -1 || it == m_dats.end())
        return;
    it->second.info = r;
    emit datInfoUpdated(id);
    if (id == m_currentId)
        emit datInfoUpdatedCurrent();
}

void MultiComMgr::onPosUpdated(int id, const ComPos& r)
{
    auto it = m_dats.find(id);
    if (id == -1 || it == m_dats.end())
        return;
    it->second.pos = r;
    emit datPosUpdated(id);
    if (id == m_currentId)
        emit datPosUpdatedCurrent();
}

void MultiComMgr::onPrintInfoUpdated(int id, const ComPrintInfo& r)
{
    auto it = m_dats.find(id);
    if (id == -1 || it == m_dats.end())
        return;
    it->second.printInfo = r;
    emit datPrintInfoUpdated(id);
    if (id == m_currentId)
        emit datPrintInfoUpdatedCurrent();
}

void MultiComMgr::onStatusUpdated(int id, const ComStatus& r)
{
    auto it = m_dats.find(id);
    if (id == -1 || it == m_dats.end())
        return;
    it->second.status = r;
    emit datStatusUpdated(id);
    if (id == m_currentId)
        emit datStatusUpdatedCurrent();
}

void MultiComMgr::onTempUpdated(int id, const ComTemp& r)
{
    auto it = m_dats.find(id);
    if (id == -1 || it == m_dats.end())
        return;
    it->second.temp = r;
    emit datTempUpdated(id);
    if (id == m_currentId)
        emit datTempUpdatedCurrent();
}

void MultiComMgr::onSendStarted(int id)
{
    auto it = m_dats.find(id);
    if (id == -1 || it == m_dats.end())
        return;
    // The cached state is set to MachineSending here, without asking the printer; the next status
    // update from the connection overwrites it.
    it->second.status.state = MachineSending;
    emit datStatusUpdated(id);
    if (id == m_currentId)
        emit datStatusUpdatedCurrent();
}
