/*
 * Shows a running print on the one printer whose id is given at construction, in two tabs. The
 * first tab lists the extruder and platform temperatures as current / target, the progress and,
 * for some machines, the layer, with Pause/Continue and Cancel. The second tab holds spin boxes
 * for the three targets and the print speed, which OK sends together. The temperature signal is
 * filtered by id, refreshes the labels and seeds the boxes from the printer's targets once, until
 * setVisibling clears that seeding.
 */
#include "printer/FileInfoTabWidget.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/PrinterVerbs.h"
#include "back/profile/DataMgr.h"
#include "kit/MsgBox.h"

#include <QMessageBox>

namespace {

// For 205 and 210 this gives "205 / 210" followed by a space and the unit text.
QString tempPairText(int current, int target)
{
    return QStringLiteral("%1 / %2 %3").arg(current).arg(target).arg(TextMgr::text(Tx0_DegreeCelsius));
}

}  // namespace

FileInfoTabWidget::FileInfoTabWidget(int id, QWidget* parent)
    : QWidget(parent)
    , m_tabs(new QTabWidget(this))
    , m_infoPage(new QWidget)
    , m_settingsPage(new QWidget)
    , m_leftTempTitle(new QLabel)
    , m_leftTempValue(new QLabel)
    , m_rightTempTitle(new QLabel)
    , m_rightTempValue(new QLabel)
    , m_platformTempTitle(new QLabel)
    , m_platformTempValue(new QLabel)
    , m_leftSetTitle(new QLabel)
    , m_rightSetTitle(new QLabel)
    , m_platformSetTitle(new QLabel)
    , m_progressTitle(new QLabel)
    , m_progressValue(new QLabel)
    , m_layerTitle(new QLabel)
    , m_layerValue(new QLabel)
    , m_speedTitle(new QLabel)
    , m_leftSpin(new QSpinBox)
    , m_rightSpin(new QSpinBox)
    , m_platformSpin(new QSpinBox)
    , m_speedSpin(new QSpinBox)
    , m_leftUnit(new QLabel)
    , m_rightUnit(new QLabel)
    , m_platformUnit(new QLabel)
    , m_speedUnit(new QLabel)
    , m_pauseBtn(new QPushButton)
    , m_cancelBtn(new QPushButton)
    , m_okBtn(new QPushButton)
    , m_id(id)
{
    m_tabs->addTab(m_infoPage, QString());
    m_tabs->addTab(m_settingsPage, QString());
    m_tabs->setCurrentIndex(0);
    // The order matters. translate() reads the temperatures to hide the unused extruder's widgets.
    // The spin ranges must be set before onDatTempUpdated() may seed targets into them, since
    // out-of-range values would be clamped. The widgets join their pages only in setupLayout().
    initialize();
    setFixedHeight(320);
    for (QPushButton* b : {m_pauseBtn, m_cancelBtn, m_okBtn})
        b->setFixedHeight(32);
    translate();
    setSpinRange();
    onDatTempUpdated(m_id);
    setWgtStyleSheet();
    setupLayout();
    connectEvent();
}

QString FileInfoTabWidget::getTabWidgetStyleSheet()
{
    // The leading dots match these classes but not subclasses. The 4px bottom border is a gradient
    // that is grey only in its lowest part, so unselected tabs show a thin grey rule and the
    // selected tab a solid accent bar.
    return QStringLiteral(
        ".QTabWidget::pane{background-color:#fafafa; top:6px; border:none;}"
        ".QTabWidget::tab-bar{alignment:center;}"
        ".QTabBar::tab{background-color:#fafafa; padding-left:24px; padding-right:24px;"
        " border-left:none; border-top:none; border-right:none;"
        " border-bottom:4px solid qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #fafafa, stop:0.7 #fafafa, stop:0.8 #e1e2e6, stop:1.0 #e1e2e6);"
        " height:44px;}"
        ".QTabBar::tab:first, .QTabBar::tab:last{border-radius:0px;}"
        ".QTabBar::tab:hover{background-color:#f4f4f4;}"
        ".QTabBar::tab:selected{color:#0cd89c; border-bottom:4px solid #0cd89c;}");
}

