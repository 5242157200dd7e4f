/*
 * Parses the slicing engine's argument list into an EngineArgs record. parseCommandLine walks the
 * list as option/value pairs and hands each value to parseModelSpec, parsePauseLayers or
 * parseLayerList. For the per-layer list options, keyBounds first looks up the allowed range of
 * the matching configuration key in configFields(). Every parser builds into a local object and
 * moves it into `out` only after all input passes, so `out` keeps its old contents whenever false
 * is returned. Numbers are read with std::from_chars after skipping one optional leading '+'.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

#include "ConfigFields.h"

namespace dezeduri {

namespace {

// The whole view must be an integer. from_chars does not accept '+', hence the skip. "12x" fails
// because ptr stops before last, and a value beyond int's range fails with result_out_of_range.
// Negative numbers parse here and are rejected by callers through their own range checks.
bool toInt(std::string_view s, int& v)
{
    if (s.empty()) return false;
    const char* first = s.data();
    if (*first == '+') ++first;
    const char* last = s.data() + s.size();
    auto r = std::from_chars(first, last, v);
    return r.ec == std::errc() && r.ptr == last;
}

// Finite decimal numbers only: "nan" and "inf" are refused here, since a non-finite layer
// value has no meaning and would never end a layer plan.
bool toFloat(std::string_view s, float& v)
{
    if (s.empty()) return false;
    const char* first = s.data();
    if (*first == '+') ++first;
    const char* last = s.data() + s.size();
    // general format accepts both "0.15" and "1e-2"; a literal too large for float, such as
    // "1e40", reports result_out_of_range and is refused.
    auto r = std::from_chars(first, last, v, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == last && std::isfinite(v);
}

// Shortest general form with up to 6 significant digits, so 0.1 prints as "0.1", 100 as "100" and
// 1e30 as "1e+30". The 32-byte buffer is ample for this precision.
std::string boundText(double v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

// The bounds of a configuration key, for the lists that stand in for it per layer.
void keyBounds(const char* key, double& lo, double& hi)
{
    // Fields are matched by "section.key", or by the bare key when there is no section. If nothing
    // matches, lo and hi keep the caller's values, which are 0 and 100 in parseCommandLine.
    for (const ConfigField& f : configFields()) {
        const std::string name = f.section ? std::string(f.section) + '.' + f.key : f.key;
        if (name == key) {
            lo = f.lo;
            hi = f.hi;
            return;
        }
    }
}

// Splits at `sep`; a single trailing separator ends the last item and adds no empty one.
std::vector<std::string_view> splitItems(std::string_view s, char sep)
{
    // Examples: "10,25," gives {"10","25"} and "10,,25" gives {"10","","25"}. The empty item is
    // then refused by the parsers. Empty text gives no items, so an empty list parses as valid and
    // empty.
    std::vector<std::string_view> items;
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string_view::npos) end = s.size();
        items.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

} // namespace

bool parseLayerList(const std::string& text, LayerList& out, std::string& error, double lo,
                    double hi)
{
    LayerList list;
    for (std::string_view item : splitItems(text, ';')) {
        // Only the first comma splits, so "12,0.1,5" hands "0.1,5" to toFloat, which fails.
        // Repeated layers are kept in the order they were given.
        const size_t comma = item.find(',');
        int layer = 0;
        float value = 0.0f;
        if (comma == std::string_view::npos || !toInt(item.substr(0, comma), layer) ||
            layer < 1 || !toFloat(item.substr(comma + 1), value)) {
            error = "bad layer list entry \"" + std::string(item) + "\" in \"" + text + "\"";
            return false;
        }
        // Both bounds are inclusive. With lo 0 and hi 100, "5,100" passes and "5,100.5" fails, and
        // the message quotes both bounds.
        if (value < lo || value > hi) {
            error = "layer list entry \"" + std::string(item) + "\" in \"" + text +
                    "\": the value is outside " + boundText(lo) + " to " + boundText(hi);
            return false;
        }
        list.emplace_back(layer, value);
    }
    out = std::move(list);
    return true;
}

bool parsePauseLayers(const std::string& text, std::vector<int>& out, std::string& error)
{
    std::vector<int> layers;
    for (std::string_view item : splitItems(text, ',')) {
        int layer = 0;
        // Zero, negatives, empty items and non-numbers all produce the same error, which quotes
        // the bad item.
        if (!toInt(item, layer) || layer < 1) {
            error = "bad pause layer \"" + std::string(item) + "\" in \"" + text + "\"";
            return false;
        }
        layers.push_back(layer);
    }
    out = std::move(layers);
    return true;
}

bool parseModelSpec(const std::string& text, ModelSpec& out, std::string& error)
{
    static const std::string kFile = "file:";
    static const std::string kExtruder = "*extruder:";
    // Folders may hold '*' or ':', so the path runs to the last "*extruder:".
    const size_t ext = text.rfind(kExtruder);
    if (text.compare(0, kFile.size(), kFile) != 0 || ext == std::string::npos ||
        ext < kFile.size()) {
        error = "bad model argument \"" + text + "\": expected file:<path>*extruder:...";
        return false;
    }
    ModelSpec spec;
    // Example: "file:/a*b/m.zqm*extruder:1*type:model*format:zqm" gives path "/a*b/m.zqm".
    spec.path = text.substr(kFile.size(), ext - kFile.size());
    if (spec.path.empty()) {
        error = "bad model argument \"" + text + "\": empty path";
        return false;
    }
    std::set<std::string_view> seen;
    // ext + 1 skips the '*', so the first field is always "extruder:...", found by rfind. A field
    // after the last "*extruder:" can therefore never be a second extruder key.
    const std::string_view rest = std::string_view(text).substr(ext + 1);
    for (std::string_view field : splitItems(rest, '*')) {
        const size_t colon = field.find(':');
        const std::string_view key = field.substr(0, colon);
        const std::string_view value =
            colon == std::string_view::npos ? std::string_view() : field.substr(colon + 1);
        // A field with no ':' (including an empty one from "**") or a key already seen fails. Only
        // a single trailing '*' is tolerated, through splitItems.
        bool ok = colon != std::string_view::npos && seen.insert(key).second;
        if (!ok) {
        } else if (key == "extruder") {
            // spec fields may be written before a check fails; that does not matter, because spec
            // is discarded on failure.
            ok = toInt(value, spec.extruder) && (spec.extruder == 0 || spec.extruder == 1);
        } else if (key == "type") {
            if (value == "model") spec.kind = ModelKind::Model;
            else if (value == "tree-support") spec.kind = ModelKind::TreeSupport;
            else if (value == "line-support") spec.kind = ModelKind::LineSupport;
            else ok = false;
        } else if (key == "format") {
            if (value == "zqm") spec.format = ModelFormat::Zqm;
            else if (value == "slc") spec.format = ModelFormat::Slc;
            else ok = false;
        } else if (key == "sequence") {
            ok = toInt(value, spec.sequence) && spec.sequence >= 0;
        } else if (key == "preExtrudeLen0") {
            // Explicit lengths must be non-negative, since a negative value marks "not given" in
            // ModelSpec.
            ok = toFloat(value, spec.preExtrudeLen0) && spec.preExtrudeLen0 >= 0.0f;
        } else if (key == "preExtrudeLen1") {
            ok = toFloat(value, spec.preExtrudeLen1) && spec.preExtrudeLen1 >= 0.0f;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "bad model argument \"" + text + "\": field \"" + std::string(field) + "\"";
            return false;
        }
    }
    // extruder is always present through the rfind above. sequence and the pre-extrude lengths may
    // be omitted and keep their defaults.
    if (!seen.count("type") || !seen.count("format")) {
        error = "bad model argument \"" + text + "\": type and format are required";
        return false;
    }
    out = std::move(spec);
    return true;
}

bool parseCommandLine(const std::vector<std::string>& args, EngineArgs& out, std::string& error)
{
    EngineArgs result;
    std::set<std::string> seen;
    bool haveOutput = false;
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        // An odd count means the last option has no value. Values are never checked for looking
        // like options, so "-G --config" takes "--config" as the output path.
        if (i + 1 >= args.size()) {
            error = "option " + option + " needs an argument";
            return false;
        }
        const std::string& value = args[i + 1];
        // "--model" is exempt so it can repeat. Any other option is recorded here first, so "-G a
        // -G b" fails as given twice, while haveOutput below catches "-G" together with "-X".
        if (option != "--model" && !seen.insert(option).second) {
            error = "option " + option + " given twice";
            return false;
        }
        bool ok = true;
        if (option == "-G" || option == "-X") {
            if (haveOutput) {
                error = "only one of -G and -X may be given";
                return false;
            }
            haveOutput = true;
            result.form = option == "-G" ? EngineArgs::Form::GCode : EngineArgs::Form::X3g;
            result.outputPath = value;
            ok = !value.empty();
            if (!ok) error = "empty output path";
        } else if (option == "--config") {
            result.configPath = value;
            ok = !value.empty();
            if (!ok) error = "empty configuration path";
        } else if (option == "--model") {
            ModelSpec spec;
            ok = parseModelSpec(value, spec, error);
            if (ok) result.models.push_back(std::move(spec));
        } else if (option == "--pause-layers") {
            ok = parsePauseLayers(value, result.pauseLayers, error);
        } else if (option == "--machineType") {
            result.machineType = value;
        } else if (option == "--materialR") {
            result.materialR = value;
        } else if (option == "--materialL") {
            result.materialL = value;
        } else {
            // Each list stands in for a key per layer and takes that key's range: a heater
            // command outside the machine's range is unsafe, so such a list is refused.
            struct ListOption {
                const char* name;
                LayerList EngineArgs::*list;
                const char* key;  // whose bounds hold; null: percent 0 to 100
            };
            // Maps each list option to the EngineArgs member it fills and to the configuration key
            // whose range bounds its values.
            static const ListOption kLists[] = {
                {"--gradual-heights", &EngineArgs::gradualHeights, "layerHeight"},
                {"--reset-densitys", &EngineArgs::densities, "infill.density"},
                {"--reset-tempsR", &EngineArgs::tempsR, "rightTemp"},
                {"--reset-tempsL", &EngineArgs::tempsL, "leftTemp"},
                {"--reset-tempsPlat", &EngineArgs::tempsPlat, "platTemp"},
                {"--reset-tempsChamber", &EngineArgs::tempsChamber, "chamber.temp"},
                {"--reset-fansR", &EngineArgs::fansR, nullptr},
                {"--reset-fansL", &EngineArgs::fansL, nullptr},
            };
            const ListOption* found = nullptr;
            for (const ListOption& l : kLists)
                if (option == l.name) found = &l;
            if (!found) {
                error = "unknown option \"" + option + "\"";
                return false;
            }
            // 0 to 100 holds for the fan lists and for any key that keyBounds does not find.
            double lo = 0.0, hi = 100.0;
            if (found->key) keyBounds(found->key, lo, hi);
            ok = parseLayerList(value, result.*(found->list), error, lo, hi);
            // Prefixes the option so the caller can see which list was refused.
            if (!ok) error = option + ": " + error;
        }
        if (!ok) return false;
    }
    // Required options are checked only after the whole list has parsed. The order of these checks
    // decides which error is reported when several options are missing.
    if (!haveOutput) {
        error = "no output: give -G <file>";
        return false;
    }
    if (result.configPath.empty()) {
        error = "no configuration: give --config <file>";
        return false;
    }
    if (result.models.empty()) {
        error = "no model: give at least one --model argument";
        return false;
    }
    out = std::move(result);
    return true;
}

} // namespace dezeduri
