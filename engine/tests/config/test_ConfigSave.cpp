/*
 * Tests ConfigParser::save. It checks the text form of each kind of member, that saving clamps a
 * copy rather than the record, the order and names of sections, a save-then-load round trip, and
 * how failures are reported. The failures cover enumeration lookup, writing, flushing, closing and
 * opening. Text checks go through saveText and the local valueIn, which cuts one value out of the
 * saved text. Failure checks drive a MemoryFile whose limits and results can be set, or a DiskFile
 * on paths that cannot be written.
 */
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConfigTestUtil.h"
#include "DiskFile.h"
#include "TempDirTest.h"

using dezeduri::ConfigParser;
using dezeduri::duvire_config_t;

namespace {

// The value text of `key` in [section] (empty section: before the first header) of a saved
// file; "<absent>" when the file has no such line.
std::string valueIn(const std::string& text, const std::string& section, const std::string& key)
{
    size_t start = 0;
    // A header is expected to follow a newline and end with one.
    if (!section.empty()) {
        start = text.find("\n[" + section + "]\n");
        if (start == std::string::npos) return "<absent>";
        // start skips '\n', '[', the name, ']' and '\n' (name size + 4) and lands on the first key
        // line of the section.
        start += section.size() + 4;
    }
    // The block ends at the next header or at the end of the text; for the root block it ends at
    // the first header.
    const size_t end = text.find("\n[", start);
    // A '\n' is put in front, so the block's first line matches the "\n" + key search like every
    // other line.
    const std::string block = "\n" + text.substr(start, end == std::string::npos ? end : end - start);
    const size_t at = block.find("\n" + key + " = ");
    if (at == std::string::npos) return "<absent>";
    // from skips '\n', the key and " = " (key size + 4). The value runs to the next newline, or to
    // the end when find gives npos, since substr cuts an overlong count.
    const size_t from = at + key.size() + 4;
    return block.substr(from, block.find('\n', from) - from);
}

// key is the record's path. section and fileKey are the names the file uses, which can differ, as
// multiSetExtruder is written under complexSetExtruder. An empty section means the root block.
struct FormCase {
    const char* name;
    const char* key;
    double value;
    const char* section;
    const char* fileKey;
    const char* text;
};

TEST(ConfigSave, ValuesAreWrittenInTheFormsTheEngineReads)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Floats keep six significant digits, switch to exponent form for small values and drop
    // trailing zeros. Bools are written as true or false and enumerations by name. Values are
    // clamped before writing, so layerHeight 5 is saved as 2.
    const FormCase cases[] = {
        {"six significant digits", "infill.minCombineLayerArea", 1234.5678, "infill",
         "minCombineLayerArea", "1234.57"},
        {"exponent form for small values", "infill.minCombineLayerArea", 0.00001, "infill",
         "minCombineLayerArea", "1e-05"},
        {"no trailing zeros", "preExtrude.length0", 210, "preExtrude", "length0", "210"},
        {"thirds", "platform.centerX", 100.0 / 3, "platform", "centerX", "33.3333"},
        {"negative float", "platform.centerX", -12.5, "platform", "centerX", "-12.5"},
        {"NaN passes the ranges", "layerHeight", nan, "", "layerHeight", "nan"},
        {"negative int", "fan.speed0", -1, "fan", "speed0", "-1"},
        {"large int", "lineNumberMod", 1000000000, "", "lineNumberMod", "1000000000"},
        {"bool", "raft.enable", 1, "raft", "enable", "true"},
        {"enumeration by name", "shell.startMode", 3, "shell", "startMode", "concaveOrConvex"},
        {"enumeration of a shared table", "fan.state1", 3, "fan", "state1", "printingRaftTop"},
        {"above the range", "layerHeight", 5, "", "layerHeight", "2"},
        {"record's section under the engine's name", "multiSetExtruder.extraExtrude", 2.5,
         "complexSetExtruder", "extraExtrude", "2.5"},
        {"distModel has its line", "wasteExtrude.distModel", 42, "wasteExtrude", "distModel",
         "42"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        duvire_config_t config = defaultConfig();
        setValue(c.key, config, c.value);
        EXPECT_EQ(valueIn(saveText(config), c.section, c.fileKey), c.text);
    }
}

// Save runs the range rules on a copy. The text holds layerHeight 2 and innerSize0 lowered to 20 -
// 0.4 = 19.6, but the record keeps 5 and 19.9.
TEST(ConfigSave, SaveClampsItsCopyAndLeavesTheRecord)
{
    duvire_config_t config = defaultConfig();
    config.layerHeight = 5;
    config.primeTower.innerSize0 = 19.9f;
    const std::string text = saveText(config);
    EXPECT_EQ(valueIn(text, "", "layerHeight"), "2");
    EXPECT_EQ(valueIn(text, "primeTower", "innerSize0"), "19.6");
    EXPECT_EQ(config.layerHeight, 5.0f);
    EXPECT_EQ(config.primeTower.innerSize0, 19.9f);
}

// The file has a fixed layout. travelLift and liftHeight come straight after traveInsideThinwall,
// the sections run chamber, complexSetExtruder, delay, and the record's name multiSetExtruder
// never appears.
TEST(ConfigSave, TravelLiftIsWrittenAfterTheThinWallKey)
{
    const std::string text = saveText(defaultConfig());
    EXPECT_NE(text.find("traveInsideThinwall = false\ntravelLift = alwaysOff\nliftHeight = 1\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n[chamber]\n"), std::string::npos);
    EXPECT_LT(text.find("\n[chamber]\n"), text.find("\n[complexSetExtruder]\n"));
    EXPECT_LT(text.find("\n[complexSetExtruder]\n"), text.find("\n[delay]\n"));
    EXPECT_EQ(text.find("multiSetExtruder"), std::string::npos);
}

// Every member away from its default, most of them with more digits than the file keeps.
duvire_config_t variedConfig()
{
    // The parser is built before the loop because the Enum case below reads field.names->size().
    ConfigParser parser; // fills the name tables
    duvire_config_t config = defaultConfig();
    int i = 0;
    for (const dezeduri::ConfigField& field : dezeduri::configFields()) {
        // Multiples of a fixed fraction taken modulo 1 put each field at a different point of its
        // range. For i = 1 the value lies 0.618 of the way from lo to hi, for i = 2 about 0.236.
        const double fraction = std::fmod(++i * 0.6180339887, 1.0);
        switch (field.kind) {
        case dezeduri::FieldKind::Float:
            setValue(field, config, field.lo + (field.hi - field.lo) * fraction);
            break;
        case dezeduri::FieldKind::Int:
            // fraction is below 1 and the result is floored, so ints stay within [lo, hi].
            setValue(field, config, std::floor(field.lo + (field.hi - field.lo) * fraction));
            break;
        case dezeduri::FieldKind::Bool:
            setValue(field, config, !field.def);
            break;
        case dezeduri::FieldKind::Enum:
            // This takes the next name in the enumeration's table, wrapping to 0. The value always
            // has a name, and it differs from the default whenever the table has more than one
            // entry.
            setValue(field, config,
                     (static_cast<int>(field.def) + 1) % static_cast<int>(field.names->size()));
            break;
        }
    }
    return config;
}

TEST(ConfigSave, SavedRecordLoadsBackClampedAndRoundedToSixDigits)
{
    const duvire_config_t config = variedConfig();
    // The expected record is built in two steps: clamp it, then round each float through %g text
    // and back. This mirrors the six significant digits the file keeps.
    duvire_config_t expected = config;
    ConfigParser::set_range(expected);
    for (const dezeduri::ConfigField& field : dezeduri::configFields()) {
        if (field.kind != dezeduri::FieldKind::Float) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(field.asFloat(expected)));
        field.asFloat(expected) = std::strtof(text, nullptr);
    }

