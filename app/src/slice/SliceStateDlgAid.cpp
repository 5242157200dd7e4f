/*
 * Runs the yes/no checks made before slicing, each against the current machine from the UI state
 * and the scene held by the graph manager. A question answered with anything but Yes makes the
 * check return false, which stops the slice. A Yes may first change the scene, for example by
 * switching to single mode or dropping prime towers. The print range is checked twice: on the raw
 * scene, and again once the settings that enlarge models and supports are known. Both times the
 * extruders found by getExtruderUsedEx decide whether the narrower X range applies.
 */
#include "slice/SliceStateDlgAid.h"

#include <QMessageBox>

#include "EngineSliceProfile.h"
#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "back/profile/SliceProfile.h"
#include "kit/MsgBox.h"

namespace {

const DatMachine& machine()
{
    // Dereferenced without a check, so a machine must be selected before any of these checks run.
    return *Singleton<UiStateMgr>::instance()->machine();
}

bool ask(QWidget* parent, const QString& text)
{
    // Only an explicit Yes counts; any other answer returns false.
    return MsgBox::question(parent, TextMgr::text(Tx16_Information), text) == QMessageBox::Yes;
}

QString rangeLine(float xSize, float diff)
{
    // Appends, on a new line, the X range message filled with xSize + diff; 300 and 20 give "320".
    return QStringLiteral("\n") + TextMgr::text(Tx626_XAxisPrintRange).arg(QString::number(xSize + diff, 'g'));
}

}  // namespace

bool SliceStateDlgAid::confirmAndAdjustSeparatedExtruder(QWidget* parent)
{
    GraphMgr* graph = graphMgr();
    // Nothing to ask when the machine has independent extruders or the scene is already in single
    // mode.
    if (machine().independentDual || graph->getFrameMode() == graph::_FM_SINGLE)
        return true;
    if (!ask(parent, TextMgr::text(Tx649_ThisPrinterCannotSupport)))
        return false;
    // Yes switches the scene to single mode, and the slice goes on.
    graph->setFrameMode(graph::_FM_SINGLE);
    return true;
}

bool SliceStateDlgAid::confirmAndAdjustPrimeTower(QWidget* parent)
{
    GraphMgr* graph = graphMgr();
    const DatMachine& m = machine();
    // The checks run in this order and each reads the tower count and flags again, so a change
    // made after an earlier Yes is what the later ones see.
    if (graph->getPrimeTowerCnt() > 0 && graph->isPrimeTowerOutOfPlatform() &&
        !ask(parent, TextMgr::text(Tx630_TheWipingTowerIs)))
        return false;
    // Double towers on a machine without two extruders are cleared after a Yes.
    if (graph->getPrimeTowerCnt() > 0 && !m.dualExtruder && graph->isDoublePrimeTower()) {
        if (!ask(parent, TextMgr::text(Tx585_TheDualExtruderWiping)))
            return false;
        graph->clearPrimeTower(true);
    }
    // In duplicate or mirror mode on an independent-extruder machine, double towers are cleared
    // too.
    if (graph->getPrimeTowerCnt() > 0 && graph->isDoublePrimeTower() && graph->getFrameMode() != graph::_FM_SINGLE &&
        m.independentDual) {
        if (!ask(parent, TextMgr::text(Tx586_TheDualExtruderWiping)))
            return false;
        graph->clearPrimeTower(true);
    }
    // A single tower with the double flag on a dual machine keeps the tower and only loses the
    // flag.
    if (graph->getPrimeTowerCnt() == 1 && m.dualExtruder && graph->isDoublePrimeTower()) {
        if (!ask(parent, TextMgr::text(Tx591_TheWipingTowerNumber)))
            return false;
        graph->setDoublePrimeTower(false);
    }
    return true;
}

bool SliceStateDlgAid::isDittoPrint()
{
    return graphMgr()->getFrameMode() != graph::_FM_SINGLE && machine().independentDual;
}

bool SliceStateDlgAid::hasDblExtruderSizeDiffX(const SliceProfile& profile)
{
    // With no X difference on this machine, or a frame mode other than single, the full range
    // applies.
    if (machine().dualSizeDiffX == 0 || graphMgr()->getFrameMode() != graph::_FM_SINGLE)
        return false;
    bool right = false, left = false;
    getExtruderUsedEx(profile, right, left);
    return right && left;
}

