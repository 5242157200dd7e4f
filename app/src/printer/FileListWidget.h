#ifndef APP_PRINTER_FILELISTWIDGET_H
#define APP_PRINTER_FILELISTWIDGET_H

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;

// One stored file of a printer in the machine detail dialog's list: its
// preview picture and its name.
class FileListWidget : public QWidget {
public:
    FileListWidget(const QPixmap& picture, const QString& name, QWidget* parent);

    QString getFileName() const { return m_name; }
    // Shows picture (the one given at construction stays the widget's own).
    void setPixmap(const QPixmap& picture);

    QLabel* pictureLabel() const { return m_pictureLabel; }
    QLabel* nameLabel() const { return m_nameLabel; }

    // Names longer than this show this many characters and "...".
    static constexpr int maxShownChars = 20;

private:
    QPixmap m_picture;
    QString m_name;
    QLabel* m_pictureLabel;
    QLabel* m_nameLabel;
};

#endif
