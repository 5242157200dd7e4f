#ifndef DEZEDURI_CONFIGPARSER_H
#define DEZEDURI_CONFIGPARSER_H

#include <memory>
#include <string>
#include <vector>

#include "duvire_config.h"

namespace dezeduri {

class IVirtualFile;

// Reads and writes the engine configuration as INI text. One parser per load or save; the
// parser itself holds nothing. Failures are exceptions; a key that is absent or does not
// convert is no failure: its member keeps the default.
class ConfigParser {
public:
    // Fills the enumeration name tables on first use (thread-safe).
    ConfigParser();

    // Defaults, then every key the file holds, then the ranges. Throws what the file's open
    // throws, or boost::property_tree::ini_parser::ini_parser_error for INI syntax errors; on
    // either the record is left as it was.
    void load(const std::shared_ptr<IVirtualFile>& file, duvire_config_t& config);

    // Writes a clamped copy of the record; the record itself is not changed. Throws what the
    // file's open throws, std::out_of_range ("bimap<>: invalid key") for an enumeration value
    // outside its table, and std::runtime_error("fail to write file " + path) when a write,
    // the flush or the close fails.
    void save(const std::shared_ptr<IVirtualFile>& file, const duvire_config_t& config);

    // Every member to its built-in default.
    static void set_default(duvire_config_t& config);

    // Every number into its bounds (a NaN compares false against both and stays), then the
    // prime towers' inner sizes and the vase mode's shell, density and combine counts.
    static void set_range(duvire_config_t& config);

    // The key of every line that save writes, in file order: "precision", "platform.sizeX",
    // "complexSetExtruder.enable", ...
    static const std::vector<std::string>& file_keys();
};

} // namespace dezeduri

#endif
