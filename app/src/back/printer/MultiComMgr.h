#ifndef APP_MULTICOMMGR_H
#define APP_MULTICOMMGR_H

#include <QObject>
#include <QString>

#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <boost/bimap.hpp>

#include "back/printer/ComResults.h"
#include "back/base/Singleton.h"
#include "com/ComFact.h"

class ComCmd;
class ComConnection;

// The latest results of one printer's queries.
struct ComDat {
    ComExtruderDist extruderDist;
    ComInfo info;
    ComPos pos;
    ComPrintInfo printInfo;
    ComStatus status;
    ComTemp temp;
};

// How a connection was opened.
struct ComConnectionInfo {
    bool isUsb = false;
    com::usb_dev usbDev;
    QString ip;
    unsigned short port = 0;
};

// The registry of printer connections, on the user interface thread. Ids are
// never given out twice; -1 means no connection. It caches every printer's
// state, keeps the current printer and re-emits the connections' signals with
// their ids.
class MultiComMgr : public QObject, public Singleton<MultiComMgr> {
    Q_OBJECT
public:
    MultiComMgr();

    int openConnection(const com::usb_dev& dev);
    int openConnection(const QString& ip, unsigned short port);
    bool closeConnection(int id);
    bool closeAllConnection();
    // Asks every connection to stop and waits up to ms for each thread.
    void exit(int ms);
    bool isCloseAll() const;
    bool getConnectionInfo(int id, ComConnectionInfo& info) const;
    int getConnectionCnt() const;
    int getCurrentConnection() const { return m_currentId; }
    void getReadyConnections(std::vector<int>& ids) const;
    bool isConnected(int id) const;
    bool isConnected(const com::usb_dev& dev) const;
    bool isConnected(const QString& ip, unsigned short port, int& id) const;
    bool setCurrentConnection(int id);
    QString getConnectionDescription(int id) const;
    QString getConnectionName(int id) const;
    QString getProtocolVersion(int id) const;
    bool abortStartPrint(int id);
    // Takes ownership of cmd in every case.
    bool putCmd(int id, ComCmd* cmd);
    bool putCmdCurrent(ComCmd* cmd);
    const ComDat& dat(int id, bool* found = nullptr) const;
    const ComDat& datCurrent(bool* found = nullptr) const;

signals:
    void connectFinished(int id, bool succeed, bool occupied);
    void connectionError(int id, QString msg);
    void connectStateChanged(int id, bool connected);
    void currentConnectionChanged(int id);
    void disconnectFinished(int id);
    void abortPrintDone(int id, ComRet ret);
    void continePrintDone(int id, ComRet ret);
    void pausePrintDone(int id, ComRet ret);
    void sendGcodeDone(int id, ComRet ret);
    void getFileListDone(int id, ComFileList ret);
    void getFileInfoDone(int id, ComFileInfo ret);
    void datExtruderDistUpdated(int id);
    void datInfoUpdated(int id);
    void datPosUpdated(int id);
    void datPrintInfoUpdated(int id);
    void datStatusUpdated(int id);
    void datTempUpdated(int id);
    void datExtruderDistUpdatedCurrent();
    void datInfoUpdatedCurrent();
    void datPosUpdatedCurrent();
    void datPrintInfoUpdatedCurrent();
    void datStatusUpdatedCurrent();
    void datTempUpdatedCurrent();

private:
    using IdMap = boost::bimap<int, ComConnection*>;

    int addConnection(const std::shared_ptr<ComConnection>& connection);
    ComConnection* connection(int id) const;
    void uinitConnection(int id);

    // The handlers get the id the connection was opened under, never a
    // lookup of the sender: a late signal of a removed connection must not
    // land on a newer one that happens to reuse its address.
    void onConnectFinished(int id, bool succeed, bool occupied);
    void onConnectionError(int id, const QString& msg);
    void onConnectStateChanged(int id, bool connected);
    void onDisconnectFinished(int id);
    void onExtruderDistUpdated(int id, const ComExtruderDist& dist);
    void onInfoUpdated(int id, const ComInfo& info);
    void onPosUpdated(int id, const ComPos& pos);
    void onPrintInfoUpdated(int id, const ComPrintInfo& printInfo);
    void onStatusUpdated(int id, const ComStatus& status);
    void onTempUpdated(int id, const ComTemp& temp);
    void onSendStarted(int id);

    int m_nextId = 0;
    int m_currentId = -1;
    std::list<std::shared_ptr<ComConnection>> m_connections;
    IdMap m_ids;
    std::map<int, ComDat> m_dats;
    std::set<int> m_ready;
};

// The registry of printer connections.
inline MultiComMgr* registry()
{
    return Singleton<MultiComMgr>::instance();
}

#endif
