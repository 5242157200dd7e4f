/*
 * Tests how the engine caller turns a slice profile and a list of models into a command line, and
 * how it writes the configuration file the engine reads. Shell scripts stand in for the engine.
 * They check how its output is split into whole lines, how a progress value is drawn from each
 * line, and how the ending is reported. RecordingCaller sits between the reader and the base
 * parser and keeps every line it is handed. isRunning is polled in a loop, and each call both
 * reports whether the engine still runs and fills in the latest progress value.
 */
#include <memory>

#include <QFileInfo>
#include <QRegExp>

#include "DiskFile.h"
#include "DriverTestKit.h"
#include "ZQCaller.h"

using engine::LayerValues;
using engine::SliceProfile;
using engine::ZQCaller;
using engine::ZQModel;

namespace {

// Keeps every line the caller hands to the parser.
class RecordingCaller : public ZQCaller {
public:
    // Each line is stored exactly as it was split out, newline included, before the base parser
    // sees it, so the tests can compare both the splitting and the parsed value.
    void parseProgress(const QByteArray& line) override
    {
        lines.append(line);
        ZQCaller::parseProgress(line);
    }
    QList<QByteArray> lines;
};

// Reads back the file that the caller wrote, through the same parser the engine side uses. The
// path is encoded with QFile::encodeName, so non-ASCII folders resolve to the same file.
dezeduri::duvire_config_t loadConfig(const QString& file)
{
    dezeduri::duvire_config_t config;
    dezeduri::ConfigParser().load(
        std::make_shared<dezeduri::DiskFile>(std::string(QFile::encodeName(file).constData())),
        config);
    return config;
}

} // namespace

class CallerTest : public DriverTest {
protected:
    void SetUp() override
    {
        // A pre-extrusion of 120 shows up in every model entry as
        // "preExtrudeLen0:120*preExtrudeLen1:120". The configuration path is put inside the
        // per-test folder, so written files are cleaned up with it.
        profile.config.preExtrude.length0 = 120;
        profile.config.preExtrude.length1 = 120;
        profile.configPath = path("conf.cfg");
    }

    // Polls until the engine has ended (bounded), returning the progress values seen.
    QList<float> pollToEnd(ZQCaller& caller)
    {
        QList<float> seen;
        float p = -1;
        // The 200-poll bound stops a hung engine from stalling the suite. The value filled in by
        // the last call, the one that returns false, is not appended.
        for (int i = 0; i < 200 && caller.isRunning(p); ++i)
            seen.append(p);
        return seen;
    }

    SliceProfile profile = defaultProfile();
};

TEST_F(CallerTest, CommandLineOfOneRightMeshFile)
{
    ZQCaller caller;
    profile.configPath = "/tmp/t/ZQTempConf_4711.cfg";
    caller.setProfile(profile);
    const std::vector<ZQModel> models{{"/tmp/t/ZQTemp0_4711.zqm", engine::ZQ_MODEL, 0, 0}};
    // The layout is: the output flag "-G" for G-code, the output file, "--config" and its path,
    // then one "--model" pair per file. The entry's fields are joined by '*'.
    EXPECT_EQ(caller.getComOptions(models, "/tmp/t/ZQTemp_4711.gcode", support::Tree),
              (QStringList{"-G", "/tmp/t/ZQTemp_4711.gcode", "--config",
                           "/tmp/t/ZQTempConf_4711.cfg", "--model",
                           "file:/tmp/t/ZQTemp0_4711.zqm*extruder:0*type:model*format:zqm*"
                           "sequence:0*preExtrudeLen0:120*preExtrudeLen1:120"}));
}

