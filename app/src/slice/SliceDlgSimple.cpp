/*
 * Builds the simple slicing dialog: rows for machine, nozzle, two materials with filament sizes,
 * the supports extruder and up to three quality tabs, followed by the mode, cancel and slice
 * buttons. A change of machine or nozzle in the UI state rebuilds the material lists and the
 * quality tabs, then reloads the saved choice. A material or filament change rebuilds only the
 * tabs. The tabs come from getCurrentDatNameProfiles, and each tab's data holds the profile name
 * that loadConfig matches and saveConfig stores. Slicing copies the chosen tab's profile and adds
 * the supports extruder; the choice is saved per machine and nozzle size only once doSlice
 * succeeds.
 */
#include "slice/SliceDlgSimple.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/WidgetUtils.h"
#include "slice/SliceStateDlgAid.h"

namespace {

QString pageLine(TextId caption, float value, const QString& unit)
{
    return QStringLiteral("<p style='line-height:24px'>%1 : %2%3</p>")
        .arg(TextMgr::text(caption), QString::number(value, 'g'), unit);
}

}  // namespace

SliceDlgSimple::SliceDlgSimple(QWidget* parent) : SliceDlgBase(parent, false)
{
    // Order matters here. initialize creates the support items that translate names, setupLayout
    // places widgets that already exist, and onMachineIdChanged fills the machine and nozzle
    // combos before the saved config is applied.
    initialize();
    translate();
    setupLayout();
    connectEvent();
    onMachineIdChanged();
    updateMaterialsFilamentSizes();
    updateQualityTab();
    loadConfig();
}

void SliceDlgSimple::initialize()
{
    for (QLabel& page : m_pageLbl)
        page.setStyleSheet(QStringLiteral("padding:12px 14px 12px 14px;"));
    m_qualityLbl.setMinimumHeight(32);
    m_machineCmb.setMinimumWidth(320);
    m_nozzleCmb.setMinimumWidth(320);
    // Item data 0, 1 and 2 is the value getProfile puts in supportExtruderType and saveConfig
    // stores. translate names these items automatch, right and left, in that order.
    for (int data = 0; data < 3; ++data)
        m_supportCmb.insertItem(data, QString(), QVariant(data));
    m_qualityTab.setUsesScrollButtons(true);
    // The filter lets eventFilter spread the tab widths again each time the tab widget is resized.
    m_qualityTab.installEventFilter(this);
}

void SliceDlgSimple::translate()
{
    SliceDlgBase::translate();
    m_supportLbl.setText(TextMgr::text(Tx208_SupportsExtruder));
    m_supportCmb.setItemText(0, TextMgr::text(Tx242_Automatch));
    m_supportCmb.setItemText(1, TextMgr::text(Tx211_RightExtruder));
    m_supportCmb.setItemText(2, TextMgr::text(Tx212_LeftExtruder));
    m_qualityLbl.setText(TextMgr::text(Tx217_SliceProfile));
    m_modeBtn.setText(TextMgr::text(Tx480_ExpertMode) + QStringLiteral(" >"));
    // updateQualityTab clears and re-adds the tabs, which would lose the selection, so the current
    // index is kept and then restored.
    if (m_qualityTab.count() > 0) {
        const int current = m_qualityTab.currentIndex();
        updateQualityTab();
        m_qualityTab.setCurrentIndex(current);
    }
}

