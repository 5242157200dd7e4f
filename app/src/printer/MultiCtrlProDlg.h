#ifndef APP_PRINTER_MULTICTRLPRODLG_H
#define APP_PRINTER_MULTICTRLPRODLG_H

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>

class MCtrlRightMenuWgt;
class MMachineItem;
class MTableProWgt;
class QTabWidget;

// The multi-machine dialog: every connected printer in one machine table per
// group, one tab per group (three built-in groups, the user's groups, "+"
// to make one). It keeps tabs, tables and the groups store in step: new,
// renamed and deleted groups, printers moved between groups. Closing only
// hides it; printers stay connected and a running send goes on.
class MultiCtrlProDlg : public QDialog {
    Q_OBJECT
public:
    explicit MultiCtrlProDlg(QWidget* parent = nullptr);
    ~MultiCtrlProDlg() override;

    // Prepares the tabs (the current printer's tab selected) and shows.
    void show();
    // Selects the current printer's tab.
    void activateWindow();
    // True when no multi-send runs or the user agreed to abort it; the
    // prints of uploads that ended while the user was asked are stopped too.
    static bool abortMultiSend();

    QTabWidget* groupTab() const { return m_groupTab; }
    // The table of a tab; null for "+".
    MTableProWgt* table(int index) const;
    MCtrlRightMenuWgt* groupMenu() const { return m_groupMenu; }
    bool tabLocked() const { return m_tabLocked; }

    // The most tabs the dialog makes ("+" included): three built-in groups,
    // five user groups and "+".
    static constexpr int maxTabs = 9;
    // How long closing waits for the printers to confirm stopped prints.
    static constexpr int stopWaitMs = 10000;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Cancels the prints of ids and waits until each printer has answered.
    static void stopPrints(const QSet<int>& ids);
    void translate();
    void initialize();
    void connectEvent();
    void connectTable(MTableProWgt* table);
    void onSizeAdjusted();
    void onSelectedMChanged();
    void customContextMenu(const QPoint& pos);
    void onAddNewGroup(bool isMoveToNewGroup);
    bool addNewGroup(QString& name);
    void onRenameGroup();
    void onDelGroup();
    void onMoveToGroup(QString groupName, QList<MMachineItem*> rows);
    void hideRightMenu();
    void setTabWidgetStatus(bool enabled);
    void showCurrentMac(int index);
    void onConnectNew();
    // The tab to show: the last whose table holds the current printer, else 0.
    int currentPrinterTab() const;
    // Empty or path-like (the store would take "/" and "\" as key paths and
    // lose the group): warns and returns false.
    bool acceptableName(const QString& name);
    // Whether a tab already has the name (the titles of the built-in tabs
    // in this language and in English, the user groups' full names).
    bool nameTaken(const QString& name) const;
    QString elided(const QString& name) const;

    QTabWidget* m_groupTab;
    int m_lastIndex = 0;
    bool m_delPending = false;
    MCtrlRightMenuWgt* m_groupMenu = nullptr;
    bool m_tabLocked = false;
    int m_delOutcome = 0;
};

#endif
