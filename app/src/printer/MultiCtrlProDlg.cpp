/*
 * Shows one table of machines per group as tabs: three built-in groups first, then the groups
 * MGroupMgr lists, then a last "+" tab that is never a table and opens the new-group input when
 * picked. Loops over tables stop one short of the tab count for that reason, and each table keeps
 * its own tab index in m_tabIndex. Adding, renaming, deleting and moving write to MGroupMgr. A
 * deletion sets m_delPending so that the tab change it causes is finished in onSelectedMChanged or
 * showCurrentMac. abortMultiSend asks before stopping uploads, then cancels the prints that began
 * meanwhile, waiting on a local event loop.
 */
#include "printer/MultiCtrlProDlg.h"

#include <QCursor>
#include <QEventLoop>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MGroupMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "back/printer/PrinterVerbs.h"
#include "kit/InputEditDlg.h"
#include "kit/MsgBox.h"
#include "printer/ConnectMgr.h"
#include "printer/MCtrlRightMenuWgt.h"
#include "printer/MMachineItem.h"
#include "printer/MTableProWgt.h"

namespace {

// The built-in groups' internal names, by tab.
QString builtIn(int index)
{
    // Tab 1 gives group2 and tab 2 gives group3; tab 0 and any other index give an empty name.
    return index == 1 ? MGroupMgr::group2 : index == 2 ? MGroupMgr::group3 : QString();
}

QString builtInTitle(int index)
{
    // The localized group word plus the one-based tab number, so tab 2 reads as that word followed
    // by "3".
    return TextMgr::text(Tx195_Group) + QString::number(index + 1);
}

}  // namespace

// translate runs while the tab widget is still empty, so here it only sets the window title;
// initialize gives the tabs their titles. The final onSelectedMChanged records the starting tab as
// m_lastIndex.
MultiCtrlProDlg::MultiCtrlProDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowCloseButtonHint), m_groupTab(new QTabWidget(nullptr))
{
    // A window of its own on the desktop: without a parent it has no icon to take.
    setWindowIcon(QIcon(QStringLiteral(":/logo")));
    translate();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_groupTab);
    initialize();
    connectEvent();
    onSelectedMChanged();
    onSizeAdjusted();
}

// The menu is a child of the tab widget, so it is deleted first; deleting the tab widget also
// deletes the tables inside it.
MultiCtrlProDlg::~MultiCtrlProDlg()
{
    delete m_groupMenu;
    delete m_groupTab;
}

MTableProWgt* MultiCtrlProDlg::table(int index) const
{
    // Null for the "+" tab, which is a plain QWidget, and for an index with no tab.
    return qobject_cast<MTableProWgt*>(m_groupTab->widget(index));
}

void MultiCtrlProDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx19_MultiMachineControl));
    // Only the three built-in tabs follow the language; group tabs show their user-given names.
    for (int i = 0; i < 3 && i < m_groupTab->count(); ++i)
        m_groupTab->setTabText(i, builtInTitle(i));
}

void MultiCtrlProDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QDialog::changeEvent(event);
}