TEST_F(CallerTest, ModelEntriesNameTypeFormatAndSupportKind)
{
    // With isX3g set, the output flag becomes "-X" instead of "-G".
    profile.isX3g = true;
    const std::vector<ZQModel> models{
        {"/t/slc.slc", engine::ZQ_SLC, 1, 0},
        {"/t/m.zqm", engine::ZQ_MODEL, 0, 0},
        {"", engine::ZQ_MODEL, 0, 0}, // no file: no entry
        {"/t/%5s.zqm", engine::ZQ_SUPPORT, 1, 0},
    };
    const struct {
        support::SupportType type;
        const char* supportName;
    } cases[] = {{support::Line, "line-support"}, {support::Tree, "tree-support"},
                 {support::Pillar, "tree-support"}};
    for (const auto& c : cases) {
        ZQCaller caller;
        caller.setProfile(profile);
        const QStringList args = caller.getComOptions(models, "/t/out.x3g", c.type);
        // The count of 10 is made of "-X", the output, "--config", its path, and three "--model"
        // pairs. The model with an empty file adds nothing, so entries sit at indexes 5, 7 and 9.
        ASSERT_EQ(args.size(), 10);
        EXPECT_EQ(args[0], "-X");
        EXPECT_EQ(args[5], "file:/t/slc.slc*extruder:1*type:model*format:slc*sequence:0*"
                           "preExtrudeLen0:120*preExtrudeLen1:120");
        EXPECT_EQ(args[7], "file:/t/m.zqm*extruder:0*type:model*format:zqm*sequence:0*"
                           "preExtrudeLen0:120*preExtrudeLen1:120");
        EXPECT_EQ(args[9], QString("file:/t/%5s.zqm*extruder:1*type:%1*format:zqm*sequence:0*"
                                   "preExtrudeLen0:120*preExtrudeLen1:120")
                               .arg(c.supportName));
    }
}

TEST_F(CallerTest, SequentialEntriesAfterTheFirstHaveCappedPreExtrusion)
{
    // Only length1 is lowered to 30, so these cases show that length0 alone is cut down on later
    // entries while length1 passes through.
    profile.config.preExtrude.length1 = 30;
    ZQCaller caller;
    caller.setProfile(profile);
    const struct {
        const char* name;
        std::vector<ZQModel> models;
        QStringList lengths;
    } cases[] = {
        {"two sequences",
         {{"/a", engine::ZQ_MODEL, 0, 0}, {"/b", engine::ZQ_MODEL, 0, 1}},
         {"preExtrudeLen0:120*preExtrudeLen1:30", "preExtrudeLen0:50*preExtrudeLen1:30"}},
        {"first model with supports",
         {{"/a", engine::ZQ_MODEL, 0, 0},
          {"/s", engine::ZQ_SUPPORT, 0, 0},
          {"/b", engine::ZQ_MODEL, 1, 1}},
         {"preExtrudeLen0:120*preExtrudeLen1:30", "preExtrudeLen0:50*preExtrudeLen1:30",
          "preExtrudeLen0:50*preExtrudeLen1:30"}},
        {"one sequence",
         {{"/a", engine::ZQ_MODEL, 0, 0}, {"/b", engine::ZQ_MODEL, 1, 0}},
         {"preExtrudeLen0:120*preExtrudeLen1:30", "preExtrudeLen0:120*preExtrudeLen1:30"}},
    };
    for (const auto& c : cases) {
        const QStringList args = caller.getComOptions(c.models, "/o.gcode", support::Tree);
        QStringList lengths;
        for (int i = 5; i < args.size(); i += 2)
            lengths << args[i].section('*', 5);
        EXPECT_EQ(lengths, c.lengths) << c.name;
    }
    EXPECT_EQ(ZQCaller::getSequenceCnt({}), 0);
}

