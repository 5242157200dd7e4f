#ifndef DEZEDURI_SETTINGSTABLE_H
#define DEZEDURI_SETTINGSTABLE_H

#include <vector>

namespace dezeduri {

// What the engine does with each configuration key: the one table of our reading of the
// keys (docs/engine.md lists it, row for row). `unused` is null for a key the engine acts
// on, else the reason it does not.
struct SettingMeaning {
    const char* key;      // "layerHeight", "shell.count", ...
    const char* meaning;  // one line
    const char* unused;
};

const std::vector<SettingMeaning>& settingsTable();

} // namespace dezeduri

#endif
