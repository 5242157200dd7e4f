/*
 * Builds the side column and keeps its eleven buttons, seven panels and the scene in step.
 * m_dlgList pairs each button that has a panel with that panel. The five radio buttons open their
 * panel by expanding and set the model edit mode when checked. Duplicate and Auto layout are
 * checkable buttons whose panel is open while they are checked. Enabling follows the scene
 * manager's model and pick signals, the slice run and UI mode changes. Show, hide and move events
 * carry the open panels along with the column.
 */
#include "sidemenu/MainSideMenu.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <typeinfo>

#include "printer/ConnectMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiSendMgr.h"
#include "back/tasks/SliceRun.h"

namespace {

// The three images of a side button: ":/menu-<base>", "Press" and "Disable".
#define MENU_ICONS(base) ":/menu-" base, ":/menu-" base "Press", ":/menu-" base "Disable"

}  // namespace

// The panels get the overlay as parent, so they can stand outside the column. The buttons are
// given the same parent but are moved into this widget when setupLayout adds them to its layout.
// The m_dlgList order is the order panel(i) indexes, and the last step sets the first enabled
// state from the scene as it is at creation.
MainSideMenu::MainSideMenu(QWidget* parent)
    : QWidget(parent)
    , m_viewBtn(parent, MENU_ICONS("view"))
    , m_moveBtn(parent, MENU_ICONS("move"))
    , m_rotateBtn(parent, MENU_ICONS("rotate"))
    , m_scaleBtn(parent, MENU_ICONS("scale"))
    , m_cutBtn(parent, MENU_ICONS("cut"))
    , m_duplicateBtn(parent, MENU_ICONS("duplicate"))
    , m_autoLayoutBtn(parent, MENU_ICONS("autoLayout"))
    , m_supportBtn(parent, MENU_ICONS("support"))
    , m_primeTowerBtn(parent, MENU_ICONS("primeTower"))
    , m_multiCtrlBtn(parent, MENU_ICONS("mctrl"))
    , m_connectBtn(parent, MENU_ICONS("connect"))
    , m_viewDlg(parent)
    , m_moveDlg(parent)
    , m_rotateDlg(parent)
    , m_scaleDlg(parent)
    , m_cutDlg(parent)
    , m_duplicateDlg(parent)
    , m_autoLayoutDlg(parent)
    , m_dlgList{{&m_viewBtn, &m_viewDlg},           {&m_moveBtn, &m_moveDlg},
                {&m_rotateBtn, &m_rotateDlg},       {&m_scaleBtn, &m_scaleDlg},
                {&m_cutBtn, &m_cutDlg},             {&m_duplicateBtn, &m_duplicateDlg},
                {&m_autoLayoutBtn, &m_autoLayoutDlg}}
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
    updateModelRelatedEnable();
}

MainSideMenu::~MainSideMenu()
{
    // The panels are members: the overlay must not delete them as its children.
    for (const auto& pair : m_dlgList)
        pair.second->setParent(nullptr);
}

#undef MENU_ICONS

// The array follows the Button enum order, so b indexes it directly and must be one of the enum's
// eleven values.
SideMenuBtn* MainSideMenu::button(Button b)
{
    SideMenuBtn* const all[] = {&m_viewBtn,      &m_moveBtn,       &m_rotateBtn,  &m_scaleBtn,
                                &m_cutBtn,       &m_duplicateBtn,  &m_autoLayoutBtn, &m_supportBtn,
                                &m_primeTowerBtn, &m_multiCtrlBtn, &m_connectBtn};
    return all[b];
}

void MainSideMenu::initialize()
{
    setObjectName("MainSideMenu");
    // A plain QWidget subclass paints its style-sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    // The plain QWidget rule also colours the children; the ID rule rounds only the column's own
    // corners.
    setStyleSheet(QStringLiteral("QWidget { background-color: #393e4d; }"
                                 "QWidget#MainSideMenu { border-radius: 4px; }"));
    // Each separator is a 30 by 1 pixel line between groups of buttons.
    for (QWidget* separator : {&m_separator1, &m_separator2}) {
        separator->setStyleSheet(QStringLiteral("background-color: #20242f;"));
        separator->setFixedSize(30, 1);
    }
    // View is checked before connectEvent runs, so this sends no edit mode to UiStateMgr.
    m_viewBtn.setChecked(true);
    // These two are made checkable so that whether their panel is open is held in the checked
    // state.
    m_duplicateBtn.setCheckable(true);
    m_autoLayoutBtn.setCheckable(true);
}

