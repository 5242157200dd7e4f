#ifndef APP_STANDINS_H
#define APP_STANDINS_H

// Stand-ins for the expert slice dialog, printer communication and printer
// control, under the names and operations the main window calls. They do no
// work: dialogs are empty, and every call is recorded in StandinLog so that
// start-up and close orders can be checked.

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

// The printer connections (MultiComMgr, MultiSendMgr) are the real ones in back/.

#endif
