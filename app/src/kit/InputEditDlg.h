#ifndef APP_KIT_INPUTEDITDLG_H
#define APP_KIT_INPUTEDITDLG_H

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// A small modal dialog that asks for one name (input form) or confirms one
// question (confirmation form). The caller runs it on the stack and reads the
// accepted, trimmed text with getNewText().
class InputEditDlg : public QDialog
{
    Q_OBJECT
public:
    InputEditDlg(QWidget* parent, QString title, QString labelText, QString tipText);

    // The result and the field both start from text (the name being edited).
    void setOldText(const QString& text);
    const QString& getNewText() const { return m_newText; }
    // true: the line edit without the tip; false: the tip without the line edit.
    void setDlgType(bool inputForm);

    QLineEdit* lineEdit() { return &m_edit; }
    QLabel* tipLabel() { return &m_tipLbl; }
    QPushButton* okButton() { return &m_okBtn; }
    QPushButton* cancelButton() { return &m_cancelBtn; }

private slots:
    void onOk();

private:
    void initWidget();
    void translate();
    void setupLayout();

    QString m_title;
    QString m_labelText;
    QString m_tipText;
    QString m_newText;
    bool m_inputForm = true;
    QLabel m_label;
    QLineEdit m_edit;
    QLabel m_tipLbl;
    QPushButton m_okBtn;
    QPushButton m_cancelBtn;
};

#endif
