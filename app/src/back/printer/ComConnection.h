#ifndef APP_COMCONNECTION_H
#define APP_COMCONNECTION_H

#include <QElapsedTimer>
#include <QMutex>
#include <QSharedPointer>
#include <QString>
#include <QThread>

#include "back/printer/ComCmd.h"
#include "back/printer/ComCmdQue.h"
#include "back/base/Events.h"
#include "com/ComFact.h"

struct ComConnectionInfo;

// One connected printer: a thread that owns the printer's transport, opens it,
// reads the printer's whole state once, then runs the queued commands and a
// poll every second until it is stopped or gives up. Everything it learns
// leaves as signals, emitted on its own thread.
class ComConnection : public QThread {
    Q_OBJECT
public:
    explicit ComConnection(const com::usb_dev& dev, int id = -1);
    ComConnection(const QString& ip, unsigned short port, int id = -1);
    ~ComConnection() override;

    // The registry's id of this connection (-1 when made outside the registry).
    int id() const { return m_id; }

    void connect();
    // Asks the thread to stop; returns at once.
    void disconnect();
    bool isSetDisconnect() const;
    void getConnectionInfo(ComConnectionInfo& info) const;
    void getProtocolVersion(QString& version);
    // Cancels the running upload and every upload still queued; false when
    // there is no transport.
    bool abortStartPrint();
    // Takes ownership of cmd; false (cmd destroyed) when there is no transport.
    bool putCmd(ComCmd* cmd, int priority, bool dropSame);
    bool isConnected();
    void uninitConnection();

    // Priorities of the queue: callers' commands, then the poll.
    static constexpr int userPriority = 3;
    static constexpr int pollPriority = 5;
    static constexpr int pollIntervalMs = 1000;
    static constexpr int connectTimeoutMs = 5000;

signals:
    void connectFinished(bool succeed, bool occupied);
    void connectionError(QString msg);
    void connectStateChanged(bool connected);
    void disconnectFinished();
    void abortPrintDone(ComRet ret);
    void continePrintDone(ComRet ret);
    void pausePrintDone(ComRet ret);
    void sendGcodeDone(ComRet ret);
    void getFileListDone(ComFileList ret);
    void getFileInfoDone(ComFileInfo ret);
    void extruderDistUpdated(ComExtruderDist dist);
    void infoUpdated(ComInfo info);
    void posUpdated(ComPos pos);
    void printInfoUpdated(ComPrintInfo printInfo);
    void statusUpdated(ComStatus status);
    void tempUpdated(ComTemp temp);

protected:
    void run() override;

private:
    void runCom();
    bool initConection(bool& occupied);
    bool initMachineState();
    bool cmdLoop();
    void checkStatus();
    int disposeRet(ComCmd* command, ComRet* result);
    void releaseCom();

    const int m_id;
    const bool m_isUsb;
    const com::usb_dev m_usbDev;
    const QString m_ip;
    const unsigned short m_port;

    QMutex m_comMutex;
    com::Com* m_com = nullptr;
    // The command being run, so an abort also reaches an upload that has been
    // taken from the queue but not yet begun.
    QMutex m_runningMutex;
    QSharedPointer<ComCmd> m_running;

    WaitEvent m_stop{false};
    ComCmdQue m_que;
    // Monotonic: a time of day wraps at midnight and would stop the poll.
    QElapsedTimer m_pollClock;
};

#endif