void MultiCtrlProDlg::initialize()
{
    m_groupTab->setContextMenuPolicy(Qt::CustomContextMenu);
    // Built-in tables come first, so tabs 0 to 2 are always the built-in groups and the code tests
    // i < 3 or i >= 3 to tell them apart.
    for (int i = 0; i < 3; ++i)
        m_groupTab->addTab(new MTableProWgt(this, builtIn(i)), builtInTitle(i));
    for (const QString& name : MGroupMgr::allGroups())
        m_groupTab->addTab(new MTableProWgt(this, name), name);
    // Must stay last: count() - 1 is treated as the "+" tab everywhere.
    m_groupTab->addTab(new QWidget, QStringLiteral("+"));
    m_groupTab->setObjectName(QStringLiteral("groupTab"));
    m_groupTab->tabBar()->setObjectName(QStringLiteral("multiCtrlTabBar"));
    m_groupTab->setStyleSheet(QStringLiteral(
        "QTabWidget#groupTab::tab-bar{alignment:left;}"
        "QTabWidget#groupTab::pane{background-color:#fafafa;}"
        "QTabBar#multiCtrlTabBar{font-weight:bold;}"
        "QTabBar#multiCtrlTabBar::tab{width:100px;height:32px;padding-left:1px;padding-right:1px;"
        "background-color:#f0f1f2;}"
        "QTabBar#multiCtrlTabBar::tab:first{border-top-left-radius:0px;border-bottom-left-radius:0px;}"
        "QTabBar#multiCtrlTabBar::tab:last{width:32px;padding-left:2px;padding-right:2px;}"
        "QTabBar#multiCtrlTabBar::tab:selected{color:white;background-color:#0cd89c;}"));
    for (int i = 0; i + 1 < m_groupTab->count(); ++i) {
        table(i)->m_tabIndex = i;
        connectTable(table(i));
    }
    // The group menu is made on the first right-click in customContextMenu.
    m_groupMenu = nullptr;
}

void MultiCtrlProDlg::connectEvent()
{
    connect(m_groupTab, &QTabWidget::currentChanged, this, [this](int) { onSelectedMChanged(); });
    connect(m_groupTab, &QWidget::customContextMenuRequested, this, &MultiCtrlProDlg::customContextMenu);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            [this](int, int*, QObject*) { onSizeAdjusted(); });
}

void MultiCtrlProDlg::connectTable(MTableProWgt* t)
{
    connect(t, &MTableProWgt::selectedMChanged, this, &MultiCtrlProDlg::onSelectedMChanged);
    connect(t, &MTableProWgt::addNewGroupTriggered, this, &MultiCtrlProDlg::onAddNewGroup);
    connect(t, &MTableProWgt::moveToGroupTriggered, this, &MultiCtrlProDlg::onMoveToGroup);
    connect(t, &MTableProWgt::_hideRightMenu, this, &MultiCtrlProDlg::hideRightMenu);
    connect(t, &MTableProWgt::_setTabwidgetStatus, this, &MultiCtrlProDlg::setTabWidgetStatus);
    connect(t, &MTableProWgt::_showCurrentMac, this, &MultiCtrlProDlg::showCurrentMac);
    connect(t, &MTableProWgt::_connectNew, this, &MultiCtrlProDlg::onConnectNew);
}

void MultiCtrlProDlg::onSizeAdjusted()
{
    // Height and tab width are fixed; the dialog's width then follows the layout's size hint, and
    // each table re-fits its items.
    setFixedHeight(540);
    m_groupTab->setFixedWidth(1100);
    adjustSize();
    setFixedWidth(sizeHint().width());
    for (int i = 0; i + 1 < m_groupTab->count(); ++i)
        table(i)->resetItemSize();
}

QString MultiCtrlProDlg::elided(const QString& name) const
{
    // 100 pixels matches the 100px tab width in the style sheet.
    return QFontMetrics(m_groupTab->font()).elidedText(name, Qt::ElideRight, 100);
}

int MultiCtrlProDlg::currentPrinterTab() const
{
    // The last tab whose table holds the current connection, or -1 when no table holds it.
    const int current = registry()->getCurrentConnection();
    int found = -1;
    for (int i = 0; i + 1 < m_groupTab->count(); ++i)
        if (table(i)->getConnectionIds().contains(current))
            found = i;
    return found;
}

// User group titles are elided again here because the font may have changed since they were set.
void MultiCtrlProDlg::show()
{
    if (m_groupMenu)
        m_groupMenu->hide();
    for (int i = 0; i + 1 < m_groupTab->count(); ++i) {
        table(i)->hideRightMenu();
        if (i >= 3)
            m_groupTab->setTabText(i, elided(table(i)->groupName()));
    }
    const int tab = currentPrinterTab();
    m_groupTab->setCurrentIndex(tab < 0 ? 0 : tab);
    QDialog::show();
}

