#ifndef APP_MAINWNDAID_H
#define APP_MAINWNDAID_H

#include <QObject>

#include "back/base/Singleton.h"

class QWidget;

// Lets widgets anywhere reach the main window without holding it: the window
// (the parent of dialogs and message boxes shown outside its own code) and the
// requests the window answers.
class MainWndAid : public QObject, public Singleton<MainWndAid> {
    Q_OBJECT
public:
    // Null until the main window sets itself, first thing in its construction.
    QWidget* mainWnd() const { return m_mainWnd; }
    void setMainWnd(QWidget* wnd) { m_mainWnd = wnd; }

signals:
    void editPrimeTower();
    void execMultiCtrl();
    void execOnBoardPref(QWidget* dlgParent, int connectionid);
    void execSlice();

private:
    QWidget* m_mainWnd = nullptr;
};

// The parent of the dialogs and message boxes shown outside the window's own code.
inline QWidget* mainWnd()
{
    return Singleton<MainWndAid>::instance()->mainWnd();
}

#endif
