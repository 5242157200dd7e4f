/*
 * Prime tower side panel on the overlay. Its spin boxes write ConfigMgr's primeTower fields on
 * each change, and the number box also switches GraphMgr between single and double towers. Four
 * auto-exclusive checkable buttons set the UiStateMgr tower edit mode. A machine change shows the
 * number row only on two-extruder machines and picks a matching edit button. Leaving prime tower
 * mode persists the settings through syncPrimeTower.
 */
#include "workspace/PrimeTowerDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QVBoxLayout>

#include <cmath>

#include "back/base/Singleton.h"
#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/StyleSheetMgr.h"

namespace {

bool twoExtruders()
{
    const DatMachine* machine = Singleton<UiStateMgr>::instance()->machine();
    return machine && machine->dualExtruder;
}

CfgPrimeTower& towerCfg()
{
    return Singleton<ConfigMgr>::instance()->primeTower;
}

QString toolStyle(const char* image)
{
    // The argument fills all three slots: "tower-add" gives :/tower-add, :/tower-addHover and
    // :/tower-addPress. The checked state reuses the press image, so the active tool stays marked.
    return QString("QPushButton { background-color: transparent; border: none; background-image: url(:/%1);"
                   " background-position: center; background-repeat: no-repeat; }"
                   " QPushButton:hover { background-image: url(:/%1Hover); }"
                   " QPushButton:pressed, QPushButton:checked { background-image: url(:/%1Press); }")
        .arg(image);
}

} // namespace

PrimeTowerDlg::PrimeTowerDlg(QWidget* parent) : OverlayTitleWgt(parent)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
    onMachineIdChanged();
}

void PrimeTowerDlg::initialize()
{
    setMinimumWidth(280);
    for (QWidget* separator : {&m_upperSeparator, &m_lowerSeparator}) {
        separator->setStyleSheet("background-color: #e1e2e6;");
        // A plain QWidget paints a style-sheet background only with WA_StyledBackground; here that
        // makes a 1-pixel line.
        separator->setAttribute(Qt::WA_StyledBackground);
        separator->setFixedHeight(1);
    }
    m_backBtn.setStyleSheet(StyleSheetMgr::buttonBorder1());
    m_addBtn.setStyleSheet(toolStyle("tower-add"));
    m_addRightBtn.setStyleSheet(toolStyle("tower-addR"));
    m_addLeftBtn.setStyleSheet(toolStyle("tower-addL"));
    m_deleteBtn.setStyleSheet(toolStyle("tower-del"));
    for (QPushButton* b : {&m_addBtn, &m_addRightBtn, &m_addLeftBtn, &m_deleteBtn}) {
        b->setFixedSize(52, 52);
        b->setCheckable(true);
        // The buttons share this widget as parent, so checking one unchecks the others.
        b->setAutoExclusive(true);
    }
    // The number box allows only 1 or 2.
    m_numberBox.setRange(1, 2);
    m_numberBox.setSingleStep(1);
    m_numberBox.setDecimals(0);
    for (QDoubleSpinBox* box : {&m_sizeBox, &m_baseSizeBox}) {
        box->setRange(10, 100);
        box->setDecimals(1);
        box->setSingleStep(1);
        box->setSuffix("mm");
    }
    m_thicknessBox.setRange(1, 5);
    m_thicknessBox.setDecimals(1);
    m_thicknessBox.setSingleStep(1);
    m_thicknessBox.setSuffix("mm");
    // loadConfig runs before connectEvent, so these setValue calls neither write back to the
    // settings nor touch the scene.
    loadConfig();
}

void PrimeTowerDlg::loadConfig()
{
    const CfgPrimeTower& cfg = towerCfg();
    // On a single-extruder machine the number box keeps its current value.
    if (twoExtruders())
        m_numberBox.setValue(cfg.number);
    m_sizeBox.setValue(cfg.size);
    m_baseSizeBox.setValue(cfg.baseSize);
    m_thicknessBox.setValue(cfg.thickness);
}

