/*
 * Declares the camera-view panel. Each View value indexes the button array, the caption array and
 * the table in ViewDlg.cpp, and ViewCount gives their common length.
 */
#ifndef APP_SIDEMENU_VIEWDLG_H
#define APP_SIDEMENU_VIEWDLG_H

#include <QLabel>
#include <QPushButton>

#include "sidemenu/SideMenuDlg.h"

// Six buttons that turn the camera to the standard views.
class ViewDlg : public SideMenuDlg
{
    Q_OBJECT
public:
    // ViewCount must stay last, because it sizes both arrays and the table.
    enum View { Top, Bottom, Left, Right, Front, Back, ViewCount };

    explicit ViewDlg(QWidget* parent);

    QPushButton* button(View v) { return &m_btn[v]; }
    QLabel* caption(View v) { return &m_caption[v]; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();

    QPushButton m_btn[ViewCount];
    QLabel m_caption[ViewCount];
};

#endif
