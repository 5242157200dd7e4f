/*
 * Keeps a config-stored list (recent files or recent IP:port) and a menu in step: the list runs
 * oldest to newest, while the menu shows the newest at the top, with entry actions above a
 * separator and the clear action below it. add, remove and clear change both and sync history.
 * RecentFileMenu follows LoadDlgMgr's signals and reloads a chosen file; RecentIPPortMenu is
 * filled through addIpPort and emits ipPortClicked.
 */
#include "files/RecentMenus.h"

#include <QDir>
#include <QEvent>

#include "back/base/TextMgr.h"
#include "back/core/ConfigMgr.h"
#include "files/LoadDlgMgr.h"

// Each entry is inserted at the top, so the list's last (newest) entry ends up first; the
// separator comes after the entries so the clear action stays last.
RecentMenu::RecentMenu(QWidget* parent, QStringList* list)
    : QMenu(parent)
    , m_list(list)
{
    // A list written by hand (or by an older build) may hold more than the
    // menu shows: only the newest are kept, so list and menu stay one.
    while (m_list->size() > kMaxCnt)
        m_list->removeFirst();
    for (const QString& entry : *m_list)
        addEntryAction(entry);
    setEnabled(!m_list->isEmpty());
    m_separator = addSeparator();
    addAction(&m_clearAction);
}

// Menu order, newest first: the reverse of the list.
QStringList RecentMenu::entries() const
{
    QStringList result;
    for (QAction* a : actions()) {
        if (a == m_separator)
            break;
        result << a->data().toString();
    }
    return result;
}

QAction* RecentMenu::entryAction(const QString& entry) const
{
    for (QAction* a : actions()) {
        if (a == m_separator)
            break;
        if (a->data().toString() == entry)
            return a;
    }
    return nullptr;
}

// Example with list [a, b, c]: add(a) gives [b, c, a] and moves a's action to the top; add(c)
// changes nothing; add(d) appends, and limitActionCnt then drops the oldest beyond kMaxCnt.
void RecentMenu::add(const QString& t)
{
    const int index = m_list->indexOf(t);
    if (index >= 0 && index == m_list->size() - 1)
        return;  // already the newest: nothing to write
    if (index >= 0) {
        m_list->removeAt(index);
        m_list->append(t);
        removeEntryAction(t);
    } else {
        m_list->append(t);
    }
    addEntryAction(t);
    limitActionCnt();
    ConfigMgr::syncHistory();
    setEnabled(true);
}

void RecentMenu::remove(const QString& t)
{
    // An entry that is not in the list changes nothing and writes no history.
    if (!m_list->removeOne(t))
        return;
    removeEntryAction(t);
    ConfigMgr::syncHistory();
    setEnabled(!m_list->isEmpty());
}

void RecentMenu::clear()
{
    m_list->clear();
    for (QAction* a : actions()) {
        if (a == m_separator)
            break;
        removeAction(a);
        a->deleteLater();
    }
    ConfigMgr::syncHistory();
    setEnabled(false);
}

void RecentMenu::addEntryAction(const QString& t)
{
    auto* a = new QAction(this);
    QString text = t;
    // '&' is doubled so Qt shows it instead of taking it as a shortcut marker; data keeps the raw
    // string used for lookups and loading.
    a->setText(text.replace('&', QStringLiteral("&&")));
    a->setData(t);
    const QList<QAction*> all = actions();
    // Inserting before the first action puts the entry at the top; the list is empty only during
    // construction, before the separator exists.
    if (all.isEmpty())
        addAction(a);
    else
        insertAction(all.first(), a);
    connect(a, &QAction::triggered, this, [this, a]() { onEntryTriggered(a->data().toString()); });
}

void RecentMenu::removeEntryAction(const QString& t)
{
    if (QAction* a = entryAction(t)) {
        removeAction(a);
        a->deleteLater();
    }
}

void RecentMenu::limitActionCnt()
{
    while (m_list->size() > kMaxCnt)
        removeEntryAction(m_list->takeFirst());
}

void RecentMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translate();
    QMenu::changeEvent(event);
}

RecentFileMenu::RecentFileMenu(QWidget* parent)
    : RecentMenu(parent, &Singleton<ConfigMgr>::instance()->recentFile)
{
    translate();
    connect(clearAction(), &QAction::triggered, this, &RecentFileMenu::clearFile);
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    connect(loader, &LoadDlgMgr::fileOpened, this, &RecentFileMenu::addFile);
    connect(loader, &LoadDlgMgr::projectSaved, this, &RecentFileMenu::addFile);
    connect(loader, &LoadDlgMgr::fileFailed, this, &RecentFileMenu::removeFile);
    // An image counts as opened as soon as it is handed to the image dialog.
    connect(loader, &LoadDlgMgr::imageSelected, this, &RecentFileMenu::addFile);
}

namespace {

// Turns both separator kinds into the platform's, so one file reached through either form is a
// single entry, e.g. "C:/a/b.stl" becomes "C:\a\b.stl" on Windows.
QString nativeSeparators(const QString& fileName)
{
    QString path = fileName;
    if (QDir::separator() == QLatin1Char('/'))
        path.replace('\\', '/');
    else
        path.replace('/', '\\');
    return path;
}

}  // namespace

void RecentFileMenu::addFile(const QString& fileName)
{
    add(nativeSeparators(fileName));
}

void RecentFileMenu::removeFile(const QString& fileName)
{
    remove(nativeSeparators(fileName));
}

void RecentFileMenu::clearFile()
{
    clear();
}

void RecentFileMenu::translate()
{
    clearAction()->setText(TextMgr::text(Tx48_ClearRecentFiles));
}

void RecentFileMenu::onEntryTriggered(const QString& entry)
{
    // The entry is opened directly; if the load fails, fileFailed removes it again.
    Singleton<LoadDlgMgr>::instance()->loadFile(QStringList{entry});
}

RecentIPPortMenu::RecentIPPortMenu(QWidget* parent)
    : RecentMenu(parent, &Singleton<ConfigMgr>::instance()->recentIpPort)
{
    translate();
    connect(clearAction(), &QAction::triggered, this, &RecentIPPortMenu::clearIpPort);
}

void RecentIPPortMenu::addIpPort(const QString& ipPort)
{
    add(ipPort);
}

void RecentIPPortMenu::clearIpPort()
{
    clear();
}

void RecentIPPortMenu::translate()
{
    clearAction()->setText(TextMgr::text(Tx49_ClearRecentConnections));
}

void RecentIPPortMenu::onEntryTriggered(const QString& entry)
{
    emit ipPortClicked(entry);
}
