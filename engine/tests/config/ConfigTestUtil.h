/*
 * Helpers for configuration tests. MemoryFile is a file kept in memory that the parser can save to
 * and load from, with a write limit and flush and close results that a test sets. The functions
 * make the default configuration, turn a configuration into text and back, find a field record by
 * its dotted name, read or set any field as a double, and list the fields in which two
 * configurations differ. Field access goes through the records of configFields, so every helper
 * covers each field without naming members.
 */
#ifndef DEZEDURI_TESTS_CONFIGTESTUTIL_H
#define DEZEDURI_TESTS_CONFIGTESTUTIL_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConfigFields.h"
#include "ConfigParser.h"
#include "VirtualFile.h"

// The value a field given "nan" must not keep.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A file in memory that can be told to refuse writes, a flush or its close.
class MemoryFile : public dezeduri::VirtualFile {
public:
    explicit MemoryFile(std::string content = {}) : data(std::move(content)) {}

    void open(open_mode_t mode) override
    {
        isOpen = true;
        position = 0;
        // Any mode but read starts from empty content, as a file opened for writing does; reading
        // keeps the constructor's text and starts at its beginning.
        if (mode != mode_read) data.clear();
    }
    int close() override
    {
        if (!isOpen) return 0;
        isOpen = false;
        // A second close returns 0, so only the first close reports closeResult.
        return closeResult;
    }
    int flush() override { return isOpen ? flushResult : 0; }
    int read(void* buffer, int size) override
    {
        if (!isOpen) return -1;
        // Copies at most what remains after position and returns 0 at the end. Example: 10 bytes,
        // position 8, size 5 reads 2.
        const size_t n = std::min(static_cast<size_t>(size), data.size() - position);
        std::memcpy(buffer, data.data() + position, n);
        position += n;
        return static_cast<int>(n);
    }
    int write(const void* buffer, int size) override
    {
        if (!isOpen) return -1;
        // writeLimit caps the total content. With limit 10 and content 8, a 5-byte write stores 2
        // and returns 2, the short count the writer sees. Writes always append; position is not
        // used.
        const size_t room = writeLimit > data.size() ? writeLimit - data.size() : 0;
        const size_t n = std::min(static_cast<size_t>(size), room);
        data.append(static_cast<const char*>(buffer), n);
        return static_cast<int>(n);
    }
    // Seeking always fails.
    int seek(long long, seek_dir_t) override { return -1; }
    long long tell() override { return isOpen ? static_cast<long long>(position) : -1; }
    std::string path() const override { return "memory:config"; }

    std::string data;
    size_t position = 0;
    bool isOpen = false;
    // The largest size_t, so by default no write is cut short.
    size_t writeLimit = static_cast<size_t>(-1);
    int flushResult = 0;
    int closeResult = 0;
};

inline dezeduri::duvire_config_t defaultConfig()
{
    dezeduri::duvire_config_t config;
    dezeduri::ConfigParser::set_default(config);
    return config;
}

inline std::string saveText(const dezeduri::duvire_config_t& config)
{
    auto file = std::make_shared<MemoryFile>();
    dezeduri::ConfigParser().save(file, config);
    return file->data;
}

inline dezeduri::duvire_config_t loadText(const std::string& text)
{
    dezeduri::duvire_config_t config;
    dezeduri::ConfigParser().load(std::make_shared<MemoryFile>(text), config);
    return config;
}

// The field of "layerHeight" or "shell.count" (the record's section names).
inline const dezeduri::ConfigField& fieldOf(const std::string& path)
{
    for (const dezeduri::ConfigField& field : dezeduri::configFields()) {
        // Names are built from oldSection when a record has one, so tests address a field by that
        // section; a field without a section is named by its key alone.
        const char* section = field.oldSection ? field.oldSection : field.section;
        const std::string name = section ? std::string(section) + "." + field.key : field.key;
        if (name == path) return field;
    }
    // An unknown name throws instead of returning some other field.
    throw std::invalid_argument("no configuration key " + path);
}

// Any member's value as a double: bools 0 or 1, enumerations their value.
inline double valueOf(const dezeduri::ConfigField& field, dezeduri::duvire_config_t& config)
{
    switch (field.kind) {
    case dezeduri::FieldKind::Float: return field.asFloat(config);
    case dezeduri::FieldKind::Bool: return field.asBool(config) ? 1 : 0;
    // Integers and enumerations alike are read through asInt.
    default: return field.asInt(config);
    }
}
inline double valueOf(const std::string& path, dezeduri::duvire_config_t config)
{
    // The configuration is taken by copy because the field accessors need a non-const
    // configuration.
    return valueOf(fieldOf(path), config);
}

inline void setValue(const dezeduri::ConfigField& field, dezeduri::duvire_config_t& config,
                     double value)
{
    switch (field.kind) {
    case dezeduri::FieldKind::Float: field.asFloat(config) = static_cast<float>(value); break;
    case dezeduri::FieldKind::Bool: field.asBool(config) = value != 0; break;
    // Floats are narrowed to float, and other values are truncated toward zero when stored as
    // integers; a bool is true for any non-zero value.
    default: field.asInt(config) = static_cast<int32_t>(value); break;
    }
}
inline void setValue(const std::string& path, dezeduri::duvire_config_t& config, double value)
{
    setValue(fieldOf(path), config, value);
}

// The keys whose members differ (a NaN equals a NaN), in "section.key: a != b" form.
inline std::vector<std::string> differences(dezeduri::duvire_config_t a,
                                            dezeduri::duvire_config_t b)
{
    // Both configurations are copies, since valueOf needs non-const access. The label uses
    // section, not oldSection, and an empty section gives ".key".
    std::vector<std::string> out;
    for (const dezeduri::ConfigField& field : dezeduri::configFields()) {
        const double x = valueOf(field, a);
        const double y = valueOf(field, b);
        if (x == y || (std::isnan(x) && std::isnan(y))) continue;
        out.push_back(std::string(field.section ? field.section : "") + "." + field.key + ": " +
                      std::to_string(x) + " != " + std::to_string(y));
    }
    return out;
}

#endif
