/*
 * Tests the dark "G" kit, checking: how GBaseWgt paints, its window flags, and which mouse events
 * stop at it; GStyle's stylesheet builders, both as text and as rendered; how GItemDelegate paints
 * rows; and GComboBox's popup list. Painting is checked by rendering into a transparent ARGB image
 * and sampling pixels. The combo box tests need a shown and exposed host window, because the
 * popup's position is compared in global coordinates.
 */
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

#include <QAbstractItemView>
#include <QStandardItemModel>

#include "Exposed.h"
#include "kit/GBaseWgt.h"
#include "kit/GComboBox.h"
#include "kit/GItemDelegate.h"
#include "kit/GStyle.h"

namespace {

// The image starts transparent, so any pixel the widget leaves unpainted reads alpha 0. The
// no-paint case relies on this.
QImage rendered(QWidget* w)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

TEST(GBaseWgtTest, PaintsRoundedPanelOfItsColourOrNothingWhenTransparent)
{
    struct Case {
        const char* name;
        QColor colour;
        bool paints;
    };
    // Both alpha-0 cases paint nothing even when red, green and blue are nonzero, so whether the
    // panel paints depends on alpha alone.
    const Case cases[] = {
        {"transparent", QColor(0, 0, 0, 0), false},
        {"transparent with a colour", QColor(57, 62, 77, 0), false},
        {"opaque", QColor(57, 62, 77, 255), true},
        {"translucent", QColor(35, 39, 50, 128), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GBaseWgt w(nullptr, c.colour);
        w.resize(60, 40);
        const QImage img = rendered(&w);
        if (!c.paints) {
            for (int y = 0; y < img.height(); ++y) {
                for (int x = 0; x < img.width(); ++x) {
                    ASSERT_EQ(qAlpha(img.pixel(x, y)), 0) << x << "," << y;
                }
            }
            continue;
        }
        const QColor centre = img.pixelColor(30, 20);
        EXPECT_EQ(centre.alpha(), c.colour.alpha());
        // RGB is compared exactly only for the opaque case; the translucent case checks alpha
        // alone.
        if (c.colour.alpha() == 255) {
            EXPECT_EQ(centre.rgb(), c.colour.rgb());
        }
        // Edges are covered, the four corners cut by a 4-pixel radius.
        EXPECT_EQ(img.pixelColor(30, 1).alpha(), c.colour.alpha());
        EXPECT_EQ(img.pixelColor(1, 20).alpha(), c.colour.alpha());
        // Each corner must drop below half the panel's alpha; for the 128-alpha panel, that means
        // below 64.
        for (QPoint corner : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 39), QPoint(59, 39)})
            EXPECT_LT(img.pixelColor(corner).alpha(), c.colour.alpha() / 2) << corner.x() << "," << corner.y();
    }
}

TEST(GBaseWgtTest, NewBackgroundColourShowsAtTheNextPaint)
{
    GBaseWgt w(nullptr, QColor(0, 0, 0, 0));
    w.resize(30, 30);
    EXPECT_EQ(rendered(&w).pixelColor(15, 15).alpha(), 0);
    // The new colour is returned at once and shows at the next render. Setting alpha 0 again stops
    // the painting.
    w.setBackgroundColor(QColor(12, 217, 140));
    EXPECT_EQ(w.backgroundColor(), QColor(12, 217, 140));
    EXPECT_EQ(rendered(&w).pixelColor(15, 15).rgb(), QColor(12, 217, 140).rgb());
    w.setBackgroundColor(QColor(0, 0, 0, 0));
    EXPECT_EQ(rendered(&w).pixelColor(15, 15).alpha(), 0);
}

