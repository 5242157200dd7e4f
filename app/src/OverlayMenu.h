#ifndef APP_OVERLAYMENU_H
#define APP_OVERLAYMENU_H

#include <QWidget>

#include "preview/SliceBtn.h"
#include "StatusBar.h"
#include "preview/GCtrlWgt.h"
#include "preview/GInfoWgt.h"
#include "preview/GPreviewDetailWgt.h"
#include "preview/GPreviewWgt.h"
#include "sidemenu/MainSideMenu.h"
#include "slice/SliceDlgAid.h"
#include "workspace/HideHeightWgt.h"
#include "workspace/ModelListWgt.h"
#include "workspace/PrimeTowerDlg.h"
#include "workspace/PrintModeWgt.h"
#include "workspace/SupportDlg.h"

class TaskBase;

// The layer of widgets over the 3D view (a proxy in its graphics scene, kept
// at the view's size): it paints nothing and takes no input of its own, shows
// its widgets by UI mode, places them 20 pixels from the edges, keeps the
// slice button's enabled state and enters the G-code preview when a G-code
// file has been loaded.
class OverlayMenu : public QWidget
{
public:
    OverlayMenu();

    void onUiModeChanged(int mode);
    void updateNormalWidgets();
    void updateGcodeWidgets();
    void updatePrimeTowerWidgets();
    void updateSupportWidgets();
    void onModelBtnClicked();
    void onProjStateUpdated();
    void resetSliceGCtrlState();
    void onTaskStarted(TaskBase* task);
    void onTaskStoped(TaskBase* task);
    void onTaskFinished(TaskBase* task);

    SliceBtn* sliceBtn() { return &m_sliceBtn; }
    MainSideMenu* sideMenu() { return &m_sideMenu; }
    PrimeTowerDlg* primeTowerDlg() { return &m_primeTowerDlg; }
    SupportDlg* supportDlg() { return &m_supportDlg; }
    HideHeightWgt* hideHeightWgt() { return &m_hideHeightWgt; }
    PrintModeWgt* printModeWgt() { return &m_printModeWgt; }
    StatusBar* statusBar() { return &m_statusBar; }
    GPreviewWgt* gPreviewWgt() { return &m_gPreviewWgt; }
    GPreviewDetailWgt* gPreviewDetailWgt() { return &m_gPreviewDetailWgt; }
    GInfoWgt* gInfoWgt() { return &m_gInfoWgt; }
    GCtrlWgt* gcodeCtrl() { return &m_gCtrlWgt; }
    ModelBtnWgt* modelBtnWgt() { return &m_modelBtnWgt; }
    ModelListWgt* modelListWgt() { return &m_modelListWgt; }

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initialize();
    void connectEvent();
    int uiMode() const;

    void placeSliceBtn();
    void placeGCtrlWgt();
    void placeStatusBar();

    SliceBtn m_sliceBtn;
    MainSideMenu m_sideMenu;
    PrimeTowerDlg m_primeTowerDlg;
    SupportDlg m_supportDlg;
    HideHeightWgt m_hideHeightWgt;
    PrintModeWgt m_printModeWgt;
    StatusBar m_statusBar;
    GPreviewWgt m_gPreviewWgt;
    GPreviewDetailWgt m_gPreviewDetailWgt;
    GInfoWgt m_gInfoWgt;
    GCtrlWgt m_gCtrlWgt;
    ModelBtnWgt m_modelBtnWgt;
    ModelListWgt m_modelListWgt;
};

#endif
