/*
 * Builds a popup menu with two panels: a group panel holding rename and delete group, and a
 * machine panel holding "Move To", rename machine and move to top. setArgs with kind 0 shows the
 * group panel and kind 1 the machine panel, and with more than one selected machine only "Move To"
 * remains. The machine entries are MoveToWgt rows that restyle themselves on hover according to
 * their place and report hover and click, and the menu forwards these as its own signals. Clicks
 * on the group labels are caught by the event filter. translate refits the widths to the texts and
 * then reapplies setArgs.
 */
#include "printer/MCtrlRightMenuWgt.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"

namespace {

// Every entry is this tall, so panel heights are multiples of it.
constexpr int entryHeight = 35;

// Child widgets drawn over their parent, with a soft shadow.
void popupLook(QWidget* w, const QString& objectName)
{
    w->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* shadow = new QGraphicsDropShadowEffect(w);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 90));
    shadow->setBlurRadius(15);
    w->setGraphicsEffect(shadow);
    w->setObjectName(objectName);
    w->setStyleSheet(QStringLiteral("QWidget#%1{background-color:#ffffff;border-radius:6px;}").arg(objectName));
}

int textWidth(const QWidget* w, const QString& text)
{
    // Used to fit each panel's fixed width to the width of its entry texts in the current font.
    return QFontMetrics(w->font()).boundingRect(text).width();
}

// corners(true, true, false, false) rounds only the top pair of corners, which is what an entry at
// the top of a panel needs.
QString corners(bool tl, bool tr, bool bl, bool br)
{
    QString s;
    if (tl)
        s += QStringLiteral("border-top-left-radius:6px;");
    if (tr)
        s += QStringLiteral("border-top-right-radius:6px;");
    if (bl)
        s += QStringLiteral("border-bottom-left-radius:6px;");
    if (br)
        s += QStringLiteral("border-bottom-right-radius:6px;");
    return s;
}

}  // namespace

// ---- MoveToWgt ---------------------------------------------------------------

MoveToWgt::MoveToWgt(QWidget* parent) : QWidget(parent), m_textLbl(new QLabel(this)), m_arrowLbl(new QLabel(this))
{
    setObjectName(QStringLiteral("MoveToWgt"));
    // Without this attribute the #MoveToWgt rule would paint no background on a plain QWidget
    // subclass.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(entryHeight);
    m_arrowLbl->setFixedWidth(32);
    m_arrowLbl->setAlignment(Qt::AlignCenter);
}

void MoveToWgt::setup(QString text, int place)
{
    m_text = text;
    m_textLbl->setText(text);
    m_place = place;
    // setup runs again on each translate, but the layout is built only the first time.
    if (!layout()) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(m_textLbl);
        layout->addWidget(m_arrowLbl);
    }
    // Only place -1, the "Move To" row, shows the arrow.
    m_arrowLbl->setVisible(place == -1);
    setLook(false);
}

void MoveToWgt::justMoveTo(bool alone)
{
    // alone being true means "Move To" is the only visible entry, so its bottom corners get
    // rounded as well.
    m_alone = alone;
    setLook(false);
}

void MoveToWgt::moveToStatus(bool normal)
{
    // A false argument leaves the current look as it is.
    if (normal)
        setLook(false);
}

void MoveToWgt::translate()
{
    m_textLbl->setText(m_text);
}

// For place -1 with alone false, the row rounds its top corners, the text label its top-left and
// the arrow its top-right, and alone true adds the matching bottom corners. Place 0 gets colours
// only. Any other place returns before any style changes.
void MoveToWgt::setLook(bool hover)
{
    QString entry, text, arrow;
    switch (m_place) {
    case -1:
        entry = corners(true, true, m_alone, m_alone);
        text = corners(true, false, m_alone, false);
        arrow = corners(false, true, false, m_alone);
        break;
    case 0: break;
    case 1:
        entry = corners(false, false, true, true);
        text = entry;
        break;
    default: return;
    }
    const QString background = hover ? QStringLiteral("#0cd89c") : QStringLiteral("#ffffff");
    setStyleSheet(QStringLiteral("QWidget#MoveToWgt{background-color:%1;%2}").arg(background, entry));
    m_textLbl->setStyleSheet(QStringLiteral("QLabel{color:%1;padding-left:20px;background-color:%2;%3}")
                                 .arg(hover ? QStringLiteral("white") : QStringLiteral("black"), background, text));
    m_arrowLbl->setStyleSheet(QStringLiteral("QLabel{image:url(%1);background-color:%2;%3}")
                                  .arg(hover ? QStringLiteral(":/qmenu-arrowSelect") : QStringLiteral(":/qmenu-arrow"),
                                       background, arrow));
}

