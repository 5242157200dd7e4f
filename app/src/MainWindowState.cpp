// Which actions are enabled and visible: each handler reads its inputs (UI
// mode, running task, selection, scene, printers) when it runs and applies its
// rules; nothing is cached between handlers.
#include "MainWindow.h"

#include <typeinfo>

#include "printer/MultiCtrlProDlg.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "back/profile/DataMgr.h"
#include "back/tasks/ModelTasks.h"
#include "back/tasks/SliceRun.h"
#include "online/FirmwareDlg.h"

namespace {

// Matches the exact dynamic type through typeid, so a subclass of TaskGenSupport does not count. A
// null task gives false.
bool isGenSupport(TaskBase* task)
{
    return task && typeid(*task) == typeid(TaskGenSupport);
}

// Undo and Redo exist in model and support editing only.
bool undoMode(int mode)
{
    return mode != UiModeGcode && mode != UiModePrimeTower;
}

// Pillar supports cannot be edited: Supports stays off while any exists.
bool supportsEditable(const MainWindow::Inputs& in)
{
    return in.supportType != 2 || in.supports <= 0;
}

}  // namespace

// Takes one snapshot of every input the rules need, so all apply methods judge the same state. The
// error scan stops at the first picked model in error. The X3G test is a case-insensitive suffix
// check, so "part.X3G" counts.
MainWindow::Inputs MainWindow::readInputs() const
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    Inputs in;
    in.mode = Singleton<UiStateMgr>::instance()->uiMode();
    in.slicing = Singleton<SliceRun>::instance()->running();
    in.picked = graph->getPickedModelCnt();
    in.models = graph->getModelCnt();
    in.pickedSupports = graph->getPickedModelSupportCnt();
    in.supportPicked = graph->hasSupportPicked();
    in.supports = graph->getModelSupportCnt();
    in.supportType = graph->getCurrentSupportType();
    graph::ModelPtrs picked;
    graph->getPickedModelList(picked);
    for (const graph::ModelPtr& model : picked) {
        if (graph->isModelError(model)) {
            in.pickedError = true;
            break;
        }
    }
    in.canUndo = graph->canUndoEdit();
    in.canRedo = graph->canRedoEdit();
    in.x3gPreview = graph->getGcodeFileName().endsWith(".x3g", Qt::CaseInsensitive);
    in.sending = Singleton<MultiSendMgr>::instance()->isBusy();
    in.connections = Singleton<MultiComMgr>::instance()->getConnectionCnt();
    return in;
}

void MainWindow::updatePickedEditEnabled(const Inputs& in)
{
    // Duplicate and the mirror menu need model mode, no slice running and at least one picked
    // model. Delete is also allowed in support mode while a support is picked, and that case
    // ignores slicing. Align needs two or more picked models, none of them with supports.
    const bool picked = !in.slicing && in.mode == UiModeModel && in.picked > 0;
    action(ActDuplicate)->setEnabled(picked);
    action(ActDelete)->setEnabled(picked || (in.mode == UiModeSupport && in.supportPicked));
    action(ActAlign)->setEnabled(!in.slicing && in.mode == UiModeModel && in.picked > 1 && in.pickedSupports == 0);
    action(ActRepair)->setEnabled(!in.slicing && in.mode == UiModeModel && in.pickedError);
    m_mirrorMenu.setEnabled(picked);
}

// Undo and Redo by the undo state and the mode (a running slice is the
// callers' concern), Empty Undo-Stack by them.
void MainWindow::updateUndoEnabled(const Inputs& in)
{
    action(ActUndo)->setEnabled(in.canUndo && undoMode(in.mode));
    action(ActRedo)->setEnabled(in.canRedo && undoMode(in.mode));
    // Empty Undo-Stack reads back the states just set, so it must come after the Undo and Redo
    // lines.
    action(ActEmptyUndo)->setEnabled(action(ActUndo)->isEnabled() || action(ActRedo)->isEnabled());
}

void MainWindow::updateModelEditEnabled()
{
    applyModelEditEnabled(readInputs());
}

// Follows the same undo rules as updateUndoEnabled, but a running slice disables Undo and Redo,
// and with them Empty Undo-Stack.
void MainWindow::applyModelEditEnabled(const Inputs& in)
{
    action(ActUndo)->setEnabled(!in.slicing && in.canUndo && undoMode(in.mode));
    action(ActRedo)->setEnabled(!in.slicing && in.canRedo && undoMode(in.mode));
    action(ActEmptyUndo)->setEnabled(action(ActUndo)->isEnabled() || action(ActRedo)->isEnabled());
    updatePickedEditEnabled(in);
    const bool models = !in.slicing && in.mode == UiModeModel && in.models > 0;
    action(ActSupports)->setEnabled(models && supportsEditable(in));
    action(ActPrimeTower)->setEnabled(models);
}

void MainWindow::onPickedModelChanged()
{
    applyPickedModel(readInputs());
}

void MainWindow::applyPickedModel(const Inputs& in)
{
    updatePickedEditEnabled(in);
    // The mirror menu as a whole was just set; Mirror Z is narrowed further and turns off while
    // any picked model has supports.
    action(ActMirrorZ)->setEnabled(in.mode == UiModeModel && in.pickedSupports == 0);
}

void MainWindow::onPickedSupportChanged()
{
    applyPickedSupport(readInputs());
}

void MainWindow::applyPickedSupport(const Inputs& in)
{
    const bool picked = !in.slicing && in.mode == UiModeModel && in.picked > 0;
    action(ActDelete)->setEnabled(picked || (in.mode == UiModeSupport && in.supportPicked));
}

