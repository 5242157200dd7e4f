/*
 * Shows the printers of one machine group as rows of a list and drives group actions on the
 * checked rows. Connection reports from the registry add or remove rows through
 * onConnectStateChanged, which filters by group. m_rows, keyed by connection id, is the table's
 * own record of its rows, while the list entries only place the row widgets.
 * onMSelectedStateChanged recomputes Select All and the buttons from the rows' check state and
 * printer state after each change. A send locks the table (m_sendingHere) until MultiSendMgr
 * reports it done, and the machine menu and group list, created on first use, move rows to the top
 * or hand them to another table.
 */
#include "printer/MTableProWgt.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MGroupMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "back/printer/PrinterVerbs.h"
#include "back/tasks/FileTasks.h"
#include "files/LoadDlgMgr.h"
#include "kit/MsgBox.h"
#include "kit/StyleSheetMgr.h"
#include "printer/BoardPrefDlg.h"
#include "printer/GroupListWgt.h"
#include "printer/MCtrlRightMenuWgt.h"
#include "printer/MMachineItem.h"
#include "slice/PrintDlgAid.h"
#include "slice/SliceDlgAid.h"

#include <QMessageBox>

namespace {

// The list's rows belong to the table: an entry leaving the list hides its
// row but does not delete it. The table releases rows itself (a row whose
// dialog or question box is still open outlives that box), and a row moved
// to the top changes entries without being deleted.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The default QStyledItemDelegate::destroyEditor deletes the widget; this override leaves the
    // lifetime of each row to the table.
    void destroyEditor(QWidget*, const QModelIndex&) const override {}
};

}  // namespace

// The signal reaches onListWgtClicked, which decides from the cursor position whether an open menu
// stays up.
void MyListWidget::mousePressEvent(QMouseEvent* event)
{
    emit _hideRightMenu();
    QListWidget::mousePressEvent(event);
}

MTableProWgt::MTableProWgt(QWidget* parent, const QString& groupName)
    : QWidget(parent)
    , m_groupName(groupName)
    , m_selectAll(new QCheckBox)
    , m_connectBtn(new QPushButton)
    , m_disconnectBtn(new QPushButton)
    , m_abortBtn(new QPushButton)
    , m_sendBtn(new QPushButton)
    , m_list(new MyListWidget)
    , m_emptyLabel(new QLabel)
    , m_prefDlg(new BoardPrefDlg(this))
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
    resetItemSize();
}

// The connection's status as the registry holds it; every enable decision for Send and Abort reads
// it.
int MTableProWgt::stateOf(int id)
{
    return registry()->dat(id).status.state;
}

