/*
 * Builds the expert slice settings dialog: a column of page buttons switching a stack of scrolling
 * pages, plus a column of profile actions. setCfgWgtValid is the shared mechanism, hiding and
 * disabling an editor together with its label and reset button. The update and on handlers call it
 * to follow the current machine, the nozzle size and the dependent combos. Machine and nozzle
 * signals rerun those updates and then reload the configuration. Every registered editor's change
 * re-enables Save, and the final sizes are worked out each time the dialog is shown.
 */
#include "slice/SliceDlgExpert.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdarg>

#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "slice/SliceDlgExpertRows.h"
#include "slice/SliceStateDlgAid.h"

// The variadic list must end with a null QWidget*. The caller casts nullptr explicitly because
// va_arg reads QWidget* values. Every widget gets the widest size hint, so hints of 300 and 340
// fix both at 340. A null first argument sets nothing.
void setEqualWidth(QWidget* first, ...)
{
    std::vector<QWidget*> widgets;
    va_list args;
    va_start(args, first);
    for (QWidget* w = first; w; w = va_arg(args, QWidget*))
        widgets.push_back(w);
    va_end(args);
    int width = 0;
    for (QWidget* w : widgets)
        width = std::max(width, w->sizeHint().width());
    for (QWidget* w : widgets)
        w->setFixedWidth(width);
}

// The handlers run after the connections so that every visibility rule starts in step with its
// combo. loadConfig runs last, after machine and nozzle ranges are set, since a QDoubleSpinBox
// clamps any value set outside its current range.
SliceDlgExpert::SliceDlgExpert(QWidget* parent)
    : SliceDlgBase(parent, true), m_layerLHeights(this), m_layerPauses(this)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
    updateMachineDataRelated();
    updateNozzleSizeRelated();
    updateSolutionRelated();
    onLayerTempsTypeChanged();
    onLayerHeightModeChanged();
    onFillPatternChanged();
    onShellStartPosRule();
    onShellThicknessChanged();
    onSupportTypeChanged();
    onSupportLinePatternChanged();
    loadConfig();
}

SliceDlgExpert::~SliceDlgExpert()
{
    // The base's widgets sit in this dialog's grids but are members of the base.
    clearWidgetsParent();
}

// createWidgets must come first; the style sheets, the reset-button map and the wheel-focus
// handling all work on the widgets it makes.
void SliceDlgExpert::initialize()
{
    createWidgets();
    initializeStyleSheet();
    initializeBasic();
    initializeResetBtnMap();
    initializeWheelFocusProc();
}

void SliceDlgExpert::initializeStyleSheet()
{
    for (QPushButton& button : m_pageBtns)
        button.setStyleSheet(QStringLiteral(
            "QPushButton {color: #333333; background: #fafafa; padding-left: 40px; padding-right: 32px;"
            " border: none; border-left: 4px solid transparent; border-radius: 0px; height: 44px; text-align: left;}"
            "QPushButton:hover {background: #f4f4f4;}"
            "QPushButton:pressed, QPushButton:checked {background: #f0f1f2; border-left: 4px solid #0cd89c;}"));
    for (int page = 0; page < kPageCount; ++page) {
        m_scrollAreas[page].setStyleSheet(QStringLiteral("QScrollArea {background: #fafafa;}"));
        m_pages[page].setStyleSheet(QStringLiteral(".QWidget {background: #fafafa;}"));
    }
    m_stack.setStyleSheet(QStringLiteral(
        "QStackedWidget {padding: 0px 40px; border: none; border-left: 1px solid #e6e6e6;"
        " border-right: 1px solid #e6e6e6;}"
        "QCheckBox {height: 32px;}"));
    m_layerLHeights.setMinimumHeight(0);
    cfgLabel("layerLHeights")->setMinimumHeight(32);
    cfgLabel("layerPauses")->setMinimumHeight(32);
}

// The base texts are set first and the label wrapping is updated last, so wrapping is measured
// against the newly set texts.
void SliceDlgExpert::translate()
{
    SliceDlgBase::translate();
    translateBasic();
    translateMachineRelated();
    translateToolTip();
    updateLblsWordWarp();
}

