/*
 * Checks the default configuration against the file the engine expects. The saved text must equal
 * a hand-written copy byte for byte, with key lines at fixed positions, no carriage returns or
 * comment characters, and a fixed count of keys and sections. It also checks some defaults at
 * exact values, that set_default overwrites every field, that set_range leaves defaults unchanged,
 * that empty or comment-only files load as defaults, and that the default file placed by the build
 * matches the same text. saveText and loadText run ConfigParser over an in-memory file, and
 * differences compares configurations field by field.
 */
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConfigTestUtil.h"
#include "DiskFile.h"

using dezeduri::ConfigParser;
using dezeduri::duvire_config_t;

namespace {

// The engine's default configuration as the engine reads it, written out by hand: every
// section in its order, every key with its default.
const char* const kDefaultText = R"(precision = 0.1
filamentDiameter0 = 1.75
filamentDiameter1 = 1.75
extrusionRatio = 1.09
firstExtrusionRatio = 1.09
layerHeight = 0.18
firstLayerHeight = 0.27
pathWidth = 0.4
baseSpeed = 80
travelSpeed = 120
travelZSpeed = 7
minSpeed = 5
rightTemp = 200
leftTemp = 200
combinedExtruder = false
platTemp = 50
platPartition = false
lineNumber = false
lineNumberMod = 0
stopPos = homing
startEndFlavor = sulen
useCmdM603 = false

[platform]
sizeX = 100
sizeY = 100
sizeZ = 100
centerX = 0
centerY = 0

[gcodeTransform]
enable = false
transX = 0
transY = 0
transZ = 0

[fixOpenPoly]
enable = true
maxGapDist = 10
maxGapRatio = 0.3

[modelTransform]
enable = false
scaleX = 1
scaleY = 1
scaleZ = 1

[dimension]
enable = false
innerOfs = 0.1
outerOfs = 0

[shell]
count = 2
outerMaxSpeed = 40
outerSpeedRatio = 0.5
hangOuterSpeedRatioAD = 0.5
visibleInnerMaxSpeed = 200
visibleInnerSpeedRatio = 0.7
invisibleInnerMaxSpeed = 200
invisibleInnerSpeedRatio = 1
innerOverlapRatio = 0.3
maxThinwallRatio = 1.3
minThinwallRatio = 0.4
thinwallTirmRatio = 0.25
minInnerShellRatio = 2
fragThresholdRatio = 15
fixedThicknessPart = false
firstExtrusionRatio = 1.09
seamSpeedRatio = 0.15
seamDecelerateDist = 10
startMode = closestPoint
startClosestX0 = -10000
startClosestY0 = -100
startClosestX1 = -10000
startClosestY1 = -100
maxConcaveAngle = 175
maxConvexAngle = 150
alterableStart = true
decSpeedAreaThreshold = 30
shellPlanType = seam
randInnerStart = false

[fuzzySkin]
enable = false
outsideOnly = false
thickness = 0.3
pointDist = 0.8

[infill]
topSolidCnt = 3
bottomSolidCnt = 3
density = 0.15
solidDensity = 1
shape = hexagon
overlapRatio = 0.15
startAngle = 45
crossAngle = 90
topMaxSpeed = 70
solidSpeedRatio = 0.7
sparseSpeedRatio = 1
solidCombineCnt = 1
sparseCombineCnt = 2
minCombineLayerArea = 150
insideSolidInterval = 0
insideSolidCnt = 1
maxThinwallRatio = 1.71
thinwallRatioStep = 0.5
thinwallStepCnt = 3
thinwallTirmRatio = 0.25
solidExtrusionRatio = 1.09
sparseExtrusionRatio = 1.09
firstExtrusionRatio = 1.09
decSpeedAreaThreshold = 30

[bridge]
enable = true
minArea = 15
speedRatio = 0.8
angleResolution = 15

[ironing]
enable = false
lineSpace = 0.1
extrusionRatio = 0.1
inset = 0.3
speed = 15

[holeInfill]
enable = false
bottomLayerCnt = 3
density = 0.3
shape = hexagon
overlapRatio = 0.15
speedRatio = 1

[raft]
enable = false
extruderId = 0
margin = 5
liftHeight = 0.2
aboveExtrusionRatio = 0.6
aboveCrossAngle = 90
outlineMaxSpeed = 80
bottomHeight = 0.4
bottomWidth = 2
bottomDensity = 0.5
bottomLayerCnt = 1
bottomSpeed = 10
bottomTravelSpeed = 70
bottomAboveHeight = 0.4
bottomAboveWidth0 = 1.5
bottomAboveWidth1 = 1
bottomAboveLayerCnt = 0
bottomAboveSpeed = 15
middleHeight = 0.2
middleWidth = 0.4
middleDensity = 0.3
middleLayerCnt = 1
middleSpeed = 60
topHeight = 0.2
topWidth = 0.4
topDensity = 0.95
topCrossAngle = 90
topLayerCnt = 2
topSpeed = 60
topExtrusionRatio = 1.09
bottomTempAdjust = 5

[calPad]
enable = false
layerHeight = 0.2
margin = 5
density = 0.3
speed = 80

[preExtrude]
enable = true
margin = 5
length0 = 120
length1 = 120
maxSquaredSize = 60
layerHeight = 0.2
pathWidth = 1.6
speed = 20

[retract]
lengthT0 = 1.3
retractSpeedT0 = 30
extrudeSpeedT0 = 30
overExtrudeT0 = 0
lengthT1 = 1.3
retractSpeedT1 = 30
extrudeSpeedT1 = 30
overExtrudeT1 = 0
lengthE0 = 1.3
retractSpeedE0 = 30
extrudeSpeedE0 = 30
overExtrudeE0 = 0
lengthE1 = 1.3
retractSpeedE1 = 30
extrudeSpeedE1 = 30
overExtrudeE1 = 0
insideEnableDistRatio = 1
outsideEnableDistRatio = 0
interiorEnable = true
changeExtruderEnable = true
useCmdG2 = false

[wall]
enable = false
count = 2
distance = 2.5
speed = 60
extrusionRatio = 1.09
excludeInterior = false

[brim]
enable = false
extruderId = 0
margin = 5
spaceToModel = 0
layerCnt = 1
speed = 60
genInterior = false

[primeTower]
enable = false
combinedTower = true
posX0 = 50
posY0 = 50
outerSize0 = 20
innerSize0 = 16
bottomSizeRatio0 = 1
bottomGradient0 = 5
posX1 = -50
posY1 = -50
outerSize1 = 20
innerSize1 = 16
bottomSizeRatio1 = 1
bottomGradient1 = 5
speed = 60

[transTower]
enable = false
posX = 50
posY = 50
sizeX = 30
sizeY = 30
minDensity = 0.05
maxDensity = 0.95
firstMinDensity = 0.25
colorVolume = 15
speed = 60

[lineSupport]
speedRatio = 1
deltaXY = 0.35
deltaZ = 0.2
deltaRaft = 0.15
areaUnionMaxDist = 4
margin = 0
pathDensity = 0.2
pathAngle = 45
extrusionRatio = 0.6
outlinePath = false
pathShape = polyline
topSolidCnt = 0
topSolidDensity = 1
separateInterface = false
topIntfcCnt = 3
bottomIntfcCnt = 3

[treeSupport]
maxSpeed = 60
speedRatio = 0.6
deltaXY = 0.2
shellCnt = 3
separateInterface = false
topIntfcCnt = 3
bottomIntfcCnt = 3

[fullSupport]
enable = false
extruderId = 0
speedRatio = 1
overhangAngle = 45
deltaXY = 0.1
margin = 1
stackAngle = 30
maxStackArea = 150
density = 0.15
pathAngle = 45
topSolidCnt = 3
separateInterface = false
topIntfcCnt = 3
bottomIntfcCnt = 3

[vibrate]
enable = false
maxSpeed = 25
maxTurnDist = 5
maxTurnDelta = 0.1

[speed]
firstLayerMax = 20
firstLayerMaxTravel = 70
firstFewLayersCnt = 0
firstFewLayersMax = 20
accelerateStart = true
accelerateThreshold = 30
startSpeedRatio = 0.8
accelerateDist = 50
decelerateInfillEnd = false
infillEndSpeedRatio = 1.1
infillEndLen = 50
decelerateZExtruder = false
zExtruderIntfcSpeedRatio = 0.5

[flowrate]
speedUpThinInfill = false
maxSpeed = 80

[fan]
separatedFan = false
state0 = firstLayerPrinted
speed0 = -1
state1 = firstLayerPrinted
speed1 = -1
extraState = alwaysOn
extraSpeed = -1

[chamber]
enable = false
fanSpeed = 60
temp = 40
preheatTime = 0

[complexSetExtruder]
enable = false
extraExtrude = 0
extrudeExtrudeSpeed = 10

[delay]
enable = true
decelerateMM2 = 50
decelerateRate = 1
decelerateDiffRatio = 1000
delayMM2 = 25
maxDelayMsec = 3000

[travel]
avoidCrossOutline = true
minCrossOutlineSpan = false
traveInsideThinwall = false
travelLift = alwaysOff
liftHeight = 1
minLiftDist = 10
spiralizeLift = false
useCmdG0 = false

[tailTravel]
enable = true
retractLen = 2.5
travelDist = 20
liftHeight = 0.1
travelSpeed = 100

[spiralize]
vaseMode = false
spiralizeMode = false
spiralizeStartLayer = 0
extraRetractLen = 0
extraExtrudeLen = 0
extraRetractSpeed = 30
extraExtrudeSpeed = 30

[preSetExtruder]
enable = false
preLength = 100

[extrusionOfs]
enable = false
ofsLen = 100
maxOfsRatio = 1.5
stepCnt = 10

[wasteExtrude]
enable = false
length = 10
speed = 50
distModel = 10
minDistZ = 10
minDistXy = 5

[wasteWall]
enable = false
length = 10
speed = 100
posX = 0
posY = -200
sizeX = 500
sizeY = 1.6
maxShellCnt = 1

[dittoPrint]
enable = false
mirror = true
extruderGap = 34

[voltage]
enable = true
voltageX = 100
voltageY = 100
voltageZ = 40
voltageA = 100
voltageB = 100

[acceleration]
enable = false
accX = 2000
accY = 2000
accZ = 200
accA = 4000
accB = 4000
)";

