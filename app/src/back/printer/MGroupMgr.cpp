#include "back/printer/MGroupMgr.h"

#include "back/base/IniGuard.h"
#include "back/base/PathMgr.h"
#include "back/base/Utils.h"

namespace {

const QString groupSection = QStringLiteral("group");
const QString keySection = QStringLiteral("key_group");

// Opens a section for the lifetime of the scope, so that every operation
// leaves the settings object at the top level.
class Section {
public:
    Section(QSettings& settings, const QString& name) : m_settings(settings) { m_settings.beginGroup(name); }
    ~Section() { m_settings.endGroup(); }

private:
    QSettings& m_settings;
};

}  // namespace

const QString MGroupMgr::group2 = QStringLiteral("[Group2]");
const QString MGroupMgr::group3 = QStringLiteral("[Group3]");

namespace {

// The groups file with its damaged coded values defused first (see IniGuard);
// when it cannot be rewritten, no file: no groups rather than no start.
QString groupsFile()
{
    const QString path = Utils::joinPath(Singleton<PathMgr>::instance()->userDir(), QStringLiteral("machine_group"));
    return IniGuard::defuseFile(path) ? path : QString();
}

}  // namespace

MGroupMgr::MGroupMgr() : m_settings(groupsFile(), QSettings::IniFormat)
{
}

QSettings& MGroupMgr::settings()
{
    return Singleton<MGroupMgr>::instance()->m_settings;
}

void MGroupMgr::addGroup(const QString& name)
{
    Section s(settings(), groupSection);
    settings().setValue(name, QStringLiteral("0"));
}

QStringList MGroupMgr::allGroups()
{
    Section s(settings(), groupSection);
    return settings().childKeys();
}

QString MGroupMgr::getGroup(const QString& serial, const QString& mac)
{
    Section s(settings(), keySection);
    return settings().value(getKey(serial, mac)).toString();
}

QString MGroupMgr::getKey(const QString& a, const QString& b)
{
    return a + QLatin1Char('_') + b;
}

void MGroupMgr::setGroup(const QString& serial, const QString& mac, const QString& group)
{
    Section s(settings(), keySection);
    const QString key = getKey(serial, mac);
    if (group.isEmpty())
        settings().remove(key);
    else
        settings().setValue(key, group);
}

void MGroupMgr::removeGroup(const QString& name)
{
    QSettings& set = settings();
    {
        Section s(set, groupSection);
        set.remove(name);
    }
    Section s(set, keySection);
    // All keys, not only the direct ones: a machine key holding "/" is stored
    // as a sub-section and must still leave with its group.
    for (const QString& key : set.allKeys()) {
        if (set.value(key).toString() == name)
            set.remove(key);
    }
}

void MGroupMgr::renameGroup(const QString& oldName, const QString& newName)
{
    QSettings& set = settings();
    {
        Section s(set, groupSection);
        set.remove(oldName);
        set.setValue(newName, QStringLiteral("0"));
    }
    Section s(set, keySection);
    for (const QString& key : set.allKeys()) {
        if (set.value(key).toString() == oldName)
            set.setValue(key, newName);
    }
}

void MGroupMgr::syncGroupData()
{
    settings().sync();
}