void MainSideMenu::translate()
{
    // Tooltips are set from a table so translate can re-run them all on each language change.
    const struct {
        SideMenuBtn* btn;
        TextId text;
    } tips[] = {{&m_viewBtn, Tx102_View},
                {&m_moveBtn, Tx103_Move},
                {&m_rotateBtn, Tx104_Rotate},
                {&m_scaleBtn, Tx105_Scale},
                {&m_cutBtn, Tx106_Cut},
                {&m_duplicateBtn, Tx55_Duplicate},
                {&m_autoLayoutBtn, Tx57_AutoLayoutAll},
                {&m_supportBtn, Tx207_Supports},
                {&m_primeTowerBtn, Tx240_WipingTower},
                {&m_multiCtrlBtn, Tx19_MultiMachineControl},
                {&m_connectBtn, Tx188_ConnectMachine}};
    for (const auto& tip : tips)
        tip.btn->setToolTip(TextMgr::text(tip.text));
}

void MainSideMenu::setupLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The edit-mode radios come first, then the scene tools, then the printer tools, with centred
    // separators between the groups.
    for (QWidget* w : {static_cast<QWidget*>(&m_viewBtn), static_cast<QWidget*>(&m_moveBtn),
                       static_cast<QWidget*>(&m_rotateBtn), static_cast<QWidget*>(&m_scaleBtn),
                       static_cast<QWidget*>(&m_cutBtn)})
        layout->addWidget(w);
    layout->addWidget(&m_separator1, 0, Qt::AlignHCenter);
    for (QWidget* w : {&m_duplicateBtn, &m_autoLayoutBtn, &m_supportBtn, &m_primeTowerBtn})
        layout->addWidget(w);
    layout->addWidget(&m_separator2, 0, Qt::AlignHCenter);
    layout->addWidget(&m_multiCtrlBtn);
    layout->addWidget(&m_connectBtn);
}

void MainSideMenu::connectEvent()
{
    // expandChanged opens or closes a radio's panel, while toggled sets the edit mode; the two
    // states are handled by separate slots.
    for (SideMenuRadioBtn* radio : {&m_viewBtn, &m_moveBtn, &m_rotateBtn, &m_scaleBtn, &m_cutBtn}) {
        connect(radio, &SideMenuRadioBtn::expandChanged, this, &MainSideMenu::onEditModeExpandChanged);
        connect(radio, &QAbstractButton::toggled, this, &MainSideMenu::onEditModeCheckedChanged);
    }
    connect(&m_duplicateBtn, &QAbstractButton::toggled, this, &MainSideMenu::onCreateDuplicate);
    // Both checkable buttons share one slot, which unchecks them whenever their enabled state
    // changes.
    connect(&m_duplicateBtn, &SideMenuBtn::enabledChanged, this, &MainSideMenu::onBtnEnabledChanged);
    connect(&m_autoLayoutBtn, &QAbstractButton::toggled, this, &MainSideMenu::onAutoLayoutToggled);
    connect(&m_autoLayoutBtn, &SideMenuBtn::enabledChanged, this, &MainSideMenu::onBtnEnabledChanged);
    // Passes this as the source of the mode change.
    connect(&m_supportBtn, &QAbstractButton::clicked, this,
            [this]() { Singleton<UiStateMgr>::instance()->setUiMode(UiModeSupport, this); });
    MainWndAid* aid = Singleton<MainWndAid>::instance();
    connect(&m_primeTowerBtn, &QAbstractButton::clicked, aid, &MainWndAid::editPrimeTower);
    connect(&m_multiCtrlBtn, &QAbstractButton::clicked, aid, &MainWndAid::execMultiCtrl);
    connect(&m_connectBtn, &QAbstractButton::clicked, this, [aid]() {
        Singleton<ConnectMgr>::instance()->connectNew(aid->mainWnd(), QString());
    });

    GraphMgr* graph = Singleton<GraphMgr>::instance();
    connect(graph, &GraphMgr::modelCntChanged, this, &MainSideMenu::updateModelRelatedEnable);
    connect(graph, &GraphMgr::pickedModelChanged, this, &MainSideMenu::updateModelRelatedEnable);
    MultiSendMgr* send = Singleton<MultiSendMgr>::instance();
    // Opening a new connection is blocked while a multi-machine send runs.
    connect(send, &MultiSendMgr::sendMultiGcodeStart, this, [this]() { m_connectBtn.setEnabled(false); });
    connect(send, &MultiSendMgr::sendMultiGcodeDone, this, [this]() { m_connectBtn.setEnabled(true); });
    SliceRun* slice = Singleton<SliceRun>::instance();
    connect(slice, &SliceRun::started, this, &MainSideMenu::onSliceStarted);
    connect(slice, &SliceRun::finished, this, &MainSideMenu::onSliceFinished);
    // The lambda drops the third argument, the object that made the change.
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::uiModeChanged, this,
            [this](int mode, int lastMode, QObject*) { onUiModeChanged(mode, lastMode); });
}

