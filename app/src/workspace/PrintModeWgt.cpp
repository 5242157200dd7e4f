/*
 * Builds the print-mode control: a button with a label summarising machine, nozzle size and frame
 * mode, and a balloon menu with three submenus for changing them. Each submenu holds its choices
 * as checkable actions in an exclusive QActionGroup. Checking an action writes the choice into
 * UiStateMgr or GraphMgr, and the change signals of those same managers check the matching action
 * when the choice comes from elsewhere. Setters pass the menu itself as source, so its own handler
 * skips the echo. The widget moves the popup whenever its own position or the menu's size changes,
 * so the balloon's tail keeps pointing at the button.
 */
#include "workspace/PrintModeWgt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QWheelEvent>
#include <QWidgetAction>

#include "back/base/MapAt.h"
#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/profile/DataMgr.h"

namespace {

// Shared by all four menus: a frameless popup with a translucent background, so only what the
// style sheet or paintEvent draws is visible.
void setPopupLook(QMenu* menu)
{
    menu->setAttribute(Qt::WA_TranslucentBackground);
    menu->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}

// Rows are 32 pixels high; PrintModeMenu's fixed height and the submenu offsets in its eventFilter
// are derived from that height.
const char* const kModeMenuStyle =
    "QMenu { background-color: transparent; padding: 0px; }"
    "QMenu::item { color: #333333; background-color: white; height: 32px; padding: 0px 44px 0px 24px;"
    " margin: 0px 4px 0px 2px; }"
    "QMenu::item:selected { color: white; background-color: #0cd89c; }"
    "QMenu::item:disabled { color: #808080; background-color: white; }"
    "QMenu::indicator:checked { margin-left: 7px; image: url(:/qmenu-check); }"
    "QMenu::indicator:checked:selected { image: url(:/qmenu-checkSelect); }"
    "QMenu::indicator:checked:disabled { image: url(:/qmenu-check); }"
    "QMenu::indicator:unchecked { image: url(:/qmenu-uncheck); }"
    "QMenu::right-arrow { image: url(:/qmenu-arrow); }"
    "QMenu::right-arrow:selected { image: url(:/qmenu-arrowSelect); }"
    "QMenu::right-arrow:disabled { image: url(:/qmenu-arrowDisable); }";

const char* const kSubmenuStyle =
    "QMenu { background-color: white; border-radius: 4px; padding: 2px; }"
    "QMenu::item { background-color: transparent; padding: 0px 24px 0px 24px; margin: 0px; min-width: 120px; }"
    "QMenu::item:selected { background-color: #0cd89c; }";

// Indexed by frame-mode value: 0 normal, 1 duplicate, 2 mirror; FrameModeMenu stores the index as
// each action's data.
const TextId kModeTexts[3] = {Tx146_NormalMode, Tx147_DuplicateMode, Tx148_MirrorMode};

}  // namespace

// ---- MTypeMenu --------------------------------------------------------------

MTypeMenu::MTypeMenu(QWidget* parent)
    : QMenu(parent)
    , m_group(this)
{
    // Checking one machine unchecks the previous one, so at most one is checked.
    m_group.setExclusive(true);
    initialize();
    connectEvent();
}

void MTypeMenu::initialize()
{
    setPopupLook(this);
    // The list is a separate parentless menu, shown inside a scroll area that takes ownership of
    // it through setWidget below.
    m_machineList = new QMenu;
    m_machineList->setStyleSheet("QMenu::item { padding: 0px 24px 0px 24px; margin: 0px; }");
    const int current = uiState()->machineId();
    for (const DatMachine& machine : Singleton<DataMgr>::instance()->m_machines) {
        auto* action = new QAction(machine.shortName);
        action->setData(machine.id);
        action->setCheckable(true);
        // Checked before the toggled connection below, so building the list never calls
        // setMachineId.
        action->setChecked(machine.id == current);
        connect(action, &QAction::toggled, this, [this, action](bool checked) { onActionToggled(action, checked); });
        m_group.addAction(action);
        m_machineList->addAction(action);
    }
    // The height of all rows together, e.g. 5 machines give 160 pixels; the scroll area is one row
    // high, so it shows one machine at a time and the rest are reached by scrolling.
    m_machineList->setFixedHeight(32 * m_machineList->actions().size());
    // Lets eventFilter catch releases that hit no machine.
    m_machineList->installEventFilter(this);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_machineList);
    m_scroll->setFixedHeight(32);
    auto* holder = new QWidgetAction(this);
    holder->setDefaultWidget(m_scroll);
    addAction(holder);
}

