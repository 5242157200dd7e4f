// The adverts: the local list, the choice of the advert to show, the refresh
// from a loopback stand-in of the update server and its installation.
#include "back/online/AdMgr.h"

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>

#include <memory>

#include "OnlineTestKit.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/online/OnlineCfg.h"
#include "back/online/UrlMgr.h"

namespace {

struct AdSpec {
    int id = 0;
    QDateTime begin;
    QDateTime end;
    qint64 interval = 0;
    bool canDisable = true;
    QMap<QString, QString> keys;  // "url_..." and "img_..." entries
};

// Builds the INI-style text that readAdInfo parses: a [General] section with version, updateTime
// and itemCount, then one [itemN] section per advert, numbered from 0 in list order. Times are
// written in ISO form without milliseconds. The version defaults to "2.0";
// ListOfAnotherVersionIsNotRead expects a list written with "3.0" to be ignored as a whole.
QByteArray listText(const QList<AdSpec>& ads, const QString& updateTime, const QString& version = "2.0")
{
    QByteArray text = "[General]\nversion=" + version.toUtf8() + "\nupdateTime=" + updateTime.toUtf8() +
                      "\nitemCount=" + QByteArray::number(ads.size()) + "\n";
    for (int k = 0; k < ads.size(); ++k) {
        const AdSpec& ad = ads[k];
        text += "[item" + QByteArray::number(k) + "]\nid=" + QByteArray::number(ad.id) +
                "\nbeginTime=" + ad.begin.toString(Qt::ISODate).toUtf8() +
                "\nendTime=" + ad.end.toString(Qt::ISODate).toUtf8() +
                "\nshowInterval=" + QByteArray::number(ad.interval) +
                "\ncanDisable=" + (ad.canDisable ? "true" : "false") + "\n";
        // The url_ and img_ keys follow the fixed fields verbatim; a QMap yields them in key
        // order, so img_ entries come before url_ ones.
        for (auto it = ad.keys.begin(); it != ad.keys.end(); ++it)
            text += it.key().toUtf8() + "=" + it.value().toUtf8() + "\n";
    }
    return text;
}

AdSpec ad(int id, const QDateTime& now, qint64 interval = 0)
{
    AdSpec a;
    a.id = id;
    a.begin = now.addDays(-1);
    a.end = now.addDays(1);
    a.interval = interval;
    a.keys = {{"url_en_US", QStringLiteral("http://ad.invalid/%1").arg(id)},
              {"img_en_US", QStringLiteral("%1_img.png").arg(id)}};
    return a;
}

QString adDir()
{
    return Singleton<PathMgr>::instance()->adDir();
}

// Records the id of each item that AdMgr hands over for display, so a test can tell what would
// have been shown.
struct Presenter : AdPresenter {
    QList<int> shown;
    int exec(const AdItem& item) override
    {
        shown << item.id;
        return 1;
    }
};

class AdMgrTest : public ::testing::Test {
protected:
    // Empties the advert folder and resets the language, the last-show times and the switched-off
    // list on the ConfigMgr singleton, so each test starts without state left by an earlier one.
    void SetUp() override
    {
        QDir dir(adDir());
        for (const QString& name : dir.entryList(QDir::Files))
            dir.remove(name);
        ConfigMgr* config = Singleton<ConfigMgr>::instance();
        config->language = "en_US";
        config->lastShowTimeMap.clear();
        config->disabledList.clear();
        now = QDateTime::currentDateTime();
        // If milliseconds were kept, an end time of exactly now would read back up to 999 ms
        // earlier than now, and the "ends now" case would count as ended.
        now = now.addMSecs(-now.time().msec());  // the list keeps seconds
    }
    void writeLocal(const QList<AdSpec>& ads)
    {
        // Every local list carries the same fixed update time;
        // ReadingTheListAgainReplacesWhatWasRead checks that readAdInfo parses it.
        ASSERT_TRUE(writeBytes(Utils::joinPath(adDir(), "adInfo"), listText(ads, "2021-01-01T00:00:00")));
    }
    // The id chosen from a local list of ads, or -1.
    int chosen(const QList<AdSpec>& ads)
    {
        // The manager gets no UrlMgr because only the local list is read. getShowItem returns an
        // index into items(), or a negative value when nothing qualifies.
        writeLocal(ads);
        AdMgr manager(nullptr);
        manager.readAdInfo();
        const int index = manager.getShowItem(now);
        return index < 0 ? -1 : manager.items()[index].id;
    }