// Only selects the tab of the current printer; it does not call the base class.
void MultiCtrlProDlg::activateWindow()
{
    const int tab = currentPrinterTab();
    m_groupTab->setCurrentIndex(tab < 0 ? 0 : tab);
}

void MultiCtrlProDlg::onSelectedMChanged()
{
    // A deleted tab makes Qt select another one. Outcomes 1 and 2 jump to the first tab; outcome 0
    // swallows the change and leaves the finish to showCurrentMac.
    if (m_delPending) {
        if (m_delOutcome == 1 || m_delOutcome == 2) {
            m_delPending = false;
            m_delOutcome = 0;
            m_lastIndex = 0;
            m_groupTab->setCurrentIndex(0);
        }
        return;
    }
    const int plus = m_groupTab->count() - 1;
    // After a deletion m_lastIndex can point past the tables, so the bound check comes first.
    if (m_lastIndex < plus)
        table(m_lastIndex)->hideRightMenu();
    const int current = m_groupTab->currentIndex();
    if (current != m_lastIndex && m_groupMenu)
        m_groupMenu->hide();
    if (current != plus) {
        m_lastIndex = current;
        return;
    }
    // Picking "+" returns to the previous tab before the input opens, so "+" never stays selected.
    m_groupTab->setCurrentIndex(m_lastIndex);
    onAddNewGroup(false);
}

void MultiCtrlProDlg::onAddNewGroup(bool isMoveToNewGroup)
{
    // maxTabs counts the "+" tab as well.
    if (m_groupTab->count() >= maxTabs) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx623_TheMaxNumberOf));
        return;
    }
    QString name;
    const bool made = addNewGroup(name);
    // name is filled only when addNewGroup made the group; only then do the current table's chosen
    // rows move into it.
    if (isMoveToNewGroup && made) {
        if (MTableProWgt* t = table(m_groupTab->currentIndex()))
            t->moveItemsToNewGroup(name);
    }
}

bool MultiCtrlProDlg::acceptableName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx613_InvalidGroupNameEntered));
        return false;
    }
    return true;
}

bool MultiCtrlProDlg::nameTaken(const QString& name) const
{
    // A built-in tab matches its shown title, its localized title or the English form, so "Group2"
    // is taken whatever the language. A user tab matches its full group name, not its elided
    // title.
    for (int i = 0; i + 1 < m_groupTab->count(); ++i) {
        if (i < 3) {
            if (name == m_groupTab->tabText(i) || name == builtInTitle(i) ||
                name == QStringLiteral("Group") + QString::number(i + 1))
                return true;
        } else if (name == table(i)->groupName()) {
            return true;
        }
    }
    return false;
}

bool MultiCtrlProDlg::addNewGroup(QString& name)
{
    InputEditDlg input(this, TextMgr::text(Tx199_NewGroup), TextMgr::getAppendColon(Tx200_GroupName), QString());
    input.setOldText(QStringLiteral("Group4"));
    if (input.exec() != QDialog::Accepted)
        return false;
    name = input.getNewText();
    if (!acceptableName(name))
        return false;
    if (nameTaken(name)) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx610_AGroupWithThis));
        return false;
    }
    // The new tab goes just before "+", so with tabs 0 to 4 and "+" at 5 it lands at 5 and "+"
    // moves to 6.
    const int index = m_groupTab->count() - 1;
    auto* t = new MTableProWgt(this, name);
    t->m_tabIndex = index;
    m_groupTab->insertTab(index, t, elided(name));
    connectTable(t);
    t->resetItemSize();
    MGroupMgr::addGroup(name);
    return true;
}