void MTableProWgt::initialize()
{
    setObjectName(QStringLiteral("MTableProWgt"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#MTableProWgt{background-color:#fafafa;}"));
    // Tristate so the box can show PartiallyChecked when only some rows are checked;
    // onSelAllStateChanged turns a user step into that state into Checked.
    m_selectAll->setTristate(true);
    m_selectAll->setStyleSheet(QStringLiteral("QCheckBox::disabled{color:#b3b3b3;}"));
    m_disconnectBtn->setEnabled(false);
    m_sendBtn->setEnabled(false);
    m_abortBtn->setEnabled(false);
    m_sendBtn->hide();
    m_abortBtn->hide();
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setObjectName(QStringLiteral("MachineList"));
    m_list->setStyleSheet(QStringLiteral("QListWidget#MachineList{background-color:#ffffff;outline:0px;}"));
    m_list->setItemDelegate(new RowDelegate(m_list));
    // eventFilter consumes releases on the empty label and only emits _hideRightMenu, so they
    // never reach this widget's mouseReleaseEvent.
    m_emptyLabel->installEventFilter(this);
    m_connectBtn->setStyleSheet(StyleSheetMgr::buttonColor1());
    m_sendBtn->setStyleSheet(StyleSheetMgr::buttonColor1());
    connect(m_list, &MyListWidget::_hideRightMenu, this, &MTableProWgt::onListWgtClicked);
}

void MTableProWgt::translate()
{
    m_selectAll->setText(TextMgr::text(Tx54_SelectAll));
    m_disconnectBtn->setText(TextMgr::text(Tx138_Disconnect));
    m_connectBtn->setText(TextMgr::text(Tx187_Connect));
    m_sendBtn->setText(TextMgr::text(Tx112_SendGCode));
    m_abortBtn->setText(TextMgr::text(Tx169_Abort));
    m_emptyLabel->setText(TextMgr::text(Tx192_NoMachineConnectedPlease));
    m_emptyLabel->setStyleSheet(QStringLiteral("QLabel{color: #b3b3b3;}"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_selectAll->setFixedWidth(m_selectAll->sizeHint().width());
    // Each pair of buttons shares the width of its wider text: which one is
    // wider depends on the language ("Verbinden" outgrows "Trennen").
    const auto sameWidth = [](QPushButton* a, QPushButton* b) {
        const int width = std::max(a->sizeHint().width(), b->sizeHint().width());
        a->setFixedWidth(width);
        b->setFixedWidth(width);
    };
    sameWidth(m_connectBtn, m_disconnectBtn);
    sameWidth(m_sendBtn, m_abortBtn);
}

void MTableProWgt::setupLayout()
{
    auto* top = new QHBoxLayout;
    top->addSpacing(40);
    top->addWidget(m_selectAll, 0, Qt::AlignCenter);
    top->addSpacing(28);
    top->addWidget(m_connectBtn);
    top->addSpacing(20);
    top->addWidget(m_disconnectBtn);
    top->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list);
    middle->addWidget(m_emptyLabel);
    middle->setAlignment(Qt::AlignCenter);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_abortBtn);
    bottom->addSpacing(20);
    bottom->addWidget(m_sendBtn);
    bottom->addSpacing(30);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addSpacing(16);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(bottom);
    layout->addSpacing(20);
}

void MTableProWgt::connectEvent()
{
    connect(m_selectAll, &QCheckBox::stateChanged, this, &MTableProWgt::onSelAllStateChanged);
    connect(registry(), &MultiComMgr::connectStateChanged, this, &MTableProWgt::onConnectStateChanged);
    connect(m_disconnectBtn, &QPushButton::clicked, this, &MTableProWgt::onDisconnect);
    connect(m_connectBtn, &QPushButton::clicked, this,
            [this]() {
                // Pop-ups close before _connectNew goes out, within the click itself.
                hidePopups();
                emit _connectNew();
            },
            Qt::DirectConnection);
    connect(m_list, &QWidget::customContextMenuRequested, this, &MTableProWgt::customListMenu);
    connect(m_sendBtn, &QPushButton::clicked, this, &MTableProWgt::onSendGcode);
    connect(Singleton<MultiSendMgr>::instance(), &MultiSendMgr::sendMultiGcodeDone, this,
            &MTableProWgt::onSendGcodeDone);
    connect(m_abortBtn, &QPushButton::clicked, this, &MTableProWgt::onAbortPrint);
    connect(registry(), &MultiComMgr::currentConnectionChanged, this, &MTableProWgt::onCurrentMacChanged);
}

void MTableProWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}

// Every entry gets height m_rowHeight at the widget's current width, then list and table are
// pinned to fixed sizes; the actual font is not read.
void MTableProWgt::onFontSizeChanged()
{
    m_rowHeight = 60;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setSizeHint(QSize(width(), m_rowHeight));
    m_list->setFixedSize(1100, 360);
    setFixedWidth(1100);
    adjustSize();
}

// With no rows the empty label replaces the list and Select All is disabled.
void MTableProWgt::resetItemSize()
{
    onFontSizeChanged();
    const bool rows = !m_rows.empty();
    m_list->setVisible(rows);
    m_emptyLabel->setVisible(!rows);
    m_selectAll->setEnabled(rows);
}

void MTableProWgt::hideRightMenu()
{
    if (m_machineMenu)
        m_machineMenu->hide();
    if (m_groupList)
        m_groupList->hide();
}

void MTableProWgt::hidePopups()
{
    hideRightMenu();
}

MMachineItem* MTableProWgt::row(int id) const
{
    auto it = m_rows.find(id);
    // nullptr for an id the table holds no row for.
    return it == m_rows.end() ? nullptr : it->second;
}

// Reads the list rather than m_rows, because m_rows is ordered by id while the list puts the
// current printer or a moved row first.
QList<MMachineItem*> MTableProWgt::rowsInOrder() const
{
    QList<MMachineItem*> rows;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto* r = qobject_cast<MMachineItem*>(m_list->itemWidget(m_list->item(i))))
            rows << r;
    return rows;
}

