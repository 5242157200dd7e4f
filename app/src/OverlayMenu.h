#ifndef APP_OVERLAYMENU_H
#define APP_OVERLAYMENU_H

#include <QWidget>

class GCtrlWgt;
class MainSideMenu;
class TaskBase;

// The layer of panels floating over the 3D view, kept at the view's size by
// the main window. It paints nothing and takes no input of its own: events
// over its empty parts reach the 3D view. It shows its panels by UI mode,
// places them 20 pixels from the view's edges, and enters the G-code preview
// when a load of a G-code, sliced or X3G file finishes.
class OverlayMenu : public QWidget {
public:
    OverlayMenu();

    MainSideMenu* sideMenu() const { return m_sideMenu; }
    GCtrlWgt* gcodeCtrl() const { return m_gcodeCtrl; }

    void onUiModeChanged(int mode);
    void onTaskFinished(TaskBase* task);
    // Shows the G-code control panel in the preview.
    void resetSliceGCtrlState();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initialize();
    void connectEvent();
    void updateNormalWidgets();
    void placeGcodeCtrl();

    MainSideMenu* m_sideMenu;
    GCtrlWgt* m_gcodeCtrl;
};

#endif
