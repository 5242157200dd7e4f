/*
 * Loads a slicing configuration file and checks it key by key. ConfigParser first fills a
 * duvire_config_t from the file. The same file is then read as a raw INI tree, and each field from
 * configFields() is re-read as text. Text that is not a number, is NaN, is an unknown enum name or
 * is an invalid boolean is replaced by the field's default; a number outside the field's range is
 * clamped to the nearer bound. set_range then applies the cross-field rules, and
 * settingsFromConfig builds the SliceSettings, resetting any float that is still non-finite.
 */
#include "ConfigLoader.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <type_traits>

#include <boost/lexical_cast.hpp>
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "ConfigFields.h"
#include "ConfigValues.h"
#include "DiskFile.h"

namespace dezeduri {

namespace {

std::string keyName(const ConfigField& field)
{
    return field.section ? std::string(field.section) + '.' + field.key : std::string(field.key);
}

std::string number(double v)
{
    std::ostringstream o;
    // The classic locale keeps '.' as the decimal point in messages, whatever the global locale
    // is.
    o.imbue(std::locale::classic());
    o << v;
    return o.str();
}

// The value text of a field, from its section or the older name of it (the file's own
// section name wins, as in ConfigParser::load). False when neither holds the key.
bool valueText(const boost::property_tree::ptree& tree, const ConfigField& field, std::string& text)
{
    // Any exception from get_config_string counts as the key being absent under that section name.
    auto read = [&](const char* section) {
        const std::string path = section ? std::string(section) + '.' + field.key : field.key;
        try {
            text = get_config_string(tree, path.c_str());
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    if (read(field.section)) return true;
    return field.oldSection && read(field.oldSection);
}

// Writes `value` only when the text is not a number, is NaN or lies out of range; otherwise the
// value ConfigParser stored stays. Example: with bounds 0 to 300, "350" yields 300 and a warning.
template <typename T>
void checkNumber(const ConfigField& field, const std::string& text, T& value,
                 std::vector<std::string>& warnings)
{
    const std::string name = keyName(field);
    const T def = static_cast<T>(field.def);
    T read{};
    try {
        read = boost::lexical_cast<T>(text);
    } catch (const boost::bad_lexical_cast&) {
        warnings.push_back("configuration key " + name + ": \"" + text +
                           "\" is not a number; using its default " + number(double(def)));
        value = def;
        return;
    }
    if constexpr (std::is_floating_point_v<T>) {
        // NaN fails both range comparisons and would pass the clamp unchanged, so it is caught
        // here. An infinity compares beyond a bound and is clamped below.
        if (std::isnan(read)) {
            warnings.push_back("configuration key " + name +
                               " is not a finite number; using its default " + number(double(def)));
            value = def;
            return;
        }
    }
    const T lo = static_cast<T>(field.lo), hi = static_cast<T>(field.hi);
    if (read < lo || read > hi) {
        warnings.push_back("configuration key " + name + ": " + text + " is outside " +
                           number(double(lo)) + " to " + number(double(hi)) + "; using " +
                           number(double(read < lo ? lo : hi)));
        value = read < lo ? lo : hi;
    }
}

} // namespace

SliceSettings settingsFromConfig(const duvire_config_t& config, std::vector<std::string>& warnings)
{
    // A second pass over the built settings, resetting any Float field that is not finite to its
    // default.
    SliceSettings s(config);
    for (const ConfigField& field : configFields()) {
        if (field.kind != FieldKind::Float) continue;
        float& v = field.asFloat(s);
        if (std::isfinite(v)) continue;
        warnings.push_back("configuration key " + keyName(field) +
                           " is not a finite number; using its default " + number(field.def));
        v = static_cast<float>(field.def);
    }
    return s;
}

bool loadSettings(const std::string& path, SliceSettings& out, std::string& error,
                  std::vector<std::string>& warnings)
{
    duvire_config_t config;
    try {
        ConfigParser parser;
        parser.load(std::make_shared<DiskFile>(path), config);
    } catch (const std::exception& e) {
        // Any exception from ConfigParser::load becomes the single-line error, and `out` is left
        // untouched.
        error = "cannot read configuration " + path + ": " + e.what();
        return false;
    }
    boost::property_tree::ptree tree;
    {
        std::ifstream in(path, std::ios::binary);
        try {
            boost::property_tree::ini_parser::read_ini(in, tree);
        } catch (const std::exception& e) {
            error = "configuration " + path + " is not valid: " + e.what();
            return false;
        }
    }
    // Warnings collect here first and reach the caller's vector only once every key has been
    // found, so a failed load adds none.
    std::vector<std::string> found;
    for (const ConfigField& field : configFields()) {
        std::string text;
        // One missing key fails the whole load, even though ConfigParser already succeeded.
        if (!valueText(tree, field, text)) {
            error = "configuration " + path + " is cut short: key " + keyName(field) + " is missing";
            return false;
        }
        switch (field.kind) {
        case FieldKind::Float:
            checkNumber(field, text, field.asFloat(config), found);
            break;
        case FieldKind::Int:
            checkNumber(field, text, field.asInt(config), found);
            break;
        case FieldKind::Enum:
            // right maps names to values and left maps values to names. An unknown name falls back
            // to the default, and left.at prints the default's name.
            if (!field.names->right.count(text)) {
                found.push_back("configuration key " + keyName(field) + ": \"" + text +
                                "\" is not one of its names; using its default " +
                                field.names->left.at(static_cast<int32_t>(field.def)));
                field.asInt(config) = static_cast<int32_t>(field.def);
            }
            break;
        case FieldKind::Bool: {
            bool v = false;
            if (!read_bool_text(text, v)) {
                found.push_back("configuration key " + keyName(field) + ": \"" + text +
                                "\" is not true or false; using its default " +
                                (field.def != 0 ? "true" : "false"));
                field.asBool(config) = field.def != 0;
            }
            break;
        }
        }
    }
    // A default taken above may be one the cross-field rules change (vase mode's shell count).
    ConfigParser::set_range(config);
    // These warnings come before the ones settingsFromConfig appends for non-finite floats.
    warnings.insert(warnings.end(), found.begin(), found.end());
    out = settingsFromConfig(config, warnings);
    return true;
}

} // namespace dezeduri
