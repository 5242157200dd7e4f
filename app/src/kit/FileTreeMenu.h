#ifndef APP_FILETREEMENU_H
#define APP_FILETREEMENU_H

#include <QMenu>
#include <QSet>
#include <QString>
#include <QStringList>

// A menu mirroring a folder tree, built whole at construction: sub-menus for
// folders (empty ones too), entries for files with one of the given extensions
// (any letter case). Choosing a file emits its full path, from sub-menus too.
class FileTreeMenu : public QMenu {
    Q_OBJECT
public:
    FileTreeMenu(const QString& dir, const QStringList& suffixes, QWidget* parent);

signals:
    void triggered(const QString& fileName);

private slots:
    void onActionTriggered();

private:
    // branch: the canonical folders from the root down to dir, so that a link
    // back up the tree is not followed again.
    FileTreeMenu(const QString& dir, const QSet<QString>& suffixes, QStringList branch,
                 QWidget* parent);
    void build(const QSet<QString>& suffixes, QStringList& branch);

    QString m_dir;
};

#endif