void PrimeTowerDlg::translate()
{
    setTitle(TextMgr::text(Tx240_WipingTower));
    m_numberLabel.setText(TextMgr::text(Tx473_Number));
    m_sizeLabel.setText(TextMgr::text(Tx474_Size));
    m_baseSizeLabel.setText(TextMgr::text(Tx475_BaseSize));
    m_thicknessLabel.setText(TextMgr::text(Tx476_ShellThickness));
    m_defaultsBtn.setText(TextMgr::text(Tx141_RestoreDefaults));
    m_backBtn.setText(TextMgr::text(Tx111_Back));
}

void PrimeTowerDlg::setupLayout()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(14);
    const std::pair<QLabel*, QDoubleSpinBox*> rows[] = {{&m_numberLabel, &m_numberBox},
                                                        {&m_sizeLabel, &m_sizeBox},
                                                        {&m_baseSizeLabel, &m_baseSizeBox},
                                                        {&m_thicknessLabel, &m_thicknessBox}};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(rows[i].first, i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(0);
    tools->addWidget(&m_addBtn);
    tools->addWidget(&m_addLeftBtn);
    tools->addWidget(&m_addRightBtn);
    tools->addStretch();
    tools->addWidget(&m_deleteBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    layout->addSpacing(41);
    layout->addLayout(grid);
    layout->addSpacing(24);
    layout->addWidget(&m_defaultsBtn, 0, Qt::AlignRight);
    layout->addSpacing(14);
    layout->addWidget(&m_upperSeparator);
    layout->addLayout(tools);
    layout->addWidget(&m_lowerSeparator);
    layout->addSpacing(20);
    layout->addWidget(&m_backBtn, 1);
}

void PrimeTowerDlg::connectEvent()
{
    connect(&m_sizeBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double v) {
        // The limits change before the size is stored. Raising the base minimum or lowering the
        // thickness maximum can clamp those boxes, and their own handlers then store the clamped
        // values.
        onSizeValueChanged(v);
        towerCfg().size = v;
    });
    connect(&m_numberBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this](double) { onPrimeTowerNumberChanged(); });
    connect(&m_defaultsBtn, &QPushButton::clicked, this, [this]() { onSetDef(); });
    connect(&m_baseSizeBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [](double v) { towerCfg().baseSize = v; });
    connect(&m_thicknessBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [](double v) { towerCfg().thickness = v; });
    for (QPushButton* b : {&m_addBtn, &m_addRightBtn, &m_addLeftBtn, &m_deleteBtn})
        connect(b, &QPushButton::toggled, this, [this, b](bool checked) { onEditBtnToggled(b, checked); });
    connect(&m_backBtn, &QPushButton::clicked, this,
            [this]() { Singleton<UiStateMgr>::instance()->setUiMode(UiModeModel, this); });
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    connect(ui, &UiStateMgr::machineIdChanged, this, [this](int, int, QObject*) { onMachineIdChanged(); });
    connect(ui, &UiStateMgr::uiModeChanged, this,
            [this](int mode, int lastMode, QObject*) { onUiModeChanged(mode, lastMode); });
}

bool PrimeTowerDlg::isDouble() const
{
    // A stored number of 2 counts only on a two-extruder machine.
    return twoExtruders() && towerCfg().number == 2;
}

void PrimeTowerDlg::onSizeValueChanged(double size)
{
    // The base is never smaller than the tower, the shell at most half its size.
    m_baseSizeBox.setMinimum(size);
    // The maximum is half the size, rounded down to one decimal: size 10 gives 5.0, and size 25.5
    // gives floor(127.5) / 10 = 12.7.
    m_thicknessBox.setRange(1, std::floor(size * 5) / 10);
}

