#ifndef APP_TEXTINPUTDLG_H
#define APP_TEXTINPUTDLG_H

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class QValidator;

// A one-line text input with an optional validator; OK is enabled only while
// the text holds more than blanks.
class TextInputDlg : public QDialog {
public:
    TextInputDlg(QWidget* parent, Qt::WindowFlags flags);

    void setLabelText(const QString& text);
    void setOkButtonText(const QString& text);
    void setCancelButtonText(const QString& text);
    // Both repair the text through the validator's fixup when it is rejected
    // outright (setting a line edit's text bypasses its validator).
    void setTextValue(const QString& text);
    void setValidator(QValidator* validator);
    QString textValue() const;

private:
    void onTextValueChanged(const QString& text);
    void fixup();

    QLabel m_label;
    QLineEdit m_edit;
    QPushButton m_okBtn;
    QPushButton m_cancelBtn;
};

#endif