    QDateTime now;
};

}  // namespace

// Both ends of the period count: an advert that begins at now or ends at now is shown, while one
// that begins 1 s later or ended 1 s ago is not.
TEST_F(AdMgrTest, ValidityPeriodIncludesBothEnds)
{
    struct Case {
        const char* name;
        int beginSecs;  // relative to now
        int endSecs;
        bool shown;
    };
    const Case cases[] = {
        {"running", -60, 60, true},         {"begins now", 0, 60, true},
        {"ends now", -60, 0, true},         {"begins later", 1, 60, false},
        {"ended", -60, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdSpec a = ad(7, now);
        a.begin = now.addSecs(c.beginSecs);
        a.end = now.addSecs(c.endSecs);
        EXPECT_EQ(chosen({a}), c.shown ? 7 : -1);
    }
}

TEST_F(AdMgrTest, ShowIntervalSinceTheLastShowing)
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // The last showing was 100 s ago. An interval of 3600 s holds the advert back, 100 s lets it
    // through because exactly the interval has passed, and 0 means no wait.
    config->lastShowTimeMap[7] = now.addSecs(-100);
    EXPECT_EQ(chosen({ad(7, now, 3600)}), -1);
    EXPECT_EQ(chosen({ad(7, now, 100)}), 7);
    EXPECT_EQ(chosen({ad(7, now, 0)}), 7);
}

TEST_F(AdMgrTest, SwitchedOffAdvertIsNotShown)
{
    // Id 3 is not in the list and has no effect; only the switched-off 7 is passed over, and with
    // 7 alone nothing is chosen.
    Singleton<ConfigMgr>::instance()->disabledList = {3, 7};
    EXPECT_EQ(chosen({ad(7, now), ad(8, now)}), 8);
    EXPECT_EQ(chosen({ad(7, now)}), -1);
}

TEST_F(AdMgrTest, LanguageChoiceWithEnglishFallbackAndNone)
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    struct Case {
        const char* name;
        const char* language;
        QMap<QString, QString> keys;
        bool shown;
        const char* url;
        const char* img;
    };
    // The user's own language needs both a url_ and an img_ key. Without them the English keys are
    // used. A link of "NONE" or "None" in the chosen language means no advert rather than a
    // fallback, and a link without an image is not enough.
    const Case cases[] = {
        {"own language", "de_DE",
         {{"url_de_DE", "http://de"}, {"img_de_DE", "de.png"}, {"url_en_US", "http://en"}, {"img_en_US", "en.png"}},
         true, "http://de", "de.png"},
        {"english fallback", "de_DE", {{"url_en_US", "http://en"}, {"img_en_US", "en.png"}}, true, "http://en",
         "en.png"},
        {"none in the language", "de_DE",
         {{"url_de_DE", "NONE"}, {"url_en_US", "http://en"}, {"img_en_US", "en.png"}}, false, "", ""},
        {"no image", "de_DE", {{"url_de_DE", "http://de"}}, false, "", ""},
        {"english none", "en_US", {{"url_en_US", "None"}, {"img_en_US", "en.png"}}, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config->language = c.language;
        AdSpec a = ad(5, now);
        a.keys = c.keys;
        EXPECT_EQ(chosen({a}), c.shown ? 5 : -1);
        AdItem item;
        // The same item is built by hand to test matchLanLoc directly: url_ keys go into urls and
        // every other key into imgs.
        for (auto it = c.keys.begin(); it != c.keys.end(); ++it)
            (it.key().startsWith("url_") ? item.urls : item.imgs)[it.key()] = it.value();
        QString url;
        QString img;
        // matchLanLoc must agree with whether chosen picked the advert, and on a match it fills in
        // the link and image it used.
        EXPECT_EQ(AdMgr::matchLanLoc(item, c.language, url, img), c.shown);
        if (c.shown) {
            EXPECT_EQ(url, c.url);
            EXPECT_EQ(img, c.img);
        }
    }
}

