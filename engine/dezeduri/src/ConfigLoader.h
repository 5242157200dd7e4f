#ifndef DEZEDURI_CONFIGLOADER_H
#define DEZEDURI_CONFIGLOADER_H

#include <string>
#include <vector>

#include "Settings.h"

namespace dezeduri {

// Reads the engine configuration file through ConfigParser::load and checks every value the
// way the engine uses it. False with a one-line reason when the file cannot be read, is no INI
// text, or lacks a key that a written configuration holds (a file cut short). A value that is
// not a number (or, for a name, not one of its table; for a truth value, not true/false, 1/0,
// yes/no or on/off) takes the key's default; a number
// outside the key's bounds takes the nearest bound; each with one line in `warnings`.
bool loadSettings(const std::string& path, SliceSettings& out, std::string& error,
                  std::vector<std::string>& warnings);

// The record as the slicer takes it: a number that is not finite takes its default, with a
// line in `warnings` (the range rules let NaN through, and a NaN height would never end the
// layer plan).
SliceSettings settingsFromConfig(const duvire_config_t& config, std::vector<std::string>& warnings);

} // namespace dezeduri

#endif
