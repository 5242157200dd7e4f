/*
 * Declares the duplicate panel. Its count field and OK button are exposed through accessors so
 * outside code can read or drive them, and its widgets are members placed in the side panel's
 * content area.
 */
#ifndef APP_SIDEMENU_DUPLICATEDLG_H
#define APP_SIDEMENU_DUPLICATEDLG_H

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "sidemenu/SideMenuDlg.h"

// Makes 1 to 100 copies of the picked models; stays open after OK.
class DuplicateDlg : public SideMenuDlg
{
    Q_OBJECT
public:
    explicit DuplicateDlg(QWidget* parent);

    QSpinBox* countField() { return &m_count; }
    QPushButton* okButton() { return &m_okBtn; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();

    QLabel m_label;
    QSpinBox m_count;
    QPushButton m_okBtn;
};

#endif
