#ifndef APP_PREVIEW_GCODEHEADERTEXT_H
#define APP_PREVIEW_GCODEHEADERTEXT_H

#include <QString>

#include <string>

// The name shown for the fill pattern a sliced file's header names: the first
// of line, hexagon, triangle and the 3D infills that the text contains (case
// matters); empty when it names none of them.
QString fillPatternName(const std::string& pattern);

#endif
