// The slicing engine executable end to end, run as the driver runs it: a one-million-triangle
// sphere and the models of the print-quality tests, 0.2 mm layers, the configuration's
// defaults otherwise (2 shells, 15 % honeycomb, combing, cooling). Reports wall time, the
// child's CPU time and peak resident memory (and per input triangle), the layer count and the
// filament length. With DEZEDURI_BASELINE_EXE naming another build of the engine, each model
// is also sliced by it in the same run, the two interleaved, and both figures are printed side
// by side (cpu_s against base_cpu_s, peak_rss_MB against base_peak_rss_MB) with their ratios
// (vs_baseline_cpu, vs_baseline_rss). BM_EngineThreadsAgree slices the sphere on 1, 2 and all
// threads and fails unless the three outputs are the same bytes.
//
// BM_EngineRealModel slices models of the kinds where real prints cost the most: a sponge of
// 8,000 cubes stood on a corner (cubes touching at faces, edges and corners: hundreds of
// notched triangles a layer), a checkerboard of 4,096 cubes (2,048 islands a layer), a curved
// organic blob and a finely tessellated sphere. Those rows run every engine on three cores
// (the launcher pins itself and what it starts to three of its CPUs, and asks for three
// threads) and, where CuraEngine is on the PATH, also slice the model with it, interleaved,
// with a printer definition this program writes (cura_cpu_s, vs_cura_cpu).
//
// The engine runs under this program started again as a small launcher ("--measure"): a
// process started from a big one inherits that one's peak memory as its own, so the
// benchmark's meshes would hide the engine's figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sched.h>
#include <thread>
#include <unistd.h>

#include "ConfigParser.h"
#include "DiskFile.h"
#include "EngineFixtures.h"
#include "EngineProcess.h"
#include "GcodeCheck.h"
#include "MeshLoader.h"
#include "TravelShapes.h"
#include "Simple3DObject.h"
#include "ZQMParser.h"
#include "duvire_config.h"