TEST_F(AdMgrTest, NeverShownFirstThenLongestAgoThenListOrder)
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    // Trace: none shown gives 1 (list order). With 1 shown at -10 s, 2 is the first never shown.
    // With 2 shown at -5 s, 3 is the only one never shown. With 3 at -20 s it was shown longest
    // ago. Moving 3 to -10 s ties it with 1, and list order picks 1.
    const QList<AdSpec> ads = {ad(1, now), ad(2, now), ad(3, now)};
    EXPECT_EQ(chosen(ads), 1);
    config->lastShowTimeMap[1] = now.addSecs(-10);
    EXPECT_EQ(chosen(ads), 2);
    config->lastShowTimeMap[2] = now.addSecs(-5);
    EXPECT_EQ(chosen(ads), 3);
    config->lastShowTimeMap[3] = now.addSecs(-20);
    EXPECT_EQ(chosen(ads), 3);
    config->lastShowTimeMap[3] = now.addSecs(-10);
    EXPECT_EQ(chosen(ads), 1);
}

TEST_F(AdMgrTest, ReadingTheListAgainReplacesWhatWasRead)
{
    writeLocal({ad(1, now), ad(2, now)});
    AdMgr manager(nullptr);
    manager.readAdInfo();
    // A second read must replace the items rather than append them: two adverts stay two, in list
    // order.
    manager.readAdInfo();
    ASSERT_EQ(manager.items().size(), 2);
    EXPECT_EQ(manager.items()[0].id, 1);
    EXPECT_EQ(manager.items()[1].id, 2);
    EXPECT_EQ(manager.items()[1].imgs.value("img_en_US"), "2_img.png");
    EXPECT_EQ(manager.updateTime(), QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
}

TEST_F(AdMgrTest, ListOfAnotherVersionIsNotRead)
{
    // The same list as writeLocal would write, but with version "3.0".
    ASSERT_TRUE(writeBytes(Utils::joinPath(adDir(), "adInfo"), listText({ad(1, now)}, "2021-01-01T00:00:00", "3.0")));
    AdMgr manager(nullptr);
    manager.readAdInfo();
    EXPECT_TRUE(manager.items().isEmpty());
    EXPECT_EQ(manager.getShowItem(now), -1);
}

TEST_F(AdMgrTest, SixteenthSwitchedOffAdvertDropsTheOldest)
{
    // setDisabled keeps at most 15 ids. Adding the 16th drops id 1, the first one added, and
    // switching 9 back on removes only that id.
    for (int id = 1; id <= 16; ++id)
        AdMgr::setDisabled(id, true);
    QList<int> expected;
    for (int id = 2; id <= 16; ++id)
        expected << id;
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->disabledList, expected);
    AdMgr::setDisabled(9, false);
    expected.removeOne(9);
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->disabledList, expected);
    // Reading the config file shows that the changes are stored at once, under ad/disabledList.
    QSettings stored(Singleton<ConfigMgr>::instance()->fileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("ad/disabledList").toList().size(), 14);
}