QListWidgetItem* MTableProWgt::itemOf(MMachineItem* row) const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->itemWidget(m_list->item(i)) == row)
            return m_list->item(i);
    return nullptr;
}

QSet<int> MTableProWgt::getConnectionIds() const
{
    QSet<int> ids;
    // std::map iterates its keys in ascending order, so the ids come out ascending.
    for (const auto& r : m_rows)
        ids.insert(r.first);
    return ids;
}

QList<int> MTableProWgt::getSelectedConnections() const
{
    QList<int> ids;
    for (const auto& r : m_rows)
        if (r.second->selected())
            ids << r.first;
    return ids;
}

void MTableProWgt::clearMachines()
{
    for (const auto& r : m_rows)
        registry()->closeConnection(r.first);
}

void MTableProWgt::connectMachine(int id, bool connected)
{
    onConnectStateChanged(id, connected);
}

void MTableProWgt::connectRow(MMachineItem* row)
{
    // A row's check changes refresh the table, its menu requests close the pop-ups, and its send
    // start locks or unlocks the table through setWgtStatus.
    connect(row, &MMachineItem::selectedStateChanged, this, &MTableProWgt::onMSelectedStateChanged);
    connect(row, &MMachineItem::_hideRightMenu, this, &MTableProWgt::hideRightMenu);
    connect(row, &MMachineItem::_sendGcodeStarted, this, &MTableProWgt::setWgtStatus);
}

void MTableProWgt::onConnectStateChanged(int id, bool connected)
{
    if (connected) {
        // A repeated connect report for an id already shown adds nothing.
        if (m_rows.count(id))
            return;
        const ComInfo& info = registry()->dat(id).info;
        // A printer joins this table when its group equals m_groupName; the table with an empty
        // name also takes printers whose group is neither in allGroups nor group2 or group3, for
        // example one mapped to a group that allGroups no longer lists.
        const QString g = MGroupMgr::getGroup(info.serialNumber, info.macAddress);
        const bool known = MGroupMgr::allGroups().contains(g) || g == MGroupMgr::group2 || g == MGroupMgr::group3;
        if (g != m_groupName && !(m_groupName.isEmpty() && !known))
            return;
        auto* item = new QListWidgetItem;
        // NoItemFlags: the entry itself is neither enabled nor selectable; interaction goes to the
        // row widget.
        item->setFlags(Qt::NoItemFlags);
        item->setSizeHint(QSize(width(), m_rowHeight));
        auto* row = new MMachineItem(nullptr);
        row->setup(id);
        m_rows[id] = row;
        connectRow(row);
        // The current printer goes to the top, unless the list is empty, where inserting and
        // appending are the same.
        if (id == registry()->getCurrentConnection() && m_list->count() > 0)
            m_list->insertItem(0, item);
        else
            m_list->addItem(item);
        m_list->setItemWidget(item, row);
    } else {
        auto it = m_rows.find(id);
        if (it != m_rows.end()) {
            MMachineItem* row = it->second;
            m_rows.erase(it);
            // The row's signals to the table are cut first, so nothing during its removal calls
            // back into the table for it.
            row->disconnect(this);
            if (QListWidgetItem* item = itemOf(row))
                delete m_list->takeItem(m_list->row(item));
            // The row's own detail dialog or question box may be the loop
            // this arrived through: it goes when that has closed.
            row->release();
        }
    }
    // Reached after every add or removal, but not after the early returns above.
    onMSelectedStateChanged();
}