    const duvire_config_t loaded = loadText(saveText(config));
    EXPECT_EQ(differences(loaded, expected), std::vector<std::string>());
    // Saving the loaded record must give the same bytes again, so the rounding is stable after one
    // pass.
    EXPECT_EQ(saveText(loaded), saveText(config));
}

TEST(ConfigSave, NaNIsWrittenAndReadBackAsNaN)
{
    duvire_config_t config = defaultConfig();
    config.layerHeight = std::numeric_limits<float>::quiet_NaN();
    // Only NaN-ness is checked on read-back, not the sign of this negative NaN.
    config.infill.density = -std::numeric_limits<float>::quiet_NaN();
    const duvire_config_t loaded = loadText(saveText(config));
    EXPECT_TRUE(std::isnan(loaded.layerHeight));
    EXPECT_TRUE(std::isnan(loaded.infill.density));
}

// An enumeration value with no name in its table makes the name lookup throw std::out_of_range
// with boost's bimap message. By then the file already holds the first 19 lines of the default
// output plus "stopPos = ".
TEST(ConfigSave, EnumerationValueWithoutNameStopsTheFileAtItsKey)
{
    ConfigParser parser;
    const std::string defaults = saveText(defaultConfig());
    size_t cut = 0;
    // cut ends just after the 19th newline of the default text, where the stopPos line begins.
    for (int line = 0; line < 19; ++line) cut = defaults.find('\n', cut) + 1;

    duvire_config_t config = defaultConfig();
    config.stopPos = 5;
    auto file = std::make_shared<MemoryFile>();
    try {
        parser.save(file, config);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "bimap<>: invalid key");
    }
    EXPECT_EQ(file->data, defaults.substr(0, cut) + "stopPos = ");

    config = defaultConfig();
    // A negative enumeration value has no name either and throws the same way.
    config.fan.state1 = -1;
    EXPECT_THROW(parser.save(std::make_shared<MemoryFile>(), config), std::out_of_range);
}