// Splits at each newline and drops it: "a\nb\n" and "a\nb" both give {"a","b"}, and empty text
// gives none, so a final newline adds no empty last line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

TEST(ConfigDefaults, DefaultFileHasEveryKeyWithItsDefaultInEngineOrder)
{
    // Any change in key order, key name, section or number format fails here.
    EXPECT_EQ(saveText(defaultConfig()), kDefaultText);
}

TEST(ConfigDefaults, DefaultFileLinesStandWhereTheEngineExpectsThem)
{
    const std::vector<std::string> text = lines(saveText(defaultConfig()));
    // Line numbers count from 1, as in the file. The entries pin the first top-level keys, the
    // blank line and header opening the first section, and the start of the next section.
    const struct {
        size_t line;
        const char* text;
    } expected[] = {
        {1, "precision = 0.1"},  {2, "filamentDiameter0 = 1.75"}, {20, "stopPos = homing"},
        {21, "startEndFlavor = sulen"}, {22, "useCmdM603 = false"}, {23, ""},
        {24, "[platform]"},      {25, "sizeX = 100"},              {29, "centerY = 0"},
        {30, ""},                {31, "[gcodeTransform]"},         {32, "enable = false"},
    };
    for (const auto& e : expected) {
        // ASSERT stops the test before indexing past a text that is too short.
        ASSERT_LT(e.line - 1, text.size());
        EXPECT_EQ(text[e.line - 1], e.text) << "line " << e.line;
    }
}