void FileInfoTabWidget::initialize()
{
    // Decided once: a printer that reports no layer count at the start of the
    // print has none to show later either.
    const ComDat& d = registry()->dat(m_id);
    // Layers always show for machine id 21, and for 212 only when the layer count is already
    // nonzero; for any other machine they stay hidden.
    const bool layers = d.info.machineId == 21 || (d.info.machineId == 212 && d.printInfo.layerCount != 0);
    m_layerTitle->setVisible(layers);
    m_layerValue->setVisible(layers);
}

void FileInfoTabWidget::translate()
{
    const ComTemp& t = registry()->dat(m_id).temp;
    const QString one = TextMgr::getAppendColon(Tx248_ExtruderTemperature);
    // One nozzle with a reading and the other at 0 counts as a single-extruder printer. The first
    // nozzle maps to the right-hand widgets and the second to the left ones. The unused side is
    // hidden and the used side gets the plain extruder title. Both zero or both nonzero shows both
    // sides with left and right titles.
    if (t.nozzle1 == 0 && t.nozzle0 > 0) {
        // Nothing in this class shows these widgets again, not even when a later call takes
        // another branch.
        for (QWidget* w : {static_cast<QWidget*>(m_leftTempTitle), static_cast<QWidget*>(m_leftTempValue),
                           static_cast<QWidget*>(m_leftSetTitle), static_cast<QWidget*>(m_leftSpin),
                           static_cast<QWidget*>(m_leftUnit)})
            w->hide();
        m_rightTempTitle->setText(one);
        m_rightSetTitle->setText(one);
    } else if (t.nozzle1 > 0 && t.nozzle0 == 0) {
        for (QWidget* w : {static_cast<QWidget*>(m_rightTempTitle), static_cast<QWidget*>(m_rightTempValue),
                           static_cast<QWidget*>(m_rightSetTitle), static_cast<QWidget*>(m_rightSpin),
                           static_cast<QWidget*>(m_rightUnit)})
            w->hide();
        m_leftTempTitle->setText(one);
        m_leftSetTitle->setText(one);
    } else {
        m_leftTempTitle->setText(TextMgr::getAppendColon(Tx250_LeftExtruderTemperature));
        m_leftSetTitle->setText(TextMgr::getAppendColon(Tx250_LeftExtruderTemperature));
        m_rightTempTitle->setText(TextMgr::getAppendColon(Tx249_RightExtruderTemperature));
        m_rightSetTitle->setText(TextMgr::getAppendColon(Tx249_RightExtruderTemperature));
    }
    m_platformTempTitle->setText(TextMgr::getAppendColon(Tx251_PlatformTemperature));
    m_platformSetTitle->setText(TextMgr::getAppendColon(Tx251_PlatformTemperature));
    m_progressTitle->setText(TextMgr::getAppendColon(Tx568_Process));
    m_layerTitle->setText(TextMgr::getAppendColon(Tx576_CurrentPrintLayer));
    // The button text doubles as the pause state (see onClickPauseBtn), so here it comes from the
    // cached state, also on a language change.
    m_pauseBtn->setText(TextMgr::text(registry()->dat(m_id).status.state == MachinePaused ? Tx168_Continue
                                                                                          : Tx167_Pause));
    m_cancelBtn->setText(TextMgr::text(Tx137_Cancel));
    for (QLabel* unit : {m_leftUnit, m_rightUnit, m_platformUnit})
        unit->setText(TextMgr::text(Tx0_DegreeCelsius));
    m_speedUnit->setText(QStringLiteral("%"));
    m_okBtn->setText(TextMgr::text(Tx139_OK));
    m_speedTitle->setText(TextMgr::getAppendColon(Tx236_PrintSpeed));
    m_tabs->setTabText(0, TextMgr::text(Tx566_BaseInformation));
    m_tabs->setTabText(1, TextMgr::text(Tx567_Settings));
}

void FileInfoTabWidget::setSpinRange()
{
    // The machine chosen in the user interface, not the connected printer's.
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    // Without a selected machine both temperature ranges are 0 to 0, so those boxes can hold only
    // 0.
    const int maxExtruder = machine ? int(machine->maxExtruderTemp) : 0;
    const int maxPlatform = machine ? int(machine->maxPlatformTemp) : 0;
    m_leftSpin->setRange(0, maxExtruder);
    m_rightSpin->setRange(0, maxExtruder);
    m_platformSpin->setRange(0, maxPlatform);
    m_speedSpin->setRange(10, 300);
    // Full speed until the printer's targets are taken over: OK pressed before
    // then must not slow a running print down to the box's minimum.
    m_speedSpin->setValue(100);
    for (QSpinBox* s : {m_leftSpin, m_rightSpin, m_platformSpin, m_speedSpin})
        s->setSingleStep(5);
}

