// The advert window as a user meets it: its size, a click on the image, the
// close button and the switch-off box.
#include "online/AdDlg.h"

#include <QFile>
#include <QImage>
#include <QSettings>

#include "ImageBombs.h"
#include "KitTestKit.h"
#include "ModalSteps.h"
#include "OnlineTestKit.h"
#include "UrlCatcher.h"
#include "back/base/PathMgr.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"

namespace {

// Each test starts from English text, an empty show-time map and an empty switch-off list, and a
// solid 320x200 image saved as 0_ad.png in the advert directory. The item that refers to it has id
// 31, may be switched off and links to one web page.
class AdDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigMgr* config = Singleton<ConfigMgr>::instance();
        ConfigMgr::useLanguage("en_US");
        // ConfigMgr is one shared instance, so entries left by an earlier test would break later
        // checks. One test expects an empty show-time map and another expects a switch-off list of
        // exactly {31}.
        config->lastShowTimeMap.clear();
        config->disabledList.clear();
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(QColor(10, 120, 200));
        // Every dialog in these tests loads this file, so the test stops here if it cannot be
        // written.
        ASSERT_TRUE(image.save(Utils::joinPath(Singleton<PathMgr>::instance()->adDir(), "0_ad.png")));
        item.id = 31;
        item.canDisable = true;
        // Both keys carry the en_US suffix of the language chosen above.
        item.urls["url_en_US"] = "http://ad.invalid/page";
        item.imgs["img_en_US"] = "0_ad.png";
    }
    // Maps the font level to the image scale the dialog is expected to use: 0 gives 1.0, 1 gives
    // 1.5, and any other level gives 2.0. For example, at level 1 the 320x200 image is expected at
    // 480x300.
    static double scale()
    {
        const int level = Singleton<UiStateMgr>::instance()->fontSize();
        return level == 0 ? 1.0 : level == 1 ? 1.5 : 2.0;
    }

    AdItem item;
    // Records each URL the dialog asks to open, so the tests compare its urls list.
    UrlCatcher catcher;
};

}  // namespace

TEST(AdDlgSize, ImageSizeByFontLevelFittedIntoTheScreen)
{
    struct Case {
        QSize image;
        int level;
        QSize screen;
        QSize window;
        int button;
    };
    // The window is the image times the font scale, shrunk to fit the screen with the aspect kept.
    // For example, 800x600 at level 2 is 1600x1200; the height ratio 900/1200 = 0.75 gives
    // 1200x900 on a 1440x900 screen. 321x201 at 1.5 is 481.5x301.5, which rounds to 482x302. The
    // button is 40 times the scale and does not shrink with the screen.
    const Case cases[] = {
        {{320, 200}, 0, {1920, 1080}, {320, 200}, 40},
        {{320, 200}, 1, {1920, 1080}, {480, 300}, 60},
        {{321, 201}, 1, {1920, 1080}, {482, 302}, 60},
        {{320, 200}, 2, {1920, 1080}, {640, 400}, 80},
        {{800, 600}, 2, {1440, 900}, {1200, 900}, 80},
        {{1000, 100}, 0, {500, 1000}, {500, 50}, 40},
        {{100, 1000}, 0, {1000, 500}, {50, 500}, 40},
    };
    for (const Case& c : cases) {
        // This is an out-parameter, zeroed so that an unwritten value fails the comparison.
        int button = 0;
        EXPECT_EQ(AdDlg::fitSize(c.image, c.level, c.screen, button), c.window)
            << c.image.width() << "x" << c.image.height() << " at " << c.level;
        EXPECT_EQ(button, c.button);
    }
}

