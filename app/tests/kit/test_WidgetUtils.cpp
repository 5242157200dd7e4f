/*
 * Checks the WidgetUtils helpers against real Qt widgets: choosing a combo item by its user data,
 * giving labels one shared fixed width, and building framed, spaced, labelled and centred box
 * layouts. Each test builds its widgets on the stack or under a host, so Qt parenting frees them.
 */
#include "kit/WidgetUtils.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(WidgetUtilsTest, ComboSelectionFollowsUserDataOrStays)
{
    QComboBox cmb;
    cmb.addItem("a", 1);
    cmb.addItem("b", 2);
    cmb.addItem("c", 2);
    // Items "b" and "c" both carry 2, and the expectation that follows shows the first match
    // (index 1) wins.
    WidgetUtils::setCmbCurrentData(cmb, 2);
    EXPECT_EQ(cmb.currentIndex(), 1);
    // No item carries 7, so the current index stays at 1 rather than falling to -1.
    WidgetUtils::setCmbCurrentData(cmb, 7);
    EXPECT_EQ(cmb.currentIndex(), 1);
    WidgetUtils::setCmbCurrentData(cmb, 1);
    EXPECT_EQ(cmb.currentIndex(), 0);
}

TEST(WidgetUtilsTest, AlignedLabelsTakeTheWidestTextWidth)
{
    QLabel shortLbl("a");
    QLabel longLbl("a much longer label text");
    WidgetUtils::alignWgts(&shortLbl, &longLbl, static_cast<QLabel*>(nullptr));
    // The shared width is the widest text's bounding width plus 4 px, and it becomes both the
    // minimum and the maximum of every label.
    const int expected =
        QFontMetrics(longLbl.font()).boundingRect(longLbl.text()).width() + 4;
    EXPECT_EQ(shortLbl.minimumWidth(), expected);
    EXPECT_EQ(shortLbl.maximumWidth(), expected);
    EXPECT_EQ(longLbl.maximumWidth(), expected);
}

TEST(WidgetUtilsTest, LayoutHelpersHoldTheirWidgetsInOrder)
{
    QWidget host;
    auto* a = new QLabel("a");
    auto* b = new QLabel("b");
    // The returned layout belongs to a new StyledPanel frame, and that frame is the first item of
    // host's layout.
    QBoxLayout* inner = WidgetUtils::makeFrame(&host, QBoxLayout::TopToBottom);
    auto* frame = qobject_cast<QFrame*>(inner->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameStyle(), int(QFrame::StyledPanel));
    EXPECT_EQ(host.layout()->itemAt(0)->widget(), frame);

    QBoxLayout* spaced = WidgetUtils::newWgtsLayout(a, 7, b, QBoxLayout::LeftToRight);
    // Adding the layout under inner gives its labels a parent in host's tree.
    inner->addLayout(spaced);
    ASSERT_EQ(spaced->count(), 3);
    EXPECT_EQ(spaced->itemAt(0)->widget(), a);
    // The integer between the two widgets becomes a fixed spacer of that width in pixels, here 7.
    EXPECT_EQ(spaced->itemAt(1)->spacerItem()->sizeHint().width(), 7);
    EXPECT_EQ(spaced->itemAt(2)->widget(), b);

    QBoxLayout* labelled = WidgetUtils::newLblWgtsLayout("Size", new QLabel("x"), QBoxLayout::LeftToRight);
    inner->addLayout(labelled);
    EXPECT_EQ(qobject_cast<QLabel*>(labelled->itemAt(0)->widget())->text(), "Size");

    QLayout* centred = WidgetUtils::newCenterWgtsLayout(new QLabel("c"), QBoxLayout::LeftToRight);
    inner->addLayout(centred);
    EXPECT_EQ(centred->alignment(), Qt::AlignCenter);
    // The centred layout is a nested layout, so after addLayout its parent is inner.
    EXPECT_EQ(centred->parent(), inner);
}

}  // namespace
