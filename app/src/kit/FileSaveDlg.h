#ifndef APP_FILESAVEDLG_H
#define APP_FILESAVEDLG_H

#include <QFileDialog>
#include <QStringList>

// The save dialog: a name typed without one of the filter's extensions gets the
// selected filter's first one, and only then does this dialog ask itself before
// an existing file of the completed name is replaced (the file dialog's own
// question saw the name without it). Filters are pattern lists as
// Utils::toQtFilter builds them.
class FileSaveDlg : public QFileDialog {
    Q_OBJECT
public:
    FileSaveDlg(QWidget* parent, const QString& caption, const QString& dir,
                const QString& filter);

    // The chosen name, extension completed; appended reports whether it was.
    // A null string when nothing is selected.
    QString getSelectedFile(bool* appended);

public slots:
    // 0 when the user declines to replace the completed file.
    int exec() override;

private:
    QStringList m_suffixes;
};

#endif
