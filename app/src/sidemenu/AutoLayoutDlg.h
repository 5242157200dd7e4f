/*
 * The label, spin box and button are members held by value, so they live exactly as long as the
 * dialog. The two accessors expose the spacing field and the OK button to callers.
 */
#ifndef APP_SIDEMENU_AUTOLAYOUTDLG_H
#define APP_SIDEMENU_AUTOLAYOUTDLG_H

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "sidemenu/SideMenuDlg.h"

// Arranges all models on the plate anew with a chosen spacing.
class AutoLayoutDlg : public SideMenuDlg
{
    Q_OBJECT
public:
    explicit AutoLayoutDlg(QWidget* parent);

    QDoubleSpinBox* spacingField() { return &m_spacing; }
    QPushButton* okButton() { return &m_okBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();

    QLabel m_label;
    QDoubleSpinBox m_spacing;
    QPushButton m_okBtn;
};

#endif
