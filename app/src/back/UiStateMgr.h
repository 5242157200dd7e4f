#ifndef APP_UISTATEMGR_H
#define APP_UISTATEMGR_H

#include <QObject>
#include <QString>

#include "Singleton.h"

// Three font levels of the user interface.
enum FontSize { FontSize0 = 0, FontSize1 = 1, FontSize2 = 2 };

// The observable state of the user interface. Every setter does nothing for an
// unchanged value; otherwise it stores the value and emits its change signal
// with the originating object, so the originator can ignore its own echo.
class UiStateMgr : public QObject, public Singleton<UiStateMgr> {
    Q_OBJECT
public:
    // Reached through Singleton<UiStateMgr>::instance(); reads the settings.
    UiStateMgr();

    FontSize fontSize() const { return m_fontSize; }
    // The five pixel sizes of the level, smallest first.
    const int* fontPixels() const { return m_fontPixels; }
    void setFontSize(FontSize size, QObject* source);

    // The five pixel sizes of a level (any value but 0 and 1 is the largest).
    static void initFontSize(FontSize size, int* pixels);
    // The widgets' font rule at the smallest size of the current level.
    static QString getFontStyleSheet();

    // The machine chosen in the user interface (the settings' "machineId").
    int machineId() const { return m_machineId; }

signals:
    void fontSizeChanged(int size, int* pixels, QObject* source);

private:
    FontSize m_fontSize = FontSize1;
    int m_fontPixels[5] = {};
    int m_machineId = 212;
};

#endif