namespace {

// The models, configuration and outputs live in a directory of this run, removed at exit.
struct WorkDir {
    std::string path;
    // The directory name carries this process's pid, so runs started at the same time do not share
    // files.
    WorkDir()
    {
        auto p = std::filesystem::temp_directory_path() / ("engine_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        path = p.string();
    }
    // remove_all takes an error_code so that a failure during exit cleanup does not throw.
    ~WorkDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The function-local static is created on the first call and removed at program exit. measureChild
// never calls this, so the launcher process neither creates nor removes a directory of its own.
std::string workDir()
{
    static const WorkDir dir;
    return dir.path;
}

// Saves the mesh, moved up by `lift` in z, as <name>.zqm in the work directory. It aborts on
// failure because every row needs the file. The sphere rows lift by 25, the radius given to
// makeSphere.
std::string writeModel(const char* name, const std::shared_ptr<zqmesh::Mesh>& mesh, float lift)
{
    const std::string path = workDir() + "/" + name + ".zqm";
    zqmesh::ZQMParser parser;
    std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> list{
        {mesh, zqmesh::Matrix4::translation(zqmesh::Vector3(0, 0, lift))}};
    if (parser.save(path, list, nullptr, nullptr) != 0) std::abort();
    return path;
}

std::string writeConfig()
{
    dezeduri::duvire_config_t c;
    dezeduri::ConfigParser::set_default(c);
    // Both heights are set to 0.2 so that the first layer matches the others.
    c.layerHeight = c.firstLayerHeight = 0.2f;
    c.shell.count = 2;
    // 0.2 is the 20 % density named in the file comment.
    c.infill.density = 0.2f;
    c.platform.sizeX = c.platform.sizeY = c.platform.sizeZ = 200;
    const std::string path = workDir() + "/bench.cfg";
    dezeduri::ConfigParser parser;
    parser.save(std::make_shared<dezeduri::DiskFile>(path), c);
    return path;
}

// Layer markers and filament (the highest E of each tool) of a G-code file.
void measure(const std::string& gcode, long& layers, double& filament)
{
    // Counts lines that start with ";layer:" and keeps, for each of the two tools, the highest E
    // seen on a G1 line. M108 T0 and M108 T1 switch which tool's E is tracked. rfind(x, 0) == 0 is
    // a prefix test.
    std::ifstream in(gcode);
    std::string line;
    double e[2] = {0, 0};
    int tool = 0;
    layers = 0;
    while (std::getline(in, line)) {
        if (line.rfind(";layer:", 0) == 0) ++layers;
        else if (line.rfind("M108 T1", 0) == 0) tool = 1;
        else if (line.rfind("M108 T0", 0) == 0) tool = 0;
        else if (line.rfind("G1", 0) == 0) {
            const size_t p = line.find(" E");
            // The number right after " E" is read. For example, "G1 X10 Y5 E12.34" gives 12.34.
            // Only a larger value replaces the stored one.
            if (p != std::string::npos) e[tool] = std::max(e[tool], std::atof(line.c_str() + p + 2));
        }
    }
    // Filament is the sum of the two tools' highest E values, so a single-tool file reports just
    // tool 0's.
    filament = e[0] + e[1];
}

std::vector<std::string> argsFor(const std::string& model, const std::string& out)
{
    // The configuration file is written once, on the first call, and reused by every later run.
    static const std::string config = writeConfig();
    return {"-G", out, "--config", config, "--model",
            "file:" + model + "*extruder:0*type:model*format:zqm*sequence:0*preExtrudeLen0:120*preExtrudeLen1:120"};
}

// One engine run's figures, taken by the launcher.
struct Usage {
    // -1 means the launcher failed or its result could not be read.
    int exitCode = -1;
    double cpuSeconds = 0;  // user and system time of the engine and its threads
    double wallSeconds = 0;
    long peakRssKb = 0;
    std::string err;
};

// Returns an empty string if /proc/self/exe cannot be read.
std::string selfExe()
{
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// Runs the engine under the launcher and reads back what it measured; `cores` > 0 pins the
// launcher and the engine to that many CPUs.
Usage runMeasured(const std::string& exe, const std::vector<std::string>& args, int cores = 0)
{
    // The launcher is this same executable, started again with --measure.
    static const std::string self = selfExe();
    // The result file and the launcher directory have fixed names and are overwritten by each run,
    // so runs must follow one another.
    const std::string result = workDir() + "/measure.txt";
    const std::string inner = workDir() + "/launch";
    std::filesystem::create_directories(inner);
    std::vector<std::string> launch{"--measure", result, inner, exe};
    launch.insert(launch.end(), args.begin(), args.end());
    Usage u;
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::string> env;
    // Both variables are set only when cores > 0: the first one pins the launcher, the second one
    // gives the engine its thread count.
    if (cores > 0) env = {"ENGINE_BENCH_CORES=" + std::to_string(cores), "DEZEDURI_THREADS=" + std::to_string(cores)};
    // The launcher gets 700000 while it gives the engine 600000 through the same runProcess, so
    // the engine's limit is reached before the launcher's.
    const ProcessResult r = runProcess(self, launch, workDir(), 700000, env);
    // Wall time covers the launcher's start and exit as well as the engine.
    u.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::ifstream in(result);
    // The three numbers are read in the order measureChild writes them. A nonzero launcher exit or
    // an unreadable file turns the whole run into exitCode -1.
    if (r.exitCode != 0 || !(in >> u.exitCode >> u.cpuSeconds >> u.peakRssKb)) {
        u.exitCode = -1;
        u.err = "the launcher failed: " + r.err;
        return u;
    }
    // The engine's stderr is read from engine.stderr in the launcher's working directory.
    u.err = slurp(inner + "/engine.stderr");
    return u;
}

// CuraEngine on the PATH, or empty.
std::string curaEngine()
{
    // A missing PATH becomes an empty string. The loop then runs once with start = end = 0, skips
    // that entry and returns empty.
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string exe = dirs.substr(start, end - start) + "/CuraEngine";
        // end > start skips empty entries. For example, "/a::/b" checks /a/CuraEngine and
        // /b/CuraEngine only.
        if (end > start && access(exe.c_str(), X_OK) == 0) return exe;
        // The loop runs while start <= size, so the last entry, which has no colon after it, is
        // still checked.
        start = end + 1;
    }
    return {};
}

// A printer definition for CuraEngine with the settings of argsFor's configuration where the
// two have the same (0.2 mm layers, 0.4 mm lines, 2 walls, 3 solid layers top and bottom,
// 20 % infill, combing, retraction), and every other setting the engine asks for at a common
// value: the engine takes no setting it is not given.
std::string curaDefinition()
{
    static const std::pair<const char*, const char*> settings[] = {
        {"acceleration_enabled", "false"}, {"acceleration_infill", "3000"},
        {"acceleration_ironing", "3000"}, {"acceleration_prime_tower", "3000"},
        {"acceleration_print_layer_0", "3000"}, {"acceleration_roofing", "3000"},
        {"acceleration_skirt_brim", "3000"}, {"acceleration_support_bottom", "3000"},
        {"acceleration_support_infill", "3000"}, {"acceleration_support_roof", "3000"},
        {"acceleration_topbottom", "3000"}, {"acceleration_travel", "3000"},
        {"acceleration_travel_layer_0", "3000"}, {"acceleration_wall_0", "3000"},
        {"acceleration_wall_x", "3000"}, {"adaptive_layer_height_enabled", "false"},
        {"adhesion_extruder_nr", "0"}, {"adhesion_type", "none"}, {"alternate_carve_order", "true"},
        {"alternate_extra_perimeter", "false"}, {"anti_overhang_mesh", "false"}, {"bottom_layers", "3"},
        {"bottom_skin_expand_distance", "0.8"}, {"bottom_skin_preshrink", "0.8"},
        {"bridge_fan_speed", "60"}, {"bridge_fan_speed_2", "60"}, {"bridge_fan_speed_3", "60"},
        {"bridge_settings_enabled", "false"}, {"bridge_skin_density", "100"},
        {"bridge_skin_material_flow", "100"}, {"bridge_skin_material_flow_2", "100"},
        {"bridge_skin_material_flow_3", "100"}, {"bridge_skin_speed", "60"},
        {"bridge_skin_speed_2", "60"}, {"bridge_skin_speed_3", "60"},
        {"bridge_sparse_infill_max_density", "0"}, {"bridge_wall_coast", "100"},
        {"bridge_wall_material_flow", "100"}, {"bridge_wall_min_length", "2.1"},
        {"bridge_wall_speed", "60"}, {"carve_multiple_volumes", "true"}, {"center_object", "false"},
        {"clean_between_layers", "false"}, {"coasting_enable", "false"},
        {"conical_overhang_enabled", "false"}, {"connect_infill_polygons", "false"},
        {"connect_skin_polygons", "false"}, {"cool_fan_enabled", "true"}, {"cool_fan_full_layer", "2"},
        {"cool_fan_speed_0", "0"}, {"cool_fan_speed_max", "100"}, {"cool_fan_speed_min", "100"},
        {"cool_lift_head", "false"}, {"cool_min_layer_time", "5"},
        {"cool_min_layer_time_fan_speed_max", "10"}, {"cool_min_speed", "10"},
        {"cross_infill_pocket_size", "4"}, {"cutting_mesh", "false"}, {"draft_shield_enabled", "false"},
        {"extruder_nr", "0"}, {"fill_outline_gaps", "true"}, {"fill_perimeter_gaps", "everywhere"},
        {"filter_out_tiny_gaps", "true"}, {"flow_rate_extrusion_offset_factor", "100"},
        {"flow_rate_max_extrusion_offset", "0"}, {"gradual_infill_step_height", "1.5"},
        {"gradual_infill_steps", "0"}, {"gradual_support_infill_step_height", "1"},
        {"gradual_support_infill_steps", "0"}, {"hole_xy_offset", "0"}, {"infill_angles", "[]"},
        {"infill_before_walls", "false"}, {"infill_enable_travel_optimization", "true"},
        {"infill_extruder_nr", "0"}, {"infill_line_distance", "4"}, {"infill_line_width", "0.4"},
        {"infill_material_flow", "100"}, {"infill_mesh", "false"}, {"infill_mesh_order", "0"},
        {"infill_multiplier", "1"}, {"infill_offset_x", "0"}, {"infill_offset_y", "0"},
        {"infill_overlap_mm", "0.04"}, {"infill_pattern", "grid"},
        {"infill_randomize_start_location", "false"}, {"infill_sparse_density", "20"},
        {"infill_sparse_thickness", "0.2"}, {"infill_support_enabled", "false"},
        {"infill_wall_line_count", "0"}, {"infill_wipe_dist", "0"}, {"initial_bottom_layers", "3"},
        {"initial_layer_line_width_factor", "100"}, {"ironing_enabled", "false"},
        {"ironing_flow", "100"}, {"ironing_only_highest_layer", "true"}, {"jerk_enabled", "false"},
        {"jerk_infill", "20"}, {"jerk_ironing", "20"}, {"jerk_prime_tower", "20"},
        {"jerk_print_layer_0", "20"}, {"jerk_roofing", "20"}, {"jerk_skirt_brim", "20"},
        {"jerk_support_bottom", "20"}, {"jerk_support_infill", "20"}, {"jerk_support_roof", "20"},
        {"jerk_topbottom", "20"}, {"jerk_travel", "20"}, {"jerk_travel_layer_0", "20"},
        {"jerk_wall_0", "20"}, {"jerk_wall_x", "20"}, {"layer_height", "0.2"},
        {"layer_height_0", "0.2"}, {"layer_start_x", "0"}, {"layer_start_y", "0"},
        {"limit_support_retractions", "true"}, {"line_width", "0.4"}, {"machine_acceleration", "3000"},
        {"machine_always_write_active_tool", "false"}, {"machine_buildplate_type", "glass"},
        {"machine_center_is_zero", "true"}, {"machine_depth", "200"}, {"machine_end_gcode", "M84"},
        {"machine_extruder_cooling_fan_number", "0"}, {"machine_extruder_count", "1"},
        {"machine_extruder_start_code", ""}, {"machine_extruders_share_heater", "false"},
        {"machine_extruders_share_nozzle", "false"}, {"machine_firmware_retract", "false"},
        {"machine_gcode_flavor", "RepRap (Marlin/Sprinter)"}, {"machine_heated_bed", "true"},
        {"machine_heated_build_volume", "false"}, {"machine_height", "200"},
        {"machine_max_acceleration_e", "5000"}, {"machine_max_acceleration_x", "3000"},
        {"machine_max_acceleration_y", "3000"}, {"machine_max_acceleration_z", "100"},
        {"machine_max_feedrate_e", "50"}, {"machine_max_feedrate_x", "300"},
        {"machine_max_feedrate_y", "300"}, {"machine_max_feedrate_z", "10"},
        {"machine_max_jerk_e", "5"}, {"machine_max_jerk_xy", "20"}, {"machine_max_jerk_z", "0.4"},
        {"machine_minimum_feedrate", "0"}, {"machine_name", "bench"},
        {"machine_nozzle_cool_down_speed", "2"}, {"machine_nozzle_heat_up_speed", "60"},
        {"machine_nozzle_size", "0.4"}, {"machine_nozzle_temp_enabled", "true"},
        {"machine_nozzle_tip_outer_diameter", "1"}, {"machine_shape", "rectangular"},
        {"machine_start_gcode", "G28"}, {"machine_use_extruder_offset_to_offset_coords", "false"},
        {"machine_width", "200"}, {"magic_fuzzy_skin_enabled", "false"},
        {"magic_mesh_surface_mode", "normal"}, {"magic_spiralize", "false"},
        {"material_bed_temp_prepend", "true"}, {"material_bed_temp_wait", "0"},
        {"material_bed_temperature", "60"}, {"material_bed_temperature_layer_0", "60"},
        {"material_diameter", "1.75"}, {"material_extrusion_cool_down_speed", "0.7"},
        {"material_flow", "100"}, {"material_flow_dependent_temperature", "100"},
        {"material_flow_layer_0", "100"}, {"material_flow_temp_graph", "[[3.5,200],[7.0,240]]"},
        {"material_guid", ""}, {"material_initial_print_temperature", "200"},
        {"material_print_temp_prepend", "true"}, {"material_print_temp_wait", "0"},
        {"material_print_temperature", "210"}, {"material_print_temperature_layer_0", "210"},
        {"material_shrinkage_percentage", "100"}, {"max_extrusion_before_wipe", "10"},
        {"mesh_position_x", "0"}, {"mesh_position_y", "0"}, {"mesh_position_z", "0"},
        {"mesh_rotation_matrix", "[[1,0,0],[0,1,0],[0,0,1]]"}, {"meshfix_extensive_stitching", "false"},
        {"meshfix_keep_open_polygons", "false"}, {"meshfix_maximum_deviation", "0.025"},
        {"meshfix_maximum_resolution", "0.5"}, {"meshfix_maximum_travel_resolution", "1"},
        {"meshfix_union_all", "true"}, {"meshfix_union_all_remove_holes", "false"},
        {"min_infill_area", "0"}, {"min_skin_width_for_expansion", "0"},
        {"minimum_polygon_circumference", "1"}, {"minimum_support_area", "0"},
        {"mold_enabled", "false"}, {"ooze_shield_enabled", "false"},
        {"optimize_wall_printing_order", "true"}, {"outer_inset_first", "false"},
        {"prime_tower_enable", "false"}, {"prime_tower_flow", "100"}, {"prime_tower_line_width", "0.4"},
        {"raft_base_acceleration", "3000"}, {"raft_base_jerk", "20"}, {"raft_base_line_width", "0.4"},
        {"raft_base_speed", "60"}, {"raft_base_thickness", "0.3"},
        {"raft_interface_acceleration", "3000"}, {"raft_interface_jerk", "20"},
        {"raft_interface_line_width", "0.4"}, {"raft_interface_speed", "60"},
        {"raft_interface_thickness", "0.3"}, {"raft_surface_acceleration", "3000"},
        {"raft_surface_jerk", "20"}, {"raft_surface_line_width", "0.4"}, {"raft_surface_speed", "60"},
        {"raft_surface_thickness", "0.2"}, {"relative_extrusion", "false"},
        {"remove_empty_first_layers", "true"}, {"retract_at_layer_change", "false"},
        {"retraction_amount", "1"}, {"retraction_combing", "all"},
        {"retraction_combing_max_distance", "0"}, {"retraction_count_max", "90"},
        {"retraction_enable", "true"}, {"retraction_extra_prime_amount", "0"},
        {"retraction_extrusion_window", "1"}, {"retraction_hop", "0.2"},
        {"retraction_hop_after_extruder_switch_height", "1"}, {"retraction_hop_enabled", "false"},
        {"retraction_hop_only_when_collides", "false"}, {"retraction_min_travel", "0.8"},
        {"retraction_prime_speed", "30"}, {"retraction_retract_speed", "30"},
        {"retraction_speed", "30"}, {"roofing_angles", "[]"}, {"roofing_extruder_nr", "0"},
        {"roofing_layer_count", "0"}, {"roofing_line_width", "0.4"}, {"roofing_material_flow", "100"},
        {"roofing_monotonic", "false"}, {"roofing_pattern", "lines"}, {"skin_angles", "[]"},
        {"skin_edge_support_layers", "0"}, {"skin_line_width", "0.4"}, {"skin_material_flow", "100"},
        {"skin_monotonic", "false"}, {"skin_no_small_gaps_heuristic", "true"},
        {"skin_outline_count", "1"}, {"skin_overlap_mm", "0.02"}, {"skirt_brim_line_width", "0.4"},
        {"skirt_brim_material_flow", "100"}, {"skirt_brim_speed", "60"},
        {"slicing_tolerance", "middle"}, {"small_feature_max_length", "0"},
        {"small_feature_speed_factor", "50"}, {"small_feature_speed_factor_0", "50"},
        {"speed_equalize_flow_enabled", "false"}, {"speed_infill", "60"}, {"speed_ironing", "60"},
        {"speed_layer_0", "30"}, {"speed_prime_tower", "60"}, {"speed_print", "60"},
        {"speed_print_layer_0", "30"}, {"speed_roofing", "60"}, {"speed_slowdown_layers", "2"},
        {"speed_support_bottom", "60"}, {"speed_support_infill", "60"}, {"speed_support_roof", "60"},
        {"speed_topbottom", "60"}, {"speed_travel", "120"}, {"speed_travel_layer_0", "60"},
        {"speed_wall", "60"}, {"speed_wall_0", "30"}, {"speed_wall_x", "60"}, {"speed_z_hop", "10"},
        {"support_bottom_angles", "[]"}, {"support_bottom_enable", "false"},
        {"support_bottom_extruder_nr", "0"}, {"support_bottom_height", "1"},
        {"support_bottom_line_width", "0.4"}, {"support_bottom_material_flow", "100"},
        {"support_bottom_pattern", "lines"}, {"support_brim_enable", "false"},
        {"support_enable", "false"}, {"support_extruder_nr_layer_0", "0"},
        {"support_infill_angles", "[]"}, {"support_infill_extruder_nr", "0"},
        {"support_infill_sparse_thickness", "0.2"}, {"support_line_width", "0.4"},
        {"support_material_flow", "100"}, {"support_mesh", "false"}, {"support_pattern", "zigzag"},
        {"support_roof_angles", "[]"}, {"support_roof_enable", "false"},
        {"support_roof_extruder_nr", "0"}, {"support_roof_height", "1"},
        {"support_roof_line_width", "0.4"}, {"support_roof_material_flow", "100"},
        {"support_roof_pattern", "lines"}, {"support_structure", "normal"},
        {"support_top_distance", "0.2"}, {"support_tree_angle", "40"},
        {"support_tree_collision_resolution", "0.4"}, {"support_wall_count", "1"},
        {"support_xy_distance", "0.7"}, {"support_xy_distance_overhang", "0.2"},
        {"support_xy_overrides_z", "z_overrides_xy"}, {"switch_extruder_prime_speed", "20"},
        {"switch_extruder_retraction_amount", "16"}, {"switch_extruder_retraction_speed", "20"},
        {"top_bottom_extruder_nr", "0"}, {"top_bottom_pattern", "lines"},
        {"top_bottom_pattern_0", "lines"}, {"top_layers", "3"}, {"top_skin_expand_distance", "0.8"},
        {"top_skin_preshrink", "0.8"}, {"travel_avoid_distance", "0.625"},
        {"travel_avoid_other_parts", "true"}, {"travel_avoid_supports", "false"},
        {"travel_compensate_overlapping_walls_0_enabled", "true"},
        {"travel_compensate_overlapping_walls_x_enabled", "true"},
        {"travel_retract_before_outer_wall", "false"}, {"wall_0_extruder_nr", "0"},
        {"wall_0_inset", "0"}, {"wall_0_material_flow", "100"}, {"wall_0_wipe_dist", "0.2"},
        {"wall_line_count", "2"}, {"wall_line_width", "0.4"}, {"wall_line_width_0", "0.4"},
        {"wall_line_width_x", "0.4"}, {"wall_min_flow", "0"}, {"wall_min_flow_retract", "true"},
        {"wall_overhang_angle", "90"}, {"wall_overhang_speed_factor", "100"},
        {"wall_x_extruder_nr", "0"}, {"wall_x_material_flow", "100"}, {"wipe_brush_pos_x", "100"},
        {"wipe_hop_amount", "1"}, {"wipe_hop_enable", "false"}, {"wipe_hop_speed", "10"},
        {"wipe_move_distance", "20"}, {"wipe_pause", "0"}, {"wipe_repeat_count", "5"},
        {"wipe_retraction_amount", "1"}, {"wipe_retraction_enable", "false"},
        {"wipe_retraction_extra_prime_amount", "0"}, {"wipe_retraction_prime_speed", "30"},
        {"wipe_retraction_retract_speed", "30"}, {"wireframe_enabled", "false"}, {"xy_offset", "0"},
        {"xy_offset_layer_0", "0"}, {"z_seam_corner", "z_seam_corner_inner"},
        {"z_seam_relative", "false"}, {"z_seam_type", "shortest"}, {"z_seam_x", "0"},
        {"z_seam_y", "100"}, {"zig_zaggify_infill", "false"},
    };
    // Each setting becomes a child of one category, "bench", of type str, with the value as its
    // default.
    const std::string path = workDir() + "/bench.def.json";
    std::ofstream out(path);
    out << "{\"version\": 2, \"name\": \"engine bench\", \"metadata\": {}, \"settings\": {\"bench\": "
           "{\"label\": \"bench\", \"type\": \"category\", \"description\": \"\", \"children\": {";
    bool first = true;
    for (const auto& [key, value] : settings) {
        // Keys and values are written without escaping, so a value added to the table must not
        // contain a quote or a backslash.
        out << (first ? "" : ",") << "\n\"" << key << "\": {\"label\": \"" << key
            << "\", \"description\": \"\", \"type\": \"str\", \"default_value\": \"" << value << "\"}";
        first = false;
    }
    // The four braces close children, the category, settings and the root object.
    out << "\n}}}}\n";
    // Aborts if any write to the file failed, since CuraEngine cannot run without the definition.
    if (!out) std::abort();
    return path;
}

std::vector<std::string> curaArgsFor(const std::string& stl, const std::string& out, int cores)
{
    // The definition is written once and shared by every CuraEngine run; `cores` is passed as -m.
    static const std::string definition = curaDefinition();
    return {"slice", "-m" + std::to_string(cores), "-j", definition, "-o", out, "-l", stl};
}

// `stl` (with `cores`): the same model for CuraEngine, sliced beside the engine when it is
// installed.
void sliceModel(benchmark::State& state, const std::string& model, size_t triangles,
                const std::string& stl = {}, int cores = 0)
{
    // Every iteration writes the same file, so measure reads the output of the last run.
    const std::string out = workDir() + "/out.gcode";
    const auto args = argsFor(model, out);
    Usage u;
    // cpu starts at 1e300 so that the first run's time replaces it; after that, the least CPU time
    // of the iterations is kept. The memory figure is the last run's.
    double cpu = 1e300;
    for (auto _ : state) {
        u = runMeasured(DEZEDURI_EXE, args, cores);
        if (u.exitCode != 0) state.SkipWithError(u.err.c_str());
        cpu = std::min(cpu, u.cpuSeconds);
    }
    long layers = 0;
    double filament = 0;
    measure(out, layers, filament);
    state.counters["cpu_s"] = cpu;
    state.counters["peak_rss_MB"] = double(u.peakRssKb) / 1024.0;
    // Per triangle only where the mesh outweighs the process's own fixed memory.
    if (triangles >= 100000)
        state.counters["bytes_per_triangle"] = double(u.peakRssKb) * 1024.0 / double(triangles);
    state.counters["layers"] = double(layers);
    state.counters["filament_mm"] = filament;

    // The same slices by another build and by CuraEngine, all interleaved so that each sees
    // the same load on the machine; the least CPU time and the highest peak memory of each.
    const char* baseline = std::getenv("DEZEDURI_BASELINE_EXE");
    const std::string cura = stl.empty() ? std::string() : curaEngine();
    // Without a baseline or CuraEngine, only the figures above are reported.
    if (!baseline && cura.empty()) return;
    // At least three rounds: 5 iterations give 5 rounds, 1 iteration gives 3.
    const int runs = std::max<int>(3, int(state.iterations()));
    // This build's minimum and maximum start from the timed loop, so its final figures cover both
    // phases.
    double cpuNew = cpu, cpuOld = 1e300, cpuCura = 1e300;
    long rssNew = u.peakRssKb, rssOld = 0, rssCura = 0;
    const std::string curaOut = workDir() + "/cura.gcode";
    for (int i = 0; i < runs; ++i) {
        // who 0 is the baseline, who 1 is this build and who 2 is CuraEngine. They run in that
        // order within each round, and any that is absent is skipped.
        for (int who = 0; who < 3; ++who) {
            if ((who == 0 && !baseline) || (who == 2 && cura.empty())) continue;
            // CuraEngine gets the STL and its own output file. The baseline and this build share
            // args and out.gcode, which measure has already read.
            const Usage v = who == 2 ? runMeasured(cura, curaArgsFor(stl, curaOut, cores), cores)
                                     : runMeasured(who == 0 ? baseline : DEZEDURI_EXE, args, cores);
            if (v.exitCode != 0) state.SkipWithError(v.err.c_str());
            double& c = who == 0 ? cpuOld : who == 1 ? cpuNew : cpuCura;
            long& m = who == 0 ? rssOld : who == 1 ? rssNew : rssCura;
            // The same rule as the timed loop: least CPU time and highest peak memory for each
            // engine.
            c = std::min(c, v.cpuSeconds);
            m = std::max(m, v.peakRssKb);
        }
    }
    state.counters["cpu_s"] = cpuNew;
    state.counters["peak_rss_MB"] = double(rssNew) / 1024.0;
    if (baseline) {
        state.counters["base_cpu_s"] = cpuOld;
        state.counters["base_peak_rss_MB"] = double(rssOld) / 1024.0;
        // The 1e-9 and 1L floors keep the ratios finite if a figure is zero. For example, 2.4 s
        // against 3.0 s gives 0.8.
        state.counters["vs_baseline_cpu"] = cpuNew / std::max(1e-9, cpuOld);
        state.counters["vs_baseline_rss"] = double(rssNew) / double(std::max(1L, rssOld));
    }
    if (!cura.empty()) {
        state.counters["cura_cpu_s"] = cpuCura;
        state.counters["cura_peak_rss_MB"] = double(rssCura) / 1024.0;
        state.counters["vs_cura_cpu"] = cpuNew / std::max(1e-9, cpuCura);
    }
}

std::shared_ptr<zqmesh::Mesh> sphere()
{
    // 1000 slices x 500 bands: 2 x 1000 x 500 = 1,000,000 triangles.
    return zqmesh::Simple3DObject::makeSphere(25.0f, 1000, 501);
}

void BM_EngineSphere1M(benchmark::State& state)
{
    // Built and written once across all runs of this row. BM_EngineThreadsAgree writes the same
    // mesh under the same name, so the second write leaves sphere.zqm unchanged.
    static const auto mesh = sphere();
    static const std::string model = writeModel("sphere", mesh, 25.0f);
    // Each triangle takes three indices.
    sliceModel(state, model, mesh->m_indices.size() / 3);
}

void BM_EngineCube20(benchmark::State& state)
{
    static const auto mesh = zqmesh::Simple3DObject::makeCube(20.0f);
    static const std::string model = writeModel("cube", mesh, 0.0f);
    sliceModel(state, model, mesh->m_indices.size() / 3);
}

// The models of the print-quality tests.
std::shared_ptr<zqmesh::Mesh> qualityModel(int which)
{
    using namespace fixtures;
    switch (which) {
    case 0: return frustum(0.15f, 6, 6, 64);
    case 1: return merged({prism({circle(0, 0, 5, 64), circle(0, 0, 4.7, 64, true)}, 0, 0.2f), prism({circle(0, 0, 5, 64)}, 0.2f, 8)});
    case 2: return prism({circle(0, 0, 6, 96), circle(0, 0, 4.7, 96, true)}, 0, 4);
    case 3: return prism({{{-7.5, -0.05}, {7.5, -0.5}, {7.5, 0.5}, {-7.5, 0.05}}}, 0, 3);
    case 4: return prism({circle(0, 0, 1.5, 48)}, 0, 4);
    case 5: return merged({box(-10, -10, 0, 10, 10, 10), inverted(*box(-9.2f, -9.2f, 0.8f, 9.2f, 9.2f, 9.2f))});
    case 6: return box(-8, -0.3f, 0, 8, 0.3f, 6);
    case 7: return merged({cube(10, -3, -2), cube(10, 3, 2)});
    case 8: {
        std::vector<Contour> c{rect(-17, -14, 17, 14)};
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) c.push_back(circle(-13 + 6.5 * i, -9.75 + 6.5 * j, 1.25, 32, true));
        return prism(c, 0, 3);
    }
    case 9: return wedge(-10, -6, 10, 6, 1, 6);
    // The default covers index 10, so the 11 cases match the 11 names and DenseRange(0, 10).
    default: return merged({box(-10, -6, 0, 10, 6, 2), box(-10, -6, 2, 0, 6, 5)});
    }
}

void BM_EngineQualityModel(benchmark::State& state)
{
    static const char* names[] = {"cone", "ring_foot", "ring_1_3mm", "taper", "tip_3mm", "hollow_box",
                                  "fin_0_6mm", "two_cubes", "holes_20", "sloped_top", "stepped_top"};
    // The index comes from DenseRange(0, 10) and must stay inside `names`.
    const int which = int(state.range(0));
    const auto mesh = qualityModel(which);
    // This is not static, so each run of the row writes and saves the model again.
    const std::string model = writeModel(names[which], mesh, 0.0f);
    state.SetLabel(names[which]);
    sliceModel(state, model, mesh->m_indices.size() / 3);
}

// A blob: a sphere of about 100,000 triangles whose radius swells and dips in several
// lobes, resting on the bed.
std::shared_ptr<zqmesh::Mesh> blob()
{
    // Following the count in sphere(), 316 slices × 158 bands × 2 = 99,856 triangles.
    auto mesh = zqmesh::Simple3DObject::makeSphere(25.0f, 316, 159);
    float low = 1e30f;
    for (zqmesh::Vector3& v : mesh->m_vertices) {
        const double r = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
        // A vertex at the centre has no direction, so it is left as it is.
        if (r <= 0.0) continue;
        // The clamp keeps acos in its domain when rounding pushes z / r just past ±1. theta is
        // measured from +z and phi around it.
        const double theta = std::acos(std::clamp(double(v.z) / r, -1.0, 1.0)), phi = std::atan2(double(v.y), double(v.x));
        // The three terms add at most 0.22 + 0.12 + 0.08 = 0.42, so k stays between 0.58 and 1.42
        // and never turns a vertex through the centre.
        const double k = 1.0 + 0.22 * std::sin(3.0 * theta) * std::cos(2.0 * phi) + 0.12 * std::cos(5.0 * phi) * std::sin(theta) +
                         0.08 * std::sin(7.0 * theta + phi);
        // z is stretched a further 1.2 times.
        v.x = float(v.x * k), v.y = float(v.y * k), v.z = float(v.z * k * 1.2);
        low = std::min(low, v.z);
    }
    // Moving the lowest vertex to z = 0 puts the blob on the bed, which is why its row uses a lift
    // of 0.
    for (zqmesh::Vector3& v : mesh->m_vertices) v.z -= low;
    // Normals and the bounding box are recomputed because the vertices have moved.
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

// The same mesh and lift as writeModel, saved as STL for CuraEngine. It aborts on failure.
std::string writeStl(const char* name, const std::shared_ptr<zqmesh::Mesh>& mesh, float lift)
{
    const std::string path = workDir() + "/" + name + ".stl";
    if (zqmesh::MeshLoader::saveMesh(path, {{mesh, zqmesh::Matrix4::translation(zqmesh::Vector3(0, 0, lift))}}, true,
                                     nullptr, nullptr) != 0)
        std::abort();
    return path;
}

void BM_EngineRealModel(benchmark::State& state)
{
    struct Model {
        const char* name;
        // A plain function pointer: the lambdas in the table capture nothing, so they convert to
        // it.
        std::shared_ptr<zqmesh::Mesh> (*make)();
        float lift;
    };
    static const Model models[] = {
        {"sponge_8000_cubes_on_corner", [] { return fixtures::onCorner(*fixtures::sponge(40, 3)); }, 0.0f},
        {"checkerboard_2048_islands", [] { return fixtures::cubeCheckerboard(1.5f, 64, 2); }, 0.0f},
        {"organic_blob_100k", blob, 0.0f},
        {"sphere_100k", [] { return zqmesh::Simple3DObject::makeSphere(25.0f, 316, 159); }, 25.0f},
    };
    // range(0) runs over 0..3 through DenseRange, one per entry.
    const Model& m = models[state.range(0)];
    const auto mesh = m.make();
    state.SetLabel(m.name);
    // These rows pass the STL and 3 cores, so they are pinned and compared with CuraEngine when it
    // is found.
    sliceModel(state, writeModel(m.name, mesh, m.lift), mesh->m_indices.size() / 3, writeStl(m.name, mesh, m.lift), 3);
}

// Travel figures of the parts of the travel tests: retractions, travels and their length, and
// travels that leave the part unretracted (none expected), with one run's CPU time and peak
// memory, for this build and the baseline.
void BM_EngineTravel(benchmark::State& state)
{
    // The shapes are built once and shared by all 15 rows.
    static const std::vector<fixtures::TravelShape> shapes = fixtures::travelShapes();
    const size_t which = size_t(state.range(0));
    // DenseRange(0, 14) registers 15 rows whatever travelShapes returns, so an index past the end
    // is skipped instead of read.
    if (which >= shapes.size()) {
        state.SkipWithError("no such shape");
        return;
    }
    const fixtures::TravelShape& shape = shapes[which];
    std::string file = "travel" + std::to_string(which);
    const std::string model = writeModel(file.c_str(), shape.mesh, 0.0f);
    state.SetLabel(shape.name);
    // The sections come from the mesh alone and are shared by this build's run and the baseline's.
    const check::Sections sections({shape.mesh.get()});
    // prefix is "" for this build and "base_" for the baseline. It names both the counters and the
    // output file, so the two runs do not overwrite each other.
    auto figures = [&](const char* exe, const std::string& prefix) {
        const std::string out = workDir() + "/" + file + prefix + ".gcode";
        // No core count is given, so these runs are not pinned.
        const Usage u = runMeasured(exe, argsFor(model, out));
        if (u.exitCode != 0) {
            state.SkipWithError(u.err.c_str());
            // After a failed run, none of that run's counters are set.
            return;
        }
        state.counters[prefix + "cpu_s"] = u.cpuSeconds;
        state.counters[prefix + "peak_rss_MB"] = double(u.peakRssKb) / 1024.0;
        const check::Gcode g = check::parse(slurp(out), 0, 0);
        const check::TravelFigures f = check::travelFigures(g, sections, check::Limits{});
        state.counters[prefix + "retractions"] = f.retractions;
        state.counters[prefix + "travels"] = f.travels;
        state.counters[prefix + "travel_mm"] = f.travelMm;
        state.counters[prefix + "unretracted_out"] = f.unretractedOutside;
        state.counters[prefix + "island_changes"] = f.islandChanges;
    };
    // With Iterations(1) the loop runs once. The baseline runs afterwards, outside the timed loop.
    for (auto _ : state) figures(DEZEDURI_EXE, "");
    if (const char* baseline = std::getenv("DEZEDURI_BASELINE_EXE")) figures(baseline, "base_");
}

void BM_EngineThreadsAgree(benchmark::State& state)
{
    static const auto mesh = sphere();
    static const std::string model = writeModel("sphere", mesh, 25.0f);
    // hardware_concurrency may report 0, so this uses at least 1.
    const unsigned all = std::max(1u, std::thread::hardware_concurrency());
    for (auto _ : state) {
        std::string first;
        // On a machine with one or two CPUs, `all` repeats an earlier count, and that run rewrites
        // the same file.
        for (unsigned threads : {1u, 2u, all}) {
            const std::string out = workDir() + "/threads" + std::to_string(threads) + ".gcode";
            // The engine is started directly, without the launcher, because only the output bytes
            // matter here. Its thread count is set through DEZEDURI_THREADS.
            const ProcessResult r = runProcess(DEZEDURI_EXE, argsFor(model, out), workDir(), 600000,
                                               {"DEZEDURI_THREADS=" + std::to_string(threads)});
            if (r.exitCode != 0) state.SkipWithError(r.err.c_str());
            const std::string bytes = slurp(out);
            // The first output is the reference for the other two.
            if (first.empty()) first = bytes;
            else if (bytes != first) state.SkipWithError("outputs differ between thread counts");
        }
        state.counters["identical_outputs"] = 3;
        state.counters["output_MB"] = double(first.size()) / 1e6;
    }
}

} // namespace

// The launcher: runs the engine given after the result file and its working directory, and
// writes its exit code, CPU seconds and peak resident kilobytes to the result file.
static int measureChild(int argc, char** argv)
{
    // argv[1] is --measure, argv[2] the result file, argv[3] the working directory and argv[4] the
    // engine, so at least five are needed.
    if (argc < 5) return 2;
    if (const char* cores = std::getenv("ENGINE_BENCH_CORES")) {
        // The first `cores` CPUs this process may use; the engine inherits the set.
        cpu_set_t allowed, pinned;
        CPU_ZERO(&pinned);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
            // Takes the first `cores` CPUs of the allowed set. For example, allowed {0, 2, 4, 5}
            // with 3 gives {0, 2, 4}. If the set cannot be read, nothing is pinned.
            int left = std::atoi(cores);
            for (int c = 0; c < CPU_SETSIZE && left > 0; ++c)
                if (CPU_ISSET(c, &allowed)) CPU_SET(c, &pinned), --left;
            // Pid 0 pins the calling process before the engine starts, so the engine runs on the
            // same CPUs.
            sched_setaffinity(0, sizeof pinned, &pinned);
        }
    }
    const std::vector<std::string> args(argv + 5, argv + argc);
    // Everything after the engine path is passed to it unchanged, and it runs in argv[3].
    const ProcessResult r = runProcess(argv[4], args, argv[3], 600000);
    std::ofstream out(argv[2]);
    // Three numbers separated by spaces, in the order runMeasured reads them.
    out << r.exitCode << ' ' << r.cpuSeconds << ' ' << r.peakRssKb << '\n';
    // A failed write returns 1, which runMeasured treats as a launcher failure.
    return out.good() ? 0 : 1;
}

BENCHMARK(BM_EngineSphere1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EngineCube20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EngineQualityModel)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// One iteration, but sliceModel still runs at least three comparison rounds when a baseline or
// CuraEngine is present.
BENCHMARK(BM_EngineRealModel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EngineTravel)->DenseRange(0, 14)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EngineThreadsAgree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    // --measure is checked before benchmark::Initialize, so the launcher's arguments never reach
    // the benchmark library's parser.
    if (argc > 1 && std::string(argv[1]) == "--measure") return measureChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