void PrimeTowerDlg::onPrimeTowerNumberChanged()
{
    const int number = int(m_numberBox.value());
    if (twoExtruders()) {
        GraphMgr* graph = Singleton<GraphMgr>::instance();
        // The towers are cleared only when the single or double kind changes; setting the same
        // count again leaves them in place.
        if ((number == 2) != graph->isDoublePrimeTower()) {
            // The towers of the other count go as one undoable step.
            graph->clearPrimeTower(true);
            graph->setDoublePrimeTower(number == 2);
        }
    }
    // The number is stored even on a single-extruder machine, where isDouble still reports false.
    towerCfg().number = number;
    updateTowerNumber();
}

void PrimeTowerDlg::updateTowerNumber()
{
    const bool two = isDouble();
    m_addBtn.setVisible(!two);
    m_addRightBtn.setVisible(two);
    m_addLeftBtn.setVisible(two);
    m_deleteBtn.setVisible(true);
    // A checked left-add stays valid with two towers, and a checked delete stays valid either way.
    // Otherwise the right-add or single-add button is checked. Example: switching to one tower
    // with left-add checked checks m_addBtn, which unchecks the hidden left button.
    if (two && m_addLeftBtn.isChecked())
        return;
    if (m_deleteBtn.isChecked())
        return;
    (two ? m_addRightBtn : m_addBtn).setChecked(true);
}

void PrimeTowerDlg::onEditBtnToggled(QPushButton* button, bool checked)
{
    if (!checked)
        return;
    // Any button other than the three add buttons maps to delete.
    const int mode = button == &m_addBtn        ? TowerAdd
                     : button == &m_addRightBtn ? TowerAddRight
                     : button == &m_addLeftBtn  ? TowerAddLeft
                                                : TowerDelete;
    // Only the newly checked button sets a mode; the uncheck that autoExclusive causes on the
    // previous button is ignored above.
    Singleton<UiStateMgr>::instance()->setPrimeTowerEditMode(mode, this);
}

void PrimeTowerDlg::onMachineIdChanged()
{
    const bool two = twoExtruders();
    // setValue emits only when the value changes, and then onPrimeTowerNumberChanged may switch
    // the scene's tower kind.
    if (two)
        m_numberBox.setValue(towerCfg().number);
    m_numberLabel.setVisible(two);
    m_numberBox.setVisible(two);
    updateTowerNumber();
    // adjustSize shrinks or grows the panel after the number row is hidden or shown.
    adjustSize();
}

void PrimeTowerDlg::onSetDef()
{
    // Each setValue goes through the connected handlers, so the defaults are also stored in the
    // settings. Size is set before thickness, so the thickness range already fits the new size.
    const CfgPrimeTower& def = Singleton<DataMgr>::instance()->m_primeTowerCfg;
    if (twoExtruders())
        m_numberBox.setValue(def.number);
    m_sizeBox.setValue(def.size);
    m_baseSizeBox.setValue(def.baseSize);
    m_thicknessBox.setValue(def.thickness);
}

void PrimeTowerDlg::onUiModeChanged(int mode, int lastMode)
{
    const int towers = Singleton<GraphMgr>::instance()->getPrimeTowerCnt();
    // On entering the mode with towers in the scene, the number box follows the scene's tower
    // count.
    if (mode == UiModePrimeTower && towers > 0)
        m_numberBox.setValue(towers);
    if (lastMode == UiModePrimeTower)
        ConfigMgr::syncPrimeTower();
}

void PrimeTowerDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        translate();
        // Queued, so adjustSize runs after the new texts have updated the size hints.
        QMetaObject::invokeMethod(this, "adjustSize", Qt::QueuedConnection);
    }
    OverlayTitleWgt::changeEvent(event);
}

void PrimeTowerDlg::showEvent(QShowEvent* event)
{
    // adjustSize on each show picks up rows or texts that changed while the panel was hidden.
    adjustSize();
    OverlayTitleWgt::showEvent(event);
}
