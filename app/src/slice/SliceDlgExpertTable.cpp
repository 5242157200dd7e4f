// The expert dialog's settings table: the rows of its ten pages, the widgets
// made from them, their placing, their fixed texts and the wheel guard.
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "duvire_config.h"
#include "slice/SliceDlgExpert.h"
#include "slice/SliceDlgExpertRows.h"

namespace {

using K = CfgRowKind;
using W = CfgWgt;
using U = CfgUnit;

// Builds a group-title row with no key, no widget and no reset button. createWidget returns null
// for it, so the row shows only a label. setupLayoutCfgRows spans that label across the first two
// grid columns.
SliceCfgRow title(int page, TextId text)
{
    return {page, K::Title, text, nullptr, W::None, 0, 0, 0, 0, U::None, EnumNone, 0};
}

// Every single-valued setting has a reset button.
SliceCfgRow spin(int page, TextId text, const char* key, double min, double max, int decimals, double step,
                 CfgUnit unit, CfgRowKind kind = K::Setting)
{
    // The fields are given in SliceCfgRow's declaration order. tip stays at kNoTip and reset is
    // set true, while engine keeps its null default until toEngine is chained on. The kind
    // argument lets a few settings move their label out to the title columns (TopLevel).
    return {page, kind, text, key, W::Spin, min, max, decimals, step, unit, EnumNone, 0, kNoTip, true};
}

// Combo rows carry no range or unit. initializeBasic fills the box from the item set named by
// items, and translateBasic names the entries by position. reset is on, as for spins.
SliceCfgRow combo(int page, TextId text, const char* key, CfgEnum items, CfgRowKind kind = K::Setting)
{
    return {page, kind, text, key, W::Combo, 0, 0, 0, 0, U::None, items, 0, kNoTip, true};
}

// A check box row with a reset button and no range, unit or item set.
SliceCfgRow check(int page, TextId text, const char* key, CfgRowKind kind = K::Setting)
{
    return {page, kind, text, key, W::Check, 0, 0, 0, 0, U::None, EnumNone, 0, kNoTip, true};
}

// A per-layer list row of kind Editor. createWidgets makes labels only for titles, settings and
// top-level rows, so this text is never shown, and the row has no reset button. entryDefault seeds
// the add dialog. initializeBasic applies min and max except for Celsius lists, and decimals goes
// to initValueData as 0.
SliceCfgRow rangeList(int page, const char* key, double entryDefault, double min, double max, CfgUnit unit)
{
    return {page, K::Editor, TextId(0), key, W::RangeList, min, max, 0, 0, unit, EnumNone, entryDefault};
}

// A read-only value in a spin box that initializeBasic disables. The unit is fixed at millimetres,
// with two decimals, a step of 1 and a minimum of 0. Only the maximum varies: 1000 for the shell
// thickness, kMarginMax for the margins. reset stays off, and createWidget finds the box by key.
SliceCfgRow display(int page, TextId text, const char* key, double max)
{
    return {page, K::Setting, text, key, W::Display, 0, max, 2, 1, U::Mm, EnumNone, 0};
}

// A combo box the dialog fills itself, with reset off. With EnumNone, initializeBasic inserts no
// items and translateBasic leaves its texts alone. With a real item set (the support type row),
// both steps treat it like an ordinary combo.
SliceCfgRow special(int page, TextId text, const char* key, CfgEnum items, CfgRowKind kind = K::Setting)
{
    return {page, kind, text, key, W::Special, 0, 0, 0, 0, U::None, items, 0};
}

// A row of the base dialog, always on page 0 with no widget kind. createWidget and createWidgets
// pick the machine, nozzle or material members by key, and translateBasic never sets these labels.
SliceCfgRow base(TextId text, const char* key)
{
    return {0, K::Base, text, key, W::None, 0, 0, 0, 0, U::None, EnumNone, 0};
}

// Wraps one engine field as an EngineRef with exactly one pointer set. Overload resolution on the
// member's type (float, int32_t or bool) decides which one. Whoever writes the value checks f, i
// and b to learn how to store it.
EngineRef engineRef(float& value)
{
    EngineRef ref;
    ref.f = &value;
    return ref;
}

// The whole-number variant: only i is set, so the setting's integer part lands there.
EngineRef engineRef(int32_t& value)
{
    EngineRef ref;
    ref.i = &value;
    return ref;
}

// The truth-value variant: only b is set.
EngineRef engineRef(bool& value)
{
    EngineRef ref;
    ref.b = &value;
    return ref;
}

// A row's engine field: the member of the engine's configuration of that name.
#define ENGINE_FIELD(member) [](dezeduri::duvire_config_t& c) { return engineRef(c.member); }

// The nozzle margins and the gantry height reach 10000 mm: a machine value of
// 100 mm or more must not show as the spin box's default maximum 99.99.
const double kMarginMax = 10000;

// Builds the whole table once for sliceCfgRows. Within a page, the order of entries is the order
// of grid rows, because setupLayoutCfgRows numbers rows per page as it meets them. The same order
// indexes the dialog's parallel widget and label vectors, so moving an entry moves its row on
// screen. withTip and toEngine each return a changed copy, which is what lets them chain onto a
// builder call.
std::vector<SliceCfgRow> makeRows()
{
    // Text for the spacer row. That row gets no label, so this value is never displayed.
    const TextId none = TextId(0);
    // Entries written as plain brace lists, such as the variable layer height list, the pause list
    // and the spacer, leave tip, reset and engine at their defaults: kNoTip, false and null.
    return {
        // Printer
        base(Tx203_MachineType, "#machine"),
        base(Tx70_NozzleSize, "#nozzle"),
        base(Tx204_MaterialType, "#material0"),
        base(Tx206_MaterialLeft, "#material1"),
        special(0, Tx217_SliceProfile, "#quality", EnumNone),
        spin(0, Tx248_ExtruderTemperature, "extruderTemp0", 0, 10000, 0, 1, U::Celsius)
            .withTip(Tx691_ExtruderSTemperatureDuring).toEngine(ENGINE_FIELD(rightTemp)),
        spin(0, Tx250_LeftExtruderTemperature, "extruderTemp1", 0, 10000, 0, 1, U::Celsius)
            .withTip(Tx691_ExtruderSTemperatureDuring).toEngine(ENGINE_FIELD(leftTemp)),
        spin(0, Tx251_PlatformTemperature, "platformTemp", 0, 10000, 0, 1, U::Celsius)
            .withTip(Tx692_AppropriateTemperatureOfBuild).toEngine(ENGINE_FIELD(platTemp)),
        spin(0, Tx252_ChamberTemperature, "chamberTemp", 0, 100, 0, 1, U::Celsius).toEngine(ENGINE_FIELD(chamber.temp)),
        spin(0, Tx253_ChamberPreheatTime, "chamberPreheatTime", 0, 1000, 0, 1, U::Min).withTip(Tx693_TheSettingTimeFor),
        check(0, Tx254_TemperatureControlList, "layerTempsEnable").withTip(Tx694_SetPrintingTemperatureAccording),
        special(0, Tx255_ControlModule, "#layerTempType", EnumNone).withTip(Tx695_SelectModulesNeededTo),
        rangeList(0, "layerExtruderTemps0", 200, 0, 10000, U::Celsius),
        rangeList(0, "layerExtruderTemps1", 200, 0, 10000, U::Celsius),
        rangeList(0, "layerPlatTemps", 50, 0, 10000, U::Celsius),
        rangeList(0, "layerChamberTemps", 30, 0, 10000, U::Celsius),
        // General
        title(1, Tx221_LayerHeight),
        combo(1, Tx218_LayerHeightMode, "layerLHeightsEnable", EnumLayerHeightMode),
        spin(1, Tx221_LayerHeight, "layerHeight", 0.01, 0.4, 2, 0.01, U::Mm)
            .withTip(Tx698_ThicknessOfEachLayer).toEngine(ENGINE_FIELD(layerHeight)),
        spin(1, Tx222_FirstLayerHeight, "firstLayerHeight", 0.01, 0.4, 2, 0.01, U::Mm)
            .withTip(Tx699_WhenPrintedWithThinner).toEngine(ENGINE_FIELD(firstLayerHeight)),
        {1, K::Setting, Tx220_VariableLayerHeight, "layerLHeights", W::PointList, 10, 100, 0, 0, U::Percent, EnumNone,
         100},
        title(1, Tx235_Speed),
        spin(1, Tx307_BasePrintSpeed, "baseSpeed", 10, 200, 0, 10, U::MmS).withTip(Tx700_BaseSpeedAtWhich),
        spin(1, Tx237_TravelSpeed, "travelSpeed", 10, 200, 0, 10, U::MmS)
            .withTip(Tx701_SpeedAtWhichExtruder).toEngine(ENGINE_FIELD(travelSpeed)),
        spin(1, Tx308_MinimumSpeed, "minSpeed", 1, 20, 0, 1, U::MmS)
            .withTip(Tx702_TheMinimumMovementSpeed).toEngine(ENGINE_FIELD(minSpeed)),
        spin(1, Tx309_FirstLayerMaximumSpeed, "firstLayerMaxSpeed", 5, 60, 0, 5, U::MmS).withTip(Tx703_ToLimitThePrint),
        spin(1, Tx310_FirstLayerMaximumTravel, "firstLayerMaxTravelSpeed", 5, 200, 0, 10, U::MmS)
            .withTip(Tx704_ToLimitTheTravel).toEngine(ENGINE_FIELD(speed.firstLayerMaxTravel)),
        spin(1, Tx261_SlowDownFirstFew, "firstFewLayerCnt", 0, 100, 0, 1, U::None)
            .withTip(Tx705_SlowDownFirstFew).toEngine(ENGINE_FIELD(speed.firstFewLayersCnt)),
        spin(1, Tx262_FirstFewLayersMax, "firstFewLayerMaxSpeed", 5, 200, 0, 5, U::MmS)
            .toEngine(ENGINE_FIELD(speed.firstFewLayersMax)),
        title(1, Tx311_Retraction),
        spin(1, Tx312_RetractionLength, "retractLen0", 0, 20, 1, 0.1, U::Mm).withTip(Tx706_LengthOfFilamentTo),
        spin(1, Tx263_RetractSpeed, "retractInSpeed0", 10, 100, 0, 5, U::MmS),
        spin(1, Tx266_ExtrudeSpeed, "retractOutSpeed0", 10, 100, 0, 5, U::MmS),
        spin(1, Tx269_ExtraRestartLength, "retractOverExtrudeLen0", 0, 20, 1, 0.1, U::Mm),
        spin(1, Tx315_LeftExtruderLength, "retractLen1", 0, 20, 1, 0.1, U::Mm).withTip(Tx706_LengthOfFilamentTo),
        spin(1, Tx265_LeftRetractSpeed, "retractInSpeed1", 10, 100, 0, 5, U::MmS),
        spin(1, Tx268_LeftExtrudeSpeed, "retractOutSpeed1", 10, 100, 0, 5, U::MmS),
        spin(1, Tx271_LeftExtraRestartLength, "retractOverExtrudeLen1", 0, 20, 1, 0.1, U::Mm),
        combo(1, Tx317_OnlyRetractWhenCrossing, "retractCrossOutlineOnly", EnumYesNo)
            .withTip(Tx707_UsedToReduceRetraction),
        // Shells
        title(2, Tx319_Thickness),
        spin(2, Tx320_ShellCount, "shellCnt", 1, 1000, 0, 1, U::None)
            .withTip(Tx708_NumberOfPathsSuperimposed).toEngine(ENGINE_FIELD(shell.count)),
        display(2, Tx476_ShellThickness, "#shellThickness", 1000),
        spin(2, Tx345_OverlapPerimeter, "shellMaxOverlapRatio", 0, 50, 0, 5, U::Ratio)
            .withTip(Tx709_TheMaximumAllowedOverlap).toEngine(ENGINE_FIELD(shell.innerOverlapRatio)),
        title(2, Tx235_Speed),
        spin(2, Tx333_ExteriorSpeed, "shellOuterSpeedRatio", 10, 100, 0, 5, U::Ratio)
            .withTip(Tx710_PercentageOfBasePrint).toEngine(ENGINE_FIELD(shell.outerSpeedRatio)),
        spin(2, Tx334_ExteriorMaximumSpeed, "shellOuterMaxSpeed", 10, 80, 0, 5, U::MmS)
            .withTip(Tx711_ToLimitThePrint).toEngine(ENGINE_FIELD(shell.outerMaxSpeed)),
        spin(2, Tx335_VisibleInteriorSpeed, "shellVisibleInnerSpeedRatio", 10, 100, 0, 5, U::Ratio)
            .withTip(Tx712_PercentageOfBasePrint).toEngine(ENGINE_FIELD(shell.visibleInnerSpeedRatio)),
        spin(2, Tx336_VisibleInteriorMaxSpeed, "shellVisibleInnerMaxSpeed", 10, 200, 0, 5, U::MmS)
            .toEngine(ENGINE_FIELD(shell.visibleInnerMaxSpeed)),
        spin(2, Tx337_InvisibleInteriorSpeed, "shellInvisibleInnerSpeedRatio", 10, 100, 0, 5, U::Ratio)
            .withTip(Tx713_PercentageOfBasePrint).toEngine(ENGINE_FIELD(shell.invisibleInnerSpeedRatio)),
        spin(2, Tx338_InvisibleInteriorMaxSpeed, "shellInvisibleInnerMaxSpeed", 10, 200, 0, 5, U::MmS)
            .toEngine(ENGINE_FIELD(shell.invisibleInnerMaxSpeed)),
        combo(2, Tx339_ShellPrintOrder, "shellPrintOrder", EnumShellPrintOrder, K::TopLevel),
        title(2, Tx321_StartPoints),
        combo(2, Tx493_Mode, "shellStartPosMode", EnumStartPosMode).withTip(Tx714_DeterminesTheRuleOf),
        spin(2, Tx328_RightExtruderX, "shellStartPosClosestX0", -10000, 10000, 1, 10, U::Mm)
            .withTip(Tx718_XCoordinateWhereAll).toEngine(ENGINE_FIELD(shell.startClosestX0)),
        spin(2, Tx329_RightExtruderY, "shellStartPosClosestY0", -10000, 10000, 1, 10, U::Mm)
            .withTip(Tx719_YCoordinateWhereAll).toEngine(ENGINE_FIELD(shell.startClosestY0)),
        spin(2, Tx330_LeftExtruderX, "shellStartPosClosestX1", -10000, 10000, 1, 10, U::Mm)
            .withTip(Tx718_XCoordinateWhereAll).toEngine(ENGINE_FIELD(shell.startClosestX1)),
        spin(2, Tx331_LeftExtruderY, "shellStartPosClosestY1", -10000, 10000, 1, 10, U::Mm)
            .withTip(Tx719_YCoordinateWhereAll).toEngine(ENGINE_FIELD(shell.startClosestY1)),
        combo(2, Tx332_PermitOptimizeStartPoints, "shellAlterableStartPos", EnumYesNo)
            .withTip(Tx720_AllowToAdjustStart).toEngine(ENGINE_FIELD(shell.alterableStart)),
        title(2, Tx325_StartPointAcceleration),
        combo(2, Tx326_EnableStartPointAcceleration, "shellStartAccEnable", EnumYesNo)
            .toEngine(ENGINE_FIELD(speed.accelerateStart)),
        spin(2, Tx327_StartPointAccelerationDistance, "shellStartAccDist", 10, 200, 1, 5, U::Mm)
            .toEngine(ENGINE_FIELD(speed.accelerateDist)),
        // Infill
        title(3, Tx306_General),
        spin(3, Tx225_TopSolidLayers, "fillTopSolidCnt", 0, 30, 0, 1, U::None)
            .withTip(Tx721_NumberOfSolidLayers).toEngine(ENGINE_FIELD(infill.topSolidCnt)),
        spin(3, Tx226_BottomSolidLayers, "fillBottomSolidCnt", 0, 30, 0, 1, U::None)
            .withTip(Tx722_NumberOfSolidLayers).toEngine(ENGINE_FIELD(infill.bottomSolidCnt)),
        spin(3, Tx228_FillDensity, "fillDensity", 0, 100, 0, 5, U::Ratio)
            .withTip(Tx723_DeterminesTheInteriorSolidity).toEngine(ENGINE_FIELD(infill.density)),
        combo(3, Tx229_FillPattern, "fillPattern", EnumFillPattern).withTip(Tx724_DeterminesTheInfillPattern),
        spin(3, Tx343_StartAngle, "fillStartAngle", 0, 180, 0, 5, U::Degree)
            .withTip(Tx725_TheInfillPathDirection).toEngine(ENGINE_FIELD(infill.startAngle)),
        spin(3, Tx344_CrossAngle, "fillCrossAngle", 0, 180, 0, 5, U::Degree)
            .withTip(Tx726_TheAngleBetweenTwo).toEngine(ENGINE_FIELD(infill.crossAngle)),
        spin(3, Tx345_OverlapPerimeter, "fillOverlapShellRatio", 0, 70, 0, 5, U::Ratio)
            .withTip(Tx727_PercentageOfExtrusionWidth).toEngine(ENGINE_FIELD(infill.overlapRatio)),
        combo(3, Tx346_VaseMode, "vaseMode", EnumYesNo)
            .withTip(Tx728_ItCanBeUsed).toEngine(ENGINE_FIELD(spiralize.vaseMode)),
        title(3, Tx235_Speed),
        spin(3, Tx347_SolidSpeed, "fillSolidSpeedRatio", 10, 100, 0, 5, U::Ratio)
            .withTip(Tx729_PercentageOfBasePrint).toEngine(ENGINE_FIELD(infill.solidSpeedRatio)),
        spin(3, Tx348_SparseSpeed, "fillSparseSpeedRatio", 50, 100, 0, 5, U::Ratio)
            .withTip(Tx730_PercentageOfBasePrint).toEngine(ENGINE_FIELD(infill.sparseSpeedRatio)),
        title(3, Tx230_CombineInfill),
        spin(3, Tx349_MaximumSolidCombine, "fillSolidCombineCnt", 1, 4, 0, 1, U::None)
            .withTip(Tx731_ThisOptionAllowsTo).toEngine(ENGINE_FIELD(infill.solidCombineCnt)),
        spin(3, Tx350_MaximumSparseCombine, "fillSparseCombineCnt", 1, 4, 0, 1, U::None)
            .withTip(Tx732_ThisOptionAllowsTo).toEngine(ENGINE_FIELD(infill.sparseCombineCnt)),
        spin(3, Tx351_CombineAreaThreshold, "fillMinCombineLayerArea", 0, 10000, 0, 10, U::Mm2)
            .withTip(Tx733_WhenPrintingAreaOf).toEngine(ENGINE_FIELD(infill.minCombineLayerArea)),
        title(3, Tx352_StrengthInfill),
        spin(3, Tx353_IntervalLayers, "fillInsideSolidInterval", 0, 9999, 0, 10, U::None)
            .withTip(Tx734_AtRegularIntervalsLayer).toEngine(ENGINE_FIELD(infill.insideSolidInterval)),
        spin(3, Tx354_SolidLayers, "fillInsideSolidCnt", 1, 30, 0, 1, U::None)
            .withTip(Tx735_TheNumberOfSolid).toEngine(ENGINE_FIELD(infill.insideSolidCnt)),
        check(3, Tx272_InfillDensityControl, "fillLayerDensityEnable").withTip(Tx736_AddAddingInfillLayer),
        rangeList(3, "fillLayerDensitys", 20, 0, 100, U::Percent),
        // Supports
        combo(4, Tx355_SelectExtruder, "supportExtruderType", EnumExtruder, K::TopLevel),
        special(4, Tx463_SupportsType, "#supportType", EnumSupportType, K::TopLevel),
        spin(4, Tx235_Speed, "supportLineSpeedRatio", 10, 100, 0, 5, U::Ratio)
            .withTip(Tx737_PercentageOfBasePrint).toEngine(ENGINE_FIELD(lineSupport.speedRatio)),
        spin(4, Tx357_SpaceToModelX, "supportLineSpaceXy", 0, 1, 2, 0.05, U::Mm)
            .withTip(Tx738_DeterminesTheMinimumHorizontal).toEngine(ENGINE_FIELD(lineSupport.deltaXY)),
        spin(4, Tx359_SpaceToModelZ, "supportLineSpaceZ", 0, 1, 2, 0.05, U::Mm)
            .withTip(Tx739_DeterminesTheVerticalSpace).toEngine(ENGINE_FIELD(lineSupport.deltaZ)),
        spin(4, Tx362_SpaceToRaftZ, "supportLineSpaceRaft", 0, 0.4, 2, 0.05, U::Mm)
            .withTip(Tx740_DeterminesTheVerticalSpace).toEngine(ENGINE_FIELD(lineSupport.deltaRaft)),
        combo(4, Tx363_PathShape, "supportLinePattern", EnumLinePattern).withTip(Tx741_SetPathShapeOf),
        spin(4, Tx366_PathDensity, "supportLinePathDensity", 5, 50, 0, 5, U::Ratio)
            .withTip(Tx742_SetSupportPathDensity),
        spin(4, Tx367_PathSpace, "supportLinePathSpace", 0.8, 10, 1, 0.5, U::Mm)
            .withTip(Tx743_DeterminesTheSpaceBetween),
        spin(4, Tx369_SupportThickness, "supportLineThickness", 40, 125, 0, 5, U::Ratio)
            .withTip(Tx745_SettingHigherThicknessTo).toEngine(ENGINE_FIELD(lineSupport.extrusionRatio)),
        spin(4, Tx225_TopSolidLayers, "supportLineTopSolidCnt", 0, 10, 0, 1, U::None)
            .withTip(Tx746_SolidTopOfLinear).toEngine(ENGINE_FIELD(lineSupport.topSolidCnt)),
        spin(4, Tx368_PathAngle, "supportLinePathAngle", 0, 180, 0, 5, U::Degree)
            .withTip(Tx744_TheAngleBetweenSupport).toEngine(ENGINE_FIELD(lineSupport.pathAngle)),
        spin(4, Tx370_TopSolidDensity, "supportLineTopSolidDensity", 10, 100, 0, 5, U::Ratio)
            .toEngine(ENGINE_FIELD(lineSupport.topSolidDensity)),
        spin(4, Tx371_HorizontalExpansion, "supportLineHorzExpansion", 0, 10, 1, 1, U::Mm)
            .withTip(Tx747_ExtendTheSupportsHorizontally).toEngine(ENGINE_FIELD(lineSupport.margin)),
        combo(4, Tx372_PrintOutline, "supportLineWithOutline", EnumYesNo).withTip(Tx748_PrintOuntlineOfLine),
        spin(4, Tx235_Speed, "supportTreeSpeedRatio", 30, 100, 0, 5, U::Ratio)
            .withTip(Tx749_PercentageOfBasePrint).toEngine(ENGINE_FIELD(treeSupport.speedRatio)),
        spin(4, Tx357_SpaceToModelX, "supportTreeSpaceXy", 0.05, 0.5, 2, 0.05, U::Mm)
            .withTip(Tx738_DeterminesTheMinimumHorizontal).toEngine(ENGINE_FIELD(treeSupport.deltaXY)),
        spin(4, Tx320_ShellCount, "supportTreeShellCnt", 1, 4, 0, 1, U::None)
            .withTip(Tx750_NumberOfPathsSuperimposed).toEngine(ENGINE_FIELD(treeSupport.shellCnt)),
        combo(4, Tx358_AutoSetupZHop, "supportTreeAutoZHop", EnumYesNo).withTip(Tx751_AutoSetupZHop),
        // Raft
        title(5, Tx306_General),
        combo(5, Tx373_EnableRaft, "raftEnable", EnumYesNo)
            .withTip(Tx752_CreatesARaftBelow).toEngine(ENGINE_FIELD(raft.enable)),
        combo(5, Tx355_SelectExtruder, "raftExtruderType", EnumExtruder),
        spin(5, Tx374_Margin, "raftMargin", 3, 10, 1, 0.5, U::Mm)
            .withTip(Tx753_RaftOffsetFromThe).toEngine(ENGINE_FIELD(raft.margin)),
        spin(5, Tx359_SpaceToModelZ, "raftAboveLift", 0, 0.4, 2, 0.01, U::Mm)
            .withTip(Tx754_DeterminesTheVerticalSpace).toEngine(ENGINE_FIELD(raft.liftHeight)),
        spin(5, Tx360_AboveRaftExtrusionRatio, "raftAboveExtrusionRatio", 10, 150, 0, 1, U::Ratio)
            .withTip(Tx755_SetTheExtrusionRatio).toEngine(ENGINE_FIELD(raft.aboveExtrusionRatio)),
        spin(5, Tx361_AboveRaftMaximumSpeed, "raftAboveMaxSpeed", 5, 60, 0, 5, U::MmS)
            .withTip(Tx756_LimitsThePrintSpeed),
        title(5, Tx375_BottomLayer),
        spin(5, Tx221_LayerHeight, "raftBottomHeight", 0.2, 0.4, 2, 0.01, U::Mm)
            .withTip(Tx757_HigherBottomLayerHeight).toEngine(ENGINE_FIELD(raft.bottomHeight)),
        spin(5, Tx399_PathWidth, "raftBottomPathWidth", 1, 4, 1, 0.1, U::Mm)
            .withTip(Tx758_WiderBottomPathWidth).toEngine(ENGINE_FIELD(raft.bottomWidth)),
        spin(5, Tx228_FillDensity, "raftBottomDensity", 10, 95, 0, 10, U::Ratio)
            .withTip(Tx759_TheHigherFillingDensity).toEngine(ENGINE_FIELD(raft.bottomDensity)),
        spin(5, Tx235_Speed, "raftBottomSpeed", 5, 30, 0, 5, U::MmS)
            .withTip(Tx760_TheHigherLayerHeight).toEngine(ENGINE_FIELD(raft.bottomSpeed)),
        title(5, Tx376_MiddleLayers),
        spin(5, Tx221_LayerHeight, "raftMiddleHeight", 0.1, 0.4, 2, 0.01, U::Mm)
            .withTip(Tx761_TheThicknessOfMiddle).toEngine(ENGINE_FIELD(raft.middleHeight)),
        spin(5, Tx377_Layers, "raftMiddleCnt", 0, 3, 0, 1, U::None)
            .withTip(Tx762_TheLayersOfMiddle).toEngine(ENGINE_FIELD(raft.middleLayerCnt)),
        spin(5, Tx399_PathWidth, "raftMiddlePathWidth", 0.2, 2, 1, 0.1, U::Mm).toEngine(ENGINE_FIELD(raft.middleWidth)),
        spin(5, Tx228_FillDensity, "raftMiddleDensity", 10, 100, 0, 10, U::Ratio)
            .toEngine(ENGINE_FIELD(raft.middleDensity)),
        spin(5, Tx235_Speed, "raftMiddleSpeed", 10, 80, 0, 10, U::MmS)
            .withTip(Tx763_TheLowerPrintingSpeed).toEngine(ENGINE_FIELD(raft.middleSpeed)),
        title(5, Tx378_TopLayers),
        spin(5, Tx221_LayerHeight, "raftTopHeight", 0.05, 0.4, 2, 0.01, U::Mm)
            .withTip(Tx764_TheThicknessOfRaft).toEngine(ENGINE_FIELD(raft.topHeight)),
        spin(5, Tx377_Layers, "raftTopCnt", 1, 4, 0, 1, U::None).toEngine(ENGINE_FIELD(raft.topLayerCnt)),
        spin(5, Tx399_PathWidth, "raftTopPathWidth", 0.2, 2, 1, 0.1, U::Mm).toEngine(ENGINE_FIELD(raft.topWidth)),
        spin(5, Tx235_Speed, "raftTopSpeed", 10, 120, 0, 10, U::MmS)
            .withTip(Tx766_TheLowerSpeedThe).toEngine(ENGINE_FIELD(raft.topSpeed)),
        spin(5, Tx274_AngleBetweenModel, "raftTopAngleBetweenModel", 0, 180, 0, 5, U::Degree)
            .toEngine(ENGINE_FIELD(raft.aboveCrossAngle)),
        // Additions
        title(6, Tx380_PreExtrusion),
        combo(6, Tx381_EnablePreExtrusion, "preExtrudeEnable", EnumYesNo)
            .withTip(Tx767_PrintAnExtraExtrusion).toEngine(ENGINE_FIELD(preExtrude.enable)),
        spin(6, Tx382_Margin, "preExtrudeMargin", 3, 10, 1, 0.5, U::Mm)
            .withTip(Tx768_DeterminesTheSpacingBetween).toEngine(ENGINE_FIELD(preExtrude.margin)),
        spin(6, Tx383_PathLength, "preExtrudeLen", 50, 200, 0, 10, U::Mm).withTip(Tx769_DeterminesTheLengthOf),
        spin(6, Tx235_Speed, "preExtrudeSpeed", 10, 50, 0, 10, U::MmS)
            .withTip(Tx770_SpeedAtWhichThe).toEngine(ENGINE_FIELD(preExtrude.speed)),
        title(6, Tx214_Wall),
        combo(6, Tx384_EnableWall, "wallEnable", EnumYesNo)
            .withTip(Tx771_CreatesAWallAround).toEngine(ENGINE_FIELD(wall.enable)),
        spin(6, Tx320_ShellCount, "wallShellCnt", 1, 5, 0, 1, U::None)
            .withTip(Tx772_NumberOfPathsSuperimposed).toEngine(ENGINE_FIELD(wall.count)),
        spin(6, Tx382_Margin, "wallMargin", 1, 10, 1, 0.5, U::Mm)
            .withTip(Tx773_DeterminesTheSpacingBetween).toEngine(ENGINE_FIELD(wall.distance)),
        spin(6, Tx235_Speed, "wallSpeed", 10, 120, 0, 10, U::MmS)
            .withTip(Tx774_SpeedAtWhichThe).toEngine(ENGINE_FIELD(wall.speed)),
        combo(6, Tx385_GenerateWallInsideHoles, "wallGenInner", EnumYesNo),
        title(6, Tx215_Brim),
        combo(6, Tx386_EnableBrim, "brimEnable", EnumYesNo)
            .withTip(Tx775_ExpandTheOutlineOf).toEngine(ENGINE_FIELD(brim.enable)),
        combo(6, Tx355_SelectExtruder, "brimExtruderType", EnumExtruder),
        spin(6, Tx374_Margin, "brimMargin", 1, 10, 1, 0.5, U::Mm)
            .withTip(Tx776_TheWidthOfBrim).toEngine(ENGINE_FIELD(brim.margin)),
        spin(6, Tx387_BrimLayers, "brimLayerCnt", 1, 5, 0, 1, U::None)
            .withTip(Tx777_TheMoreLayerOf).toEngine(ENGINE_FIELD(brim.layerCnt)),
        spin(6, Tx235_Speed, "brimSpeed", 10, 120, 0, 10, U::MmS)
            .withTip(Tx778_SpeedAtWhichThe).toEngine(ENGINE_FIELD(brim.speed)),
        combo(6, Tx388_GenerateBrimInsideHoles, "brimGenInner", EnumYesNo).toEngine(ENGINE_FIELD(brim.genInterior)),
        title(6, Tx240_WipingTower),
        spin(6, Tx235_Speed, "primeTowerSpeed", 10, 120, 0, 10, U::MmS)
            .withTip(Tx800_SpeedAtWhichThe).toEngine(ENGINE_FIELD(primeTower.speed)),
        // Cooling
        title(7, Tx390_DecelerateDelayForFilament),
        spin(7, Tx391_DecelerationAreaThreshold, "decelerateAreaThreshold", 25, 500, 0, 5, U::Mm2)
            .withTip(Tx791_WhenThePrintArea).toEngine(ENGINE_FIELD(delay.decelerateMM2)),
        spin(7, Tx392_DelayAreaThreshold, "delayAreaThreshold", 0, 300, 0, 5, U::Mm2)
            .withTip(Tx792_WhenThePrintArea).toEngine(ENGINE_FIELD(delay.delayMM2)),
        spin(7, Tx393_MaximumDelayTime, "delayMaxTime", 1, 6, 1, 1, U::Sec).withTip(Tx793_TheMaximumDelayTime),
        combo(7, Tx275_CoolingFanControl, "fanMode0", EnumFanMode, K::TopLevel).withTip(Tx788_SetUpTheTime),
        spin(7, Tx278_CoolingFanDefaultSpeed, "fanSpeed0", 0, 100, 0, 5, U::Percent, K::TopLevel),
        check(7, Tx281_CoolingFanControlList, "fanLayerSpeedsEnable0", K::TopLevel).withTip(Tx789_YouCanSetDifferent),
        rangeList(7, "fanLayerSpeeds0", 100, 0, 100, U::Percent),
        combo(7, Tx277_LeftCoolingFanControl, "fanMode1", EnumFanMode, K::TopLevel).withTip(Tx788_SetUpTheTime),
        spin(7, Tx280_LeftCoolingFanDefault, "fanSpeed1", 0, 100, 0, 5, U::Percent, K::TopLevel),
        check(7, Tx283_LeftCoolingFanControl, "fanLayerSpeedsEnable1", K::TopLevel).withTip(Tx789_YouCanSetDifferent),
        rangeList(7, "fanLayerSpeeds1", 100, 0, 100, U::Percent),
        {7, K::Spacer, none, "#coolingSpacer", W::None, 0, 0, 0, 0, U::None, EnumNone, 0},
        combo(7, Tx394_BackFanStatus, "extraFanMode", EnumBackFan, K::TopLevel).withTip(Tx790_SetTheStatusOf),
        spin(7, Tx284_BackFanSpeed, "extraFanSpeed", 0, 100, 0, 5, U::Percent, K::TopLevel)
            .toEngine(ENGINE_FIELD(fan.extraSpeed)),
        // Advanced
        title(8, Tx396_Bridge),
        combo(8, Tx397_EnableBridge, "bridgeEnable", EnumYesNo)
            .withTip(Tx811_OptimizedEffectOfTool).toEngine(ENGINE_FIELD(bridge.enable)),
        spin(8, Tx398_BridgeAreaThreshold, "bridgeAreaThreshold", 5, 500, 0, 5, U::Mm2)
            .withTip(Tx812_WhenTheFloatingArea).toEngine(ENGINE_FIELD(bridge.minArea)),
        spin(8, Tx235_Speed, "bridgeSpeedRatio", 50, 100, 0, 5, U::Ratio)
            .withTip(Tx813_TheRatioOfThe).toEngine(ENGINE_FIELD(bridge.speedRatio)),
        title(8, Tx401_ExtrusionRatio),
        spin(8, Tx401_ExtrusionRatio, "extrusionRatio", 50, 200, 0, 1, U::Ratio)
            .withTip(Tx781_ExtrusionMultiplierForAll),
        spin(8, Tx402_FirstLayerExtrusionRatio, "firstExtrusionRatio", 50, 300, 0, 1, U::Ratio)
            .withTip(Tx782_ExtrusionMultiplierForThe),
        title(8, Tx285_Path),
        spin(8, Tx399_PathWidth, "pathWidth", 0.2, 0.8, 2, 0.01, U::Mm)
            .withTip(Tx779_TheWidthOfExtrusion).toEngine(ENGINE_FIELD(pathWidth)),
        spin(8, Tx400_PathPrecision, "pathPrecision", 0.05, 0.3, 2, 0.01, U::Mm)
            .withTip(Tx780_DeterminesTheExtrusionPath).toEngine(ENGINE_FIELD(precision)),
        title(8, Tx286_Ironing),
        combo(8, Tx287_EnableIroning, "ironingEnable", EnumYesNo)
            .withTip(Tx783_GoOverTheTop).toEngine(ENGINE_FIELD(ironing.enable)),
        title(8, Tx288_FuzzySkin),
        combo(8, Tx289_EnableFuzzySkin, "fuzzyEnable", EnumYesNo)
            .withTip(Tx784_RandomlyJitterWhilePrinting).toEngine(ENGINE_FIELD(fuzzySkin.enable)),
        combo(8, Tx290_FuzzySkinOutsideOnly, "fuzzyOutsideOnly", EnumYesNo)
            .withTip(Tx785_JitterOnlyTheParts).toEngine(ENGINE_FIELD(fuzzySkin.outsideOnly)),
        spin(8, Tx291_FuzzySkinThickness, "fuzzyThickness", 0.01, 100, 2, 0.01, U::Mm)
            .withTip(Tx786_TheWidthWithinWhich).toEngine(ENGINE_FIELD(fuzzySkin.thickness)),
        spin(8, Tx292_FuzzySkinPointDist, "fuzzyPointDist", 0.1, 1000, 2, 0.01, U::Mm)
            .withTip(Tx787_TheAverageDistanceBetween).toEngine(ENGINE_FIELD(fuzzySkin.pointDist)),
        // Others
        title(9, Tx293_MaterialShrinkageCompensation),
        spin(9, Tx294_XCompensation, "shrinkageOffsetX", -5, 5, 2, 0.1, U::Ratio),
        spin(9, Tx295_YCompensation, "shrinkageOffsetY", -5, 5, 2, 0.1, U::Ratio),
        spin(9, Tx296_ZCompensation, "shrinkageOffsetZ", -5, 5, 2, 0.1, U::Ratio),
        title(9, Tx403_DimensionalAdjustments),
        combo(9, Tx404_EnableAdjustments, "offsetEnable", EnumYesNo).withTip(Tx797_AdjustExtrusionPathsTo),
        spin(9, Tx405_ExternalCompensation, "offsetOuter", -1, 1, 2, 0.01, U::Mm)
            .withTip(Tx798_AdjustTheModelS).toEngine(ENGINE_FIELD(dimension.outerOfs)),
        spin(9, Tx406_InternalCompensation, "offsetInner", -1, 1, 2, 0.01, U::Mm)
            .withTip(Tx799_AdjustTheModelS).toEngine(ENGINE_FIELD(dimension.innerOfs)),
        spin(9, Tx297_ZOffset, "zTranslate", -1, 1, 2, 0.01, U::Mm, K::TopLevel),
        title(9, Tx407_ZHop),
        combo(9, Tx408_ZHopMode, "zHopMode", EnumZHop).withTip(Tx814_LiftTheExtruderOr),
        spin(9, Tx412_ZHopHeight, "zHopHeight", 0.1, 10, 2, 0.01, U::Mm).withTip(Tx815_TheHeightAtWhich),
        spin(9, Tx413_ZHopMinimumDistance, "zHopMinDist", 0.1, 100, 2, 0.1, U::Mm)
            .withTip(Tx816_WhenTheTravelingDistance),
        title(9, Tx298_PauseAtLayers),
        {9, K::Setting, Tx299_PauseLayers, "layerPauses", W::LayerList, 0, 0, 0, 0, U::None, EnumNone, 0},
        title(9, Tx414_SequentialPrinting),
        combo(9, Tx415_EnableSequentialPrinting, "sequentialPrinting", EnumYesNo)
            .withTip(Tx817_PrintOneModelCompletely),
        display(9, Tx416_NozzleMarginX, "#marginRX", kMarginMax).withTip(Tx818_MaximumDistanceFromThe),
        display(9, Tx417_NozzleMarginY, "#marginRY", kMarginMax).withTip(Tx818_MaximumDistanceFromThe),
        display(9, Tx420_LeftNozzleMarginX, "#marginLX", kMarginMax).withTip(Tx818_MaximumDistanceFromThe),
        display(9, Tx421_LeftNozzleMarginY, "#marginLY", kMarginMax).withTip(Tx818_MaximumDistanceFromThe),
        display(9, Tx422_GantryHeight, "#gantry", kMarginMax).withTip(Tx819_TheMinimumDistanceFrom),
    };
}

#undef ENGINE_FIELD

}  // namespace

