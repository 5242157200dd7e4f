#ifndef APP_COMSTARTPRINT_H
#define APP_COMSTARTPRINT_H

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

#include "back/printer/ComCmd.h"

// Uploads a local file to a printer under a name and starts printing it.
class ComStartPrint : public QObject, public ComCmd {
    Q_OBJECT
public:
    ComStartPrint(const QString& file, const QString& name, void (*progress)(int, float, void*),
                  void* userData);
    ~ComStartPrint() override;

    ComRet* exec(com::Com* com) override;
    // Cancels this upload from any thread: before it begins it then never
    // begins (code 15); while it runs it stops at the next block, and once the
    // file is out nothing is started, or what was started is stopped again.
    void abort();

    // Where a printer of the given machine id keeps the named file.
    static QByteArray printerPath(int machineId, const QString& name);
    // The time-out of the upload-and-start, in milliseconds.
    static constexpr int timeoutMs = 10000;

signals:
    void execStarted();
    void execAborted();
    void execErrored(QString description);
    void execStoped();

private:
    static void relayProgress(int percent, float speed, void* self);

    ComRet m_result;
    QString m_file;
    QString m_name;
    void (*m_progress)(int, float, void*);
    void* m_userData;
    bool m_executed = false;
    std::atomic<bool> m_aborted{false};
    com::Com* m_com = nullptr;
};

#endif
