#ifndef APP_GCODEHEADERTEXT_H
#define APP_GCODEHEADERTEXT_H

#include <QString>

#include <string>

// The name shown for the fill pattern a sliced file's header names: the first
// of line, hexagon, triangle and the 3D infills that the text contains (case
// matters); empty when it names none of them.
QString fillPatternName(const std::string& pattern);

// The rows of a sliced file's header values, in the order the information panels show them.
enum GcodeHeaderRow {
    RowMachine,
    RowMaterialRight,
    RowMaterialLeft,
    RowLayerHeight,
    RowShells,
    RowFillDensity,
    RowFillPattern,
    RowPrintSpeed,
    RowTravelSpeed,
    RowTempRight,
    RowTempLeft,
    RowTempPlatform,
};

#endif
