#ifndef APP_GSCENEPAINTER_H
#define APP_GSCENEPAINTER_H

#include <QPointF>
#include <QVector>

#include "GraphTypes.h"

class QFontMetrics;
class QPainter;
class QRectF;

// The 2D layer over the 3D frame: the live labels of a model drag, the cut
// line drawn by hand and the rubber band of a rectangle pick. Points come in
// OpenGL window coordinates (y up) and are flipped against the height of the
// painted rectangle.
class GScenePainter {
public:
    void draw(QPainter* painter, const QRectF& rect);
    void drawText(QPainter* painter, const QRectF& rect);
    void drawCutLine(QPainter* painter, const QRectF& rect);
    void drawPickRect(QPainter* painter, const QRectF& rect);

    void beginDrawCutLine(const QPointF& p);
    void moveCutLine(const QPointF& p);
    // True when the line has length (its ends differ).
    bool endDrawCutLine();
    bool isDrawingCutLine() const { return m_drawingCutLine; }
    QPointF cutLineStart() const { return m_cutStart; }
    QPointF cutLineEnd() const { return m_cutEnd; }

    void beginDrawPickRect(const QPointF& p);
    void movePickRect(const QPointF& p);
    // True when the rectangle has size (its corners differ).
    bool endDrawPickRect();
    bool isDrawingPickRect() const { return m_drawingPickRect; }
    QPointF pickRectStart() const { return m_rectStart; }
    QPointF pickRectEnd() const { return m_rectEnd; }

    // Moves overlapping labels apart vertically (only the three lowest).
    static void adjustText(QVector<graph::TextInfo>& labels, const QFontMetrics& fm);

private:
    QPointF m_cutStart;
    QPointF m_cutEnd;
    bool m_drawingCutLine = false;
    QPointF m_rectStart;
    QPointF m_rectEnd;
    bool m_drawingPickRect = false;
};

#endif
