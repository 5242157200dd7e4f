// The engine executable run as the driver runs it, on models and configurations these tests
// write, its output checked by the G-code lint.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "ConfigParser.h"
#include "DiskFile.h"
#include "EngineFixtures.h"
#include "EngineProcess.h"
#include "GcodeLint.h"
#include "TempDirTest.h"
#include "duvire_config.h"

namespace {

using dezeduri::duvire_config_t;

// Two minutes per engine run; run() expects the process not to time out, so a slice that runs
// longer fails the test instead of hanging it.
constexpr int kTimeoutMs = 120000;

// One --model argument. spec() joins the fields in this order, and aggregate initialisation in the
// cases fills them in the same order, so {"s.zqm", 0, "tree-support"} sets file, extruder and type
// and keeps the rest at their defaults.
struct Model {
    std::string file;     // name in the test folder
    int extruder = 0;
    std::string type = "model";
    std::string format = "zqm";
    int sequence = 0;
    // The priming lengths for the two tools, written through num() as preExtrudeLen0 and
    // preExtrudeLen1.
    float len0 = 120, len1 = 120;
};

// Each test slices inside its TempDirTest folder. `config` is the state the tests change and that
// slice() saves to run.cfg before every engine run, so a setting changed between two slices
// reaches only the second.
class EngineExecutable : public TempDirTest {
public:
    // Public: the case tables' lambdas prepare models and settings through it.
    using TempDirTest::path;

    // SlicesTheFixtureTable calls this again before each case, so every case starts from the
    // defaults plus these quick settings, not from the previous case's changes.
    void SetUp() override
    {
        TempDirTest::SetUp();
        dezeduri::ConfigParser::set_default(config);
        // Quick prints: fewer layers, no priming unless a case asks for it.
        config.layerHeight = 0.3f;
        config.firstLayerHeight = 0.3f;
        config.preExtrude.enable = false;
    }

    // For {"cube.zqm"} this gives file:<path of
    // cube.zqm>*extruder:0*type:model*format:zqm*sequence:0*preExtrudeLen0:120*preExtrudeLen1:120.
    // The path goes in unescaped, and the command-line parser copes by reading the path up to the
    // last extruder field.
    std::string spec(const Model& m) const
    {
        return "file:" + path(m.file) + "*extruder:" + std::to_string(m.extruder) + "*type:" +
               m.type + "*format:" + m.format + "*sequence:" + std::to_string(m.sequence) +
               "*preExtrudeLen0:" + num(m.len0) + "*preExtrudeLen1:" + num(m.len1);
    }
    // The classic locale keeps a point as the decimal separator whatever the process locale is, so
    // 7.5 becomes "7.5". The default stream precision prints 120 as "120".
    static std::string num(float v)
    {
        std::ostringstream o;
        o.imbue(std::locale::classic());
        o << v;
        return o.str();
    }
    // Saves the current config with ConfigParser to the given file. slice() writes run.cfg this
    // way, and the configuration tests start from a file saved here.
    void writeConfig(const std::string& file)
    {
        dezeduri::ConfigParser parser;
        parser.save(std::make_shared<dezeduri::DiskFile>(file), config);
    }
    // -G out.gcode --config cfg --model ... plus `extra`.
    ProcessResult slice(const std::vector<Model>& models, const std::vector<std::string>& extra = {},
                        const std::vector<std::string>& env = {})
    {
        // Rewritten on every call so that changes made to config after SetUp, such as those in a
        // case's prepare, reach the engine.
        writeConfig(path("run.cfg"));
        std::vector<std::string> args{"-G", path("out.gcode"), "--config", path("run.cfg")};
        for (const Model& m : models) {
            args.push_back("--model");
            args.push_back(spec(m));
        }
        // Extra options go after the models; the command-line parser accepts options in any order.
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args, env);
    }
    ProcessResult run(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
    {
        // path("") makes the test folder the working directory. env entries go into the child's
        // environment, as the thread test does with DEZEDURI_THREADS.
        ProcessResult r = runProcess(DEZEDURI_EXE, args, path(""), kTimeoutMs, env);
        // Only a timeout or a signal fails here. The exit code is left to the caller because
        // several tests expect nonzero codes.
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.signal, 0) << r.err;
        return r;
    }
    LintLimits limits() const
    {
        LintLimits l;
        // The bed is a rectangle centred on the platform centre: with centerX 0 and sizeX 200 the
        // lint allows X from -100 to 100. Z is bounded by the platform height, and the first layer
        // must sit at firstLayerHeight.
        l.minX = config.platform.centerX - config.platform.sizeX / 2;
        l.maxX = config.platform.centerX + config.platform.sizeX / 2;
        l.minY = config.platform.centerY - config.platform.sizeY / 2;
        l.maxY = config.platform.centerY + config.platform.sizeY / 2;
        l.maxZ = config.platform.sizeZ;
        l.firstLayerZ = config.firstLayerHeight;
        return l;
    }
    // Slices, expects success and a clean lint of output and progress.
    LintReport sliceClean(const std::vector<Model>& models, const std::vector<std::string>& extra = {},
                          LintLimits lim = LintLimits(), bool useLim = false)
    {
        ProcessResult r = slice(models, extra);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Each fault the progress lint finds in the engine's standard output becomes its own
        // failure, tagged "progress:".
        for (const std::string& f : lintProgress(r.out)) ADD_FAILURE() << "progress: " << f;
        // lim is used only when useLim is set; otherwise the bounds come from the current config,
        // since a default argument cannot call limits().
        LintReport report = lintGcode(readAll(path("out.gcode")), useLim ? lim : limits());
        for (const std::string& f : report.faults) ADD_FAILURE() << f;
        return report;
    }
    void model(const std::string& file, const zqmesh::Mesh& mesh)
    {
        // A failed write records a fatal failure but returns only from this helper, so the calling
        // test goes on.
        ASSERT_TRUE(fixtures::writeZqm(path(file), mesh));
    }