// As the case names show, writeLimit is the number of bytes MemoryFile accepts, and flushResult
// and closeResult are what flush and close return.
struct WriteFailure {
    const char* name;
    size_t writeLimit;
    int flushResult;
    int closeResult;
};

TEST(ConfigSave, FailedWriteFlushOrCloseIsReported)
{
    // static_cast<size_t>(-1) is the largest size_t, so in the last two cases writing never hits
    // the limit and only flush or close fails.
    const WriteFailure cases[] = {
        {"file full after 100 bytes", 100, 0, 0},
        {"file full at the last line", 6700, 0, 0},
        {"flush refused", static_cast<size_t>(-1), -1, 0},
        {"close refused", static_cast<size_t>(-1), 0, -1},
    };
    for (const WriteFailure& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = std::make_shared<MemoryFile>();
        file->writeLimit = c.writeLimit;
        file->flushResult = c.flushResult;
        file->closeResult = c.closeResult;
        try {
            ConfigParser().save(file, defaultConfig());
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // Every failure gives the same message naming the file, here memory:config.
            EXPECT_STREQ(e.what(), "fail to write file memory:config");
        }
        // The file is closed even though save throws.
        EXPECT_FALSE(file->isOpen);
    }
}

TEST(ConfigSave, FullDiskIsReported)
{
    // Writes into the C library's buffer succeed; the disk refuses them at the flush.
    try {
        ConfigParser().save(std::make_shared<dezeduri::DiskFile>("/dev/full"), defaultConfig());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "fail to write file /dev/full");
    }
}

class ConfigSaveDisk : public TempDirTest {};

TEST_F(ConfigSaveDisk, DiskFileRoundTripKeepsTheBytes)
{
    const std::string file = path("engine.cfg");
    const duvire_config_t config = variedConfig();
    ConfigParser parser;
    parser.save(std::make_shared<dezeduri::DiskFile>(file), config);
    const std::string written = readAll(file);
    EXPECT_EQ(written, saveText(config));

    // A default-constructed record is loaded and saved again. Equal bytes require load to set
    // every member the file names, and save to produce the same text from the same values.
    duvire_config_t loaded;
    parser.load(std::make_shared<dezeduri::DiskFile>(file), loaded);
    parser.save(std::make_shared<dezeduri::DiskFile>(file), loaded);
    EXPECT_EQ(readAll(file), written);
}

TEST_F(ConfigSaveDisk, UnopenableFileFailsBeforeWriting)
{
    // The folder "missing" does not exist, so save reports the open failure rather than a write
    // failure.
    const std::string file = path("missing/engine.cfg");
    try {
        ConfigParser().save(std::make_shared<dezeduri::DiskFile>(file), defaultConfig());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "fail to open file " + file);
    }
}

} // namespace
