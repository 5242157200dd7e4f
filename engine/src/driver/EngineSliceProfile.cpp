/*
 * Gives the profile's scalar fields their defaults; material ids start at 255, meaning not set.
 */
#include "EngineSliceProfile.h"

namespace engine {

SliceProfile::SliceProfile()
    : extruderSwitchTime(0.0f),
      isX3g(false),
      isSequential(false),
      supportExtruder(0),
      materialIdR(255),
      materialIdL(255)
{
}

} // namespace engine
