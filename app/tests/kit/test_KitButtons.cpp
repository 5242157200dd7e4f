/*
 * Tests the kit's image buttons, and the style sheet strings behind them, by painting each widget
 * and reading the colour at its centre. The fixture registers six solid-colour images, one per
 * state, so the sampled colour shows which image a button is drawing. The expand-button tests put
 * two ImgExpandBtn in an ExpandBtnGrp on one parent. They drive button 0 through a table of
 * (checked, ready, expanded) states and record the expanded and readyed signals it emits.
 * LinkButton is checked through a QDesktopServices URL handler that collects URLs instead of
 * opening them.
 */
#include <QButtonGroup>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "KitTestKit.h"
#include "kit/ImgExpandBtn.h"
#include "kit/ImgPushBtn.h"
#include "kit/ImgRdoBtn.h"
#include "kit/LinkButton.h"
#include "kit/StyleSheetMgr.h"

namespace {

// Each colour belongs to exactly one state image, so comparing a sampled pixel with these
// constants names the image on screen.
const QColor kNormal(200, 0, 0), kPress(0, 200, 0), kHover(0, 0, 200), kDisable(90, 90, 90),
    kChecked(200, 200, 0), kExpand(0, 200, 200);

class ImgButtonTest : public ::testing::Test
{
protected:
    // Every image gets a one-letter key, and p() turns that key into the path passed to the button
    // constructors and resetImage.
    void SetUp() override
    {
        m_img.add("n", kNormal);
        m_img.add("p", kPress);
        m_img.add("h", kHover);
        m_img.add("d", kDisable);
        m_img.add("c", kChecked);
        m_img.add("e", kExpand);
    }
    QString p(const char* name) const { return m_img.path(name); }
    // What the user sees: the colour in the middle of the painted button.
    static QColor seen(QWidget* w) { return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2); }

    StateImages m_img;
};

// The sheet must hold each path and both sizes, and no '%' may remain, so every placeholder was
// filled.
TEST(StyleSheetMgrTest, ImageButtonSheetFillsPathsThenSizes)
{
    const QString sheet = StyleSheetMgr::buttonImg(":/a", ":/aHover", ":/aPress", 24, 18);
    EXPECT_TRUE(sheet.contains("background-image: url(:/a);"));
    EXPECT_TRUE(sheet.contains("QPushButton:hover { background-image: url(:/aHover); }"));
    EXPECT_TRUE(sheet.contains("QPushButton:pressed { background-image: url(:/aPress); }"));
    EXPECT_TRUE(sheet.contains("min-width: 24px; max-width: 24px; min-height: 18px; max-height: 18px;"));
    EXPECT_FALSE(sheet.contains('%'));

    // A path with a percent sign stays as it is.
    EXPECT_TRUE(StyleSheetMgr::buttonImg("/tmp/50%x", "h", "p", 1, 2).contains("url(/tmp/50%x)"));
    // The reset sheet is the generic image sheet filled with the three reset resources at 32 by
    // 32.
    EXPECT_EQ(StyleSheetMgr::buttonImgReset(), StyleSheetMgr::buttonImg(":/reset", ":/resetHover", ":/resetPress", 32, 32));
}

