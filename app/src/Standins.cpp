/*
 * Keeps one process-wide, mutex-guarded list of call names and gives the printer-control dialog
 * methods that only append their own name to it. A caller clears the list, runs start-up or
 * shutdown, then reads it back to check which calls ran and in what order. The close handler
 * records first and then passes the event to QDialog, so the dialog still closes.
 */
#include "Standins.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

#include "ConfigParser.h"
#include "DiskFile.h"
#include "TaskAbortMgr.h"
#include "back/base/PathMgr.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/MsgBox.h"

TaskResetPrinter ResetPrinterDlg::s_taskResetPrinter;

namespace {

QMutex& logMutex()
{
    // A function-local static is built on first use, so recording works even from another file's
    // static initialisation.
    static QMutex mutex;
    return mutex;
}

QStringList& logCalls()
{
    static QStringList calls;
    return calls;
}

}  // namespace

void StandinLog::record(const QString& call)
{
    QMutexLocker lock(&logMutex());
    logCalls() << call;
}

QStringList StandinLog::calls()
{
    QMutexLocker lock(&logMutex());
    // Returns a copy taken under the lock, so the caller can read it while other threads go on
    // recording.
    return logCalls();
}

void StandinLog::clear()
{
    QMutexLocker lock(&logMutex());
    logCalls().clear();
}

void MultiCtrlProDlg::activateWindow()
{
    StandinLog::record("MultiCtrlProDlg::activateWindow");
}

bool MultiCtrlProDlg::abortMultiSend()
{
    StandinLog::record("MultiCtrlProDlg::abortMultiSend");
    return true;
}

void MultiCtrlProDlg::closeEvent(QCloseEvent* event)
{
    StandinLog::record("MultiCtrlProDlg::close");
    QDialog::closeEvent(event);
}

