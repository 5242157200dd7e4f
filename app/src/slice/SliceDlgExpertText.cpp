// The expert dialog's texts that follow the machine, its tool tips and the
// word wrap of long labels.
#include <QFontMetrics>

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "slice/SliceDlgExpert.h"
#include "slice/SliceDlgExpertRows.h"

namespace {

// Relabels the expert dialog's settings to fit the current machine, attaches tool tips, and
// decides which row labels wrap. translateMachineRelated swaps each extruder label and each fan
// label between a one-extruder text and a two-extruder text, and it renames the layer temperature
// combo items to match. translateToolTip reads each row's tip from the row table and sets it on
// both the row's input and its label. wrapLabels pairs row labels with a pixel limit, and
// updateLblsWordWarp measures each label's text against that limit, so it has to run after the
// texts are set.
const int kTitleColumnLimit = 300;
// Both limits are in pixels and are compared with the text's single-line bounding width: 300 for
// first-column labels and 240 for setting rows on later pages.
const int kSettingColumnLimit = 240;

}  // namespace

void SliceDlgExpert::translateMachineRelated()
{
    const DatMachine& machine = *Singleton<UiStateMgr>::instance()->machine();
    // With two extruders, the first extruder's rows are named as the right extruder's rows; with
    // one, they get the plain texts.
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
    // On a single extruder, the closest start point coordinates read just X and Y.
    cfgLabel("shellStartPosClosestX0")->setText(dual ? TextMgr::text(Tx328_RightExtruderX) : QStringLiteral("X"));
    cfgLabel("shellStartPosClosestY0")->setText(dual ? TextMgr::text(Tx329_RightExtruderY) : QStringLiteral("Y"));

    // The combo items run right, left, platform, chamber. On a single extruder the left entry is
    // dropped, so item 1 reads as platform.
    const TextId modules[4] = {Tx211_RightExtruder, Tx212_LeftExtruder, Tx239_Platform, Tx256_Chamber};
    std::vector<TextId> items;
    if (dual)
        items = {modules[0], modules[1], modules[2], modules[3]};
    else
        items = {modules[0], modules[2], modules[3]};
    // The loop stops at the shorter of the list and the combo, so any extra combo item keeps its
    // old text.
    for (int i = 0; i < int(items.size()) && i < m_layerTempTypeCmb.count(); ++i)
        m_layerTempTypeCmb.setItemText(i, TextMgr::text(items[size_t(i)]));

    // A separate left fan makes the first fan's rows read as the right cooling fan's rows.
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
    // Rows marked kNoTip keep whatever tip they had. Every other row gets the same text on both
    // its input and its label, so hovering either one shows it.
    for (const SliceCfgRow& row : sliceCfgRows()) {
        if (row.tip == kNoTip)
            continue;
        const QString text = TextMgr::text(row.tip);
        cfgWidget(row.key)->setToolTip(text);
        cfgLabel(row.key)->setToolTip(text);
    }
    // The shrinkage labels carry no tip of their own.
    for (const auto& [key, tip] : {std::pair<const char*, TextId>{"shrinkageOffsetX", Tx794_CompensationModelXAxis},
                                   {"shrinkageOffsetY", Tx795_CompensationModelYAxis},
                                   {"shrinkageOffsetZ", Tx796_CompensationModelZAxis}})
        cfgWidget(key)->setToolTip(TextMgr::text(tip));
    // The raft top text has a placeholder, which is filled with 110 followed by the degree Celsius
    // text.
    const QString raftTop = TextMgr::text(Tx765_TheLayersOfTop).arg(QStringLiteral("110") + TextMgr::text(Tx0_DegreeCelsius));
    cfgWidget("raftTopCnt")->setToolTip(raftTop);
    cfgLabel("raftTopCnt")->setToolTip(raftTop);

    // The static_cast requires the shellStartPosMode widget to be a combo box. The three tips go
    // to its items in order, and the bound covers a combo with fewer items.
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
        // m_rowLabels is indexed by row position, so it must hold an entry for every row in
        // sliceCfgRows.
        QLabel* label = m_rowLabels[i];
        // The nozzle label is left as it is.
        if (!label || label == &m_nozzleLbl)
            continue;
        // Any row on page 0, and any row that is not a Setting, takes the wider title limit.
        const bool firstColumn = rows[i].page == 0 || rows[i].kind != CfgRowKind::Setting;
        labels.emplace_back(label, firstColumn ? kTitleColumnLimit : kSettingColumnLimit);
    }
    return labels;
}

void SliceDlgExpert::updateLblsWordWarp()
{
    for (const auto& [label, limit] : wrapLabels()) {
        // The width is measured on one line in the label's current font, so a change of text or
        // font calls for another pass. For example, a text 320px wide against a 300 limit wraps
        // and is capped at 300px, while one 280px wide stays on one line.
        const int width = QFontMetrics(label->font()).boundingRect(label->text()).width();
        if (width > limit) {
            label->setWordWrap(true);
            label->setMaximumWidth(limit);
        } else {
            label->setWordWrap(false);
        }
    }
}
