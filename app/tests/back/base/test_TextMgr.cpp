#include "back/base/TextMgr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTranslator>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "back/core/ConfigMgr.h"
#include "back/profile/DataMgr.h"
#include "back/base/TextTable.h"
#include "kit/TooltipEventFilter.h"

namespace {

const char* const kInfill1 =
    "Determines the infill pattern for the interior of model. Hexagon infill is with the\n"
    "highest strength while line infill is with the shortest print time. Triangle infill takes\n"
    "slightly more time than line infill, but with more cohesiveness between layers.";
const char* const kInfill2 =
    "\n3D Infill is a 3D spiral infill shape, generally used when infilling density is lower,\n"
    "and it is recommended to turn off combined infill function.";

// Switches the language for one test and back to English afterwards.
class TextMgrTest : public ::testing::Test {
protected:
    static void useLanguage(const char* code) { TextMgr::setLanguage(code, false); }
    void TearDown() override { useLanguage("en_US"); }
};

TEST_F(TextMgrTest, EveryEntryIsFilledAndContextsHoldTheirCounts)
{
    useLanguage("en_US");
    for (int i = 0; i < TextIdCount; ++i)
        ASSERT_FALSE(TextMgr::text(TextId(i)).isNull()) << i;

    std::map<std::string, int> counts;
    for (const TextSource& source : kTextSources)
        ++counts[source.context ? source.context : "(none)"];
    const std::map<std::string, int> expected{
        {"(none)", 3}, {"url", 1},  {"unit", 2}, {"def", 683},    {"tip", 129},  {"temp", 8},
        {"motor", 2},  {"roll", 2}, {"cut", 1},  {"raft", 1},     {"count", 1}, {"material", 1},
    };
    EXPECT_EQ(counts, expected);

    // Where the small contexts sit in the table.
    struct Place {
        int first;
        int last;
        const char* context;
    };
    const Place places[] = {{3, 3, "url"},      {4, 5, "unit"},      {453, 460, "temp"},
                            {126, 127, "motor"}, {128, 129, "roll"},  {151, 151, "cut"},
                            {374, 374, "raft"},  {377, 377, "count"}, {556, 556, "material"},
                            {691, 808, "tip"},   {810, 820, "tip"},   {809, 809, "def"},
                            {821, 827, "def"}};
    for (const Place& place : places)
        for (int i = place.first; i <= place.last; ++i)
            EXPECT_STREQ(kTextSources[i].context, place.context) << i;
}

TEST_F(TextMgrTest, EntriesKeepTheirSourceTextByteForByte)
{
    useLanguage("en_US");
    struct Case {
        int id;
        std::string utf8;
    };
    const Case cases[] = {
        {0, "\xe2\x84\x83"},
        {1, "\xc2\xa9"},
        {2, "\xc2\xb0"},
        {4, "m"},
        {13, "Error"},
        {36, "&File"},
        {139, "OK"},
        {571, "Abnormal connection of camera \n unable to display "},
        {594, "Are you Sure to remove profile \"%1\"?"},
        {608, "The printing file is out of the print range, the printer cannot print it. "},
        {642, "Out of memory! You can have a try by clicking [Edit]--[Clear Undo-Stack] to "
              "release memory."},
        {668, "Last task is in progress, pending..."},
        {672, "Unknown error!"},
        {716, "Priority use \"inner recess point\" as the start point, or use\n\"closest to "
              "specific location\" as the start point."},
        {724, std::string(kInfill1) + kInfill2},
        {765, "The layers of top raft, when build plate temperature is higher than %1,\nit is "
              "recommended to print more layers to improve the thermal insulation."},
        {818, "Maximum distance from the nozzle center to the extruder border. \nIn order to "
              "avoid the collision between the extruder and models, \nmodel spacing must be "
              "greater than this distance. If raft or brim\nis enabled, the model spacing needs "
              "to be additionally increased \nby the maximum width of raft or brim."},
        {820, "Model File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TextMgr::text(TextId(c.id)).toUtf8().toStdString(), c.utf8);
    }
    // The composed tip shows "3D Infill" at the start of its fourth line.
    EXPECT_TRUE(TextMgr::text(TextId(724)).split('\n').value(3).startsWith("3D Infill"));
    // The link: an opening anchor to an address of ours, no closing tag.
    const QString link = TextMgr::text(Tx3_WebSiteLink);
    EXPECT_TRUE(link.startsWith("<a href=\"https://")) << link.toStdString();
    EXPECT_FALSE(link.contains("</a>"));
    EXPECT_TRUE(link.endsWith(".example"));
    EXPECT_TRUE(TextMgr::text(TextId(666)).endsWith(".example."));
}

TEST_F(TextMgrTest, CatalogueTranslatesBySourceAndContextTogether)
{
    useLanguage("de_DE");
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {12, "Schneiden"},   {106, "Schneiden"},  // one context and source: one translation
        {13, "Fehler"},      {161, "Fehler"},
        {126, "Einschalten"}, {209, "Aktivieren"},  // "Enable" under "motor" and "def"
        {374, "Rand"},       {382, "Abstand"},      // "Margin" under "raft" and "def"
        {377, "Layers"},     {532, "Layers"},       // untranslated sources stay English
        {0, "\xe2\x84\x83"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TextMgr::text(TextId(c.id)), QString::fromUtf8(c.text));
    }
    // Only the first half of the composed tip is translated.
    EXPECT_EQ(TextMgr::text(TextId(724)), QString::fromUtf8("Bestimmt das F\xc3\xbcllmuster.") + kInfill2);
}

TEST_F(TextMgrTest, LanguageWithoutCatalogueFallsBackToEnglishAndDropsTheTranslator)
{
    useLanguage("de_DE");
    ASSERT_EQ(TextMgr::text(TextId(12)), "Schneiden");
    useLanguage("ja_JP");  // in the language table, no catalogue beside the test program
    EXPECT_EQ(TextMgr::text(TextId(12)), "Cut");
    EXPECT_EQ(TextMgr::text(TextId(13)), "Error");
    // No translator of ours is left installed.
    EXPECT_EQ(QCoreApplication::translate("def", "Cut"), "Cut");
}

TEST_F(TextMgrTest, ColonFollowsTheLanguageTable)
{
    ConfigMgr::useLanguage("en_US");
    EXPECT_EQ(TextMgr::getAppendColon(TextId(12)), "Cut:");
    EXPECT_EQ(TextMgr::text(TextId(12)), "Cut");  // the entry itself is unchanged
    ConfigMgr::useLanguage("de_DE");
    EXPECT_EQ(TextMgr::getAppendColon(TextId(12)), "Schneiden:");

    // A language whose row asks for no colon, with a catalogue of its own: the
    // settings hand the row's rule to the table along with the code.
    DataMgr::addLanguageForTest(DatLanguage{"xx_XX", "Test", true});
    ConfigMgr::useLanguage("xx_XX");
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->language, "xx_XX");
    EXPECT_EQ(TextMgr::language(), "xx_XX");
    EXPECT_EQ(TextMgr::getAppendColon(TextId(12)), "XCut");
    ConfigMgr::useLanguage("yy_YY");  // in no table row, no catalogue
    EXPECT_EQ(TextMgr::getAppendColon(TextId(12)), "Cut:");
    Singleton<ConfigMgr>::instance()->language = "en_US";

