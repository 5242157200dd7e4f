// The update check's thread against a loopback stand-in of the update server.
#include "back/online/CheckUpdateThd.h"

#include <QElapsedTimer>

#include <memory>

#include "OnlineTestKit.h"
#include "back/online/OnlineCfg.h"
#include "back/online/UrlMgr.h"

namespace {

// The header that release notes must begin with. The notes the thread reports have it removed.
const QByteArray kMarker = QByteArray("\xEF\xBB\xBF") + "APP_INTRO:";

// One checkDone signal, as captured by the lambda in SetUp.
struct Result {
    bool arrived = false;
    bool updated = false;
    bool errored = false;
    QString ver;
};

class CheckUpdateThdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mirror.started);
        mirror.put("hello", "hi");
        urls = std::make_unique<UrlMgr>(QStringList{mirror.base(), QString()});
        thread = std::make_unique<_CheckUpdateThd>(urls.get());
        // The connection is tied to receiver, so it ends when receiver is destroyed.
        QObject::connect(thread.get(), &_CheckUpdateThd::checkDone, &receiver,
                         [this](bool updated, bool errored, QString ver) {
                             result.arrived = true;
                             result.updated = updated;
                             result.errored = errored;
                             result.ver = ver;
                         });
    }
    // Destroys the thread first, while receiver, urls and the mirror still exist.
    void TearDown() override { thread.reset(); }

    void offer(const QString& ver, const QMap<QString, QByteArray>& notes, bool withIntroKey = true)
    {
        // Publishes version ver on the mirror with notes per language. withIntroKey false leaves
        // out the introUrl key, a case UnusableInformationIsAnError expects to be an error.
        offerVersion(mirror, ver, notes, withIntroKey);
    }
    Result check(const QString& language, bool honourSkipped, const QString& skipped = "5.3.1")
    {
        // Clears the last result, then waits up to 15 s for checkDone. If nothing arrives, the
        // returned Result has arrived false.
        result = Result();
        thread->startCheck(language, honourSkipped, skipped);
        spinFor([this] { return result.arrived; }, 15000);
        return result;
    }

    Mirror mirror;
    std::unique_ptr<UrlMgr> urls;
    std::unique_ptr<_CheckUpdateThd> thread;
    QObject receiver;
    Result result;
};

}  // namespace