// The height is fixed here, while the widths are set later in adjustWgtsSize. The stretch pushes
// the Slice button to the bottom of the action column.
void SliceDlgExpert::setupLayout()
{
    setupLayoutCfgRows();
    setFixedHeight(600);
    auto* pages = new QVBoxLayout;
    pages->setSpacing(0);
    for (QPushButton& button : m_pageBtns)
        pages->addWidget(&button);
    pages->addStretch();

    auto* actions = new QVBoxLayout;
    actions->setContentsMargins(32, 0, 32, 0);
    actions->setSpacing(8);
    actions->addWidget(&m_modeBtn);
    actions->addSpacing(12);
    for (QPushButton* button : {&m_saveBtn, &m_defaultBtn, &m_importBtn, &m_exportBtn, &m_removeBtn, &m_saveAsNewBtn})
        actions->addWidget(button);
    actions->addStretch();
    actions->addWidget(&m_sliceBtn);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 36, 0, 36);
    layout->setSpacing(0);
    layout->addLayout(pages);
    layout->addWidget(&m_stack);
    layout->addLayout(actions);
}

void SliceDlgExpert::connectEvent()
{
    connectEventBasic();
    connectEventChangeSettings();
}

// The page switch acts only on toggled(true), so the button being unchecked does not move the
// stack. Resize connections use the page as receiver, so they end when the page is destroyed.
// Pages 1 and 9 host the layer-height and pause lists.
void SliceDlgExpert::connectEventBasic()
{
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto valueChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    for (int page = 0; page < kPageCount; ++page)
        connect(&m_pageBtns[page], &QPushButton::toggled, this, [this, page](bool on) {
            if (on)
                m_stack.setCurrentIndex(page);
        });
    for (int side = 0; side < 2; ++side) {
        connect(&m_materialCmb[side], changed, this, [this, side](int) { onMaterialChanged(side); });
        connect(&m_filamentCmb[side], changed, this, [this, side](int) { onFilamentChanged(side); });
    }
    connect(&m_qualityCmb, changed, this, [this](int) { onQualityChanged(); });
    connect(&m_layerTempTypeCmb, changed, this, [this](int) { onLayerTempsTypeChanged(); });
    // A list that grows or shrinks resizes its page.
    const std::vector<SliceCfgRow>& rows = sliceCfgRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        QWidget* page = &m_pages[rows[i].page];
        if (rows[i].wgt == CfgWgt::RangeList)
            connect(static_cast<DuvirEangeCfgWgt*>(m_rowWidgets[i]), &DuvirEangeCfgWgt::itemCountChanged, page,
                    [page] { page->adjustSize(); });
    }
    connect(&m_layerLHeights, &SlicePointCfgWgt::itemCountChanged, &m_pages[1], [this] { m_pages[1].adjustSize(); });
    connect(&m_layerPauses, &DuvirEawPointCfgWgt::itemCountChanged, &m_pages[9], [this] { m_pages[9].adjustSize(); });
    connect(combo("layerLHeightsEnable"), changed, this, [this](int) { onLayerHeightModeChanged(); });
    connect(spin("shellCnt"), valueChanged, this, [this](double) { onShellThicknessChanged(); });
    connect(spin("pathWidth"), valueChanged, this, [this](double) { onShellThicknessChanged(); });
    connect(combo("shellPrintOrder"), changed, this, [this](int) { onShellStartPosRule(); });
    connect(combo("shellStartPosMode"), changed, this, [this](int) { onShellStartPosRule(); });
    connect(combo("fillPattern"), changed, this, [this](int) { onFillPatternChanged(); });
    connect(combo("vaseMode"), changed, this, [this](int) { onVaseModeChanged(); });
    connect(&m_supportTypeCmb, changed, this, [this](int) { onSupportTypeChanged(); });
    connect(combo("supportLinePattern"), changed, this, [this](int) { onSupportLinePatternChanged(); });
    connect(&m_modeBtn, &QPushButton::clicked, this, &SliceDlgExpert::setSimpleMode);
    connect(&m_sliceBtn, &QPushButton::clicked, this, &SliceDlgExpert::onSlice);
    connect(&m_saveBtn, &QPushButton::clicked, this, &SliceDlgExpert::onSave);
    connect(&m_defaultBtn, &QPushButton::clicked, this, &SliceDlgExpert::onSetDefault);
    connect(&m_importBtn, &QPushButton::clicked, this, &SliceDlgExpert::onImport);
    connect(&m_exportBtn, &QPushButton::clicked, this, &SliceDlgExpert::onExport);
    connect(&m_removeBtn, &QPushButton::clicked, this, &SliceDlgExpert::onRemove);
    connect(&m_saveAsNewBtn, &QPushButton::clicked, this, &SliceDlgExpert::onSaveAsNew);
    connect(Singleton<GraphMgr>::instance(), &GraphMgr::frameModeChanged, this, &SliceDlgExpert::updateExtruderValid);
    connect(uiState(), &UiStateMgr::machineIdChanged, this, &SliceDlgExpert::onMachineIdChanged);
    connect(uiState(), &UiStateMgr::nozzleSizeChanged, this, &SliceDlgExpert::onNozzleSizeChanged);
}

