#ifndef APP_STANDINS_H
#define APP_STANDINS_H

// Stand-ins for the slice settings, printer communication, printer control
// and online services, under the names and operations the main window calls.
// They do no work: dialogs are empty, threads wait for their stop flag, and
// every call is recorded in StandinLog so that start-up and close orders can
// be checked.

#include <QDialog>
#include <QPushButton>
#include <QWidget>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

#include "back/base/Singleton.h"
#include "back/base/TaskBase.h"
#include "kit/OverlayIconBtn.h"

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
    // Whether a sliced temporary file is held for preview (set by tests).
    bool tmpGcodeValid() const { return m_tmpGcodeValid; }
    void setTmpGcodeValid(bool valid) { m_tmpGcodeValid = valid; }
signals:
    void sliceProcFinished();
    void tmpGcodeRemoved();
private:
    bool m_tmpGcodeValid = false;
};

// The slice task by name only: while one runs, model tools are disabled. Its
// run waits until released (or at most its time limit), so a test can hold a
// "slice" running.
class TaskSlice : public TaskBase {
    Q_OBJECT
public:
    QString description() override;
    void run() override;
    // Ends a waiting run.
    void release();
    int limitMs = 10000;
private:
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_released = false;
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

// ---- overlay of the 3D view ------------------------------------------------
// Empty widgets of fixed sizes under the names the overlay places and shows.

// The slice button: an icon button of the overlay's kind.
class SliceBtn : public OverlayIconBtn {
public:
    SliceBtn(QWidget* parent, bool);
};

class StatusBar : public QWidget {
public:
    explicit StatusBar(QWidget* parent);
};

// The model list button: a click asks the overlay to open or close the list.
class ModelBtnWgt : public QWidget {
    Q_OBJECT
public:
    explicit ModelBtnWgt(QWidget* parent);
signals:
    void modelBtnClicked();
protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class ModelListWgt : public QWidget {
public:
    explicit ModelListWgt(QWidget* parent);
};

class PrintModeWgt : public QWidget {
public:
    explicit PrintModeWgt(QWidget* parent);
};

class SupportDlg : public QWidget {
public:
    explicit SupportDlg(QWidget* parent);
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

// The G-code control panel: one button, "Close Preview", back to the models.
class GCtrlWgt : public QWidget {
    Q_OBJECT
public:
    explicit GCtrlWgt(QWidget* parent);
    QPushButton* closeButton() { return &m_close; }
signals:
    void sizeChanged();
private:
    QPushButton m_close;
};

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
    // The modal connection dialog for a new printer: recorded only.
    void connectNew(QWidget* parent, const QString& ipPort);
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

class AdDlg : public QDialog {
    Q_OBJECT
public:
    explicit AdDlg(QWidget* parent) : QDialog(parent) {}
};
Q_DECLARE_METATYPE(AdDlg*)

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

class AdMgr : public IdleThread, public Singleton<AdMgr> {
    Q_OBJECT
public:
    AdMgr() : IdleThread("AdMgr") {}
    Q_INVOKABLE void doProcess(AdDlg* adDlg);
};

class FirmwareMgr : public IdleThread, public Singleton<FirmwareMgr> {
    Q_OBJECT
public:
    FirmwareMgr() : IdleThread("FirmwareMgr") {}
signals:
    void machineDetectFinished(int machineId, bool isDetected);
};

#endif
