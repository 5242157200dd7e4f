/*
 * Runs the last tests before a previewed file goes to a printer, and starts its upload.
 * checkGcodePrintable() tests the file against the selected printer, and startPrint() tests the
 * printer-side name and the printer's state. Each method stops at its first failed test with one
 * warning box and false. Only startPrint() hands the file to the send manager.
 */
#include "slice/PrintDlgAid.h"

#include <QFileInfo>
#include <QList>

#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/MsgBox.h"

bool PrintDlgAid::checkGcodePrintable(QWidget* parent)
{
    if (!parent)
        parent = Singleton<MainWndAid>::instance()->mainWnd();
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    const QString title = TextMgr::text(Tx35_Warning);
    // Any material estimated for the left extruder (above 0.000001) needs a printer that reports
    // exactly two tools.
    if (graph->getGcodeEstimatedMaterial(graph::_ET_LEFT) > 0.000001f &&
        Singleton<MultiComMgr>::instance()->datCurrent().info.toolCount != 2) {
        MsgBox::warning(parent, title, TextMgr::text(Tx673_DualExtrusionGcodeCan));
        return false;
    }
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    // The in-frame test runs only in single frame mode or on an independent-dual machine; every
    // other mode is refused.
    if (graph->getFrameMode() == graph::_FM_SINGLE || (machine && machine->independentDual)) {
        if (graph->isGcodeInFrame())
            return true;
        MsgBox::warning(parent, title, TextMgr::text(Tx608_ThePrintingFileIs));
        return false;
    }
    MsgBox::warning(parent, title, TextMgr::text(Tx675_ThisPrinterCannotSupport));
    return false;
}

bool PrintDlgAid::startPrint(const QString& localPath, const QString& remoteName, int connectionId)
{
    QWidget* parent = Singleton<MainWndAid>::instance()->mainWnd();
    const QString title = TextMgr::text(Tx35_Warning);
    const QString name = QFileInfo(remoteName).fileName();
    // Only the file-name part counts: names of 37 UTF-8 bytes or more are refused.
    if (name.toUtf8().size() >= 37) {
        MsgBox::warning(parent, title, TextMgr::text(Tx658_TheNameLengthOf).arg(name));
        return false;
    }
    // The state comes from connectionId's own data, not the current printer's.
    if (Singleton<MultiComMgr>::instance()->dat(connectionId).status.state != MachineIdle) {
        MsgBox::warning(parent, title, TextMgr::text(Tx620_MachineIsBusyPending));
        return false;
    }
    return Singleton<MultiSendMgr>::instance()->sendMultiGcode(QList<int>{connectionId}, localPath, name);
}