// Matching uses the exact dynamic class, so a subclass of QCheckBox or a plain QComboBox in
// m_resetOrder gets no connection. Only the project's ComboBox type is connected for combos. Range
// lists and the two point lists report item-count changes instead.
void SliceDlgExpert::connectEventChangeSettings()
{
    for (QWidget* editor : m_resetOrder) {
        // By exact class, as the settings are made.
        if (typeid(*editor) == typeid(QCheckBox))
            connect(static_cast<QCheckBox*>(editor), &QCheckBox::toggled, this, [this](bool) { onSettingChanged(); });
        else if (typeid(*editor) == typeid(ComboBox))
            connect(static_cast<ComboBox*>(editor), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    [this](int) { onSettingChanged(); });
        else if (typeid(*editor) == typeid(QDoubleSpinBox))
            connect(static_cast<QDoubleSpinBox*>(editor), QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                    [this](double) { onSettingChanged(); });
    }
    const std::vector<SliceCfgRow>& rows = sliceCfgRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].wgt == CfgWgt::RangeList)
            connect(static_cast<DuvirEangeCfgWgt*>(m_rowWidgets[i]), &DuvirEangeCfgWgt::itemCountChanged, this,
                    &SliceDlgExpert::onSettingChanged);
    connect(&m_layerLHeights, &SlicePointCfgWgt::itemCountChanged, this, &SliceDlgExpert::onSettingChanged);
    connect(&m_layerPauses, &DuvirEawPointCfgWgt::itemCountChanged, this, &SliceDlgExpert::onSettingChanged);
}

void SliceDlgExpert::onSettingChanged()
{
    // Without a profile in the list there is nowhere to save to.
    m_saveBtn.setEnabled(m_qualityCmb.count() > 0);
}

// The reset button is looked up by editor and updated only when the editor has one.
void SliceDlgExpert::setCfgWgtValid(QWidget* widget, bool valid)
{
    widget->setVisible(valid);
    widget->setEnabled(valid);
    if (QLabel* label = rowLabel(widget))
        label->setVisible(valid);
    const auto button = m_resetBtns.find(widget);
    if (button != m_resetBtns.end())
        button->second->setValid(valid);
}

