#include "back/base/GcodeHeaderText.h"

#include "back/base/TextMgr.h"

// Maps a sliced file's fill-pattern text to a translated name by substring tests in a fixed order,
// so a text containing both "line" and "gyroid" gets the line name.
QString fillPatternName(const std::string& pattern)
{
    const auto has = [&pattern](const char* word) { return pattern.find(word) != std::string::npos; };
    if (has("line"))
        return TextMgr::text(Tx231_Line);
    if (has("hexagon"))
        return TextMgr::text(Tx232_Hexagon);
    if (has("triangle"))
        return TextMgr::text(Tx233_Triangle);
    if (has("gyroid") || has("3dInfill"))
        return TextMgr::text(Tx234_3DInfill);
    return QString();
}
