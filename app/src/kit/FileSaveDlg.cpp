/*
 * Gathers every extension of the filter at construction and completes a typed name with the
 * selected entry's first extension. When the dialog is accepted and the completed name already
 * exists, it asks before the file is replaced. exec returns the base result unchanged in every
 * other case.
 */
#include "kit/FileSaveDlg.h"

#include <QFileInfo>
#include <QMessageBox>

#include "back/core/MainWndAid.h"
#include "kit/MsgBox.h"
#include "back/base/TextMgr.h"
#include "back/base/Utils.h"

FileSaveDlg::FileSaveDlg(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter)
    : QFileDialog(parent, caption, dir, filter)
{
    QVector<QStringList> lists;
    // The extensions of all filter entries are merged into one list, which getSelectedFile checks.
    Utils::fromQtFilter(filter, lists);
    for (const QStringList& list : lists)
        m_suffixes << list;
    setAcceptMode(QFileDialog::AcceptSave);
}

QString FileSaveDlg::getSelectedFile(bool* appended)
{
    if (appended)
        *appended = false;
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return QString();
    QVector<QStringList> lists;
    Utils::fromQtFilter(selectedNameFilter(), lists);
    if (lists.isEmpty())
        return files.first();
    // Any extension of the whole filter is kept, not only the selected entry's.
    if (m_suffixes.contains(QFileInfo(files.first()).suffix(), Qt::CaseInsensitive))
        return files.first();
    if (appended)
        *appended = true;
    // For example, "part" with "stl" as the selected entry's first extension becomes "part.stl".
    return QStringLiteral("%1.%2").arg(files.first(), lists.first().first());
}

int FileSaveDlg::exec()
{
    const int result = QFileDialog::exec();
    if (result != QDialog::Accepted)
        return result;
    bool appended = false;
    const QString file = getSelectedFile(&appended);
    if (appended && QFileInfo::exists(file)) {
        const int answer =
            MsgBox::question(Singleton<MainWndAid>::instance()->mainWnd(),
                             TextMgr::text(Tx35_Warning),
                             TextMgr::text(Tx592_TheFile1Already).arg(file));
        // Any answer other than Yes counts as declining, so the caller sees Rejected.
        if (answer != QMessageBox::Yes)
            return QDialog::Rejected;
    }
    return result;
}
