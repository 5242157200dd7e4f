/*
 * Tests the kit's input widgets: where the ComboBox popup opens and how its container is set up,
 * how ItemDelegate paints popup rows, ToolTipLbl padding and arrows, EmailValidator states and
 * text normalisation, and which events InputBlockEventFilter swallows. The rendering checks paint
 * into images or grab widgets and compare single pixels. sendMouse, renderedAt and waitExposed are
 * shared test helpers.
 */
#include <QAbstractItemView>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "Exposed.h"
#include "KitTestKit.h"
#include "kit/ComboBox.h"
#include "kit/EmailValidator.h"
#include "kit/InputBlockEventFilter.h"
#include "kit/ToolTipLbl.h"

namespace {

TEST(ComboBoxTest, PopupOpensThreePixelsBelowAndAsWide)
{
    QWidget window;
    window.resize(300, 200);
    auto* box = new ComboBox;
    box->setParent(&window);
    box->setGeometry(40, 30, 180, 34);
    for (const char* item : {"one", "two", "three"})
        box->addItem(item);
    // The window is shown and exposed before the popup opens, so mapToGlobal gives real screen
    // coordinates for the position check.
    window.show();
    ASSERT_TRUE(waitExposed(&window));

    // The popup container is the list view's parent widget. The test expects a frameless,
    // shadowless, translucent QFrame.
    QWidget* container = box->view()->parentWidget();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(qobject_cast<QFrame*>(container), container);
    EXPECT_TRUE(container->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(container->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(container->windowFlags() & Qt::NoDropShadowWindowHint);
    // The scroll arrows' spaces are gone.
    if (QLayout* layout = container->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            if (QSpacerItem* spacer = layout->itemAt(i)->spacerItem()) {
                EXPECT_EQ(spacer->sizeHint(), QSize(0, 0));
            }
        }
    }

    box->showPopup();
    ASSERT_TRUE(container->isVisible());
    // The popup's top-left corner must sit 3 pixels below the box's bottom edge, in global
    // coordinates, and the popup must be as wide as the box.
    EXPECT_EQ(container->pos(), box->mapToGlobal(QPoint(0, box->height() + 3)));
    EXPECT_EQ(container->width(), box->width());
    box->hidePopup();
    EXPECT_EQ(box->view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(box->styleSheet().contains("combobox-popup: 0"));
}

// Paints one popup row of a list of n rows onto a transparent image.
QImage paintRow(int rows, int row, bool selected)
{
    QStandardItemModel model(rows, 1);
    ItemDelegate delegate;
    QImage img(60, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 60, 32);
    option.state = selected ? QStyle::State_Selected : QStyle::State_None;
    delegate.paint(&painter, option, model.index(row, 0));
    return img;
}

TEST(ComboBoxTest, PopupRowsRoundOnlyTheListsOuterCorners)
{
    struct Case {
        const char* name;
        int rows, row;
        bool roundTop, roundBottom;
    };
    // A single row rounds all four corners. In a longer list only the first row rounds its top
    // corners and only the last row rounds its bottom ones.
    const Case cases[] = {{"only row", 1, 0, true, true},
                          {"first of three", 3, 0, true, false},
                          {"middle of three", 3, 1, false, false},
                          {"last of three", 3, 2, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = paintRow(c.rows, c.row, false);
        // A rounded corner leaves its outermost pixel unpainted; a square one fills it.
        EXPECT_EQ(img.pixelColor(0, 0).alpha() < 128, c.roundTop);
        EXPECT_EQ(img.pixelColor(59, 0).alpha() < 128, c.roundTop);
        EXPECT_EQ(img.pixelColor(0, 31).alpha() < 128, c.roundBottom);
        EXPECT_EQ(img.pixelColor(59, 31).alpha() < 128, c.roundBottom);
        // An unselected row fills white at its centre; a selected row fills #eceef4.
        EXPECT_EQ(img.pixelColor(30, 16), QColor(Qt::white));
    }
    EXPECT_EQ(paintRow(3, 1, true).pixelColor(30, 16), QColor("#eceef4"));
}

TEST(ToolTipLblTest, PaddingAndArrowForEveryPosition)
{
    struct Case {
        const char* name;
        int position;
        const char* sheet;
        QPoint arrowTip;  // painted only when the arrow points this way
    };
    // A 100 x 40 label: W = 99, H = 39, cx = 50, cy = 20.
    const Case cases[] = {
        {"none", ToolTipLbl::TipNone, "QLabel { padding: 5 10 5 10};", {}},
        {"left", ToolTipLbl::TipLeft, "QLabel { padding: 5 10 5 16};", {1, 20}},
        {"right", ToolTipLbl::TipRight, "QLabel { padding: 5 16 5 10};", {97, 20}},
        {"top", ToolTipLbl::TipTop, "QLabel { padding: 11 10 5 10};", {50, 1}},
        {"bottom", ToolTipLbl::TipBottom, "QLabel { padding: 5 10 11 10};", {49, 37}},
        {"out of range", 7, "QLabel { padding: 5 10 5 10};", {}},
    };
    const QColor balloon("#eeeeee");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolTipLbl label(nullptr);
        label.resize(100, 40);
        label.setTipPosition(static_cast<ToolTipLbl::TipPosition>(c.position));
        EXPECT_EQ(label.styleSheet(), QString(c.sheet));
        const bool none = c.arrowTip.isNull();
        EXPECT_EQ(renderedAt(&label, {50, 20}), balloon);
        if (!none) {
            EXPECT_EQ(renderedAt(&label, c.arrowTip), balloon);
        }
        // The arrow side leaves a strip the body does not cover: its corner stays clear.
        const QPoint corner = c.position == ToolTipLbl::TipLeft   ? QPoint(3, 3)
                              : c.position == ToolTipLbl::TipRight ? QPoint(96, 3)
                              : c.position == ToolTipLbl::TipTop   ? QPoint(3, 3)
                              : c.position == ToolTipLbl::TipBottom ? QPoint(3, 36)
                                                                    : QPoint(3, 3);
        // The corner is transparent exactly when an arrow is drawn, and painted otherwise.
        EXPECT_EQ(renderedAt(&label, corner).alpha() == 0, !none);
    }
}

TEST(ToolTipLblTest, StartsWithoutArrow)
{
    ToolTipLbl label(nullptr);
    EXPECT_EQ(label.tipPosition(), ToolTipLbl::TipNone);
    EXPECT_EQ(label.styleSheet(), QString("QLabel { padding: 5 10 5 10};"));
}

TEST(EmailValidatorTest, StatesOfTypedAddresses)
{
    struct Case {
        QString input;
        QValidator::State state;
        QString fixed;
    };
    // Acceptable input is trimmed and lowercased. Unfinished addresses stay Intermediate, so
    // typing can go on. A second '@' or a space is Invalid. Top-level domains of one or five
    // letters are Intermediate; "co" and "com" are accepted.
    const Case cases[] = {
        {"  Jane.Doe@Example.COM ", QValidator::Acceptable, "jane.doe@example.com"},
        {"a_b%c+d-e@host-1.co", QValidator::Acceptable, "a_b%c+d-e@host-1.co"},
        {"jane@example", QValidator::Intermediate, "jane@example"},
        {"jane@", QValidator::Intermediate, "jane@"},
        {"", QValidator::Intermediate, ""},
        {"jane@example.abcde", QValidator::Intermediate, "jane@example.abcde"},
        {"jane@@example.com", QValidator::Invalid, "jane@@example.com"},
        {"ja ne@example.com", QValidator::Invalid, "ja ne@example.com"},
        {"jane@example.c", QValidator::Intermediate, "jane@example.c"},
    };
    EmailValidator validator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        QString text = c.input;
        // validate may rewrite the text but must leave the cursor position at 3.
        int pos = 3;
        EXPECT_EQ(validator.validate(text, pos), c.state);
        EXPECT_EQ(text, c.fixed);
        EXPECT_EQ(pos, 3);
    }
}

TEST(InputBlockEventFilterTest, SwallowsInputButNotMoves)
{
    struct Case {
        QEvent::Type type;
        bool swallowed;
    };
    const Case cases[] = {{QEvent::MouseButtonPress, true}, {QEvent::MouseButtonRelease, true},
                          {QEvent::MouseButtonDblClick, true}, {QEvent::KeyPress, true},
                          {QEvent::KeyRelease, true},       {QEvent::Close, true},
                          {QEvent::Wheel, true},            {QEvent::MouseMove, false},
                          {QEvent::Enter, false},           {QEvent::Paint, false},
                          {QEvent::Show, false}};
    InputBlockEventFilter filter;
    QWidget target;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        QEvent ev(c.type);
        // eventFilter is called directly with a bare event, so the event type alone decides the
        // result. Close counts as swallowed input.
        EXPECT_EQ(filter.eventFilter(&target, &ev), c.swallowed);
    }
}

TEST(InputBlockEventFilterTest, InstalledDialogIgnoresEscapeAndCloseButFollowsTheMouse)
{
    // Sees what the blocker lets through (filters run last-installed first).
    struct Probe : QObject {
        int moves = 0, presses = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            moves += e->type() == QEvent::MouseMove;
            presses += e->type() == QEvent::MouseButtonPress;
            return false;
        }
    } probe;
    QDialog dialog;
    InputBlockEventFilter filter;
    dialog.installEventFilter(&probe);
    dialog.installEventFilter(&filter);
    dialog.setMouseTracking(true);  // moves without a button reach object filters only then
    dialog.show();
    ASSERT_TRUE(waitExposed(&dialog));

    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // The blocker swallows the Close event, so close() returns false and the dialog stays visible.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());

    sendMouse(&dialog, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    sendMouse(&dialog, QEvent::MouseButtonPress, {10, 10});
    // The hover move reaches the probe, but the press does not.
    EXPECT_EQ(probe.moves, 1);
    EXPECT_EQ(probe.presses, 0);

    // With the blocker removed, close succeeds and the dialog is not left open.
    dialog.removeEventFilter(&filter);
    EXPECT_TRUE(dialog.close());
}

}  // namespace
