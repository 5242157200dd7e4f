/*
 * Checks the overlay kit's three widgets by what they render and how they react to synthetic mouse
 * input. The OverlayIconBtn tests build each button from a fixture that gives one single-colour
 * image per state. They tell the shown state by sampling the centre of the current icon, so each
 * expected colour stands for the normal, pressed or disabled image. OverlayTitleWgt and OverlayDlg
 * are rendered into transparent ARGB images and probed at fixed pixels. Every case builds a fresh
 * widget, so no press, check or size state carries from one case to the next.
 */
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "KitTestKit.h"
#include "kit/OverlayDlg.h"
#include "kit/OverlayIconBtn.h"
#include "kit/OverlayTitleWgt.h"

namespace {

// Four distinct colours, so a sampled pixel names exactly one image; kNormal2 differs from the
// rest so that swapping in new icons shows up.
const QColor kOverlayNormal(200, 0, 0), kOverlayPress(0, 200, 0), kOverlayDisable(90, 90, 90), kNormal2(0, 0, 200);

class OverlayIconBtnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_img.add("n", kOverlayNormal);
        m_img.add("p", kOverlayPress);
        m_img.add("d", kOverlayDisable);
        m_img.add("n2", kNormal2);
    }
    // The fixed 120x40 size is what later pixel coordinates assume: corners at (0,0), (0,39),
    // (119,0) and (119,39), and the centre at (60,20).
    std::unique_ptr<OverlayIconBtn> make(bool lt = true, bool lb = true, bool rt = true, bool rb = true)
    {
        auto btn = std::make_unique<OverlayIconBtn>(m_img.path("n"), m_img.path("p"), m_img.path("d"), lt, lb, rt, rb);
        btn->resize(120, 40);
        return btn;
    }
    // The colour of the icon the button shows.
    static QColor iconColour(const OverlayIconBtn& btn)
    {
        // The centre of a 16x16 pixmap is enough, because each fixture image is one flat colour.
        return btn.icon().pixmap(16, 16).toImage().pixelColor(8, 8);
    }

    StateImages m_img;
};