void FileInfoTabWidget::setSpinBoxTemp()
{
    const ComTemp& t = registry()->dat(m_id).temp;
    // The left box takes the second nozzle's target and the right box the first nozzle's, matching
    // the labels. The speed is reset to 100, not read from the printer.
    m_leftSpin->setValue(t.nozzle1Target);
    m_rightSpin->setValue(t.nozzle0Target);
    m_platformSpin->setValue(t.bedTarget);
    m_speedSpin->setValue(100);
}

void FileInfoTabWidget::setWgtStyleSheet()
{
    m_tabs->setStyleSheet(getTabWidgetStyleSheet());
    const QString accent = QStringLiteral(
        "QPushButton{background-color:#0cd89c; color:white; border:none; border-radius:4px;"
        " padding-left:16px; padding-right:16px;}"
        "QPushButton:hover{background-color:#51e6ba;}"
        "QPushButton:pressed{background-color:#05cb91;}");
    // Cancel keeps the default look; only the two main actions get the accent colour.
    m_pauseBtn->setStyleSheet(accent);
    m_okBtn->setStyleSheet(accent);
}

void FileInfoTabWidget::setupLayout()
{
    auto* grid = new QGridLayout;
    grid->setSpacing(20);
    const QList<QPair<QLabel*, QLabel*>> rows = {{m_leftTempTitle, m_leftTempValue},
                                                 {m_rightTempTitle, m_rightTempValue},
                                                 {m_platformTempTitle, m_platformTempValue},
                                                 {m_progressTitle, m_progressValue},
                                                 {m_layerTitle, m_layerValue}};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(rows[i].first, i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    // Rows 0 to 3 stretch; the layer row (4) keeps its natural height.
    for (int i = 0; i < 4; ++i)
        grid->setRowStretch(i, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pauseBtn);
    buttons->addSpacing(20);
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch();
    auto* info = new QVBoxLayout(m_infoPage);
    info->addLayout(grid);
    info->setAlignment(grid, Qt::AlignCenter);
    info->addSpacing(18);
    info->addLayout(buttons);
    info->setAlignment(buttons, Qt::AlignCenter);

    auto* setGrid = new QGridLayout;
    setGrid->setSpacing(20);
    const QList<QLabel*> titles = {m_leftSetTitle, m_rightSetTitle, m_platformSetTitle, m_speedTitle};
    const QList<QSpinBox*> spins = {m_leftSpin, m_rightSpin, m_platformSpin, m_speedSpin};
    const QList<QLabel*> units = {m_leftUnit, m_rightUnit, m_platformUnit, m_speedUnit};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QHBoxLayout;
        box->addWidget(spins[i]);
        box->addWidget(units[i]);
        setGrid->addWidget(titles[i], i, 0);
        setGrid->addLayout(box, i, 1);
        setGrid->setRowStretch(i, 1);
    }
    auto* ok = new QHBoxLayout;
    ok->addStretch();
    ok->addWidget(m_okBtn);
    ok->addStretch();
    auto* settings = new QVBoxLayout(m_settingsPage);
    settings->addLayout(setGrid);
    settings->setAlignment(setGrid, Qt::AlignCenter);
    settings->addSpacing(18);
    settings->addLayout(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
}

void FileInfoTabWidget::connectEvent()
{
    connect(m_pauseBtn, &QPushButton::clicked, this, &FileInfoTabWidget::onClickPauseBtn);
    connect(m_cancelBtn, &QPushButton::clicked, this, &FileInfoTabWidget::onClickCancelBtn);
    connect(m_okBtn, &QPushButton::clicked, this, &FileInfoTabWidget::onClickOkBtn);
    // Each of these signals carries a printer id, and each slot ignores other printers.
    connect(registry(), &MultiComMgr::datTempUpdated, this, &FileInfoTabWidget::onDatTempUpdated);
    connect(registry(), &MultiComMgr::pausePrintDone, this, &FileInfoTabWidget::onPausePrintDone);
    connect(registry(), &MultiComMgr::continePrintDone, this, &FileInfoTabWidget::onContinePrintDone);
}

void FileInfoTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}

