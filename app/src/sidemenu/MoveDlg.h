#ifndef APP_SIDEMENU_MOVEDLG_H
#define APP_SIDEMENU_MOVEDLG_H

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "sidemenu/SideMenuDlg.h"

// Shows where the picked models stand (centre of their box in X and Y, their
// lowest point in Z) and moves them by the difference when a field is edited.
class MoveDlg : public SideMenuDlg
{
    Q_OBJECT
public:
    explicit MoveDlg(QWidget* parent);

    QDoubleSpinBox* field(int axis) { return &m_spin[axis]; }
    QPushButton* onPlatformButton() { return &m_onPlatformBtn; }
    QPushButton* centerButton() { return &m_centerBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();

    void onMove(int axis);
    void onModelUpdated();
    void onUpdatedZSpin();
    void onUiModeChanged(int mode, int lastMode);

    QLabel m_label[3];
    QDoubleSpinBox m_spin[3];
    QPushButton m_onPlatformBtn;
    QPushButton m_centerBtn;
    bool m_busy = false;
};

#endif
