/*
 * Runs the printer control panel: jogging, homing, positions, speeds, limit-switch and filament
 * states, fan, motor, servo and LED commands, and the extruder and temperature widgets. Each user
 * action becomes one or more ComCmd objects queued with putCmdCurrent on the current connection,
 * often followed by ComGetPos or ComGetStatus so the shown values refresh once replies update the
 * registry. The registry's signals for the current connection's info, position and status come
 * back here. They show the groups that fit the machine, fill the entries and labels, and close the
 * dialog when the printer starts work or the connection goes. Resizing goes through
 * requestAdjustSize, which waits until the dialog is visible.
 */
#include "printer/CtrlPanelDlg.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/ComCtrlCmds.h"
#include "back/printer/MultiComMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/ComboBox.h"
#include "kit/DblValidator.h"
#include "kit/IntValidator.h"
#include "kit/MsgBox.h"
#include "printer/ConnectMgr.h"
#include "printer/CtrlExtruderWgt.h"
#include "printer/CtrlJogImgWgt.h"
#include "printer/CtrlTempPlot.h"
#include "printer/CtrlTempWgt.h"

namespace {

// The step box's datum of the continuous mode.
constexpr float kContinuous = 1000.0f;

// Wraps the translated text in a font tag, so a label in automatic text format shows it in the
// given colour.
QString coloured(const char* colour, TextId id)
{
    return QStringLiteral("<font color='%1'>%2</font>").arg(QLatin1String(colour), TextMgr::text(id));
}

}  // namespace

void _ColorDlg::changeEvent(QEvent* event)
{
    // Language changes are dropped before QColorDialog sees them, so the colour dialog keeps the
    // texts it already has.
    if (event->type() == QEvent::LanguageChange)
        return;
    QColorDialog::changeEvent(event);
}

CtrlPanelDlg::CtrlPanelDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint)
    , m_menuBar(new QMenuBar)
    , m_homingMenu(new QMenu)
    , m_jogGroup(new QGroupBox)
    , m_jogPad(new CtrlJogImgWgt)
    , m_jogTabs(new QTabWidget)
    , m_tabJogPads{new CtrlJogImgWgt, new CtrlJogImgWgt}
    , m_stopBtn(new QPushButton)
    , m_posWgt(new QWidget)
    , m_jogModeLbl(new QLabel)
    , m_stepCmb(new ComboBox)
    , m_xLbl(new QLabel)
    , m_x2Lbl(new QLabel)
    , m_yLbl(new QLabel)
    , m_zLbl(new QLabel)
    , m_posEdts{new QLineEdit, new QLineEdit, new QLineEdit, new QLineEdit}
    , m_centerBtns{new QPushButton, new QPushButton, new QPushButton, new QPushButton}
    , m_zeroBtn(new QPushButton)
    , m_posValidator(new DblValidator(this))
    , m_speedLbls{new QLabel, new QLabel}
    , m_speedSlds{new QSlider, new QSlider}
    , m_speedEdts{new QLineEdit, new QLineEdit}
    , m_speedValidators{new IntValidator(this), new IntValidator(this)}
    , m_limitGroup(new QGroupBox)
    , m_switchNameLbls{new QLabel, new QLabel, new QLabel}
    , m_switchValueLbls{new QLabel, new QLabel, new QLabel}
    , m_filamentGroup(new QGroupBox)
    , m_filamentNameLbl(new QLabel)
    , m_filamentValueLbl(new QLabel)
    , m_fanGroup(new QGroupBox)
    , m_fanOnBtn(new QPushButton)
    , m_fanOffBtn(new QPushButton)
    , m_motorGroup(new QGroupBox)
    , m_motorOnBtn(new QPushButton)
    , m_motorOffBtn(new QPushButton)
    , m_servoGroup(new QGroupBox)
    , m_servoOnBtn(new QPushButton)
    , m_servoOffBtn(new QPushButton)
    , m_ledColorBtn(new QPushButton)
    , m_ledOnBtn(new QPushButton)
    , m_ledOffBtn(new QPushButton)
    , m_extruderGroup(new QGroupBox)
    , m_extruder(new CtrlExtruderWgt)
    , m_extruderTabs(new QTabWidget)
    , m_tabExtruders{new CtrlExtruderWgt, new CtrlExtruderWgt}
    , m_tempGroup(new QGroupBox)
    , m_tempRows{new CtrlTempWgt(CtrlTempWgt::FirstExtruder, Qt::red),
                 new CtrlTempWgt(CtrlTempWgt::LeftExtruder, QColor(0, 240, 0)),
                 new CtrlTempWgt(CtrlTempWgt::Platform, Qt::blue)}
    , m_plotLbl(new QLabel)
    , m_plot(new CtrlTempPlot(Qt::red, QColor(0, 240, 0), Qt::blue))
    , m_noteLbl(new QLabel)
{
    // The four homing actions are added in the order All, X, Y, Z; onHoming and translate both
    // rely on that index order.
    for (int i = 0; i < 4; ++i)
        m_homingActs[i] = m_homingMenu->addAction(QString());
    setWindowIcon(QIcon(QStringLiteral(":/logo")));
    // initialize must run before translate, because translate sets the text of the last step
    // entry, which initialize adds.
    initialize();
    translate();
    setupLayout();
    connectEvent();
    // Return in an entry ends the entry's editing; it presses no button (a
    // dialog's automatic default would send Stop or another command).
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // The current font size is applied once here; later changes arrive through the connection made
    // in connectEvent.
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    onFontSizeChanged(ui->fontSize(), const_cast<int*>(ui->fontPixels()));
}

