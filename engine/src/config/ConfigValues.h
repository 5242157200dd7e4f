#ifndef DEZEDURI_CONFIGVALUES_H
#define DEZEDURI_CONFIGVALUES_H

// The enumeration name tables and the readers of single values from a parsed INI tree.
#include <cstdint>
#include <string>

#include <boost/bimap.hpp>
#include <boost/property_tree/ptree_fwd.hpp>

namespace dezeduri {

// Value (left) to name (right); names compare byte by byte, so case matters.
using NameTable = boost::bimap<int32_t, std::string>;

// Filled once by the first ConfigParser made; only read afterwards.
extern NameTable g_fanStats;
extern NameTable g_extraFanStats;
extern NameTable g_travelLiftModes;
extern NameTable g_infillShapes;
extern NameTable g_holeInfillShapes;
extern NameTable g_lineSupportShapes;
extern NameTable g_stopPoses;
extern NameTable g_shellStarts;
extern NameTable g_shellPlanTypes;
extern NameTable g_startEndFlavors;

// The value text of `key` ("layerHeight", "shell.startMode": the dot separates section and
// key), cut at the first '#' and stripped of trailing white space. Throws
// boost::property_tree::ptree_bad_path when the key is absent.
std::string get_config_string(const boost::property_tree::ptree& tree, const char* key);

// The value of `key` converted to T (bool, float or int32_t), or `current` when the key is
// absent or its text does not convert.
template <typename T>
T get_config_value(const boost::property_tree::ptree& tree, const char* key, const T& current);

template <>
bool get_config_value<bool>(const boost::property_tree::ptree& tree, const char* key,
                            const bool& current);
template <>
float get_config_value<float>(const boost::property_tree::ptree& tree, const char* key,
                              const float& current);
template <>
int32_t get_config_value<int32_t>(const boost::property_tree::ptree& tree, const char* key,
                                  const int32_t& current);

// A truth value written as true/false, 1/0, yes/no or on/off, in any case; false for any
// other text (`value` is then left alone).
bool read_bool_text(const std::string& text, bool& value);

// The value named by `key`'s text in `table`, or `current` when the key is absent or the name
// is not in the table.
int32_t get_config_value(const boost::property_tree::ptree& tree, const char* key,
                         const int32_t& current, const NameTable& table);

} // namespace dezeduri

#endif