void FileInfoTabWidget::setVisibling(bool visible)
{
    // After seeding, any hide or show clears the flag, so the next temperature update copies the
    // printer's targets into the boxes again, and the pause text is left alone. Without seeding,
    // showing resets the button to Pause.
    if (m_targetsSeeded) {
        m_targetsSeeded = false;
    } else if (visible) {
        m_pauseBtn->setText(TextMgr::text(Tx167_Pause));
    }
    setVisible(visible);
}

void FileInfoTabWidget::onClickPauseBtn()
{
    // The shown text decides the action, and only pausing asks for confirmation. The button flips
    // before the printer answers, and onPausePrintDone or onContinePrintDone set it again on the
    // reply.
    if (m_pauseBtn->text() == TextMgr::text(Tx167_Pause)) {
        if (MsgBox::question(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx680_AreYouSureTo))
            != QMessageBox::Yes)
            return;
        m_pauseBtn->setText(TextMgr::text(Tx168_Continue));
        printer::pause(m_id);
    } else {
        m_pauseBtn->setText(TextMgr::text(Tx167_Pause));
        printer::resume(m_id);
    }
}

void FileInfoTabWidget::onClickCancelBtn()
{
    if (MsgBox::question(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx581_DoYouWantTo))
        == QMessageBox::Yes)
        printer::cancel(m_id);
}

void FileInfoTabWidget::onClickOkBtn()
{
    // All four values go out on every press, changed or not. Until the targets are seeded, the
    // temperature boxes still hold 0.
    const int left = m_leftSpin->value();
    const int right = m_rightSpin->value();
    const int platform = m_platformSpin->value();
    const int speed = m_speedSpin->value();
    printer::setTemperature(m_id, printer::LeftExtruder, float(left));
    printer::setTemperature(m_id, printer::FirstExtruder, float(right));
    printer::setTemperature(m_id, printer::Platform, float(platform));
    printer::setPrintSpeed(m_id, speed);
}

void FileInfoTabWidget::onPausePrintDone(int id, ComRet)
{
    // The text follows the reply whatever its result; the ComRet is not looked at.
    if (id == m_id)
        m_pauseBtn->setText(TextMgr::text(Tx168_Continue));
}

void FileInfoTabWidget::onContinePrintDone(int id, ComRet)
{
    if (id == m_id)
        m_pauseBtn->setText(TextMgr::text(Tx167_Pause));
}

void FileInfoTabWidget::onDatTempUpdated(int id)
{
    if (id != m_id)
        return;
    const ComDat& d = registry()->dat(m_id);
    const ComTemp& t = d.temp;
    // The same nozzle rule as in translate() picks which value labels are written.
    if (t.nozzle1 == 0 && t.nozzle0 > 0) {
        m_rightTempValue->setText(tempPairText(t.nozzle0, t.nozzle0Target));
    } else if (t.nozzle1 > 0 && t.nozzle0 == 0) {
        m_leftTempValue->setText(tempPairText(t.nozzle1, t.nozzle1Target));
    } else {
        m_rightTempValue->setText(tempPairText(t.nozzle0, t.nozzle0Target));
        m_leftTempValue->setText(tempPairText(t.nozzle1, t.nozzle1Target));
    }
    m_platformTempValue->setText(tempPairText(t.bed, t.bedTarget));
    m_progressValue->setText(QStringLiteral("%1 %").arg(d.printInfo.percent));
    // The layer text is written even when initialize() has hidden it.
    m_layerValue->setText(QStringLiteral("%1 / %2 %3")
                              .arg(d.printInfo.layer)
                              .arg(d.printInfo.layerCount)
                              .arg(TextMgr::text(Tx532_Layers)));
    // Seeding waits for the first report with any nonzero target, so reports of 0, 0, 0 leave the
    // boxes alone. For example, targets 0, 0 and 60 seed 0, 0 and a platform of 60.
    if (!m_targetsSeeded && (t.nozzle0Target != 0 || t.nozzle1Target != 0 || t.bedTarget != 0)) {
        setSpinBoxTemp();
        m_targetsSeeded = true;
    }
}