void CtrlPanelDlg::initialize()
{
    m_menuBar->addMenu(m_homingMenu);
    m_jogTabs->addTab(m_tabJogPads[0], QString());
    m_jogTabs->addTab(m_tabJogPads[1], QString());
    m_jogTabs->setUsesScrollButtons(false);
    m_extruderTabs->addTab(m_tabExtruders[0], QString());
    m_extruderTabs->addTab(m_tabExtruders[1], QString());
    m_stopBtn->setStyleSheet(QStringLiteral("padding: 0px;"));

    // Each step entry carries its distance in millimetres as data. The last entry, added below
    // with kContinuous, starts selected, so the pad begins in continuous mode: a press starts
    // motion and a release stops it.
    const struct {
        const char* text;
        float step;
    } steps[] = {{"0.1mm", 0.1f}, {"0.5mm", 0.5f}, {"1mm", 1.0f},   {"5mm", 5.0f},
                 {"10mm", 10.0f}, {"20mm", 20.0f}, {"50mm", 50.0f}};
    for (const auto& s : steps)
        m_stepCmb->addItem(QString::fromLatin1(s.text), s.step);
    // Its text stays empty here and is set by translate.
    m_stepCmb->addItem(QString(), kContinuous);
    m_stepCmb->setCurrentIndex(m_stepCmb->count() - 1);

    m_posValidator->setNotation(QDoubleValidator::StandardNotation);
    // Position entries accept −1000 to 1000 with one decimal.
    m_posValidator->setRange(-1000, 1000, 1);
    for (QLineEdit* e : m_posEdts)
        e->setValidator(m_posValidator);
    m_posWgt->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // Each row holds minimum, maximum and starting speed in mm/min. Row 0 is the XY speed (500 to
    // 9000, starting at 2000) and row 1 is the Z speed (300 to 1200, starting at 800). The slider
    // range is read back from the validator so the slider and entry agree.
    const int ranges[2][3] = {{500, 9000, 2000}, {300, 1200, 800}};
    for (int i = 0; i < 2; ++i) {
        m_speedValidators[i]->setRange(ranges[i][0], ranges[i][1]);
        m_speedEdts[i]->setValidator(m_speedValidators[i]);
        m_speedSlds[i]->setRange(m_speedValidators[i]->bottom(), m_speedValidators[i]->top());
        m_speedSlds[i]->setValue(ranges[i][2]);
        m_speedEdts[i]->setText(QString::number(ranges[i][2]));
    }
    m_noteLbl->setWordWrap(true);
    // Until a printer is known: the one-extruder layout.
    m_jogTabs->hide();
    m_x2Lbl->hide();
    m_posEdts[1]->hide();
    m_centerBtns[1]->hide();
    m_extruderTabs->hide();
}

void CtrlPanelDlg::setMachineTexts(const DatMachine* machine)
{
    // With a null machine (type not yet known) the label reads plain X and the third switch is
    // named the Z maximum switch; an independent-dual machine relabels X as the right X.
    m_xLbl->setText(machine && machine->independentDual ? TextMgr::text(Tx431_XRight) : QStringLiteral("X"));
    m_switchNameLbls[2]->setText(
        TextMgr::getAppendColon(machine && machine->zMinSwitch ? Tx439_ZMinimumSwitch : Tx438_ZMaximumSwitch));
}