TEST_F(OverlayIconBtnTest, ReleaseChoosesIconByHitAndCheckState)
{
    struct Case {
        const char* name;
        bool checkable, checkedBefore;
        QPoint releaseAt;
        bool checkedAfter;
        QColor icon;
    };
    // in is the button's centre; out lies past its right edge at x = 200, so a release there
    // misses the button.
    const QPoint in(60, 20), out(200, 20);
    // Only a release inside toggles a checkable button, and a release outside keeps the check
    // state. In every case the icon after release is the pressed one exactly when the button ends
    // checked.
    const Case cases[] = {
        {"plain inside", false, false, in, false, kOverlayNormal},
        {"plain outside", false, false, out, false, kOverlayNormal},
        {"unchecked inside", true, false, in, true, kOverlayPress},
        {"checked inside", true, true, in, false, kOverlayNormal},
        {"checked outside keeps its state", true, true, out, true, kOverlayPress},
        {"unchecked outside keeps its state", true, false, out, false, kOverlayNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto btn = make();
        btn->setCheckable(c.checkable);
        btn->setChecked(c.checkedBefore);
        // Every case presses inside first, so the pressed icon must show before the release
        // whatever the check state is.
        sendMouse(btn.get(), QEvent::MouseButtonPress, in);
        EXPECT_EQ(iconColour(*btn), kOverlayPress);
        sendMouse(btn.get(), QEvent::MouseButtonRelease, c.releaseAt);
        EXPECT_EQ(btn->isChecked(), c.checkedAfter);
        EXPECT_EQ(iconColour(*btn), c.icon);
    }
}

TEST_F(OverlayIconBtnTest, MoveWhilePressedShowsPressedIconInsideOrWhenChecked)
{
    struct Case {
        const char* name;
        bool checkable, checked;
        QPoint at;
        QColor icon;
    };
    // {-5, 10} is just left of the button. Outside, the pressed icon stays only when the button is
    // checked.
    const Case cases[] = {{"inside", false, false, {10, 10}, kOverlayPress},
                          {"outside", false, false, {-5, 10}, kOverlayNormal},
                          {"outside checked", true, true, {-5, 10}, kOverlayPress},
                          {"outside unchecked", true, false, {-5, 10}, kOverlayNormal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto btn = make();
        btn->setCheckable(c.checkable);
        btn->setChecked(c.checked);
        sendMouse(btn.get(), QEvent::MouseButtonPress, {10, 10});
        sendMouse(btn.get(), QEvent::MouseMove, c.at);
        EXPECT_EQ(iconColour(*btn), c.icon);
    }
    // A right-button press leaves the icon alone.
    auto btn = make();
    // Only the left button counts as a press, so the icon stays normal here.
    sendMouse(btn.get(), QEvent::MouseButtonPress, {10, 10}, Qt::RightButton);
    EXPECT_EQ(iconColour(*btn), kOverlayNormal);
    // A move with no button held (Qt sends one when a dialog the click opened
    // closes) is no press: the icon stays normal.
    sendMouse(btn.get(), QEvent::MouseButtonPress, {10, 10});
    sendMouse(btn.get(), QEvent::MouseButtonRelease, {10, 10});
    // Without the explicit Qt::NoButton, sendMouse would pass its default button, and the move
    // would look like a drag.
    sendMouse(btn.get(), QEvent::MouseMove, {12, 10}, Qt::NoButton);
    EXPECT_EQ(iconColour(*btn), kOverlayNormal);
}

TEST_F(OverlayIconBtnTest, SetCheckedOnlyForCheckableAndEnabledChangeIcons)
{
    auto btn = make();
    // setChecked has no effect until the button is checkable, so both the state and the icon stay
    // normal.
    btn->setChecked(true);
    EXPECT_FALSE(btn->isChecked());
    EXPECT_EQ(iconColour(*btn), kOverlayNormal);
    btn->setCheckable(true);
    btn->setChecked(true);
    EXPECT_TRUE(btn->isChecked());
    EXPECT_EQ(iconColour(*btn), kOverlayPress);
    btn->setChecked(false);
    EXPECT_EQ(iconColour(*btn), kOverlayNormal);

    btn->setEnabled(false);
    EXPECT_EQ(iconColour(*btn), kOverlayDisable);
    btn->setEnabled(true);
    EXPECT_EQ(iconColour(*btn), kOverlayNormal);

    // New icons show the one that fits the state: disabled, down, or normal.
    btn->setEnabled(false);
    // While disabled, the third path is the one shown; kNormal2 proves setIcons refreshed the
    // disabled slot at once.
    btn->setIcons(m_img.path("n2"), m_img.path("p"), m_img.path("n2"));
    EXPECT_EQ(iconColour(*btn), kNormal2);
    btn->setEnabled(true);
    btn->setDown(true);
    // While down, the second path shows, so kOverlayNormal here proves the pressed slot was used.
    btn->setIcons(m_img.path("n2"), m_img.path("n"), m_img.path("d"));
    EXPECT_EQ(iconColour(*btn), kOverlayNormal);
    btn->setDown(false);
    // Neither disabled nor down, the first path shows.
    btn->setIcons(m_img.path("n2"), m_img.path("p"), m_img.path("d"));
    EXPECT_EQ(iconColour(*btn), kNormal2);
}

TEST_F(OverlayIconBtnTest, CornerFlagsRoundTheirCornersOnly)
{
    struct Case {
        const char* name;
        bool lt, lb, rt, rb;
    };
    const Case cases[] = {{"left top", true, false, false, false},
                          {"left bottom", false, true, false, false},
                          {"right top", false, false, true, false},
                          {"right bottom", false, false, false, true},
                          {"all", true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto btn = make(c.lt, c.lb, c.rt, c.rb);
        // A corner counts as cut when its pixel is below half opacity. Only the flagged corner
        // should be cut, and an unflagged corner stays opaque.
        auto clear = [&](QPoint p) { return renderedAt(btn.get(), p).alpha() < 128; };
        EXPECT_EQ(clear({0, 0}), c.lt);
        EXPECT_EQ(clear({0, 39}), c.lb);
        EXPECT_EQ(clear({119, 0}), c.rt);
        EXPECT_EQ(clear({119, 39}), c.rb);
        // The top edge's middle is the white normal background, whatever the corners are.
        EXPECT_EQ(renderedAt(btn.get(), {60, 2}), QColor("#ffffff"));
    }
}

TEST_F(OverlayIconBtnTest, CheckedButtonTakesThePressedBackground)
{
    auto btn = make();
    btn->setCheckable(true);
    btn->setChecked(true);
    // A checked button paints the pressed background, which defaults to #0cd89c.
    // setPressBackgroundColor replaces it at the next render, and unchecking returns to white.
    EXPECT_EQ(renderedAt(btn.get(), {60, 2}), QColor("#0cd89c"));
    btn->setPressBackgroundColor("#ff8000");
    EXPECT_EQ(renderedAt(btn.get(), {60, 2}), QColor("#ff8000"));
    btn->setChecked(false);
    EXPECT_EQ(renderedAt(btn.get(), {60, 2}), QColor("#ffffff"));
}

// Whether any pixel in the rows [top, bottom) is darker than mid-grey (title text).
bool hasDarkPixel(const QImage& img, int top, int bottom)
{
    // Requiring alpha above 200 skips the transparent and antialiased corners, so only opaque dark
    // pixels count as text.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).alpha() > 200 && img.pixelColor(x, y).lightness() < 128)
                return true;
    return false;
}

TEST(OverlayTitleWgtTest, WhitePanelWithTitleBarAndSeparator)
{
    OverlayTitleWgt panel(nullptr);
    panel.resize(200, 120);
    panel.setTitle("Move");
    QImage img(panel.size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    panel.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());

    // Corner pixels are not fully opaque, because the panel's corners are rounded.
    EXPECT_LT(img.pixelColor(0, 0).alpha(), 255);  // rounded corners
    EXPECT_LT(img.pixelColor(199, 119).alpha(), 255);
    EXPECT_EQ(img.pixelColor(100, 80), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(5, 60), QColor(Qt::white));
    // The separator runs from x = 20 to width - 21 on row 41.
    EXPECT_EQ(img.pixelColor(20, 41), QColor("#e1e2e6"));
    EXPECT_EQ(img.pixelColor(179, 41), QColor("#e1e2e6"));
    EXPECT_EQ(img.pixelColor(19, 41), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(180, 41), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(100, 40), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(100, 42), QColor(Qt::white));
    // The title sits in the 40-pixel bar, centred.
    EXPECT_TRUE(hasDarkPixel(img, 0, 40));
    // Nothing dark appears below the separator; the title never spills out of the bar.
    EXPECT_FALSE(hasDarkPixel(img, 42, 120));
    // These collect the leftmost and rightmost dark columns in the bar. Their midpoint must be
    // within 2 pixels of 100; for example, text spanning x = 80..121 gives 100.
    int left = 200, right = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (img.pixelColor(x, y).lightness() < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_LE(std::abs((left + right) / 2 - 100), 2);

    // A new title shows at the next repaint.
    panel.setTitle(QString());
    img.fill(Qt::transparent);
    panel.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_FALSE(hasDarkPixel(img, 0, 40));
}

TEST(OverlayTitleWgtTest, AdjustSizeIsInvokableByName)
{
    OverlayTitleWgt panel(nullptr);
    panel.resize(500, 500);
    panel.setMinimumSize(0, 0);
    QWidget* child = new QWidget(&panel);
    child->setGeometry(10, 10, 50, 60);
    // A queued invocation by name succeeds only if adjustSize is known to the meta-object. The
    // size stays 500x500 until the queued call runs during processEvents, which then shrinks the
    // panel towards its child.
    ASSERT_TRUE(QMetaObject::invokeMethod(&panel, "adjustSize", Qt::QueuedConnection));
    EXPECT_EQ(panel.size(), QSize(500, 500));
    QCoreApplication::processEvents();
    EXPECT_NE(panel.size(), QSize(500, 500));
}

TEST(OverlayDlgTest, FillsItselfWithItsColour)
{
    // Each sampled pixel, corners included, carries the exact colour and its 128 alpha, so the
    // dialog fills its whole rectangle unrounded.
    OverlayDlg dlg(nullptr, QColor(10, 20, 30, 128));
    dlg.resize(30, 20);
    for (QPoint p : {QPoint(0, 0), QPoint(29, 19), QPoint(15, 10)})
        EXPECT_EQ(renderedAt(&dlg, p), QColor(10, 20, 30, 128));
}

}  // namespace
