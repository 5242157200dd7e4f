#ifndef APP_SIDEMENU_SIDEMENUDLG_H
#define APP_SIDEMENU_SIDEMENUDLG_H

#include <QLabel>
#include <QWidget>

#include "kit/OverlayTitleWgt.h"

class QStackedLayout;

// The frame of a side-menu edit panel: a white titled panel 326 pixels wide
// with an arrow on its right edge pointing at its button. With trackPick the
// controls give way to a tip while no model is picked.
class SideMenuDlg : public QWidget
{
    Q_OBJECT
public:
    SideMenuDlg(QWidget* parent, bool trackPick);

    // The widget subclasses lay their controls out on.
    QWidget* concentWidget() { return &m_content; }
    void setTitle(const QString& title);
    // Right edge at p, the arrow tip (47 pixels below the top) level with it.
    void moveByArrowPos(QPoint p);

    bool isTipShown() const;
    QLabel* tipLabel() { return &m_tipLbl; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void translate();
    void setupLayout();
    void onPickedModelChanged();

    OverlayTitleWgt m_titleWgt;
    QStackedLayout* m_stack;  // owned by the title widget's layout
    QWidget m_tipPage;
    QLabel m_tipLbl;
    QWidget m_content;
};

#endif