// The machine combo gets its single item once and is then only renamed. Each flag in the table
// shows or hides all of its keys. The left-side sequential margins also need a dual extruder. The
// row before sequentialPrinting's row holds its section title. All four per-layer temperature
// lists share the extruder maximum as their range.
void SliceDlgExpert::updateMachineDataRelated()
{
    const DatMachine& machine = currentMachine();
    if (m_machineCmb.count() == 0)
        m_machineCmb.insertItem(0, QString());
    m_machineCmb.setItemText(0, machine.shortName);

    const struct {
        bool flag;
        std::vector<const char*> keys;
    } flags[] = {
        {machine.dualExtruder,
         {"extruderTemp1", "retractLen1", "retractInSpeed1", "retractOutSpeed1", "retractOverExtrudeLen1",
          "shellStartPosClosestX1", "shellStartPosClosestY1"}},
        {machine.heatedPlatform, {"platformTemp"}},
        {machine.heatedChamber, {"chamberTemp", "chamberPreheatTime"}},
        {machine.fanControl, {"fanMode0"}},
        {machine.fanSpeedControl, {"fanSpeed0", "fanLayerSpeedsEnable0", "fanLayerSpeeds0"}},
        {machine.separateLeftFan, {"fanMode1", "fanSpeed1", "fanLayerSpeedsEnable1", "fanLayerSpeeds1"}},
        {machine.backFan, {"extraFanMode", "extraFanSpeed"}},
        {machine.retractCrossOutlineOption, {"retractCrossOutlineOnly"}},
    };
    for (const auto& f : flags)
        for (const char* key : f.keys)
            setCfgWgtValid(entryWidget(key), f.flag);
    m_coolingSpacer.setVisible(machine.fanSpeedControl);

    spin("extruderTemp0")->setRange(0, machine.maxExtruderTemp);
    spin("extruderTemp1")->setRange(0, machine.maxExtruderTemp);
    for (const char* key : {"layerExtruderTemps0", "layerExtruderTemps1", "layerPlatTemps", "layerChamberTemps"})
        static_cast<DuvirEangeCfgWgt*>(entryWidget(key))->setValueRange(0, machine.maxExtruderTemp);
    spin("platformTemp")->setRange(0, machine.maxPlatformTemp);
    spin("baseSpeed")->setRange(5, machine.maxPrintSpeed);
    spin("travelSpeed")->setRange(5, machine.maxTravelSpeed);

    // Sequential printing: the machine's clearances, shown only.
    const bool sequential = machine.sequentialPrint;
    const bool margins[5] = {sequential, sequential, sequential && machine.dualExtruder,
                             sequential && machine.dualExtruder, sequential};
    const float values[5] = {machine.rightMarginX, machine.rightMarginY, machine.leftMarginX, machine.leftMarginY,
                             machine.gantryHeight};
    m_rowLabels[size_t(m_keyRows.at("sequentialPrinting")) - 1]->setVisible(sequential);  // its title
    for (int i = 0; i < 5; ++i) {
        m_margins[i].setVisible(margins[i]);
        rowLabel(&m_margins[i])->setVisible(margins[i]);
        m_margins[i].setValue(double(values[i]));
    }

    updateNozzleSizeCmb();
    updateExtruderValid();
    updateLayerTempType();
    updatePauseAtLayer();
    translateMachineRelated();
}

// The ceiling is never below 0.4, so a 0.25 nozzle still allows 0.4 while a 0.6 nozzle allows 0.6.
void SliceDlgExpert::updateNozzleSizeRelated()
{
    const double top = std::max(0.4, double(uiState()->nozzleSize()));
    spin("layerHeight")->setRange(0.01, top);
    spin("firstLayerHeight")->setRange(0.01, top);
    spin("raftBottomHeight")->setRange(0.2, top);
    spin("raftMiddleHeight")->setRange(0.1, top);
    spin("raftTopHeight")->setRange(0.05, top);
}

// The item data are indices into onLayerTempsTypeChanged's key table. 1 is left out on
// single-extruder machines, and 3 is added with a heated chamber. The blocker stops the handler
// from firing on every clear and insert, so it runs exactly once afterwards.
void SliceDlgExpert::updateLayerTempType()
{
    const DatMachine& machine = currentMachine();
    std::vector<int> data = machine.dualExtruder ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 2};
    if (machine.heatedChamber)
        data.push_back(3);
    {
        const QSignalBlocker block(&m_layerTempTypeCmb);
        m_layerTempTypeCmb.clear();
        for (int i = 0; i < int(data.size()); ++i)
            m_layerTempTypeCmb.insertItem(i, QString(), QVariant(data[size_t(i)]));
        m_layerTempTypeCmb.setCurrentIndex(0);
    }
    onLayerTempsTypeChanged();
}