TEST(CheckUpdateVersions, NewerIsDecidedPartByPartAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    };
    // Parts are compared as numbers, so 5.10.0 beats 5.9.9. On equal parts the longer version is
    // newer (5.3.0 over 5.3, not the reverse). In these cases a non-numeric part behaves like 0:
    // 5.x.1 beats 5.0.0, while 5.x does not beat 5.0.
    const Case cases[] = {
        {"5.3", "5.3.1", false},     {"5.3.1", "5.3.1", false}, {"5.3.1.1", "5.3.1", true},
        {"5.10.0", "5.9.9", true},   {"5.4.0", "5.3.1", true},  {"5.3.0", "5.3", true},
        {"5.3", "5.3.0", false},     {"6", "5.9.9", true},      {"5.x.1", "5.0.0", true},
        {"5.x", "5.0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_CheckUpdateThd::isNewVersion(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

TEST_F(CheckUpdateThdTest, ServerVersionAgainstTheBaseline)
{
    struct Case {
        const char* ver;
        bool updated;
    };
    const Case cases[] = {{"5.3", false}, {"5.3.1", false}, {"5.3.1.1", true}, {"5.10.0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ver);
        offer(c.ver, {{"en_US", kMarker + "notes of " + c.ver}});
        const Result r = check("en_US", true);
        ASSERT_TRUE(r.arrived);
        EXPECT_EQ(r.updated, c.updated);
        EXPECT_FALSE(r.errored);
        EXPECT_EQ(r.ver, c.ver);
        EXPECT_EQ(thread->downloadUrl(), c.updated ? QString("http://download.invalid/") + c.ver : QString());
        EXPECT_EQ(thread->notes(), c.updated ? QString("notes of ") + c.ver : QString());
    }
}

TEST_F(CheckUpdateThdTest, SkippedVersionSilencesOnlyTheSilentCheck)
{
    offer("5.4.0", {{"en_US", kMarker + "five four"}});
    // With honourSkipped set, an offer equal to the skipped version counts as no update. Without
    // it, the same offer is an update.
    const Result silent = check("en_US", true, "5.4.0");
    EXPECT_FALSE(silent.updated);
    EXPECT_FALSE(silent.errored);
    const Result loud = check("en_US", false, "5.4.0");
    EXPECT_TRUE(loud.updated);
    EXPECT_EQ(thread->notes(), "five four");
    // A still newer version is offered to the silent check too.
    offer("5.4.1", {{"en_US", kMarker + "five four one"}});
    // Only the skipped version itself is silenced: 5.4.1 is newer than 5.4.0 and is offered even
    // to the silent check.
    EXPECT_TRUE(check("en_US", true, "5.4.0").updated);
}

TEST_F(CheckUpdateThdTest, NotesInTheUsersLanguageWithFallback)
{
    const QMap<QString, QByteArray> notes = {{"en_US", kMarker + "english"},
                                             {"de_DE", kMarker + "deutsch"},
                                             {"zh_CN", kMarker + "chinese"}};
    offer("5.4.0", notes);
    struct Case {
        const char* language;
        const char* notes;
    };
    // The exact language is used first. Next comes another region of the same language (de_AT to
    // de_DE, zh_TW to zh_CN), and English for anything else.
    const Case cases[] = {
        {"de_DE", "deutsch"}, {"de_AT", "deutsch"}, {"zh_TW", "chinese"}, {"fr_FR", "english"}, {"en_US", "english"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        mirror.sim.clear_requests();
        const Result r = check(c.language, false);
        EXPECT_TRUE(r.updated);
        EXPECT_EQ(thread->notes(), c.notes);
        // Only the chosen notes are fetched.
        EXPECT_EQ(mirror.requests().filter(".intro").size(), 1);
    }
}

TEST_F(CheckUpdateThdTest, NotesEndAtTheFirstZeroByteAndKeepTheirLines)
{
    // The notes are decoded as UTF-8 and cut at the first zero byte, and their line break is kept.
    offer("5.4.0", {{"en_US", kMarker + "line one\nline two\xC3\xA4" + QByteArray(1, '\0') + "hidden"}});
    EXPECT_TRUE(check("en_US", false).updated);
    EXPECT_EQ(thread->notes(), QString::fromUtf8("line one\nline two\xC3\xA4"));
}

TEST_F(CheckUpdateThdTest, UnusableInformationIsAnError)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    // Every case must still produce checkDone, with no update and with the error flag set.
    const Case cases[] = {
        {"no introUrl key", [this]() { offer("5.4.0", {{"en_US", kMarker + "x"}}, false); }},
        {"notes without the marker", [this]() { offer("5.4.0", {{"en_US", "plain text"}}); }},
        {"no notes for any language", [this]() { offer("5.4.0", {{"xx_XX", kMarker + "x"}}); }},
        {"information missing", [this]() { QFile::remove(mirror.path("appInfo1")); }},
        {"server error", [this]() {
             offer("5.4.0", {{"en_US", kMarker + "x"}});
             mirror.rule("/appInfo1", status(500));
         }},
        {"information that never ends", [this]() {
             // The cases run in order on one mirror, so the 500 rule from the "server error" case
             // has to be cleared here before the next offer.
             mirror.sim.clear_rules();
             offer("5.4.0", {{"en_US", kMarker + "x"}});
             mirror.rule("/appInfo1", endless(-1, int64_t(64) << 20));
         }},
        {"notes that never end", [this]() {
             mirror.sim.clear_rules();
             offer("5.4.0", {{"en_US", kMarker + "x"}});
             mirror.rule("/Tessor%20Duvire_5.4.0_en_US.intro", endless(-1, int64_t(64) << 20));
         }},
        {"a version of a list claiming 2^31-1 entries", [this]() {
             mirror.sim.clear_rules();
             // appInfo1 is written by hand: its version value is a serialized variant that, as the
             // case name says, claims 2^31-1 entries.
             mirror.put("appInfo1", "[General]\n" + _CheckUpdateThd::versionKey().toUtf8() +
                                        "=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)\n" +
                                        _CheckUpdateThd::downloadKey().toUtf8() + "=http://d.invalid/x\nintroUrl=x\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const Result r = check("en_US", false);
        ASSERT_TRUE(r.arrived);
        EXPECT_FALSE(r.updated);
        EXPECT_TRUE(r.errored);
    }
}

TEST_F(CheckUpdateThdTest, StalledServerEndsTheCheckAsAnError)
{
    offer("5.4.0", {{"en_US", kMarker + "x"}});
    // appInfo1 is delayed by 60 s against a 400 ms timeout. The check must end as an error within
    // 5 s, and the timeout is restored right after it.
    mirror.rule("/appInfo1", delayed(60000));
    OnlineCfg::setHttpTimeoutMs(400);
    QElapsedTimer clock;
    clock.start();
    const Result r = check("en_US", false);
    OnlineCfg::setHttpTimeoutMs(OnlineCfg::kHttpTimeoutMs);
    ASSERT_TRUE(r.arrived);
    EXPECT_TRUE(r.errored);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(CheckUpdateThdServer, NoServerChosenIsAnError)
{
    // With two empty addresses there is no server to ask, yet checkDone must still arrive with the
    // error flag, and the thread must exit within 3 s.
    UrlMgr urls({QString(), QString()});
    _CheckUpdateThd thread(&urls);
    QObject receiver;
    bool arrived = false;
    bool errored = false;
    QObject::connect(&thread, &_CheckUpdateThd::checkDone, &receiver, [&](bool, bool e, QString) {
        arrived = true;
        errored = e;
    });
    thread.startCheck("en_US", false, "5.3.1");
    EXPECT_TRUE(spinFor([&] { return arrived; }));
    EXPECT_TRUE(errored);
    EXPECT_TRUE(thread.exit(3000));
}
