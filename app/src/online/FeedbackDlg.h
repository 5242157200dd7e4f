#ifndef APP_FEEDBACKDLG_H
#define APP_FEEDBACKDLG_H

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "back/online/SmtpClient.h"
#include "kit/ComboBox.h"

// The progress of a feedback mail; closing it by hand asks first, then stops
// the transfer.
class FeedbackProgDlg : public QDialog {
    Q_OBJECT
public:
    explicit FeedbackProgDlg(QWidget* parent);

    QProgressBar* bar() { return &m_bar; }

public slots:
    void done(int r) override;
    void setProgerss(int percent);
    void onFontSizeChanged(int size);

protected:
    void changeEvent(QEvent* event) override;

private:
    void translate();

    QProgressBar m_bar;
};

// The feedback form: a title, a suggestion or a problem report, up to three
// files and on request the log files, mailed to the feedback account.
class FeedbackDlg : public QDialog {
    Q_OBJECT
public:
    explicit FeedbackDlg(QWidget* parent);

    QLineEdit* titleEdit() { return &m_titleEdit; }
    QRadioButton* suggestionButton() { return &m_suggestionBtn; }
    QRadioButton* problemButton() { return &m_problemBtn; }
    QTextEdit* contentEdit() { return &m_contentEdit; }
    ComboBox* attachments() { return &m_attachCmb; }
    QPushButton* addButton() { return &m_addBtn; }
    QPushButton* deleteButton() { return &m_delBtn; }
    QCheckBox* sendLogBox() { return &m_sendLogChk; }
    QLineEdit* emailEdit() { return &m_emailEdit; }
    QPushButton* submitButton() { return &m_submitBtn; }
    FeedbackProgDlg* progressDialog() { return &m_progDlg; }

public slots:
    // Opens the form only when the mail server answers.
    int exec() override;
    void onAddFile();
    void onDeleteFile();
    void onSubmit();
    void onTypeChanged();
    void onFontSizeChanged(int size);

protected:
    void changeEvent(QEvent* event) override;

private:
    void translate();
    void setupLayout();
    void connectEvent();
    bool checkConnection();
    bool getMailText(QString& subject, QString& body);
    void adjustCmb();

    QLineEdit m_titleEdit;
    QRadioButton m_suggestionBtn;
    QRadioButton m_problemBtn;
    QTextEdit m_contentEdit;
    QLabel m_attachLbl;
    ComboBox m_attachCmb;
    QPushButton m_addBtn;
    QPushButton m_delBtn;
    QCheckBox m_sendLogChk;
    QLabel m_emailLbl;
    QLineEdit m_emailEdit;
    QPushButton m_submitBtn;
    FeedbackProgDlg m_progDlg;
    SmtpClient m_client;
};

#endif