void MoveToWgt::enterEvent(QEvent* event)
{
    setLook(true);
    // Only the "Move To" row emits true, so the receiver can tell hovering it from hovering the
    // other two entries.
    emit _moveToMac(m_place == -1);
    QWidget::enterEvent(event);
}

void MoveToWgt::leaveEvent(QEvent* event)
{
    setLook(false);
    QWidget::leaveEvent(event);
}

void MoveToWgt::mouseReleaseEvent(QMouseEvent* event)
{
    emit _mouseClicked();
    QWidget::mouseReleaseEvent(event);
}

void MoveToWgt::changeEvent(QEvent* event)
{
    // Language changes reach these rows through the menu's translate, which calls setup on each of
    // them.
    QWidget::changeEvent(event);
}

// ---- MCtrlRightMenuWgt ---------------------------------------------------------

MCtrlRightMenuWgt::MCtrlRightMenuWgt(QWidget* parent)
    : QWidget(parent)
    , m_groupPanel(new QWidget(this))
    , m_renameGroup(new QLabel(m_groupPanel))
    , m_deleteGroup(new QLabel(m_groupPanel))
    , m_machinePanel(new QWidget(this))
    , m_moveTo(new MoveToWgt(m_machinePanel))
    , m_renameMac(new MoveToWgt(m_machinePanel))
    , m_moveToTop(new MoveToWgt(m_machinePanel))
{
    m_moveTo->setup(TextMgr::text(Tx193_MoveTo), -1);
    m_renameMac->setup(TextMgr::text(Tx198_RenameMachine), 0);
    m_moveToTop->setup(TextMgr::text(Tx194_MoveToTop), 1);
    // translate runs before setupStyle, and setupStyle keeps the larger of the existing width and
    // the size hints, so widths fitted to the texts are not shrunk.
    translate();
    setupStyle();
    setupLayout();
    connectEvent();
}

void MCtrlRightMenuWgt::translate()
{
    m_renameGroup->setText(TextMgr::text(Tx197_RenameGroup));
    m_deleteGroup->setText(TextMgr::text(Tx196_DeleteGroup));
    m_moveTo->setup(TextMgr::text(Tx193_MoveTo), -1);
    m_renameMac->setup(TextMgr::text(Tx198_RenameMachine), 0);
    m_moveToTop->setup(TextMgr::text(Tx194_MoveToTop), 1);
    m_moveTo->justMoveTo(m_moveTo->alone());
    // The "Move To" row adds 72 to its text width, which is 40 of padding plus the 32-pixel arrow,
    // and the other two add 40. A 100-pixel "Move To" text makes the panel 172 wide.
    const int machineWidth = std::max({textWidth(m_moveTo, m_moveTo->text()) + 72,
                                       textWidth(m_renameMac, m_renameMac->text()) + 40,
                                       textWidth(m_moveToTop, m_moveToTop->text()) + 40});
    for (QWidget* w : {static_cast<QWidget*>(m_moveTo), static_cast<QWidget*>(m_renameMac),
                       static_cast<QWidget*>(m_moveToTop), m_machinePanel})
        w->setFixedWidth(machineWidth);
    // The group panel is the wider of its two texts plus 46.
    const int groupWidth =
        std::max(textWidth(m_renameGroup, m_renameGroup->text()), textWidth(m_deleteGroup, m_deleteGroup->text())) + 46;
    for (QWidget* w : {static_cast<QWidget*>(m_renameGroup), static_cast<QWidget*>(m_deleteGroup), m_groupPanel})
        w->setFixedWidth(groupWidth);
    // Reapplying the last kind makes the menu's fixed size follow the new widths, but only once
    // setArgs has chosen kind 0 or 1.
    if (m_menuKind == 0 || m_menuKind == 1)
        setArgs(m_selCount, m_menuKind);
}