TEST_F(CallerTest, FullCommandLineWritesTheConfigurationAndAppendsListsAndNames)
{
    profile.config.layerHeight = 0.2f;
    profile.config.infill.density = 0.3f;
    // Heights are given as a percentage of the layer height. At 0.2 mm, 50 becomes "0.1" and 100
    // becomes "0.2". Densities become fractions, so 15 becomes "0.15".
    profile.gradualHeights = {{5, 50}, {9, 100}};
    profile.densities = {{12, 15}, {30, 20}};
    profile.tempsR = {{2, 215}};
    profile.tempsL = {{3, 200.5f}};
    profile.tempsPlat = {{4, 60}};
    profile.tempsChamber = {{5, 35}};
    profile.fansR = {{6, 100}};
    profile.fansL = {{7, 0}};
    profile.pauseLayers = {10, 25};
    profile.machineType = "Machine";
    profile.materialR = "PLA";
    profile.materialL = "custom_material";
    ZQCaller caller;
    caller.setProfile(profile);
    const std::vector<ZQModel> models{{"/m.zqm", engine::ZQ_MODEL, 0, 0}};
    const QStringList args = caller.getGcodeCommandParameter(models, "/o.gcode", support::Tree);
    // The first six arguments are the flag, the output, the config pair and one model pair. Every
    // list pair ends in ';' and every pause layer ends in ','. A value like 200.5 keeps its
    // fraction, while whole values print without one.
    EXPECT_EQ(args.mid(6), (QStringList{"--pause-layers", "10,25,",
                                        "--machineType", "Machine",
                                        "--materialR", "PLA",
                                        "--materialL", "custom_material",
                                        "--gradual-heights", "5,0.1;9,0.2;",
                                        "--reset-densitys", "12,0.15;30,0.2;",
                                        "--reset-tempsR", "2,215;",
                                        "--reset-tempsL", "3,200.5;",
                                        "--reset-tempsPlat", "4,60;",
                                        "--reset-tempsChamber", "5,35;",
                                        "--reset-fansR", "6,100;",
                                        "--reset-fansL", "7,0;"}));
    // The engine reads what the record holds.
    const dezeduri::duvire_config_t written = loadConfig(profile.configPath);
    // The values set on the profile must be found in the file at configPath after the command line
    // has been built.
    EXPECT_FLOAT_EQ(written.layerHeight, 0.2f);
    EXPECT_FLOAT_EQ(written.infill.density, 0.3f);
}

TEST_F(CallerTest, UnwritableConfigurationLeavesStartWithTheWriterFailure)
{
    // The folder does not exist, so writing the configuration fails. start then throws
    // std::runtime_error instead of returning a code, even though the engine script itself would
    // succeed.
    profile.configPath = path("no/such/folder/conf.cfg");
    profile.enginePath = script("engine.sh", "exit 0\n");
    ZQCaller caller;
    EXPECT_THROW(caller.start(path("o.gcode"), {}, profile, support::Tree), std::runtime_error);
}

TEST_F(CallerTest, ProgressValueOfAParsedLine)
{
    const struct {
        const char* line;
        float expected;
    } cases[] = {
        {"progress:0.5\n", 0.5f},  {"progress: 1", 1.0f},    {"progress:1.7\n", 1.0f},
        {"progress:-0.2\n", 0.0f}, {"progress:abc\n", 0.0f}, {"progress:nan\n", 0.0f},
        {"progress:0.25 \r\n", 0.25f},
    };
    for (const auto& c : cases) {
        // The value reaches the poller through a running engine that waits after the line
        // until it is stopped.
        profile.enginePath =
            script("p.sh", QByteArray("printf '") + c.line + "\\n'\nexec sleep 30\n");
        RecordingCaller caller;
        ASSERT_EQ(caller.start(path("o.gcode"), {}, profile, support::Tree), 0);
        float p = -1;
        // Polling stops as soon as the first line has been recorded, within 20 polls. Every poll
        // must still see the engine running, because it is asleep.
        for (int i = 0; i < 20 && caller.lines.isEmpty(); ++i)
            ASSERT_TRUE(caller.isRunning(p));
        EXPECT_FLOAT_EQ(p, c.expected) << c.line;
        // Stops the sleeping engine before the next case starts another one.
        caller.terminal();
    }
}

TEST_F(CallerTest, OnlyWholeLinesAreParsedAndTheLastOneAtExit)
{
    // The progress line arrives in two writes; the last line lacks its newline. The pauses
    // pace the writes (a slow reader may get both halves at once, which must read the same).
    profile.enginePath = script("split.sh", "printf 'progress:0.25\\nprogr'\n"
                                            "sleep 0.3\n"
                                            "printf 'ess:0.5\\n'\n"
                                            "sleep 0.3\n"
                                            "printf 'write finished'\n");
    RecordingCaller caller;
    ASSERT_EQ(caller.start(path("o.gcode"), {}, profile, support::Tree), 0);
    const QList<float> seen = pollToEnd(caller);
    // "progr" and "ess:0.5\n" are joined into one line before parsing. "write finished" has no
    // newline and is parsed only once the engine has exited.
    EXPECT_EQ(caller.lines,
              (QList<QByteArray>{"progress:0.25\n", "progress:0.5\n", "write finished"}));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.contains(0.5f));
    for (float p : seen)
        EXPECT_TRUE(p == 0.0f || p == 0.25f || p == 0.5f) << p;
    EXPECT_TRUE(caller.isNormalExit());
}