    // The table takes the rule it is given, and only with the catalogue found:
    // the English sources take the colon.
    struct Case {
        const char* code;
        bool noColon;
        const char* label;
    };
    const Case cases[] = {{"xx_XX", false, "XCut:"}, {"xx_XX", true, "XCut"}, {"yy_YY", true, "Cut:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.noColon ? " without colon" : " with colon"));
        TextMgr::setLanguage(c.code, c.noColon);
        EXPECT_EQ(TextMgr::getAppendColon(TextId(12)), c.label);
    }
    // Every language of the built-in table takes the colon.
    for (const DatLanguage& language : Singleton<DataMgr>::instance()->m_languages) {
        if (language.code != "xx_XX") {
            EXPECT_FALSE(language.noColon) << language.code.toStdString();
        }
    }
}

TEST_F(TextMgrTest, ToolTipsWrapOutsideEnglishAndChinese)
{
    TooltipEventFilter filter;
    qApp->installEventFilter(&filter);
    struct Case {
        const char* code;
        bool wraps;
    };
    const Case cases[] = {{"en_US", false}, {"zh_CN", false}, {"zh_TW", false},
                          {"de_DE", true},  {"ja_JP", true},  {"ko_KR", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        useLanguage(c.code);
        const QString tip = TextMgr::text(TextId(820));
        EXPECT_EQ(TextMgr::getRichIf(TextId(820)), c.wraps ? "<FONT>" + tip + "</FONT>" : tip);

        QLabel label;
        label.setToolTip("plain tip");
        EXPECT_EQ(label.toolTip(), c.wraps ? "<FONT COLOR=black>plain tip</FONT>" : "plain tip");
        label.setToolTip("<b>rich</b>");
        EXPECT_EQ(label.toolTip(), "<b>rich</b>");
        label.setToolTip("");
        EXPECT_EQ(label.toolTip(), "");
    }
    qApp->removeEventFilter(&filter);
}

TEST_F(TextMgrTest, TryTsGivesTheTableTextOrTheFallbackWhenTheLookupThrows)
{
    useLanguage("de_DE");
    EXPECT_EQ(tryTs(Tx13_Error, "error"), "Fehler");

    struct Case {
        const char* name;
        std::function<QString()> lookup;
        const char* fallback;
        QString result;
    };
    const Case cases[] = {
        {"no memory", []() -> QString { throw std::bad_alloc(); }, "out of memory",
         "out of memory"},
        {"runtime", []() -> QString { throw std::runtime_error("x"); }, "error", "error"},
        {"other", []() -> QString { throw 3; }, "unknown error", "unknown error"},
        {"null fallback", []() -> QString { throw 3; }, nullptr, QString()},
        {"no throw", []() { return QString("table"); }, "error", "table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString got = tryText(c.lookup, c.fallback);
        EXPECT_EQ(got, c.result);
        EXPECT_EQ(got.isNull(), c.result.isNull());
    }
}

// A translator that pauses the refill half way and lets a reader thread look
// at the table meanwhile.
class PausingTranslator : public QTranslator {
public:
    std::function<void()> atPause;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (atPause && qstrcmp(context, "def") == 0 && qstrcmp(source, "Quit") == 0) {
            auto act = atPause;
            const_cast<PausingTranslator*>(this)->atPause = nullptr;
            act();
        }
        return QString();
    }
};

TEST_F(TextMgrTest, ReadersSeeOneWholeTableDuringARefill)
{
    useLanguage("de_DE");
    PausingTranslator pausing;
    QCoreApplication::installTranslator(&pausing);
    // TextId 12 ("Cut") is refilled before the pause at TextId 50 ("Quit"),
    // TextId 106 ("Cut" again) after it.
    QString early;
    QString late;
    std::atomic<bool> readerDone{false};
    pausing.atPause = [&]() {
        std::thread reader([&]() {
            early = TextMgr::text(TextId(12));
            late = TextMgr::text(TextId(106));
            readerDone = true;
        });
        // A reader may block until the refill ends; it must not see half of it.
        // Pacing: the reader most likely reads during the pause; one that comes
        // later reads a whole table too.
        QThread::msleep(50);
        if (readerDone) {
            reader.join();
        } else {
            reader.detach();
        }
    };
    useLanguage("en_US");
    QCoreApplication::removeTranslator(&pausing);
    QElapsedTimer clock;
    clock.start();
    while (!readerDone && clock.elapsed() < 30000)
        QThread::msleep(5);  // pacing
    ASSERT_TRUE(readerDone);
    EXPECT_EQ(early, late) << early.toStdString() << " / " << late.toStdString();
}

}  // namespace