void CtrlPanelDlg::translate()
{
    setWindowTitle(TextMgr::text(Tx7_TessorDuvire));
    m_homingMenu->setTitle(TextMgr::text(Tx88_Homing));
    const TextId homing[4] = {Tx89_HomingAll, Tx90_HomingX, Tx91_HomingY, Tx92_HomingZ};
    for (int i = 0; i < 4; ++i)
        m_homingActs[i]->setText(TextMgr::text(homing[i]));
    m_jogGroup->setTitle(TextMgr::text(Tx428_JogControls));
    m_jogTabs->setTabText(0, TextMgr::text(Tx211_RightExtruder));
    m_jogTabs->setTabText(1, TextMgr::text(Tx212_LeftExtruder));
    m_stopBtn->setText(TextMgr::text(Tx116_Stop));
    m_jogModeLbl->setText(TextMgr::text(Tx429_JogMode));
    // The continuous entry's text is set by index, which relies on it being the last entry in the
    // step box.
    m_stepCmb->setItemText(m_stepCmb->count() - 1, TextMgr::text(Tx430_ContinuousJog));
    // Here the machine-dependent labels follow the UI state manager's machine, while
    // onComInfoUpdated uses the machine found for the current connection's id.
    setMachineTexts(Singleton<UiStateMgr>::instance()->machine());
    m_x2Lbl->setText(TextMgr::text(Tx432_XLeft));
    m_yLbl->setText(QStringLiteral("Y"));
    m_zLbl->setText(QStringLiteral("Z"));
    m_centerBtns[0]->setText(TextMgr::text(Tx117_CenterX));
    m_centerBtns[1]->setText(TextMgr::text(Tx117_CenterX));
    m_centerBtns[2]->setText(TextMgr::text(Tx118_CenterY));
    m_centerBtns[3]->setText(TextMgr::text(Tx119_CenterZ));
    m_zeroBtn->setText(TextMgr::text(Tx120_MakeCurrentPositionZero));
    m_speedLbls[0]->setText(TextMgr::text(Tx433_XYSpeed));
    m_speedLbls[1]->setText(TextMgr::text(Tx434_ZSpeed));
    m_limitGroup->setTitle(TextMgr::text(Tx435_LimitSwitch));
    m_switchNameLbls[0]->setText(TextMgr::getAppendColon(Tx436_XMaximumSwitch));
    m_switchNameLbls[1]->setText(TextMgr::getAppendColon(Tx437_YMaximumSwitch));
    m_filamentGroup->setTitle(TextMgr::text(Tx440_FilamentDetect));
    m_filamentNameLbl->setText(TextMgr::getAppendColon(Tx441_FilamentStatus));
    m_fanGroup->setTitle(TextMgr::text(Tx275_CoolingFanControl));
    m_fanOnBtn->setText(TextMgr::text(Tx122_TurnOn));
    m_fanOffBtn->setText(TextMgr::text(Tx123_TurnOff));
    m_motorGroup->setTitle(TextMgr::text(Tx446_StepperMotorControls));
    m_motorOnBtn->setText(TextMgr::text(Tx126_Enable));
    m_motorOffBtn->setText(TextMgr::text(Tx127_Disable));
    m_servoGroup->setTitle(TextMgr::text(Tx447_ServoControls));
    m_servoOnBtn->setText(TextMgr::text(Tx122_TurnOn));
    m_servoOffBtn->setText(TextMgr::text(Tx123_TurnOff));
    m_ledColorBtn->setText(TextMgr::text(Tx121_LEDColor));
    m_ledOnBtn->setText(TextMgr::text(Tx124_TurnOnLED));
    m_ledOffBtn->setText(TextMgr::text(Tx125_TurnOffLED));
    m_extruderGroup->setTitle(TextMgr::text(Tx448_ExtruderControls));
    m_extruderTabs->setTabText(0, TextMgr::text(Tx211_RightExtruder));
    m_extruderTabs->setTabText(1, TextMgr::text(Tx212_LeftExtruder));
    m_tempGroup->setTitle(TextMgr::text(Tx452_TemperatureControls));
    m_plotLbl->setText(TextMgr::text(Tx461_TemperaturePlot));
    m_noteLbl->setText(TextMgr::text(Tx462_WhenExtruderAndPlatform));
    // Switch and filament values are rebuilt so their words also follow the new language.
    updateComStatusText();
}

