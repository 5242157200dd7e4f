#ifndef APP_PRINTER_MTABLEPROWGT_H
#define APP_PRINTER_MTABLEPROWGT_H

#include <QList>
#include <QListWidget>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>

class BoardPrefDlg;
class GroupListWgt;
class MCtrlRightMenuWgt;
class MMachineItem;
class QCheckBox;
class QLabel;
class QPushButton;
struct MultiCmdExecInfo;

// The list holding a machine table's rows: a press tells the table to hide
// its pop-ups; releases stay here.
class MyListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit MyListWidget(QWidget* parent = nullptr) : QListWidget(parent) {}
signals:
    void _hideRightMenu();
protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override {}
};

// The table of one machine group in the multi-machine dialog: a row per
// connected printer of the group, check boxes with Select All, Connect,
// Disconnect, Send GCode to the checked printers (the table locks itself
// while the send runs), Abort, and the machine menu on the checked rows.
class MTableProWgt : public QWidget {
    Q_OBJECT
public:
    MTableProWgt(QWidget* parent, const QString& groupName);

    // As if the printer had just connected (true) or gone (false).
    void connectMachine(int id, bool connected);
    QSet<int> getConnectionIds() const;
    // The checked rows' ids, ascending.
    QList<int> getSelectedConnections() const;
    // Disconnects every printer of the table; the rows go when that is reported.
    void clearMachines();
    void moveItemsToNewGroup(QString name);
    void hideRightMenu();
    void resetItemSize();

    const QString& groupName() const { return m_groupName; }
    void setGroupName(const QString& name) { m_groupName = name; }
    int m_tabIndex = 0;

    // What the tests and the dialog look at.
    MMachineItem* row(int id) const;
    // The rows in list order, top first.
    QList<MMachineItem*> rowsInOrder() const;
    bool sendingHere() const { return m_sendingHere; }
    QCheckBox* selectAllBox() const { return m_selectAll; }
    QPushButton* connectButton() const { return m_connectBtn; }
    QPushButton* disconnectButton() const { return m_disconnectBtn; }
    QPushButton* abortButton() const { return m_abortBtn; }
    QPushButton* sendButton() const { return m_sendBtn; }
    MyListWidget* list() const { return m_list; }
    QLabel* emptyLabel() const { return m_emptyLabel; }
    MCtrlRightMenuWgt* machineMenu() const { return m_machineMenu; }
    GroupListWgt* groupList() const { return m_groupList; }
    BoardPrefDlg* prefDlg() const { return m_prefDlg; }

    // Send GCode past its checks: the file at path, as name, to the checked
    // printers, the table locked while it runs.
    void sendFile(const QString& path, const QString& name);

    // The longest printer-side file name, in UTF-8 bytes.
    static constexpr int maxNameBytes = 36;

signals:
    void selectedMChanged();
    void sizeAdjusted();
    void addNewGroupTriggered(bool isMoveToNewGroup);
    void moveToGroupTriggered(QString groupName, QList<MMachineItem*> selectedItems);
    void _hideRightMenu();
    void _setTabwidgetStatus(bool status);
    void _showCurrentMac(int index);
    void _connectNew();

public slots:
    void onConnectStateChanged(int id, bool connected);
    void onMSelectedStateChanged();
    void onSelAllStateChanged(int state);
    void onSendGcode();
    void setWgtStatus(bool status);
    void onSendGcodeDone(const MultiCmdExecInfo& info);
    void onAbortPrint();
    void onDisconnect();
    void customListMenu(const QPoint& pos);
    void onRename();
    void onMoveTo(bool show);
    void onMoveToGroup(int index);
    void onMoveToTop(int id);
    void onCurrentMacChanged(int id);
    void onListWgtClicked();
    void onFontSizeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();
    void hidePopups();
    void hideOnPress(const QPoint& pos);
    void updateGroupList();
    QList<MMachineItem*> takeSelectedItems();
    void updateList();
    void connectRow(MMachineItem* row);
    QListWidgetItem* itemOf(MMachineItem* row) const;
    static int stateOf(int id);

    QString m_groupName;
    std::map<int, MMachineItem*> m_rows;
    QCheckBox* m_selectAll;
    QPushButton* m_connectBtn;
    QPushButton* m_disconnectBtn;
    QPushButton* m_abortBtn;
    QPushButton* m_sendBtn;
    MyListWidget* m_list;
    QLabel* m_emptyLabel;
    int m_rowHeight = 60;
    bool m_moveSelected = false;
    MCtrlRightMenuWgt* m_machineMenu = nullptr;
    GroupListWgt* m_groupList = nullptr;
    QStringList m_groupTargets;
    bool m_sendingHere = false;
    BoardPrefDlg* m_prefDlg;
    // The one-shot continuation of a send that waited for its file to load.
    QMetaObject::Connection m_loadContinuation;
};

#endif
