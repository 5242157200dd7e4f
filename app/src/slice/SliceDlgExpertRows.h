#ifndef APP_SLICE_SLICEDLGEXPERTROWS_H
#define APP_SLICE_SLICEDLGEXPERTROWS_H

// The expert dialog's settings table: one entry per grid row of its ten pages,
// in page and row order. The dialog builds, places, names and converts its
// widgets from it; the reset buttons, the tool tips and the settings the engine
// takes as they are follow from it too. Internal to the slice dialogs.

#include <cstdint>
#include <vector>

#include "back/base/TextId.h"

namespace dezeduri {
struct duvire_config_t;
}

enum class CfgRowKind {
    Title,     // a group title across the label columns
    Setting,   // label, reset button, widget
    TopLevel,  // the same with the label level with the titles
    Editor,    // a per-layer list alone in the widget column
    Spacer,    // an empty 8-pixel row (Cooling page)
    Base,      // the base dialog's machine, nozzle and material rows (page 1)
};

enum class CfgWgt {
    None,
    Spin,
    Combo,      // items of the enumeration `tag`
    Check,
    RangeList,
    PointList,
    LayerList,
    Display,    // a disabled spin box of a value the profile does not hold
    Special,    // a list the dialog fills itself (profile, control module)
};

enum class CfgUnit { None, Mm, MmS, Percent, Ratio, Min, Sec, Mm2, Celsius, Degree };

// The combo boxes' item sets.
enum CfgEnum {
    EnumYesNo,
    EnumLayerHeightMode,
    EnumShellPrintOrder,
    EnumStartPosMode,
    EnumFillPattern,
    EnumExtruder,
    EnumSupportType,
    EnumLinePattern,
    EnumFanMode,
    EnumBackFan,
    EnumZHop,
    EnumNone,
};

// Where a setting lands in the engine's configuration when it is taken as it
// is: a number (a whole one takes the setting's integer part) or a truth value.
struct EngineRef {
    float* f = nullptr;
    int32_t* i = nullptr;
    bool* b = nullptr;
};
using EngineField = EngineRef (*)(dezeduri::duvire_config_t& config);

const TextId kNoTip = TextId(-1);

struct SliceCfgRow {
    int page;
    CfgRowKind kind;
    TextId text;  // label or title; machine-dependent labels get theirs later
    const char* key;  // profile key, "#..." for rows without one, null for titles
    CfgWgt wgt;
    double min;
    double max;
    int decimals;
    double step;
    CfgUnit unit;
    CfgEnum items;
    double entryDefault;  // per-layer lists: the add dialog's first value
    TextId tip = kNoTip;  // of the label and the widget
    bool reset = false;  // a button back to the standard profile's value
    // The one engine field that takes the value as it is; settings that are
    // mapped or land in several fields are converted by hand.
    EngineField engine = nullptr;

    SliceCfgRow withTip(TextId id) const
    {
        SliceCfgRow row = *this;
        row.tip = id;
        return row;
    }
    SliceCfgRow toEngine(EngineField field) const
    {
        SliceCfgRow row = *this;
        row.engine = field;
        return row;
    }
};

const std::vector<SliceCfgRow>& sliceCfgRows();

struct CfgItem {
    TextId text;
    int data;  // bool for the yes/no kind and the layer height mode
};
const std::vector<CfgItem>& cfgEnumItems(CfgEnum items);
bool cfgEnumIsBool(CfgEnum items);

#endif
