/*
 * Tests GScenePainter's placement of measurement labels and its drawing of the cut line and the
 * pick rectangle. adjustText sorts labels by height and moves the ones whose font bounding boxes
 * overlap. A shape starts with begin, changes with move and finishes with end, which reports
 * whether it has any extent. Painting maps GL coordinates (y up) onto the painter's frame, so y is
 * flipped.
 */
#include "view/GScenePainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every label sits at x 20, so only y decides whether they overlap.
graph::TextInfo label(int y, const QString& text)
{
    graph::TextInfo t;
    t.x = 20;
    t.y = y;
    t.text = text;
    return t;
}

// A fixed 13-pixel size keeps the metrics the same between the expectations and adjustText.
QFont labelFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

TEST(GScenePainterText, TwoOverlappingLabelsMoveApartByHalfTheirOverlap)
{
    const QFontMetrics fm(labelFont());
    const QRect box = fm.boundingRect("12.5 mm");
    // d is half of bottom minus top, which is one less than the box's height(); for example, top
    // -12 and bottom 3 give d = 7.
    const int d = (box.bottom() - box.top()) / 2;
    ASSERT_GT(d, 0);
    struct Case {
        const char* name;
        int y0;
        int y1;
        int expected0;
        int expected1;
    };
    // For two equal heights the overlap is the whole span, so each label moves half of it. A
    // 4-pixel gap cuts the overlap by 4 before halving. Labels three box heights apart do not
    // move.
    const Case cases[] = {
        // Same height: the lower one goes down, the upper one up.
        {"same height", 100, 100, 100 - d, 100 + d},
        // Given in the other order they are sorted by height first.
        {"upper one first", 104, 100, 100 - (box.bottom() - box.top() - 4) / 2,
         104 + (box.bottom() - box.top() - 4) / 2},
        {"far apart", 100, 100 + 3 * box.height(), 100, 100 + 3 * box.height()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<graph::TextInfo> labels{label(c.y0, "12.5 mm"), label(c.y1, "12.5 mm")};
        // The vector is sorted and changed in place, so the indices below refer to the labels
        // ordered by height.
        GScenePainter::adjustText(labels, fm);
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0].y, c.expected0);
        EXPECT_EQ(labels[1].y, c.expected1);
    }
}

TEST(GScenePainterText, ThreeOverlappingLabelsStackOnTheLowest)
{
    const QFontMetrics fm(labelFont());
    const QRect box = fm.boundingRect("X 10.00");
    const int step = box.bottom() - box.top();
    // The label at 500 lies beyond every box, so it must not move.
    QVector<graph::TextInfo> labels{label(203, "X 10.00"), label(200, "X 10.00"), label(206, "X 10.00"),
                                    label(500, "X 10.00")};
    GScenePainter::adjustText(labels, fm);
    // Sorted by height; the middle one moves by the overlap with the lowest,
    // the top one by its overlap with the middle box as it was before.
    EXPECT_EQ(labels[0].y, 200);
    // The overlap of two boxes is the lower box's bottom (200 + bottom) minus this label's top
    // (203 + top); this label moves by that full amount.
    EXPECT_EQ(labels[1].y, 203 + (200 + box.bottom()) - (203 + box.top()));
    // The top label's shift is measured against the middle label's original y of 203, not its
    // moved one.
    EXPECT_EQ(labels[2].y, 206 + (203 + box.bottom()) - (206 + box.top()));
    EXPECT_EQ(labels[3].y, 500);  // a fourth label is left alone
    // The shift is larger than half a box, so in a stack of three a label moves by the full
    // overlap rather than by half of it.
    EXPECT_GT(labels[1].y, 203 + step / 2);
}

