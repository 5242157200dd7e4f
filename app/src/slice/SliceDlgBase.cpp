/*
 * Shared logic of the slice dialogs: it fills the nozzle, material and filament rows from the
 * current machine's solution tables, which are keyed by nozzle size. It keeps the two extruder
 * sides consistent and collects the matching profiles. Material id -2 marks the custom-material
 * entry, which draws on CustomProfileMgr instead of DataMgr. The rows depend on each other in
 * order: nozzle, then materials, then filament sizes, each read back from the combo above it.
 * doSlice runs a chain of confirmations that may change the profile and the scene, then builds the
 * engine profile and hands it to SliceDlgAid.
 */
#include "slice/SliceDlgBase.h"

#include <QMessageBox>
#include <QVector3D>

#include <cmath>
#include <exception>

#include "EngineSliceProfile.h"
#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/MainWndAid.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/CustomProfileMgr.h"
#include "back/profile/DataMgr.h"
#include "kit/MsgBox.h"
#include "kit/StyleSheetMgr.h"
#include "kit/WidgetUtils.h"
#include "slice/SliceDlgAid.h"
#include "slice/SliceStateDlgAid.h"

namespace {

SliceStateDlgAid* stateAid()
{
    return Singleton<SliceStateDlgAid>::instance();
}

// An empty combo has no current data, which converts to 0.
int itemInt(const QComboBox& combo)
{
    return combo.currentData(Qt::UserRole).toInt();
}

float itemFloat(const QComboBox& combo)
{
    return combo.currentData(Qt::UserRole).toFloat();
}

// Up to six significant digits, so 0.4f shows as "0.4" rather than its full binary value.
QString general6(float value)
{
    return QString::number(value, 'g', 6);
}

}  // namespace

