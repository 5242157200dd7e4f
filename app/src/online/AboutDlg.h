#ifndef APP_ABOUTDLG_H
#define APP_ABOUTDLG_H

#include <QDialog>
#include <QLabel>
#include <QWidget>

// The about box: logo, name, version and word size, the rights notice, and a
// link that shows the change log in the user's language in a read-only text
// dialog of its own.
class AboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent);

    QLabel* versionLabel() { return &m_versionLbl; }
    QLabel* changeLogLabel() { return &m_changeLogLbl; }
    QWidget* logo() { return &m_logo; }

public slots:
    void onFontSizeChanged(int size);
    void onShowChangeLogs();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void setupLayout();
    void connectEvent();
    // Shows the file's text read-only; false when it cannot be read.
    bool showText(const QString& file);

    QWidget m_logo;
    QLabel m_nameLbl;
    QLabel m_versionLbl;
    QLabel m_rightsLbl;
    QLabel m_webLbl;
    QLabel m_changeLogLbl;
    bool m_pendingResize = true;
};

#endif
