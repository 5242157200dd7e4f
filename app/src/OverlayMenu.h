#ifndef APP_OVERLAYMENU_H
#define APP_OVERLAYMENU_H

#include <QWidget>

class GCtrlWgt;
class MainSideMenu;
class SliceBtn;
class StatusBar;
class TaskBase;

// The layer of panels floating over the 3D view, kept at the view's size by
// the main window. It paints nothing and takes no input of its own: events
// over its empty parts reach the 3D view. It shows its panels by UI mode,
// places them 20 pixels from the view's edges, and enters the G-code preview
// when a load of a G-code, sliced or X3G file finishes.
class OverlayMenu : public QWidget {
public:
    OverlayMenu();

    SliceBtn* sliceBtn() const { return m_sliceBtn; }
    MainSideMenu* sideMenu() const { return m_sideMenu; }
    StatusBar* statusBar() const { return m_statusBar; }
    GCtrlWgt* gcodeCtrl() const { return m_gcodeCtrl; }

    void onUiModeChanged(int mode);
    void onTaskFinished(TaskBase* task);
    // The slice button (shown and enabled for a scene to slice in model
    // editing) and the G-code control panel (in the preview).
    void resetSliceGCtrlState();
    // The slice button's enabled state after a change of the project.
    void onProjStateUpdated();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initialize();
    void connectEvent();
    void updateNormalWidgets();
    void placeGcodeCtrl();
    void placeSliceBtn();
    void placeStatusBar();

    SliceBtn* m_sliceBtn;
    MainSideMenu* m_sideMenu;
    StatusBar* m_statusBar;
    GCtrlWgt* m_gcodeCtrl;
};

#endif
