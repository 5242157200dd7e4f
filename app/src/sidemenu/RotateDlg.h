#ifndef APP_SIDEMENU_ROTATEDLG_H
#define APP_SIDEMENU_ROTATEDLG_H

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "sidemenu/SideMenuDlg.h"

// Turns the picked models about X, Y or Z by typed angles (each field applies
// the difference to what it applied since its last reset) or by 90° steps, and
// switches the lay-a-face-on-the-platform mode. With a contour-slice model
// picked only 180° turns about X and Y are offered.
class RotateDlg : public SideMenuDlg
{
    Q_OBJECT
public:
    explicit RotateDlg(QWidget* parent);

    QDoubleSpinBox* field(int axis) { return &m_spin[axis]; }
    QPushButton* button90(int axis) { return &m_btn90[axis]; }
    // X and Y only.
    QPushButton* button180(int axis) { return &m_btn180[axis]; }
    QCheckBox* surfaceBox() { return &m_surfaceBox; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();

    void onRotate(int axis, QObject* from);
    void onSnapChanged(bool on);
    void onModelUpdated();
    void onPickedModelChanged();
    void resetFields();

    QLabel m_label[3];
    QDoubleSpinBox m_spin[3];
    QPushButton m_btn90[3];
    QPushButton m_btn180[2];
    QCheckBox m_surfaceBox;
    float m_last[3] = {0, 0, 0};
    bool m_slcMode = false;
    bool m_busy = false;
};

#endif
