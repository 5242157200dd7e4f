#ifndef DEZEDURI_CONFIGLOADER_H
#define DEZEDURI_CONFIGLOADER_H

#include <string>
#include <vector>

#include "Settings.h"

namespace dezeduri {

struct duvire_config_t;

// Reads the engine configuration file through ConfigParser::load and maps it onto the
// slicer's settings. False with a one-line reason when the file cannot be read, is no INI
// text, or lacks a key that a written configuration holds (a file cut short). A number that
// is not finite takes the key's default, with a line in `warnings`.
bool loadSettings(const std::string& path, SliceSettings& out, std::string& error,
                  std::vector<std::string>& warnings);

// The one place where configuration members become slicer settings.
SliceSettings settingsFromConfig(const duvire_config_t& config, std::vector<std::string>& warnings);

} // namespace dezeduri

#endif