void MTableProWgt::onMSelectedStateChanged()
{
    const bool rows = !m_rows.empty();
    m_list->setVisible(rows);
    m_sendBtn->setVisible(rows);
    m_abortBtn->setVisible(rows);
    // Select All stays disabled while this table's own send runs.
    m_selectAll->setEnabled(rows && !m_sendingHere);
    m_emptyLabel->setVisible(!rows);
    // Both buttons start off, and each checked row can only turn one on: Abort for a printing,
    // preheating or paused printer, Send for an idle or busy one. For example, one printing and
    // one idle checked row enable both.
    m_sendBtn->setEnabled(false);
    m_abortBtn->setEnabled(false);
    int checked = 0;
    for (const auto& r : m_rows) {
        if (!r.second->selected())
            continue;
        ++checked;
        // A locked table keeps its buttons off, whatever its rows do meanwhile.
        if (m_sendingHere)
            continue;
        const int s = stateOf(r.first);
        if (s == MachinePaused || s == MachinePreheating || s == MachinePrinting)
            m_abortBtn->setEnabled(true);
        else if (s == MachineIdle || s == MachineBusy)
            m_sendBtn->setEnabled(true);
    }
    {
        // Blocked so that setting the state does not re-enter onSelAllStateChanged and re-check
        // every row. With 2 of 3 rows checked the box shows PartiallyChecked, and with no rows it
        // shows Unchecked because checked stays 0.
        const QSignalBlocker block(m_selectAll);
        m_selectAll->setCheckState(checked == 0                 ? Qt::Unchecked
                                   : checked == int(m_rows.size()) ? Qt::Checked
                                                                    : Qt::PartiallyChecked);
    }
    m_disconnectBtn->setEnabled(checked > 0 && !m_sendingHere);
    emit selectedMChanged();
}

void MTableProWgt::onSelAllStateChanged(int state)
{
    hidePopups();
    emit _hideRightMenu();
    // A click on the tristate box can step into PartiallyChecked. It is pushed on to Checked, and
    // that setCheckState emits stateChanged again, so the nested call sets the rows.
    if (state == Qt::PartiallyChecked) {
        m_selectAll->setCheckState(Qt::Checked);
        return;
    }
    // Loops over a copy of m_rows, so handlers reached from setSelected cannot invalidate the
    // iteration; rows whose enabledFlag() is false keep their check.
    for (const auto& r : std::map<int, MMachineItem*>(m_rows))
        if (r.second->enabledFlag())
            r.second->setSelected(state == Qt::Checked);
    emit selectedMChanged();
}

void MTableProWgt::onSendGcode()
{
    hidePopups();
    emit _hideRightMenu();
    // A continuation left from an earlier wait is dropped, so at most one is pending.
    if (m_loadContinuation)
        disconnect(m_loadContinuation);
    // preview is true whenever the UI is out of model mode. In model mode with no valid temporary
    // G-code, a file is loaded first and the send resumes from the task-stop handler below.
    const bool preview = Singleton<UiStateMgr>::instance()->uiMode() != UiModeModel;
    if (!preview && !Singleton<SliceDlgAid>::instance()->tmpGcodeValid()) {
        // Connected before the load starts: a small file's run may stop
        // before loadGFile returns. Goes on once, with what the load brought.
        m_loadContinuation = connect(Singleton<TaskMgr>::instance(), &TaskMgr::taskStoped, this, [this](TaskBase* task) {
            if (!dynamic_cast<TaskLoadFile*>(task))
                return;  // an earlier task's stop
            disconnect(m_loadContinuation);
            // Resumes only if the load left model mode; otherwise the send stops here.
            if (Singleton<UiStateMgr>::instance()->uiMode() != UiModeModel)
                onSendGcode();
        });
        // A refused or cancelled load leaves no continuation behind.
        if (!Singleton<LoadDlgMgr>::instance()->loadGFile(this))
            disconnect(m_loadContinuation);
        return;
    }
    if (!Singleton<PrintDlgAid>::instance()->checkGcodePrintable(this))
        return;
    QString path, name;
    if (!Singleton<SliceDlgAid>::instance()->getGcodeSendName(path, name, this))
        return;
    // Counted in UTF-8 bytes, not characters: 12 three-byte CJK characters take 36 bytes and pass,
    // 13 take 39 and are refused.
    if (name.toUtf8().size() > maxNameBytes) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx658_TheNameLengthOf).arg(name));
        return;
    }
    sendFile(path, name);
}

