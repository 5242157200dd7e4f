/*
 * Checks the preview panel base widget and the style-sheet helpers by rendering them into images
 * and sending events directly. The panel tests cover its rounded fill (or no painting when fully
 * transparent), a colour change that shows at the next paint, its window attributes, and which
 * mouse events pass on to the widget beneath it. The style tests check the rule text of image
 * buttons, that each image named in the style sheets loads, and the colours a separator line and
 * an image button paint. The helper rendered() is shared by both groups.
 */
#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

#include "preview/GBaseWgt.h"
#include "preview/GStyle.h"

namespace {

QImage rendered(QWidget* w)
{
    // Starts fully transparent, so any pixel the widget leaves unpainted keeps alpha 0.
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
    // A colour with alpha 0 must paint nothing even when its RGB is set, while any alpha above 0
    // paints.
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
                    // ASSERT stops at the first painted pixel, so one transparent case reports one
                    // position rather than 2400.
                    ASSERT_EQ(qAlpha(img.pixel(x, y)), 0) << x << "," << y;
                }
            }
            continue;
        }
        const QColor centre = img.pixelColor(30, 20);
        EXPECT_EQ(centre.alpha(), c.colour.alpha());
        // RGB is compared only for the opaque case; for translucent cases only the alpha is
        // checked.
        if (c.colour.alpha() == 255) {
            EXPECT_EQ(centre.rgb(), c.colour.rgb());
        }
        // Edges are covered, the four corners cut by a 4-pixel radius.
        EXPECT_EQ(img.pixelColor(30, 1).alpha(), c.colour.alpha());
        EXPECT_EQ(img.pixelColor(1, 20).alpha(), c.colour.alpha());
        for (QPoint corner : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 39), QPoint(59, 39)})
            EXPECT_LT(img.pixelColor(corner).alpha(), c.colour.alpha() / 2) << corner.x() << "," << corner.y();
    }
}

TEST(GBaseWgtTest, NewBackgroundColourShowsAtTheNextPaint)
{
    GBaseWgt w(nullptr, QColor(0, 0, 0, 0));
    w.resize(30, 30);
    EXPECT_EQ(rendered(&w).pixelColor(15, 15).alpha(), 0);
    // The new colour must show at the next render, and turning it transparent again must clear the
    // panel.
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
    // Event types that reached this widget, in order of arrival.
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
    // The panel is a child of the view, so an event the panel does not accept is passed on to the
    // view.
    GBaseWgt panel(&view, QColor(35, 39, 50));
    panel.setGeometry(20, 20, 80, 60);
    // The point is in panel coordinates and lies inside its 80x60 area.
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
            QWheelEvent ev(QPointF(at), QPointF(panel.mapToGlobal(at)), QPoint(0, 120), QPoint(0, 120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // Sent straight to the panel, so the test does not depend on window position or focus.
            QApplication::sendEvent(&panel, &ev);
        } else {
            QMouseEvent ev(c.type, at, panel.mapToGlobal(at), Qt::LeftButton,
                           c.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&panel, &ev);
        }
        // Only a move may arrive at the view, and then exactly once.
        EXPECT_EQ(view.got.size(), c.reachesView ? 1u : 0u);
        if (c.reachesView && !view.got.empty()) {
            EXPECT_EQ(view.got.front(), c.type);
        }
    }
}

TEST(GStyleTest, ImageButtonStyleAddsOneRuleForEachGivenStateInOrder)
{
    // With every state image empty, the style is a single rule with the normal image on a
    // transparent background.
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
        // Each non-empty state image adds one rule after the base, in the order hover, pressed,
        // disabled; empty ones add nothing.
        EXPECT_EQ(style, base + c.expectedRules.join(QString()));
    }
}

TEST(GStyleTest, EveryImageTheStyleSheetsNameIsAResource)
{
    const QString all = GStyle::comboBoxStyle() + GStyle::checkBoxStyle() + GStyle::spinBoxStyle() +
                        GStyle::sliderStyle() + GStyle::labelStyle();
    // Captures the text between "url(" and the next ")".
    const QRegularExpression url("url\\(([^)]*)\\)");
    int found = 0;
    for (auto it = url.globalMatch(all); it.hasNext();) {
        const QString path = it.next().captured(1);
        SCOPED_TRACE(path.toStdString());
        ++found;
        EXPECT_FALSE(QImage(path).isNull());
    }
    // Requires at least one match, so a pattern that matched nothing cannot pass.
    EXPECT_GT(found, 0);
}

TEST(GStyleTest, SeparatorLineIsFilledWithItsColour)
{
    for (const char* colour : {"#232732", "#0cd98c"}) {
        SCOPED_TRACE(colour);
        QFrame line;
        line.setStyleSheet(GStyle::lineStyle(colour));
        line.resize(20, 4);
        // The centre pixel of a 20x4 frame must have the given colour.
        EXPECT_EQ(rendered(&line).pixelColor(10, 2).rgb(), QColor(colour).rgb());
    }
}

TEST(GStyleTest, ImageButtonShowsItsNormalImageWithoutBackground)
{
    QPushButton btn;
    btn.setStyleSheet(GStyle::imageBtnStyle(":/gcode_checkbox_active", "", "", ""));
    btn.resize(14, 14);
    const QImage img = rendered(&btn);
    // The image's fill (#0cd89c) where it has no check mark; no button frame.
    EXPECT_EQ(img.pixelColor(2, 11).rgb(), QColor("#0cd89c").rgb());
}

}  // namespace