TEST(GScenePainterShapes, AnUnmovedLineOrRectangleIsEmpty)
{
    // A shape with no extent ends as false; a move of only 0.5 counts as extent.
    GScenePainter painter;
    EXPECT_FALSE(painter.isDrawingCutLine());
    painter.beginDrawCutLine(QPointF(10, 10));
    EXPECT_TRUE(painter.isDrawingCutLine());
    EXPECT_FALSE(painter.endDrawCutLine());
    EXPECT_FALSE(painter.isDrawingCutLine());
    painter.beginDrawCutLine(QPointF(10, 10));
    painter.moveCutLine(QPointF(10, 10.5));
    EXPECT_TRUE(painter.endDrawCutLine());

    painter.beginDrawPickRect(QPointF(5, 5));
    EXPECT_TRUE(painter.isDrawingPickRect());
    painter.movePickRect(QPointF(30, 40));
    // Moving back onto the start point leaves the rectangle empty again.
    painter.movePickRect(QPointF(5, 5));
    EXPECT_FALSE(painter.endDrawPickRect());
    EXPECT_FALSE(painter.isDrawingPickRect());
    painter.beginDrawPickRect(QPointF(5, 5));
    painter.movePickRect(QPointF(6, 5));
    EXPECT_TRUE(painter.endDrawPickRect());
}

// The image is opaque black, and the drawing frame matches the image's size.
QImage paintRect(QPointF from, QPointF to)
{
    QImage image(100, 80, QImage::Format_ARGB32);
    image.fill(Qt::black);
    GScenePainter shapes;
    shapes.beginDrawPickRect(from);
    shapes.movePickRect(to);
    QPainter painter(&image);
    shapes.drawPickRect(&painter, QRectF(0, 0, 100, 80));
    return image;
}

TEST(GScenePainterShapes, RectangleIsPaintedAlikeWhicheverWayItWasDragged)
{
    // GL corners (y up): (10, 60) and (70, 20) span x 10..70 and rows 20..60.
    const QImage forward = paintRect(QPointF(10, 60), QPointF(70, 20));
    // Swapping the corners gives the same pixels, so drawing depends only on the normalised
    // rectangle.
    EXPECT_EQ(paintRect(QPointF(70, 20), QPointF(10, 60)), forward);
    EXPECT_EQ(paintRect(QPointF(70, 60), QPointF(10, 20)), forward);
    // Inside: the translucent fill over black; outside: untouched.
    EXPECT_NE(forward.pixel(40, 40), qRgb(0, 0, 0));
    EXPECT_EQ(forward.pixel(5, 40), qRgb(0, 0, 0));
    EXPECT_EQ(forward.pixel(40, 70), qRgb(0, 0, 0));
    const QColor fill = forward.pixelColor(40, 40);
    EXPECT_GT(fill.blue(), fill.red());
}

TEST(GScenePainterShapes, CutLineIsDrawnFlippedOnlyWhileDrawing)
{
    QImage image(100, 80, QImage::Format_ARGB32);
    image.fill(Qt::black);
    GScenePainter shapes;
    {
        QPainter painter(&image);
        shapes.drawCutLine(&painter, QRectF(0, 0, 100, 80));
    }
    const QImage idle = image;
    // A black ARGB image has only bytes 0 and 255, so a count of zero means nothing was drawn
    // while idle.
    EXPECT_EQ(std::count_if(idle.constBits(), idle.constBits() + idle.sizeInBytes(),
                            [](uchar b) { return b != 0 && b != 255; }),
              0);
    shapes.beginDrawCutLine(QPointF(10, 70));  // GL y 70 is row 10
    shapes.moveCutLine(QPointF(90, 70));
    {
        QPainter painter(&image);
        shapes.drawCutLine(&painter, QRectF(0, 0, 100, 80));
    }
    EXPECT_NE(image.pixel(50, 10), qRgb(0, 0, 0));
    // Row 70 stays black because GL y 70 lands on row 10, as drawing flips the y axis.
    EXPECT_EQ(image.pixel(50, 70), qRgb(0, 0, 0));
    EXPECT_GT(image.pixelColor(50, 10).blue(), image.pixelColor(50, 10).red());
}

}  // namespace
