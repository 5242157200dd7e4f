// Engine configuration reader: any input must load or fail with an INI syntax error; whatever
// loads must save, and the saved text must load and save again to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <boost/property_tree/ini_parser.hpp>

#include "ConfigParser.h"
#include "DiskFile.h"
#include "FuzzFile.h"

namespace {

std::string saveAndRead(const dezeduri::duvire_config_t& config, const std::string& path)
{
    dezeduri::ConfigParser().save(std::make_shared<dezeduri::DiskFile>(path), config);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzWriteTemp(data, size, "cfg");
    if (path.empty()) return 0;
    dezeduri::ConfigParser parser;
    dezeduri::duvire_config_t config;
    try {
        parser.load(std::make_shared<dezeduri::DiskFile>(path), config);
    } catch (const boost::property_tree::ini_parser::ini_parser_error&) {
        return 0;
    }
    // Loaded enumerations always have names and the disk takes the text: save cannot fail.
    const std::string again = path + "-again.cfg";
    const std::string first = saveAndRead(config, again);
    dezeduri::duvire_config_t reloaded;
    parser.load(std::make_shared<dezeduri::DiskFile>(again), reloaded);
    if (saveAndRead(reloaded, again) != first) std::abort();
    std::remove(again.c_str());
    return 0;
}
