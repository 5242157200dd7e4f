// The model manager's preview side without drawing: which reader and which
// estimate a sliced file gets, the result codes with their messages, the queries
// on the scene's preview model, and the estimate for ".gx" headers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include "GcodeFiles.h"
#include "GcodeModel.h"
#include "GcodeParser.h"
#include "ModelManagerImpl.h"
#include "ModelSceneTest.h"
#include "Scene.h"
#include "LogCapture.h"

namespace {

using gcodetest::Files;
using gcodetest::X3gWriter;
using graph::GcodeId;
using graph::GcodeModel;

// Two layers of one 100 mm move at 100 mm/s each (1.181 s planned), 3 mm of right
// filament per move, three tool changes and a mirror-print request.
const std::string kTwoLayers =
    ";machine_type:Alpha\n"
    "M109 T1\n"
    ";layer:0.2\nG1 X0 Y0 Z0.2 F6000\nG1 X100 Y0 E3\n"
    "M108 T1\nM108 T0\nM108 T1\nM108 T0\n"  // four changes
    ";layer:0.2\nG1 X0 Y0 Z0.4 E6\n";
// Two moves of 1.181 s each, or 2.362 s, which is about 0.0394 minutes.
const float kPlannedMinutes = 2 * 1.181f / 60.0f;

class ModelManagerGcode : public testutil::ModelSceneTest {
protected:
    // Tests hand preview models to the scene and change its frame mode. Both are reset here so
    // that no test starts with another's preview or mode.
    void TearDown() override
    {
        scene->clearGcodeModel();
        scene->setFrameMode(graph::_FM_SINGLE);
        ModelSceneTest::TearDown();
    }

    // Fills id, keeps the log in output for failure messages, and returns the manager's result
    // code.
    int load(GcodeId& id, const std::string& path, const QString& name = QString())
    {
        captureLog();
        const int result = manager.loadGcode(id, QString::fromStdString(path), gcodetest::looseTimeParam(), name,
                                             nullptr, nullptr);
        output = capturedLog();
        return result;
    }

    // Loads and hands the model to the scene, as the application does.
    GcodeModel* preview(const std::string& path, const QString& name = QString())
    {
        GcodeId id;
        EXPECT_EQ(load(id, path, name), 0) << output;
        scene->addGcodeModel(id.model);
        return id.model;
    }