void MTypeMenu::connectEvent()
{
    connect(Singleton<MultiComMgr>::instance(), &MultiComMgr::currentConnectionChanged, this,
            [this](int id) { onCurrentConnectionChanged(id); });
    connect(uiState(), &UiStateMgr::machineIdChanged, this,
            [this](int id, int lastId, QObject* source) { onMachineIdChanged(id, lastId, source); });
}

void MTypeMenu::onActionToggled(QAction* action, bool checked)
{
    if (!checked)
        return;
    const int id = action->data().toInt();
    // Only a different machine is written; passing this as source makes onMachineIdChanged skip
    // the resulting signal.
    if (id != uiState()->machineId())
        uiState()->setMachineId(id, this);
    // Closes this submenu and the menu that holds it, since the choice is made inside an embedded
    // widget rather than on a normal menu item.
    hide();
    if (QWidget* menu = parentWidget())
        menu->hide();
}

void MTypeMenu::onMachineIdChanged(int id, int, QObject* source)
{
    // A change made by this menu is already checked here.
    if (source == this)
        return;
    for (QAction* action : m_group.actions()) {
        // An id with no matching action leaves the old check in place.
        if (action->data().toInt() == id) {
            action->setChecked(true);
            break;
        }
    }
}

void MTypeMenu::onCurrentConnectionChanged(int connectionId)
{
    const int machine = Singleton<MultiComMgr>::instance()->datCurrent().info.machineId;
    for (QAction* action : m_group.actions()) {
        // -1 is treated as no current connection: every action is then enabled and none is
        // re-checked. With a connection, the printer's machine is checked; if it was not already
        // checked, toggled fires and onActionToggled writes it to the UI state and hides the
        // menus. Every action is disabled.
        if (connectionId != -1 && action->data().toInt() == machine)
            action->setChecked(true);
        action->setEnabled(connectionId == -1);
    }
}

void MTypeMenu::showEvent(QShowEvent* event)
{
    // Triggering an item hides the embedded list as a menu would hide itself;
    // it is part of this menu, so it shows again with it.
    m_machineList->show();
    QMenu::showEvent(event);
}

bool MTypeMenu::eventFilter(QObject* obj, QEvent* event)
{
    // Only releases on the embedded list are intercepted; a release on an action passes through,
    // so the action triggers.
    if (obj == m_machineList && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_machineList->actionAt(mouse->pos())) {
            // The release position in this menu's coordinates, to tell a release that ended
            // outside the menu from one over its blank area.
            const QPoint here = mapFromGlobal(mouse->globalPos());
            if (!rect().contains(here)) {
                hide();
                if (QWidget* menu = parentWidget())
                    menu->hide();
            }
            // Consumed in both cases, so a release between items never reaches the list.
            return true;
        }
    }
    return QMenu::eventFilter(obj, event);
}

// ---- NozzleSizeMenu -----------------------------------------------------------

NozzleSizeMenu::NozzleSizeMenu(QWidget* parent)
    : QMenu(parent)
    , m_group(this)
{
    m_group.setExclusive(true);
    setPopupLook(this);
    connectEvent();
    // Builds the list for the current machine at once; after that, the connection above rebuilds
    // it on each machine change.
    onMachineIdChanged(uiState()->machineId());
}

void NozzleSizeMenu::connectEvent()
{
    connect(uiState(), &UiStateMgr::machineIdChanged, this, [this](int id, int, QObject*) { onMachineIdChanged(id); });
    connect(uiState(), &UiStateMgr::nozzleSizeChanged, this,
            [this](float size, QObject* source) { onNozzleSizeChanged(size, source); });
}

