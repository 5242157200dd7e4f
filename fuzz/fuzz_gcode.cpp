// G-code reader, plain text and ".gx": the first byte picks the extension, the rest
// is the file. Whatever loads must hold finite moves and build a sound preview.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "FuzzGcodeCheck.h"
#include "GcodeParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const char* ext = (data[0] & 1) ? "gx" : "gcode";
    const std::string path = fuzzWriteTemp(data + 1, size - 1, ext);
    if (path.empty()) return 0;

    graph::GcodeParser parser;
    std::vector<graph::LayerCommand> layers;
    if (parser.loadGcode(path, layers, nullptr, nullptr) != 0) return 0;
    if (layers.empty()) std::abort();  // a load always ends with its last layer
    fuzzCheckLayers(layers);
    return 0;
}