// Returns the single table every dialog method walks. A row's index here is its index in
// m_rowWidgets and m_rowLabels, and the value stored for it in m_keyRows and m_widgetRows.
const std::vector<SliceCfgRow>& sliceCfgRows()
{
    // A function-local static built by makeRows on the first call only; the language guarantees
    // one initialisation even across threads. It lives for the rest of the program, so references
    // to its rows stay valid.
    static const std::vector<SliceCfgRow> rows = makeRows();
    return rows;
}

// Returns the item set of one combo kind, indexing the array directly by the enumeration's value.
// The tables below must therefore stay in the order of CfgEnum's declaration. EnumNone comes last
// and maps to the empty set.
const std::vector<CfgItem>& cfgEnumItems(CfgEnum items)
{
    // An item's position is its combo index, and data is what the box stores; the two need not
    // match. In the start point set, the first item stores 1 and the third (random start points)
    // stores 0, so selecting index 2 reads back as 0 through comboInt. The bool kinds write true
    // and false, which become 1 and 0 in the int field.
    static const std::vector<CfgItem> tables[] = {
        {{Tx481_Yes, true}, {Tx482_No, false}},
        {{Tx219_FixedLayerHeight, false}, {Tx220_VariableLayerHeight, true}},
        {{Tx340_FromInnerToOuter, 0}, {Tx341_FromOuterToInner, 1}, {Tx342_AntiOverrushDeceleration, 2}},
        {{Tx322_ClosestToSpecificLocation, 1}, {Tx323_InnerRecessPoint, 2}, {Tx324_UseRandomStartPoints, 0}},
        {{Tx231_Line, 0}, {Tx232_Hexagon, 1}, {Tx233_Triangle, 2}, {Tx234_3DInfill, 3}},
        {{Tx242_Automatch, 0}, {Tx211_RightExtruder, 1}, {Tx212_LeftExtruder, 2}},
        {{Tx465_Linear, 1}, {Tx464_Treelike, 0}},
        {{Tx364_Polyline, 0}, {Tx365_Grid, 1}},
        {{Tx243_AlwaysOn, 0}, {Tx244_AlwaysOff, 1}, {Tx245_ONWhenFirstLayer, 2}, {Tx246_ONWhilePrintingRaft, 3}},
        {{Tx243_AlwaysOn, 0}, {Tx244_AlwaysOff, 1}},
        {{Tx242_Automatch, 0}, {Tx409_AlwaysEnable, 1}, {Tx410_AlwaysDisable, 2}, {Tx411_EnableWhenCrossOutline, 3}},
        {},
    };
    // items must be one of the twelve declared CfgEnum values; the array holds exactly one set for
    // each, in the same order.
    return tables[items];
}

