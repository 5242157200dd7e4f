// What the menu actions and the requests of MainWndAid run.
#include "MainWindow.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QMetaObject>
#include <QUrl>

#include "printer/MultiCtrlProDlg.h"
#include "back/base/PathMgr.h"
#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "files/LoadDlgMgr.h"
#include "kit/MsgBox.h"
#include "slice/SliceDlgExpert.h"
#include "printer/BoardPrefDlg.h"
#include "printer/CtrlPanelDlg.h"
#include "slice/SliceDlgSimple.h"

namespace {

// The maker's pages; model sharing takes the language as its query.
const char* const kContactUsUrl = "https://www.tessor-duvire.example/contact";
// Ends in a slash so modelSharingUrl can append the query directly.
const char* const kModelSharingUrl = "https://models.tessor-duvire.example/";

}  // namespace

QString MainWindow::modelSharingUrl(const QString& language)
{
    // Example: language "en" gives the base address followed by ?lanID=en. The language is
    // inserted exactly as given.
    return QString(kModelSharingUrl) + QStringLiteral("?lanID=%1").arg(language);
}

void MainWindow::onExecSlice()
{
    // A busy worker blocks a new slice: the user is told, and no dialog opens.
    if (Singleton<TaskMgr>::instance()->isBusy()) {
        MsgBox::information(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
        return;
    }
    // The saved expert flag picks the dialog; the expert one is built on its first use.
    if (Singleton<ConfigMgr>::instance()->expertSliceMode)
        sliceDlgExpert()->exec();
    else
        m_sliceDlgSimple->exec();
}

SliceDlgExpert* MainWindow::sliceDlgExpert()
{
    // Built once and kept. The connection is made at creation, so switching back to simple mode
    // works from the first exec.
    if (!m_sliceDlgExpert) {
        m_sliceDlgExpert = new SliceDlgExpert(this);
        connect(m_sliceDlgExpert, &SliceDlgExpert::setSimpleMode, this, &MainWindow::onSetSliceMode);
    }
    return m_sliceDlgExpert;
}

void MainWindow::onSetSliceMode()
{
    // Queued: the first dialog's modal loop ends before the other one starts.
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // The sender tells which dialog asked; any sender other than the simple dialog is treated as
    // the expert one.
    if (sender() == m_sliceDlgSimple) {
        config->expertSliceMode = true;
        // The flag is saved before accept ends the current modal loop, so the next onExecSlice
        // opens the mode just chosen.
        m_sliceDlgSimple->accept();
        QMetaObject::invokeMethod(sliceDlgExpert(), "exec", Qt::QueuedConnection);
    } else {
        config->expertSliceMode = false;
        sliceDlgExpert()->accept();
        QMetaObject::invokeMethod(m_sliceDlgSimple, "exec", Qt::QueuedConnection);
    }
}

void MainWindow::onNewProj()
{
    // Cancelling the save question keeps the current project untouched.
    if (!Singleton<LoadDlgMgr>::instance()->questionSaveAndWait(QString()))
        return;
    GraphMgr* graph = graphMgr();
    graph->newProj();
    // Frame mode is reset to 0 only on machines without independent dual extruders.
    if (!currentMachine().independentDual)
        graph->setFrameMode(graph::FrameMode(0));
}

void MainWindow::onUndoRedo()
{
    // One slot serves both actions; the sender decides which.
    if (sender() == action(ActUndo))
        graphMgr()->undoEdit();
    else
        graphMgr()->redoEdit();
}

void MainWindow::onClearUndoStack()
{
    if (MsgBox::question(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx580_OnceClearedYouCannot))
        != QMessageBox::Yes)
        return;
    // After clearing there is nothing to undo, redo or clear, so the three actions are disabled
    // directly here.
    graphMgr()->clearUndoStack();
    action(ActUndo)->setEnabled(false);
    action(ActRedo)->setEnabled(false);
    action(ActEmptyUndo)->setEnabled(false);
}