TEST_F(CallerTest, ExitCodeKillAndMissingExecutable)
{
    {
        profile.enginePath = script("fail.sh", "exit 1\n");
        ZQCaller caller;
        ASSERT_EQ(caller.start(path("o.gcode"), {}, profile, support::Tree), 0);
        pollToEnd(caller);
        // Exit code 1 is not a normal exit, even though the process ended on its own.
        EXPECT_FALSE(caller.isNormalExit());
    }
    {
        profile.enginePath = script("ok.sh", "exit 0\n");
        ZQCaller caller;
        ASSERT_EQ(caller.start(path("o.gcode"), {}, profile, support::Tree), 0);
        pollToEnd(caller);
        EXPECT_TRUE(caller.isNormalExit());
    }
    {
        profile.enginePath = script("hang.sh", "exec sleep 30\n");  // runs until stopped
        ZQCaller caller;
        ASSERT_EQ(caller.start(path("o.gcode"), {}, profile, support::Tree), 0);
        // Stopping a running engine leads to an abnormal exit as well.
        caller.terminal();
        pollToEnd(caller);
        EXPECT_FALSE(caller.isNormalExit());
    }
    {
        profile.enginePath = path("no-such-engine");
        ZQCaller caller;
        // A missing executable makes start return -1 rather than throw. After that, isRunning is
        // false straight away with no poll needed.
        EXPECT_EQ(caller.start(path("o.gcode"), {}, profile, support::Tree), -1);
        float p = -1;
        EXPECT_FALSE(caller.isRunning(p));
        EXPECT_FALSE(caller.isNormalExit());
    }
}

namespace {

QStringList g_debugLines;

// Only debug-level messages are collected, so warnings from the code under test don't disturb the
// count.
void keepDebugLine(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg)
        g_debugLines << text;
}

} // namespace

TEST_F(CallerTest, StageEndLinesLogTheStageAndItsMilliseconds)
{
    ZQCaller caller;
    // This starts the clock for stage timing. A line containing "finished" logs the text before "
    // finished", then " :" and the elapsed milliseconds, so "slice finished" gives "slice :N". A
    // line without "finished" logs nothing.
    caller.beginParseProgress();
    g_debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepDebugLine);
    caller.parseProgress("slice finished\n");
    caller.parseProgress("progress:0.3 finished\n");
    caller.parseProgress("nothing to see\n");
    // The previous handler is put back before the asserts, so a failing assert doesn't leave the
    // collector installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_debugLines.size(), 2);
    EXPECT_TRUE(QRegExp("slice :\\d+").exactMatch(g_debugLines[0])) << g_debugLines[0].toStdString();
    EXPECT_TRUE(QRegExp("progress:0.3 :\\d+").exactMatch(g_debugLines[1]))
        << g_debugLines[1].toStdString();
}

TEST_F(CallerTest, DefaultSliceProfileHasNoMaterialsSupportsOrLists)
{
    const SliceProfile p;
    // Both material ids start at 255. Every layer list, the pause layers and all the name fields
    // start empty.
    EXPECT_EQ(p.materialIdR, 255);
    EXPECT_EQ(p.materialIdL, 255);
    EXPECT_EQ(p.supportExtruder, 0);
    EXPECT_EQ(p.extruderSwitchTime, 0.0f);
    EXPECT_FALSE(p.isX3g || p.isSequential);
    EXPECT_TRUE(p.enginePath.isEmpty() && p.configPath.isEmpty() && p.tempDir.isEmpty());
    for (const LayerValues* list : {&p.tempsR, &p.tempsL, &p.tempsPlat, &p.tempsChamber,
                                    &p.gradualHeights, &p.densities, &p.fansR, &p.fansL})
        EXPECT_TRUE(list->empty());
    EXPECT_TRUE(p.pauseLayers.empty());
    EXPECT_TRUE(p.machineType.isEmpty() && p.materialR.isEmpty() && p.materialL.isEmpty());
}