void SliceDlgSimple::setupLayout()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    // Column 1 is an empty 14px gap between labels and inputs. Inputs span columns 2 and 3, with
    // each material beside its filament size.
    grid->setColumnMinimumWidth(1, 14);
    grid->addWidget(&m_machineLbl, 0, 0);
    grid->addWidget(&m_machineCmb, 0, 2, 1, 2);
    grid->addWidget(&m_nozzleLbl, 1, 0);
    grid->addWidget(&m_nozzleCmb, 1, 2, 1, 2);
    grid->addWidget(&m_materialLbl0, 2, 0);
    grid->addWidget(&m_materialCmb[0], 2, 2);
    grid->addWidget(&m_filamentCmb[0], 2, 3);
    grid->addWidget(&m_materialLbl1, 3, 0);
    grid->addWidget(&m_materialCmb[1], 3, 2);
    grid->addWidget(&m_filamentCmb[1], 3, 3);
    grid->addWidget(&m_supportLbl, 4, 0);
    grid->addWidget(&m_supportCmb, 4, 2, 1, 2);
    grid->addWidget(&m_qualityLbl, 5, 0, Qt::AlignTop);
    grid->addWidget(&m_qualityTab, 5, 2, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(&m_modeBtn);
    buttons->addStretch();
    buttons->addWidget(&m_cancelBtn);
    buttons->addWidget(&m_sliceBtn);

    // Constructing with this makes the vertical layout the dialog's top layout, and the grid and
    // button layouts are added beneath it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 32, 40, 32);
    layout->setSpacing(32);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void SliceDlgSimple::connectEvent()
{
    // QOverload picks the int version of currentIndexChanged, which older Qt overloads.
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(&m_materialCmb[0], changed, this, &SliceDlgSimple::onMaterialChanged);
    connect(&m_materialCmb[1], changed, this, &SliceDlgSimple::onMaterialChanged);
    connect(&m_filamentCmb[0], changed, this, &SliceDlgSimple::onFilamentChanged);
    connect(&m_filamentCmb[1], changed, this, &SliceDlgSimple::onFilamentChanged);
    connect(&m_sliceBtn, &QPushButton::clicked, this, &SliceDlgSimple::onSlice);
    connect(&m_modeBtn, &QPushButton::clicked, this, &SliceDlgSimple::setExpertMode);
    // A frame mode change can switch ditto print on or off, and ditto print decides whether the
    // supports row is visible.
    connect(Singleton<GraphMgr>::instance(), &GraphMgr::frameModeChanged, this,
            &SliceDlgSimple::updateExtruderVisible);
    connect(uiState(), &UiStateMgr::machineIdChanged, this, &SliceDlgSimple::onMachineIdChanged);
    connect(uiState(), &UiStateMgr::nozzleSizeChanged, this, &SliceDlgSimple::onNozzleSizeChanged);
}

void SliceDlgSimple::onMachineIdChanged()
{
    // The machine combo only shows the current machine's short name; the machine is not chosen
    // here.
    m_machineCmb.clear();
    m_machineCmb.insertItem(0, uiState()->machine()->shortName);
    updateNozzleSizeCmb();
    updateExtruderVisible();
    updateMaterialsFilamentSizes();
    updateQualityTab();
    loadConfig();
}

void SliceDlgSimple::onNozzleSizeChanged()
{
    updateMaterialsFilamentSizes();
    updateQualityTab();
    loadConfig();
}

void SliceDlgSimple::onMaterialChanged()
{
    // Both material combos share this slot; any sender other than the first combo counts as side
    // 1. The filament list is rebuilt for the new material id before the pair is checked.
    const int side = sender() == &m_materialCmb[0] ? 0 : 1;
    updateFilamentSizeCmb(&m_filamentCmb[side], m_materialCmb[side].currentData(Qt::UserRole).toInt());
    setMaterialFilamentSizeValid(side);
    updateQualityTab();
}

void SliceDlgSimple::onFilamentChanged()
{
    setMaterialFilamentSizeValid(sender() == &m_filamentCmb[0] ? 0 : 1);
    updateQualityTab();
}

void SliceDlgSimple::updateExtruderVisible()
{
    // The supports extruder choice shows only on a dual extruder machine that is not in ditto
    // print.
    const bool shown = uiState()->machine()->dualExtruder && !Singleton<SliceStateDlgAid>::instance()->isDittoPrint();
    m_supportLbl.setVisible(shown);
    m_supportCmb.setVisible(shown);
}

void SliceDlgSimple::updateQualityTab()
{
    std::vector<std::pair<const QString*, const SliceProfile*>> list;
    getCurrentDatNameProfiles(list);
    m_qualityTab.clear();
    // At most three profiles are shown, one per page label; any further entries are ignored.
    for (int i = 0; i < 3 && i < int(list.size()); ++i) {
        const QString& name = *list[size_t(i)].first;
        const SliceProfile& profile = *list[size_t(i)].second;
        const int tab = m_qualityTab.addTab(&m_pageLbl[i], translateDataName("quality", name));
        // The tab data keeps the untranslated name, so loadConfig and saveConfig match profiles in
        // any language. Fill density is stored as a fraction, so 0.2 shows as 20.
        m_qualityTab.tabBar()->setTabData(tab, name);
        m_pageLbl[i].setText(pageLine(Tx221_LayerHeight, profile.layerHeight, QStringLiteral("mm")) +
                             pageLine(Tx228_FillDensity, profile.fillDensity * 100, QStringLiteral("%")) +
                             pageLine(Tx236_PrintSpeed, profile.baseSpeed, QStringLiteral("mm/s")) +
                             pageLine(Tx320_ShellCount, profile.shellCnt, QString()));
    }
    // Without a standard profile for the choice there is nothing to slice.
    m_sliceBtn.setEnabled(m_qualityTab.count() > 0);
    m_qualityTab.adjustSize();
}

bool SliceDlgSimple::eventFilter(QObject* watched, QEvent* event)
{
    // With no tab the width rule has nothing to share out: the style stays.
    if (watched == &m_qualityTab && event->type() == QEvent::Resize && m_qualityTab.count() > 0)
        m_qualityTab.setStyleSheet(QStringLiteral("QTabBar::tab{padding:0px; width:%1px;}")
                                       .arg((m_qualityTab.width() - 8) / m_qualityTab.count()));
    return SliceDlgBase::eventFilter(watched, event);
}

void SliceDlgSimple::changeEvent(QEvent* event)
{
    // On a language change, texts are re-read before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        translate();
    SliceDlgBase::changeEvent(event);
}

void SliceDlgSimple::getProfile(SliceProfile& profile)
{
    std::vector<std::pair<const QString*, const SliceProfile*>> list;
    getCurrentDatNameProfiles(list);
    const int index = m_qualityTab.currentIndex();
    // With no current tab, or an index past the list, the profile keeps what the caller passed in.
    // The supports extruder and the mixed swap apply either way.
    if (index >= 0 && index < int(list.size()))
        profile = *list[size_t(index)].second;
    profile.supportExtruderType = m_supportCmb.currentData(Qt::UserRole).toInt();
    swapMixedRelatedValue(profile);
}

void SliceDlgSimple::onSlice()
{
    // No standard profile, nothing to slice (the button is disabled then).
    if (m_qualityTab.count() == 0)
        return;
    SliceProfile profile;
    getProfile(profile);
    // A failed slice leaves the dialog open and the saved choice unchanged.
    if (!doSlice(profile))
        return;
    saveConfig();
    accept();
}

void SliceDlgSimple::loadConfig()
{
    const CfgSliceSimple& cfg = ConfigMgr::cfgSliceSimple(uiState()->machineId(), uiState()->nozzleSize());
    WidgetUtils::setCmbCurrentData(m_nozzleCmb, QVariant(uiState()->nozzleSize()));
    WidgetUtils::setCmbCurrentData(m_materialCmb[0], QVariant(cfg.material0));
    WidgetUtils::setCmbCurrentData(m_materialCmb[1], QVariant(cfg.material1));
    WidgetUtils::setCmbCurrentData(m_filamentCmb[0], QVariant(cfg.filamentSize0));
    WidgetUtils::setCmbCurrentData(m_filamentCmb[1], QVariant(cfg.filamentSize1));
    WidgetUtils::setCmbCurrentData(m_supportCmb, QVariant(cfg.supportExtruder));
    QTabBar* bar = m_qualityTab.tabBar();
    // If no tab carries the saved quality name, the tab that updateQualityTab left current stays
    // selected.
    for (int i = 0; i < m_qualityTab.count(); ++i) {
        if (bar->tabData(i).toString() == cfg.qualityName) {
            m_qualityTab.setCurrentIndex(i);
            break;
        }
    }
}

void SliceDlgSimple::saveConfig()
{
    const int machineId = uiState()->machineId();
    const float nozzle = uiState()->nozzleSize();
    // cfg is a non-const reference from ConfigMgr, so the assignments below change the stored
    // entry in place before it is synced for the same machine and nozzle.
    CfgSliceSimple& cfg = ConfigMgr::cfgSliceSimple(machineId, nozzle);
    cfg.material0 = m_materialCmb[0].currentData(Qt::UserRole).toInt();
    cfg.material1 = m_materialCmb[1].currentData(Qt::UserRole).toInt();
    cfg.filamentSize0 = m_filamentCmb[0].currentData(Qt::UserRole).toFloat();
    cfg.filamentSize1 = m_filamentCmb[1].currentData(Qt::UserRole).toFloat();
    cfg.supportExtruder = m_supportCmb.currentData(Qt::UserRole).toInt();
    // With no tabs, currentIndex is -1 and tabData gives an empty name.
    cfg.qualityName = m_qualityTab.tabBar()->tabData(m_qualityTab.currentIndex()).toString();
    ConfigMgr::syncSliceSimple(machineId, nozzle);
}
