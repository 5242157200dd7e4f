#ifndef APP_STANDINS_H
#define APP_STANDINS_H

// Stand-ins for printer communication and printer control, under the names
// and operations the main window calls. They do no work: dialogs are empty,
// and every call is recorded in StandinLog so that start-up and close orders
// can be checked.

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

#include "back/base/Singleton.h"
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

// The printer connections (MultiComMgr, MultiSendMgr) are the real ones in back/.

// ---- printer control -------------------------------------------------------

class MultiCtrlProDlg : public QDialog {
    Q_OBJECT
public:
    MultiCtrlProDlg() : QDialog(nullptr) {}
    // True while no multi-printer send runs (none ever does here).
    static bool abortMultiSend();
    // Recorded (the real one refreshes its marks first).
    void activateWindow();
protected:
    void closeEvent(QCloseEvent* event) override;
};

class ResetPrinterDlg : public QDialog {
    Q_OBJECT
public:
    explicit ResetPrinterDlg(QWidget* parent) : QDialog(parent) {}
    static TaskResetPrinter s_taskResetPrinter;
};


#endif
