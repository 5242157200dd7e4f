// X3G reader: any stream loads or fails cleanly; whatever loads must hold finite
// moves and build a sound preview.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "FuzzGcodeCheck.h"
#include "X3gParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzWriteTemp(data, size, "x3g");
    if (path.empty()) return 0;

    graph::X3gParser parser;
    std::vector<graph::LayerCommand> layers;
    if (parser.loadX3g(path, layers, nullptr, nullptr) != 0) return 0;
    if (layers.empty() || layers.front().paths.empty()) std::abort();
    fuzzCheckLayers(layers);
    return 0;
}
