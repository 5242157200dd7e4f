#ifndef APP_SLICEPROFILELOADEROLD_H
#define APP_SLICEPROFILELOADEROLD_H

#include <QString>

#include "back/profile/SliceProfile.h"

class QSettings;

// Imports the old ".kprofile" INI form: other key names, ratios in percent and
// older codes for extruders, fan modes and machines. Never written.
class SliceProfileLoaderOld {
public:
    // Fills what the file holds over the caller's record; the filament
    // diameters are always 1.75. False, with nothing changed, when the file is
    // not readable INI text.
    static bool loadProfile(const QString& path, SliceProfile& profile, int& machineId,
                            float& nozzleSize, float* filamentSizes, QString& profileName);

    // Old ids 13, 18 and 22 are today's 212.
    static int getMachineId(QSettings& settings, int defaultId);
    static int getSupportExtruderType(QSettings& settings, int current);
    // "fanMode", when present, applies to both fans over "fanMode0"/"fanMode1".
    static int getFanMode(QSettings& settings, int fan, int current);
    // Old raft and brim codes: 0 right, 1 left, anything else automatic.
    static int convertExtruderType(int oldCode);
};

#endif
