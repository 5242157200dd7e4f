// Writes the engine's default configuration, as save writes it, to the path given: the build
// puts it beside the engine as "default-fdm.cfg". The text goes to a temporary file first, so
// that a failed run never leaves a partial file for the build to take as done.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "ConfigParser.h"
#include "DiskFile.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output.cfg\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const std::string temporary = path + ".tmp";
    try {
        dezeduri::ConfigParser parser;
        dezeduri::duvire_config_t config;
        parser.set_default(config);
        parser.save(std::make_shared<dezeduri::DiskFile>(temporary), config);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::remove(temporary.c_str());
        return 1;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