void MCtrlRightMenuWgt::setupStyle()
{
    const QString entry = QStringLiteral("QLabel{color:black;background-color:#ffffff;padding-left:20px;"
                                         "padding-right:20px;%1}"
                                         "QLabel:hover{color:white;background-color:#0cd89c;}");
    m_renameGroup->setStyleSheet(entry.arg(corners(true, true, false, false)));
    m_deleteGroup->setStyleSheet(entry.arg(corners(false, false, true, true)));
    // Hover tracking drives the :hover colours, and the filter turns releases on these labels into
    // signals.
    for (QLabel* l : {m_renameGroup, m_deleteGroup}) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setFixedHeight(entryHeight);
        l->setAttribute(Qt::WA_Hover);
        l->installEventFilter(this);
    }
    const int groupWidth = std::max({m_groupPanel->width(), m_renameGroup->sizeHint().width(),
                                     m_deleteGroup->sizeHint().width()});
    for (QWidget* w : {static_cast<QWidget*>(m_renameGroup), static_cast<QWidget*>(m_deleteGroup), m_groupPanel})
        w->setFixedWidth(groupWidth);
    // Two 35-pixel entries give the group panel a height of 70, and the three machine entries give
    // the machine panel 105.
    m_groupPanel->setFixedHeight(2 * entryHeight);
    const int machineWidth = std::max({m_machinePanel->width(), m_moveTo->sizeHint().width(),
                                       m_renameMac->sizeHint().width(), m_moveToTop->sizeHint().width()});
    for (QWidget* w : {static_cast<QWidget*>(m_moveTo), static_cast<QWidget*>(m_renameMac),
                       static_cast<QWidget*>(m_moveToTop), m_machinePanel})
        w->setFixedWidth(machineWidth);
    m_machinePanel->setFixedHeight(3 * entryHeight);
    popupLook(this, QStringLiteral("RightMenu"));
}

void MCtrlRightMenuWgt::setupLayout()
{
    auto* group = new QVBoxLayout(m_groupPanel);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(0);
    group->addWidget(m_renameGroup);
    group->addWidget(m_deleteGroup);
    auto* machine = new QVBoxLayout(m_machinePanel);
    machine->setContentsMargins(0, 0, 0, 0);
    machine->setSpacing(0);
    machine->addWidget(m_moveTo);
    machine->addWidget(m_renameMac);
    machine->addWidget(m_moveToTop);
    // When the other two entries are hidden, the stretch keeps "Move To" at the top of the panel.
    machine->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupPanel);
    layout->addWidget(m_machinePanel);
    // The menu starts with the group panel until setArgs is called with kind 1.
    m_machinePanel->hide();
}

void MCtrlRightMenuWgt::connectEvent()
{
    for (MoveToWgt* e : {m_moveTo, m_renameMac, m_moveToTop})
        connect(e, &MoveToWgt::_moveToMac, this, &MCtrlRightMenuWgt::_moveToMac);
    connect(m_renameMac, &MoveToWgt::_mouseClicked, this, &MCtrlRightMenuWgt::_renameMac);
    // Move to top emits _movetoTopMac with -1 as its argument.
    connect(m_moveToTop, &MoveToWgt::_mouseClicked, this, [this]() { emit _movetoTopMac(-1); });
}

// With kind 1 and 3 machines selected, rename and move to top are hidden, "Move To" rounds all
// four corners, and the panel and menu are 35 high. With 0 or 1 selected, all three entries show
// and the height is 105. Any other kind only stores the two values.
void MCtrlRightMenuWgt::setArgs(int selCount, int kind)
{
    m_menuKind = kind;
    m_selCount = selCount;
    if (kind == 1) {
        m_groupPanel->hide();
        m_machinePanel->show();
        m_renameMac->setVisible(selCount < 2);
        m_moveToTop->setVisible(selCount < 2);
        m_moveTo->justMoveTo(selCount > 1);
        m_machinePanel->setFixedHeight(selCount <= 1 ? 3 * entryHeight : entryHeight);
        // The menu takes exactly the size of the panel that is shown.
        setFixedSize(m_machinePanel->width(), m_machinePanel->height());
    } else if (kind == 0) {
        m_groupPanel->show();
        m_machinePanel->hide();
        setFixedSize(m_groupPanel->width(), m_groupPanel->height());
    }
}

bool MCtrlRightMenuWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_deleteGroup) {
            emit _deleteGroup();
            // Consuming the release keeps the label from handling the same click any further.
            return true;
        }
        if (watched == m_renameGroup) {
            emit _renameGroup();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Painting PE_Widget lets the #RightMenu style rule draw its rounded white background.
void MCtrlRightMenuWgt::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void MCtrlRightMenuWgt::changeEvent(QEvent* event)
{
    // translate refits the widths to the new texts and reapplies the last menu kind.
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}
