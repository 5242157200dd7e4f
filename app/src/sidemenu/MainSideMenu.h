#ifndef APP_SIDEMENU_MAINSIDEMENU_H
#define APP_SIDEMENU_MAINSIDEMENU_H

#include <QPair>
#include <QVector>
#include <QWidget>

#include "sidemenu/AutoLayoutDlg.h"
#include "sidemenu/CutDlg.h"
#include "sidemenu/DuplicateDlg.h"
#include "sidemenu/MoveDlg.h"
#include "sidemenu/RotateDlg.h"
#include "sidemenu/ScaleDlg.h"
#include "sidemenu/SideMenuBtn.h"
#include "sidemenu/ViewDlg.h"

// The column of tool buttons at the right edge of the 3D view in model
// editing. Its radio buttons set the model edit mode; each opens its edit
// panel to the left of the column with the panel's arrow at the button.
// Tools are enabled by what the scene holds and whether a slice runs.
class MainSideMenu : public QWidget
{
    Q_OBJECT
public:
    // parent: the overlay, which holds the panels and the buttons' balloons.
    explicit MainSideMenu(QWidget* parent);
    ~MainSideMenu() override;

    void updateModelRelatedEnable();
    // Puts a panel's arrow tip 4 pixels left of the button, level with its centre.
    void moveMenuDlg(SideMenuBtn* btn, SideMenuDlg* dlg);
    // Closes the panels that may not stay open beside btn's.
    void hideOtherMenuDlg(SideMenuBtn* btn);

    enum Button { View, Move, Rotate, Scale, Cut, Duplicate, AutoLayout, Supports, PrimeTower, MultiCtrl, Connect };
    SideMenuBtn* button(Button b);
    // The panels in list order: View, Move, Rotate, Scale, Cut, Duplicate, Auto layout.
    SideMenuDlg* panel(int i) { return m_dlgList[i].second; }
    ViewDlg* viewDlg() { return &m_viewDlg; }
    MoveDlg* moveDlg() { return &m_moveDlg; }
    RotateDlg* rotateDlg() { return &m_rotateDlg; }
    ScaleDlg* scaleDlg() { return &m_scaleDlg; }
    CutDlg* cutDlg() { return &m_cutDlg; }
    DuplicateDlg* duplicateDlg() { return &m_duplicateDlg; }
    AutoLayoutDlg* autoLayoutDlg() { return &m_autoLayoutDlg; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void onEditModeExpandChanged(bool expand);
    void onEditModeCheckedChanged(bool checked);
    void onCreateDuplicate(bool checked);
    void onAutoLayoutToggled(bool checked);
    void onBtnEnabledChanged(bool enabled);
    void onSliceStarted();
    void onSliceFinished();
    void onUiModeChanged(int mode, int lastMode);

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();
    void closeAllPanels();
    static bool isRadio(SideMenuBtn* btn);

    SideMenuRadioBtn m_viewBtn;
    SideMenuRadioBtn m_moveBtn;
    SideMenuRadioBtn m_rotateBtn;
    SideMenuRadioBtn m_scaleBtn;
    SideMenuRadioBtn m_cutBtn;
    QWidget m_separator1;
    SideMenuBtn m_duplicateBtn;
    SideMenuBtn m_autoLayoutBtn;
    SideMenuBtn m_supportBtn;
    SideMenuBtn m_primeTowerBtn;
    QWidget m_separator2;
    SideMenuBtn m_multiCtrlBtn;
    SideMenuBtn m_connectBtn;
    ViewDlg m_viewDlg;
    MoveDlg m_moveDlg;
    RotateDlg m_rotateDlg;
    ScaleDlg m_scaleDlg;
    CutDlg m_cutDlg;
    DuplicateDlg m_duplicateDlg;
    AutoLayoutDlg m_autoLayoutDlg;
    QVector<QPair<SideMenuBtn*, SideMenuDlg*>> m_dlgList;
};

#endif
