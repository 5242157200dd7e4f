#ifndef APP_CONFIGDLG_H
#define APP_CONFIGDLG_H

#include <QDialog>
#include <QFrame>
#include <QPushButton>

// Base of the settings dialogs: a framed content area (m_frame, filled by the
// subclass) above the buttons OK, Cancel and Save Configuration, which the
// subclass connects. The button texts follow a language change by themselves.
class ConfigDlg : public QDialog {
public:
    explicit ConfigDlg(QWidget* parent);

    // The frame to its contents first, then the dialog.
    void adjustSize();

protected:
    void translate();
    void changeEvent(QEvent* event) override;

    QFrame m_frame;
    QPushButton m_okBtn;
    QPushButton m_cancelBtn;
    QPushButton m_saveBtn;
};

#endif
