/*
 * Runs the engine inside the test process and reads its output back. The mesh overload wraps each
 * mesh in a default Part (tool 0, a model, sequence 0) and passes it on. The Part overload writes
 * each part to a .zqm file in the test's temporary directory and builds the model list from those
 * files. It then slices with the engine's two console streams going to temporary files. The G-code
 * is read and parsed only when the engine returns 0.
 */
#include "SliceRun.h"

#include <cstdio>

#include "EngineFixtures.h"

namespace {

std::string readStream(std::FILE* f)
{
    std::string text;
    // The engine leaves the stream positioned after what it wrote, so without the rewind fread
    // would read nothing.
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return text;
}

} // namespace

dezeduri::SliceSettings SliceRun::measured()
{
    dezeduri::SliceSettings s;
    s.extrusionRatio = s.firstExtrusionRatio = 1.0f;
    s.shell.firstExtrusionRatio = 1.0f;
    s.infill.solidExtrusionRatio = s.infill.sparseExtrusionRatio = s.infill.firstExtrusionRatio = 1.0f;
    s.preExtrude.enable = false;
    s.layerHeight = 0.2f;
    s.firstLayerHeight = 0.27f;
    return s;
}

SliceOutcome SliceRun::slice(const std::vector<std::shared_ptr<zqmesh::Mesh>>& meshes,
                             const dezeduri::SliceSettings& s, const dezeduri::EngineArgs& extra,
                             unsigned threads)
{
    std::vector<Part> parts;
    for (const auto& m : meshes) parts.push_back(Part{m});
    return slice(parts, s, extra, threads);
}

SliceOutcome SliceRun::slice(const std::vector<Part>& parts, const dezeduri::SliceSettings& s,
                             const dezeduri::EngineArgs& extra, unsigned threads)
{
    dezeduri::EngineArgs a = extra;
    a.outputPath = path("out.gcode");
    // Any models passed in `extra` are dropped, so the engine sees only the parts written here, in
    // the parts' order and numbered m0, m1 and so on.
    a.models.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string file = path("m" + std::to_string(i) + ".zqm");
        EXPECT_TRUE(fixtures::writeZqm(file, *parts[i].mesh));
        dezeduri::ModelSpec m;
        m.path = file;
        m.extruder = parts[i].tool;
        m.kind = parts[i].kind;
        m.sequence = parts[i].sequence;
        a.models.push_back(m);
    }
    SliceOutcome r;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    r.code = dezeduri::runSlice(a, s, threads, out, err);
    r.out = readStream(out);
    r.err = readStream(err);
    std::fclose(out);
    std::fclose(err);
    if (r.code == 0) {
        r.gcode = readAll(a.outputPath);
        // On a non-zero code, `gcode` and `parsed` stay empty and only `out` and `err` tell what
        // happened.
        r.parsed = check::parse(r.gcode, s.platform.centerX, s.platform.centerY);
    }
    return r;
}
