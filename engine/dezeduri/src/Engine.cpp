/*
 * Runs a slice from loaded settings to a written file. Each model is read and scaled into plate
 * coordinates, then checked against the platform. The models go to planSlices, and the resulting
 * plan is written as G-code through writeGcode into an OutputFile. Each failing stage ends with
 * its own exit code and a one-line message through say, and runSlice wraps the whole run so no
 * exception leaves it. Progress runs on one scale: loading fills 0 to 0.05, planning 0.05 to 0.85
 * and writing 0.85 to 1.0, with a stage name after each.
 */
#include "Engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <ios>
#include <memory>
#include <new>
#include <string>

#include "GcodeWriter.h"
#include "OutputFile.h"
#include "Parallel.h"
#include "Progress.h"
#include "SlcParser.h"
#include "Slicer.h"
#include "ZQMParser.h"

namespace dezeduri {

void say(std::FILE* err, const std::string& text)
{
    // A null stream silences diagnostics; flushing after every line puts each message out as it is
    // made, in order with anything else on the stream.
    if (!err) return;
    std::fprintf(err, "dezeduri: %s\n", text.c_str());
    std::fflush(err);
}

namespace {

bool finite(const zqmesh::Vector3& v)
{
    // A single NaN or infinite coordinate fails the whole vertex.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Loads one model file into plate coordinates. False with a reason for a file that cannot be
// read or holds a coordinate that is not a finite number.
bool loadModel(const ModelSpec& spec, const SliceSettings& s, SliceModel& out, std::string& why)
{
    out.spec = spec;
    // Scaling applies only when modelTransform is enabled, and each axis takes its own factor: a
    // vertex (10, 4, 2) with scales 2, 1 and 0.5 becomes (20, 4, 1).
    const bool scale = s.modelTransform.enable;
    const float sx = s.modelTransform.scaleX, sy = s.modelTransform.scaleY,
                sz = s.modelTransform.scaleZ;
    if (spec.format == ModelFormat::Zqm) {
        auto mesh = std::make_shared<zqmesh::Mesh>();
        zqmesh::ZQMParser parser;
        // Any non-zero return from the mesh parser counts as failure; unlike the SLC branch below,
        // its code is not passed on in the message.
        if (parser.load(*mesh, spec.path, nullptr, nullptr) != 0) {
            why = "cannot read model " + spec.path;
            return false;
        }
        // Checking and scaling share one pass; on the first bad vertex the half-scaled mesh is
        // dropped, because out.mesh is set only on success.
        for (auto& v : mesh->m_vertices) {
            if (!finite(v)) {
                why = "model " + spec.path + " holds a coordinate that is not a number";
                return false;
            }
            if (scale) v = zqmesh::Vector3(v.x * sx, v.y * sy, v.z * sz);
        }
        out.mesh = std::move(mesh);
        return true;
    }
    // Every format other than ZQM is read as SLC: stacked 2D contours with a start height and a
    // layer spacing.
    auto slc = std::make_shared<zqmesh::slc_data_t>();
    const int rc = zqmesh::SlcParser::loadSlc(*slc, spec.path, nullptr, nullptr);
    if (rc != 0) {
        why = "cannot read SLC model " + spec.path + " (code " + std::to_string(rc) + ")";
        return false;
    }
    // The spacing must be finite and strictly positive; the negated comparison also rejects NaN,
    // since every comparison with NaN is false.
    if (!std::isfinite(slc->minZ) || !std::isfinite(slc->layerThickness) ||
        !(slc->layerThickness > 0.0f)) {
        why = "SLC model " + spec.path + " has no usable layer spacing";
        return false;
    }
    for (auto& layer : slc->layers)
        for (auto& contour : layer)
            for (auto& p : contour) {
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                    why = "SLC model " + spec.path + " holds a coordinate that is not a number";
                    return false;
                }
                if (scale) p = zqmesh::Vector2(p.x * sx, p.y * sy);
            }
    // An SLC model scales in Z through its start height and spacing, not its points: minZ 0.2,
    // spacing 0.1 and scaleZ 2 give layers from 0.4 in steps of 0.2.
    if (scale) {
        slc->minZ *= sz;
        slc->layerThickness *= sz;
    }
    out.slc = std::move(slc);
    return true;
}

// A model that does not fit the platform is refused rather than clipped: the print would
// lack what lies outside. False with the side it overhangs and by how much. Below the bed is
// no overhang: what lies below the plate is cut off.
bool fitsPlatform(const SliceModel& m, const SliceSettings& s, std::string& why)
{
    // Only entries of kind Model are measured; every other kind passes.
    if (m.spec.kind != ModelKind::Model) return true;
    // The bounds start inverted so the first point sets them; x0 > x1 afterwards means no point
    // was seen, and an empty model passes.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300, z1 = -1e300;
    auto take = [&](double x, double y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    };
    if (m.mesh) {
        for (const auto& v : m.mesh->m_vertices) {
            take(v.x, v.y);
            z1 = std::max(z1, double(v.z));
        }
    } else if (m.slc) {
        for (const auto& layer : m.slc->layers)
            for (const auto& c : layer)
                for (const auto& p : c) take(p.x, p.y);
        // An SLC model's top is its start height plus one spacing per layer: 100 layers of 0.1
        // from 0.5 reach 10.5.
        z1 = double(m.slc->minZ) + double(m.slc->layerThickness) * double(m.slc->layers.size());
    }
    if (x0 > x1) return true;
    // The platform is centred on the origin, so each side's limit is half its size, and an
    // overhang is how far the extreme passes that limit (positive only when outside). On a 200 mm
    // bed, x0 = -105 gives -X an overhang of 5. The top adds modelLift to the model's height
    // before comparing with sizeZ.
    const double hx = s.platform.sizeX / 2.0, hy = s.platform.sizeY / 2.0;
    struct Side {
        const char* name;
        double by;
    };
    const Side sides[] = {{"-X", -hx - x0}, {"+X", x1 - hx}, {"-Y", -hy - y0}, {"+Y", y1 - hy},
                          {"the top (+Z)", z1 + modelLift(s) - s.platform.sizeZ}};
    const Side* worst = nullptr;
    for (const Side& side : sides)
        if (side.by > 0.01 && (!worst || side.by > worst->by)) worst = &side;
    if (!worst) return true;
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.2f", worst->by);
    why = "model " + m.spec.path + " does not fit the platform: it overhangs " + worst->name + " by " +
          amount + " mm";
    return false;
}

// Layer numbers as ranges, "25-36, 64-139", at most a dozen of them.
std::string layerRanges(const std::vector<int>& layers)
{
    std::string text;
    size_t ranges = 0;
    for (size_t i = 0; i < layers.size();) {
        size_t j = i;
        while (j + 1 < layers.size() && layers[j + 1] == layers[j] + 1) ++j;
        if (++ranges > 12) return text + ", ...";
        if (!text.empty()) text += ", ";
        text += std::to_string(layers[i]);
        if (j > i) text += "-" + std::to_string(layers[j]);
        i = j + 1;
    }
    return text;
}

// Raft, brim, pre-extrusion and prime tower do not count: a plan made only of those has nothing of
// the models to print.
bool hasWork(const SlicePlan& plan)
{
    for (const PlannedLayer& L : plan.layers)
        for (const ToolWork& t : L.tools)
            for (const Feature& f : t.features)
                if (!f.paths.empty() && f.kind != Structure::Raft && f.kind != Structure::Brim &&
                    f.kind != Structure::PreExtrude && f.kind != Structure::PrimeTower)
                    return true;
    return false;
}

} // namespace

namespace {

int slice(const EngineArgs& args, const SliceSettings& settings, unsigned threads,
          std::FILE* out, std::FILE* err)
{
    ProgressLines progress(out);
    progress.begin();

    // One slot per model keeps indices aligned with args.models; the first model that fails to
    // load ends the run with ExitModel.
    std::vector<SliceModel> models(args.models.size());
    for (size_t i = 0; i < args.models.size(); ++i) {
        std::string why;
        bool ok = false;
        try {
            ok = loadModel(args.models[i], settings, models[i], why);
        } catch (const std::exception& e) {
            // Readers may throw on a short file; a model that cannot be read is a model error.
            why = "cannot read model " + args.models[i].path + ": " + e.what();
        }
        if (!ok) {
            say(err, why);
            return ExitModel;
        }
        // Loading fills the first 5% of progress, in equal steps per model.
        progress.set(0.05 * double(i + 1) / double(args.models.size()));
    }
    progress.stage("load");
    // Fit is tested only after every model has loaded, so an unreadable file is reported before an
    // oversized one.
    for (const SliceModel& m : models) {
        std::string why;
        if (!fitsPlatform(m, settings, why)) {
            say(err, why);
            return ExitNothing;
        }
    }

    // Planning's own 0..1 progress maps onto 0.05..0.85.
    const SlicePlan plan = planSlices(settings, args, models, threads,
                                      [&](double f) { progress.set(0.05 + 0.8 * f); });
    progress.stage("slice");
    // Any open outline picks the broken-mesh explanation over the one about the build volume.
    if (!hasWork(plan)) {
        say(err, plan.openOutlines > 0
                     ? "nothing to print: the models' outlines are open (holes in the mesh) and "
                       "enclose nothing when closed"
                     : "nothing to print: the models give no layer inside the build volume");
        return ExitNothing;
    }
    // Open layers only warn; the plan is still written.
    if (!plan.openLayers.empty())
        say(err, "warning: holes in the mesh leave outlines open on " + std::to_string(plan.openLayers.size()) +
                     (plan.openLayers.size() == 1 ? " layer (" : " layers (") + layerRanges(plan.openLayers) +
                     "), beyond what fixOpenPoly mends: they print closed inside the cut");

    OutputFile file;
    if (!file.open(args.outputPath)) {
        say(err, file.error());
        return ExitOutput;
    }
    const bool written = writeGcode(settings, args, plan, file,
                                    [&](double f) { progress.set(0.85 + 0.15 * f); });
    // A failed write or a failed close both discard the partial file and end with ExitOutput, so a
    // finished file means every layer went out and the close succeeded.
    if (!written || !file.close()) {
        file.discard();
        say(err, file.error());
        return ExitOutput;
    }
    progress.stage("write");
    progress.finish();
    return ExitOk;
}

} // namespace

int runSlice(const EngineArgs& args, const SliceSettings& settings, unsigned threads,
             std::FILE* out, std::FILE* err)
{
    // bad_alloc is caught before std::exception, which it derives from, so running out of memory
    // gets its own message.
    try {
        return slice(args, settings, threads, out, err);
    } catch (const std::bad_alloc&) {
        say(err, "out of memory");
    } catch (const std::exception& e) {
        say(err, std::string("internal error: ") + e.what());
    } catch (...) {
        say(err, "internal error");
    }
    return ExitInternal;
}

} // namespace dezeduri
