/*
 * Holds the enumeration name tables and the readers that turn INI text into typed values for
 * ConfigParser. fillNameTables fills each table once, giving the names values from 0 in list
 * order. get_config_string fetches a key's raw text and strips it. The typed readers built on it
 * return the caller's current value whenever the key is absent or its text does not convert.
 */
#include "ConfigValues.h"

#include <initializer_list>
#include <locale>
#include <mutex>
#include <sstream>
#include <utility>

#include <boost/lexical_cast.hpp>
#include <boost/property_tree/ptree.hpp>

#include "ConfigFields.h"

namespace dezeduri {

NameTable g_fanStats;
NameTable g_extraFanStats;
NameTable g_travelLiftModes;
NameTable g_infillShapes;
NameTable g_holeInfillShapes;
NameTable g_lineSupportShapes;
NameTable g_stopPoses;
NameTable g_shellStarts;
NameTable g_shellPlanTypes;
NameTable g_startEndFlavors;

namespace {

// A table that already holds entries is left alone, so a repeated fill adds no duplicates; e.g.
// g_stopPoses becomes center=0, homing=1.
void fill(NameTable& table, std::initializer_list<const char*> names)
{
    if (!table.empty()) return;
    int32_t value = 0;
    for (const char* name : names) table.insert(NameTable::value_type(value++, name));
}

} // namespace

void fillNameTables()
{
    // Parsers may be made on several threads; the tables are filled once, before any of them
    // reads one.
    static std::once_flag once;
    // call_once also makes any thread calling concurrently wait until every table is complete.
    std::call_once(once, [] {
        fill(g_fanStats, {"alwaysOn", "alwaysOff", "firstLayerPrinted", "printingRaftTop"});
        fill(g_extraFanStats, {"alwaysOn", "alwaysOff"});
        fill(g_travelLiftModes, {"alwaysOn", "alwaysOff", "whenCrossOutline"});
        fill(g_infillShapes, {"line", "triangle", "hexagon", "3dInfill"});
        fill(g_holeInfillShapes, {"triangle", "hexagon", "sineWave"});
        fill(g_lineSupportShapes, {"polyline", "triangle"});
        fill(g_stopPoses, {"center", "homing"});
        fill(g_shellStarts,
             {"closestPoint", "concaveAngle", "convexAngle", "concaveOrConvex", "random"});
        fill(g_shellPlanTypes, {"seam", "inner2outer", "outer2inner", "AD"});
        fill(g_startEndFlavors, {"brenna3", "sulen", "marlin"});
    });
}

std::string get_config_string(const boost::property_tree::ptree& tree, const char* key)
{
    // The '.' separator splits "platform.sizeX" into section platform and key sizeX. An absent key
    // throws ptree_bad_path, which every reader below catches.
    std::string text = tree.get_child(boost::property_tree::ptree::path_type(key, '.')).data();
    // Everything from the first '#' is dropped and only trailing whitespace is trimmed, so "0.2  #
    // mm" reads as "0.2".
    const size_t comment = text.find('#');
    if (comment != std::string::npos) text.erase(comment);
    while (!text.empty()) {
        const char c = text.back();
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') break;
        text.pop_back();
    }
    return text;
}

namespace {

template <typename T>
T castValue(const boost::property_tree::ptree& tree, const char* key, const T& current)
{
    try {
        // lexical_cast must consume the whole text, so "12abc" or an int32 that overflows throws
        // bad_lexical_cast and the current value is kept.
        return boost::lexical_cast<T>(get_config_string(tree, key));
    } catch (const boost::property_tree::ptree_bad_path&) {
    } catch (const boost::bad_lexical_cast&) {
    }
    return current;
}

} // namespace

template <>
float get_config_value<float>(const boost::property_tree::ptree& tree, const char* key,
                              const float& current)
{
    return castValue(tree, key, current);
}

template <>
int32_t get_config_value<int32_t>(const boost::property_tree::ptree& tree, const char* key,
                                  const int32_t& current)
{
    return castValue(tree, key, current);
}

bool read_bool_text(const std::string& text, bool& value)
{
    std::string word;
    // Only ASCII letters are lowered, which lets "TRUE", "Yes" or "Off" match the words below.
    for (char c : text) word += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (word == "true" || word == "1" || word == "yes" || word == "on") {
        value = true;
        return true;
    }
    if (word == "false" || word == "0" || word == "no" || word == "off") {
        value = false;
        return true;
    }
    return false;
}

template <>
bool get_config_value<bool>(const boost::property_tree::ptree& tree, const char* key,
                            const bool& current)
{
    // The usual spellings read as what they say; any other text leaves the value, as a number
    // that does not convert does ("True" once read false and turned features off unnoticed).
    bool value = current;
    try {
        // The return value is ignored: on unknown text read_bool_text leaves value at current.
        read_bool_text(get_config_string(tree, key), value);
    } catch (const boost::property_tree::ptree_bad_path&) {
    }
    return value;
}

int32_t get_config_value(const boost::property_tree::ptree& tree, const char* key,
                         const int32_t& current, const NameTable& table)
{
    try {
        // Names match exactly and case-sensitively; an unknown name returns current rather than
        // throwing.
        const auto found = table.right.find(get_config_string(tree, key));
        return found == table.right.end() ? current : found->second;
    } catch (const boost::property_tree::ptree_bad_path&) {
        return current;
    }
}

} // namespace dezeduri
