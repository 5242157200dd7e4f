#ifndef APP_WORKSPACE_PRIMETOWERDLG_H
#define APP_WORKSPACE_PRIMETOWERDLG_H

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "kit/OverlayTitleWgt.h"

// The wiping-tower panel of tower editing: the number of towers (machines with
// two extruders), their size, base size and shell thickness, the defaults,
// and the tool the view places or deletes towers with.
class PrimeTowerDlg : public OverlayTitleWgt
{
public:
    explicit PrimeTowerDlg(QWidget* parent);

    QDoubleSpinBox* numberBox() { return &m_numberBox; }
    QDoubleSpinBox* sizeBox() { return &m_sizeBox; }
    QDoubleSpinBox* baseSizeBox() { return &m_baseSizeBox; }
    QDoubleSpinBox* thicknessBox() { return &m_thicknessBox; }
    QLabel* numberLabel() { return &m_numberLabel; }
    QPushButton* defaultsButton() { return &m_defaultsBtn; }
    QPushButton* addButton() { return &m_addBtn; }
    QPushButton* addRightButton() { return &m_addRightBtn; }
    QPushButton* addLeftButton() { return &m_addLeftBtn; }
    QPushButton* deleteButton() { return &m_deleteBtn; }
    QPushButton* backButton() { return &m_backBtn; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void loadConfig();
    void translate();
    void setupLayout();
    void connectEvent();

    void onMachineIdChanged();
    void onSizeValueChanged(double size);
    void onPrimeTowerNumberChanged();
    void onSetDef();
    void onEditBtnToggled(QPushButton* button, bool checked);
    void onUiModeChanged(int mode, int lastMode);
    void updateTowerNumber();
    // Two extruders, and two towers configured.
    bool isDouble() const;

    QLabel m_numberLabel;
    QDoubleSpinBox m_numberBox;
    QLabel m_sizeLabel;
    QDoubleSpinBox m_sizeBox;
    QLabel m_baseSizeLabel;
    QDoubleSpinBox m_baseSizeBox;
    QLabel m_thicknessLabel;
    QDoubleSpinBox m_thicknessBox;
    QPushButton m_defaultsBtn;
    QWidget m_upperSeparator;
    QPushButton m_addBtn;
    QPushButton m_addRightBtn;
    QPushButton m_addLeftBtn;
    QPushButton m_deleteBtn;
    QWidget m_lowerSeparator;
    QPushButton m_backBtn;
};

#endif