// Returns an unparented row; adding it to a layout gives that layout ownership.
QBoxLayout* CtrlPanelDlg::createLblEdtBtnLayout(QLabel* label, QLineEdit* edit, QPushButton* button)
{
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit);
    row->addWidget(button);
    return row;
}

QBoxLayout* CtrlPanelDlg::createLblSldEdtLblLayout(QLabel* label, QSlider* slider, QLineEdit* edit)
{
    slider->setOrientation(Qt::Horizontal);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(slider);
    row->addWidget(edit);
    // A separate units label is created for each row and ends up owned by the dialog once the
    // layout is installed.
    row->addWidget(new QLabel(QStringLiteral("mm/min")));
    return row;
}

// The position column lives inside m_posWgt, so it aligns as one widget beside the pads. The
// single pad and the tabbed pads both sit in this row, and onComInfoUpdated shows only one of
// them.
QBoxLayout* CtrlPanelDlg::setupLayoutJog()
{
    auto* column = new QVBoxLayout(m_posWgt);
    column->addWidget(m_jogModeLbl);
    column->addWidget(m_stepCmb);
    column->addLayout(createLblEdtBtnLayout(m_xLbl, m_posEdts[0], m_centerBtns[0]));
    column->addLayout(createLblEdtBtnLayout(m_x2Lbl, m_posEdts[1], m_centerBtns[1]));
    column->addLayout(createLblEdtBtnLayout(m_yLbl, m_posEdts[2], m_centerBtns[2]));
    column->addLayout(createLblEdtBtnLayout(m_zLbl, m_posEdts[3], m_centerBtns[3]));
    column->addWidget(m_zeroBtn);

    auto* jog = new QVBoxLayout(m_jogGroup);
    auto* pads = new QHBoxLayout;
    pads->addWidget(m_jogPad, 0, Qt::AlignCenter);
    pads->addWidget(m_jogTabs, 0, Qt::AlignCenter);
    pads->addWidget(m_stopBtn, 0, Qt::AlignCenter);
    pads->addWidget(m_posWgt, 0, Qt::AlignCenter);
    jog->addLayout(pads);
    jog->addLayout(createLblSldEdtLblLayout(m_speedLbls[0], m_speedSlds[0], m_speedEdts[0]));
    jog->addLayout(createLblSldEdtLblLayout(m_speedLbls[1], m_speedSlds[1], m_speedEdts[1]));
    return jog;
}

void CtrlPanelDlg::setupLayout()
{
    setupLayoutJog();

    // The three switch rows are X, Y and Z, in the same order as the flags in updateComStatusText.
    auto* limit = new QGridLayout(m_limitGroup);
    for (int i = 0; i < 3; ++i) {
        limit->addWidget(m_switchNameLbls[i], i, 0);
        limit->addWidget(m_switchValueLbls[i], i, 1);
    }
    auto* filament = new QHBoxLayout(m_filamentGroup);
    filament->addWidget(m_filamentNameLbl);
    filament->addWidget(m_filamentValueLbl);
    auto* fan = new QHBoxLayout(m_fanGroup);
    fan->addWidget(m_fanOnBtn);
    fan->addWidget(m_fanOffBtn);
    auto* motor = new QHBoxLayout(m_motorGroup);
    motor->addWidget(m_motorOnBtn);
    motor->addWidget(m_motorOffBtn);
    auto* servo = new QHBoxLayout(m_servoGroup);
    servo->addWidget(m_servoOnBtn);
    servo->addWidget(m_servoOffBtn);

    auto* switches = new QVBoxLayout;
    switches->addWidget(m_limitGroup);
    switches->addWidget(m_filamentGroup);
    switches->addStretch();
    auto* devices = new QVBoxLayout;
    devices->addWidget(m_fanGroup);
    devices->addWidget(m_motorGroup);
    devices->addWidget(m_servoGroup);
    devices->addStretch();
    auto* groups = new QHBoxLayout;
    groups->addLayout(switches);
    groups->addLayout(devices);
    auto* leds = new QHBoxLayout;
    leds->addWidget(m_ledOnBtn);
    leds->addWidget(m_ledOffBtn);

    auto* left = new QVBoxLayout;
    left->addWidget(m_jogGroup);
    left->addLayout(groups);
    left->addWidget(m_ledColorBtn);
    left->addLayout(leds);

    auto* extruder = new QVBoxLayout(m_extruderGroup);
    extruder->addWidget(m_extruder);
    auto* temp = new QVBoxLayout(m_tempGroup);
    for (CtrlTempWgt* row : m_tempRows)
        temp->addWidget(row);
    temp->addWidget(m_plotLbl);
    temp->addWidget(m_plot);
    temp->addWidget(m_noteLbl);

    auto* right = new QVBoxLayout;
    right->addWidget(m_extruderGroup);
    right->addWidget(m_extruderTabs);
    right->addWidget(m_tempGroup);
    right->addStretch();

    // The menu bar is set on the top layout, so it spans the dialog above both columns.
    auto* layout = new QHBoxLayout(this);
    layout->setMenuBar(m_menuBar);
    layout->addLayout(left);
    layout->addLayout(right);
}

