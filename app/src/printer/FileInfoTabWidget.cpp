#include "printer/FileInfoTabWidget.h"

QString FileInfoTabWidget::getTabWidgetStyleSheet()
{
    return QStringLiteral(
        ".QTabWidget::pane{background-color:#fafafa; top:6px; border:none;}"
        ".QTabWidget::tab-bar{alignment:center;}"
        ".QTabBar::tab{background-color:#fafafa; padding-left:24px; padding-right:24px;"
        " border-left:none; border-top:none; border-right:none;"
        " border-bottom:4px solid qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #fafafa, stop:0.7 #fafafa, stop:0.8 #e1e2e6, stop:1.0 #e1e2e6);"
        " height:44px;}"
        ".QTabBar::tab:first, .QTabBar::tab:last{border-radius:0px;}"
        ".QTabBar::tab:hover{background-color:#f4f4f4;}"
        ".QTabBar::tab:selected{color:#0cd89c; border-bottom:4px solid #0cd89c;}");
}