// Compares the exact dynamic type, so a subclass of SideMenuRadioBtn would count as not radio; btn
// must not be null.
bool MainSideMenu::isRadio(SideMenuBtn* btn)
{
    return typeid(*btn) == typeid(SideMenuRadioBtn);
}

// Worked case: models exist, no slice runs and two picked supports are present. Move, Duplicate,
// Auto layout and Prime tower are enabled, while Rotate, Scale and Cut are not. Cut also needs no
// picked slc. Supports is disabled by any slice, an empty scene, or pillar supports already
// present.
void MainSideMenu::updateModelRelatedEnable()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    const bool hasModels = graph->getModelCnt() != 0;
    const bool slicing = Singleton<SliceRun>::instance()->running();
    const int pickedSupports = graph->getPickedModelSupportCnt();
    const int pickedSlc = graph->getPickedSlcCnt();
    const int supports = graph->getModelSupportCnt();
    const support::SupportType type = graph->getCurrentSupportType();

    const bool editable = hasModels && !slicing;
    for (SideMenuBtn* btn : {static_cast<SideMenuBtn*>(&m_moveBtn), &m_duplicateBtn, &m_autoLayoutBtn,
                             &m_primeTowerBtn})
        btn->setEnabled(editable);
    m_rotateBtn.setEnabled(editable && pickedSupports == 0);
    m_scaleBtn.setEnabled(editable && pickedSupports == 0);
    m_cutBtn.setEnabled(editable && pickedSupports == 0 && pickedSlc == 0);
    m_supportBtn.setEnabled(!slicing && hasModels && !(type == support::Pillar && supports > 0));

    // A running slice leaves the checked tool as it is; onSliceStarted has already closed the
    // panels.
    if (slicing)
        return;
    // Disabled by the rules above, not with the whole menu (the overlay disables
    // it outside model editing, and this runs on the way back before the overlay
    // enables it again): otherwise every return would drop the tool for View.
    for (SideMenuRadioBtn* radio : {&m_moveBtn, &m_rotateBtn, &m_scaleBtn, &m_cutBtn}) {
        if (radio->isChecked() && !radio->isEnabledTo(this)) {
            m_viewBtn.setChecked(true);
            break;
        }
    }
}

void MainSideMenu::moveMenuDlg(SideMenuBtn* btn, SideMenuDlg* dlg)
{
    // Example: a button at (0, 40) with height 30 gives the arrow (-4, 55) in column coordinates.
    // This is mapped into the parent's coordinates because the panels are children of the overlay.
    const QPoint arrow(btn->x() - 4, btn->y() + btn->height() / 2);
    dlg->moveByArrowPos(parentWidget() ? mapToParent(arrow) : arrow);
}

void MainSideMenu::hideOtherMenuDlg(SideMenuBtn* btn)
{
    // Opening a non-radio panel collapses every radio panel. In every case, the checkable buttons
    // other than btn are unchecked, so their panels close through their toggled slots.
    if (!isRadio(btn)) {
        for (const auto& pair : m_dlgList)
            if (isRadio(pair.first))
                static_cast<SideMenuRadioBtn*>(pair.first)->setExpand(false);
    }
    for (const auto& pair : m_dlgList)
        if (!isRadio(pair.first) && pair.first != btn)
            pair.first->setChecked(false);
}

void MainSideMenu::closeAllPanels()
{
    // The collapse and uncheck signals close the panels through the usual slots, rather than by
    // hiding them here.
    for (const auto& pair : m_dlgList) {
        if (isRadio(pair.first))
            static_cast<SideMenuRadioBtn*>(pair.first)->setExpand(false);
        else
            pair.first->setChecked(false);
    }
}

