/*
 * Tests how ConfigParser::load turns INI text into a duvire_config_t record. It covers how each
 * kind of value is read, how section and key names map onto members, which syntax errors are
 * raised, and what state the record and file are left in. Most cases run text through loadText and
 * read one member back with valueOf. The comparison is done as a double, so floats, ints, bools
 * and enumerations share one table. Error cases build the MemoryFile by hand, so they can also
 * check afterwards that the file was closed and the record left unchanged.
 */
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include "ConfigTestUtil.h"
#include "ConfigValues.h"
#include "DiskFile.h"

using dezeduri::ConfigParser;
using dezeduri::duvire_config_t;

namespace {

// Expected values are widened to double. Float expectations carry an f suffix, so the widened
// float matches the float member exactly; 0.2 as a double would not equal 0.2f. A NaN expectation
// switches the check to std::isnan.
struct ReadCase {
    const char* name;
    const char* text;
    const char* key;
    double expected;
};

// Each case loads a small file and looks at one member; a value that must be refused shows
// as the member's default.
TEST(ConfigLoad, ValuesAreReadByTheRulesOfTheirKind)
{
    // The cases expect several rules. '#' ends a value but ';' does not, so "0.2 ; thin" is
    // refused and layerHeight stays at 0.18. Infinities clamp to layerHeight's bounds 0.01 and
    // 2.0, while NaN is stored. An int with a fraction, in hex or past 32 bits keeps the default
    // 3. Enumerations take only their exact name, so "Triangle" or "1" leaves infill.shape at 2. A
    // key after a header belongs to that section. A [complexSetExtruder] header fills
    // multiSetExtruder, with the later header winning.
    const ReadCase cases[] = {
        {"float", "layerHeight = 0.25\n", "layerHeight", 0.25f},
        {"'#' starts an inline comment", "layerHeight = 0.2 # thin\n", "layerHeight", 0.2f},
        {"';' inside a value is no comment", "layerHeight = 0.2 ; thin\n", "layerHeight", 0.18f},
        {"comment lines", "; layerHeight = 0.3\n# layerHeight = 0.3\nlayerHeight = 0.25\n",
         "layerHeight", 0.25f},
        {"blanks around key and value", "  layerHeight\t=   0.25  \n", "layerHeight", 0.25f},
        {"float with exponent", "[infill]\nminCombineLayerArea = 1e-05\n",
         "infill.minCombineLayerArea", 1e-05f},
        {"float with trailing text", "layerHeight = 0.25mm\n", "layerHeight", 0.18f},
        {"nan", "layerHeight = nan\n", "layerHeight", kNaN},
        {"NaN in any case", "layerHeight = NaN\n", "layerHeight", kNaN},
        {"inf is clamped to the upper bound", "layerHeight = inf\n", "layerHeight", 2.0f},
        {"+Infinity", "layerHeight = +Infinity\n", "layerHeight", 2.0f},
        {"-INF is clamped to the lower bound", "layerHeight = -INF\n", "layerHeight", 0.01f},
        {"out of range is clamped", "layerHeight = 5\n", "layerHeight", 2.0f},
        {"int", "[infill]\ntopSolidCnt = 7\n", "infill.topSolidCnt", 7},
        {"int with plus sign", "[infill]\ntopSolidCnt = +7\n", "infill.topSolidCnt", 7},
        {"int with a comment", "[infill]\ntopSolidCnt = 7 # few\n", "infill.topSolidCnt", 7},
        {"int written as float", "[infill]\ntopSolidCnt = 30.0\n", "infill.topSolidCnt", 3},
        {"int in hexadecimal", "[infill]\ntopSolidCnt = 0x10\n", "infill.topSolidCnt", 3},
        {"int beyond 32 bits", "[infill]\ntopSolidCnt = 2147483648\n", "infill.topSolidCnt", 3},
        {"smallest int is clamped", "[infill]\ntopSolidCnt = -2147483648\n", "infill.topSolidCnt",
         0},
        {"negative int", "[fan]\nspeed0 = -1\n", "fan.speed0", -1},
        {"bool true", "lineNumber = true\n", "lineNumber", 1},
        {"bool starting with true keeps its default", "lineNumber = trueish\n", "lineNumber", 0},
        {"bool false", "[fixOpenPoly]\nenable = false\n", "fixOpenPoly.enable", 0},
        {"bool 1", "lineNumber = 1\n", "lineNumber", 1},
        {"bool True", "lineNumber = True\n", "lineNumber", 1},
        {"bool YES", "lineNumber = YES\n", "lineNumber", 1},
        {"bool on", "lineNumber = on\n", "lineNumber", 1},
        {"bool 0", "[fixOpenPoly]\nenable = 0\n", "fixOpenPoly.enable", 0},
        {"bool No", "[fixOpenPoly]\nenable = No\n", "fixOpenPoly.enable", 0},
        {"bool OFF", "[fixOpenPoly]\nenable = OFF\n", "fixOpenPoly.enable", 0},
        {"bool FALSE", "[fixOpenPoly]\nenable = FALSE\n", "fixOpenPoly.enable", 0},
        {"bool of another word keeps its default", "[fixOpenPoly]\nenable = maybe\n", "fixOpenPoly.enable", 1},
        {"bool empty keeps its default", "[fixOpenPoly]\nenable =\n", "fixOpenPoly.enable", 1},
        {"empty value keeps the default", "lineNumber = \n", "lineNumber", 0},
        {"enumeration name", "[infill]\nshape = triangle\n", "infill.shape", 1},
        {"enumeration name in another table", "[holeInfill]\nshape = triangle\n",
         "holeInfill.shape", 0},
        {"enumeration name with capital", "[infill]\nshape = Triangle\n", "infill.shape", 2},
        {"enumeration value as number", "[infill]\nshape = 1\n", "infill.shape", 2},
        {"enumeration name with comment", "[fan]\nstate1 = printingRaftTop # raft\n",
         "fan.state1", 3},
        {"enumeration of a root key", "stopPos = center\n", "stopPos", 0},
        {"root key after a header belongs to the section", "[shell]\nprecision = 0.2\n",
         "precision", 0.1f},
        {"dotted key is no path", "platform.sizeX = 200\n", "platform.sizeX", 100},
        {"blanks inside the brackets", "[ shell ]\ncount = 5\n", "shell.count", 5},
        {"text after the closing bracket", "[shell] trailing\ncount = 5\n", "shell.count", 5},
        {"unknown keys are ignored", "noSuchKey = 1\nlayerHeight = 0.3\n[noSection]\nx = 2\n",
         "layerHeight", 0.3f},
        {"CR LF line ends", "layerHeight = 0.3\r\n[shell]\r\ncount = 4\r\n", "shell.count", 4},
        {"CR LF before the first header", "layerHeight = 0.3\r\n[shell]\r\ncount = 4\r\n",
         "layerHeight", 0.3f},
        {"byte-order mark hides the first key", "\xEF\xBB\xBFprecision = 0.2\nlayerHeight = 0.3\n",
         "precision", 0.1f},
        {"byte-order mark leaves the second key", "\xEF\xBB\xBFprecision = 0.2\nlayerHeight = 0.3\n",
         "layerHeight", 0.3f},
        {"same key in two sections", "[bridge]\nenable = false\n[raft]\nenable = true\n",
         "bridge.enable", 0},
        {"same key in two sections, second", "[bridge]\nenable = false\n[raft]\nenable = true\n",
         "raft.enable", 1},
        {"written distModel", "[wasteExtrude]\ndistModel = 42\n", "wasteExtrude.distModel", 42},
        {"section name the file carries", "[complexSetExtruder]\nenable = true\n",
         "multiSetExtruder.enable", 1},
        {"section name the record carries", "[multiSetExtruder]\nextraExtrude = 5\n",
         "multiSetExtruder.extraExtrude", 5},
        {"the file's section name wins",
         "[multiSetExtruder]\nextraExtrude = 5\n[complexSetExtruder]\nextraExtrude = 7\n",
         "multiSetExtruder.extraExtrude", 7},
        {"cross-field rules after reading", "[spiralize]\nvaseMode = true\n[shell]\ncount = 4\n",
         "shell.count", 1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Load starts from the defaults (see the last test), so a refused value always shows as
        // the default, whatever earlier cases read.
        const double got = valueOf(c.key, loadText(c.text));
        // NaN never compares equal to itself, so EXPECT_EQ would fail even on a match; this branch
        // only requires some NaN.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_EQ(got, c.expected);
    }
}

// get_config_value is tested directly on a ptree. The full int32 range passes, one past INT_MAX
// falls back to the given default 5, a trailing "# note" is cut off, and a missing key gives the
// default. get_config_string instead throws ptree_bad_path on a missing key.
TEST(ConfigLoad, ReadersConvertTheWholeRangeOfTheirType)
{
    boost::property_tree::ptree tree;
    tree.put("low", "-2147483648");
    tree.put("high", "2147483647");
    tree.put("over", "2147483648");
    // put splits the path at '.', so this creates key "comment" under child "shell", the same
    // nesting the INI parser builds for a section.
    tree.put("shell.comment", "12 # note");
    EXPECT_EQ(dezeduri::get_config_value<int32_t>(tree, "low", 5), INT_MIN);
    EXPECT_EQ(dezeduri::get_config_value<int32_t>(tree, "high", 5), INT_MAX);
    EXPECT_EQ(dezeduri::get_config_value<int32_t>(tree, "over", 5), 5);
    EXPECT_EQ(dezeduri::get_config_value<int32_t>(tree, "shell.comment", 5), 12);
    EXPECT_EQ(dezeduri::get_config_value<int32_t>(tree, "missing", 5), 5);
    EXPECT_EQ(dezeduri::get_config_string(tree, "shell.comment"), "12");
    EXPECT_THROW(dezeduri::get_config_string(tree, "shell.missing"),
                 boost::property_tree::ptree_bad_path);
}

// The message is the full what() text. It is boost's "file(line): reason" form, and the file part
// is "<unspecified file>" when a MemoryFile is read.
struct ErrorCase {
    const char* name;
    const char* text;
    const char* message;
};

TEST(ConfigLoad, SyntaxErrorsNameTheirLineAndLeaveTheRecord)
{
    const ErrorCase cases[] = {
        {"second header of a section", "[shell]\ncount = 1\n[shell]\ncount = 2\n",
         "<unspecified file>(3): duplicate section name"},
        {"second header with blanks", "[shell]\ncount = 1\n\n[ shell ]\n",
         "<unspecified file>(4): duplicate section name"},
        {"key twice in a section", "[raft]\nenable = true\nmargin = 4\nenable = false\n",
         "<unspecified file>(4): duplicate key name"},
        {"key twice at the root", "precision = 0.1\nlayerHeight = 0.2\nprecision = 0.2\n",
         "<unspecified file>(3): duplicate key name"},
        {"key twice with CR LF", "[raft]\r\nenable = true\r\nenable = false\r\n",
         "<unspecified file>(3): duplicate key name"},
        {"byte-order mark before a header", "\xEF\xBB\xBF[shell]\ncount = 1\n",
         "<unspecified file>(1): '=' character not found in line"},
        {"byte-order mark before a comment", "\xEF\xBB\xBF; engine settings\n",
         "<unspecified file>(1): '=' character not found in line"},
        {"header without closing bracket", "layerHeight = 0.2\n[shell\n",
         "<unspecified file>(2): unmatched '['"},
        {"line without '='", "layerHeight 0.2\n", "<unspecified file>(1): '=' character not found in line"},
        {"line starting with '='", "  = 0.2\n", "<unspecified file>(1): key expected"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The members are set away from their defaults. A load that assigned anything before
        // throwing, or reset the record to defaults, would show up in differences.
        duvire_config_t config = defaultConfig();
        config.layerHeight = 0.33f;
        config.shell.count = 9;
        config.stopPos = 0;
        const duvire_config_t before = config;
        // Holding the MemoryFile here keeps its isOpen flag readable after load has thrown.
        auto file = std::make_shared<MemoryFile>(c.text);
        try {
            ConfigParser().load(file, config);
            ADD_FAILURE() << "no error";
        } catch (const boost::property_tree::ini_parser::ini_parser_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // differences lists the names of members that differ. An empty list is required, so a
        // parse error may not leave a half-loaded record.
        EXPECT_EQ(differences(config, before), std::vector<std::string>());
        // The file must be closed on the error path as well as on success.
        EXPECT_FALSE(file->isOpen);
    }
}

TEST(ConfigLoad, MissingFileFailsAndLeavesTheRecord)
{
    // The path lies inside a folder that does not exist, so opening fails whatever the file's
    // name.
    const std::string path = ::testing::TempDir() + "no-such-folder-dz/default-fdm.cfg";
    duvire_config_t config = defaultConfig();
    config.layerHeight = 0.33f;
    try {
        ConfigParser().load(std::make_shared<dezeduri::DiskFile>(path), config);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "fail to open file " + path);
    }
    EXPECT_EQ(config.layerHeight, 0.33f);
}

// Load resets the whole record to defaults before applying the file. Members the file omits
// therefore lose earlier values: shell.count returns to 2 and raft.enable to false.
TEST(ConfigLoad, LoadStartsFromDefaultsNotFromTheRecord)
{
    duvire_config_t config = defaultConfig();
    config.shell.count = 9;
    config.raft.enable = true;
    ConfigParser().load(std::make_shared<MemoryFile>("layerHeight = 0.3\n"), config);
    EXPECT_EQ(config.shell.count, 2);
    EXPECT_FALSE(config.raft.enable);
    EXPECT_EQ(config.layerHeight, 0.3f);
}

} // namespace