void CtrlPanelDlg::connectEvent()
{
    for (QAction* a : m_homingActs)
        connect(a, &QAction::triggered, this, &CtrlPanelDlg::onHoming);
    // All three pads share the same slots; only the pad that is shown can be used.
    for (CtrlJogImgWgt* pad : {m_jogPad, m_tabJogPads[0], m_tabJogPads[1]}) {
        connect(pad, &CtrlJogImgWgt::clickJog, this, &CtrlPanelDlg::onClickJog);
        connect(pad, &CtrlJogImgWgt::startPressJog, this, &CtrlPanelDlg::onPressJog);
        connect(pad, &CtrlJogImgWgt::stopPressJog, this, &CtrlPanelDlg::onStopJog);
    }
    connect(m_stopBtn, &QPushButton::clicked, this, &CtrlPanelDlg::onStopJog);
    // Changing either tab set moves the other. A jog-tab change sets the extruder tab, whose
    // change calls onExtruderChanged. That sets the jog tab back, and since setting the same index
    // emits nothing, the chain stops there.
    connect(m_jogTabs, &QTabWidget::currentChanged, m_extruderTabs, &QTabWidget::setCurrentIndex);
    connect(m_extruderTabs, &QTabWidget::currentChanged, this, &CtrlPanelDlg::onExtruderChanged);
    for (QPushButton* b : m_centerBtns)
        connect(b, &QPushButton::clicked, this, &CtrlPanelDlg::onJogTo);
    connect(m_zeroBtn, &QPushButton::clicked, this, &CtrlPanelDlg::onMakeZero);
    for (int i = 0; i < 2; ++i) {
        // Moving a slider updates its entry live; an entry writes back to its slider only when
        // editing finishes.
        connect(m_speedSlds[i], &QSlider::valueChanged, this, &CtrlPanelDlg::onSpeedChanged);
        connect(m_speedEdts[i], &QLineEdit::editingFinished, this, &CtrlPanelDlg::onSpeedChanged);
    }
    connect(m_fanOnBtn, &QPushButton::clicked, this, &CtrlPanelDlg::onTurnFan);
    connect(m_fanOffBtn, &QPushButton::clicked, this, &CtrlPanelDlg::onTurnFan);
    connect(m_motorOnBtn, &QPushButton::clicked, this, &CtrlPanelDlg::onEnableMotor);
    connect(m_motorOffBtn, &QPushButton::clicked, this, &CtrlPanelDlg::onEnableMotor);
    connect(m_servoOnBtn, &QPushButton::clicked, this, &CtrlPanelDlg::onTurnServo);
    connect(m_servoOffBtn, &QPushButton::clicked, this, &CtrlPanelDlg::onTurnServo);
    connect(m_ledColorBtn, &QPushButton::clicked, this, &CtrlPanelDlg::onShowColorDlg);
    connect(m_ledOnBtn, &QPushButton::clicked, this, [this]() { onSetLedColor(Qt::white); });
    connect(m_ledOffBtn, &QPushButton::clicked, this, [this]() { onSetLedColor(Qt::black); });

    MultiComMgr* coms = registry();
    connect(coms, &MultiComMgr::datInfoUpdatedCurrent, this, &CtrlPanelDlg::onComInfoUpdated);
    connect(coms, &MultiComMgr::datPosUpdatedCurrent, this, &CtrlPanelDlg::onComPosUpdated);
    connect(coms, &MultiComMgr::datStatusUpdatedCurrent, this, &CtrlPanelDlg::onComStatusUpdated);
    connect(coms, &MultiComMgr::currentConnectionChanged, this, &CtrlPanelDlg::onCurrentConnectionChanged);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            [this](int size, int* pixels, QObject*) { onFontSizeChanged(size, pixels); });
}

