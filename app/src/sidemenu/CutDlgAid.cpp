/*
 * Tracks whether a hand-drawn cut plane is ready and starts the one shared cut task. The task
 * starts only if a plane exists and no other task is running. Once the task is handed off, the
 * shown plane is removed and the flag is cleared, so every manual cut needs a newly drawn plane.
 */
#include "sidemenu/CutDlgAid.h"

#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "kit/MsgBox.h"

// The same task object is reused by every cut.
TaskCut CutDlgAid::s_taskCut;

void CutDlgAid::resetCutPlane()
{
    Singleton<GraphMgr>::instance()->removeCutPlane();
    m_readyDrawPlane = false;
}

void CutDlgAid::processStartCut()
{
    QWidget* mainWnd = Singleton<MainWndAid>::instance()->mainWnd();
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    // A plane along X, Y or Z needs no drawing, so only the manual direction checks the flag.
    if (ui->modelCutDir() == CutManual && !m_readyDrawPlane) {
        MsgBox::information(mainWnd, TextMgr::text(Tx16_Information), TextMgr::text(Tx631_NoAvailableCutPlane));
        return;
    }
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    if (tasks->isBusy()) {
        MsgBox::information(mainWnd, TextMgr::text(Tx16_Information), TextMgr::text(Tx668_LastTaskIsIn));
        return;
    }
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    graph::ModelPtrs models;
    graph->getPickedModelList(models);
    // The task copies the shown plane here, on the GUI thread, before it is taken away.
    s_taskCut.setArgs(models, ui->cutKeepPartsPos());
    tasks->doTask(&s_taskCut);
    graph->removeCutPlane();
    m_readyDrawPlane = false;
}

void CutDlgAid::processUndoCut()
{
    Singleton<GraphMgr>::instance()->undoEdit();
}
