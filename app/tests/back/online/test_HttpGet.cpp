// Downloads of the online services: their time bound and the local names of
// downloaded files.
#include "back/online/HttpGet.h"

#include <QElapsedTimer>

#include "OnlineTestKit.h"
#include "back/online/OnlineCfg.h"

namespace {

// Shortens the services' download bound for one test.
struct ShortBound {
    // Sets the services' shared bound for as long as the object lives; the destructor puts back
    // the default constant even when an assertion ends the test early, so later tests, the default
    // check among them, see 30000 again.
    explicit ShortBound(int ms) { OnlineCfg::setHttpTimeoutMs(ms); }
    ~ShortBound() { OnlineCfg::setHttpTimeoutMs(OnlineCfg::kHttpTimeoutMs); }
};

}  // namespace

TEST(HttpGet, DownloadsAreBoundedByThirtySecondsByDefault)
{
    EXPECT_EQ(OnlineCfg::httpTimeoutMs(), 30000);
}

TEST(HttpGet, StalledServerEndsAsNetworkErrorWhenTheBoundExpires)
{
    Mirror mirror;
    // The rule holds its answer for 60 s, far past the 400 ms bound set below, so only the bound
    // can end this call.
    mirror.rule("/stalled", delayed(60000));
    ShortBound bound(400);
    QElapsedTimer clock;
    clock.start();
    QByteArray body = "untouched";
    EXPECT_FALSE(HttpGet::get(mirror.url("stalled"), body, HttpGet::maxInfoBytes));
    // 5000 ms leaves room above the 400 ms bound for a slow machine while staying far under the 60
    // s delay.
    EXPECT_LT(clock.elapsed(), 5000);
    // A failed download leaves the caller's buffer exactly as it was.
    EXPECT_EQ(body, "untouched");
}

TEST(HttpGet, ReplyBodyAndErrors)
{
    Mirror mirror;
    ASSERT_TRUE(mirror.put("file", "contents"));
    mirror.rule("/broken", status(500));
    // A rule with close set ends the connection without sending any answer.
    httpsim::Rule dropped;
    dropped.close = true;
    mirror.rule("/dropped", dropped);
    QByteArray body;
    EXPECT_TRUE(HttpGet::get(mirror.url("file"), body, HttpGet::maxInfoBytes));
    EXPECT_EQ(body, "contents");
    // "missing" has neither a file nor a rule on the mirror; each of the three cases must fail.
    for (const char* name : {"missing", "broken", "dropped"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(HttpGet::get(mirror.url(name), body, HttpGet::maxInfoBytes));
    }
    // A string that is not a URL at all fails in the same way.
    EXPECT_FALSE(HttpGet::get("error", body, HttpGet::maxInfoBytes));
}

TEST(HttpGet, AnAnswerLongerThanTheBoundEndsAsAnErrorAndKeepsNothing)
{
    Mirror mirror;
    ASSERT_TRUE(mirror.put("exact", QByteArray(1000, 'e')));
    ASSERT_TRUE(mirror.put("over", QByteArray(1001, 'o')));
    mirror.rule("/endless", endless());
    // Like "/endless", with an argument of 10 << 30 bytes, that is 10 GiB.
    mirror.rule("/claims", endless(int64_t(10) << 30));
    QByteArray body = "untouched";
    // The bound is inclusive: exactly 1000 bytes against a bound of 1000 succeeds; 1001 below does
    // not.
    EXPECT_TRUE(HttpGet::get(mirror.url("exact"), body, 1000));
    EXPECT_EQ(body, QByteArray(1000, 'e'));
    // Reset so each failing case can be checked against an unchanged buffer.
    body = "untouched";
    for (const char* name : {"over", "endless", "claims"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(HttpGet::get(mirror.url(name), body, 1000));
        EXPECT_EQ(body, "untouched");
    }
    // The endless answers were left long before their end.
    EXPECT_LT(mirror.sim.endless_sent(), int64_t(64) << 20);
}

TEST(HttpGet, LocalNamesStayInsideTheirFolder)
{
    // The name is the percent-decoded last path segment without its query; anything that decodes
    // to a dot name, a slash, a backslash or a NUL, or an empty segment, gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/a/b.png", "b.png"},
        {"http://h/a/name%20with%20space_en_US.intro", "name with space_en_US.intro"},
        {"http://h/a/b.bin?x=1", "b.bin"},
        {"http://h/a/..%2F..%2Fevil.bin", ""},
        {"http://h/a/%2E%2E", ""},
        {"http://h/a/.", ""},
        {"http://h/a/", ""},
        {"http://h/a/x%5Cy.png", ""},
        {"http://h/a/x%00y.png", ""},
        {"http://h/a/..%5Cevil.bin", ""},
    };
    // The URL is streamed into the failure message to show which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(HttpGet::localFileName(c.first), QString(c.second)) << c.first;
}