// Marks the two kinds whose data is a truth value. initializeBasic stores their items as bool
// QVariants instead of ints, so the box's data converts and compares as a bool.
bool cfgEnumIsBool(CfgEnum items)
{
    return items == EnumYesNo || items == EnumLayerHeightMode;
}

namespace {

// Maps a unit to the suffix shown after a spin box's value and handed to the per-layer lists. None
// yields an empty string, meaning no suffix. Percent and Ratio share the same sign. The Celsius
// and angle signs come from the text manager in whatever language is current at the call.
QString unitSuffix(CfgUnit unit)
{
    switch (unit) {
    case CfgUnit::Mm: return QStringLiteral("mm");
    case CfgUnit::MmS: return QStringLiteral("mm/s");
    case CfgUnit::Percent:
    case CfgUnit::Ratio: return QStringLiteral("%");
    case CfgUnit::Min: return QStringLiteral("min");
    case CfgUnit::Sec: return QStringLiteral("s");
    case CfgUnit::Mm2: return QStringLiteral("mm^2");
    case CfgUnit::Celsius: return TextMgr::text(Tx0_DegreeCelsius);
    case CfgUnit::Degree: return TextMgr::text(Tx2_Degree);
    case CfgUnit::None: break;
    }
    return QString();
}

// kMarginKeys lists the display rows' keys in the order of m_margins, so createWidget gives the
// row keyed kMarginKeys[i] the box m_margins[i]. This array, m_margins and the keys in makeRows
// must stay in step.
const int kMarginCount = 5;
const char* const kMarginKeys[kMarginCount] = {"#marginRX", "#marginRY", "#marginLX", "#marginLY", "#gantry"};

}  // namespace

