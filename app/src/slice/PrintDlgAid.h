#ifndef APP_SLICE_PRINTDLGAID_H
#define APP_SLICE_PRINTDLGAID_H

#include <QString>

#include "back/base/Singleton.h"

class QWidget;

// The last checks between the previewed file and a printer.
class PrintDlgAid : public Singleton<PrintDlgAid> {
public:
    // Whether the current printer can print the previewed file: its extruders,
    // the print range and the print mode; otherwise one warning and false.
    bool checkGcodePrintable(QWidget* parent);
    // Checks the printer-side name and the printer's state, then starts the
    // upload; true when it started.
    bool startPrint(const QString& localPath, const QString& remoteName, int connectionId);
};

#endif
