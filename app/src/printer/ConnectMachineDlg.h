#ifndef APP_PRINTER_CONNECTMACHINEDLG_H
#define APP_PRINTER_CONNECTMACHINEDLG_H

#include <QDialog>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <map>
#include <vector>

#include "com/ComFact.h"

class Ip4Edit;
class QLabel;
class QListWidget;
class QPushButton;
class QSpacerItem;
class QTabWidget;
class QTreeWidget;

// Lists the USB printers, then the network printers that answer the probe.
// The vectors are the thread's own; read them after finished.
class ComScanThd : public QThread {
    Q_OBJECT
public:
    std::vector<com::usb_dev> m_usbDevs;
    std::vector<com::wifi_dev> m_wifiDevs;

protected:
    void run() override;
};

// What one row of found printers shows.
struct MachineInfo {
    QString icon;
    QString name;
    QString kind;  // "USB" or the address
    QString moreIcon = QStringLiteral(":/connect-more");
};

// One row of found printers; its button asks for that printer alone.
class MachineListWidget : public QWidget {
    Q_OBJECT
public:
    MachineListWidget(const MachineInfo& info, int row, QWidget* parent);

    QLabel* nameLabel() const { return m_nameLbl; }
    QPushButton* moreButton() const { return m_moreBtn; }

signals:
    void showDetail(int row);

private:
    QLabel* m_iconLbl;
    QLabel* m_nameLbl;
    QLabel* m_kindLbl;
    QPushButton* m_moreBtn;
    MachineInfo m_info;
    int m_row;
};

// Lists the printers of a "Connect All" run that were occupied or failed.
class ConnectResDlg : public QDialog {
    Q_OBJECT
public:
    explicit ConnectResDlg(QWidget* parent);
    int exec(const QStringList& occupied, const QStringList& failed);

    QTreeWidget* tree() const { return m_tree; }
    QPushButton* okButton() const { return m_okBtn; }

private:
    QTreeWidget* m_tree;
    QPushButton* m_okBtn;
};

// Connects printers: one network printer by its address, or the printers a
// scan found, all at once or one by one. Waits for every result in a local
// event loop that keeps user input out, reports occupied and failed printers
// and announces every address it tried.
class ConnectMachineDlg : public QDialog {
    Q_OBJECT
public:
    explicit ConnectMachineDlg(QWidget* parent);
    ~ConnectMachineDlg() override;

    // closeOnConnect: accept after a connection (the caller needs one);
    // ipPort "a.b.c.d:port" opens the address page filled with it.
    int exec(bool closeOnConnect, const QString& ipPort);

    QTabWidget* tabs() const { return m_tab; }
    Ip4Edit* ipEdit() const { return m_ipEdit; }
    QListWidget* list() const { return m_list; }
    QPushButton* connectButton() const { return m_connectBtn; }
    QPushButton* rescanButton() const { return m_rescanBtn; }
    QSpacerItem* balanceSpacer() const { return m_spacer; }

signals:
    void ipPortConnected(QString ipPort);

public slots:
    void onScan();

private slots:
    void onCurrentPageChanged(int index);
    void onConnect();
    void onConnectFinished(int id, bool succeed, bool occupied);
    void onPageMultiMachine(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool connectByUsb(const com::usb_dev& dev);
    bool connectByNetwork(const QString& ip, unsigned short port, int& id);
    void connectAll();
    void connectAddress();
    void translate();
    void setupLayout();
    void setStyleSheet();
    void execMultiCtrl();

    QTabWidget* m_tab;
    QWidget* m_ipPage;
    QWidget* m_scanPage;
    QLabel* m_ipLbl;
    Ip4Edit* m_ipEdit;
    QListWidget* m_list;
    QPushButton* m_connectBtn;
    QPushButton* m_rescanBtn;
    QSpacerItem* m_spacer;

    ComScanThd m_scanThd;
    std::vector<com::usb_dev> m_usbDevs;
    std::vector<com::wifi_dev> m_wifiDevs;
    std::map<int, QString> m_pending;
    QStringList m_occupied;
    QStringList m_failed;
    QEventLoop m_loop;
    bool m_closeOnConnect = false;
    bool m_lastSucceeded = false;
    bool m_closing = false;
};

#endif