// Returns the widget a row shows in its widget column, or null for titles and for any row whose
// kind has none. Spin, combo, check and range-list rows each append a fresh widget to their own
// container. Every other kind is a fixed member picked by key.
QWidget* SliceDlgExpert::createWidget(const SliceCfgRow& row)
{
    // Titles have a null key; converting it this way lets the comparisons below run without a
    // separate null check.
    const QString key = QString::fromLatin1(row.key ? row.key : "");
    switch (row.wgt) {
    case CfgWgt::Spin: return &m_spins.emplace_back();
    case CfgWgt::Combo: return &m_combos.emplace_back();
    case CfgWgt::Check: return &m_checks.emplace_back();
    case CfgWgt::RangeList: return &m_rangeLists.emplace_back();
    // Each of these two list kinds occurs once in the table, so each is a single member rather
    // than a container entry.
    case CfgWgt::PointList: return &m_layerLHeights;
    case CfgWgt::LayerList: return &m_layerPauses;
    // A display row gets either the shell thickness box or one of the margin boxes; a key found in
    // neither gets no widget.
    case CfgWgt::Display:
        if (key == "#shellThickness")
            return &m_shellThickness;
        for (int i = 0; i < kMarginCount; ++i)
            if (key == kMarginKeys[i])
                return &m_margins[i];
        return nullptr;
    // Special rows other than the profile and control module lists get the support type box. The
    // table holds one such row, #supportType.
    case CfgWgt::Special:
        if (key == "#quality")
            return &m_qualityCmb;
        if (key == "#layerTempType")
            return &m_layerTempTypeCmb;
        return &m_supportTypeCmb;
    case CfgWgt::None: break;
    }
    // Rows whose widget kind is None fall through to here. The spacer gets its fixed member, base
    // rows are told apart by key, and titles end with null.
    if (row.kind == CfgRowKind::Spacer)
        return &m_coolingSpacer;
    if (row.kind == CfgRowKind::Base) {
        if (key == "#machine")
            return &m_machineCmb;
        if (key == "#nozzle")
            return &m_nozzleCmb;
        // Any base key other than #material1 maps to side 0. In the table that can only be
        // #material0, since #machine and #nozzle return earlier.
        return &m_materialCmb[key == "#material1" ? 1 : 0];
    }
    return nullptr;
}

