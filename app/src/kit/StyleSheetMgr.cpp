/*
 * Returns fixed Qt style-sheet texts for push buttons. Only buttonImg builds its text, filling a
 * template with image paths and a size.
 */
#include "kit/StyleSheetMgr.h"

QString StyleSheetMgr::buttonBorder1()
{
    return QStringLiteral(
        "QPushButton { color: #333333; background-color: white; border: 1px solid #dfe2e5; }"
        "QPushButton:hover { color: #51e6ba; border: 1px solid #51e6ba; }"
        "QPushButton:pressed { color: #0cd89c; border: 1px solid #0cd89c; }"
        "QPushButton:disabled { color: #c1c1c1; border: 1px solid #f5f6f7; }");
}

QString StyleSheetMgr::buttonColor1()
{
    return QStringLiteral(
        "QPushButton { color: white; background-color: #0cd89c; }"
        "QPushButton:hover { background-color: #51e6ba; }"
        "QPushButton:pressed { background-color: #05cb91; }"
        "QPushButton:disabled { background-color: #d9dbde; }");
}

QString StyleSheetMgr::buttonImg(const QString& normal, const QString& hover, const QString& pressed, int w,
                                 int h)
{
    // The paths go in one step, so a "%" inside a path is never taken for a placeholder.
    const QString tmpl = QStringLiteral(
        "QPushButton { background-color: transparent; background-image: url(%1); padding: 0px;"
        " min-width: %4px; max-width: %4px; min-height: %5px; max-height: %5px; }"
        "QPushButton:hover { background-image: url(%2); }"
        "QPushButton:pressed { background-image: url(%3); }");
    // %4 and %5 each occur twice, and each arg call replaces every occurrence of its lowest
    // remaining number. So min and max come out equal, and the size is fixed.
    return tmpl.arg(normal, hover, pressed).arg(w).arg(h);
}

QString StyleSheetMgr::buttonImgReset()
{
    // Resource paths and 32 for both sides give a 32×32 button.
    return buttonImg(":/reset", ":/resetHover", ":/resetPress", 32, 32);
}
