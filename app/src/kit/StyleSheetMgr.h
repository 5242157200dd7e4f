#ifndef APP_KIT_STYLESHEETMGR_H
#define APP_KIT_STYLESHEETMGR_H

#include <QString>

// The shared push-button looks: plain texts, so any button can take them.
class StyleSheetMgr
{
public:
    // White button with a grey border, the accent colour on hover and press.
    static QString buttonBorder1();
    // Accent-coloured button with white text.
    static QString buttonColor1();
    // A fixed-size button drawn from three background images.
    static QString buttonImg(const QString& normal, const QString& hover, const QString& pressed, int w,
                             int h);
    // The round "reset" button of the edit panels.
    static QString buttonImgReset();
};

#endif