void NozzleSizeMenu::onMachineIdChanged(int id)
{
    // Removes the previous machine's sizes; the group is refilled from scratch below.
    clear();
    // The nozzle size remembered for this machine id in the configuration.
    const float stored = mapAt(Singleton<ConfigMgr>::instance()->nozzleSizes, id);
    for (float size : uiState()->machine()->nozzleSizes) {
        // 'g' with precision -1 prints the shortest form, e.g. 0.4 gives "0.4 mm".
        QAction* action = addAction(QStringLiteral("%1 mm").arg(double(size), 0, 'g', -1));
        action->setData(size);
        action->setCheckable(true);
        // Checked before the toggled connection, so building the list does not itself set the
        // nozzle size; a stored size that is not in the machine's list leaves nothing checked.
        action->setChecked(size == stored);
        connect(action, &QAction::toggled, this, [this, action](bool checked) { onActionToggled(action, checked); });
        m_group.addAction(action);
    }
    // The UI state takes the stored size of the new machine, with this as source so
    // onNozzleSizeChanged does not act on it.
    uiState()->setNozzleSize(stored, this);
}

void NozzleSizeMenu::onActionToggled(QAction* action, bool checked)
{
    // Unchecking the previous action also emits toggled; only the newly checked one is written.
    if (checked)
        uiState()->setNozzleSize(action->data().toFloat(), this);
}

void NozzleSizeMenu::onNozzleSizeChanged(float size, QObject* source)
{
    if (source == this)
        return;
    for (QAction* action : m_group.actions()) {
        // Looks for the action whose size equals the new one; if none matches, the check stays
        // unchanged.
        if (action->data().toFloat() == size) {
            action->setChecked(true);
            break;
        }
    }
}

// ---- FrameModeMenu ------------------------------------------------------------

FrameModeMenu::FrameModeMenu(QWidget* parent)
    : QMenu(parent)
    , m_group(this)
{
    m_group.setExclusive(true);
    initialize();
    connect(graphMgr(), &GraphMgr::frameModeChanged, this, [this]() { onFrameModeChanged(); });
}

void FrameModeMenu::initialize()
{
    setPopupLook(this);
    // Current frame mode as an int, to compare with the action indices 0 to 2.
    const int current = int(graphMgr()->getFrameMode());
    for (int mode = 0; mode < 3; ++mode) {
        QAction* action = addAction(TextMgr::text(kModeTexts[mode]));
        action->setData(mode);
        action->setCheckable(true);
        // Checked before connecting, so construction makes no setFrameMode call.
        action->setChecked(mode == current);
        connect(action, &QAction::toggled, this, [this, action](bool checked) { onActionToggled(action, checked); });
        m_group.addAction(action);
    }
}

void FrameModeMenu::translate()
{
    // Relies on the group listing actions in the order initialize added them, which is the order
    // of kModeTexts; the bound of 3 keeps the index inside that array.
    const QList<QAction*> actions = m_group.actions();
    for (int i = 0; i < actions.size() && i < 3; ++i)
        actions[i]->setText(TextMgr::text(kModeTexts[i]));
}

void FrameModeMenu::onActionToggled(QAction* action, bool checked)
{
    // The data is the mode index, cast back to graph::FrameMode; GraphMgr's frameModeChanged then
    // reaches onFrameModeChanged and PrintModeWgt's label.
    if (checked)
        graphMgr()->setFrameMode(graph::FrameMode(action->data().toInt()));
}

void FrameModeMenu::onFrameModeChanged()
{
    // Also runs after this menu's own change; checking the already checked action again emits
    // nothing.
    const int mode = int(graphMgr()->getFrameMode());
    for (QAction* action : m_group.actions()) {
        if (action->data().toInt() == mode) {
            action->setChecked(true);
            break;
        }
    }
}

void FrameModeMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QMenu::changeEvent(event);
}

// ---- PrintModeMenu ------------------------------------------------------------

PrintModeMenu::PrintModeMenu(QWidget* owner)
    : QMenu(nullptr)
    , m_machineMenu(this)
    , m_nozzleMenu(this)
    , m_modeMenu(this)
    , m_owner(owner)
{
    // The QObject parent is null, so the menu is a popup window of its own; the owner is kept
    // apart and used only in mousePressEvent.
    initialize();
    translate();
    connectEvent();
    // The mode entry's enabled state is set once here and then again on each UI-mode or machine
    // change.
    updateFrameModeEnabled();
}

