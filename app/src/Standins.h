#ifndef APP_STANDINS_H
#define APP_STANDINS_H

// Stand-ins for the expert slice dialog, printer communication, printer control
// and online services, under the names and operations the main window calls.
// They do no work: dialogs are empty, threads wait for their stop flag, and
// every call is recorded in StandinLog so that start-up and close orders can
// be checked.

#include <QAbstractButton>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

#include "back/base/Singleton.h"
#include "back/online/AdMgr.h"
#include "back/tasks/FileTasks.h"
#include "back/tasks/ModelTasks.h"
#include "back/tasks/PrinterTasks.h"
#include "back/tasks/TaskSlice.h"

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

// The expert slice dialog: empty but for "Basic Mode >", which asks for the
// simple dialog.
class SliceDlgExpert : public QDialog {
    Q_OBJECT
public:
    explicit SliceDlgExpert(QWidget* parent);
    QPushButton* modeBtn() const { return m_modeBtn; }
signals:
    void setSimpleMode();
private:
    QPushButton* m_modeBtn;
};

// ---- workspace ------------------------------------------------------------

// ---- overlay of the 3D view: widgets still to come -------------------------
// Empty widgets of fixed sizes under the names the overlay places and shows.

class SupportDlg : public QWidget {
public:
    explicit SupportDlg(QWidget* parent);
    static TaskGenSupport s_supportTask;
};

class PrimeTowerDlg : public QWidget {
public:
    explicit PrimeTowerDlg(QWidget* parent);
};

// The height clip slider: its height is the overlay's to set.
class HideHeightWgt : public QWidget {
public:
    explicit HideHeightWgt(QWidget* parent);
};

// The G-code panels: each tells the overlay when its size changed.
class GPreviewWgt : public QWidget {
    Q_OBJECT
public:
    explicit GPreviewWgt(QWidget* parent);
    // Back to the first layer (counted, for tests).
    void reset() { ++resets; }
    int resets = 0;
signals:
    void sizeChanged();
};

class GPreviewDetailWgt : public QWidget {
    Q_OBJECT
public:
    explicit GPreviewDetailWgt(QWidget* parent);
signals:
    void sizeChanged();
};

class GInfoWgt : public QWidget {
    Q_OBJECT
public:
    explicit GInfoWgt(QWidget* parent);
signals:
    void sizeChanged();
};

// The printer connections (MultiComMgr, MultiSendMgr) are the real ones in back/.

// ---- printer control -------------------------------------------------------

class CtrlPanelDlg : public QDialog {
    Q_OBJECT
public:
    CtrlPanelDlg() : QDialog(nullptr) {}
protected:
    void closeEvent(QCloseEvent* event) override;
};

class BoardPrefDlg : public QDialog {
    Q_OBJECT
public:
    explicit BoardPrefDlg(QWidget* parent) : QDialog(parent) {}
    // Recorded with the connection id, then the (empty) dialog runs.
    int exec(int connectionId);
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

class AdDlg : public QDialog, public AdPresenter {
    Q_OBJECT
public:
    explicit AdDlg(QWidget* parent) : QDialog(parent) {}
    int exec(const AdItem&) override { return 0; }
};

class AboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent) : QDialog(parent) {}
};

class FeedbackDlg : public QDialog {
    Q_OBJECT
public:
    explicit FeedbackDlg(QWidget* parent) : QDialog(parent) {}
};

class FirmwareDlg : public QDialog {
    Q_OBJECT
public:
    explicit FirmwareDlg(QWidget* parent) : QDialog(parent) {}
    static TaskFirmware s_firmwareTask;
};

class CheckUpdateDlg : public QDialog {
    Q_OBJECT
public:
    explicit CheckUpdateDlg(QWidget* parent);
    ~CheckUpdateDlg() override;
    void exitThread(int ms);
private:
    IdleThread m_thread{"CheckUpdateDlg"};
};

#endif
