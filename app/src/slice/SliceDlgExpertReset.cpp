// The expert dialog's reset buttons: one per single-valued setting, their
// references from the selected standard profile, and "Restore Defaults".
#include <QSet>

#include "slice/SliceDlgExpert.h"
#include "slice/SliceDlgExpertRows.h"

namespace {

// The settings with a reset button, in the order of every walk over them:
// page by page, the two editors of an extruder pair next to each other, so
// that "Top Solid Layers" is reset before "Vase Mode".
const char* const kResetKeys[] = {
    "extruderTemp0", "extruderTemp1", "platformTemp", "chamberTemp", "chamberPreheatTime", "layerTempsEnable",
    "layerLHeightsEnable", "layerHeight", "firstLayerHeight", "baseSpeed", "travelSpeed", "minSpeed",
    "firstLayerMaxSpeed", "firstLayerMaxTravelSpeed", "firstFewLayerCnt", "firstFewLayerMaxSpeed", "retractLen0",
    "retractLen1", "retractInSpeed0", "retractInSpeed1", "retractOutSpeed0", "retractOutSpeed1",
    "retractOverExtrudeLen0", "retractOverExtrudeLen1", "retractCrossOutlineOnly", "shellCnt", "shellMaxOverlapRatio",
    "shellOuterSpeedRatio", "shellOuterMaxSpeed", "shellVisibleInnerSpeedRatio", "shellVisibleInnerMaxSpeed",
    "shellInvisibleInnerSpeedRatio", "shellInvisibleInnerMaxSpeed", "shellPrintOrder", "shellStartPosMode",
    "shellStartPosClosestX0", "shellStartPosClosestX1", "shellStartPosClosestY0", "shellStartPosClosestY1",
    "shellAlterableStartPos", "shellStartAccEnable", "shellStartAccDist", "fillTopSolidCnt", "fillBottomSolidCnt",
    "fillDensity", "fillPattern", "fillStartAngle", "fillCrossAngle", "fillOverlapShellRatio", "vaseMode",
    "fillSolidSpeedRatio", "fillSparseSpeedRatio", "fillSolidCombineCnt", "fillSparseCombineCnt",
    "fillMinCombineLayerArea", "fillInsideSolidInterval", "fillInsideSolidCnt", "fillLayerDensityEnable",
    "supportExtruderType", "supportLineSpeedRatio", "supportLineSpaceXy", "supportLineSpaceZ", "supportLineSpaceRaft",
    "supportLinePattern", "supportLinePathDensity", "supportLinePathSpace", "supportLineThickness",
    "supportLineTopSolidCnt", "supportLinePathAngle", "supportLineTopSolidDensity", "supportLineHorzExpansion",
    "supportLineWithOutline", "supportTreeSpeedRatio", "supportTreeSpaceXy", "supportTreeShellCnt",
    "supportTreeAutoZHop", "raftEnable", "raftExtruderType", "raftMargin", "raftAboveLift", "raftAboveExtrusionRatio",
    "raftAboveMaxSpeed", "raftBottomHeight", "raftBottomPathWidth", "raftBottomDensity", "raftBottomSpeed",
    "raftMiddleHeight", "raftMiddleCnt", "raftMiddlePathWidth", "raftMiddleDensity", "raftMiddleSpeed",
    "raftTopHeight", "raftTopCnt", "raftTopPathWidth", "raftTopSpeed", "raftTopAngleBetweenModel", "preExtrudeEnable",
    "preExtrudeMargin", "preExtrudeLen", "preExtrudeSpeed", "wallEnable", "wallShellCnt", "wallMargin", "wallSpeed",
    "wallGenInner", "brimEnable", "brimExtruderType", "brimMargin", "brimLayerCnt", "brimSpeed", "brimGenInner",
    "primeTowerSpeed", "decelerateAreaThreshold", "delayAreaThreshold", "delayMaxTime", "fanMode0", "fanMode1",
    "fanSpeed0", "fanSpeed1", "fanLayerSpeedsEnable0", "fanLayerSpeedsEnable1", "extraFanMode", "extraFanSpeed",
    "bridgeEnable", "bridgeAreaThreshold", "bridgeSpeedRatio", "extrusionRatio", "firstExtrusionRatio", "pathWidth",
    "pathPrecision", "ironingEnable", "fuzzyEnable", "fuzzyOutsideOnly", "fuzzyThickness", "fuzzyPointDist",
    "shrinkageOffsetX", "shrinkageOffsetY", "shrinkageOffsetZ", "offsetEnable", "offsetOuter", "offsetInner",
    "zTranslate", "zHopMode", "zHopHeight", "zHopMinDist", "sequentialPrinting",
};

struct ResetField {
    const SliceProfile::Field* field;
    bool ratio;
};

const std::vector<ResetField>& resetFields()
{
    static const std::vector<ResetField> fields = [] {
        QSet<QString> ratios;
        for (const SliceCfgRow& row : sliceCfgRows())
            if (row.unit == CfgUnit::Ratio)
                ratios.insert(QString::fromLatin1(row.key));
        std::vector<ResetField> list;
        for (const char* key : kResetKeys)
            list.push_back({SliceProfile::findField(QString::fromLatin1(key)), ratios.contains(QString::fromLatin1(key))});
        return list;
    }();
    return fields;
}

}  // namespace

void SliceDlgExpert::initializeResetBtnMap()
{
    for (const char* key : kResetKeys) {
        QWidget* editor = entryWidget(key);
        if (m_resetBtns.count(editor))
            continue;
        m_resetBtns[editor] = new SliceCfgResetBtn(editor);
        m_resetOrder.push_back(editor);
    }
}

SliceCfgResetBtn* SliceDlgExpert::resetBtn(QWidget* editor) const
{
    const auto found = m_resetBtns.find(editor);
    return found == m_resetBtns.end() ? nullptr : found->second;
}

void SliceDlgExpert::updateResetBtnsState(bool custom)
{
    // Without a standard profile in the list there is nothing to compare with.
    SliceProfile reference;
    std::vector<std::pair<const QString*, const SliceProfile*>> list;
    const int index = m_qualityCmb.currentIndex();
    if (!custom) {
        getCurrentDatNameProfiles(list);
        custom = index < 0 || index >= int(list.size());
    }
    for (QWidget* editor : m_resetOrder)
        m_resetBtns.at(editor)->setCustom(custom);
    if (custom)
        return;
    reference = *list[size_t(index)].second;
    swapMixedRelatedValue(reference);
    const std::vector<ResetField>& fields = resetFields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const SliceProfile::Field* field = fields[i].field;
        QVariant value;
        switch (field->kind) {
        case SliceProfile::Float: {
            const float v = reference.*(field->f);
            value = QVariant(fields[i].ratio ? v * 100.0f : v);
            break;
        }
        case SliceProfile::Bool: value = QVariant(reference.*(field->b)); break;
        case SliceProfile::Enum: value = QVariant(reference.*(field->e)); break;
        default: break;
        }
        m_resetBtns.at(m_resetOrder[i])->setVal(value);
    }
}

void SliceDlgExpert::onSetDefault()
{
    if (m_qualityCmb.currentIndex() < 0)
        return;
    for (QWidget* editor : m_resetOrder)
        m_resetBtns.at(editor)->doReset();
    const std::vector<SliceCfgRow>& rows = sliceCfgRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].wgt == CfgWgt::RangeList)
            static_cast<DuvirEangeCfgWgt*>(m_rowWidgets[i])->clear();
    m_layerLHeights.clear();
    m_layerPauses.clear();
}