void MultiCtrlProDlg::onRenameGroup()
{
    if (m_groupMenu)
        m_groupMenu->hide();
    const int index = m_groupTab->currentIndex();
    MTableProWgt* t = table(index);
    if (!t)
        return;
    const QString oldName = t->groupName();
    InputEditDlg input(this, TextMgr::text(Tx197_RenameGroup), TextMgr::getAppendColon(Tx200_GroupName), QString());
    input.setOldText(oldName);
    if (input.exec() != QDialog::Accepted)
        return;
    const QString name = input.getNewText();
    // Keeping the old name fails too, because nameTaken also compares against this tab's own name.
    if (!acceptableName(name))
        return;
    if (nameTaken(name)) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx610_AGroupWithThis));
        return;
    }
    // The tab shows the elided name while the table and MGroupMgr keep the full one.
    m_groupTab->setTabText(index, elided(name));
    t->setGroupName(name);
    MGroupMgr::renameGroup(oldName, name);
    MGroupMgr::syncGroupData();
}

void MultiCtrlProDlg::onDelGroup()
{
    if (m_groupMenu)
        m_groupMenu->hide();
    InputEditDlg input(this, TextMgr::text(Tx196_DeleteGroup), TextMgr::text(Tx587_DoYouWantTo),
                       TextMgr::text(Tx588_TipsWhenDeletingThe));
    input.setDlgType(false);
    if (input.exec() != QDialog::Accepted)
        return;
    m_delOutcome = 0;
    const int index = m_groupTab->currentIndex();
    MTableProWgt* deleted = table(index);
    if (!deleted)
        return;
    // Decides below whether the tab change after deletion must wait for showCurrentMac.
    const bool holdsCurrent = deleted->getConnectionIds().contains(registry()->getCurrentConnection());
    bool othersHold = false;
    for (int i = 0; i + 1 < m_groupTab->count(); ++i) {
        if (i == index)
            continue;
        othersHold = othersHold || !table(i)->getConnectionIds().isEmpty();
        // Later tabs move down by one once this tab is removed.
        if (i > index)
            table(i)->m_tabIndex = i - 1;
    }
    // 1 when no other group holds machines, 2 when others do but this group lacked the current
    // printer, 0 when it held the current printer while others hold machines.
    if (!othersHold)
        m_delOutcome = 1;
    else if (!holdsCurrent)
        m_delOutcome = 2;
    // The group is removed from MGroupMgr and its machines cleared before the tab goes, so the tab
    // change that follows finds it gone.
    deleted->setEnabled(false);
    MGroupMgr::removeGroup(deleted->groupName());
    MGroupMgr::syncGroupData();
    deleted->clearMachines();
    m_delPending = true;
    // Removing the tab selects another one: onSelectedMChanged finishes the
    // deletion there, or showCurrentMac does when the current printer left.
    delete deleted;
}

void MultiCtrlProDlg::onMoveToGroup(QString groupName, QList<MMachineItem*> rows)
{
    // The first tab is the target when the name is empty or matches no table.
    int target = 0;
    if (!groupName.isEmpty() && m_groupTab->count() >= 2) {
        for (int i = 0; i + 1 < m_groupTab->count(); ++i) {
            if (table(i)->groupName() == groupName) {
                target = i;
                break;
            }
        }
    }
    // Each machine's group is stored by serial number and MAC address before the data is synced.
    for (MMachineItem* row : rows) {
        const ComInfo& info = registry()->dat(row->id()).info;
        MGroupMgr::setGroup(info.serialNumber, info.macAddress, groupName);
    }
    MGroupMgr::syncGroupData();
    for (MMachineItem* row : rows) {
        // Each row is connected in the target table and then released from the table it left.
        table(target)->connectMachine(row->id(), true);
        row->release();
    }
    m_groupTab->setCurrentIndex(target);
}

