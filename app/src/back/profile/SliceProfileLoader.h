#ifndef APP_SLICEPROFILELOADER_H
#define APP_SLICEPROFILELOADER_H

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include "back/profile/SliceProfile.h"

class QSettings;

// The key-value forms of a slice profile: the standard profile text of the
// profile archive (key=value lines, read only) and the user profile file (an INI
// file through QSettings). Lists travel as compact JSON text in both.
class SliceProfileLoader {
public:
    // Sets the 160 keys in the settings' current group; begins, ends and syncs nothing.
    static void setStdConfig(QSettings& settings, const SliceProfile& profile);

    // A list's compact JSON text, e.g. [[1,10,215],[11,20,220]].
    static QVariant toVariant(const DuvirEangeCfgs& list);
    static QVariant toVariant(const LayerIdxValues& list);
    static QVariant toVariant(const LayerIdxs& list);
    // Read such a text into the list, all or nothing: a missing, empty, damaged
    // or malformed value leaves the list as it was.
    static void toDuvirEangeCfgs(const QVariant& value, DuvirEangeCfgs& list);
    static void toLayerIdxValues(const QVariant& value, LayerIdxValues& list);
    static void toLayerIdxs(const QVariant& value, LayerIdxs& list);

    // Lays a standard profile text over the record: keys it sets replace the
    // record's values, the others stay. Always true.
    static bool loadStdProfile(const QByteArray& text, SliceProfile& profile);
    // The two steps of loadStdProfile: the text's key map (later lines win), and
    // reading the 160 keys out of it.
    static QMap<QString, QVariant> splitStdProfileText(const QByteArray& text);
    static void readStdProfileKeys(const QMap<QString, QVariant>& keys, SliceProfile& profile);

    // User profile file: the "Custom" group (machine id, nozzle, filament
    // diameters, name) and the 160 keys at the top level. The out-parameters
    // arrive preset and the record's values serve as defaults of absent keys.
    // False, with nothing changed, when the file cannot be read or is malformed.
    static bool loadCustomProfile(const QString& path, SliceProfile& profile, int& machineId,
                                  float& nozzleSize, float* filamentSizes, QString& profileName);
    // False when the file cannot be read before writing or could not be written.
    static bool saveCustomProfile(const QString& path, const SliceProfile& profile, int machineId,
                                  float nozzleSize, const float* filamentSizes,
                                  const QString& profileName);
};

#endif