    graph::ModelManagerImpl manager;
    Files files;
    std::string output;
};

TEST_F(ModelManagerGcode, ExtensionPicksTheReaderAndTheEstimate)
{
    // A single layer message between two moves, so the X3G model has one layer and no tool
    // changes.
    const std::string x3g = files.write("part.x3g", X3gWriter()
                                                        .move(0, 0, 80, 0, 0)
                                                        .message("layer:0.2")
                                                        .move(9414, 0, 80, -289, 0, 6400)
                                                        .bytes());
    struct Case {
        const char* name;
        std::string path;
        float minutes;
        float right;
        int frameMode;
        int switches;
    };
    // Upper-case ".GCODE" and short ".g" are read as G-code and planned from the moves. ".gx"
    // takes its time and material from the header: gxFile(600, 500, ...) must give 10.0 minutes
    // and 0.5 of right filament. For G-code the frame mode becomes 2, taken from the file, while
    // X3G keeps the caller's value, 1.
    const Case cases[] = {
        {"G-code, upper case", files.write("part.GCODE", kTwoLayers), kPlannedMinutes, 0.006f, 2, 4},
        {"short G-code name", files.write("part.g", kTwoLayers), kPlannedMinutes, 0.006f, 2, 4},
        {"gx takes its header", files.write("part.gx", gcodetest::gxFile(600, 500, 0, kTwoLayers)),
         10.0f, 0.5f, 2, 4},
        {"X3G is planned and keeps the caller's frame mode", x3g, 1.181f / 60.0f, 0.003f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GcodeId id;
        // Preset to values the load must overwrite: type always comes back 0, and G-code also
        // replaces the frame mode.
        id.frameMode = graph::_FM_DUPLICATE;
        id.type = 7;
        ASSERT_EQ(load(id, c.path), 0) << output;
        ASSERT_NE(id.model, nullptr);
        // This model is not handed to the scene, so the test frees it itself.
        std::unique_ptr<GcodeModel> model(id.model);
        EXPECT_EQ(id.type, 0);
        EXPECT_EQ(id.frameMode, c.frameMode);
        EXPECT_EQ(model->path(), c.path);
        // With no name given, the model is named after its path.
        EXPECT_EQ(model->name(), c.path);
        EXPECT_NEAR(model->getTimeConsume(), c.minutes, 1e-4f);
        EXPECT_NEAR(model->getExtrusionConsume(graph::_ET_RIGHT), c.right, 1e-3f);
        EXPECT_EQ(model->extruderSwitchTimes(), c.switches);
        EXPECT_EQ(model->layerCount(), c.frameMode == 1 ? 1 : 2);
    }
}

// Loading stops at the first failure, and each failure leaves id.model null and the caller's frame
// mode untouched. The extension in the message is lower-cased: "part.TXT" gives "txt".
TEST_F(ModelManagerGcode, FailuresGiveTheirCodesAndMessages)
{
    const std::string missing = files.path("missing.gcode");
    const std::string badX3g = files.write("bad.x3g", gcodetest::Bytes{2, 0, 0});
    const std::string text = files.write("part.TXT", "G1 X0\n");
    struct Case {
        const char* name;
        std::string path;
        int code;
        std::string message;
    };
    // A folder is no file to read: refused at once, as a missing file is.
    const std::string folder = files.path("folder.x3g");
    const std::string gcodeFolder = files.path("folder.gcode");
    // The folders exist with file names, so the readers must reject them as non-regular files
    // rather than as missing ones.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(gcodeFolder)));
    const Case cases[] = {
        {"missing G-code", missing, 1,
         "Fail To Open Gcode File(" + missing + ")!\nFail To Load Gcode Model(" + missing + ")!\n"},
        {"unknown X3G command", badX3g, 1, "Fail To Load X3G Model(" + badX3g + ")!\n"},
        {"other extension", text, 4, "Unknown File Type(txt)\n"},
        {"folder named as an X3G file", folder, 1,
         "Cannot open (" + folder + "): not a regular file\nFail To Open x3g File(" + folder +
             ")!\nFail To Load X3G Model(" + folder + ")!\n"},
        {"folder named as a G-code file", gcodeFolder, 1,
         "Cannot open (" + gcodeFolder + "): not a regular file\nFail To Open Gcode File(" + gcodeFolder +
             ")!\nFail To Load Gcode Model(" + gcodeFolder + ")!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GcodeId id;
        id.frameMode = graph::_FM_MIRROR;
        EXPECT_EQ(load(id, c.path), c.code);
        EXPECT_EQ(output, c.message);
        EXPECT_EQ(id.model, nullptr);
        EXPECT_EQ(id.frameMode, graph::_FM_MIRROR);
    }
}

// With no preview model, every setter is ignored and every getter returns a default: layer -1, the
// structure render mode, zero time and material. The out-parameters of the height range keep their
// sentinel values -7 and -8.
TEST_F(ModelManagerGcode, QueriesWithoutAPreviewModelAreNeutral)
{
    float low = -7.0f;
    float high = -8.0f;
    EXPECT_EQ(manager.getGcodeLayerCount(), 0);
    EXPECT_EQ(manager.getGcodeCurrentLayer(), -1);
    manager.setGcodeCurrentLayer(3);
    EXPECT_EQ(manager.getGcodeCurrentHeight(), 0.0f);
    EXPECT_EQ(manager.getGcodeCurrentLayerPathCount(), 0u);
    manager.setGcodeCurrentLayerPath(3);
    EXPECT_EQ(manager.getGcodeCurrentLayerPath(), 0u);
    manager.setGcodeRenderMode(graph::_GRM_SPEED);
    EXPECT_EQ(manager.getGcodeRenderMode(), graph::_GRM_STRUCTURE);
    manager.setGcodeCurrentLayerOnly(true);
    EXPECT_FALSE(manager.isGcodeCurrentLayerOnly());
    manager.setGcodeRetractionVisible(true);
    EXPECT_FALSE(manager.isGcodeRetractionVisible());
    manager.setGcodeTravelVisible(true);
    EXPECT_FALSE(manager.isGcodeTravelVisible());
    EXPECT_EQ(manager.getGcodePrintTime(20.0f), 0.0f);
    EXPECT_EQ(manager.getGcodePrintMaterial(graph::_ET_RIGHT), 0.0f);
    EXPECT_FALSE(manager.getGcodeLayerHeightRange(low, high));
    EXPECT_EQ(low, -7.0f);
    EXPECT_EQ(high, -8.0f);
    EXPECT_TRUE(manager.getGcodeFilePath().isEmpty());
}

TEST_F(ModelManagerGcode, QueriesSteerTheScenesPreviewModel)
{
    std::string text;
    // Ten layers of three moves each. The extrusion value reaches 3*10-1 = 29 on the last move,
    // which the material check below reads as 0.029.
    for (int layer = 1; layer <= 10; ++layer) {
        const std::string z = std::to_string(0.2 * layer);
        text += ";layer:0.2\nG1 X0 Y0 Z" + z + " F1200 E" + std::to_string(layer * 3 - 3)
                + "\nG1 X10 Y0 E" + std::to_string(layer * 3 - 2) + "\nG1 X10 Y10 E"
                + std::to_string(layer * 3 - 1) + "\n";
    }
    GcodeModel* model = preview(files.write("tower.gcode", text));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(manager.getGcodeLayerCount(), 10);
    // A fresh preview shows all layers, so the current layer is the top index, 9.
    EXPECT_EQ(manager.getGcodeCurrentLayer(), 9);
    manager.setGcodeCurrentLayer(5);
    EXPECT_EQ(manager.getGcodeCurrentLayer(), 4);  // five layers shown: the top one is index 4
    // Five layers of 0.2 put the top at 1.0.
    EXPECT_NEAR(manager.getGcodeCurrentHeight(), 1.0f, 1e-5f);
    // Any value above the layer count shows all layers, including values that would be negative as
    // a signed int.
    for (unsigned int all : {11u, 0x80000000u, 0xFFFFFFFFu}) {
        manager.setGcodeCurrentLayer(all);
        EXPECT_EQ(manager.getGcodeCurrentLayer(), 9) << all;
    }
    EXPECT_EQ(manager.getGcodeCurrentLayerPathCount(), 3u);  // the first move joins from below
    manager.setGcodeCurrentLayerPath(2);
    EXPECT_EQ(manager.getGcodeCurrentLayerPath(), 2u);
    manager.setGcodeCurrentLayerPath(1000000);
    // A path index past the end is clamped to the layer's path count, 3.
    EXPECT_EQ(manager.getGcodeCurrentLayerPath(), 3u);

    manager.setGcodeRenderMode(graph::_GRM_LAYER_HEIGHT);
    EXPECT_EQ(manager.getGcodeRenderMode(), graph::_GRM_LAYER_HEIGHT);
    manager.setGcodeCurrentLayerOnly(true);
    EXPECT_TRUE(manager.isGcodeCurrentLayerOnly());
    manager.setGcodeRetractionVisible(true);
    EXPECT_TRUE(manager.isGcodeRetractionVisible());
    manager.setGcodeTravelVisible(true);
    EXPECT_TRUE(model->isTravelVisible());
    EXPECT_TRUE(manager.isGcodeTravelVisible());

    float low = 0.0f;
    float high = 0.0f;
    EXPECT_TRUE(manager.getGcodeLayerHeightRange(low, high));
    // Every layer is marked ";layer:0.2", so the lowest and highest layer heights are the same.
    EXPECT_FLOAT_EQ(low, 0.2f);
    EXPECT_FLOAT_EQ(high, 0.2f);
    EXPECT_NEAR(manager.getGcodePrintMaterial(graph::_ET_RIGHT), 0.029f, 1e-6f);
    EXPECT_EQ(manager.getGcodePrintMaterial(graph::_ET_LEFT), 0.0f);
}

// The preview's name decides, not the file's extension. Only a name ending in ".gx" means the tool
// changes are already counted. Four changes at 20 s add 80 s, or about 1.333 minutes, otherwise.
TEST_F(ModelManagerGcode, PrintTimeAddsToolChangesUnlessTheNameIsGx)
{
    struct Case {
        const char* name;
        std::string file;
        QString previewName;
        float extraMinutes;  // with a switch time of 20 s and four changes
    };
    const Case cases[] = {
        {"G-code", "part.gcode", QString(), 4 * 20.0f / 60.0f},
        {"G-code shown under a gx name", "file.gcode", "print.gx", 0.0f},
        {"gx shown under a G-code name", "file.gx", "print.gcode", 4 * 20.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files named ".gx" get the header, so they also load as gx even when previewed under
        // another name.
        const std::string path = c.file.find(".gx") != std::string::npos
                                     ? files.write(c.file, gcodetest::gxFile(600, 500, 0, kTwoLayers))
                                     : files.write(c.file, kTwoLayers);
        GcodeModel* model = preview(path, c.previewName);
        ASSERT_NE(model, nullptr);
        const float t = model->getTimeConsume();
        EXPECT_NEAR(manager.getGcodePrintTime(20.0f), t + c.extraMinutes, 1e-5f);
        EXPECT_EQ(manager.getGcodeFilePath(), QString::fromStdString(path));  // the path, not the name
        if (!c.previewName.isEmpty()) {
            EXPECT_EQ(model->name(), c.previewName.toStdString());
        }
        // Cleared so that the next case's preview is the only model the manager sees.
        scene->clearGcodeModel();
    }
}

TEST_F(ModelManagerGcode, FilePathComesBackAsWrittenInUtf8)
{
    // A path mixing non-ASCII scripts, written as UTF-8 bytes, to show that getGcodeFilePath
    // returns it unchanged.
    const std::string path = files.write("W\xC3\xBCrfel-\xE6\xA8\xA1\xE5\x9E\x8B.gcode", kTwoLayers);
    ASSERT_NE(preview(path), nullptr);
    const QString shown = manager.getGcodeFilePath();
    EXPECT_EQ(shown, QString::fromUtf8(path.c_str()));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("W\xC3\xBCrfel")));
}

TEST_F(ModelManagerGcode, EstimateForTheGxHeaderIsPlannedAndFollowsThePrintMode)
{
    // The engine's raw output, as the slice run passes it, and the same text as ".gx".
    const std::string text = kTwoLayers + "M108 T1\nG1 X0 Y50 E2\nG1 X0 Y0 E4\n";
    const std::string raw = files.write("slice.gcode", text);
    const std::string gx = files.write("slice.gx", gcodetest::gxFile(600, 500, 0, text));
    // Five changes of 20 s are 100 s, or about 1.667 minutes.
    const float switches = 5 * 20.0f / 60.0f;
    struct Case {
        const char* name;
        graph::FrameMode frameMode;
        bool leftOwn;
    };
    const Case cases[] = {{"single", graph::_FM_SINGLE, true},
                          {"duplicate", graph::_FM_DUPLICATE, false},
                          {"mirror", graph::_FM_MIRROR, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->setFrameMode(c.frameMode);
        float time = 0.0f;
        float right = 0.0f;
        float left = 0.0f;
        EXPECT_EQ(manager.getPrintTimeAndMaterial(QString::fromStdString(raw), 20.0f, gcodetest::looseTimeParam(),
                                                  time, right, left),
                  0);
        // Planned moves plus five tool changes of 20 s.
        EXPECT_GT(time, kPlannedMinutes + switches);
        // The upper bound leaves room for the time of the two added moves on top of the planned
        // base and the changes.
        EXPECT_LT(time, kPlannedMinutes + switches + 0.05f);
        EXPECT_NEAR(right, 0.006f, 1e-6f);
        // In single mode the left extruder reports its own 0.004. In duplicate and mirror mode it
        // reports the same 0.006 as the right.
        EXPECT_NEAR(left, c.leftOwn ? 0.004f : 0.006f, 1e-6f);

        // A ".gx" file is planned too, not taken from its header, and its name says
        // that the tool changes are already in.
        float gxTime = 0.0f;
        EXPECT_EQ(manager.getPrintTimeAndMaterial(QString::fromStdString(gx), 20.0f, gcodetest::looseTimeParam(),
                                                  gxTime, right, left),
                  0);
        // Exactly the tool-change minutes less, since the ".gx" name says they are already in.
        EXPECT_NEAR(gxTime, time - switches, 1e-5f);
        EXPECT_NEAR(right, 0.006f, 1e-6f);
    }

    const std::string missing = files.path("missing.gcode");
    float time = -1.0f;
    float right = -1.0f;
    float left = -1.0f;
    captureLog();
    EXPECT_EQ(manager.getPrintTimeAndMaterial(QString::fromStdString(missing), 20.0f, gcodetest::looseTimeParam(),
                                              time, right, left),
              1);
    EXPECT_EQ(capturedLog(),
              "Fail To Open Gcode File(" + missing + ")!\nFail To Load Model(" + missing + ")!\n");
    captureLog();
    // The estimate does not read X3G and refuses it with code 4. Like the missing file above, the
    // refusal leaves all three out-parameters at -1.
    EXPECT_EQ(manager.getPrintTimeAndMaterial("part.x3g", 20.0f, gcodetest::looseTimeParam(), time, right, left), 4);
    EXPECT_EQ(capturedLog(), "Unknown File Type(x3g)\n");
    EXPECT_EQ(time, -1.0f);
    EXPECT_EQ(right, -1.0f);
    EXPECT_EQ(left, -1.0f);
}

// Compared with exact equality, not a tolerance, so the estimate and the preview must plan moves
// and tool changes in the same way.
TEST_F(ModelManagerGcode, EstimateForTheGxHeaderEqualsThePreviewOfTheSameFile)
{
    // Without preview data the estimate must still plan exactly as the preview does.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"layers and tool changes", kTwoLayers + "M108 T1\nG1 X0 Y50 E2\nG1 X0 Y0 E4\n"},
        {"no layer marks", "G1 X0 Y0 Z0.2 F3000\nG1 X40 Y0 E2\nG1 X40 Y40 E4\nG1 X0 Y0 Z0.4 E5\n"
                           "G1 X10 Y10 E4\nG1 X20 Y10 E6\n"},
        {"retractions and travel", ";layer:0.3\nG1 X0 Y0 Z0.3 F1200\nG1 X30 Y0 E1.5\nG1 E0.5 F2400\n"
                                   "G0 X60 Y20 F9000\nG1 E1.5 F2400\nG1 X60 Y60 E3 F900\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.write("estimate.gcode", c.text);
        float time = -1.0f, right = -1.0f, left = -1.0f;
        ASSERT_EQ(manager.getPrintTimeAndMaterial(QString::fromStdString(path), 20.0f,
                                                  gcodetest::looseTimeParam(), time, right, left),
                  0);
        GcodeModel* model = preview(path);
        ASSERT_NE(model, nullptr);
        EXPECT_GT(time, 0.0f);
        EXPECT_EQ(time, manager.getGcodePrintTime(20.0f));
        EXPECT_EQ(right, model->getExtrusionConsume(graph::_ET_RIGHT));
        EXPECT_EQ(left, model->getExtrusionConsume(graph::_ET_LEFT));
        scene->clearGcodeModel();
    }
}

TEST_F(ModelManagerGcode, FileWhoseMovesNeverCompleteThePositionHasNoLayers)
{
    // The test name says these moves never complete a position. No layer is built from them: zero
    // layers, current layer -1, and no height or time.
    GcodeModel* model = preview(files.write("partial.gcode", "G1 X1 Y1\nG1 X2 Y2 E1\nG1 Z0.2 E2\n"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(manager.getGcodeLayerCount(), 0);
    EXPECT_EQ(manager.getGcodeCurrentLayer(), -1);
    EXPECT_EQ(manager.getGcodeCurrentHeight(), 0.0f);
    EXPECT_EQ(manager.getGcodePrintTime(20.0f), 0.0f);
}

// Memory exhaustion is made real in a child process whose address space is capped
// just above what it uses. AddressSanitizer reserves its shadow memory up front and
// reports a failed allocation instead of throwing, so this runs in plain builds (GCC says
// so by __SANITIZE_ADDRESS__, clang by __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define GCODE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GCODE_TEST_ASAN 1
#endif
#endif
#if !defined(GCODE_TEST_ASAN)
// Returns the process's current virtual size in bytes, reading VmSize in kB and multiplying by
// 1024. It returns 0 if the line is not found.
size_t addressSpace()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmSize:", 0) == 0) return size_t(std::stoul(line.substr(7))) * 1024;
    return 0;
}

// Runs `work` in a child limited to `spare` bytes more than it has; its exit code.
template <typename Work>
int inCappedChild(size_t spare, Work work)
{
    // Flushing before fork keeps buffered output from being written once by the parent and again
    // by the child.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        // The soft limit is the current size plus the spare bytes; the hard limit is left
        // unbounded.
        const rlimit cap = {addressSpace() + spare, RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &cap);
        // _Exit ends the child at once, without running exit handlers or the test framework's
        // teardown a second time.
        std::_Exit(work());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal, not exiting normally, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ModelManagerGcode, OutOfMemoryIsCodeTwoAndLeavesNoLayers)
{
    std::string text = ";layer:0.2\nG1 X0 Y0 Z0.2 F1200\n";
    // About 400000 moves with a layer mark every 1000, so 400 layers in all: too much to fit in
    // the child's small margin.
    for (int i = 1; i < 400000; ++i) {
        if (i % 1000 == 0) text += ";layer:0.2\n";
        text += "G1 X" + std::to_string(i % 100) + " Y" + std::to_string(i % 7) + " E"
                + std::to_string(i) + "\n";
    }
    const std::string path = files.write("big.gcode", text);

    // Success needs three things: code 2, a log starting "Bad Alloc: ", and no model. Any other
    // result exits as 10 plus the code, so the failure shows which code came back.
    const int loaded = inCappedChild(4u << 20, [&] {
        std::string printed;
        captureLog();
        GcodeId id;
        const int result = manager.loadGcode(id, QString::fromStdString(path), gcodetest::looseTimeParam(),
                                             QString(), nullptr, nullptr);
        printed = capturedLog();
        const bool said = printed.rfind("Bad Alloc: ", 0) == 0;
        return result == 2 && said && !id.model ? 0 : 10 + result;
    });
    EXPECT_EQ(loaded, 0);

    // The model itself: lists that fit, the layers' segments that do not.
    graph::GcodeParser parser;
    std::vector<graph::LayerCommand> layers;
    // Parsed in the parent with no cap, so the child below only builds the model from the
    // commands.
    ASSERT_EQ(parser.loadGcode(path, layers, nullptr, nullptr), 0);
    const int built = inCappedChild(2u << 20, [&] {
        GcodeModel model("big.gcode");
        try {
            model.setCommands(std::move(layers), gcodetest::looseTimeParam(), false, 0, 0, 0);
        } catch (const std::bad_alloc&) {
            // After running out of memory the model must be left with no layers. Completing
            // without an exception returns 1.
            return model.layerCount() == 0 ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(built, 0);
}
#endif

}  // namespace
