#ifndef APP_KIT_FILEDIALOGCOLUMNS_H
#define APP_KIT_FILEDIALOGCOLUMNS_H

#include <QObject>

// Installed on the application: every file dialog of Qt's own that shows its
// size, type and date columns as wide as their contents. The dialog sizes them
// from its font before the application's style sheet gives it a larger one, so
// "6.5 KiB" would read "6....iB".
class FileDialogColumns : public QObject {
public:
    explicit FileDialogColumns(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

#endif