namespace {

// The server's list of two adverts whose images the mirror serves.
class AdRefreshTest : public AdMgrTest {
protected:
    void SetUp() override
    {
        AdMgrTest::SetUp();
        ASSERT_TRUE(mirror.started);
        mirror.put("hello", "hi");
        // The two images have different headers and sizes, so a swapped or truncated copy would
        // not compare equal.
        imgA = QByteArray("PNG-A") + QByteArray(100, 'a');
        imgB = QByteArray("PNG-B") + QByteArray(50, 'b');
        mirror.put("img/a.png", imgA);
        mirror.put("img/b.png", imgB);
        AdSpec first = ad(11, now);
        first.keys = {{"url_en_US", "http://ad.invalid/a"}, {"img_en_US", mirror.url("img/a.png")}};
        AdSpec second = ad(12, now);
        // The second advert has only a German image, so under en_US it is installed but never
        // chosen; the display tests expect only id 11.
        second.keys = {{"url_en_US", "http://ad.invalid/b"}, {"img_de_DE", mirror.url("img/b.png")}};
        serve({first, second}, "2022-05-01T10:00:00");
        // The UrlMgr gets the mirror's base address and an empty second entry.
        urls = std::make_unique<UrlMgr>(QStringList{mirror.base(), QString()});
    }
    void serve(const QList<AdSpec>& ads, const QString& updateTime)
    {
        // The list is published as adInfo1, the name the refresh requests, as
        // UnchangedUpdateTimeFetchesNothingMore shows with "GET /adInfo1".
        mirror.put("adInfo1", listText(ads, updateTime));
    }
    QStringList adFiles() const { return QDir(adDir()).entryList(QDir::Files, QDir::Name); }

    Mirror mirror;
    std::unique_ptr<UrlMgr> urls;
    QByteArray imgA;
    QByteArray imgB;
};

}  // namespace

TEST_F(AdRefreshTest, RefreshInstallsTheListAndImagesUnderLocalNames)
{
    AdMgr manager(urls.get());
    EXPECT_TRUE(manager.refresh());
    // Each image is stored under the item's index in the list, an underscore and the last part of
    // its URL: item 0 with a.png becomes 0_a.png. The installed list points at these names, while
    // the links stay as served.
    EXPECT_EQ(adFiles(), (QStringList{"0_a.png", "1_b.png", "adInfo"}));
    EXPECT_EQ(readBytes(Utils::joinPath(adDir(), "0_a.png")), imgA);
    EXPECT_EQ(readBytes(Utils::joinPath(adDir(), "1_b.png")), imgB);
    manager.readAdInfo();
    ASSERT_EQ(manager.items().size(), 2);
    EXPECT_EQ(manager.items()[0].imgs.value("img_en_US"), "0_a.png");
    EXPECT_EQ(manager.items()[1].imgs.value("img_de_DE"), "1_b.png");
    EXPECT_EQ(manager.items()[0].urls.value("url_en_US"), "http://ad.invalid/a");
}

TEST_F(AdRefreshTest, UnchangedUpdateTimeFetchesNothingMore)
{
    AdMgr first(urls.get());
    ASSERT_TRUE(first.refresh());
    mirror.sim.clear_requests();
    // This manager has read the installed list, so it knows its update time. With the same
    // updateTime on the server, refresh fetches only adInfo1 and returns false.
    AdMgr second(urls.get());
    second.readAdInfo();
    EXPECT_FALSE(second.refresh());
    EXPECT_EQ(mirror.requests(), QStringList{"GET /adInfo1"});
    // A newer list is installed again.
    AdSpec only = ad(13, now);
    only.keys = {{"url_en_US", "http://ad.invalid/c"}, {"img_en_US", mirror.url("img/b.png")}};
    // A later updateTime makes the same manager install the new list, replacing the two earlier
    // adverts.
    serve({only}, "2022-06-01T10:00:00");
    EXPECT_TRUE(second.refresh());
    second.readAdInfo();
    ASSERT_EQ(second.items().size(), 1);
    EXPECT_EQ(second.items()[0].id, 13);
}

TEST_F(AdRefreshTest, FailedImageInstallsNothing)
{
    // A single failed image must leave the folder empty: neither the other image nor adInfo is
    // installed.
    mirror.rule("/img/b.png", status(404));
    AdMgr manager(urls.get());
    EXPECT_FALSE(manager.refresh());
    EXPECT_TRUE(adFiles().isEmpty());
}

