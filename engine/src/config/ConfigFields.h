#ifndef DEZEDURI_CONFIGFIELDS_H
#define DEZEDURI_CONFIGFIELDS_H

// The one table of the configuration's keys, inside the configuration library and its tests.
#include <array>
#include <cstddef>
#include <cstdint>

#include "ConfigValues.h"
#include "duvire_config.h"

namespace dezeduri {

enum class FieldKind { Float, Int, Bool, Enum };

struct ConfigField {
    const char* section; // as written in the file; nullptr for a key without a section
    const char* key;
    FieldKind kind;
    void* (*ref)(duvire_config_t&); // the member this key holds
    double def;                     // bools 0 or 1, enumerations the value
    double lo;                      // numbers only
    double hi;
    const NameTable* names;         // enumerations only
    const char* oldSection;         // read as well, under the section name the record uses

    float& asFloat(duvire_config_t& c) const { return *static_cast<float*>(ref(c)); }
    int32_t& asInt(duvire_config_t& c) const { return *static_cast<int32_t*>(ref(c)); }
    bool& asBool(duvire_config_t& c) const { return *static_cast<bool*>(ref(c)); }
};

inline constexpr std::size_t kConfigFieldCount = 347;

// Fills every name table that is still empty; safe to call from several threads.
void fillNameTables();

// In file order: the keys without a section first, then section by section.
const std::array<ConfigField, kConfigFieldCount>& configFields();

} // namespace dezeduri

#endif
