#ifndef APP_STANDINS_H
#define APP_STANDINS_H

// The call log the stand-ins of classes still to come record into, so that
// start-up and close orders can be checked. Every such class has landed; the
// window tests still clear the log.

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

#endif