// The row before the list's row is its section title, so both the title and the row label are
// toggled.
void SliceDlgExpert::updatePauseAtLayer()
{
    const bool pause = currentMachine().pauseAtLayers;
    const int row = m_keyRows.at("layerPauses");
    m_rowLabels[size_t(row) - 1]->setVisible(pause);  // "Pause At Layers"
    m_rowLabels[size_t(row)]->setVisible(pause);
    m_layerPauses.setVisible(pause);
}

// Also connected to frameModeChanged, so entering or leaving ditto print refreshes these rows.
void SliceDlgExpert::updateExtruderValid()
{
    const bool valid = currentMachine().dualExtruder && !Singleton<SliceStateDlgAid>::instance()->isDittoPrint();
    for (const char* key : {"supportExtruderType", "raftExtruderType", "brimExtruderType"})
        setCfgWgtValid(entryWidget(key), valid);
}

// updateProfileBtns runs last and may disable Default again when the quality list is empty.
void SliceDlgExpert::updateSolutionRelated()
{
    updateMaterialsFilamentSizes();
    updateQualityCmb();
    const bool custom = currentMaterial(0) == -2;
    m_defaultBtn.setEnabled(!custom);
    m_removeBtn.setEnabled(custom);
    updateProfileBtns();
}

// Updates run before loadConfig so the loaded values meet the new ranges and lists.
void SliceDlgExpert::onMachineIdChanged()
{
    updateMachineDataRelated();
    updateSolutionRelated();
    loadConfig();
}

void SliceDlgExpert::onNozzleSizeChanged()
{
    updateNozzleSizeRelated();
    updateSolutionRelated();
    loadConfig();
}

// A custom right or left material (-2) enables Remove and disables Default, whichever side
// changed.
void SliceDlgExpert::onMaterialChanged(int side)
{
    const int material = currentMaterial(side);
    m_defaultBtn.setEnabled(material != -2);
    m_removeBtn.setEnabled(material == -2);
    updateFilamentSizeCmb(&m_filamentCmb[side], material);
    setMaterialFilamentSizeValid(side);
    updateQualityCmb();
}

void SliceDlgExpert::onFilamentChanged(int side)
{
    setMaterialFilamentSizeValid(side);
    updateQualityCmb();
}

// With no profiles, Slice, Save and Default are all disabled. Otherwise Default depends only on
// the right material not being custom.
void SliceDlgExpert::updateProfileBtns()
{
    const bool any = m_qualityCmb.count() > 0;
    m_sliceBtn.setEnabled(any);
    if (!any) {
        m_saveBtn.setEnabled(false);
        m_defaultBtn.setEnabled(false);
    } else {
        m_defaultBtn.setEnabled(currentMaterial(0) != -2);
    }
}

// With an empty combo, currentData is invalid and toInt gives 0, so the right extruder's list
// shows.
void SliceDlgExpert::onLayerTempsTypeChanged()
{
    const int selected = m_layerTempTypeCmb.currentData(Qt::UserRole).toInt();
    const char* keys[4] = {"layerExtruderTemps0", "layerExtruderTemps1", "layerPlatTemps", "layerChamberTemps"};
    for (int i = 0; i < 4; ++i)
        setCfgWgtValid(entryWidget(keys[i]), i == selected);
    m_pages[0].adjustSize();
}

void SliceDlgExpert::onLayerHeightModeChanged()
{
    setCfgWgtValid(&m_layerLHeights, combo("layerLHeightsEnable")->currentData(Qt::UserRole).toBool());
    m_pages[1].adjustSize();
}

// The start angle applies to patterns 0 and 2, and the cross angle to pattern 0 only.
void SliceDlgExpert::onFillPatternChanged()
{
    const int pattern = comboInt("fillPattern");
    setCfgWgtValid(entryWidget("fillStartAngle"), pattern == 0 || pattern == 2);
    setCfgWgtValid(entryWidget("fillCrossAngle"), pattern == 0);
    m_pages[3].adjustSize();
}