void MultiCtrlProDlg::customContextMenu(const QPoint& pos)
{
    // Set while setTabWidgetStatus has the tabs locked.
    if (m_tabLocked)
        return;
    const int index = m_groupTab->currentIndex();
    MTableProWgt* t = table(index);
    // Built-in groups can be neither renamed nor deleted, so they get no menu.
    if (!t || index < 3)
        return;
    QTabBar* bar = m_groupTab->tabBar();
    // pos is in tab widget coordinates and the tab rectangle in the bar's, hence the shift; only a
    // click on the current tab's own label opens the menu.
    if (!bar->tabRect(index).translated(bar->pos()).contains(pos))
        return;
    if (!m_groupMenu) {
        m_groupMenu = new MCtrlRightMenuWgt(m_groupTab);
        connect(m_groupMenu, &MCtrlRightMenuWgt::_renameGroup, this, &MultiCtrlProDlg::onRenameGroup);
        connect(m_groupMenu, &MCtrlRightMenuWgt::_deleteGroup, this, &MultiCtrlProDlg::onDelGroup);
    }
    m_groupMenu->setArgs(0, 0);
    t->hideRightMenu();
    m_groupMenu->move(pos.x(), 30);
    m_groupMenu->show();
    m_groupMenu->raise();
}

void MultiCtrlProDlg::hideRightMenu()
{
    // A click inside the menu leaves it open.
    if (m_groupMenu && !m_groupMenu->geometry().contains(m_groupTab->mapFromGlobal(QCursor::pos())))
        m_groupMenu->hide();
}

void MultiCtrlProDlg::setTabWidgetStatus(bool enabled)
{
    // All tabs except the current one are disabled while locked, and the group menu is refused.
    m_tabLocked = !enabled;
    const int current = m_groupTab->currentIndex();
    for (int i = 0; i < m_groupTab->count(); ++i)
        m_groupTab->setTabEnabled(i, enabled || i == current);
}

void MultiCtrlProDlg::showCurrentMac(int index)
{
    // Reached after a deletion that held the current printer (outcome 0): it ends the pending
    // state and selects the given tab.
    if (m_delPending) {
        m_delPending = false;
        m_delOutcome = 0;
    }
    m_groupTab->setCurrentIndex(index);
}

void MultiCtrlProDlg::onConnectNew()
{
    hideRightMenu();
    Singleton<ConnectMgr>::instance()->connectNew(this, QString());
}

// True when nothing is sending or the user answered Yes; false when the user declined, with the
// uploads left running.
bool MultiCtrlProDlg::abortMultiSend()
{
    MultiSendMgr* sends = Singleton<MultiSendMgr>::instance();
    if (!sends->isBusy())
        return true;
    // Uploads go on while the question is open, and those that end start their
    // prints: a Yes stops those prints as it stops the uploads still running.
    QSet<int> begun;
    // The connection lives only as long as watch, so it ends when this function returns.
    QObject watch;
    connect(registry(), &MultiComMgr::sendGcodeDone, &watch, [&begun](int id, const ComRet& ret) {
        // Only successful sends (code 0) count as prints that began.
        if (ret.code == 0)
            begun.insert(id);
    });
    if (MsgBox::question(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx16_Information),
                         TextMgr::text(Tx583_PrintingFileIsSending)) != QMessageBox::Yes)
        return false;
    sends->abortMultiSend(-1);
    stopPrints(begun);
    return true;
}

void MultiCtrlProDlg::stopPrints(const QSet<int>& ids)
{
    // The window closes next, and its printers' connections with it: the
    // cancels go out first, each waited for at most the bound.
    QSet<int> pending;
    QEventLoop loop;
    // Quits the loop once the last awaited printer has answered.
    const auto done = [&pending, &loop](int id) {
        if (pending.remove(id) && pending.isEmpty())
            loop.quit();
    };
    connect(registry(), &MultiComMgr::abortPrintDone, &loop, [done](int id, const ComRet&) { done(id); });
    // A printer that disconnects counts as answered, so the wait does not run to the bound for it.
    connect(registry(), &MultiComMgr::connectStateChanged, &loop, [done](int id, bool connected) {
        if (!connected)
            done(id);
    });
    for (int id : ids) {
        // Only printers whose cancel went out are waited for.
        if (printer::cancel(id))
            pending.insert(id);
    }
    if (pending.isEmpty())
        return;
    // Whichever comes first, the bound or the last answer, ends the wait.
    QTimer::singleShot(stopWaitMs, &loop, &QEventLoop::quit);
    // User input is held back during the wait while other events, including the answers, are still
    // delivered.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
