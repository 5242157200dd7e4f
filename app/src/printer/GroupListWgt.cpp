/*
 * Builds the popup list of groups a machine can move to, using a pool of hidden labels that only
 * grows. setArgs rebuilds the rows from the built-in groups, the user groups in MGroupMgr and a
 * "New Group" row, and stores each row's target index. It then sizes the widget to the widest row
 * times the row count, and lays out and shows only the rows in use. A release on a row's label is
 * caught by the event filter and emitted as that row's target, and a language change reruns the
 * rebuild with the new texts.
 */
#include "printer/GroupListWgt.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/printer/MGroupMgr.h"

GroupListWgt::GroupListWgt(QString groupName, QWidget* parent) : QWidget(parent), m_groupName(std::move(groupName))
{
    // Room for the usual eight; more are made when the store holds more groups.
    for (int i = 0; i < 8; ++i)
        entryAt(i);
    // translate calls setArgs, so the list is already built and sized once construction ends.
    setupStyle();
    translate();
}

QLabel* GroupListWgt::entryAt(int i)
{
    // Asking for index 10 while 8 labels exist makes labels 8, 9 and 10. Each new label starts
    // hidden and gets hover tracking for its :hover style and this filter for clicks.
    while (int(m_entries.size()) <= i) {
        auto* label = new QLabel(this);
        label->setFixedHeight(35);
        label->setAttribute(Qt::WA_Hover);
        label->installEventFilter(this);
        label->hide();
        m_entries.push_back(label);
    }
    return m_entries[size_t(i)];
}

void GroupListWgt::setupStyle()
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 90));
    shadow->setBlurRadius(15);
    setGraphicsEffect(shadow);
    setObjectName(QStringLiteral("GroupList"));
    setStyleSheet(QStringLiteral("QWidget#GroupList{background-color:#ffffff;border-radius:6px;}"));
}

void GroupListWgt::translate()
{
    setArgs(m_groupName);
}

void GroupListWgt::setArgs(QString groupName)
{
    m_groupName = std::move(groupName);
    updateGroupList();
    int width = 0;
    for (int i = 0; i < m_entryCount; ++i)
        width = std::max(width, m_entries[size_t(i)]->sizeHint().width());
    // Every row has a fixed height of 35, so five rows make the list 175 pixels high. The "New
    // Group" row means there is always at least one row.
    setFixedSize(width, m_entryCount * m_entries[0]->height());
    updateLayout();
}

void GroupListWgt::updateGroupList()
{
    const QString group = TextMgr::text(Tx195_Group);
    QList<QPair<QString, int>> items;
    // An empty name leaves out built-in target 0 and offers only targets 1 and 2.
    if (m_groupName.isEmpty()) {
        items << qMakePair(group + QLatin1Char('2'), 1) << qMakePair(group + QLatin1Char('3'), 2);
    } else {
        items << qMakePair(group + QLatin1Char('1'), 0);
        if (m_groupName != MGroupMgr::group2)
            items << qMakePair(group + QLatin1Char('2'), 1);
        if (m_groupName != MGroupMgr::group3)
            items << qMakePair(group + QLatin1Char('3'), 2);
    }
    const QStringList users = MGroupMgr::allGroups();
    for (int i = 0; i < users.size(); ++i) {
        // The skipped group still uses up its index, so targets match positions in the store. For
        // users A, B, C on table B, the targets are A 3, C 5 and "New Group" 6.
        if (users[i] != m_groupName)
            items << qMakePair(users[i], 3 + i);
    }
    items << qMakePair(TextMgr::text(Tx199_NewGroup), 3 + int(users.size()));

    m_entryTarget.clear();
    for (int i = 0; i < items.size(); ++i) {
        QLabel* label = entryAt(i);
        label->setTextFormat(Qt::PlainText);  // group names come from the groups file
        label->setText(items[i].first);
        QString radius;
        // The first row rounds its top corners and the last row its bottom corners, so a single
        // row rounds all four.
        if (i == 0)
            radius += QStringLiteral("border-top-left-radius:6px;border-top-right-radius:6px;");
        if (i == items.size() - 1)
            radius += QStringLiteral("border-bottom-left-radius:6px;border-bottom-right-radius:6px;");
        label->setStyleSheet(QStringLiteral("QLabel{color:black;background-color:#ffffff;padding-left:20px;"
                                            "padding-right:20px;%1}"
                                            "QLabel:hover{color:white;background-color:#0cd89c;}")
                                 .arg(radius));
        m_entryTarget.insert(i, items[i].second);
    }
    m_entryCount = int(items.size());
}

void GroupListWgt::updateLayout()
{
    // A widget takes only one layout, so the old one must go before a new one is set. Deleting a
    // layout leaves the labels alone because they are children of this widget.
    delete m_layout;
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const bool used = int(i) < m_entryCount;
        if (used)
            m_layout->addWidget(m_entries[i]);
        // Labels beyond the count are hidden so rows from an earlier, longer list do not stay on
        // screen.
        m_entries[i]->setVisible(used);
    }
}

bool GroupListWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < m_entryCount; ++i) {
            if (watched == m_entries[size_t(i)]) {
                // Consuming the release keeps the label from handling the same click any further.
                emit _moveToGroup(m_entryTarget.value(i));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A plain QWidget subclass only paints its style-sheet background and rounded border when it draws
// PE_Widget itself.
void GroupListWgt::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void GroupListWgt::changeEvent(QEvent* event)
{
    // Rebuilding through setArgs picks up the new "Group" and "New Group" texts and resizes the
    // list to them.
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}
