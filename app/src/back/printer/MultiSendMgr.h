#ifndef APP_MULTISENDMGR_H
#define APP_MULTISENDMGR_H

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>

#include "back/printer/ComResults.h"
#include "back/base/Singleton.h"

// The outcome of one send, by connection id.
struct MultiCmdExecInfo {
    QSet<int> skipped;
    QSet<int> succeeded;
    QSet<int> failed;
};
Q_DECLARE_METATYPE(MultiCmdExecInfo)

// Sends one file under one name to many printers and starts it on each, at
// most five uploads at a time; the others wait in the order chosen. Lives on
// the user interface thread.
class MultiSendMgr : public QObject, public Singleton<MultiSendMgr> {
    Q_OBJECT
public:
    MultiSendMgr();

    // True when at least one printer got its upload command.
    bool sendMultiGcode(const QList<int>& ids, const QString& file, const QString& name);
    // -1 aborts the whole send, another id that printer's part; returns when
    // the send has ended.
    void abortMultiSend(int id);
    bool isBusy() const { return !m_sending.isEmpty(); }
    // The outcome of the current or last send.
    const MultiCmdExecInfo& execInfo() const { return m_execInfo; }

    // The progress callback of every upload; userData carries the id.
    static void updateCall(int percent, float speed, void* userData);

    static constexpr int maxSending = 5;

signals:
    void sendMultiGcodeStart();
    void sendMultiGcodeDone(const MultiCmdExecInfo& info);
    void sendPrecentChanged(int id, int precent, float speed);

private:
    void onConnectStateChanged(int id, bool connected);
    void onSendGcodeDone(int id, const ComRet& ret);
    // Queues the upload of id; false (id recorded failed) when it was refused.
    bool startSend(int id);
    bool sendWaitConnection();
    void finishIfIdle();

    QString m_file;
    QString m_name;
    QList<int> m_waiting;
    QSet<int> m_sending;
    MultiCmdExecInfo m_execInfo;
};

#endif