void MTableProWgt::sendFile(const QString& path, const QString& name)
{
    // On success every row is disabled and every control locked until onSendGcodeDone. On refusal,
    // disabled rows are enabled again, each checked row gets sendGcodeStatus(0), and clearing
    // Select All unchecks the enabled rows through onSelAllStateChanged.
    if (Singleton<MultiSendMgr>::instance()->sendMultiGcode(getSelectedConnections(), path, name)) {
        m_sendingHere = true;
        for (const auto& r : m_rows)
            r.second->setMachineStatus(false);
        for (QWidget* w : {static_cast<QWidget*>(m_connectBtn), static_cast<QWidget*>(m_disconnectBtn),
                           static_cast<QWidget*>(m_selectAll), static_cast<QWidget*>(m_abortBtn),
                           static_cast<QWidget*>(m_sendBtn)})
            w->setEnabled(false);
        emit _setTabwidgetStatus(false);
    } else {
        for (const auto& r : m_rows) {
            if (!r.second->isEnabled())
                r.second->setMachineStatus(true);
        }
        for (const auto& r : m_rows) {
            if (r.second->selected())
                r.second->sendGcodeStatus(0);
        }
        m_selectAll->setCheckState(Qt::Unchecked);
    }
}

void MTableProWgt::setWgtStatus(bool status)
{
    // true unlocks and recomputes Send and Abort from the checked rows, where a sending printer
    // also enables Send; false locks. A lock request while this table's send runs is ignored,
    // because the table is already locked.
    if (!status && m_sendingHere)
        return;
    for (const auto& r : m_rows)
        r.second->setMachineStatus(status);
    m_abortBtn->setEnabled(false);
    m_sendBtn->setEnabled(false);
    if (status) {
        for (const auto& r : m_rows) {
            if (!r.second->selected())
                continue;
            const int s = stateOf(r.first);
            if (s == MachinePaused || s == MachinePreheating || s == MachinePrinting)
                m_abortBtn->setEnabled(true);
            else if (s == MachineIdle || s == MachineBusy || s == MachineSending)
                m_sendBtn->setEnabled(true);
        }
    }
    m_connectBtn->setEnabled(status);
    m_disconnectBtn->setEnabled(status);
    m_selectAll->setEnabled(status);
    emit _setTabwidgetStatus(status);
    // After any lock m_sendingHere is true, whether the lock came from sendFile or from a row's
    // _sendGcodeStarted.
    m_sendingHere = !status;
}

void MTableProWgt::onSendGcodeDone(const MultiCmdExecInfo& info)
{
    // Completion reports for sends this table did not start are ignored.
    if (!m_sendingHere)
        return;
    // The table unlocks first. Then each checked row gets status 0 if it was skipped or 2 if it
    // failed, other checked rows keep their status, and clearing Select All unchecks the rows.
    setWgtStatus(true);
    for (const auto& r : m_rows) {
        MMachineItem* row = r.second;
        if (!row->isEnabled())
            row->setMachineStatus(true);
        if (!row->selected())
            continue;
        if (info.skipped.contains(r.first))
            row->sendGcodeStatus(0);
        else if (info.failed.contains(r.first))
            row->sendGcodeStatus(2);
    }
    m_selectAll->setCheckState(Qt::Unchecked);
}

void MTableProWgt::onAbortPrint()
{
    hidePopups();
    emit _hideRightMenu();
    // The checked printers as the user saw them; the question box lets
    // printers come and go meanwhile.
    const QList<int> ids = getSelectedConnections();
    // The question box runs its own event loop; the pointer shows whether the table was deleted
    // meanwhile.
    QPointer<MTableProWgt> self(this);
    const int answer = MsgBox::question(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx581_DoYouWantTo));
    if (!self || answer != QMessageBox::Yes)
        return;
    // Each id is checked again against the rows and the printer's current state, so a printer that
    // left or stopped printing is skipped.
    for (int id : ids) {
        if (!m_rows.count(id))
            continue;
        const int s = stateOf(id);
        if (s == MachinePaused || s == MachinePreheating || s == MachinePrinting)
            printer::cancel(id);
    }
    m_selectAll->setCheckState(Qt::Unchecked);
}

void MTableProWgt::onDisconnect()
{
    hidePopups();
    emit _hideRightMenu();
    // The ids are a copy returned by value, so rows erased by disconnect reports cannot disturb
    // the loop.
    for (int id : getSelectedConnections())
        registry()->closeConnection(id);
}

void MTableProWgt::updateGroupList()
{
    const QString group = TextMgr::text(Tx195_Group);
    // The first two targets are the localized group word with 2 and 3 appended; onMoveToGroup maps
    // their indexes to MGroupMgr::group2 and group3 rather than to these texts.
    m_groupTargets = QStringList{group + QLatin1Char('2'), group + QLatin1Char('3')} + MGroupMgr::allGroups();
}