    // Starts from ConfigParser defaults in SetUp; tests and case lambdas change it before slicing.
    duvire_config_t config;
};

double structureFilament(const LintReport& r, const std::string& s)
{
    // A structure the lint never saw counts as zero filament, which lets `has` test for presence
    // with > 0.
    auto it = r.filamentByStructure.find(s);
    return it == r.filamentByStructure.end() ? 0.0 : it->second;
}

TEST_F(EngineExecutable, HeaderCarriesTheConfigurationAndNames)
{
    model("cube.zqm", *fixtures::cube(10));
    // The header is expected to carry these settings in its own names and units. Density 0.3
    // appears as 30, infill shape 1 as triangle, and filament_diameter1, left unset, stays at
    // 1.75.
    config.layerHeight = 0.25f;
    config.shell.count = 3;
    config.infill.topSolidCnt = 4;
    config.infill.bottomSolidCnt = 2;
    config.infill.density = 0.3f;
    config.infill.shape = 1;
    config.baseSpeed = 60;
    config.travelSpeed = 150;
    config.rightTemp = 215;
    config.leftTemp = 190;
    config.platTemp = 60;
    config.filamentDiameter0 = 2.85f;
    // Machine type and right material reach the header from the command line, not from the
    // configuration file.
    const LintReport r = sliceClean({{"cube.zqm"}}, {"--machineType", "M-One", "--materialR", "PLA"});
    const std::map<std::string, std::string> expected = {
        {"machine_type", "M-One"}, {"right_extruder_material", "PLA"},
        {"filament_diameter0", "2.85"}, {"filament_diameter1", "1.75"},
        {"layer_height", "0.25"}, {"perimeter_shells", "3"}, {"top_solid_layers", "4"},
        {"bottom_solid_layers", "2"}, {"fill_density", "30"}, {"fill_pattern", "triangle"},
        {"base_print_speed", "60"}, {"travel_speed", "150"},
        {"right_extruder_temperature", "215"}, {"left_extruder_temperature", "190"},
        {"platform_temperature", "60"}};
    // The whole map is compared, so any header key that is missing or extra fails the test.
    EXPECT_EQ(r.header, expected);
}

