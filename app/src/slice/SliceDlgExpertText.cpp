// The expert dialog's texts that follow the machine, its tool tips and the
// word wrap of long labels.
#include <QFontMetrics>

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "slice/SliceDlgExpert.h"
#include "slice/SliceDlgExpertRows.h"

namespace {

const int kTitleColumnLimit = 300;
const int kSettingColumnLimit = 240;

}  // namespace

void SliceDlgExpert::translateMachineRelated()
{
    const DatMachine& machine = *Singleton<UiStateMgr>::instance()->machine();
    const bool dual = machine.dualExtruder;
    const struct {
        const char* key;
        TextId two, one;
    } extruderLabels[] = {
        {"extruderTemp0", Tx249_RightExtruderTemperature, Tx248_ExtruderTemperature},
        {"retractLen0", Tx313_RightExtruderLength, Tx312_RetractionLength},
        {"retractInSpeed0", Tx264_RightRetractSpeed, Tx263_RetractSpeed},
        {"retractOutSpeed0", Tx267_RightExtrudeSpeed, Tx266_ExtrudeSpeed},
        {"retractOverExtrudeLen0", Tx270_RightExtraRestartLength, Tx269_ExtraRestartLength},
        {"#marginRX", Tx418_RightNozzleMarginX, Tx416_NozzleMarginX},
        {"#marginRY", Tx419_RightNozzleMarginY, Tx417_NozzleMarginY},
    };
    for (const auto& l : extruderLabels)
        cfgLabel(l.key)->setText(TextMgr::text(dual ? l.two : l.one));
    cfgLabel("shellStartPosClosestX0")->setText(dual ? TextMgr::text(Tx328_RightExtruderX) : QStringLiteral("X"));
    cfgLabel("shellStartPosClosestY0")->setText(dual ? TextMgr::text(Tx329_RightExtruderY) : QStringLiteral("Y"));

    const TextId modules[4] = {Tx211_RightExtruder, Tx212_LeftExtruder, Tx239_Platform, Tx256_Chamber};
    std::vector<TextId> items;
    if (dual)
        items = {modules[0], modules[1], modules[2], modules[3]};
    else
        items = {modules[0], modules[2], modules[3]};
    for (int i = 0; i < int(items.size()) && i < m_layerTempTypeCmb.count(); ++i)
        m_layerTempTypeCmb.setItemText(i, TextMgr::text(items[size_t(i)]));

    const bool leftFan = machine.separateLeftFan;
    const struct {
        const char* key;
        TextId withLeft, without;
    } fanLabels[] = {
        {"fanMode0", Tx276_RightCoolingFanControl, Tx275_CoolingFanControl},
        {"fanSpeed0", Tx279_RightCoolingFanDefault, Tx278_CoolingFanDefaultSpeed},
        {"fanLayerSpeedsEnable0", Tx282_RightCoolingFanControl, Tx281_CoolingFanControlList},
    };
    for (const auto& l : fanLabels)
        cfgLabel(l.key)->setText(TextMgr::text(leftFan ? l.withLeft : l.without));
}

