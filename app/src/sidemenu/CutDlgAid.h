#ifndef APP_SIDEMENU_CUTDLGAID_H
#define APP_SIDEMENU_CUTDLGAID_H

#include <QObject>

#include "back/base/Singleton.h"
#include "back/tasks/ModelTasks.h"

// The cut workflow shared by the cut panel and the 3D view: whether a plane
// drawn by hand is ready, and the start of the cut task.
class CutDlgAid : public QObject, public Singleton<CutDlgAid>
{
    Q_OBJECT
public:
    // The 3D view, after a line was drawn and a plane added through it.
    void setReadyDrawPlane(bool ready) { m_readyDrawPlane = ready; }
    bool isReadyDrawPlane() const { return m_readyDrawPlane; }
    // Takes the plane away; a hand-drawn one must be drawn again.
    void resetCutPlane();

    static TaskCut s_taskCut;

public slots:
    // Hands the picked models to the cut task (the panel's button, the view's
    // double click); refuses with a notice without a plane or while busy.
    void processStartCut();
    void processUndoCut();

private:
    bool m_readyDrawPlane = false;
};

#endif
