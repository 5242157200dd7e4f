#ifndef DEZEDURI_SETTINGS_H
#define DEZEDURI_SETTINGS_H

#include "ConfigParser.h"
#include "duvire_config.h"

namespace dezeduri {

// The values the slicer works with: the configuration record itself (members named after
// their keys), made with the record's defaults, so a slice from a default SliceSettings
// equals one from the default configuration file. Lengths in millimetres, speeds in
// millimetres per second, ratios and densities as fractions, fan speeds in percent
// (-1 = full speed). What each key does is in SettingsTable.cpp.
struct SliceSettings : duvire_config_t {
    enum StopPos { StopCenter = 0, StopHoming = 1 };
    enum Flavor { FlavorBrenna3 = 0, FlavorSulen = 1, FlavorMarlin = 2 };
    enum ShellStart { StartClosestPoint = 0, StartConcave = 1, StartConvex = 2,
                      StartConcaveOrConvex = 3, StartRandom = 4 };
    enum ShellPlan { PlanSeam = 0, PlanInnerToOuter = 1, PlanOuterToInner = 2, PlanAD = 3 };
    enum InfillShape { InfillLine = 0, InfillTriangle = 1, InfillHexagon = 2, Infill3d = 3 };
    enum HoleInfillShape { HoleTriangle = 0, HoleHexagon = 1, HoleSineWave = 2 };
    enum LineSupportShape { SupportPolyline = 0, SupportTriangle = 1 };
    enum FanState { FanAlwaysOn = 0, FanAlwaysOff = 1, FanFirstLayerPrinted = 2,
                    FanPrintingRaftTop = 3 };
    enum TravelLift { LiftAlwaysOn = 0, LiftAlwaysOff = 1, LiftWhenCrossOutline = 2 };

    SliceSettings() { ConfigParser::set_default(*this); }
    explicit SliceSettings(const duvire_config_t& config) : duvire_config_t(config) {}
};

// The name the configuration gives an infill shape ("line", "triangle", ...).
const char* infillShapeName(int shape);

} // namespace dezeduri

#endif
