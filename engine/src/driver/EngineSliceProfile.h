#ifndef ENGINE_ENGINESLICEPROFILE_H
#define ENGINE_ENGINESLICEPROFILE_H

#include <utility>
#include <vector>

#include <QString>

#include "duvire_config.h"

namespace engine {

// A value that holds from its layer on.
using LayerValue = std::pair<int, float>;
using LayerValues = std::vector<LayerValue>;

// Everything one slice run needs besides the models. A plain value: copies copy every field,
// the configuration record as one block.
class SliceProfile {
public:
    SliceProfile();

    QString enginePath;        // the engine executable
    QString configPath;        // base configuration; inside a run, the run's own file
    QString tempDir;           // folder of the run's temporary files
    float extruderSwitchTime;  // seconds added to the estimate per extruder change
    bool isX3g;                // the engine writes X3G instead of G-code
    bool isSequential;         // models printed one after another
    int supportExtruder;       // 0 no supports, 3 left, any other value right
    int materialIdR;           // -1 none, -2 custom, else a material id; 255 not set
    int materialIdL;
    LayerValues tempsR;        // °C
    LayerValues tempsL;
    LayerValues tempsPlat;
    LayerValues tempsChamber;
    LayerValues gradualHeights;  // percent of the configured layer height
    LayerValues densities;       // percent
    LayerValues fansR;           // percent
    LayerValues fansL;
    std::vector<int> pauseLayers;
    QString machineType;  // empty: not handed to the engine
    QString materialR;
    QString materialL;
    // Filled by the producer from the base configuration; not set by the constructor.
    dezeduri::duvire_config_t config;
};

} // namespace engine

#endif