TEST_F(AdRefreshTest, ImageNamesOutsideTheAdvertFolderAreLeftOut)
{
    // Percent-encoded "../" segments in the image name would place the stored file outside the
    // advert folder.
    const QString escape = mirror.base() + "img/..%2F..%2Fescaped.png";
    mirror.rule("/img/..%2F..%2Fescaped.png", [] {
        httpsim::Rule r;
        r.has_body = true;
        r.body = "evil";
        return r;
    }());
    AdSpec evil = ad(21, now);
    evil.keys = {{"url_en_US", "http://ad.invalid/e"}, {"img_en_US", escape}};
    AdSpec fine = ad(22, now);
    fine.keys = {{"url_en_US", "http://ad.invalid/f"}, {"img_en_US", mirror.url("img/a.png")}};
    serve({evil, fine}, "2022-05-01T10:00:00");
    AdMgr manager(urls.get());
    // The refresh still succeeds. The image is never requested, no escaped.png exists anywhere
    // under the home folder, and the advert is kept without images, so getShowItem falls to index
    // 1. The good image is stored as 1_a.png because it belongs to item 1.
    EXPECT_TRUE(manager.refresh());
    EXPECT_FALSE(mirror.requests().contains("GET /img/..%2F..%2Fescaped.png"));
    EXPECT_EQ(adFiles(), (QStringList{"1_a.png", "adInfo"}));
    QDirIterator all(Singleton<PathMgr>::instance()->homeDir(), QDir::Files, QDirIterator::Subdirectories);
    while (all.hasNext())
        EXPECT_FALSE(all.next().endsWith("escaped.png"));
    manager.readAdInfo();
    ASSERT_EQ(manager.items().size(), 2);
    EXPECT_TRUE(manager.items()[0].imgs.isEmpty());
    EXPECT_EQ(manager.getShowItem(now), 1);
}

TEST_F(AdRefreshTest, StalledServerGivesUpTheRefresh)
{
    // The server holds adInfo1 for 60 s against a 400 ms timeout. The refresh must give up well
    // within 5 s and install nothing. The timeout is restored right after the call so later tests
    // use the normal value.
    mirror.rule("/adInfo1", delayed(60000));
    OnlineCfg::setHttpTimeoutMs(400);
    QElapsedTimer clock;
    clock.start();
    AdMgr manager(urls.get());
    EXPECT_FALSE(manager.refresh());
    OnlineCfg::setHttpTimeoutMs(OnlineCfg::kHttpTimeoutMs);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(adFiles().isEmpty());
}

TEST_F(AdRefreshTest, NewListIsShownWithinOneSecondOfTheStartOnly)
{
    struct Case {
        const char* name;
        int listDelayMs;
        bool shown;
    };
    const Case cases[] = {{"prompt list", 0, true}, {"late list", 1500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs SetUp again for each case, to empty the folder, reset the config and publish the
        // list afresh before the delay rule is added.
        SetUp();
        mirror.rule("/adInfo1", delayed(c.listDelayMs));
        Presenter presenter;
        AdMgr manager(urls.get());
        manager.doProcess(&presenter);
        // doProcess shows nothing at once because the folder holds no list yet. After the list is
        // installed, the test waits up to 1 s for a showing: a list that arrived 1500 ms after the
        // start must not be shown.
        EXPECT_TRUE(presenter.shown.isEmpty());
        ASSERT_TRUE(spinFor([] { return QFileInfo::exists(Utils::joinPath(adDir(), "adInfo")); }, 30000));
        spinFor([&presenter] { return !presenter.shown.isEmpty(); }, 1000);
        EXPECT_EQ(presenter.shown, c.shown ? QList<int>{11} : QList<int>());
        // exit must return true, meaning the manager's work ended within 5 s.
        EXPECT_TRUE(manager.exit(5000));
    }
}

TEST_F(AdRefreshTest, InstalledAdvertIsShownAtTheNextStart)
{
    {
        // The first manager installs the list and is destroyed at the end of the scope, before the
        // next one starts.
        AdMgr first(urls.get());
        ASSERT_TRUE(first.refresh());
    }
    Presenter presenter;
    AdMgr next(urls.get());
    next.doProcess(&presenter);
    // With an installed list, doProcess shows advert 11 before returning; no waiting happens here.
    EXPECT_EQ(presenter.shown, QList<int>{11});
    EXPECT_TRUE(next.exit(5000));
}