void MTableProWgt::customListMenu(const QPoint& pos)
{
    // No menu while this table's send runs, nor for a press off a checked row.
    if (m_sendingHere)
        return;
    QListWidgetItem* item = m_list->itemAt(pos);
    auto* clicked = item ? qobject_cast<MMachineItem*>(m_list->itemWidget(item)) : nullptr;
    if (!clicked || !clicked->selected())
        return;
    const int count = getSelectedConnections().size();
    updateGroupList();
    if (!m_machineMenu) {
        m_machineMenu = new MCtrlRightMenuWgt(this);
        connect(m_machineMenu, &MCtrlRightMenuWgt::_renameMac, this, &MTableProWgt::onRename);
        connect(m_machineMenu, &MCtrlRightMenuWgt::_movetoTopMac, this, &MTableProWgt::onMoveToTop);
        connect(m_machineMenu, &MCtrlRightMenuWgt::_moveToMac, this, &MTableProWgt::onMoveTo);
    }
    m_machineMenu->setArgs(count, 1);
    if (!m_groupList) {
        m_groupList = new GroupListWgt(m_groupName, this);
        connect(m_groupList, &GroupListWgt::_moveToGroup, this, &MTableProWgt::onMoveToGroup);
    }
    m_groupList->setArgs(m_groupName);
    // The menu opens 40 px below the press and is pulled up to end at the bottom edge when it
    // would overflow: with height 400, a menu of 120 and a press at y 300, 460 exceeds 400, so y
    // is 280.
    int y = pos.y() + 40;
    if (height() < m_machineMenu->height() + pos.y() + 40)
        y = height() - m_machineMenu->height();
    m_machineMenu->move(pos.x() + 10, y);
    // The group list starts hidden; onMoveTo(true) shows it beside the menu.
    m_groupList->hide();
    m_machineMenu->show();
    m_machineMenu->raise();
    emit _hideRightMenu();
}

void MTableProWgt::onRename()
{
    hidePopups();
    // One dialog after the other; a printer may leave while one is open.
    const QList<int> ids = getSelectedConnections();
    QPointer<MTableProWgt> self(this);
    for (int id : ids) {
        // exec runs a nested loop, so the table may be gone, or a printer removed, by the time the
        // next dialog would open.
        if (!self)
            return;
        if (m_rows.count(id))
            m_prefDlg->exec(id);
    }
}

void MTableProWgt::onMoveTo(bool show)
{
    // Both pop-ups must exist, and only customListMenu creates them.
    if (!m_groupList || !m_machineMenu)
        return;
    if (!show) {
        m_groupList->hide();
        return;
    }
    // Aligned with the menu's top, 5 px to its right, and lifted to end 10 px above the bottom
    // when it would overflow.
    int y = m_machineMenu->y();
    if (m_machineMenu->y() + m_groupList->height() > height())
        y = height() - m_groupList->height() - 10;
    m_groupList->move(m_machineMenu->x() + m_machineMenu->width() + 5, y);
    m_groupList->show();
    m_groupList->raise();
}

void MTableProWgt::onMoveToGroup(int index)
{
    hidePopups();
    // Index 0 gives the empty name, 1 gives group2, 2 gives group3, 3 onward gives
    // m_groupTargets[index - 1] (the allGroups entries), and size + 1 asks for a new group. With
    // two entries in allGroups the size is 4: 3 and 4 name them, 5 opens the new-group path, and
    // any other index returns.
    if (index == m_groupTargets.size() + 1) {
        emit addNewGroupTriggered(true);
        return;
    }
    QString name;
    if (index == 1)
        name = MGroupMgr::group2;
    else if (index == 2)
        name = MGroupMgr::group3;
    else if (index >= 3 && index - 1 < m_groupTargets.size())
        name = m_groupTargets[index - 1];
    else if (index != 0)
        return;
    // The rows leave this table before the signal and belong to its receiver from then on;
    // updateList then drops any entry left without a widget.
    const QList<MMachineItem*> rows = takeSelectedItems();
    emit moveToGroupTriggered(name, rows);
    updateList();
}