void SliceDlgExpert::translateToolTip()
{
    const struct {
        const char* key;
        TextId tip;
    } tips[] = {
        {"extruderTemp0", Tx691_ExtruderSTemperatureDuring}, {"extruderTemp1", Tx691_ExtruderSTemperatureDuring},
        {"platformTemp", Tx692_AppropriateTemperatureOfBuild}, {"chamberPreheatTime", Tx693_TheSettingTimeFor},
        {"layerTempsEnable", Tx694_SetPrintingTemperatureAccording}, {"#layerTempType", Tx695_SelectModulesNeededTo},
        {"layerHeight", Tx698_ThicknessOfEachLayer}, {"firstLayerHeight", Tx699_WhenPrintedWithThinner},
        {"baseSpeed", Tx700_BaseSpeedAtWhich}, {"travelSpeed", Tx701_SpeedAtWhichExtruder},
        {"minSpeed", Tx702_TheMinimumMovementSpeed}, {"firstLayerMaxSpeed", Tx703_ToLimitThePrint},
        {"firstLayerMaxTravelSpeed", Tx704_ToLimitTheTravel}, {"firstFewLayerCnt", Tx705_SlowDownFirstFew},
        {"retractLen0", Tx706_LengthOfFilamentTo}, {"retractLen1", Tx706_LengthOfFilamentTo},
        {"retractCrossOutlineOnly", Tx707_UsedToReduceRetraction}, {"shellCnt", Tx708_NumberOfPathsSuperimposed},
        {"shellMaxOverlapRatio", Tx709_TheMaximumAllowedOverlap}, {"shellOuterSpeedRatio", Tx710_PercentageOfBasePrint},
        {"shellOuterMaxSpeed", Tx711_ToLimitThePrint}, {"shellVisibleInnerSpeedRatio", Tx712_PercentageOfBasePrint},
        {"shellInvisibleInnerSpeedRatio", Tx713_PercentageOfBasePrint},
        {"shellStartPosMode", Tx714_DeterminesTheRuleOf}, {"shellStartPosClosestX0", Tx718_XCoordinateWhereAll},
        {"shellStartPosClosestX1", Tx718_XCoordinateWhereAll}, {"shellStartPosClosestY0", Tx719_YCoordinateWhereAll},
        {"shellStartPosClosestY1", Tx719_YCoordinateWhereAll}, {"shellAlterableStartPos", Tx720_AllowToAdjustStart},
        {"fillTopSolidCnt", Tx721_NumberOfSolidLayers}, {"fillBottomSolidCnt", Tx722_NumberOfSolidLayers},
        {"fillDensity", Tx723_DeterminesTheInteriorSolidity}, {"fillPattern", Tx724_DeterminesTheInfillPattern},
        {"fillStartAngle", Tx725_TheInfillPathDirection}, {"fillCrossAngle", Tx726_TheAngleBetweenTwo},
        {"fillOverlapShellRatio", Tx727_PercentageOfExtrusionWidth}, {"vaseMode", Tx728_ItCanBeUsed},
        {"fillSolidSpeedRatio", Tx729_PercentageOfBasePrint}, {"fillSparseSpeedRatio", Tx730_PercentageOfBasePrint},
        {"fillSolidCombineCnt", Tx731_ThisOptionAllowsTo}, {"fillSparseCombineCnt", Tx732_ThisOptionAllowsTo},
        {"fillMinCombineLayerArea", Tx733_WhenPrintingAreaOf}, {"fillInsideSolidInterval", Tx734_AtRegularIntervalsLayer},
        {"fillInsideSolidCnt", Tx735_TheNumberOfSolid}, {"fillLayerDensityEnable", Tx736_AddAddingInfillLayer},
        {"supportLineSpeedRatio", Tx737_PercentageOfBasePrint},
        {"supportLineSpaceXy", Tx738_DeterminesTheMinimumHorizontal},
        {"supportTreeSpaceXy", Tx738_DeterminesTheMinimumHorizontal},
        {"supportLineSpaceZ", Tx739_DeterminesTheVerticalSpace},
        {"supportLineSpaceRaft", Tx740_DeterminesTheVerticalSpace}, {"supportLinePattern", Tx741_SetPathShapeOf},
        {"supportLinePathDensity", Tx742_SetSupportPathDensity},
        {"supportLinePathSpace", Tx743_DeterminesTheSpaceBetween},
        {"supportLinePathAngle", Tx744_TheAngleBetweenSupport},
        {"supportLineThickness", Tx745_SettingHigherThicknessTo},
        {"supportLineTopSolidCnt", Tx746_SolidTopOfLinear},
        {"supportLineHorzExpansion", Tx747_ExtendTheSupportsHorizontally},
        {"supportLineWithOutline", Tx748_PrintOuntlineOfLine}, {"supportTreeSpeedRatio", Tx749_PercentageOfBasePrint},
        {"supportTreeShellCnt", Tx750_NumberOfPathsSuperimposed}, {"supportTreeAutoZHop", Tx751_AutoSetupZHop},
        {"raftEnable", Tx752_CreatesARaftBelow}, {"raftMargin", Tx753_RaftOffsetFromThe},
        {"raftAboveLift", Tx754_DeterminesTheVerticalSpace}, {"raftAboveExtrusionRatio", Tx755_SetTheExtrusionRatio},
        {"raftAboveMaxSpeed", Tx756_LimitsThePrintSpeed}, {"raftBottomHeight", Tx757_HigherBottomLayerHeight},
        {"raftBottomPathWidth", Tx758_WiderBottomPathWidth}, {"raftBottomDensity", Tx759_TheHigherFillingDensity},
        {"raftBottomSpeed", Tx760_TheHigherLayerHeight}, {"raftMiddleHeight", Tx761_TheThicknessOfMiddle},
        {"raftMiddleCnt", Tx762_TheLayersOfMiddle}, {"raftMiddleSpeed", Tx763_TheLowerPrintingSpeed},
        {"raftTopHeight", Tx764_TheThicknessOfRaft}, {"raftTopSpeed", Tx766_TheLowerSpeedThe}, {"preExtrudeEnable", Tx767_PrintAnExtraExtrusion},
        {"preExtrudeMargin", Tx768_DeterminesTheSpacingBetween}, {"preExtrudeLen", Tx769_DeterminesTheLengthOf}, {"preExtrudeSpeed", Tx770_SpeedAtWhichThe},
        {"wallEnable", Tx771_CreatesAWallAround}, {"wallShellCnt", Tx772_NumberOfPathsSuperimposed}, {"wallMargin", Tx773_DeterminesTheSpacingBetween},
        {"wallSpeed", Tx774_SpeedAtWhichThe}, {"brimEnable", Tx775_ExpandTheOutlineOf}, {"brimMargin", Tx776_TheWidthOfBrim},
        {"brimLayerCnt", Tx777_TheMoreLayerOf}, {"brimSpeed", Tx778_SpeedAtWhichThe}, {"primeTowerSpeed", Tx800_SpeedAtWhichThe},
        {"decelerateAreaThreshold", Tx791_WhenThePrintArea}, {"delayAreaThreshold", Tx792_WhenThePrintArea},
        {"delayMaxTime", Tx793_TheMaximumDelayTime}, {"fanMode0", Tx788_SetUpTheTime}, {"fanMode1", Tx788_SetUpTheTime},
        {"fanLayerSpeedsEnable0", Tx789_YouCanSetDifferent}, {"fanLayerSpeedsEnable1", Tx789_YouCanSetDifferent},
        {"extraFanMode", Tx790_SetTheStatusOf}, {"bridgeEnable", Tx811_OptimizedEffectOfTool}, {"bridgeAreaThreshold", Tx812_WhenTheFloatingArea},
        {"bridgeSpeedRatio", Tx813_TheRatioOfThe}, {"extrusionRatio", Tx781_ExtrusionMultiplierForAll}, {"firstExtrusionRatio", Tx782_ExtrusionMultiplierForThe},
        {"pathWidth", Tx779_TheWidthOfExtrusion}, {"pathPrecision", Tx780_DeterminesTheExtrusionPath}, {"ironingEnable", Tx783_GoOverTheTop},
        {"fuzzyEnable", Tx784_RandomlyJitterWhilePrinting}, {"fuzzyOutsideOnly", Tx785_JitterOnlyTheParts}, {"fuzzyThickness", Tx786_TheWidthWithinWhich},
        {"fuzzyPointDist", Tx787_TheAverageDistanceBetween}, {"offsetEnable", Tx797_AdjustExtrusionPathsTo}, {"offsetOuter", Tx798_AdjustTheModelS},
        {"offsetInner", Tx799_AdjustTheModelS}, {"zHopMode", Tx814_LiftTheExtruderOr}, {"zHopHeight", Tx815_TheHeightAtWhich},
        {"zHopMinDist", Tx816_WhenTheTravelingDistance}, {"sequentialPrinting", Tx817_PrintOneModelCompletely}, {"#marginRX", Tx818_MaximumDistanceFromThe},
        {"#marginRY", Tx818_MaximumDistanceFromThe}, {"#marginLX", Tx818_MaximumDistanceFromThe}, {"#marginLY", Tx818_MaximumDistanceFromThe},
        {"#gantry", Tx819_TheMinimumDistanceFrom},
    };
    for (const auto& t : tips) {
        const QString text = TextMgr::text(t.tip);
        cfgWidget(t.key)->setToolTip(text);
        cfgLabel(t.key)->setToolTip(text);
    }
    // The shrinkage labels carry no tip of their own.
    for (const auto& [key, tip] : {std::pair<const char*, TextId>{"shrinkageOffsetX", Tx794_CompensationModelXAxis},
                                   {"shrinkageOffsetY", Tx795_CompensationModelYAxis},
                                   {"shrinkageOffsetZ", Tx796_CompensationModelZAxis}})
        cfgWidget(key)->setToolTip(TextMgr::text(tip));
    const QString raftTop = TextMgr::text(Tx765_TheLayersOfTop).arg(QStringLiteral("110") + TextMgr::text(Tx0_DegreeCelsius));
    cfgWidget("raftTopCnt")->setToolTip(raftTop);
    cfgLabel("raftTopCnt")->setToolTip(raftTop);

    auto* startMode = static_cast<QComboBox*>(cfgWidget("shellStartPosMode"));
    const TextId itemTips[3] = {Tx715_AllLayerStartPoints, Tx716_PriorityUseInnerRecess, Tx717_LayerStartPointsAre};
    for (int i = 0; i < 3 && i < startMode->count(); ++i)
        startMode->setItemData(i, TextMgr::getRichIf(itemTips[i]), Qt::ToolTipRole);
}

std::vector<std::pair<QLabel*, int>> SliceDlgExpert::wrapLabels() const
{
    std::vector<std::pair<QLabel*, int>> labels;
    const std::vector<SliceCfgRow>& rows = sliceCfgRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        QLabel* label = m_rowLabels[i];
        // The nozzle label is left as it is.
        if (!label || label == &m_nozzleLbl)
            continue;
        const bool firstColumn = rows[i].page == 0 || rows[i].kind != CfgRowKind::Setting;
        labels.emplace_back(label, firstColumn ? kTitleColumnLimit : kSettingColumnLimit);
    }
    return labels;
}

void SliceDlgExpert::updateLblsWordWarp()
{
    for (const auto& [label, limit] : wrapLabels()) {
        const int width = QFontMetrics(label->font()).boundingRect(label->text()).width();
        if (width > limit) {
            label->setWordWrap(true);
            label->setMaximumWidth(limit);
        } else {
            label->setWordWrap(false);
        }
    }
}