void CtrlPanelDlg::show()
{
    // The panel opens only with a current printer: checkAndSetCurrent may run the connect dialog
    // or wait for the chooser, and without a printer nothing is shown.
    if (!Singleton<ConnectMgr>::instance()->checkAndSetCurrent())
        return;
    const ComDat& dat = registry()->datCurrent();
    // Any state other than idle shows a busy message instead of the panel.
    if (dat.status.state != MachineIdle) {
        MsgBox::information(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx16_Information),
                            TextMgr::text(Tx620_MachineIsBusyPending));
        return;
    }
    // ComSetCoordMode(false) is queued before the dialog appears, so it reaches the printer ahead
    // of any jog the user can start.
    registry()->putCmdCurrent(new ComSetCoordMode(false));
    // With two tools, the selected extruder tab is sent again so the printer's active extruder
    // matches the panel.
    if (dat.info.toolCount == 2)
        onExtruderChanged(m_extruderTabs->currentIndex());
    QDialog::show();
}

void CtrlPanelDlg::onComInfoUpdated()
{
    const ComInfo& info = registry()->datCurrent().info;
    // A printer type the machine table lacks gets the one-extruder layout
    // without any of the optional groups.
    const DatMachine* machine = DataMgr::findMachine(info.machineId);
    // independentDual chooses the tabbed jog pads and the second X row; dualExtruder chooses the
    // tabbed extruder widgets instead of the single one.
    const bool independent = machine && machine->independentDual;
    const bool two = machine && machine->dualExtruder;
    setMachineTexts(machine);
    m_jogPad->setVisible(!independent);
    m_jogTabs->setVisible(independent);
    m_x2Lbl->setVisible(independent);
    m_posEdts[1]->setVisible(independent);
    m_centerBtns[1]->setVisible(independent);
    m_extruderGroup->setVisible(!two);
    m_extruderTabs->setVisible(two);
    m_limitGroup->setVisible(machine && machine->limitSwitch);
    m_filamentGroup->setVisible(machine && machine->filamentDetect);
    m_servoGroup->setVisible(machine && machine->servoControl);
    // Machine id 212 hides the fan group even when its machine entry allows fan control.
    m_fanGroup->setVisible(machine && machine->fanControl && info.machineId != 212);
    // ledType 1 shows only the colour button, 2 shows only the On and Off buttons, and any other
    // value, or an unknown machine, shows none.
    const int led = machine ? machine->ledType : 0;
    m_ledColorBtn->setVisible(led == 1);
    m_ledOnBtn->setVisible(led == 2);
    m_ledOffBtn->setVisible(led == 2);
    requestAdjustSize();
}

void CtrlPanelDlg::requestAdjustSize()
{
    // While the dialog is visible, the resize is queued to run after the current event returns to
    // the loop; while it is hidden, a flag is set and showEvent resizes before the dialog appears.
    if (isVisible())
        QMetaObject::invokeMethod(this, "adjustSize", Qt::QueuedConnection);
    else
        m_adjustPending = true;
}

void CtrlPanelDlg::adjustSize()
{
    // The note's height is fixed to its size hint before the dialog resizes to fit its contents.
    m_noteLbl->setFixedHeight(m_noteLbl->sizeHint().height());
    QDialog::adjustSize();
}

void CtrlPanelDlg::showEvent(QShowEvent* event)
{
    // A resize requested while the dialog was hidden runs once here, and then the flag is cleared.
    if (m_adjustPending) {
        adjustSize();
        m_adjustPending = false;
    }
    QDialog::showEvent(event);
}

void CtrlPanelDlg::queueJog(int jogType, float s)
{
    // Types 0 to 5 are X+, X−, Y+, Y−, Z+ and Z−; X and Y moves use the XY slider, Z moves use the
    // Z slider, and the unused ComJog fields get invalidFlt. Example: type 3 with step 5 queues
    // ComJog(no, −5, no, no, xy). Any other type queues nothing.
    const float no = ComCmd::invalidFlt;
    const float xy = float(m_speedSlds[0]->value());
    const float z = float(m_speedSlds[1]->value());
    ComJog* jog = nullptr;
    switch (jogType) {
    case 0: jog = new ComJog(s, no, no, no, xy); break;
    case 1: jog = new ComJog(-s, no, no, no, xy); break;
    case 2: jog = new ComJog(no, s, no, no, xy); break;
    case 3: jog = new ComJog(no, -s, no, no, xy); break;
    case 4: jog = new ComJog(no, no, s, no, z); break;
    case 5: jog = new ComJog(no, no, -s, no, z); break;
    default: return;
    }
    registry()->putCmdCurrent(jog);
}