void MainWindow::onDelete()
{
    // Delete acts only in model and support modes; in any other mode it does nothing.
    const int mode = Singleton<UiStateMgr>::instance()->uiMode();
    if (mode == UiModeModel)
        graphMgr()->deletePickedModel();
    else if (mode == UiModeSupport)
        graphMgr()->deletePickedSupport();
}

void MainWindow::onAlignDualModels()
{
    // The picked facet display is turned off before the alignment runs.
    graphMgr()->showPickedFacet(false);
    graphMgr()->alignDualPickedModels();
}

void MainWindow::onRepairModels()
{
    GraphMgr* graph = graphMgr();
    graph::ModelPtrs picked;
    graph->getPickedModelList(picked);
    graph::ModelPtrs broken;
    // Only picked models with a mesh error go to repair; the list may be empty.
    for (const graph::ModelPtr& model : picked)
        if (graph->isModelError(model))
            broken.push_back(model);
    Singleton<LoadDlgMgr>::instance()->repairModels(broken);
}

void MainWindow::onEditPrimeTower()
{
    GraphMgr* graph = graphMgr();
    const bool dual = currentMachine().dualExtruder;
    // A double prime tower left on a machine without dual extruders is removed only if the user
    // agrees. Declining leaves the scene as it is and does not enter prime-tower mode.
    if (!dual && graph->isDoublePrimeTower() && graph->getPrimeTowerCnt() > 0) {
        if (MsgBox::question(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx585_TheDualExtruderWiping))
            != QMessageBox::Yes)
            return;
        graph->clearPrimeTower(true);
    }
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // With no tower, the double setting comes from the saved number; a dual machine with number 2
    // gives a double tower. With towers on a dual machine, the scene's setting is saved back
    // instead.
    if (graph->getPrimeTowerCnt() == 0) {
        graph->setDoublePrimeTower(dual && config->primeTower.number == 2);
    } else if (dual) {
        config->primeTower.number = graph->isDoublePrimeTower() ? 2 : 1;
        ConfigMgr::syncPrimeTower();
    }
    Singleton<UiStateMgr>::instance()->setUiMode(UiModePrimeTower, this);
}

void MainWindow::onShowToolsDlg(QDialog* dlg)
{
    // A minimized dialog is restored and a visible one is brought forward. A hidden one is shown
    // only if it is the control panel or the multi-control dialog; any other hidden dialog stays
    // hidden.
    if (dlg->isMinimized()) {
        dlg->showNormal();
    } else if (dlg->isVisible()) {
        if (dlg == m_multiCtrlDlg)
            m_multiCtrlDlg->activateWindow();
        // The qualified call always runs QWidget's activateWindow, even after the multi-control
        // dialog's own version on the line above.
        dlg->QWidget::activateWindow();
    } else if (dlg == m_ctrlPanelDlg) {
        m_ctrlPanelDlg->show();
    } else if (dlg == m_multiCtrlDlg) {
        m_multiCtrlDlg->show();
    }
}

void MainWindow::onExecOnBoardPred(QWidget* dlgParent, int connectionId)
{
    // Reparenting with the Dialog flag keeps the dialog a separate window above the caller's
    // widget while it runs modal for that connection.
    m_boardPrefDlg->setParent(dlgParent, Qt::Dialog | Qt::WindowCloseButtonHint);
    m_boardPrefDlg->exec(connectionId);
}

void MainWindow::onHelp()
{
    const QString guide = Utils::matchLanFile(Singleton<PathMgr>::instance()->docDir(), "TessorDuvire-UserGuide-",
                                              Singleton<ConfigMgr>::instance()->language, ".pdf");
    // The guide is the PDF in the doc folder that matches the language. If none matches, or it
    // can't be opened, a warning naming PDF is shown.
    if (!guide.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(guide)))
        return;
    MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx639_FileMissingOrCan).arg("PDF"));
}

void MainWindow::onContactUs()
{
    QDesktopServices::openUrl(QUrl(kContactUsUrl));
}

void MainWindow::onModelSharing()
{
    // The saved language becomes the portal page's query.
    QDesktopServices::openUrl(QUrl(modelSharingUrl(Singleton<ConfigMgr>::instance()->language)));
}