void MTableProWgt::moveItemsToNewGroup(QString name)
{
    hidePopups();
    const QList<MMachineItem*> rows = takeSelectedItems();
    emit moveToGroupTriggered(name, rows);
    updateList();
}

QList<MMachineItem*> MTableProWgt::takeSelectedItems()
{
    QList<MMachineItem*> taken;
    for (int id : getSelectedConnections()) {
        // The ids come from m_rows, so operator[] never inserts here.
        MMachineItem* row = m_rows[id];
        row->disconnect(this);
        disconnect(row, nullptr, this, nullptr);
        if (QListWidgetItem* item = itemOf(row))
            delete m_list->takeItem(m_list->row(item));
        m_rows.erase(id);
        taken << row;
    }
    onMSelectedStateChanged();
    return taken;
}

void MTableProWgt::updateList()
{
    // Runs backwards, so taking an entry does not shift the indexes still to visit.
    for (int i = m_list->count() - 1; i >= 0; --i) {
        if (!m_list->itemWidget(m_list->item(i)))
            delete m_list->takeItem(i);
    }
}

void MTableProWgt::onMoveToTop(int id)
{
    hidePopups();
    // -1 comes from the menu and moves the first checked row in list order; any other id is the
    // registry's current printer being brought up. While a menu move runs, a nested call with an
    // id returns at once.
    if (id == -1)
        m_moveSelected = true;
    else if (m_moveSelected)
        return;  // the current printer changing under a menu move
    // done clears the flag on every exit from here on.
    const auto done = [this]() { m_moveSelected = false; };
    if (m_moveSelected && getSelectedConnections().isEmpty())
        return done();
    MMachineItem* moved = nullptr;
    QListWidgetItem* old = nullptr;
    for (int i = 0; i < m_list->count() && !moved; ++i) {
        auto* r = qobject_cast<MMachineItem*>(m_list->itemWidget(m_list->item(i)));
        if (!r)
            continue;
        if (m_moveSelected ? r->selected() : r->id() == id) {
            moved = r;
            old = m_list->item(i);
        }
    }
    if (!moved)
        return done();
    if (m_moveSelected) {
        // The row is unchecked while the current connection changes and checked again at the end,
        // so it is still checked after the move; the current connection follows only if one is
        // set.
        moved->setSelected(false);
        if (registry()->getCurrentConnection() != -1)
            registry()->setCurrentConnection(moved->id());
    } else if (registry()->getCurrentConnection() != id) {
        registry()->setCurrentConnection(id);
    }
    // The entry leaves the list before the row gets its new one.
    const QSize hint = old->sizeHint();
    // The old entry's size hint carries over to the new entry at index 0.
    delete m_list->takeItem(m_list->row(old));
    auto* item = new QListWidgetItem;
    item->setFlags(Qt::NoItemFlags);
    item->setSizeHint(hint);
    m_list->insertItem(0, item);
    m_list->setItemWidget(item, moved);
    updateList();
    moved->setSelected(m_moveSelected);
    done();
}

void MTableProWgt::onCurrentMacChanged(int id)
{
    // Ignored for printers of other tables; m_tabIndex tells the dialog which tab holds the row
    // that is now current.
    if (!m_rows.count(id))
        return;
    onMoveToTop(id);
    emit _showCurrentMac(m_tabIndex);
}

void MTableProWgt::hideOnPress(const QPoint& pos)
{
    // A press inside the open menu leaves both pop-ups up and only emits the signal; any other
    // press hides them.
    if (m_machineMenu && m_machineMenu->isVisible() && m_machineMenu->geometry().contains(pos)) {
        emit _hideRightMenu();
        return;
    }
    hidePopups();
    emit _hideRightMenu();
}

void MTableProWgt::onListWgtClicked()
{
    // The list's signal carries no position, so the cursor is mapped into this widget.
    hideOnPress(mapFromGlobal(QCursor::pos()));
}

void MTableProWgt::mouseReleaseEvent(QMouseEvent* event)
{
    hideOnPress(event->pos());
    QWidget::mouseReleaseEvent(event);
}

bool MTableProWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_emptyLabel && event->type() == QEvent::MouseButtonRelease) {
        emit _hideRightMenu();
        // Consumed: the release goes no further than the signal.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
