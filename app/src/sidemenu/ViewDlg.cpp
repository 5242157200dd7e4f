/*
 * Lays out six camera-view buttons from the kViews table and connects each click to GraphMgr's
 * view setter. Each table row is looked up by the same index as the View enum, so the table's
 * order must match the enum's order, or button(v) would return another view's button.
 */
#include "sidemenu/ViewDlg.h"

#include <QEvent>
#include <QGridLayout>

#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"
#include "kit/StyleSheetMgr.h"

namespace {

struct ViewEntry {
    const char* image;  // resource base name
    TextId caption;
    // Buttons sit on rows 0 and 3 with their captions on rows 1 and 4; row 2 is the spacer.
    int row, column;    // of the button; the caption is one row below
    void (GraphMgr::*apply)();
};

// Sized by ViewCount and listed in View order: entry i configures m_btn[i] and m_caption[i].
const ViewEntry kViews[ViewDlg::ViewCount] = {
    {":/view-top", Tx74_TopView, 0, 0, &GraphMgr::setTopView},
    {":/view-bottom", Tx75_BottomView, 3, 0, &GraphMgr::setBottomView},
    {":/view-left", Tx76_LeftView, 0, 1, &GraphMgr::setLeftView},
    {":/view-right", Tx77_RightView, 3, 1, &GraphMgr::setRightView},
    {":/view-front", Tx78_FrontView, 0, 2, &GraphMgr::setFrontView},
    {":/view-back", Tx79_BackView, 3, 2, &GraphMgr::setBackView},
};

}  // namespace

ViewDlg::ViewDlg(QWidget* parent)
    : SideMenuDlg(parent, false)
{
    initialize();
    translate();
    setupLayout();
    connectEvent();
}

void ViewDlg::initialize()
{
    for (int i = 0; i < ViewCount; ++i) {
        const QString base = kViews[i].image;
        // Derives the hover and press images from the base name by suffix, for a 72 × 48 button.
        m_btn[i].setStyleSheet(StyleSheetMgr::buttonImg(base, base + "Hover", base + "Press", 72, 48));
        m_caption[i].setFixedWidth(72);
        m_caption[i].setAlignment(Qt::AlignCenter);
        m_caption[i].setWordWrap(true);
    }
}

void ViewDlg::translate()
{
    setTitle(TextMgr::text(Tx34_SetView));
    for (int i = 0; i < ViewCount; ++i)
        m_caption[i].setText(TextMgr::text(kViews[i].caption));
}

void ViewDlg::setupLayout()
{
    auto* grid = new QGridLayout(concentWidget());
    grid->setAlignment(Qt::AlignHCenter);
    grid->setContentsMargins(20, 8, 20, 20);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(0);
    // Row 2 is a 16-pixel gap between the top row's captions and the bottom row's buttons.
    grid->setRowMinimumHeight(2, 16);
    for (int i = 0; i < ViewCount; ++i) {
        grid->addWidget(&m_btn[i], kViews[i].row, kViews[i].column);
        grid->addWidget(&m_caption[i], kViews[i].row + 1, kViews[i].column);
    }
}

void ViewDlg::connectEvent()
{
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    for (int i = 0; i < ViewCount; ++i)
        connect(&m_btn[i], &QPushButton::clicked, graph, kViews[i].apply);
}

void ViewDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    SideMenuDlg::changeEvent(event);
}
