#ifndef APP_CHECKUPDATEDLG_H
#define APP_CHECKUPDATEDLG_H

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QString>

class UrlMgr;
class _CheckUpdateThd;

// The new-version offer: the release notes and the choice to download, not
// now, or (for the check at start) to skip this version.
class UpdateInfoDlg : public QDialog {
    Q_OBJECT
public:
    // notes gets HTML line breaks; an empty ver hides the skip button.
    UpdateInfoDlg(QWidget* parent, QString& notes, const QString& ver);

    QPushButton* yesButton() { return &m_yesBtn; }
    QPushButton* noButton() { return &m_noBtn; }
    QPushButton* skipButton() { return &m_skipBtn; }
    QLabel* notesLabel() const { return m_notesLbl; }

private slots:
    void onSkipVersion();

private:
    void initialize(QString& notes);
    void translate();
    void setupLayout();
    void connectEvent();

    QLabel m_iconLbl;
    QLabel m_textLbl;
    QPushButton m_yesBtn;
    QPushButton m_noBtn;
    QPushButton m_skipBtn;
    QScrollArea m_area;
    QLabel* m_notesLbl = nullptr;  // owned by the scroll area
    QString m_ver;
};

// The update check: silent at start (when the setting asks for it), loud on
// request with a waiting dialog; a newer version is offered with its notes
// and opened in the browser on request. A build without an update server
// checks nothing and says so when asked.
class CheckUpdateDlg : public QDialog {
    Q_OBJECT
public:
    // urls: the mirror choice of the check (null: the process's).
    explicit CheckUpdateDlg(QWidget* parent, UrlMgr* urls = nullptr);
    ~CheckUpdateDlg() override;

    _CheckUpdateThd* thread() const { return m_thread; }

public slots:
    // A loud check: the waiting dialog until the result.
    int exec() override;
    void exitThread(int timeout);
    void onCheckDone(bool updated, bool errored, QString ver);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void translate();

    QLabel m_label;
    _CheckUpdateThd* m_thread;
    bool m_hasServer = false;
    bool m_silent = false;
    bool m_pendingResize = true;
};

#endif
