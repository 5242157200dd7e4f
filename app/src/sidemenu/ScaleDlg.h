#ifndef APP_SIDEMENU_SCALEDLG_H
#define APP_SIDEMENU_SCALEDLG_H

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "sidemenu/SideMenuDlg.h"

// Shows the picked models' size per axis (in mm or inches) with the percentage
// reached since the last reset, and scales by the ratio when either is edited,
// on one axis or uniformly.
class ScaleDlg : public SideMenuDlg
{
    Q_OBJECT
public:
    explicit ScaleDlg(QWidget* parent);

    // Inches per millimetre while the inch box is on, else 1.
    float getSizeFactor() const;
    // Writes the fields from the scene and the last percentages.
    void updateSpinVal();

    QDoubleSpinBox* sizeField(int axis) { return &m_size[axis]; }
    QDoubleSpinBox* percentField(int axis) { return &m_percent[axis]; }
    QCheckBox* uniformBox() { return &m_uniformBox; }
    QCheckBox* inchBox() { return &m_inchBox; }
    QPushButton* maximizeButton() { return &m_maxBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();

    void onScale(int axis, QObject* from);
    void onModelUpdated();
    void onUiModeChanged(int mode, int lastMode);
    void onInchMmChanged();
    void onMaximize();
    void resetPercents();
    void refreshFields();

    QLabel m_label[3];
    QDoubleSpinBox m_size[3];
    QDoubleSpinBox m_percent[3];
    QCheckBox m_uniformBox;
    QCheckBox m_inchBox;
    QPushButton m_maxBtn;
    // 100 before the first pick too: a percent edit then divides by a real percentage.
    float m_lastPercent[3] = {100, 100, 100};
    bool m_busy = false;
};

#endif