void MainWindow::onProjStateUpdated()
{
    applyProjState(readInputs());
}

void MainWindow::applyProjState(const Inputs& in)
{
    menu(MenuEdit)->setEnabled(in.mode != UiModeGcode);
    updateUndoEnabled(in);
    const bool models = in.models > 0 && in.mode == UiModeModel;
    action(ActSelectAll)->setEnabled(models);
    action(ActSupports)->setEnabled(models && supportsEditable(in));
    action(ActPrimeTower)->setEnabled(models);
    updateTitle();
}

// Applies the rules with the mode from the signal rather than the one read, so they judge the mode
// being entered.
void MainWindow::onUiModeChanged(int mode)
{
    Inputs in = readInputs();
    in.mode = mode;
    applyUiMode(in);
}

void MainWindow::applyUiMode(const Inputs& in)
{
    const int m = in.mode;
    menu(MenuEdit)->setEnabled(m != UiModeGcode);
    // Tools and Load File rely on the numeric order of the modes: both are enabled only in modes
    // numbered below support mode.
    menu(MenuTools)->setEnabled(m < UiModeSupport);
    menu(MenuPrint)->setEnabled(!in.x3gPreview);
    action(ActNewProj)->setEnabled(m == UiModeModel);
    action(ActSaveProj)->setEnabled(m != UiModeGcode);
    action(ActLoadFile)->setEnabled(m < UiModeSupport);
    action(ActSaveAs)->setEnabled(m != UiModeGcode);
    action(ActExamples)->setEnabled(m == UiModeModel);
    action(ActRecentFiles)->setEnabled(m == UiModeModel);
    action(ActSelectAll)->setEnabled(m == UiModeModel && in.models > 0);
    action(ActMirrorZ)->setEnabled(in.pickedSupports == 0 && m == UiModeModel);
    action(ActShowOutline)->setVisible(m != UiModeGcode);
    action(ActShowSliceOutline)->setVisible(m == UiModeSupport);
    m_overhangMenu.menuAction()->setVisible(m != UiModeGcode);
    // Each mode change also re-runs the connection rules and the full edit rules.
    applyConnectEnabled(in);
    applyModelEditEnabled(in);
}

void MainWindow::onTaskStarted(TaskBase* task)
{
    applyTaskStarted(task, readInputs());
}

// Any model task disables New Project. A slice re-runs the edit rules, while support generation
// turns off the whole undo group until it stops.
void MainWindow::applyTaskStarted(TaskBase* task, const Inputs& in)
{
    if (task->isModelTask())
        action(ActNewProj)->setEnabled(false);
    if (SliceRun::isSlice(task)) {
        applyModelEditEnabled(in);
    } else if (isGenSupport(task)) {
        action(ActUndo)->setEnabled(false);
        action(ActRedo)->setEnabled(false);
        action(ActEmptyUndo)->setEnabled(false);
    }
}

void MainWindow::onTaskStoped(TaskBase* task)
{
    applyTaskStoped(task, readInputs());
}

// Reverses the start rules: New Project returns in model mode, the edit rules run again after a
// slice, and the undo rules alone run after support generation.
void MainWindow::applyTaskStoped(TaskBase* task, const Inputs& in)
{
    if (task->isModelTask())
        action(ActNewProj)->setEnabled(in.mode == UiModeModel);
    if (SliceRun::isSlice(task))
        applyModelEditEnabled(in);
    else if (isGenSupport(task))
        updateUndoEnabled(in);
}

void MainWindow::onMachineIdChanged(int id)
{
    applyMachineId(id, readInputs());
}

void MainWindow::applyMachineId(int id, const Inputs& in)
{
    const DatMachine& m = DataMgr::machine(id);
    // Align is shown only for dual-extruder machines, and only while no slice runs.
    action(ActAlign)->setVisible(!in.slicing && m.dualExtruder);
    // Machine 5 prints through X3G files: no printer tools but the reset.
    const bool printerTools = id != 5;
    for (Act a : {ActConnect, ActDisconnectAll, ActMultiCtrl, ActCtrlPanel, ActOnBoardPref, ActMachineInfo})
        action(a)->setVisible(printerTools);
    action(ActRecentConnections)->setVisible(m.networkLink1 || m.networkLink2);
    action(ActUpdateFirmware)->setVisible(m.firmwareUpdate);
    action(ActResetMotherboard)->setVisible(id == 5);
    // Switching to machine 5 also closes the multi-machine control dialog if it is open, since its
    // entry is hidden.
    if (id == 5 && m_multiCtrlDlg->isVisible())
        m_multiCtrlDlg->close();
    menu(MenuPrint)->setEnabled(printerTools);
}

void MainWindow::onMachineDetectFinished(int machineId, bool isDetected)
{
    // A detection result for a machine other than the current one is ignored.
    if (machineId != Singleton<UiStateMgr>::instance()->machineId())
        return;
    action(ActUpdateFirmware)->setVisible(isDetected);
    if (!isDetected && m_firmwareDlg->isVisible())
        m_firmwareDlg->close();
}

void MainWindow::updateConnectEnabled()
{
    applyConnectEnabled(readInputs());
}

void MainWindow::applyConnectEnabled(const Inputs& in)
{
    // Connect and Recent Connections need a mode numbered below support mode and no send in
    // progress; Disconnect All also needs at least one connection. For example, two connections
    // while sending leave all three disabled.
    const bool free = in.mode < UiModeSupport && !in.sending;
    action(ActConnect)->setEnabled(free);
    action(ActRecentConnections)->setEnabled(free);
    action(ActDisconnectAll)->setEnabled(free && in.connections > 0);
}
