// The update check as a user meets it: the waiting dialog, the result boxes
// and the new-version offer, against a loopback stand-in of the update server.
#include "online/CheckUpdateDlg.h"

#include <QScrollArea>
#include <QSettings>

#include <memory>

#include "ModalSteps.h"
#include "OnlineTestKit.h"
#include "UrlCatcher.h"
#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/online/CheckUpdateThd.h"
#include "back/online/UrlMgr.h"

namespace {

// Each test runs against a mirror that serves files over loopback. UrlMgr is given an empty first
// entry followed by the mirror's base, and the form checks the update information the mirror
// serves.
class CheckUpdateDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mirror.started);
        mirror.put("hello", "hi");
        ConfigMgr::useLanguage("en_US");
        // imaginaryVer starts at 5.3.1, and the skip button later writes the skipped version into
        // it.
        config()->imaginaryVer = "5.3.1";
        // Off by default, so constructing a dialog starts no silent check. The silent-check tests
        // switch it on before constructing.
        config()->autoCheckUpdate = false;
        urls = std::make_unique<UrlMgr>(QStringList{QString(), mirror.base()});
    }
    static ConfigMgr* config() { return Singleton<ConfigMgr>::instance(); }
    // A loud check from the menu, answered by script.
    int loudCheck(CheckUpdateDlg& dlg, ModalSteps& script)
    {
        // The script starts before exec because exec blocks until the dialog closes. The script's
        // steps answer the boxes from inside that modal loop.
        script.start();
        return dlg.exec();
    }

    Mirror mirror;
    std::unique_ptr<UrlMgr> urls;
    UrlCatcher catcher;
};

}  // namespace

TEST_F(CheckUpdateDlgTest, LoudCheckReportsEveryOutcome)
{
    struct Case {
        const char* name;
        const char* ver;  // nullptr: no update information on the server
        const char* title;
        TextId text;
    };
    // A version equal to or older than 5.3.1 gives an Information box saying the current version
    // is running. A missing information file gives an Error box.
    const Case cases[] = {
        {"same version", "5.3.1", "Information", Tx663_YouAreRunningThe},
        {"older version", "5.3", "Information", Tx663_YouAreRunningThe},
        {"no information", nullptr, "Error", Tx578_AnErrorOccurredWhile},
    };
    CheckUpdateDlg dlg(nullptr, urls.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // offerVersion writes appInfo1 with the version and en_US notes. Removing the file leaves
        // the mirror with no update information.
        if (c.ver)
            offerVersion(mirror, c.ver, {{"en_US", introBytes("notes")}});
        else
            QFile::remove(mirror.path("appInfo1"));
        ModalSteps script;
        script.thenBox("OK");
        loudCheck(dlg, script);
        // The result box may still be open when exec returns, so the test waits for the script to
        // finish.
        EXPECT_TRUE(spinFor([&script] { return script.finished(); }));
        EXPECT_EQ(dlg.windowTitle(), "Check for Updates");
        EXPECT_EQ(script.boxTitles(), QStringList{c.title});
        EXPECT_EQ(script.boxTexts(), QStringList{TextMgr::text(c.text)});
        // The check dialog closes itself once the result box is answered.
        EXPECT_FALSE(dlg.isVisible());
    }
    // No outcome here opens a download.
    EXPECT_TRUE(catcher.urls.isEmpty());
}

TEST_F(CheckUpdateDlgTest, LoudOfferShowsTheNotesAndOpensTheDownload)
{
    offerVersion(mirror, "5.4.0", {{"en_US", introBytes("First line\nSecond line")}, {"de_DE", introBytes("Deutsch")}});
    // The skipped version equals the offered one, yet the loud check must still offer it.
    config()->imaginaryVer = "5.4.0";  // a skipped version does not hide a loud offer
    CheckUpdateDlg dlg(nullptr, urls.get());
    ModalSteps script;
    QString notes;
    bool skipShown = true;
    // The step waits for the offer dialog, reads the notes and whether the skip button is shown,
    // then accepts the offer.
    script.thenOf<UpdateInfoDlg>([&](UpdateInfoDlg* offer) {
        notes = offer->notesLabel()->text();
        skipShown = offer->skipButton()->isVisible();
        offer->yesButton()->click();
    });
    loudCheck(dlg, script);
    // The download URL is opened after the Yes click, so the test spins until it is caught.
    ASSERT_TRUE(spinFor([this] { return !catcher.urls.isEmpty(); }));
    // The line height is one and a half times the font pixel size at index 1. For example, 16 px
    // gives 24px.
    const int lineHeight = Singleton<UiStateMgr>::instance()->fontPixels()[1] * 3 / 2;
    // Only the en_US notes appear, not the de_DE ones, and the newline becomes a <br/>.
    EXPECT_EQ(notes, QStringLiteral("<p style='line-height:%1px'>First line<br/>Second line</p>").arg(lineHeight));
    // A loud offer hides the skip button; only the silent offer below shows it.
    EXPECT_FALSE(skipShown);
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl("http://download.invalid/5.4.0")});
    // Accepting the offer leaves imaginaryVer unchanged.
    EXPECT_EQ(config()->imaginaryVer, "5.4.0");
}

