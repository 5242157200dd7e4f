#include "ConfigParser.h"

#include <cstring>
#include <istream>
#include <locale>
#include <ostream>
#include <stdexcept>

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "ConfigFields.h"
#include "ConfigValues.h"
#include "VirtualFile.h"

namespace dezeduri {

namespace {

std::string keyPath(const char* section, const char* key)
{
    return section ? std::string(section) + '.' + key : std::string(key);
}

bool sameSection(const char* a, const char* b)
{
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

void readField(const boost::property_tree::ptree& tree, const ConfigField& field,
               const char* section, duvire_config_t& config)
{
    const std::string path = keyPath(section, field.key);
    switch (field.kind) {
    case FieldKind::Float:
        field.asFloat(config) = get_config_value<float>(tree, path.c_str(), field.asFloat(config));
        break;
    case FieldKind::Int:
        field.asInt(config) = get_config_value<int32_t>(tree, path.c_str(), field.asInt(config));
        break;
    case FieldKind::Bool:
        field.asBool(config) = get_config_value<bool>(tree, path.c_str(), field.asBool(config));
        break;
    case FieldKind::Enum:
        field.asInt(config) =
            get_config_value(tree, path.c_str(), field.asInt(config), *field.names);
        break;
    }
}

template <typename T>
void clamp(T& value, T lo, T hi)
{
    // Ordered comparisons: a NaN is neither below nor above and stays.
    if (value < lo)
        value = lo;
    else if (value > hi)
        value = hi;
}

} // namespace

ConfigParser::ConfigParser() { fillNameTables(); }

void ConfigParser::set_default(duvire_config_t& config)
{
    for (const ConfigField& field : configFields()) {
        switch (field.kind) {
        case FieldKind::Float:
            field.asFloat(config) = static_cast<float>(field.def);
            break;
        case FieldKind::Int:
        case FieldKind::Enum:
            field.asInt(config) = static_cast<int32_t>(field.def);
            break;
        case FieldKind::Bool:
            field.asBool(config) = field.def != 0;
            break;
        }
    }
}

void ConfigParser::set_range(duvire_config_t& config)
{
    for (const ConfigField& field : configFields()) {
        if (field.kind == FieldKind::Float)
            clamp(field.asFloat(config), static_cast<float>(field.lo),
                  static_cast<float>(field.hi));
        else if (field.kind == FieldKind::Int)
            clamp(field.asInt(config), static_cast<int32_t>(field.lo),
                  static_cast<int32_t>(field.hi));
    }

    // The inner size of a prime tower stays at least 0.4 below its outer size; both outer
    // sizes are at least 10 here, so the inner ones stay inside their bounds.
    auto& tower = config.primeTower;
    if (tower.outerSize0 - tower.innerSize0 < 0.4f) tower.innerSize0 = tower.outerSize0 - 0.4f;
    if (tower.outerSize1 - tower.innerSize1 < 0.4f) tower.innerSize1 = tower.outerSize1 - 0.4f;

    if (config.spiralize.vaseMode) {
        config.shell.count = 1;
        config.infill.density = 0;
        config.infill.sparseCombineCnt = 1;
    }
}

void ConfigParser::load(const std::shared_ptr<IVirtualFile>& file, duvire_config_t& config)
{
    file->open(IVirtualFile::mode_read);
    boost::property_tree::ptree tree;
    try {
        std::istream in(file->rdbuf());
        in.imbue(std::locale::classic());
        boost::property_tree::ini_parser::read_ini(in, tree);
    } catch (...) {
        file->close();
        throw;
    }
    file->close();

    set_default(config);
    for (const ConfigField& field : configFields()) {
        // A key under the record's own section name is read first, so that the file's
        // section name wins when both are present.
        if (field.oldSection) readField(tree, field, field.oldSection, config);
        readField(tree, field, field.section, config);
    }
    set_range(config);
}

void ConfigParser::save(const std::shared_ptr<IVirtualFile>& file, const duvire_config_t& config)
{
    duvire_config_t clamped = config;
    set_range(clamped);

    file->open(IVirtualFile::mode_write);
    std::ostream out(file->rdbuf());
    out.imbue(std::locale::classic());
    out << std::boolalpha;

    const char* section = nullptr;
    for (const ConfigField& field : configFields()) {
        if (!sameSection(section, field.section)) {
            section = field.section;
            out << std::endl << '[' << section << ']' << std::endl;
        }
        out << field.key << " = ";
        switch (field.kind) {
        case FieldKind::Float:
            out << field.asFloat(clamped);
            break;
        case FieldKind::Int:
            out << field.asInt(clamped);
            break;
        case FieldKind::Bool:
            out << field.asBool(clamped);
            break;
        case FieldKind::Enum:
            // Throws std::out_of_range for a value without a name, leaving the file as far
            // as it was written.
            out << field.names->left.at(field.asInt(clamped));
            break;
        }
        out << std::endl;
    }

    // The engine would take defaults for every key lost in a failed write: a file that did
    // not reach the disk whole is an error.
    const bool written = static_cast<bool>(out);
    const bool flushed = written && file->flush() == 0;
    if (file->close() != 0 || !flushed)
        throw std::runtime_error("fail to write file " + file->path());
}

const std::vector<std::string>& ConfigParser::file_keys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        list.reserve(kConfigFieldCount);
        for (const ConfigField& field : configFields())
            list.push_back(keyPath(field.section, field.key));
        return list;
    }();
    return keys;
}

} // namespace dezeduri
