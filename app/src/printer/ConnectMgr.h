#ifndef APP_PRINTER_CONNECTMGR_H
#define APP_PRINTER_CONNECTMGR_H

#include <QEventLoop>
#include <QObject>
#include <QString>

#include "back/base/Singleton.h"

class ConnectMachineDlg;
class QDialog;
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
    void onConnectFinished(int id, bool succeed);

    ConnectMachineDlg* m_connectDlg = nullptr;
    SetCurrentDlg* m_currentDlg = nullptr;
    QDialog* m_multiDlg = nullptr;
    QEventLoop m_disconnectAllLoop;
    QEventLoop m_disconnectLoop;
    // The connection disconnect() waits for; -1 when it waits for none.
    int m_waitId = -1;
};

#endif
