/*
 * Watches Show events, and for a Qt file dialog sets every header section after the first to fit
 * its contents. Each event is then passed on unchanged.
 */
#include "kit/FileDialogColumns.h"

#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

bool FileDialogColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            // Dialogs without a tree named treeView are left as they are.
            if (auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
                QHeaderView* header = tree->header();
                // The name keeps what is left; the short columns follow their texts.
                for (int i = 1; i < header->count(); ++i)
                    header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