void PrintModeMenu::initialize()
{
    setStyleSheet(kModeMenuStyle);
    for (QMenu* submenu : {static_cast<QMenu*>(&m_machineMenu), static_cast<QMenu*>(&m_nozzleMenu),
                           static_cast<QMenu*>(&m_modeMenu)})
        submenu->setStyleSheet(kSubmenuStyle);
    // A 2-pixel gap above the first row.
    auto* gap = new QWidgetAction(this);
    // This 2-pixel row pushes every entry down, which is why the submenu bottoms in eventFilter
    // are 33, 65 and 97.
    auto* gapWidget = new QWidget;
    gapWidget->setFixedSize(100, 2);
    gap->setDefaultWidget(gapWidget);
    addAction(gap);
    // The gap, three rows of 32 and the balloon's tail.
    setFixedHeight(106);
    setPopupLook(this);
    // The actions are members added by address, so this menu does not own them; each opens one of
    // the member submenus.
    addAction(&m_machineAction);
    m_machineAction.setMenu(&m_machineMenu);
    addAction(&m_nozzleAction);
    m_nozzleAction.setMenu(&m_nozzleMenu);
    addAction(&m_modeAction);
    m_modeAction.setMenu(&m_modeMenu);
    // Lets eventFilter move each submenu whenever it is shown or resized.
    m_machineMenu.installEventFilter(this);
    m_nozzleMenu.installEventFilter(this);
    m_modeMenu.installEventFilter(this);
}

void PrintModeMenu::translate()
{
    m_machineAction.setText(TextMgr::text(Tx203_MachineType));
    m_nozzleAction.setText(TextMgr::text(Tx70_NozzleSize));
    m_modeAction.setText(TextMgr::text(Tx493_Mode));
}

void PrintModeMenu::connectEvent()
{
    connect(uiState(), &UiStateMgr::uiModeChanged, this, [this]() { updateFrameModeEnabled(); });
    connect(uiState(), &UiStateMgr::machineIdChanged, this, [this]() { updateFrameModeEnabled(); });
}

void PrintModeMenu::updateFrameModeEnabled()
{
    const DatMachine* machine = uiState()->machine();
    // Frame mode can be changed only in model mode and on a machine with independentDual set; a
    // null machine disables it.
    m_modeAction.setEnabled(uiState()->uiMode() == UiModeModel && machine && machine->independentDual);
}

void PrintModeMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QMenu::changeEvent(event);
}

bool PrintModeMenu::eventFilter(QObject* obj, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize) {
        // Each submenu's bottom row level with the bottom row of its entry.
        int bottom = -1;
        // After the 2-pixel gap the entries cover rows 2 to 33, 34 to 65 and 66 to 97, so these
        // are the last pixel rows of the three entries.
        if (obj == &m_machineMenu)
            bottom = 33;
        else if (obj == &m_nozzleMenu)
            bottom = 65;
        else if (obj == &m_modeMenu)
            bottom = 97;
        if (bottom >= 0) {
            auto* submenu = static_cast<QWidget*>(obj);
            // The top is set so that the submenu's last row lands on that row. For example, a
            // 70-pixel nozzle menu gets y = 65 - 69 = -4 and spans -4 to 65. It sits at this
            // menu's right edge and opens upwards.
            submenu->move(mapToGlobal(QPoint(width(), bottom - (submenu->height() - 1))));
        }
    }
    return QMenu::eventFilter(obj, event);
}

void PrintModeMenu::mousePressEvent(QMouseEvent* event)
{
    // A press on the button that opened the menu only closes it: were the
    // menu closed now, the press would reach the button and open it again.
    if (m_owner && QRect(m_owner->mapToGlobal(QPoint(0, 0)), m_owner->size()).contains(event->globalPos())) {
        QMetaObject::invokeMethod(this, "hide", Qt::QueuedConnection);
        return;
    }
    QMenu::mousePressEvent(event);
}

