#ifndef APP_KIT_GBASEWGT_H
#define APP_KIT_GBASEWGT_H

#include <QColor>
#include <QWidget>

// Rounded, translucent base of the panels floating over the 3D view. It
// swallows presses, releases and wheel turns so they never reach the view
// beneath; moves and double clicks pass on.
class GBaseWgt : public QWidget
{
public:
    GBaseWgt(QWidget* parent, const QColor& color);

    void setBackgroundColor(const QColor& color);
    const QColor& backgroundColor() const { return m_color; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

#endif