// Must run before initializeBasic, setupLayoutCfgRows and translateBasic, which all index
// m_rowWidgets and m_rowLabels by table row. Each vector gets exactly one entry per row, null
// where a row has no widget or no label, so the i-th entries always belong to rows[i].
void SliceDlgExpert::createWidgets()
{
    const std::vector<SliceCfgRow>& rows = sliceCfgRows();
    // Both vectors are sized to the table up front, so they do not regrow while being filled.
    m_rowWidgets.reserve(rows.size());
    m_rowLabels.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const SliceCfgRow& row = rows[i];
        QWidget* widget = createWidget(row);
        QLabel* label = nullptr;
        // Base rows take the base dialog's own labels by key. Any key other than the first three
        // falls to m_materialLbl1.
        if (row.kind == CfgRowKind::Base) {
            const QString key = row.key;
            label = key == "#machine" ? &m_machineLbl
                    : key == "#nozzle" ? &m_nozzleLbl
                    : key == "#material0" ? &m_materialLbl0
                                          : &m_materialLbl1;
        } else if (row.kind == CfgRowKind::Title || row.kind == CfgRowKind::Setting ||
                   row.kind == CfgRowKind::TopLevel) {
            // Titles, settings and top-level rows get a new label. Editor and spacer rows keep a
            // null label, which is why their text in the table is never shown.
            label = &m_labels.emplace_back();
        }
        m_rowWidgets.push_back(widget);
        m_rowLabels.push_back(label);
        // Every keyed row, including the '#' ones, becomes findable by cfgWidget, cfgLabel and
        // entryWidget. If a key appeared twice, the later row's index would replace the earlier
        // one.
        if (row.key)
            m_keyRows[QString::fromLatin1(row.key)] = int(i);
        // The reverse map lets rowLabel find a widget's label; rows without a widget are left out
        // of it.
        if (widget)
            m_widgetRows[widget] = int(i);
    }
}