// The option shows only for print order 2, which convertProfile sends as PlanSeam, combined with a
// start mode other than 0.
void SliceDlgExpert::onShellStartPosRule()
{
    setCfgWgtValid(entryWidget("shellAlterableStartPos"),
                   comboInt("shellPrintOrder") == 2 && comboInt("shellStartPosMode") != 0);
}

void SliceDlgExpert::onShellThicknessChanged()
{
    // For example, 3 shells of 0.4 width show 1.2.
    m_shellThickness.setValue(spin("shellCnt")->value() * spin("pathWidth")->value());
}

void SliceDlgExpert::onSupportTypeChanged()
{
    // Support type 1 is line support; any other value shows the tree rows.
    const bool line = m_supportTypeCmb.currentData(Qt::UserRole).toInt() == 1;
    for (const char* key : {"supportLineSpeedRatio", "supportLineSpaceXy", "supportLineSpaceZ", "supportLineSpaceRaft",
                            "supportLinePattern", "supportLineThickness", "supportLineTopSolidCnt",
                            "supportLinePathAngle", "supportLineTopSolidDensity", "supportLineHorzExpansion",
                            "supportLineWithOutline"})
        setCfgWgtValid(entryWidget(key), line);
    for (const char* key : {"supportTreeSpeedRatio", "supportTreeSpaceXy", "supportTreeShellCnt", "supportTreeAutoZHop"})
        setCfgWgtValid(entryWidget(key), !line);
    // Reapplied here because the pattern rows also depend on the support type.
    onSupportLinePatternChanged();
}

void SliceDlgExpert::onSupportLinePatternChanged()
{
    const bool line = m_supportTypeCmb.currentData(Qt::UserRole).toInt() == 1;
    const int shape = comboInt("supportLinePattern");
    setCfgWgtValid(entryWidget("supportLinePathDensity"), line && shape == 1);
    setCfgWgtValid(entryWidget("supportLinePathSpace"), line && shape == 0);
    m_pages[4].adjustSize();
}

// Vase mode forces zero top layers. Leaving it restores m_topSolidCnt, unless that is 0, in which
// case the current value is kept.
void SliceDlgExpert::onVaseModeChanged()
{
    QDoubleSpinBox* top = spin("fillTopSolidCnt");
    if (combo("vaseMode")->currentData(Qt::UserRole).toBool())
        top->setValue(0);
    else if (m_topSolidCnt != 0)
        top->setValue(m_topSolidCnt);
}

// The dialog closes only when doSlice reports success; on failure it stays open with the same
// settings.
void SliceDlgExpert::onSlice()
{
    if (m_qualityCmb.count() == 0)
        return;
    SliceProfile profile;
    getSliceProfile(profile);
    if (doSlice(profile))
        accept();
}

// The pages are resized first so their widths are current before being equalised. The stack's
// extra 80 matches its 40-pixel left and right padding.
void SliceDlgExpert::adjustWgtsSize()
{
    for (QWidget& page : m_pages)
        page.adjustSize();
    setEqualWidth(&m_pages[0], &m_pages[1], &m_pages[2], &m_pages[3], &m_pages[4], &m_pages[5], &m_pages[6],
                  &m_pages[7], &m_pages[8], &m_pages[9], static_cast<QWidget*>(nullptr));
    for (int page = 0; page < kPageCount; ++page)
        m_scrollAreas[page].setFixedWidth(m_pages[page].width() + 12);
    m_stack.setFixedWidth(m_scrollAreas[0].width() + 80);
    adjustSize();
}

void SliceDlgExpert::showEvent(QShowEvent* event)
{
    adjustWgtsSize();
    SliceDlgBase::showEvent(event);
}

// Retranslates before the base sees the event.
void SliceDlgExpert::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    SliceDlgBase::changeEvent(event);
}

// -2 marks a custom material.
int SliceDlgExpert::currentMaterial(int side) const
{
    return m_materialCmb[side].currentData(Qt::UserRole).toInt();
}

float SliceDlgExpert::currentDiameter(int side) const
{
    return m_filamentCmb[side].currentData(Qt::UserRole).toFloat();
}

QString SliceDlgExpert::currentQualityName() const
{
    return m_qualityCmb.currentData(Qt::UserRole).toString();
}
