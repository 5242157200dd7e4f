#ifndef APP_PRINTER_FILEINFOTABWIDGET_H
#define APP_PRINTER_FILEINFOTABWIDGET_H

#include <QString>

// The print tabs of the machine detail dialog. So far only the tab look that
// the printer dialogs share.
class FileInfoTabWidget {
public:
    static QString getTabWidgetStyleSheet();
};

#endif