// Only styling and the nozzle signal are set here; texts come from translate and combo contents
// from the update methods.
SliceDlgBase::SliceDlgBase(QWidget* parent, bool customMaterial)
    : QDialog(parent, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_customMaterial(customMaterial)
{
    initialize();
    connectEvent();
}

SliceDlgBase::~SliceDlgBase() = default;

void SliceDlgBase::initialize()
{
    m_modeBtn.setStyleSheet(QStringLiteral(
        ".QPushButton {color: #9ca1b1; border: 1px solid #9ca1b1; background: #fafafa;}"
        ".QPushButton:hover {color: #51e6ba; border: 1px solid #51e6ba;}"
        ".QPushButton:pressed {color: #0cd89c; border: 1px solid #51e6ba;}"
        ".QPushButton:disabled {color: #d9dbde; border: 1px solid #51e6ba;}"));
    m_sliceBtn.setStyleSheet(StyleSheetMgr::buttonColor1());
    // The machine row is shown but cannot be changed from this dialog.
    m_machineCmb.setEnabled(false);
    // Side 1 is set up even on single-extruder machines, because there it is only hidden, not
    // removed.
    for (int side = 0; side < 2; ++side) {
        m_materialCmb[side].setSizeAdjustPolicy(QComboBox::AdjustToContents);
        m_filamentCmb[side].setMinimumWidth(100);
    }
}

void SliceDlgBase::connectEvent()
{
    connect(&m_nozzleCmb, QOverload<int>::of(&QComboBox::currentIndexChanged), &m_nozzleCmb,
            [this](int) { uiState()->setNozzleSize(itemFloat(m_nozzleCmb), this); });
    connect(&m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Material entries are re-translated by the id in their item data, so translation can run after
// the combos are filled; only the visible sides are walked.
void SliceDlgBase::translate()
{
    setWindowTitle(TextMgr::text(Tx216_Slice));
    m_machineLbl.setText(TextMgr::text(Tx203_MachineType));
    m_nozzleLbl.setText(TextMgr::text(Tx70_NozzleSize));
    const bool dual = currentMachine().dualExtruder;
    m_materialLbl0.setText(TextMgr::text(dual ? Tx205_MaterialRight : Tx204_MaterialType));
    m_materialLbl1.setText(TextMgr::text(Tx206_MaterialLeft));
    m_cancelBtn.setText(TextMgr::text(Tx137_Cancel));
    m_sliceBtn.setText(TextMgr::text(Tx216_Slice));
    for (int side = 0; side < (dual ? 2 : 1); ++side) {
        ComboBox& combo = m_materialCmb[side];
        for (int i = 0; i < combo.count(); ++i) {
            const int id = combo.itemData(i, Qt::UserRole).toInt();
            if (id == -2) {
                combo.setItemText(i, QStringLiteral("[%1]").arg(TextMgr::text(Tx556_CustomMaterial)));
                continue;
            }
            try {
                combo.setItemText(i, translateDataName("material", DataMgr::material(id).name));
            } catch (const std::exception&) {
                // An id the table lacks keeps its text.
            }
        }
    }
}

// The widgets are members of this object; if a subclass's widget tree still owned them, deleting
// that tree would delete them a second time.
void SliceDlgBase::clearWidgetsParent()
{
    QWidget* widgets[] = {&m_machineLbl,     &m_machineCmb,     &m_nozzleLbl,      &m_nozzleCmb,     &m_materialLbl0,
                          &m_materialLbl1,   &m_materialCmb[0], &m_materialCmb[1], &m_filamentCmb[0], &m_filamentCmb[1],
                          &m_modeBtn,        &m_cancelBtn,      &m_sliceBtn};
    for (QWidget* w : widgets)
        w->setParent(nullptr);
}

void SliceDlgBase::updateNozzleSizeCmb()
{
    // Without the blocker, clearing and refilling would emit currentIndexChanged and overwrite the
    // nozzle size stored in the UI state.
    const QSignalBlocker block(&m_nozzleCmb);
    m_nozzleCmb.clear();
    for (float size : currentMachine().nozzleSizes)
        m_nozzleCmb.addItem(QStringLiteral("%1 mm").arg(general6(size)), QVariant(size));
}

void SliceDlgBase::updateMaterialCmb(QComboBox* combo)
{
    const QSignalBlocker block(combo);
    combo->clear();
    const DatMachine& machine = currentMachine();
    const float nozzle = uiState()->nozzleSize();
    // The lookup uses the exact float nozzle size stored in the UI state, which is the same value
    // the nozzle combo put there.
    const auto solution = machine.solutions.find(nozzle);
    // A nozzle without standard profiles offers no material (and nothing to slice).
    if (solution == machine.solutions.end())
        return;
    for (const DatSolutionMaterial& entry : solution->second.materials) {
        QString name;
        // A material id missing from the data tables is left out, not shown with a blank name.
        try {
            name = translateDataName("material", DataMgr::material(entry.materialId).name);
        } catch (const std::exception&) {
            continue;
        }
        combo->addItem(name, QVariant(entry.materialId));
    }
    // The custom entry appears only when the dialog allows it and custom profiles exist for this
    // machine and nozzle.
    if (m_customMaterial && !CustomProfileMgr::profileMap(machine.id, nozzle).empty())
        combo->addItem(QStringLiteral("[%1]").arg(TextMgr::text(Tx556_CustomMaterial)), QVariant(-2));
}

void SliceDlgBase::updateFilamentSizeCmb(QComboBox* combo, int materialId)
{
    const QSignalBlocker block(combo);
    combo->clear();
    const DatMachine& machine = currentMachine();
    std::vector<float> sizes;
    // The custom entry offers all of the machine's filament sizes; a standard material offers the
    // sizes of every solution entry with that id, appended in table order.
    if (materialId == -2) {
        sizes = machine.filamentSizes;
    } else {
        const auto solution = machine.solutions.find(uiState()->nozzleSize());
        if (solution == machine.solutions.end())
            return;
        for (const DatSolutionMaterial& entry : solution->second.materials)
            if (entry.materialId == materialId)
                sizes.insert(sizes.end(), entry.filamentSizes.begin(), entry.filamentSizes.end());
    }
    for (float size : sizes)
        combo->addItem(QStringLiteral("%1mm").arg(general6(size)), QVariant(size));
}

// Materials are refilled before filament sizes because each filament row reads the id just
// selected in its material row.
void SliceDlgBase::updateMaterialsFilamentSizes()
{
    const bool dual = currentMachine().dualExtruder;
    m_materialLbl0.setText(TextMgr::text(dual ? Tx205_MaterialRight : Tx204_MaterialType));
    updateMaterialCmb(&m_materialCmb[0]);
    if (dual)
        updateMaterialCmb(&m_materialCmb[1]);
    updateFilamentSizeCmb(&m_filamentCmb[0], itemInt(m_materialCmb[0]));
    if (dual)
        updateFilamentSizeCmb(&m_filamentCmb[1], itemInt(m_materialCmb[1]));
    m_materialLbl1.setVisible(dual);
    for (QWidget* w : {static_cast<QWidget*>(&m_materialCmb[1]), static_cast<QWidget*>(&m_filamentCmb[1])}) {
        w->setVisible(dual);
        w->setEnabled(dual);
    }
}

// After side changes, moves the other side to a partner the tables allow with it. Custom material
// on one side forces custom on the other. Example: right PLA 1.75 with left ABS 2.85; if the
// mixable list is [(PLA, 1.75), (PVA, 1.75)], the left side becomes PLA 1.75, the first pair.
void SliceDlgBase::setMaterialFilamentSizeValid(int side)
{
    if (!currentMachine().dualExtruder)
        return;
    const int other = 1 - side;
    const int material = itemInt(m_materialCmb[side]);
    if (material == -2) {
        WidgetUtils::setCmbCurrentData(m_materialCmb[other], QVariant(-2));
        return;
    }
    const float diameter = itemFloat(m_filamentCmb[side]);
    const int otherMaterial = itemInt(m_materialCmb[other]);
    const float otherDiameter = itemFloat(m_filamentCmb[other]);
    std::vector<std::pair<int, float>> pairs;
    try {
        pairs = DataMgr::getMixableMaterialFilamentSizes(uiState()->machineId(), uiState()->nozzleSize(), material,
                                                         diameter);
    } catch (const std::exception&) {
        return;
    }
    // A choice without a partner in the tables leaves the other side alone.
    if (pairs.empty())
        return;
    for (const auto& pair : pairs)
        if (pair.first == otherMaterial && pair.second == otherDiameter)
            return;
    WidgetUtils::setCmbCurrentData(m_materialCmb[other], QVariant(pairs.front().first));
    WidgetUtils::setCmbCurrentData(m_filamentCmb[other], QVariant(pairs.front().second));
}

// The pointers refer into the tables of DataMgr or CustomProfileMgr, not into copies. Entries are
// appended to list; on a lookup failure the whole list is cleared.
void SliceDlgBase::getCurrentDatNameProfiles(std::vector<std::pair<const QString*, const SliceProfile*>>& list)
{
    const int machineId = uiState()->machineId();
    const float nozzle = uiState()->nozzleSize();
    const int material0 = itemInt(m_materialCmb[0]);
    const int material1 = itemInt(m_materialCmb[1]);
    // DataMgr throws for a choice its tables lack; such a choice has no profile.
    try {
        if (material0 == -2) {
            for (const auto& entry : CustomProfileMgr::profileMap(machineId, nozzle))
                list.emplace_back(&entry.first, &entry.second);
            return;
        }
        const float diameter0 = itemFloat(m_filamentCmb[0]);
        const float diameter1 = itemFloat(m_filamentCmb[1]);
        const NamedProfiles* profiles = nullptr;
        // The same material and diameter on both sides is looked up as a single-material profile.
        if (!currentMachine().dualExtruder || (material0 == material1 && diameter0 == diameter1)) {
            profiles = &DataMgr::getDatProfile(machineId, nozzle, material0, diameter0).profiles;
        } else {
            const int materials[2] = {material0, material1};
            const float diameters[2] = {diameter0, diameter1};
            profiles = &DataMgr::getDatProfile2(machineId, nozzle, materials, diameters).profiles;
        }
        for (const auto& entry : *profiles)
            list.emplace_back(&entry.first, &entry.second);
    } catch (const std::exception&) {
        list.clear();
    }
}

// A mixed-material group may store its two materials in the reverse order from the dialog's sides.
// Example: right PLA and left PVA, group stored as (PVA, PLA); the per-extruder values are then
// swapped so index 0 describes the right extruder again.
void SliceDlgBase::swapMixedRelatedValue(SliceProfile& profile)
{
    if (!currentMachine().dualExtruder)
        return;
    const int material0 = itemInt(m_materialCmb[0]);
    const int material1 = itemInt(m_materialCmb[1]);
    const float diameter0 = itemFloat(m_filamentCmb[0]);
    const float diameter1 = itemFloat(m_filamentCmb[1]);
    if (material0 == -2 || (material0 == material1 && diameter0 == diameter1))
        return;
    const int materials[2] = {material0, material1};
    const float diameters[2] = {diameter0, diameter1};
    try {
        const DatProfile2& group =
            DataMgr::getDatProfile2(uiState()->machineId(), uiState()->nozzleSize(), materials, diameters);
        if (group.materialIds[0] == material0 && group.filamentSizes[0] == diameter0)
            return;
    } catch (const std::exception&) {
        return;
    }
    std::swap(profile.extruderTemp0, profile.extruderTemp1);
    std::swap(profile.layerExtruderTemps0, profile.layerExtruderTemps1);
    std::swap(profile.retractLen0, profile.retractLen1);
    std::swap(profile.retractInSpeed0, profile.retractInSpeed1);
    std::swap(profile.retractOutSpeed0, profile.retractOutSpeed1);
    std::swap(profile.retractOverExtrudeLen0, profile.retractOverExtrudeLen1);
    std::swap(profile.fanMode0, profile.fanMode1);
    std::swap(profile.fanSpeed0, profile.fanSpeed1);
    std::swap(profile.fanLayerSpeedsEnable0, profile.fanLayerSpeedsEnable1);
    std::swap(profile.fanLayerSpeeds0, profile.fanLayerSpeeds1);
    std::swap(profile.voltageE0, profile.voltageE1);
}

// ---- the slice action -------------------------------------------------------

bool SliceDlgBase::doSlice(SliceProfile& profile)
{
    // Order matters: the confirmations may change the profile and the models before anything is
    // converted, and conversion runs base, material, prime tower and then the profile values. Any
    // refusal stops with false.
    SliceStateDlgAid* aid = stateAid();
    if (!aid->confirmPrintRangeRaw(this, profile))
        return false;
    std::vector<std::shared_ptr<graph::Model>> models;
    graphMgr()->getModelList(models);
    if (!confirmAndAdjustProfile(profile, models))
        return false;
    engine::SliceProfile engineProfile;
    if (!getBaseProfile(engineProfile)) {
        // The dialog is closed before the error is shown, so the error appears over the main
        // window.
        reject();
        MsgBox::critical(Singleton<MainWndAid>::instance()->mainWnd(), TextMgr::text(Tx35_Warning),
                         TextMgr::text(Tx662_SomethingWentWrongDuring));
        return false;
    }
    getMaterialProfile(engineProfile);
    getPrimeTowerProfile(engineProfile);
    convertProfile(profile, engineProfile);
    if (!aid->confirmPrintRangeSliced(this, profile, engineProfile))
        return false;
    // From the G-code view the result is loaded after slicing.
    const bool loadAfterSlice = uiState()->uiMode() == UiModeGcode;
    return Singleton<SliceDlgAid>::instance()->doSlice(engineProfile, models, loadAfterSlice, this);
}

// Asks the user a series of questions, stopping with false at the first refusal. Some answers
// change the scene (extruder reset) or the profile (wall, raft, brim).
bool SliceDlgBase::confirmAndAdjustProfile(SliceProfile& profile, std::vector<std::shared_ptr<graph::Model>>& models)
{
    SliceStateDlgAid* aid = stateAid();
    GraphMgr* graph = graphMgr();
    const DatMachine& machine = currentMachine();
    const QString title = TextMgr::text(Tx16_Information);
    const auto ask = [this, &title](TextId id) {
        return MsgBox::question(this, title, TextMgr::text(id)) == QMessageBox::Yes;
    };
    if (!aid->confirmAndAdjustSeparatedExtruder(this))
        return false;
    bool modelsRight = false, modelsLeft = false;
    graph->getExtruderUsed(modelsRight, modelsLeft);
    if (!machine.dualExtruder && modelsLeft) {
        if (!ask(Tx648_DualExtrusionModelsWill))
            return false;
        graph->resetModelExtruder();
    }
    if (!aid->confirmAndAdjustPrimeTower(this))
        return false;

    // Example: layer 0.1, 3 top layers give 0.3, under 0.4, so the user is asked; first layer 0.3,
    // layer 0.2, 2 bottom layers give 0.3 + 0.2 = 0.5.
    const float top = profile.layerHeight * profile.fillTopSolidCnt;
    const float bottom =
        profile.fillBottomSolidCnt != 0 ? profile.firstLayerHeight + profile.layerHeight * (profile.fillBottomSolidCnt - 1)
                                        : 0.0f;
    if ((profile.fillTopSolidCnt > 0 && top < 0.4f) || (profile.fillBottomSolidCnt > 0 && bottom < 0.4f)) {
        const QString text = TextMgr::text(Tx670_TheThicknessOfTop).arg(general6(top), general6(bottom));
        if (MsgBox::question(this, title, text) != QMessageBox::Yes)
            return false;
    }
    if (graph->getModelSupportCnt() != 0 && profile.vaseMode && !ask(Tx678_UseSupportInPrinting))
        return false;

    bool usedRight = false, usedLeft = false;
    aid->getExtruderUsedEx(profile, usedRight, usedLeft);
    const bool ditto = aid->isDittoPrint();
    const int towers = graph->getPrimeTowerCnt();
    // The wall is offered only when both extruders print, it isn't ditto or sequential printing,
    // and there is no prime tower.
    if (machine.dualExtruder && !ditto && usedRight && usedLeft && towers == 0 && !profile.wallEnable &&
        !profile.sequentialPrinting && ask(Tx647_AddWallOrNot))
        profile.wallEnable = true;

    const QString raft = TextMgr::text(Tx136_AddRaft), brim = TextMgr::text(Tx134_AddBrim),
                  ignore = TextMgr::text(Tx133_Ignore);
    // -1 means no question was asked; 0 is taken as raft and 1 as brim. The tree-support question
    // is asked only when the first gave neither.
    int answer = -1;
    if (!profile.raftEnable && profile.wallEnable && !profile.brimEnable)
        answer = MsgBox::question(this, title, TextMgr::text(Tx646_ARaftOrBrim), raft, brim, ignore);
    if (answer != 0 && answer != 1 && !profile.raftEnable && !profile.brimEnable &&
        graph->getModelSupportCnt() != 0 && graph->getCurrentSupportType() == support::Tree)
        answer = MsgBox::question(this, title, TextMgr::text(Tx645_ARaftOrBrim), raft, brim, ignore);
    // The extruder of the models as they were before a conversion to one extruder.
    const int side = modelsRight ? 1 : 2;
    if (answer == 0) {
        profile.raftEnable = true;
        profile.raftExtruderType = side;
    } else if (answer == 1) {
        profile.brimEnable = true;
        profile.brimExtruderType = side;
    }

    const float limit = machine.overTempThreshold;
    const auto over = [limit](float value, const DuvirEangeCfgs& layers) {
        // A NaN base temperature counts as over the limit, as does any layer range above it.
        if (value > limit || std::isnan(value))
            return true;
        for (const DuvirEangeCfg& range : layers)
            if (range.value > limit)
                return true;
        return false;
    };
    if (((usedRight && over(profile.extruderTemp0, profile.layerExtruderTemps0)) ||
         (usedLeft && over(profile.extruderTemp1, profile.layerExtruderTemps1))) &&
        !aid->showOverTempMsg(this, limit))
        return false;
    return confirmAndAdjustProfileSeq(profile, models);
}

// Applies only to sequential printing of two or more models. Prime towers, both extruders, a wall
// or layer pauses are refused first; then the models are ordered with clearances from the
// machine's nozzle margins plus the raft or brim reach.
bool SliceDlgBase::confirmAndAdjustProfileSeq(SliceProfile& profile, std::vector<std::shared_ptr<graph::Model>>& models)
{
    if (models.size() < 2 || !profile.sequentialPrinting)
        return true;
    GraphMgr* graph = graphMgr();
    const DatMachine& machine = currentMachine();
    const auto refuse = [this](TextId id) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(id));
        return false;
    };
    if (graph->getPrimeTowerCnt() != 0)
        return refuse(Tx637_PrintingOneAtA);
    bool usedRight = false, usedLeft = false;
    stateAid()->getExtruderUsedEx(profile, usedRight, usedLeft);
    if (usedRight && usedLeft)
        return refuse(Tx635_PrintingOneAtA);
    if (profile.wallEnable)
        return refuse(Tx638_PrintingOneAtA);
    if (!profile.layerPauses.empty())
        return refuse(Tx636_PrintingOneAtA);

    const float edge = profile.raftEnable ? profile.raftBottomPathWidth : profile.pathWidth;
    const float raftReach = profile.raftEnable ? profile.raftMargin + profile.raftBottomPathWidth : 0.0f;
    // Example: brim margin 3 and path 0.4 give round(7.5) = 8 lines, 3.2; with a 0.4 edge the
    // reach is 3.6. A raft with margin 2 and bottom path 0.8 reaches 2.8, so margin is 3.6.
    const float brimRing = std::round(profile.brimMargin / profile.pathWidth) * profile.pathWidth;
    const float brimReach = profile.brimEnable ? brimRing + edge : 0.0f;
    const float margin = std::max(brimReach, raftReach);

    float nozzleX = 0, nozzleY = 0;
    // In single-frame mode the margins of the extruder in use are taken, the right one when it is
    // used; otherwise the larger of each pair.
    if (graph->getFrameMode() == graph::_FM_SINGLE) {
        nozzleX = usedRight ? machine.rightMarginX : machine.leftMarginX;
        nozzleY = usedRight ? machine.rightMarginY : machine.leftMarginY;
    } else {
        nozzleX = std::max(machine.rightMarginX, machine.leftMarginX);
        nozzleY = std::max(machine.rightMarginY, machine.leftMarginY);
    }
    const float clearanceX = margin + nozzleX;
    const float clearanceY = nozzleY + margin;

    const float raftHeight = profile.raftTopHeight * profile.raftTopCnt +
                             profile.raftMiddleHeight * profile.raftMiddleCnt + profile.raftBottomHeight;
    // Example: shrinkage 0.01 in X and 0.02 in Z give 1.0302 − 1 = 0.0302, so a model top at 100
    // lowers the height limit by about 3.02.
    const float zGrowth = (1 + profile.shrinkageOffsetX) * (1 + profile.shrinkageOffsetZ) - 1;
    float heightLimit = machine.gantryHeight;
    if (profile.raftEnable)
        heightLimit -= raftHeight;
    if (zGrowth >= 0.000001f) {
        QVector3D low, high;
        graph->getModelAabb(low, high, true);
        heightLimit -= zGrowth * high.z();
    }

    float space = 0;
    // sortModels reports the smallest gap between models in space; a result of 2 is a gantry
    // collision and 1 an extruder collision.
    const int sorted = graph->sortModels(models, space, clearanceX, clearanceY, heightLimit);
    if (sorted == 2)
        return refuse(Tx609_TheGantryWillCollide);
    if (sorted == 1)
        return refuse(Tx604_TheExtruderWillCollide);
    // Each enabled feature must fit twice its margin plus a path between neighbouring models.
    if (profile.preExtrudeEnable && space < 2 * profile.preExtrudeMargin + profile.pathWidth)
        return refuse(Tx643_PreExtrusionsOfModels);
    if (profile.raftEnable && space < 2 * profile.raftMargin + profile.raftBottomPathWidth)
        return refuse(Tx652_RaftsOfModelsWill);
    if (profile.brimEnable && space < edge + 2 * brimRing)
        return refuse(Tx579_BrimsOfModelsWill);
    return true;
}