TEST(StyleSheetMgrTest, StyledButtonsShowTheirColoursByState)
{
    QPushButton bordered;
    bordered.setStyleSheet(StyleSheetMgr::buttonBorder1());
    bordered.resize(80, 30);
    // On an 80 by 30 button, (40, 15) is the centre and (40, 0) lies on the top border row, so
    // these read the fill colour and the border colour.
    EXPECT_EQ(bordered.grab().toImage().pixelColor(40, 15), QColor(Qt::white));
    EXPECT_EQ(bordered.grab().toImage().pixelColor(40, 0), QColor("#dfe2e5"));
    bordered.setEnabled(false);
    EXPECT_EQ(bordered.grab().toImage().pixelColor(40, 0), QColor("#f5f6f7"));

    // Without a border rule the style shades the colour: compare hues.
    QPushButton coloured;
    coloured.setStyleSheet(StyleSheetMgr::buttonColor1());
    coloured.resize(80, 30);
    const QColor enabled = coloured.grab().toImage().pixelColor(40, 15);
    // A tolerance of 8 on the hue allows for the style's shading. A saturation above 128 of 255
    // shows the colour survives, and below 40 shows the disabled button is close to grey.
    EXPECT_NEAR(enabled.hslHue(), QColor("#0cd89c").hslHue(), 8);
    EXPECT_GT(enabled.hslSaturation(), 128);
    coloured.setEnabled(false);
    EXPECT_LT(coloured.grab().toImage().pixelColor(40, 15).hslSaturation(), 40);

    // The reset button's images exist in the resources.
    for (const char* name : {":/reset", ":/resetHover", ":/resetPress"})
        EXPECT_FALSE(QPixmap(name).isNull()) << name;
}