void MainSideMenu::onEditModeExpandChanged(bool expand)
{
    // Only the five radios are connected to this slot, so the cast holds; a sender that is none of
    // the first four is the cut button.
    auto* btn = static_cast<SideMenuRadioBtn*>(sender());
    SideMenuDlg* dlg = &m_cutDlg;
    if (btn == &m_viewBtn)
        dlg = &m_viewDlg;
    else if (btn == &m_moveBtn)
        dlg = &m_moveDlg;
    else if (btn == &m_rotateBtn)
        dlg = &m_rotateDlg;
    else if (btn == &m_scaleBtn)
        dlg = &m_scaleDlg;
    if (!expand) {
        dlg->hide();
        return;
    }
    // The panel is placed before it is shown, so it never appears at its old position. Other
    // panels are closed afterwards.
    moveMenuDlg(btn, dlg);
    dlg->show();
    hideOtherMenuDlg(btn);
}

void MainSideMenu::onEditModeCheckedChanged(bool checked)
{
    // When one radio is checked, another is unchecked, and only the newly checked one's signal is
    // handled. The loop looks for the checked button rather than using the sender.
    if (!checked)
        return;
    const struct {
        SideMenuRadioBtn* btn;
        int mode;
    } modes[] = {{&m_viewBtn, EditView}, {&m_moveBtn, EditMove}, {&m_rotateBtn, EditRotate},
                 {&m_scaleBtn, EditScale}, {&m_cutBtn, EditCut}};
    for (const auto& m : modes) {
        if (m.btn->isChecked()) {
            Singleton<UiStateMgr>::instance()->setModelEditMode(m.mode, this);
            return;
        }
    }
}

void MainSideMenu::onCreateDuplicate(bool checked)
{
    if (!checked) {
        m_duplicateDlg.hide();
        return;
    }
    moveMenuDlg(&m_duplicateBtn, &m_duplicateDlg);
    m_duplicateDlg.show();
    hideOtherMenuDlg(&m_duplicateBtn);
    // Opening Duplicate returns the edit mode to View. If View is already checked, no signal fires
    // and the mode is unchanged.
    m_viewBtn.setChecked(true);
}

void MainSideMenu::onAutoLayoutToggled(bool checked)
{
    if (!checked) {
        m_autoLayoutDlg.hide();
        return;
    }
    moveMenuDlg(&m_autoLayoutBtn, &m_autoLayoutDlg);
    m_autoLayoutDlg.show();
    hideOtherMenuDlg(&m_autoLayoutBtn);
    m_viewBtn.setChecked(true);
}

void MainSideMenu::onBtnEnabledChanged(bool)
{
    // The state is cleared on any change in either direction, for example when
    // updateModelRelatedEnable disables the button. Its toggled slot then hides the panel.
    QObject* from = sender();
    if (from == &m_duplicateBtn || from == &m_autoLayoutBtn)
        static_cast<SideMenuBtn*>(from)->setChecked(false);
}

void MainSideMenu::onSliceStarted()
{
    // Panels are closed first, then the tools are disabled for the duration of the slice.
    closeAllPanels();
    updateModelRelatedEnable();
}

void MainSideMenu::onSliceFinished()
{
    updateModelRelatedEnable();
}

void MainSideMenu::onUiModeChanged(int mode, int lastMode)
{
    // Refreshes on entering model editing or on leaving support mode, where supports may have been
    // added or removed.
    if (mode == UiModeModel || lastMode == UiModeSupport)
        updateModelRelatedEnable();
}

void MainSideMenu::showEvent(QShowEvent* event)
{
    // hideEvent hid every panel but left the button states, so the panels those states still mark
    // as open are shown again.
    for (const auto& pair : m_dlgList) {
        const bool open = isRadio(pair.first) ? static_cast<SideMenuRadioBtn*>(pair.first)->isExpand()
                                              : pair.first->isChecked();
        if (open) {
            moveMenuDlg(pair.first, pair.second);
            pair.second->show();
        }
    }
    QWidget::showEvent(event);
}

void MainSideMenu::hideEvent(QHideEvent* event)
{
    for (const auto& pair : m_dlgList)
        pair.second->hide();
    QWidget::hideEvent(event);
}

void MainSideMenu::moveEvent(QMoveEvent* event)
{
    for (const auto& pair : m_dlgList)
        if (pair.second->isVisible())
            moveMenuDlg(pair.first, pair.second);
    QWidget::moveEvent(event);
}

void MainSideMenu::mousePressEvent(QMouseEvent* event)
{
    // Accepting stops the press and wheel from passing on to the parent widget under the column.
    QWidget::mousePressEvent(event);
    event->accept();
}

void MainSideMenu::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
    event->accept();
}

void MainSideMenu::changeEvent(QEvent* event)
{
    // Language changes only re-set the tooltips; the icons stay the same.
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}