TEST(GBaseWgtTest, IsFramelessAndTranslucent)
{
    GBaseWgt w(nullptr, QColor(35, 39, 50));
    EXPECT_TRUE(w.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
}

// Stands for the 3D view beneath a panel: records what reaches it.
class Beneath : public QWidget
{
public:
    // Holds, in arrival order, the type of each mouse or wheel event that reached this widget.
    std::vector<QEvent::Type> got;

protected:
    void mousePressEvent(QMouseEvent* e) override { got.push_back(e->type()); }
    void mouseReleaseEvent(QMouseEvent* e) override { got.push_back(e->type()); }
    void mouseMoveEvent(QMouseEvent* e) override { got.push_back(e->type()); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { got.push_back(e->type()); }
    void wheelEvent(QWheelEvent* e) override { got.push_back(e->type()); }
};

TEST(GBaseWgtTest, PressesReleasesDoubleClicksAndWheelStopAtThePanelWhileMovesPassOn)
{
    Beneath view;
    view.resize(200, 200);
    // The panel is a child of the view, and events are sent straight to the panel. A type reaches
    // the view only if the panel leaves it unaccepted and Qt propagates it to the parent.
    GBaseWgt panel(&view, QColor(35, 39, 50));
    panel.setGeometry(20, 20, 80, 60);
    const QPoint at(10, 10);

    struct Case {
        const char* name;
        QEvent::Type type;
        bool reachesView;
    };
    const Case cases[] = {
        {"press", QEvent::MouseButtonPress, false},
        {"release", QEvent::MouseButtonRelease, false},
        {"wheel", QEvent::Wheel, false},
        {"move", QEvent::MouseMove, true},
        // Qt hands a double click to the press handler.
        {"double click", QEvent::MouseButtonDblClick, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.got.clear();
        if (c.type == QEvent::Wheel) {
            // An angle delta of 120 is one standard wheel notch in Qt.
            QWheelEvent ev(QPointF(at), QPointF(panel.mapToGlobal(at)), QPoint(0, 120), QPoint(0, 120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&panel, &ev);
        } else {
            QMouseEvent ev(c.type, at, panel.mapToGlobal(at), Qt::LeftButton,
                           c.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&panel, &ev);
        }
        // A move must arrive exactly once; every other type must not arrive at all.
        EXPECT_EQ(view.got.size(), c.reachesView ? 1u : 0u);
        if (c.reachesView && !view.got.empty()) {
            EXPECT_EQ(view.got.front(), c.type);
        }
    }
}

TEST(GStyleTest, ImageButtonStyleAddsOneRuleForEachGivenStateInOrder)
{
    // With empty hover, pressed and disabled paths, only the base QPushButton rule is produced, as
    // the count of 1 confirms.
    const QString base = GStyle::imageBtnStyle(":/n", "", "", "");
    EXPECT_TRUE(base.startsWith("QPushButton {"));
    EXPECT_TRUE(base.contains("background-image: url(:/n)"));
    EXPECT_TRUE(base.contains("background:rgba(0,0,0,0)"));
    EXPECT_EQ(base.count("QPushButton"), 1);

    struct Case {
        const char* name;
        QString hover, pressed, disabled;
        QStringList expectedRules;
    };
    const Case cases[] = {
        {"all states", ":/h", ":/p", ":/d",
         {"QPushButton:hover {background-image: url(:/h);}", "QPushButton:pressed {background-image: url(:/p);}",
          "QPushButton:disabled {background-image: url(:/d);}"}},
        {"pressed only", "", ":/p", "", {"QPushButton:pressed {background-image: url(:/p);}"}},
        {"hover and disabled", ":/h", "", ":/d",
         {"QPushButton:hover {background-image: url(:/h);}", "QPushButton:disabled {background-image: url(:/d);}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString style = GStyle::imageBtnStyle(":/n", c.hover, c.pressed, c.disabled);
        // The state rules follow the base rule in hover, pressed, disabled order. Each empty path
        // adds nothing, with no separator between rules.
        EXPECT_EQ(style, base + c.expectedRules.join(QString()));
    }
}

TEST(GStyleTest, EveryImageTheStyleSheetsNameIsAResource)
{
    const QString all = GStyle::comboBoxStyle() + GStyle::checkBoxStyle() + GStyle::spinBoxStyle() +
                        GStyle::sliderStyle() + GStyle::labelStyle();
    // Captures everything between "url(" and the next ")". Each captured path must load as a
    // non-null image, and the count above zero guards against a pattern that matches nothing.
    const QRegularExpression url("url\\(([^)]*)\\)");
    int found = 0;
    for (auto it = url.globalMatch(all); it.hasNext();) {
        const QString path = it.next().captured(1);
        SCOPED_TRACE(path.toStdString());
        ++found;
        EXPECT_FALSE(QImage(path).isNull());
    }
    EXPECT_GT(found, 0);
}

TEST(GStyleTest, SeparatorLineIsFilledWithItsColour)
{
    for (const char* colour : {"#232732", "#0cd98c"}) {
        SCOPED_TRACE(colour);
        QFrame line;
        // The separator style must paint the frame's inside with the given colour, checked for two
        // colours.
        line.setStyleSheet(GStyle::lineStyle(colour));
        line.resize(20, 4);
        EXPECT_EQ(rendered(&line).pixelColor(10, 2).rgb(), QColor(colour).rgb());
    }
}

TEST(GStyleTest, ImageButtonShowsItsNormalImageWithoutBackground)
{
    QPushButton btn;
    // Only the normal image is given, so no hover, pressed or disabled rule applies to this idle
    // button.
    btn.setStyleSheet(GStyle::imageBtnStyle(":/gcode_checkbox_active", "", "", ""));
    btn.resize(14, 14);
    const QImage img = rendered(&btn);
    // The image's fill (#0cd89c) where it has no check mark; no button frame.
    EXPECT_EQ(img.pixelColor(2, 11).rgb(), QColor("#0cd89c").rgb());
}

// One list row of the combo box drawn by its delegate into a transparent image.
QImage paintedRow(QAbstractItemModel& model, int row, bool selected, QSize size = QSize(100, 24))
{
    // Paints one row with the delegate and a bare option, with no view involved. Only
    // State_Enabled, plus State_Selected when asked, is set.
    GItemDelegate delegate;
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::StateFlag(0));
    delegate.paint(&painter, option, model.index(row, 0));
    painter.end();
    return img;
}

TEST(GItemDelegateTest, OnlyTheOuterRowsOfTheListHaveRoundCorners)
{
    // The fill of an unselected row.
    const QColor dark(35, 39, 50);
    struct Case {
        const char* name;
        int rows;
        int row;
        bool roundTop, roundBottom;
    };
    const Case cases[] = {
        {"single row", 1, 0, true, true},
        {"first of three", 3, 0, true, false},
        {"middle of three", 3, 1, false, false},
        {"last of three", 3, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStandardItemModel model(c.rows, 1);
        const QImage img = paintedRow(model, c.row, false);
        EXPECT_EQ(img.pixelColor(50, 12).rgba(), dark.rgba());
        // Rounding depends on the row's place in the model. The first row rounds its top corners,
        // the last row its bottom corners, and a single row both; any other corner stays the dark
        // fill.
        const QPoint top[2] = {QPoint(0, 0), QPoint(99, 0)};
        const QPoint bottom[2] = {QPoint(0, 23), QPoint(99, 23)};
        for (const QPoint& p : top) {
            if (c.roundTop) {
                EXPECT_LT(img.pixelColor(p).alpha(), 128) << p.x() << "," << p.y();
            } else {
                EXPECT_EQ(img.pixelColor(p).rgba(), dark.rgba()) << p.x() << "," << p.y();
            }
        }
        for (const QPoint& p : bottom) {
            if (c.roundBottom) {
                EXPECT_LT(img.pixelColor(p).alpha(), 128) << p.x() << "," << p.y();
            } else {
                EXPECT_EQ(img.pixelColor(p).rgba(), dark.rgba()) << p.x() << "," << p.y();
            }
        }
    }
}

TEST(GItemDelegateTest, SelectedRowIsFilledWithTheAccentColour)
{
    QStandardItemModel model(3, 1);
    // The selection switches the fill from dark to the accent colour.
    EXPECT_EQ(paintedRow(model, 1, true).pixelColor(50, 12).rgba(), QColor(12, 217, 140).rgba());
    EXPECT_EQ(paintedRow(model, 1, false).pixelColor(50, 12).rgba(), QColor(35, 39, 50).rgba());
}

class GComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout makes the box a child of the host, as checked later. Index 1 lets a wheel
        // test notice any change of item.
        m_host.resize(300, 200);
        auto* layout = new QHBoxLayout(&m_host);
        layout->addWidget(&m_box);
        m_box.addItems({"one", "two", "three"});
        m_box.setCurrentIndex(1);
        m_host.show();
        // Waiting until the host is exposed makes mapToGlobal positions meaningful for the popup
        // test.
        ASSERT_TRUE(waitExposed(&m_host));
    }
    // Hides any open popup before the widgets are destroyed.
    void TearDown() override { m_box.hidePopup(); }

    QWidget m_host;
    GComboBox m_box;
};

TEST_F(GComboBoxTest, RowsArePaintedByTheDarkDelegateOnAFramelessTranslucentList)
{
    EXPECT_EQ(m_box.parentWidget(), &m_host);
    EXPECT_NE(dynamic_cast<GItemDelegate*>(m_box.itemDelegate()), nullptr);
    // The first QFrame child of the box is taken as the popup's container.
    QWidget* container = m_box.findChild<QFrame*>();
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(container->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(container->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_EQ(container->windowType(), Qt::Popup);
}

TEST_F(GComboBoxTest, ListOpensDirectlyUnderTheBoxAsWideAsIt)
{
    m_box.showPopup();
    QWidget* container = m_box.findChild<QFrame*>();
    ASSERT_NE(container, nullptr);
    ASSERT_TRUE(container->isVisible());
    // The popup's top-left must equal the box's bottom-left in global coordinates, and its width
    // the box's width.
    EXPECT_EQ(container->pos(), m_box.mapToGlobal(QPoint(0, m_box.height())));
    EXPECT_EQ(container->width(), m_box.width());
}

TEST_F(GComboBoxTest, WheelOverTheOpenListStopsThereAndKeepsTheItem)
{
    QWidget* container = m_box.findChild<QFrame*>();
    ASSERT_NE(container, nullptr);
    auto wheel = [](QWidget* target) {
        const QPoint at(5, 5);
        QWheelEvent ev(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(0, -120), QPoint(0, -120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event starts ignored, so it counts as stopped only if sendEvent returns true and a
        // handler accepted it.
        ev.ignore();
        const bool filtered = QApplication::sendEvent(target, &ev);
        return filtered && ev.isAccepted();
    };
    m_box.showPopup();
    ASSERT_TRUE(container->isVisible());
    EXPECT_TRUE(wheel(container));
    // The item stays at index 1, so the wheel did not scroll the selection.
    EXPECT_EQ(m_box.currentIndex(), 1);
    // The list found again at the next opening keeps stopping wheel turns.
    m_box.hidePopup();
    m_box.showPopup();
    EXPECT_TRUE(wheel(container));
    EXPECT_EQ(m_box.currentIndex(), 1);
}

}  // namespace
