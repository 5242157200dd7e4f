// G-code reader, plain text and ".gx": the first byte picks the extension, the rest
// is the file. Whatever loads must hold finite moves and build a sound preview, and
// the loader's preview (which splits a file of one path as it reads it) must be the
// one that the reader's whole lists give.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "FuzzGcodeCheck.h"
#include "GcodeParser.h"
#include "ModelLoader.h"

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

    graph::GcodeModel whole(path);
    whole.setCommentValue(parser.gcomment());
    whole.setCommands(layers, fuzzTimeParam(), true, 0.0f, 0.0f, 0.0f);
    graph::FrameMode mode = graph::_FM_SINGLE;
    const std::unique_ptr<graph::GcodeModel> loaded(graph::ModelLoader::getGcodeModel(
        mode, path, fuzzTimeParam(), nullptr, nullptr, graph::_CCT_PLANNED));
    if (!loaded || loaded->layerCount() != whole.layerCount()) std::abort();
    for (int n = 1; n <= whole.layerCount(); ++n) {
        whole.setCurrentLayer(n);
        loaded->setCurrentLayer(n);
        if (loaded->getCurrentLayerPathCount() != whole.getCurrentLayerPathCount()) std::abort();
    }
    if (loaded->getTimeConsume() != whole.getTimeConsume()
        || loaded->getExtrusionConsume(graph::_ET_RIGHT) != whole.getExtrusionConsume(graph::_ET_RIGHT)
        || loaded->getExtrusionConsume(graph::_ET_LEFT) != whole.getExtrusionConsume(graph::_ET_LEFT))
        std::abort();

    fuzzCheckLayers(layers);
    return 0;
}
