#ifndef DEZEDURI_COMMANDLINE_H
#define DEZEDURI_COMMANDLINE_H

#include <string>
#include <utility>
#include <vector>

namespace dezeduri {

enum class ModelKind { Model, TreeSupport, LineSupport };
enum class ModelFormat { Zqm, Slc };

// One "--model" argument: file:<path>*extruder:<n>*type:<t>*format:<f>*sequence:<s>
// *preExtrudeLen0:<l0>*preExtrudeLen1:<l1>.
struct ModelSpec {
    std::string path;
    int extruder = 0;
    ModelKind kind = ModelKind::Model;
    ModelFormat format = ModelFormat::Zqm;
    int sequence = 0;
    // Negative when the argument did not give one: the configuration's length then holds.
    float preExtrudeLen0 = -1.0f;
    float preExtrudeLen1 = -1.0f;
};

// (layer, value) entries in the order given; layers count the output's layer markers from 1.
using LayerList = std::vector<std::pair<int, float>>;

struct EngineArgs {
    enum class Form { GCode, X3g };
    Form form = Form::GCode;
    std::string outputPath;
    std::string configPath;
    std::vector<ModelSpec> models;
    std::vector<int> pauseLayers;
    LayerList gradualHeights;
    LayerList densities;
    LayerList tempsR, tempsL, tempsPlat, tempsChamber;
    LayerList fansR, fansL;
    std::string machineType;
    std::string materialR;
    std::string materialL;
};

// Parses the argument list (without the program name). Options come in any order, each
// with exactly one argument; "--model" may repeat, every other option may not. Returns
// false with a one-line reason in `error` for an unknown or repeated option, a missing
// argument, a bad model argument, or a list that does not parse or holds a value outside
// the range of the key it stands in for (temperatures 0 to the key's maximum, fans 0 to
// 100 %, densities 0 to 1, heights within layerHeight's bounds); the reason names the option.
bool parseCommandLine(const std::vector<std::string>& args, EngineArgs& out, std::string& error);

bool parseModelSpec(const std::string& text, ModelSpec& out, std::string& error);
// "12,0.15;30,0.2;": entries "layer,value" each ended by ';' (the last ';' may be missing).
// Layers are positive integers, values finite numbers within [lo, hi].
bool parseLayerList(const std::string& text, LayerList& out, std::string& error,
                    double lo = -1e30, double hi = 1e30);
// "10,25,": positive layer numbers each ended by ',' (the last ',' may be missing).
bool parsePauseLayers(const std::string& text, std::vector<int>& out, std::string& error);

} // namespace dezeduri

#endif