TEST_F(AdDlgTest, ShowsTheImageAndOpensTheLinkOnAClick)
{
    AdDlg dlg(nullptr);
    QSize shown;
    QPoint closeAt;
    bool boxVisible = false;
    ModalSteps script;
    // The step runs once the dialog itself is the modal widget. Size, button position and box
    // visibility are read here because after exec returns the dialog is hidden.
    script.then([&dlg](QWidget* w) { return w == &dlg; }, [&](QWidget*) {
        shown = dlg.size();
        closeAt = dlg.closeButton()->geometry().topLeft();
        boxVisible = dlg.disableBox()->isVisible();
        // The point (20, 20) lies on the image at every scale and away from the close button in
        // the top-right corner.
        sendMouse(&dlg, QEvent::MouseButtonPress, QPoint(20, 20));
        sendMouse(&dlg, QEvent::MouseButtonRelease, QPoint(20, 20));
        dlg.closeButton()->click();
    });
    script.start();
    // This is a lower bound for the recorded show time, taken before exec with one second to
    // spare.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EQ(dlg.exec(item), QDialog::Rejected);
    const QSize expected(qRound(320 * scale()), qRound(200 * scale()));
    EXPECT_EQ(shown, expected);
    const int button = dlg.closeButton()->width();
    // The close button sits flush in the top-right corner. For example, a 320-wide window with a
    // 40-wide button puts it at (280, 0).
    EXPECT_EQ(closeAt, QPoint(expected.width() - button, 0));
    EXPECT_TRUE(boxVisible);
    EXPECT_EQ(dlg.disableBox()->text(), "Don't show this message again");
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl("http://ad.invalid/page")});
    const auto& shownAt = Singleton<ConfigMgr>::instance()->lastShowTimeMap;
    ASSERT_EQ(shownAt.count(31), 1u);
    EXPECT_GE(shownAt.at(31), before);
    // A separate QSettings on the config file shows the show time was written to disk, keyed by
    // the id as the string "31" under the ad group.
    QSettings stored(Singleton<ConfigMgr>::instance()->fileName(), QSettings::IniFormat);
    EXPECT_TRUE(stored.value("ad/lastShowTimeMap").toMap().contains("31"));
}

TEST_F(AdDlgTest, SwitchOffBoxOnlyForAdvertsThatAllowIt)
{
    AdDlg dlg(nullptr);
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        item.canDisable = allowed;
        // The flag starts as the opposite of the expected value, so the check fails if the step
        // never ran.
        bool visible = !allowed;
        ModalSteps script;
        script.then([&dlg](QWidget* w) { return w == &dlg; }, [&](QWidget*) {
            visible = dlg.disableBox()->isVisible();
            if (allowed)
                dlg.disableBox()->click();
            dlg.reject();
        });
        script.start();
        dlg.exec(item);
        EXPECT_EQ(visible, allowed);
    }
    // Only the run that allowed switching off clicked the box, so 31 is listed exactly once.
    EXPECT_EQ(Singleton<ConfigMgr>::instance()->disabledList, QList<int>{31});
}

TEST_F(AdDlgTest, AdvertWithoutImageOrLinkIsNotShown)
{
    AdDlg dlg(nullptr);
    struct Case {
        const char* name;
        std::function<void(AdItem&)> change;
    };
    const Case cases[] = {
        {"image missing", [](AdItem& a) { a.imgs["img_en_US"] = "9_missing.png"; }},
        {"empty link", [](AdItem& a) { a.urls["url_en_US"] = QString(); }},
        {"none", [](AdItem& a) { a.urls["url_en_US"] = "none"; }},
        // 25 megapixels in a few kilobytes: not decoded, so not shown.
        {"image beyond an advert's size", [](AdItem& a) { a.imgs["img_en_US"] = "9_bomb.png"; }},
    };
    // The oversized image is written before the loop so that its case finds a real file.
    QFile bomb(Utils::joinPath(Singleton<PathMgr>::instance()->adDir(), "9_bomb.png"));
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    bomb.write(imagebombs::whitePng(5000, 5000));
    bomb.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes a copy, so the fixture's item stays whole for the next case.
        AdItem changed = item;
        c.change(changed);
        // No script closes a dialog here, so exec has to return 0 without entering a modal loop.
        EXPECT_EQ(dlg.exec(changed), 0);
        EXPECT_FALSE(dlg.isVisible());
    }
    // None of the refused adverts records a show time.
    EXPECT_TRUE(Singleton<ConfigMgr>::instance()->lastShowTimeMap.empty());
}

TEST_F(AdDlgTest, AClickOpensOnlyAWebLink)
{
    AdDlg dlg(nullptr);
    // Non-web links in lower or upper case and with a host. The dialog is still shown for each,
    // but the click must open nothing.
    for (const char* link : {"file:///etc/shadow", "FILE:///etc/passwd", "file://localhost/etc/passwd"}) {
        SCOPED_TRACE(link);
        item.urls["url_en_US"] = link;
        bool shown = false;
        ModalSteps script;
        script.then([&dlg](QWidget* w) { return w == &dlg; }, [&](QWidget*) {
            shown = true;
            sendMouse(&dlg, QEvent::MouseButtonPress, QPoint(20, 20));
            sendMouse(&dlg, QEvent::MouseButtonRelease, QPoint(20, 20));
            dlg.reject();
        });
        script.start();
        dlg.exec(item);
        EXPECT_TRUE(shown);
    }
    // On failure this prints the first URL caught; value(0) gives an empty URL when the list is
    // empty.
    EXPECT_TRUE(catcher.urls.isEmpty()) << catcher.urls.value(0).toString().toStdString();
}