// Gives every page a checkable button in the page group and a scroll area in the stack, then sets
// up each row's widget from its table entry. Needs createWidgets to have run first, since it reads
// m_rowWidgets.
void SliceDlgExpert::initializeBasic()
{
    for (int page = 0; page < kPageCount; ++page) {
        m_pageBtns[page].setCheckable(true);
        // Passing -1 as the id makes the button group assign an id itself.
        m_pageGroup.addButton(&m_pageBtns[page], -1);
        m_stack.addWidget(&m_scrollAreas[page]);
        m_scrollAreas[page].setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scrollAreas[page].setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_scrollAreas[page].setFrameShape(QFrame::NoFrame);
    }
    // The first page starts selected.
    m_pageBtns[0].setChecked(true);
    for (int page = 0; page < kPageCount; ++page)
        m_scrollAreas[page].setWidget(&m_pages[page]);
    // The machine combo holds a single item: the short name of the machine the UI state manager
    // reports.
    m_machineCmb.insertItem(0, Singleton<UiStateMgr>::instance()->machine()->shortName);

    const std::vector<SliceCfgRow>& rows = sliceCfgRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const SliceCfgRow& row = rows[i];
        QWidget* widget = m_rowWidgets[i];
        const QString suffix = unitSuffix(row.unit);
        // Each case casts the row's widget to the type createWidget made for that widget kind, so
        // the kinds here and there must agree.
        switch (row.wgt) {
        case CfgWgt::Spin:
        case CfgWgt::Display: {
            auto* box = static_cast<QDoubleSpinBox*>(widget);
            box->setSuffix(suffix);
            box->setDecimals(row.decimals);
            box->setSingleStep(row.step);
            // The table supplies all four settings. For example, layerHeight gets 0.01 to 0.4 in
            // steps of 0.01, shown with two decimals and the suffix mm.
            box->setRange(row.min, row.max);
            break;
        }
        // Items go in with empty text and only their data, stored in the Qt::UserRole slot that
        // comboInt reads; translateBasic supplies the texts by position. Special rows with
        // EnumNone receive nothing here.
        case CfgWgt::Combo:
        case CfgWgt::Special: {
            auto* box = static_cast<QComboBox*>(widget);
            const bool isBool = cfgEnumIsBool(row.items);
            int index = 0;
            // For the yes/no set, the box gets true at index 0 and false at index 1.
            for (const CfgItem& item : cfgEnumItems(row.items))
                box->insertItem(index++, QIcon(), QString(), isBool ? QVariant(item.data != 0) : QVariant(item.data));
            break;
        }
        case CfgWgt::RangeList: {
            auto* list = static_cast<DuvirEangeCfgWgt*>(widget);
            // The add dialog's starting value comes from the row, for example 200 for the extruder
            // temperature lists and 20 for fillLayerDensitys.
            list->initValueData(row.entryDefault, row.decimals, suffix);
            // The temperature lists take their range from the machine later.
            if (row.unit != CfgUnit::Celsius)
                list->setValueRange(row.min, row.max);
            break;
        }
        // The variable layer height list: new entries start at 100, and values stay within 10 to
        // 100 percent.
        case CfgWgt::PointList:
            m_layerLHeights.initValueData(row.entryDefault, row.decimals, suffix);
            m_layerLHeights.setValueRange(row.min, row.max);
            break;
        default: break;
        }
    }
    // Only these lists' entry windows belong to the dialog.
    for (const char* key : {"layerExtruderTemps0", "layerExtruderTemps1", "fanLayerSpeeds0", "fanLayerSpeeds1"})
        static_cast<DuvirEangeCfgWgt*>(entryWidget(key))->setSliceDlg(this);
    // Display boxes only show values, so they take no input. Below, the spacer row is held at its
    // fixed 8 pixels.
    m_shellThickness.setEnabled(false);
    for (QDoubleSpinBox& margin : m_margins)
        margin.setEnabled(false);
    m_coolingSpacer.setFixedHeight(8);
}

