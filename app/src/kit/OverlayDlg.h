#ifndef APP_KIT_OVERLAYDLG_H
#define APP_KIT_OVERLAYDLG_H

#include <QColor>
#include <QWidget>

// A widget filled with one colour.
class OverlayDlg : public QWidget
{
public:
    OverlayDlg(QWidget* parent, QColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

#endif