void CtrlPanelDlg::onClickJog(int jogType)
{
    const float step = m_stepCmb->currentData().toFloat();
    // A click in continuous mode does nothing, because motion in that mode comes from press and
    // release.
    if (step == kContinuous)
        return;
    queueJog(jogType, step);
    // The position query is queued after the jog, so the entries refresh once the move is done.
    registry()->putCmdCurrent(new ComGetPos);
}

void CtrlPanelDlg::onPressJog(int jogType)
{
    // A press starts motion only in continuous mode, using kContinuous as the distance; a release
    // or the Stop button ends it through onStopJog.
    if (m_stepCmb->currentData().toFloat() != kContinuous)
        return;
    queueJog(jogType, kContinuous);
}

void CtrlPanelDlg::onStopJog()
{
    // A release in step mode also lands here, so every button release queues a stop followed by a
    // position query.
    registry()->putCmdCurrent(new ComStopJog);
    registry()->putCmdCurrent(new ComGetPos);
}

void CtrlPanelDlg::onHoming()
{
    QObject* action = sender();
    const bool all = action == m_homingActs[0];
    // Any action other than All, X or Y falls through to Z homing.
    if (all)
        registry()->putCmdCurrent(new ComHoming(true, true, true));
    else if (action == m_homingActs[1])
        registry()->putCmdCurrent(new ComHoming(true, false, false));
    else if (action == m_homingActs[2])
        registry()->putCmdCurrent(new ComHoming(false, true, false));
    else
        registry()->putCmdCurrent(new ComHoming(false, false, true));
    // After homing, status and position are queried. Then, if the tabbed pads are in use, the
    // selected tab's extruder is set again. isHidden is used so this test follows the layout
    // choice even while the dialog is not shown.
    registry()->putCmdCurrent(new ComGetStatus);
    registry()->putCmdCurrent(new ComGetPos);
    if (!m_jogTabs->isHidden())
        registry()->putCmdCurrent(new ComSetExtruder(m_jogTabs->currentIndex() == 0));
}

void CtrlPanelDlg::onExtruderChanged(int index)
{
    m_jogTabs->setCurrentIndex(index);
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    // On independent-dual machines only the centre-X button of the selected extruder is enabled.
    if (machine && machine->independentDual) {
        m_centerBtns[0]->setEnabled(index == 0);
        m_centerBtns[1]->setEnabled(index == 1);
    }
    // Index 0, the right-extruder tab, sends true.
    registry()->putCmdCurrent(new ComSetExtruder(index == 0));
}

void CtrlPanelDlg::onJogTo()
{
    const float no = ComCmd::invalidFlt;
    const float xy = float(m_speedSlds[0]->value());
    QObject* button = sender();
    // Each centre button moves one axis to coordinate 0. Both X buttons move X, X and Y use the XY
    // speed, and any other sender is treated as Z with the Z speed.
    if (button == m_centerBtns[0] || button == m_centerBtns[1])
        registry()->putCmdCurrent(new ComJogTo(0, no, no, no, xy));
    else if (button == m_centerBtns[2])
        registry()->putCmdCurrent(new ComJogTo(no, 0, no, no, xy));
    else
        registry()->putCmdCurrent(new ComJogTo(no, no, 0, no, float(m_speedSlds[1]->value())));
    registry()->putCmdCurrent(new ComGetPos);
}

void CtrlPanelDlg::onMakeZero()
{
    // X, Y and Z are set to 0 while the fourth coordinate stays invalidFlt; the position query
    // that follows makes the entries show the zeros.
    registry()->putCmdCurrent(new ComSetCoord(0, 0, 0, ComCmd::invalidFlt));
    registry()->putCmdCurrent(new ComGetPos);
}

void CtrlPanelDlg::onSpeedChanged()
{
    QObject* origin = sender();
    for (int i = 0; i < 2; ++i) {
        if (origin == m_speedSlds[i]) {
            m_speedEdts[i]->setText(QString::number(m_speedSlds[i]->value()));
        } else if (origin == m_speedEdts[i]) {
            // The slider's signals are blocked while the entry writes to it, so valueChanged does
            // not rewrite the entry the user just typed.
            const QSignalBlocker block(m_speedSlds[i]);
            m_speedSlds[i]->setValue(m_speedEdts[i]->text().toInt());
        }
    }
}