TEST_F(ImgButtonTest, PushButtonImagesFollowHoverPressAndRelease)
{
    // The constructor takes the size, then the normal, pressed, hover and disabled images.
    ImgPushBtn btn(20, 20, p("n"), p("p"), p("h"), p("d"));
    EXPECT_EQ(btn.size(), QSize(20, 20));
    EXPECT_EQ(seen(&btn), kNormal);
    sendHover(&btn, true);
    EXPECT_EQ(seen(&btn), kHover);
    QSignalSpy clicked(&btn, &QAbstractButton::clicked);
    sendMouse(&btn, QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(seen(&btn), kPress);
    sendMouse(&btn, QEvent::MouseButtonRelease, {5, 5});
    // After release the pointer is still over the button, so the hover image returns rather than
    // the normal one.
    EXPECT_EQ(seen(&btn), kHover);
    EXPECT_EQ(clicked.count(), 1);
    sendHover(&btn, false);
    EXPECT_EQ(seen(&btn), kNormal);

    // Pressed, dragged out and back: the pressed image does not return; released outside, no click.
    sendMouse(&btn, QEvent::MouseButtonPress, {5, 5});
    // (30, 5) lies outside the 20 by 20 button, so this drags the pressed pointer out.
    sendMouse(&btn, QEvent::MouseMove, {30, 5});
    EXPECT_EQ(seen(&btn), kNormal);
    sendMouse(&btn, QEvent::MouseMove, {5, 5});
    EXPECT_EQ(seen(&btn), kNormal);
    // The release is outside the widget, so clicked is not emitted and the count stays at the 1
    // from the first press.
    sendMouse(&btn, QEvent::MouseButtonRelease, {30, 5});
    EXPECT_EQ(seen(&btn), kNormal);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ImgButtonTest, PushButtonDisabledImageOrNormalWhenNoneGiven)
{
    ImgPushBtn withImage(20, 20, p("n"), p("p"), p("h"), p("d"));
    withImage.setEnabled(false);
    EXPECT_EQ(seen(&withImage), kDisable);
    sendHover(&withImage, true);
    EXPECT_EQ(seen(&withImage), kDisable);  // disabled buttons ignore hovering
    withImage.setDisabled(false);
    EXPECT_EQ(seen(&withImage), kNormal);

    // An empty disabled path means a disabled button falls back to the normal image.
    ImgPushBtn without(20, 20, p("n"), p("p"), p("h"), QString());
    without.setDisabled(true);
    EXPECT_FALSE(without.isEnabled());
    EXPECT_EQ(seen(&without), kNormal);
}

TEST_F(ImgButtonTest, PushButtonResetImageKeepsTheCurrentState)
{
    ImgPushBtn btn(20, 20, p("n"), p("p"), p("h"), p("d"));
    sendHover(&btn, true);
    // Swapped sets: the hover slot now holds the checked-colour image.
    btn.resetImage(p("e"), p("n"), p("c"), QString());
    // The button was hovered before the reset, so the new hover image shows without another hover
    // event.
    EXPECT_EQ(seen(&btn), kChecked);
    sendHover(&btn, false);
    EXPECT_EQ(seen(&btn), kExpand);
    btn.setEnabled(false);
    EXPECT_EQ(seen(&btn), kExpand);  // the emptied disabled slot gives way to the normal image
}

TEST_F(ImgButtonTest, RadioButtonImagesByCheckAndHover)
{
    QWidget parent;
    // The second image is the checked one. Both buttons are parented to the same widget, which
    // deletes them and makes them siblings for auto-exclusivity.
    auto* a = new ImgRdoBtn(20, 20, p("n"), p("c"), p("h"), p("d"));
    auto* b = new ImgRdoBtn(20, 20, p("n"), p("c"), p("h"), p("d"));
    a->setParent(&parent);
    b->setParent(&parent);
    b->move(30, 0);

    sendHover(a, true);
    EXPECT_EQ(seen(a), kHover);
    sendHover(a, false);
    EXPECT_EQ(seen(a), kNormal);

    // The whole widget is the hit area: a click in its corner checks it.
    sendMouse(a, QEvent::MouseButtonPress, {19, 19});
    sendMouse(a, QEvent::MouseButtonRelease, {19, 19});
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(seen(a), kChecked);
    sendHover(a, true);
    EXPECT_EQ(seen(a), kChecked);  // a checked button keeps its image

    b->setChecked(true);  // auto-exclusive siblings: a is unchecked by the toggle
    EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(seen(a), kNormal);
    EXPECT_EQ(seen(b), kChecked);

    b->setEnabled(false);
    EXPECT_EQ(seen(b), kDisable);
    b->setEnabled(true);
    // The test expects the normal image after re-enabling, and also while hovered, even though b
    // is still checked.
    EXPECT_EQ(seen(b), kNormal);  // enabled shows the normal image, though checked
    sendHover(b, true);
    EXPECT_EQ(seen(b), kNormal);
}

// The expand button's states as (checked, ready, expanded).
struct ExpandState {
    bool checked, ready, expanded;
    bool operator==(const ExpandState& o) const
    {
        return checked == o.checked && ready == o.ready && expanded == o.expanded;
    }
};
// Lets gtest print both states readably when an EXPECT_EQ on ExpandState fails.
std::ostream& operator<<(std::ostream& os, const ExpandState& s)
{
    return os << "{checked " << s.checked << ", ready " << s.ready << ", expanded " << s.expanded << "}";
}
// kIdle is none of the three; kArmed is ready but unchecked; kSelected is checked but not ready;
// kReady is checked and ready; kExpanded has all three set.
const ExpandState kIdle{false, false, false}, kArmed{false, true, false}, kSelected{true, false, false},
    kReady{true, true, false}, kExpanded{true, true, true};

// Two expand buttons in a group on one parent; button 1 holds the check
// whenever button 0 is to be unchecked.
struct ExpandRig {
    // Each button is 40 by 20, with a hit area narrower than 30 pixels from its left edge, as the
    // hit-area tests show. The images are normal, checked, hover, expanded and disabled. The
    // buttons get group ids 0 and 1 and sit 50 pixels apart.
    explicit ExpandRig(const std::function<QString(const char*)>& p)
    {
        for (int i = 0; i < 2; ++i) {
            btn[i] = new ImgExpandBtn(40, 20, 20, 20, p("n"), p("c"), p("h"), p("e"), p("d"));
            btn[i]->setParent(&parent);
            btn[i]->move(50 * i, 0);
            group.addButton(btn[i], i);
        }
    }
    ExpandState state(int i) const { return {btn[i]->isChecked(), btn[i]->isReadyed(), btn[i]->isExpanded()}; }
    // Brings button 0 into a state of the table.
    void enter(const ExpandState& s)
    {
        if (s.expanded) {
            btn[0]->setExpanded(true);
        } else if (s.checked) {
            btn[0]->setChecked(true);
            btn[0]->setReadyed(s.ready);
        } else {
            btn[1]->setChecked(true);
            btn[0]->setReadyed(s.ready);
        }
        ASSERT_EQ(state(0), s);
    }
    // (5, 5) lies inside the hit area, so the press and release make a full click.
    void click(int i)
    {
        sendMouse(btn[i], QEvent::MouseButtonPress, {5, 5});
        sendMouse(btn[i], QEvent::MouseButtonRelease, {5, 5});
    }

    // parent is declared before group, and members are destroyed in reverse order. The group
    // therefore goes first, and the parent then deletes both buttons.
    QWidget parent;
    ImgExpandBtn* btn[2];
    ExpandBtnGrp group;
};

class ExpandBtnTest : public ImgButtonTest
{
protected:
    void SetUp() override
    {
        ImgButtonTest::SetUp();
        // The lambda captures the fixture so the rig's paths come from this test's images. m_btn
        // aliases the rig's button array.
        m_rig = std::make_unique<ExpandRig>([this](const char* n) { return p(n); });
        m_btn = m_rig->btn;
    }
    ExpandState state(int i) const { return m_rig->state(i); }
    void click(int i) { m_rig->click(i); }

    std::unique_ptr<ExpandRig> m_rig;
    ImgExpandBtn** m_btn = nullptr;
};

// Each case builds a fresh rig and enters its start state. The spies are attached only afterwards,
// so the signals emitted while entering the state are not counted.
TEST_F(ExpandBtnTest, EveryTransitionOfTheStateTable)
{
    struct Case {
        const char* name;
        ExpandState from;
        std::function<void(ExpandRig&)> event;
        ExpandState to;
        QList<bool> expandedSignals, readyedSignals;
    };
    auto click = [](ExpandRig& r) { r.click(0); };
    // Another button of the group checked (without the click cycle of its own).
    auto other = [](ExpandRig& r) { static_cast<QAbstractButton*>(r.btn[1])->setChecked(true); };
    // Emitting readyed from button 1 stands in for another group member becoming ready. The cases
    // show that button 0 turns armed on true and loses ready on false.
    auto groupReady = [](bool ready) { return [ready](ExpandRig& r) { emit r.btn[1]->readyed(ready); }; };
    auto check = [](ExpandRig& r) { r.btn[0]->setChecked(true); };
    auto expand = [](bool e) { return [e](ExpandRig& r) { r.btn[0]->setExpanded(e); }; };
    // For example, "armed click" starts unchecked but ready: one click goes straight to kExpanded,
    // emitting expanded(true) and readyed(true). From kExpanded, a click collapses the button to
    // kReady and emits false on both signals.
    const Case cases[] = {
        {"idle click", kIdle, click, kReady, {}, {}},
        {"armed click", kArmed, click, kExpanded, {true}, {true}},
        {"selected click", kSelected, click, kReady, {}, {}},
        {"ready click", kReady, click, kExpanded, {true}, {true}},
        {"expanded click", kExpanded, click, kReady, {false}, {false}},
        {"selected unchecked", kSelected, other, kIdle, {}, {}},
        {"ready unchecked", kReady, other, kIdle, {}, {}},
        {"expanded unchecked", kExpanded, other, kIdle, {false}, {}},
        {"idle group ready", kIdle, groupReady(true), kArmed, {}, {}},
        {"armed group unready", kArmed, groupReady(false), kIdle, {}, {}},
        {"ready group unready", kReady, groupReady(false), kSelected, {}, {}},
        {"idle setChecked", kIdle, check, kReady, {}, {}},
        {"selected setChecked", kSelected, check, kReady, {}, {}},
        {"expanded setChecked", kExpanded, check, kExpanded, {}, {}},
        {"idle setExpanded", kIdle, expand(true), kExpanded, {}, {true}},
        {"ready setExpanded", kReady, expand(true), kExpanded, {}, {true}},
        {"expanded setExpanded false", kExpanded, expand(false), kReady, {}, {false}},
        {"expanded setExpanded again", kExpanded, expand(true), kExpanded, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpandRig rig([this](const char* n) { return p(n); });
        rig.enter(c.from);
        QSignalSpy expandedSpy(rig.btn[0], &ImgExpandBtn::expanded);
        QSignalSpy readyedSpy(rig.btn[0], &ImgExpandBtn::readyed);
        c.event(rig);
        EXPECT_EQ(rig.state(0), c.to);
        // The signal arguments are collected in emission order, so both the values and the count
        // must match the table.
        QList<bool> e, r;
        for (const auto& args : expandedSpy)
            e << args.at(0).toBool();
        for (const auto& args : readyedSpy)
            r << args.at(0).toBool();
        EXPECT_EQ(e, c.expandedSignals);
        EXPECT_EQ(r, c.readyedSignals);
    }
}

TEST_F(ExpandBtnTest, ClickCycleShowsCheckedThenExpandedImage)
{
    click(0);
    EXPECT_EQ(seen(m_btn[0]), kChecked);
    click(0);
    EXPECT_EQ(seen(m_btn[0]), kExpand);
    // The third click collapses the button back to kReady.
    click(0);
    EXPECT_EQ(state(0), kReady);
    // The collapse leaves the image for the pointer to correct: leaving shows the checked one.
    EXPECT_EQ(seen(m_btn[0]), kExpand);
    sendHover(m_btn[0], false);
    EXPECT_EQ(seen(m_btn[0]), kChecked);
    click(0);
    EXPECT_EQ(state(0), kExpanded);  // further clicks alternate
}

// Unchecked, the hover image shows over the hit area and the normal image outside it. Checked, the
// expanded image shows over the hit area and the checked image outside it.
TEST_F(ExpandBtnTest, PointerOverHitAreaChoosesTheImage)
{
    struct Case {
        bool checked;
        QPoint at;
        QColor image;
    };
    const Case cases[] = {{false, {5, 5}, kHover}, {false, {30, 5}, kNormal},
                          {true, {5, 5}, kExpand}, {true, {30, 5}, kChecked}};
    // The state carries over from case to case, so each case first checks one button of the pair
    // to set the state it needs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked ? "checked" : "unchecked");
        if (c.checked)
            m_btn[0]->setChecked(true);
        else
            m_btn[1]->setChecked(true);
        // A move with no button held is a plain hover move, with no press involved.
        sendMouse(m_btn[0], QEvent::MouseMove, c.at, Qt::NoButton);
        EXPECT_EQ(seen(m_btn[0]), c.image);
    }
    // updateExpandPix: only once the pointer has left does the expanded image give way.
    m_btn[0]->setChecked(true);
    sendMouse(m_btn[0], QEvent::MouseMove, {5, 5}, Qt::NoButton);
    // The pointer is still inside the hit area, so the refresh keeps the expanded image.
    m_btn[0]->updateExpandPix();
    EXPECT_EQ(seen(m_btn[0]), kExpand);
    sendHover(m_btn[0], false);
    m_btn[0]->setExpanded(true);
    m_btn[0]->updateExpandPix();
    EXPECT_EQ(seen(m_btn[0]), kChecked);
}

TEST_F(ExpandBtnTest, ClickOutsideHitAreaDoesNotPress)
{
    QSignalSpy clicked(m_btn[0], &QAbstractButton::clicked);
    // (30, 5) lies outside the default hit area, so no press starts, nothing is clicked and the
    // button is not checked.
    sendMouse(m_btn[0], QEvent::MouseButtonPress, {30, 5});
    sendMouse(m_btn[0], QEvent::MouseButtonRelease, {30, 5});
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(m_btn[0]->isChecked());

    // setHitSize takes the height first: a 35-wide, 20-high area takes the click.
    m_btn[0]->setHitSize(20, 35);
    EXPECT_EQ(m_btn[0]->hitRect(), QRect(0, 0, 35, 20));
    sendMouse(m_btn[0], QEvent::MouseButtonPress, {30, 5});
    sendMouse(m_btn[0], QEvent::MouseButtonRelease, {30, 5});
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ExpandBtnTest, GroupLetsOneClickExpandAnotherWhileOneIsExpanded)
{
    // Two clicks expand button 0, and the group then arms button 1.
    click(0);
    click(0);
    ASSERT_EQ(state(0), kExpanded);
    EXPECT_EQ(state(1), kArmed);

    QSignalSpy collapsed(m_btn[0], &ImgExpandBtn::expanded);
    // Because button 1 is armed, a single click expands it. Button 0 emits exactly one
    // expanded(false), and the group then readies it.
    click(1);
    EXPECT_EQ(state(1), kExpanded);
    EXPECT_EQ(state(0), kArmed);  // collapsed by the toggle, then made ready by the group
    ASSERT_EQ(collapsed.count(), 1);
    EXPECT_FALSE(collapsed.at(0).at(0).toBool());

    click(1);  // collapse: the others need two clicks again
    EXPECT_EQ(state(0), kIdle);
    click(0);
    EXPECT_EQ(state(0), kReady);

    // A removed button no longer follows the group.
    m_rig->group.removeButton(m_btn[1]);
    m_btn[0]->setReadyed(false);
    m_btn[1]->setExpanded(true);
    EXPECT_FALSE(m_btn[0]->isReadyed());
}

TEST_F(ExpandBtnTest, AddButtonTakesReadyFromTheCheckState)
{
    ExpandBtnGrp group;
    ImgExpandBtn checked(20, 20, 20, 20, p("n"), p("c"), p("h"), p("e"), QString());
    ImgExpandBtn unchecked(20, 20, 20, 20, p("n"), p("c"), p("h"), p("e"), QString());
    checked.setChecked(true);
    unchecked.setReadyed(true);
    // addButton sets ready from the check state. The checked button becomes ready, and the
    // unchecked one loses the ready flag set just before. The second button gets an explicit id of
    // 7.
    group.addButton(&checked);
    group.addButton(&unchecked, 7);
    EXPECT_TRUE(checked.isReadyed());
    EXPECT_FALSE(unchecked.isReadyed());
    EXPECT_EQ(group.id(&unchecked), 7);

    // Disabled without an image: the normal one.
    unchecked.setEnabled(false);
    EXPECT_EQ(seen(&unchecked), kNormal);
}

class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

TEST(LinkButtonTest, PressOpensTheUrlAndHoverShowsAHand)
{
    LinkCatcher catcher;
    // https URLs go to the catcher instead of a browser. The handler is removed at the end of the
    // test.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    LinkButton button(nullptr);
    QSignalSpy pressed(&button, &QAbstractButton::pressed);
    button.resize(60, 20);

    // No URL is set yet, so this right-button press must open nothing.
    sendMouse(&button, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);  // any mouse button
    EXPECT_TRUE(catcher.urls.isEmpty());  // no URL: nothing opens

    button.setUrl("https://example.invalid/a path");
    sendMouse(&button, QEvent::MouseButtonPress, {5, 5});
    sendMouse(&button, QEvent::MouseButtonRelease, {5, 5});
    ASSERT_EQ(catcher.urls.size(), 1);
    // QUrl percent-encodes the space, so the recorded URL has %20.
    EXPECT_EQ(catcher.urls.at(0), QUrl("https://example.invalid/a%20path"));
    // Only the left-button press counts: QAbstractButton emits pressed only for the left button,
    // so the earlier right-button press did not raise the count.
    EXPECT_EQ(pressed.count(), 1);  // the base handling ran

    sendHover(&button, true);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    sendHover(&button, false);
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
    QDesktopServices::unsetUrlHandler("https");
}

}  // namespace

#include "test_KitButtons.moc"