TEST_F(CheckUpdateDlgTest, PercentEncodedNotesAddressIsFound)
{
    offerVersion(mirror, "5.4.0", {{"en_US", introBytes("Encoded notes")}});
    // The same information with the notes address written percent-encoded.
    QFile info(mirror.path("appInfo1"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    QByteArray text = info.readAll();
    info.close();
    // The file as written by offerVersion names the notes file with a literal space. The next line
    // replaces that space with %20.
    ASSERT_TRUE(text.contains("Tessor Duvire_5.4.0_en_US.intro"));
    text.replace("Tessor Duvire_5.4.0_en_US.intro", "Tessor%20Duvire_5.4.0_en_US.intro");
    mirror.put("appInfo1", text);
    CheckUpdateDlg dlg(nullptr, urls.get());
    ModalSteps script;
    QString notes;
    script.thenOf<UpdateInfoDlg>([&](UpdateInfoDlg* offer) {
        notes = offer->notesLabel()->text();
        EXPECT_EQ(offer->windowTitle(), "Tessor Duvire");
        offer->noButton()->click();
    });
    loudCheck(dlg, script);
    EXPECT_TRUE(spinFor([&script] { return script.finished(); }));
    EXPECT_TRUE(notes.contains("Encoded notes")) << notes.toStdString();
    // No error box appeared, so the encoded address was fetched.
    EXPECT_TRUE(script.boxTexts().isEmpty()) << script.boxTexts().join('|').toStdString();
    // The request line shows %20 as sent, which means the path was not encoded a second time.
    EXPECT_TRUE(mirror.requests().contains("GET /Tessor%20Duvire_5.4.0_en_US.intro"))
        << mirror.requests().join('|').toStdString();
}

TEST_F(CheckUpdateDlgTest, WithoutAServerTheCheckSaysSoAndTheStartStaysSilent)
{
    config()->autoCheckUpdate = true;
    // Both entries are empty, which the check reports as having no update server.
    UrlMgr none(QStringList{QString(), QString()});
    bool shown = false;
    // Watches the start-up check only: gone before the asked-for check, whose box
    // it would take as well.
    auto quiet = std::make_unique<ModalSteps>(1500);
    // The predicate accepts any widget, so any window the start-up check shows counts as shown.
    quiet->then([](QWidget*) { return true; }, [&shown](QWidget* w) {
        shown = true;
        w->close();
    });
    quiet->start();
    CheckUpdateDlg dlg(nullptr, &none);
    // The condition is never true, so this spins the full 500 ms and gives the start-up check time
    // to act.
    spinFor([] { return false; }, 500);
    quiet.reset();
    EXPECT_FALSE(shown) << "the start-up check says nothing";
    ModalSteps script(5000);
    script.thenBox("OK");
    loudCheck(dlg, script);
    EXPECT_TRUE(script.finished());
    // A loud check without a server shows one Information box with this text.
    EXPECT_EQ(script.boxTexts(), QStringList{"No update server is configured in this build."});
    EXPECT_EQ(script.boxTitles(), QStringList{"Information"});
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(CheckUpdateDlgTest, SilentCheckOffersOnceAndSkipIsRemembered)
{
    offerVersion(mirror, "5.4.0", {{"en_US", introBytes("notes")}});
    config()->autoCheckUpdate = true;
    ModalSteps script;
    bool skipShown = false;
    script.thenOf<UpdateInfoDlg>([&](UpdateInfoDlg* offer) {
        skipShown = offer->skipButton()->isVisible();
        offer->skipButton()->click();
    });
    // The script starts before construction because, with autoCheckUpdate on, the silent check
    // begins as the dialog is built.
    script.start();
    {
        CheckUpdateDlg silent(nullptr, urls.get());
        ASSERT_TRUE(spinFor([&script] { return script.finished(); }));
        // An extra 100 ms lets the effects of the skip click settle before the dialog is
        // destroyed.
        spinFor([] { return false; }, 100);
    }
    EXPECT_TRUE(skipShown);
    EXPECT_EQ(config()->imaginaryVer, "5.4.0");
    // The stored value is read back from the ini file under general_/imaginaryVer, which shows the
    // skip reached disk.
    QSettings stored(config()->fileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("general_/imaginaryVer").toString(), "5.4.0");
    EXPECT_TRUE(catcher.urls.isEmpty());

    // The next silent check with the same answer shows nothing.
    bool shown = false;
    ModalSteps quiet(3000);
    quiet.then([](QWidget*) { return true; }, [&shown](QWidget* w) {
        shown = true;
        w->close();
    });
    // The request log is cleared so the wait below sees the new check's request and not the first
    // one.
    mirror.sim.clear_requests();
    quiet.start();
    CheckUpdateDlg again(nullptr, urls.get());
    // Once the information has been fetched, the 500 ms that follow give any offer time to appear.
    ASSERT_TRUE(spinFor([this] { return mirror.requests().contains("GET /appInfo1"); }));
    spinFor([] { return false; }, 500);
    EXPECT_FALSE(shown);
}

TEST_F(CheckUpdateDlgTest, SilentCheckSaysNothingWithoutUpdate)
{
    // Without update information, the silent check must not show its error box.
    QFile::remove(mirror.path("appInfo1"));
    config()->autoCheckUpdate = true;
    bool shown = false;
    ModalSteps quiet(3000);
    quiet.then([](QWidget*) { return true; }, [&shown](QWidget* w) {
        shown = true;
        w->close();
    });
    quiet.start();
    CheckUpdateDlg silent(nullptr, urls.get());
    // The test waits for the fetch itself, so the silence is observed after the check has had its
    // answer.
    ASSERT_TRUE(spinFor([this] { return mirror.requests().contains("GET /appInfo1"); }));
    spinFor([] { return false; }, 500);
    EXPECT_FALSE(shown);
}

TEST_F(CheckUpdateDlgTest, AnOfferShowsItsNotesAsTextAndOpensOnlyAWebLink)
{
    const QString intro = "Tessor Duvire_5.4.0_en_US.intro";
    // These notes contain markup, quotes, an ampersand and a newline.
    mirror.put(intro, introBytes("<img src=\"/dev/zero\"> & more\nsecond"));
    for (const char* link : {"file:///etc/passwd", "FILE:///etc/shadow"}) {
        SCOPED_TRACE(link);
        // The information file is built by hand with a file link as the download address.
        mirror.put("appInfo1", "[General]\n" + _CheckUpdateThd::versionKey().toUtf8() + "=5.4.0\n" +
                                   _CheckUpdateThd::downloadKey().toUtf8() + "=" + link + "\nintroUrl=" +
                                   mirror.url(intro).toUtf8() + "\n");
        CheckUpdateDlg dlg(nullptr, urls.get());
        ModalSteps script;
        QString notes;
        script.thenOf<UpdateInfoDlg>([&](UpdateInfoDlg* offer) {
            notes = offer->notesLabel()->text();
            offer->yesButton()->click();
        });
        loudCheck(dlg, script);
        EXPECT_TRUE(spinFor([&script] { return script.finished(); }));
        const int lineHeight = Singleton<UiStateMgr>::instance()->fontPixels()[1] * 3 / 2;
        // The notes are shown as text. < becomes &lt;, " becomes &quot; and & becomes &amp;, so
        // the image tag is never loaded, and only the newline becomes <br/>.
        EXPECT_EQ(notes, QStringLiteral("<p style='line-height:%1px'>&lt;img src=&quot;/dev/zero&quot;&gt; &amp; "
                                        "more<br/>second</p>")
                             .arg(lineHeight));
    }
    // The Yes clicks on file links opened nothing.
    EXPECT_TRUE(catcher.urls.isEmpty()) << catcher.urls.value(0).toString().toStdString();
}

TEST(UpdateInfoDlg, SkipStoresTheVersionAndOpensNothing)
{
    QString notes = "a\nb";
    // The constructor rewrites the notes string it is given, which is passed by reference.
    UpdateInfoDlg offer(nullptr, notes, "7.0.0");
    EXPECT_EQ(notes, "a<br/>b");
    EXPECT_EQ(offer.skipButton()->text(), "Skip This Version");
    EXPECT_EQ(offer.yesButton()->text(), "Yes");
    EXPECT_EQ(offer.noButton()->text(), "No");
    // The dialog is shown first so the click runs as it would for a user. Skip rejects the dialog
    // and stores the version.
    offer.show();
    offer.skipButton()->click();
    EXPECT_EQ(offer.result(), QDialog::Rejected);
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->imaginaryVer, "7.0.0");
    auto* area = offer.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const FontSize level = Singleton<UiStateMgr>::instance()->fontSize();
    // The notes area is 480x250 at FontSize0 and 640x375 at the other levels, with its vertical
    // scroll bar always on.
    EXPECT_EQ(area->size(), level == FontSize0 ? QSize(480, 250) : QSize(640, 375));
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}
