#ifndef APP_WORKSPACE_SUPPORTDLG_H
#define APP_WORKSPACE_SUPPORTDLG_H

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "back/tasks/ModelTasks.h"
#include "kit/OverlayTitleWgt.h"

// The support panel of support editing: the type of new supports (tree-like
// or linear) and their settings, the hand-editing tool (add, remove or
// neither), automatic supports for the picked models or all of them, clearing
// and the way back to model editing.
class SupportDlg : public OverlayTitleWgt
{
public:
    explicit SupportDlg(QWidget* parent);

    // The one generation task, handed to the worker by pointer.
    static TaskGenSupport s_supportTask;

    QPushButton* treeButton() { return &m_treeBtn; }
    QPushButton* linearButton() { return &m_linearBtn; }
    QDoubleSpinBox* overhangBox() { return &m_overhangBox; }
    QDoubleSpinBox* postBox() { return &m_postBox; }
    QDoubleSpinBox* baseSizeBox() { return &m_baseSizeBox; }
    QDoubleSpinBox* baseHeightBox() { return &m_baseHeightBox; }
    QDoubleSpinBox* pillarBox() { return &m_pillarBox; }
    QCheckBox* touchPlatformBox() { return &m_touchBox; }
    QPushButton* addButton() { return &m_addBtn; }
    QPushButton* removeButton() { return &m_removeBtn; }
    QPushButton* autoButton() { return &m_autoBtn; }
    QPushButton* clearButton() { return &m_clearBtn; }
    QPushButton* backButton() { return &m_backBtn; }

    void syncSupportType();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();
    void loadConfig();

    void onSupportTypeToggled(QPushButton* button, bool checked);
    void onAddDelTollged(QPushButton* clicked);
    void onAutoSupport();
    void onClearSupport();
    void onUiModeChanged(int mode, int lastMode);

    QLabel m_typeLabel;
    QPushButton m_treeBtn;
    QPushButton m_linearBtn;
    QLabel m_overhangLabel;
    QDoubleSpinBox m_overhangBox;
    QLabel m_postLabel;
    QDoubleSpinBox m_postBox;
    QLabel m_baseSizeLabel;
    QDoubleSpinBox m_baseSizeBox;
    QLabel m_baseHeightLabel;
    QDoubleSpinBox m_baseHeightBox;
    QLabel m_pillarLabel;
    QDoubleSpinBox m_pillarBox;
    QCheckBox m_touchBox;
    QWidget m_upperSeparator;
    QLabel m_manualLabel;
    QPushButton m_addBtn;
    QPushButton m_removeBtn;
    QWidget m_lowerSeparator;
    QPushButton m_autoBtn;
    QPushButton m_clearBtn;
    QPushButton m_backBtn;
};

#endif