void PrintModeMenu::paintEvent(QPaintEvent* event)
{
    {
        const int w = width();
        const int h = height();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // The body is 2 pixels narrower than the widget and ends 6 pixels above its bottom; the
        // triangle fills those 6 pixels, with its tip at x 20 on the bottom edge.
        painter.drawRoundedRect(QRect(0, 0, w - 2, h - 6), 4, 4);
        const QPoint tail[3] = {QPoint(14, h - 6), QPoint(20, h), QPoint(26, h - 6)};
        painter.drawPolygon(tail, 3);
    }
    // Runs after the background is drawn, so the items paint over the white shape.
    QMenu::paintEvent(event);
}

// ---- PrintModeWgt -------------------------------------------------------------

PrintModeWgt::PrintModeWgt(QWidget* parent)
    : QWidget(parent)
    , m_menu(&m_btn)
{
    // m_menu was built with &m_btn as owner; m_btn is declared before m_menu, so it already exists
    // when the menu's constructor runs.
    initialize();
    setupLayout();
    connectEvent();
    updateModeInfo();
}

void PrintModeWgt::initialize()
{
    m_btn.setStyleSheet("QPushButton { background-color: transparent; background-image: url(:/menu-nozzle); }"
                        "QPushButton:hover { background-image: url(:/menu-nozzleHover); }"
                        "QPushButton:pressed, QPushButton:checked { background-image: url(:/menu-nozzlePress); }");
    m_btn.setFixedSize(40, 40);
    m_label.setStyleSheet("color: white;");
    // Lets eventFilter re-anchor the popup when its size changes.
    m_menu.installEventFilter(this);
}

void PrintModeWgt::setupLayout()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&m_btn);
    layout->addWidget(&m_label);
}

void PrintModeWgt::connectEvent()
{
    connect(uiState(), &UiStateMgr::machineIdChanged, this, [this]() { updateModeInfo(); });
    connect(uiState(), &UiStateMgr::nozzleSizeChanged, this, [this]() { updateModeInfo(); });
    connect(graphMgr(), &GraphMgr::frameModeChanged, this, [this]() { updateModeInfo(); });
    connect(&m_btn, &QPushButton::clicked, this, [this]() { onShowModeMenu(); });
}

void PrintModeWgt::updateModeInfo()
{
    const DatMachine* machine = uiState()->machine();
    const int mode = int(graphMgr()->getFrameMode());
    // Any mode other than 0 or 1 is shown as mirror.
    const TextId modeText = mode == 0 ? Tx146_NormalMode : mode == 1 ? Tx147_DuplicateMode : Tx148_MirrorMode;
    // A nozzle of 0.4f, widened to double and printed with 'g' and 6 digits, shows as "0.4",
    // giving "name - 0.4 - mode text"; a null machine leaves the first part empty.
    m_label.setText(QStringLiteral("%1 - %2 - %3")
                        .arg(machine ? machine->shortName : QString(),
                             QString::number(double(uiState()->nozzleSize()), 'g', 6), TextMgr::text(modeText)));
    // The label's width changes with its text, so the widget resizes to fit.
    adjustSize();
}

QPoint PrintModeWgt::popupPos() const
{
    // For a 106-pixel menu y is -105 - 11 = -116, so the menu covers rows -116 to -11 above the
    // widget's top.
    return mapToGlobal(QPoint(0, -(m_menu.height() - 1) - 11));
}

void PrintModeWgt::onShowModeMenu()
{
    // A click while the menu is open does nothing here; PrintModeMenu::mousePressEvent closes it
    // instead.
    if (m_menu.isVisible())
        return;
    m_menu.popup(popupPos());
}

void PrintModeWgt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateModeInfo();
    QWidget::changeEvent(event);
}

bool PrintModeWgt::eventFilter(QObject* obj, QEvent* event)
{
    if (obj == &m_menu && event->type() == QEvent::Resize)
        m_menu.move(popupPos());
    return QWidget::eventFilter(obj, event);
}

void PrintModeWgt::moveEvent(QMoveEvent* event)
{
    // Keeps the tail at the button when the widget moves while the menu is open.
    if (m_menu.isVisible())
        m_menu.move(popupPos());
    QWidget::moveEvent(event);
}

void PrintModeWgt::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Accepted after the default handling, so presses on this control do not propagate to the
    // parent widget beneath.
    event->accept();
}

void PrintModeWgt::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
    // Wheel turns are kept from the parent in the same way.
    event->accept();
}
