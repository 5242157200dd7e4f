/*
 * Holds the interface font level and the machine id, both read from ConfigMgr when constructed,
 * and turns a level into five pixel sizes from a fixed table. setFontSize fills the new sizes
 * before storing the level and emitting, so listeners get the updated array.
 */
#include "UiStateMgr.h"

#include <algorithm>

#include "ConfigMgr.h"

UiStateMgr::UiStateMgr()
{
    m_fontSize = FontSize(Singleton<ConfigMgr>::instance()->fontSize);
    initFontSize(m_fontSize, m_fontPixels);
    m_machineId = Singleton<ConfigMgr>::instance()->machineId;
}

void UiStateMgr::setFontSize(FontSize size, QObject* source)
{
    if (size == m_fontSize)
        return;
    initFontSize(size, m_fontPixels);
    m_fontSize = size;
    emit fontSizeChanged(size, m_fontPixels, source);
}

void UiStateMgr::initFontSize(FontSize size, int* pixels)
{
    static const int kLevels[3][5] = {
        {12, 14, 16, 18, 20},
        {14, 16, 18, 20, 24},
        {24, 28, 32, 36, 40},
    };
    // Example: FontSize1 selects row 1, so the style sheet's size is 14 px.
    const int level = size == FontSize0 ? 0 : size == FontSize1 ? 1 : 2;
    std::copy(kLevels[level], kLevels[level] + 5, pixels);
}

QString UiStateMgr::getFontStyleSheet()
{
    // The family of the original look is not on every system: the generic one.
    return QStringLiteral("QWidget{font-family:sans-serif;font-size:%1px;}")
        .arg(Singleton<UiStateMgr>::instance()->m_fontPixels[0]);
}