TEST_F(EngineExecutable, SlicesTheFixtureTable)
{
    // prepare writes the case's model files and changes config; check receives the lint report of
    // the slice.
    struct Case {
        const char* name;
        std::function<void(EngineExecutable&)> prepare;  // writes models, sets config
        std::vector<Model> models;
        std::vector<std::string> extra;
        std::function<void(const LintReport&, EngineExecutable&)> check;
    };
    auto has = [](const LintReport& r, const char* s) { return structureFilament(r, s) > 0.0; };
    const std::vector<Case> cases = {
        {"cube",
         [](EngineExecutable& t) { t.model("m.zqm", *fixtures::cube(20)); },
         {{"m.zqm"}}, {},
         [&](const LintReport& r, EngineExecutable&) {
             EXPECT_EQ(r.thickness.size(), 67u);  // 20 mm in 0.3 mm layers, the last one half in
             for (const char* s : {"shell-outer", "shell-inner", "infill-solid", "infill-sparse"})
                 EXPECT_TRUE(has(r, s)) << s;
             EXPECT_EQ(r.toolSwitches, 0);
         }},
        {"cylinder",
         [](EngineExecutable& t) { t.model("m.zqm", *fixtures::cylinder(8, 10, 40)); },
         {{"m.zqm"}}, {},
         [&](const LintReport& r, EngineExecutable&) {
             EXPECT_EQ(r.thickness.size(), 33u);  // mid-planes below 10 mm
             EXPECT_TRUE(has(r, "shell-outer"));
         }},
        {"overhang on tree support",
         [](EngineExecutable& t) {
             // A 4 mm post 8 mm high carries a 20 mm plate from 8 to 10 mm, so the plate's rim
             // overhangs. The next case uses the same model with line support.
             t.model("m.zqm", *fixtures::merged({fixtures::box(-2, -2, 0, 2, 2, 8),
                                                 fixtures::box(-10, -10, 8, 10, 10, 10)}));
             // Overlapping closed pieces, as the support generator merges them.
             t.model("s.zqm", *fixtures::merged({fixtures::box(-9, -9, 0, 0, 9, 8),
                                                 fixtures::box(-1, -9, 0, 9, 9, 8)}));
         },
         {{"m.zqm"}, {"s.zqm", 0, "tree-support"}}, {},
         [&](const LintReport& r, EngineExecutable&) {
             EXPECT_TRUE(has(r, "tree-support"));
             // The support model is declared as tree support, so none of it may come out as line
             // support's sparse structure.
             EXPECT_FALSE(has(r, "line-support-sparse"));
         }},
        {"overhang on line support from the other tool",
         [](EngineExecutable& t) {
             t.model("m.zqm", *fixtures::merged({fixtures::box(-2, -2, 0, 2, 2, 8),
                                                 fixtures::box(-10, -10, 8, 10, 10, 10)}));
             // One plain box serves as support on tool 1, so tool 1 must use filament and the
             // print must switch tools.
             t.model("s.zqm", *fixtures::box(-9, -9, 0, 9, 9, 8));
         },
         {{"m.zqm"}, {"s.zqm", 1, "line-support"}}, {},
         [&](const LintReport& r, EngineExecutable&) {
             EXPECT_TRUE(has(r, "line-support-sparse"));
             EXPECT_GT(r.filament[1], 0.0);
             EXPECT_GT(r.toolSwitches, 0);
         }},
        {"two cubes on two tools with a prime tower",
         [](EngineExecutable& t) {
             t.model("a.zqm", *fixtures::cube(10, -15, 0));
             t.model("b.zqm", *fixtures::cube(10, 15, 0));
             // The two cubes sit at x -15 and 15, one per tool, with the tower placed at (0, 30).
             t.config.primeTower.enable = true;
             t.config.primeTower.posX0 = 0;
             t.config.primeTower.posY0 = 30;
         },
         {{"a.zqm", 0}, {"b.zqm", 1}}, {},
         [&](const LintReport& r, EngineExecutable&) {
             EXPECT_GT(r.filament[0], 0.0);
             EXPECT_GT(r.filament[1], 0.0);
             EXPECT_TRUE(has(r, "prime-tower"));
             // Each layer starts with the tool the last one ended with: one change per layer.
             EXPECT_GE(r.toolSwitches, int(r.thickness.size()) - 1);
             EXPECT_LE(r.toolSwitches, int(r.thickness.size()));
         }},
        {"raft, priming outline of the model's own length",
         [](EngineExecutable& t) {
             t.model("m.zqm", *fixtures::cube(10));
             t.config.raft.enable = true;
             t.config.preExtrude.enable = true;
         },
         {{"m.zqm", 0, "model", "zqm", 0, 77, 120}}, {},
         [&](const LintReport& r, EngineExecutable&) {
             // The model's spec sets preExtrudeLen0 to 77 for its tool 0, so the priming outline
             // must account for 77 within 0.05, not the 120 default.
             EXPECT_TRUE(has(r, "raft"));
             EXPECT_NEAR(structureFilament(r, "pre-extrude"), 77.0, 0.05);
         }},
        {"brim",
         [](EngineExecutable& t) {
             t.model("m.zqm", *fixtures::cube(10));
             t.config.brim.enable = true;
             // Brim on two layers.
             t.config.brim.layerCnt = 2;
         },
         {{"m.zqm"}}, {},
         [&](const LintReport& r, EngineExecutable&) { EXPECT_TRUE(has(r, "brim")); }},
        {"path holding '*' and ':'",
         [](EngineExecutable& t) {
             // The folder name itself holds "*extruder:", so the --model argument carries that
             // text twice and the engine must take the path up to the last extruder field.
             std::filesystem::create_directories(t.path("a*extruder:b"));
             t.model("a*extruder:b/m.zqm", *fixtures::cube(5));
         },
         {{"a*extruder:b/m.zqm"}}, {},
         [&](const LintReport& r, EngineExecutable&) { EXPECT_GT(r.filament[0], 0.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets config between cases; prepare then rewrites m.zqm, which several cases share.
        SetUp();
        c.prepare(*this);
        LintLimits lim = limits();
        // A raft lifts the first printed layer to the raft's bottom height, and the lint must
        // allow the gap by which the model is lifted above the raft.
        if (config.raft.enable) {
            lim.firstLayerZ = config.raft.bottomHeight;
            lim.liftGap = config.raft.liftHeight;
        }
        // useLim passes these adjusted limits instead of letting sliceClean rebuild them from
        // config.
        const LintReport r = sliceClean(c.models, c.extra, lim, true);
        c.check(r, *this);
    }
}

TEST_F(EngineExecutable, SlcAndUnweldedAndSlightlyOpenCubesPrintLikeTheMeshCube)
{
    const auto cube = fixtures::cube(20);
    model("cube.zqm", *cube);
    const LintReport reference = sliceClean({{"cube.zqm"}});
    // The reference slice of the mesh cube. A volume above 1000 guards against comparing with an
    // empty print.
    ASSERT_GT(reference.volume, 1000.0);

    struct Case {
        const char* name;
        Model model;
    };
    // The same cube as SLC contours, as a mesh with unwelded vertices and as a slightly open mesh,
    // each built from the reference cube or its size.
    ASSERT_TRUE(fixtures::writeSlc(path("cube.slc"), fixtures::slcCube(20, 20, 0.1f)));
    model("unwelded.zqm", *fixtures::unwelded(*cube));
    model("open.zqm", *fixtures::slightlyOpen(*cube, 0.05f));
    const Case cases[] = {
        {"slc", {"cube.slc", 0, "model", "slc"}},
        {"unwelded", {"unwelded.zqm"}},
        {"slightly open", {"open.zqm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LintReport r = sliceClean({c.model});
        // Each variant must give the reference's layer count and a volume within 1 % of the
        // reference volume.
        EXPECT_EQ(r.thickness.size(), reference.thickness.size());
        EXPECT_NEAR(r.volume, reference.volume, 0.01 * reference.volume);
    }
}

TEST_F(EngineExecutable, SequentialCubesPrintInTurnAboveTheFinishedOne)
{
    model("a.zqm", *fixtures::cube(8, -20, 0));
    model("b.zqm", *fixtures::cube(8, 20, 0));
    // Same extruder, sequences 0 and 1, so the second cube starts only after the first is
    // finished.
    const LintReport r = sliceClean({{"a.zqm", 0, "model", "zqm", 0}, {"b.zqm", 0, "model", "zqm", 1}});
    // Two stacks of 27 layers each, the second starting on the bed again.
    ASSERT_EQ(r.printZ.size(), 54u);
    // Index 26 is the first cube's 27th and last layer, at 27 × 0.3 = 8.1; index 27 restarts at
    // the first layer height, 0.3.
    EXPECT_NEAR(r.printZ[26], 8.1, 1e-6);
    EXPECT_NEAR(r.printZ[27], 0.3, 1e-6);
    const std::string text = readAll(path("out.gcode"));
    // Between the two sequences the nozzle rises above the finished cube before it crosses.
    const size_t second = text.find(";layer:", text.find(";layer:0.3", 0) + 1);
    size_t marker = 0;
    // The search starts after position 0, so the 28th ";layer:" marker is the second cube's first
    // layer; the 27 before it belong to the first cube.
    for (int i = 0; i < 28; ++i) marker = text.find(";layer:", marker + 1);
    // The text from that marker up to its first ";structure:" tag holds the moves that bring the
    // nozzle over to the second cube before it extrudes.
    const std::string between = text.substr(marker, text.find(";structure:", marker) - marker);
    (void)second;
    double maxZ = 0;
    // Every " Z" word is read with atof, and the highest must clear the finished cube's top at
    // 8.1.
    for (size_t p = between.find(" Z"); p != std::string::npos; p = between.find(" Z", p + 1))
        maxZ = std::max(maxZ, std::atof(between.c_str() + p + 2));
    EXPECT_GT(maxZ, 8.1);
}

TEST_F(EngineExecutable, LayerListsAndPausesApplyRightAfterTheirMarker)
{
    model("cube.zqm", *fixtures::cube(10));
    const LintReport r = sliceClean(
        {{"cube.zqm"}},
        {"--pause-layers", "3,5,", "--reset-tempsR", "4,210;", "--reset-tempsL", "4,190;",
         "--reset-tempsPlat", "6,65;", "--reset-tempsChamber", "2,45;", "--reset-fansR",
         "7,50;9,0;", "--gradual-heights", "8,0.1;9,2;"});
    // Layer numbers in the lists are 1-based: marker 3 reads r.changes[2].
    auto changesAt = [&](int marker) { return r.changes.at(size_t(marker - 1)); };
    auto contains = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    EXPECT_TRUE(contains(changesAt(3), "M25"));
    EXPECT_TRUE(contains(changesAt(5), "M25"));
    EXPECT_FALSE(contains(changesAt(4), "M25"));
    // The R list sets tool 0 and the L list tool 1, so 210 goes to T0 and 190 to T1.
    EXPECT_TRUE(contains(changesAt(4), "M104 S210 T0"));
    EXPECT_TRUE(contains(changesAt(4), "M104 S190 T1"));
    EXPECT_TRUE(contains(changesAt(6), "M140 S65"));
    EXPECT_TRUE(contains(changesAt(2), "M141 S45"));
    // A fan value of 50 is a percentage: 50 % of 255 is 127.5, written as S128. A value of 0 turns
    // the fan off with M107.
    EXPECT_TRUE(contains(changesAt(7), "M106 S128"));
    EXPECT_TRUE(contains(changesAt(9), "M107"));
    // A gradual height applies to its own layer only: layer 8 is 0.1 thick, layer 9 is 2, and
    // layer 10 is back at 0.3.
    EXPECT_DOUBLE_EQ(r.thickness.at(7), 0.1);
    EXPECT_DOUBLE_EQ(r.thickness.at(8), 2.0);
    EXPECT_DOUBLE_EQ(r.thickness.at(9), 0.3);
}

TEST_F(EngineExecutable, DensityListChangesTheSparseInfillFromItsLayerOn)
{
    model("cube.zqm", *fixtures::cube(20));
    // Sparse infill filament at density 0.1 serves as the base.
    config.infill.density = 0.1f;
    const double base = structureFilament(sliceClean({{"cube.zqm"}}), "infill-sparse");
    const double denser = structureFilament(sliceClean({{"cube.zqm"}}, {"--reset-densitys", "1,0.4;"}), "infill-sparse");
    const double later = structureFilament(sliceClean({{"cube.zqm"}}, {"--reset-densitys", "40,0.4;"}), "infill-sparse");
    // 0.4 from layer 1 must use more than three times the base. 0.4 from layer 40 of about 67
    // layers must land between 1.5 times the base and the full-height change.
    EXPECT_GT(denser, 3.0 * base);
    EXPECT_GT(later, 1.5 * base);
    EXPECT_LT(later, denser);
}

TEST_F(EngineExecutable, OneThreadAndEightWriteTheSameBytes)
{
    model("cyl.zqm", *fixtures::cylinder(12, 6, 60));
    config.brim.enable = true;
    // The same model and config are sliced with one thread and with eight; the two outputs must be
    // equal byte for byte.
    ASSERT_EQ(slice({{"cyl.zqm"}}, {}, {"DEZEDURI_THREADS=1"}).exitCode, 0);
    const std::string one = readAll(path("out.gcode"));
    ASSERT_EQ(slice({{"cyl.zqm"}}, {}, {"DEZEDURI_THREADS=8"}).exitCode, 0);
    EXPECT_EQ(readAll(path("out.gcode")), one);
}

TEST_F(EngineExecutable, UnreadableOrOutOfRangeConfigurationValuesWarnAndTakeDefaultOrBound)
{
    model("cube.zqm", *fixtures::cube(5));
    // base.cfg is the SetUp config as saved, so it holds the "layerHeight = 0.3", "count = 2" and
    // "shape = hexagon" lines the cases replace.
    writeConfig(path("base.cfg"));
    const std::string base = readAll(path("base.cfg"));
    struct Case {
        const char* line;      // replaces the key's line in its section
        const char* replaced;  // the line the saved file holds
        const char* headerKey;
        const char* value;     // the header's value: the default or the nearest bound
    };
    // An unreadable value takes the engine's default, 0.18 for the layer height, not the 0.3
    // saved. Unreadable here means garbage, empty, NaN, trailing text, a float for an integer, or
    // 99999999999, which overflows an int. A number outside the range takes the nearest bound, so
    // 7 gives 2 and -inf gives 0.01.
    const Case cases[] = {
        {"layerHeight = abc", "layerHeight = 0.3", "layer_height", "0.18"},
        {"layerHeight = ", "layerHeight = 0.3", "layer_height", "0.18"},
        {"layerHeight = nan", "layerHeight = 0.3", "layer_height", "0.18"},
        {"layerHeight = 0.25 ; thin", "layerHeight = 0.3", "layer_height", "0.18"},
        {"layerHeight = 7", "layerHeight = 0.3", "layer_height", "2"},
        {"layerHeight = -inf", "layerHeight = 0.3", "layer_height", "0.01"},
        {"count = 99999999999", "count = 2", "perimeter_shells", "2"},
        {"count = 5000", "count = 2", "perimeter_shells", "1000"},
        {"count = 3.0", "count = 2", "perimeter_shells", "2"},
        {"shape = honeycomb", "shape = hexagon", "fill_pattern", "hexagon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = base;
        // Searching with a newline on each side matches a whole line, so "firstLayerHeight = 0.3"
        // cannot be hit in place of "layerHeight = 0.3".
        const size_t at = text.find(std::string("\n") + c.replaced + "\n");
        ASSERT_NE(at, std::string::npos);
        // The replacement starts after the leading newline and covers exactly the old line's
        // length.
        text.replace(at + 1, std::strlen(c.replaced), c.line);
        write("bad.cfg", text);
        const ProcessResult r = run({"-G", path("out.gcode"), "--config", path("bad.cfg"), "--model",
                                     spec({"cube.zqm"})});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Exactly one line on stderr: the single warning and nothing else, while the slice still
        // exits 0.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // The key is the text before the first space, e.g. layerHeight from "layerHeight = abc".
        const std::string key = std::string(c.line).substr(0, std::string(c.line).find(' '));
        EXPECT_EQ(r.err.rfind("dezeduri: configuration key ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(key), std::string::npos) << r.err;
        // Only the header is read here, so default limits suffice.
        const LintReport report = lintGcode(readAll(path("out.gcode")), LintLimits());
        EXPECT_EQ(report.header.at(c.headerKey), c.value);
    }
}

TEST_F(EngineExecutable, LayerListValueOutsideItsKeysRangeIsRefused)
{
    model("cube.zqm", *fixtures::cube(10));
    struct Case {
        const char* option;
        const char* list;
    };
    const Case cases[] = {
        {"--reset-tempsR", "3,1e30;"},     {"--reset-tempsL", "3,99999999"},
        {"--reset-tempsR", "3,1001;"},
        {"--reset-tempsPlat", "2,-300;"},  {"--reset-tempsPlat", "2,301;"},
        {"--reset-tempsChamber", "4,400;"}, {"--reset-fansR", "2,101;"},
        {"--reset-fansL", "2,-1;"},        {"--reset-densitys", "5,1.5;"},
        {"--gradual-heights", "3,0;"},     {"--gradual-heights", "3,5;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.list);
        const ProcessResult r = slice({{"cube.zqm"}}, {c.option, c.list});
        // Each out-of-range value must end with code 1, one stderr line naming the option, and no
        // output file.
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path("out.gcode")));
    }
    // The bounds themselves are valid values.
    const LintReport ok = sliceClean({{"cube.zqm"}}, {"--reset-tempsR", "3,1000;", "--reset-fansR",
                                                      "2,100;4,0;", "--reset-densitys", "5,1;"});
    // changes.at(2) is layer 3, where the temperature reset applies, so it cannot be empty.
    EXPECT_FALSE(ok.changes.at(2).empty());
}

TEST_F(EngineExecutable, BadInputEndsWithItsCodeAndNoOutput)
{
    model("cube.zqm", *fixtures::cube(10));
    writeConfig(path("good.cfg"));
    const std::string good = readAll(path("good.cfg"));
    // Configuration files that are empty, cut in half, or missing a section's closing bracket.
    write("empty.cfg", "");
    write("cut.cfg", good.substr(0, good.size() / 2));
    write("corrupt.cfg", "[platform\nsizeX = 100\n");
    // Model files that are empty, short by 7 bytes, or have the four bytes at offset 16 set to
    // 0xff.
    write("empty.zqm", "");
    const std::string cubeBytes = readAll(path("cube.zqm"));
    write("cut.zqm", cubeBytes.substr(0, cubeBytes.size() - 7));
    std::string huge = cubeBytes;
    huge[16] = huge[17] = huge[18] = huge[19] = '\xff';
    write("corrupt.zqm", huge);
    {
        auto nanCube = fixtures::cube(10);
        // One vertex gets a NaN Y coordinate.
        nanCube->m_vertices[3].y = std::nanf("");
        model("nan.zqm", *nanCube);
    }
    model("below.zqm", *fixtures::cube(10, 0, 0, -20));
    ASSERT_TRUE(fixtures::writeSlc(path("cube.slc"), fixtures::slcCube(10, 10, 0.1f)));
    const std::string slcBytes = readAll(path("cube.slc"));
    write("cut.slc", slcBytes.substr(0, slcBytes.size() - 10));
    write("corrupt.slc", "-SLCVER 9.9 -UNIT MM\r\n\x1a" + std::string(300, '\0'));

    const std::string out = path("out.gcode");
    // Builds the --model argument from a bare name and a format, unlike spec(), so a case can name
    // a file that does not exist.
    auto modelArg = [&](const std::string& file, const std::string& format = "zqm") {
        return "file:" + path(file) + "*extruder:0*type:model*format:" + format +
               "*sequence:0*preExtrudeLen0:120*preExtrudeLen1:120";
    };
    auto std_ = [&](const std::string& cfg, const std::string& m) {
        return std::vector<std::string>{"-G", out, "--config", path(cfg), "--model", m};
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string mention;  // a text the stderr line must hold
    };
    // Exit codes by cause: 1 for the command line, 2 for the configuration, 3 for a model, 4 when
    // nothing is left to print, 5 when the output cannot be written, 6 for an unsupported output
    // format.
    const std::vector<Case> cases = {
        {"missing configuration", std_("none.cfg", modelArg("cube.zqm")), 2, "none.cfg"},
        {"empty configuration", std_("empty.cfg", modelArg("cube.zqm")), 2, "empty.cfg"},
        {"configuration cut short", std_("cut.cfg", modelArg("cube.zqm")), 2, "cut short"},
        {"corrupt configuration", std_("corrupt.cfg", modelArg("cube.zqm")), 2, "corrupt.cfg"},
        {"missing model", std_("good.cfg", modelArg("none.zqm")), 3, "none.zqm"},
        {"empty model", std_("good.cfg", modelArg("empty.zqm")), 3, "empty.zqm"},
        {"model cut short", std_("good.cfg", modelArg("cut.zqm")), 3, "cut.zqm"},
        {"corrupt model", std_("good.cfg", modelArg("corrupt.zqm")), 3, "corrupt.zqm"},
        // The mesh reader itself refuses coordinates that are no numbers.
        {"model with a NaN coordinate", std_("good.cfg", modelArg("nan.zqm")), 3, "nan.zqm"},
        {"SLC cut short", std_("good.cfg", modelArg("cut.slc", "slc")), 3, "cut.slc"},
        {"corrupt SLC", std_("good.cfg", modelArg("corrupt.slc", "slc")), 3, "corrupt.slc"},
        {"missing model in a folder holding '*'", std_("good.cfg", modelArg("x*y/none.zqm")), 3, "x*y/none.zqm"},
        {"model below the bed", std_("good.cfg", modelArg("below.zqm")), 4, "nothing to print"},
        {"nan in a layer list",
         {"-G", out, "--config", path("good.cfg"), "--model", modelArg("cube.zqm"), "--gradual-heights", "3,nan;"}, 1, "nan"},
        {"unknown option",
         {"-G", out, "--config", path("good.cfg"), "--model", modelArg("cube.zqm"), "--speed", "3"}, 1, "--speed"},
        {"repeated option",
         {"-G", out, "--config", path("good.cfg"), "--config", path("good.cfg"), "--model", modelArg("cube.zqm")}, 1, "--config"},
        {"missing argument", {"-G", out, "--config", path("good.cfg"), "--model"}, 1, "--model"},
        {"no model", {"-G", out, "--config", path("good.cfg")}, 1, "model"},
        {"unwritable output",
         {"-G", path("no/such/folder/out.gcode"), "--config", path("good.cfg"), "--model", modelArg("cube.zqm")}, 5, "no/such/folder"},
        {"X3G output", {"-X", path("out.x3g"), "--config", path("good.cfg"), "--model", modelArg("cube.zqm")}, 6, "X3G"},
        {"SVG output", {"-G", path("out.svg"), "--config", path("good.cfg"), "--model", modelArg("cube.zqm")}, 6, "SVG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.code) << r.err;
        // The single stderr line must start with "dezeduri: " (rfind at 0 tests the prefix) and
        // hold the case's mention.
        EXPECT_EQ(r.err.rfind("dezeduri: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // A failed run must not report progress 1 on stdout.
        EXPECT_EQ(r.out.find("progress:1"), std::string::npos);
        // None of the three output names may exist afterwards, whichever option named the output.
        for (const char* f : {"out.gcode", "out.svg", "out.x3g"})
            EXPECT_FALSE(std::filesystem::exists(path(f))) << f;
    }
}

} // namespace
