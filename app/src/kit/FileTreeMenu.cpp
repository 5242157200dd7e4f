/*
 * Builds a menu tree from a folder recursively. Each constructor lists its own folder and makes a
 * child menu for every subfolder and an action for every file whose lower-cased extension is in
 * the set. Each child forwards its triggered signal to its parent, so the root emits the chosen
 * path from any depth. The public constructor lower-cases the extensions once and starts with an
 * empty branch.
 */
#include "kit/FileTreeMenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "back/base/Utils.h"

namespace {

// Shown as is: a single "&" would otherwise mark a mnemonic and vanish.
QString menuText(QString name)
{
    return name.replace('&', QStringLiteral("&&"));
}

QSet<QString> lowerSet(const QStringList& suffixes)
{
    QSet<QString> set;
    for (const QString& suffix : suffixes)
        set.insert(suffix.toLower());
    return set;
}

}  // namespace

FileTreeMenu::FileTreeMenu(const QString& dir, const QStringList& suffixes, QWidget* parent)
    : FileTreeMenu(dir, lowerSet(suffixes), QStringList(), parent)
{
}

FileTreeMenu::FileTreeMenu(const QString& dir, const QSet<QString>& suffixes, QStringList branch,
                           QWidget* parent)
    : QMenu(parent), m_dir(dir)
{
    // Each menu holds its own copy of the branch, so it sees only the folders above it and never
    // its siblings' folders.
    branch << QFileInfo(dir).canonicalFilePath();
    build(suffixes, branch);
}

void FileTreeMenu::build(const QSet<QString>& suffixes, QStringList& branch)
{
    const QDir folder(m_dir);
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir()) {
            // A link to a folder already on the way down would repeat it forever.
            if (branch.contains(entry.canonicalFilePath()))
                continue;
            // Each child is parented to this menu, so the root owns the whole tree.
            auto* sub = new FileTreeMenu(Utils::joinPath(m_dir, name), suffixes, branch, this);
            connect(sub, qOverload<const QString&>(&FileTreeMenu::triggered), this,
                    qOverload<const QString&>(&FileTreeMenu::triggered));
            addMenu(sub)->setText(menuText(name));
        } else if (suffixes.contains(entry.suffix().toLower())) {
            // A file named A&B.STL, with "stl" in the set, gets the text A&&B.STL, which displays
            // as A&B.
            QAction* action = addAction(menuText(name));
            // The path travels as data: the shown text is not the name.
            action->setData(Utils::joinPath(m_dir, name));
            connect(action, &QAction::triggered, this, &FileTreeMenu::onActionTriggered);
        }
    }
}

void FileTreeMenu::onActionTriggered()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        emit triggered(action->data().toString());
}
