#ifndef APP_MGROUPMGR_H
#define APP_MGROUPMGR_H

#include <QSettings>
#include <QString>
#include <QStringList>

#include "back/base/Singleton.h"

// The machine groups of the multi-machine dialog, kept across runs in the
// settings file "machine_group" of the user folder: section [group] names the
// user groups (value "0"), section [key_group] maps a printer's machine key
// (serial number "_" MAC address) to its group name. The built-in groups are
// never written; the default group is the absence of an entry. Every query
// reads the settings object and every change writes it; names are checked by
// the dialog, not here.
class MGroupMgr : public Singleton<MGroupMgr> {
public:
    MGroupMgr();

    static void addGroup(const QString& name);
    static QStringList allGroups();
    static QString getGroup(const QString& serial, const QString& mac);
    static QString getKey(const QString& a, const QString& b);
    // An empty group returns the printer to the default group.
    static void setGroup(const QString& serial, const QString& mac, const QString& group);
    static void removeGroup(const QString& name);
    static void renameGroup(const QString& oldName, const QString& newName);
    // Writes the pending changes to the file now.
    static void syncGroupData();

    // The internal names of the second and third built-in groups.
    static const QString group2;
    static const QString group3;

private:
    static QSettings& settings();

    QSettings m_settings;
};

#endif
