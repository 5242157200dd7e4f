#ifndef APP_PRINTER_CONNECTMGR_H
#define APP_PRINTER_CONNECTMGR_H

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "back/base/Singleton.h"

class ConnectMachineDlg;
class QDialog;
class QMessageBox;
class QWidget;
class SetCurrentDlg;

// The user interface's one door for opening, choosing and closing printer
// connections: it runs the connect dialog, keeps a current printer chosen
// (asking when several are ready), reports lost connections and waits for
// disconnections in local event loops that keep user input out.
class ConnectMgr : public QObject, public Singleton<ConnectMgr> {
    Q_OBJECT
public:
    ConnectMgr();

    void setDlg(ConnectMachineDlg* connectDlg, SetCurrentDlg* currentDlg, QDialog* multiDlg);

    // How long checkAndSetCurrent waits for a just started connection to
    // report itself ready.
    static constexpr int readyWaitMs = 3000;

public slots:
    // True when there is a current printer afterwards; offers the connect
    // dialog when there is no connection at all.
    bool checkAndSetCurrent();
    void connectNew(QWidget* parent, const QString& ipPort = QString());
    // False when printer work may not be interrupted now.
    bool disconnect(int id);
    bool disconnectAll();

    void onConnectStateChanged();
    void onErrored(int id, QString msg);

private:
    // Makes the one ready connection current, or asks with the chooser when
    // several are ready and none is current.
    void chooseCurrent();
    void onConnectFinished(int id, bool succeed);
    // The lost connections' messages: the first ten, then how many more.
    static QString errorsText(const QStringList& errors);
    static constexpr int maxListedErrors = 10;

    ConnectMachineDlg* m_connectDlg = nullptr;
    SetCurrentDlg* m_currentDlg = nullptr;
    QDialog* m_multiDlg = nullptr;
    QEventLoop m_disconnectAllLoop;
    QEventLoop m_disconnectLoop;
    // The connection disconnect() waits for; -1 when it waits for none.
    int m_waitId = -1;
    // One box reports every connection lost while it is open.
    QStringList m_errors;
    QPointer<QMessageBox> m_errorBox;
};

#endif
