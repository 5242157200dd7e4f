#ifndef APP_STANDINS_H
#define APP_STANDINS_H

// Stand-ins for the slice settings, printer communication, printer control
// and online services, under the names and operations the main window calls.
// They do no work: dialogs are empty, threads wait for their stop flag, and
// every call is recorded in StandinLog so that start-up and close orders can
// be checked.

#include <QDialog>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

#include "back/base/Singleton.h"

class StandinLog {
public:
    static void record(const QString& call);
    static QStringList calls();
    static void clear();
};

// A thread that does nothing until asked to stop.
class IdleThread : public QThread {
    Q_OBJECT
public:
    explicit IdleThread(const char* name) : m_name(name) {}
    // Stop flag, wake-up, then at most ms milliseconds of waiting.
    bool exit(int ms);
    // Recorded, then QThread::start.
    void start(QThread::Priority priority = QThread::InheritPriority);

protected:
    void run() override;

private:
    const char* m_name;
    std::atomic<bool> m_stop{false};
    QMutex m_mutex;
    QWaitCondition m_wake;
};

// ---- slice settings --------------------------------------------------------

class SliceDlgAid : public QObject, public Singleton<SliceDlgAid> {
    Q_OBJECT
public:
    void cleanTmpGcode();
    bool tmpGcodeValid() const { return false; }
signals:
    void sliceProcFinished();
    void tmpGcodeRemoved();
};

class SliceDlgSimple : public QDialog {
    Q_OBJECT
public:
    explicit SliceDlgSimple(QWidget* parent) : QDialog(parent) {}
signals:
    void setExpertMode();
};

class SliceDlgExpert : public QDialog {
    Q_OBJECT
public:
    explicit SliceDlgExpert(QWidget* parent) : QDialog(parent) {}
signals:
    void setSimpleMode();
};

// The printer connections (MultiComMgr, MultiSendMgr) are the real ones in back/.

// ---- printer control -------------------------------------------------------

class ConnectMachineDlg : public QDialog {
    Q_OBJECT
public:
    explicit ConnectMachineDlg(QWidget* parent) : QDialog(parent) {}
signals:
    void ipPortConnected(const QString& ipPort);
};

class SetCurrentDlg : public QDialog {
    Q_OBJECT
public:
    explicit SetCurrentDlg(QWidget* parent) : QDialog(parent) {}
};

class ConnectMgr : public QObject, public Singleton<ConnectMgr> {
    Q_OBJECT
public:
    void setDlg(ConnectMachineDlg* connectDlg, SetCurrentDlg* setCurrentDlg, QDialog* multiCtrlDlg);
};

class MultiCtrlProDlg : public QDialog {
    Q_OBJECT
public:
    MultiCtrlProDlg() : QDialog(nullptr) {}
    // True while no multi-printer send runs (none ever does here).
    static bool abortMultiSend();
protected:
    void closeEvent(QCloseEvent* event) override;
};

class CtrlPanelDlg : public QDialog {
    Q_OBJECT
public:
    CtrlPanelDlg() : QDialog(nullptr) {}
protected:
    void closeEvent(QCloseEvent* event) override;
};

class ResetPrinterDlg : public QDialog {
    Q_OBJECT
public:
    explicit ResetPrinterDlg(QWidget* parent) : QDialog(parent) {}
};

class BoardPrefDlg : public QDialog {
    Q_OBJECT
public:
    explicit BoardPrefDlg(QWidget* parent) : QDialog(parent) {}
};

class MInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit MInfoDlg(QWidget* parent) : QDialog(parent) {}
};

// The machine-type choice: returns at once, emitting finished.
class MSelectDlg : public QDialog {
    Q_OBJECT
public:
    explicit MSelectDlg(QWidget* parent) : QDialog(parent) {}
public slots:
    int exec() override;
};

// ---- online services -------------------------------------------------------

class FirmwareDlg : public QDialog {
    Q_OBJECT
public:
    explicit FirmwareDlg(QWidget* parent) : QDialog(parent) {}
};

#endif