bool SliceStateDlgAid::confirmPrintRangeRaw(QWidget* parent, const SliceProfile& profile)
{
    GraphMgr* graph = graphMgr();
    const DatMachine& m = machine();
    if (hasDblExtruderSizeDiffX(profile)) {
        const float d = m.dualSizeDiffX;
        // The frame is shifted by half the X difference: a difference of 20 gives -10 as the
        // fourth argument. Models, supports and the platform check must all pass.
        if (graph->isModelInFrame(1, 1, 1, -d / 2, 0, 0) && graph->isSupportInFrame(1, 1, 1, -d / 2, 0, 0) &&
            graph->isModelOnPlatform())
            return true;
        return ask(parent, TextMgr::text(Tx628_ModelsAreOffThe) + rangeLine(m.platformSizeX, d));
    }
    if (graph->isModelInFrame(1, 1, 1, 0, 0, 0) && graph->isSupportInFrame(1, 1, 1, 0, 0, 0) &&
        graph->isModelOnPlatform())
        return true;
    return ask(parent, TextMgr::text(Tx628_ModelsAreOffThe));
}

bool SliceStateDlgAid::confirmPrintRangeSliced(QWidget* parent, const SliceProfile& profile,
                                               const engine::SliceProfile& engineProfile)
{
    GraphMgr* graph = graphMgr();
    const DatMachine& m = machine();
    // Raft height adds the middle and top layers, each times its count, to the bottom layer:
    // middle 0.3 x 2, bottom 0.4 and top 0.2 x 2 give 1.4.
    const float raft = profile.raftEnable ? profile.raftMiddleHeight * profile.raftMiddleCnt + profile.raftBottomHeight +
                                                profile.raftTopHeight * profile.raftTopCnt
                                          : 0.0f;
    // A travelLift of 1 adds no hop height and any other value adds zHopHeight, so ez is what the
    // raft and hop add in Z.
    const float lift = engineProfile.config.travel.travelLift == 1 ? 0.0f : profile.zHopHeight;
    const float ez = raft + lift;
    const float fuzzy = profile.fuzzyEnable ? profile.fuzzyThickness : 0.0f;
    const float outer = profile.offsetEnable ? profile.offsetOuter : 0.0f;
    // Models grow by fuzzy skin and the outer offset; supports grow by the outer offset and their
    // horizontal expansion.
    const float mw = fuzzy + outer;
    const float sw = outer + profile.supportLineHorzExpansion;
    const float kxy = 1 + profile.shrinkageOffsetX;
    // With X shrinkage 0.02 and Z shrinkage 0.01, kxy is 1.02 and kz is 1.01 x 1.02 = 1.0302.
    const float kz = (1 + profile.shrinkageOffsetZ) * (1 + profile.shrinkageOffsetX);
    const bool narrow = hasDblExtruderSizeDiffX(profile);
    const float a = narrow ? -m.dualSizeDiffX / 2 : 0.0f;
    bool fits = true;
    // Only what the settings push out is asked about: a scene that was out
    // already was accepted before the conversion.
    if (graph->isModelInFrame(1, 1, 1, a, 0, 0) && !graph->isModelInFrame(kxy, kxy, kz, mw + a, mw, ez))
        fits = false;
    // Supports are only checked while the models still fit, so one question covers both.
    if (fits && graph->isSupportInFrame(1, 1, 1, a, 0, 0) && !graph->isSupportInFrame(kxy, kxy, kz, a + sw, sw, ez))
        fits = false;
    if (fits)
        return true;
    QString text = TextMgr::text(Tx627_ContinueToSliceOr);
    // The range line is added only when the narrower X range applies.
    if (narrow)
        text += rangeLine(m.platformSizeX, m.dualSizeDiffX);
    return ask(parent, text);
}

void SliceStateDlgAid::getExtruderUsedEx(const SliceProfile& profile, bool& usedRight, bool& usedLeft)
{
    GraphMgr* graph = graphMgr();
    graph->getExtruderUsed(usedRight, usedLeft);
    const auto given = [&profile, graph](int side) {
        // A side the models do not use still counts when the raft, the supports (with at least one
        // support in the scene) or the brim is given to it. Side 1 fills usedRight and side 2
        // fills usedLeft.
        return (profile.raftEnable && profile.raftExtruderType == side) ||
               (profile.supportExtruderType == side && graph->getModelSupportCnt() != 0) ||
               (profile.brimEnable && profile.brimExtruderType == side);
    };
    // A side the models already use stays set; the other settings can only add a side.
    if (!usedRight)
        usedRight = given(1);
    if (!usedLeft)
        usedLeft = given(2);
}

bool SliceStateDlgAid::showOverTempMsg(QWidget* parent, float threshold)
{
    // Up to six significant digits, so 260 gives "260" before the degree text.
    const QString t = QString::number(threshold, 'g', 6) + TextMgr::text(Tx0_DegreeCelsius);
    // High-temperature nozzles get a different message with the same temperature argument.
    const TextId id = machine().highTempNozzle ? Tx590_NOWExtruderTemperatureIs : Tx589_WarningRunningYourExtruder;
    return ask(parent, TextMgr::text(id).arg(t));
}
