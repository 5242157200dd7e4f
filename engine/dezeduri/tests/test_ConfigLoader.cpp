// The engine's reading of its configuration file: truth values in their usual spellings.
#include <gtest/gtest.h>

#include "ConfigLoader.h"
#include "ConfigParser.h"
#include "DiskFile.h"
#include "TempDirTest.h"

namespace {

class ConfigLoader : public TempDirTest {};

TEST_F(ConfigLoader, TruthValuesReadInTheirUsualSpellingsAndOtherWordsAreRefusedByName)
{
    dezeduri::duvire_config_t defaults;
    dezeduri::ConfigParser::set_default(defaults);
    // Saves the default settings to a file so each case starts from a complete configuration and
    // differs only in the one value under test.
    dezeduri::ConfigParser().save(std::make_shared<dezeduri::DiskFile>(path("base.cfg")), defaults);
    const std::string base = readAll(path("base.cfg"));
    const std::string section = "\n[bridge]\nenable = true\n";
    // The replacement below edits this exact text, so the test stops here if the saved defaults
    // lack it.
    ASSERT_NE(base.find(section), std::string::npos);
    struct Case {
        const char* text;
        bool expected;
        bool warned;
    };
    // The last two words are not truth spellings: they still load as true, but each adds exactly
    // one warning.
    const Case cases[] = {{"True", true, false},  {"1", true, false},   {"yes", true, false},
                          {"ON", true, false},    {"False", false, false}, {"0", false, false},
                          {"no", false, false},   {"Off", false, false}, {"maybe", true, true},
                          {"truly", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = base;
        text.replace(text.find(section), section.size(), std::string("\n[bridge]\nenable = ") + c.text + "\n");
        const std::string file = write("run.cfg", text);
        dezeduri::SliceSettings s;
        // Starts at the opposite of the expected value, so a pass shows that loading wrote the
        // field.
        s.bridge.enable = !c.expected;
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(dezeduri::loadSettings(file, s, error, warnings)) << error;
        EXPECT_EQ(bool(s.bridge.enable), c.expected);
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            // The warning names both the key and the refused text in quotes.
            EXPECT_NE(warnings[0].find("bridge.enable"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(std::string("\"") + c.text + "\""), std::string::npos) << warnings[0];
        }
    }
}

} // namespace