// Places every row on its page's grid. Needs the widgets and labels from createWidgets. A reset
// button is placed only if m_resetBtns already holds it, keyed by the row's widget.
void SliceDlgExpert::setupLayoutCfgRows()
{
    QGridLayout* grids[kPageCount];
    for (int page = 0; page < kPageCount; ++page) {
        auto* grid = new QGridLayout(&m_pages[page]);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(0);
        // Page 0's columns are label, a 14-pixel gap, a 32-pixel reset column and a stretching
        // widget column. The other pages put a 60-pixel column in front, shifting each of these
        // one to the right.
        if (page == 0) {
            grid->setColumnMinimumWidth(1, 14);
            grid->setColumnMinimumWidth(2, 32);
            grid->setColumnStretch(3, 1);
        } else {
            grid->setColumnMinimumWidth(0, 60);
            grid->setColumnMinimumWidth(2, 14);
            grid->setColumnMinimumWidth(3, 32);
            grid->setColumnStretch(4, 1);
        }
        grids[page] = grid;
    }
    // Per-page row counters: each row takes the next free grid row of its own page, so rows are
    // numbered in table order page by page. For example, shellCnt is the second entry of page 2.
    // It lands in grid row 1, with its label in column 1, its reset button in column 3 and its
    // spin box in column 4.
    int next[kPageCount] = {};
    const std::vector<SliceCfgRow>& rows = sliceCfgRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const SliceCfgRow& row = rows[i];
        QGridLayout* grid = grids[row.page];
        const int r = next[row.page]++;
        // Page 1 has no indent column.
        const int labelCol = row.page == 0 ? 0 : 1;
        const int resetCol = labelCol + 2;
        const int widgetCol = labelCol + 3;
        QWidget* widget = m_rowWidgets[i];
        QLabel* label = m_rowLabels[i];
        const QString key = row.key ? QString::fromLatin1(row.key) : QString();
        switch (row.kind) {
        // Titles span columns 0 and 1, so on the indented pages they begin in the front column,
        // left of the setting labels.
        case CfgRowKind::Title: grid->addWidget(label, r, 0, 1, 2); break;
        case CfgRowKind::Spacer: grid->addWidget(widget, r, 0); break;
        // Editor rows have no label or reset button; the list takes the widget column alone.
        case CfgRowKind::Editor: grid->addWidget(widget, r, widgetCol); break;
        // Base rows exist on page 0 only, so columns 0 and 3 are that page's label and widget
        // columns.
        case CfgRowKind::Base:
            grid->addWidget(label, r, 0);
            // Each material row shows its material and filament combos side by side in one cell,
            // 10 pixels apart. This pair replaces the single widget createWidget returned.
            if (key == "#material0" || key == "#material1") {
                const int side = key == "#material1" ? 1 : 0;
                auto* pair = new QHBoxLayout;
                pair->setSpacing(10);
                pair->addWidget(&m_materialCmb[side], 0);
                pair->addWidget(&m_filamentCmb[side], 0);
                grid->addLayout(pair, r, 3);
            } else {
                grid->addWidget(widget, r, 3);
            }
            break;
        case CfgRowKind::Setting:
        case CfgRowKind::TopLevel: {
            // Point and layer lists span more than a line, so their labels hold to the top of the
            // cell. TopLevel labels take the title span instead and skip this alignment.
            const bool top = row.wgt == CfgWgt::PointList || row.wgt == CfgWgt::LayerList;
            if (row.kind == CfgRowKind::TopLevel)
                grid->addWidget(label, r, 0, 1, 2);
            else
                grid->addWidget(label, r, labelCol, top ? Qt::AlignTop : Qt::Alignment());
            // Only widgets with an entry in m_resetBtns get a button; otherwise the reset column
            // stays empty for that row.
            const auto button = m_resetBtns.find(widget);
            if (button != m_resetBtns.end())
                grid->addWidget(button->second, r, resetCol);
            grid->addWidget(widget, r, widgetCol);
            break;
        }
        }
    }
}

