#ifndef APP_SIDEMENU_CUTDLG_H
#define APP_SIDEMENU_CUTDLG_H

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "sidemenu/SideMenuDlg.h"

// Chooses the cut plane's direction (across X, Y or Z through the picked
// models, or drawn by hand), shows and edits its position, whether the parts
// stay in place, and starts the cut.
class CutDlg : public SideMenuDlg
{
    Q_OBJECT
public:
    explicit CutDlg(QWidget* parent);

    // Shows the plane of a direction (0 manual: none until one is drawn).
    void resetCutDir(int dir);

    // Direction buttons by id: 0 manual, 1 X, 2 Y, 3 Z.
    QPushButton* dirButton(int id) { return id == 0 ? &m_manualBtn : &m_axisBtn[id - 1]; }
    QDoubleSpinBox* positionField() { return &m_pos; }
    QCheckBox* keepBox() { return &m_keepBox; }
    QPushButton* startButton() { return &m_startBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();

    void onCutDirChanged();
    void onCutPosChanged();
    void onKeepPartsPosChanged();
    void updateCutPos();
    void onPickedModelChanged();
    void onModelEditModeChanged(int mode);

    QPushButton m_axisBtn[3];
    QPushButton m_manualBtn;
    QButtonGroup m_dirGroup;
    QLabel m_posLabel;
    QDoubleSpinBox m_pos;
    QCheckBox m_keepBox;
    QPushButton m_startBtn;
    bool m_busy = false;
};

#endif