TEST(ConfigDefaults, DefaultFileIsPlainLinesEndingWithTheLastKey)
{
    const std::string text = saveText(defaultConfig());
    // The file uses bare \n line ends and carries no comment lines of either kind.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('#'), std::string::npos);
    EXPECT_EQ(text.find(';'), std::string::npos);
    // The text must end with the last key of the last section and one newline, with no trailing
    // blank line.
    const std::string last = "\naccB = 4000\n";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    // 347 key lines, and an empty line and a header for each of the 39 sections.
    EXPECT_EQ(lines(text).size(), 347u + 2 * 39);
    // file_keys must list the same 347 keys that the saved text holds.
    EXPECT_EQ(ConfigParser::file_keys().size(), 347u);
}

TEST(ConfigDefaults, DefaultsSitOnTheirBoundsWhereTheEngineWantsThem)
{
    const duvire_config_t config = defaultConfig();
    // Compared exactly, so each float default must be stored from the same literal as here: 0.18f
    // equals itself but not a value computed close to it.
    EXPECT_EQ(config.fan.speed0, -1);
    EXPECT_EQ(config.fan.speed1, -1);
    EXPECT_EQ(config.fan.extraSpeed, -1);
    EXPECT_EQ(config.shell.startClosestX0, -10000.0f);
    EXPECT_EQ(config.shell.startClosestX1, -10000.0f);
    EXPECT_EQ(config.shell.startClosestY0, -100.0f);
    EXPECT_EQ(config.shell.startClosestY1, -100.0f);
    EXPECT_EQ(config.layerHeight, 0.18f);
    // These three integers are checked as stored numbers, apart from the names under which the
    // saver writes them.
    EXPECT_EQ(config.stopPos, 1);
    EXPECT_EQ(config.infill.shape, 2);
    EXPECT_EQ(config.travel.travelLift, 1);
    EXPECT_TRUE(config.fixOpenPoly.enable);
    EXPECT_FALSE(config.spiralize.vaseMode);
}