// Sets every fixed text in the current language: buttons, page names, row labels, combo items,
// list headers and, under one condition, the profile names. It only rewrites texts, by index, on
// widgets that initializeBasic has already filled.
void SliceDlgExpert::translateBasic()
{
    m_modeBtn.setText(TextMgr::text(Tx479_BasicMode) + QStringLiteral(" >"));
    m_saveBtn.setText(TextMgr::text(Tx135_SaveConfiguration));
    m_defaultBtn.setText(TextMgr::text(Tx141_RestoreDefaults));
    m_importBtn.setText(TextMgr::text(Tx302_Import));
    m_exportBtn.setText(TextMgr::text(Tx303_Export));
    m_removeBtn.setText(TextMgr::text(Tx301_Remove));
    m_saveAsNewBtn.setText(TextMgr::text(Tx300_SaveAsNew));
    // Page names in page order, matching the page numbers used in makeRows.
    const TextId pages[kPageCount] = {Tx247_Printer,  Tx306_General,  Tx223_Shells, Tx227_Infill,   Tx207_Supports,
                                      Tx213_Raft,     Tx379_Additions, Tx389_Cooling, Tx395_Advanced, Tx241_Others};
    for (int page = 0; page < kPageCount; ++page)
        m_pageBtns[page].setText(TextMgr::text(pages[page]));

    const std::vector<SliceCfgRow>& rows = sliceCfgRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const SliceCfgRow& row = rows[i];
        // Base labels are left untouched here, and rows with a null label are skipped.
        if (row.kind != CfgRowKind::Base && m_rowLabels[i])
            m_rowLabels[i]->setText(TextMgr::text(row.text));
        // Combos and the support type list get item texts by position. Special rows with EnumNone
        // hold items the dialog filled itself and are skipped.
        if (row.wgt == CfgWgt::Combo || (row.wgt == CfgWgt::Special && row.items != EnumNone)) {
            auto* box = static_cast<QComboBox*>(m_rowWidgets[i]);
            const std::vector<CfgItem>& items = cfgEnumItems(row.items);
            // The loop stops at the shorter of the item set and the box, so it never indexes a box
            // past its last item.
            for (int item = 0; item < int(items.size()) && item < box->count(); ++item)
                box->setItemText(item, TextMgr::text(items[size_t(item)].text));
        }
    }
    // The four temperature lists share one value header; the density, layer height and fan speed
    // lists get their own.
    const QString temperature = TextMgr::text(Tx238_Temperature);
    for (const char* key : {"layerExtruderTemps0", "layerExtruderTemps1", "layerPlatTemps", "layerChamberTemps"})
        static_cast<DuvirEangeCfgWgt*>(entryWidget(key))->setValueHeaderText(temperature);
    m_layerLHeights.setValueHeaderText(TextMgr::text(Tx260_Percent));
    static_cast<DuvirEangeCfgWgt*>(entryWidget("fillLayerDensitys"))->setValueHeaderText(TextMgr::text(Tx273_Density));
    for (const char* key : {"fanLayerSpeeds0", "fanLayerSpeeds1"})
        static_cast<DuvirEangeCfgWgt*>(entryWidget(key))->setValueHeaderText(TextMgr::text(Tx235_Speed));

    // Standard profile names in the current language; the user's own as typed.
    if (m_materialCmb[0].currentData(Qt::UserRole).toInt() != -2) {
        // Each profile item's UserRole data holds its untranslated name, which is looked up in the
        // "quality" translation context. Qt's translate returns the name unchanged where no
        // translation exists.
        for (int i = 0; i < m_qualityCmb.count(); ++i) {
            const QByteArray name = m_qualityCmb.itemData(i, Qt::UserRole).toString().toLatin1();
            m_qualityCmb.setItemText(i, QCoreApplication::translate("quality", name.constData()));
        }
    }
}

// Every widget in m_resetOrder, plus the material, filament, profile and control module combos,
// becomes wheel-guarded. m_resetOrder must therefore be filled before this runs.
void SliceDlgExpert::initializeWheelFocusProc()
{
    for (QWidget* editor : m_resetOrder)
        m_wheelGuarded.insert(editor);
    for (QWidget* w : {static_cast<QWidget*>(&m_materialCmb[0]), static_cast<QWidget*>(&m_materialCmb[1]),
                       static_cast<QWidget*>(&m_filamentCmb[0]), static_cast<QWidget*>(&m_filamentCmb[1]),
                       static_cast<QWidget*>(&m_qualityCmb), static_cast<QWidget*>(&m_layerTempTypeCmb)})
        m_wheelGuarded.insert(w);
    for (QWidget* w : m_wheelGuarded) {
        w->installEventFilter(this);
        // StrongFocus takes focus on tab and click but not on the wheel. Rolling over a setting
        // never focuses it, so the filter keeps blocking until the user clicks.
        w->setFocusPolicy(Qt::StrongFocus);
    }
}

// Only wheel events on guarded, unfocused widgets are stopped here. Everything else, including
// wheels on a focused widget or on objects that are not widgets, goes on to QDialog's filter.
bool SliceDlgExpert::eventFilter(QObject* watched, QEvent* event)
{
    // An unfocused setting ignores the wheel, which then scrolls the page.
    if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Returning true swallows the event before the guarded widget sees it.
        if (widget && m_wheelGuarded.count(widget) && !widget->hasFocus())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns null both for an unknown key and for a keyed row without a widget.
QWidget* SliceDlgExpert::cfgWidget(const QString& key) const
{
    const auto found = m_keyRows.find(key);
    return found == m_keyRows.end() ? nullptr : m_rowWidgets[size_t(found->second)];
}

// Same lookup as cfgWidget, but it returns the row's label, which is null for editor and spacer
// rows.
QLabel* SliceDlgExpert::cfgLabel(const QString& key) const
{
    const auto found = m_keyRows.find(key);
    return found == m_keyRows.end() ? nullptr : m_rowLabels[size_t(found->second)];
}

// Maps a widget back to its row's label, or null for a widget not made from the table.
QLabel* SliceDlgExpert::rowLabel(QWidget* widget) const
{
    const auto found = m_widgetRows.find(widget);
    return found == m_widgetRows.end() ? nullptr : m_rowLabels[size_t(found->second)];
}

// Collects a page's title labels in table order by scanning every row.
std::vector<QLabel*> SliceDlgExpert::titles(int page) const
{
    std::vector<QLabel*> found;
    const std::vector<SliceCfgRow>& rows = sliceCfgRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].page == page && rows[i].kind == CfgRowKind::Title)
            found.push_back(m_rowLabels[i]);
    return found;
}

QWidget* SliceDlgExpert::entryWidget(const char* key) const
{
    // Unlike cfgWidget, this looks up with at() instead of find(), so an unknown key is never
    // turned into null. Callers pass only keys present in the table.
    return m_rowWidgets.at(size_t(m_keyRows.at(QString::fromLatin1(key))));
}

// The caller must pass the key of a Spin or Display row, since the cast does not check the
// widget's type.
QDoubleSpinBox* SliceDlgExpert::spin(const char* key) const
{
    return static_cast<QDoubleSpinBox*>(entryWidget(key));
}

// Likewise, the key must belong to a Combo or Special row.
ComboBox* SliceDlgExpert::combo(const char* key) const
{
    return static_cast<ComboBox*>(entryWidget(key));
}

// Reads the selected item's stored data, not its index. For shellStartPosMode with the first item
// selected, this is 1; the bool kinds give 1 or 0.
int SliceDlgExpert::comboInt(const char* key) const
{
    return combo(key)->currentData(Qt::UserRole).toInt();
}