void CtrlPanelDlg::onTurnFan()
{
    // One slot serves both fan buttons, and sender() decides on or off; the motor and servo slots
    // below follow the same pattern.
    registry()->putCmdCurrent(new ComTurnFan(sender() == m_fanOnBtn));
}

void CtrlPanelDlg::onEnableMotor()
{
    registry()->putCmdCurrent(new ComEnableMotor(sender() == m_motorOnBtn));
}

void CtrlPanelDlg::onTurnServo()
{
    registry()->putCmdCurrent(new ComTurnServo(sender() == m_servoOnBtn));
}

void CtrlPanelDlg::onShowColorDlg()
{
    // The colour dialog is created on first use and kept as a child of the panel; a chosen colour
    // goes straight to onSetLedColor.
    if (!m_colorDlg) {
        m_colorDlg = new _ColorDlg(this);
        connect(m_colorDlg, &QColorDialog::colorSelected, this, &CtrlPanelDlg::onSetLedColor);
    }
    m_colorDlg->exec();
}

void CtrlPanelDlg::onSetLedColor(const QColor& color)
{
    // The LED On and Off buttons also come here, sending white and black through the same command.
    registry()->putCmdCurrent(new ComSetLedColor(color));
}

void CtrlPanelDlg::updateComStatusText()
{
    const ComStatus& status = registry()->datCurrent().status;
    // Endstop flags map by index to the X, Y and Z value labels: triggered shows dark red and not
    // triggered dark green, while filament loaded shows green and unloaded red.
    const bool switches[3] = {status.xEndstop, status.yEndstop, status.zEndstop};
    for (int i = 0; i < 3; ++i)
        m_switchValueLbls[i]->setText(switches[i] ? coloured("#800000", Tx444_Triggered)
                                                  : coloured("#008000", Tx445_NotTriggered));
    m_filamentValueLbl->setText(status.filamentLoaded ? coloured("#008000", Tx442_FilamentLoaded)
                                                      : coloured("#800000", Tx443_FilamentUnoaded));
}

void CtrlPanelDlg::onComPosUpdated()
{
    const ComPos& pos = registry()->datCurrent().pos;
    // The order matches the four entries, X, second X, Y and Z, each shown with one decimal; for
    // example 12.34 shows as 12.3.
    const float values[4] = {pos.x, pos.x2, pos.y, pos.z};
    for (int i = 0; i < 4; ++i)
        m_posEdts[i]->setText(QString::number(double(values[i]), 'f', 1));
}

void CtrlPanelDlg::onComStatusUpdated()
{
    updateComStatusText();
    const int state = registry()->datCurrent().status.state;
    // The visible panel closes once the printer reports paused, preheating or printing, which
    // matches show() opening only on idle.
    if (isVisible() && (state == MachinePaused || state == MachinePreheating || state == MachinePrinting))
        close();
}

void CtrlPanelDlg::onCurrentConnectionChanged(int id)
{
    // The plot is told first so it follows the new connection; id −1 means there is no current
    // connection, and the panel closes.
    m_plot->onCurrentConnectionChanged(id);
    if (id == -1)
        close();
}

void CtrlPanelDlg::onFontSizeChanged(int size, int* pixels)
{
    // pixels[0] sets the font size of every child widget. Font size 0, 1 or any other picks a Stop
    // button side of 45, 67 or 90, a position-entry minimum of 72, 108 or 144, and a speed-entry
    // width of 48, 72 or 96.
    setStyleSheet(QStringLiteral("QWidget{font-size:%1px;}").arg(pixels[0]));
    m_plot->onFontSizeChanged(size, pixels);
    const int stop = size == 0 ? 45 : size == 1 ? 67 : 90;
    const int position = size == 0 ? 72 : size == 1 ? 108 : 144;
    const int speed = size == 0 ? 48 : size == 1 ? 72 : 96;
    m_stopBtn->setFixedSize(stop, stop);
    for (QLineEdit* e : m_posEdts)
        e->setMinimumWidth(position);
    for (QLineEdit* e : m_speedEdts)
        e->setFixedWidth(speed);
    // The note takes the plot's width after the plot has applied the new font size, so adjustSize
    // works out its wrapped height at that width.
    m_noteLbl->setFixedWidth(m_plot->width());
    requestAdjustSize();
}

void CtrlPanelDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translate();
        // Retranslated texts change length, so a resize is requested after translate.
        requestAdjustSize();
    }
    QDialog::changeEvent(event);
}