TEST(ConfigDefaults, DefaultsReplaceEveryEarlierValue)
{
    duvire_config_t config = defaultConfig();
    // Bool fields get the negation of their default and all others their default plus one. For
    // example, 0.18 becomes 1.18 and false becomes true, so each field differs from defaultConfig.
    for (const dezeduri::ConfigField& field : dezeduri::configFields())
        setValue(field, config, field.kind == dezeduri::FieldKind::Bool ? !field.def
                                                                         : field.def + 1);
    // Every field must differ before the reset; otherwise a field that still equals its default
    // would pass the next check without set_default writing it.
    ASSERT_EQ(differences(config, defaultConfig()).size(), dezeduri::kConfigFieldCount);
    ConfigParser::set_default(config);
    EXPECT_EQ(differences(config, defaultConfig()), std::vector<std::string>());
}

TEST(ConfigDefaults, DefaultsAreInsideTheirRanges)
{
    duvire_config_t config = defaultConfig();
    // set_range must leave every default untouched; any field it changes appears in differences
    // with the value set_range gave it.
    ConfigParser::set_range(config);
    EXPECT_EQ(differences(config, defaultConfig()), std::vector<std::string>());
}

TEST(ConfigDefaults, FileWithoutKeysLoadsAsDefaults)
{
    // Empty text, blank lines only, and comment lines starting with ; or # must all give the
    // defaults; SCOPED_TRACE names the input on a failure.
    for (const char* text : {"", "\n\n", "; only a comment\n# and another\n\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(differences(loadText(text), defaultConfig()), std::vector<std::string>());
    }
}

// The file the build put beside the engine.
TEST(ConfigDefaults, BuiltDefaultFileLoadsAsDefaultsAndSavesToTheSameBytes)
{
    // DEZEDURI_DEFAULT_CONFIG is the path given by the build; binary mode keeps line ends exactly
    // as on disk.
    std::ifstream in(DEZEDURI_DEFAULT_CONFIG, std::ios::binary);
    ASSERT_TRUE(in) << DEZEDURI_DEFAULT_CONFIG;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, kDefaultText);

    duvire_config_t config;
    // Loading goes through the disk file class, and saving the loaded configuration must give back
    // the very bytes read, so load and save agree in both directions.
    ConfigParser().load(std::make_shared<dezeduri::DiskFile>(DEZEDURI_DEFAULT_CONFIG), config);
    EXPECT_EQ(differences(config, defaultConfig()), std::vector<std::string>());
    EXPECT_EQ(saveText(config), bytes);
}

} // namespace
