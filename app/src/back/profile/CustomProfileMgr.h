#ifndef APP_CUSTOMPROFILEMGR_H
#define APP_CUSTOMPROFILEMGR_H

#include <map>

#include <QString>

#include "back/base/Singleton.h"
#include "back/profile/SliceProfile.h"

// machine id -> nozzle size -> profile name -> T. Node-based, so entries never
// move while callers hold references into a name map.
template <typename T>
using CustomProfileTree = std::map<int, std::map<float, std::map<QString, T>>>;

// The user's own slice profiles of one folder, one ".cfg" user profile file
// each, read once when the store is made. Afterwards the maps are the truth; the
// store writes a profile's file when it is saved and deletes it when removed.
class CustomProfileStore {
public:
    explicit CustomProfileStore(const QString& folder);

    // Whether a profile read from a file may join: a machine of the table, one
    // of its nozzle sizes and filament diameters (the second diameter only on a
    // two-extruder machine), and a name.
    static bool checkValid(int machineId, float nozzleSize, const float* filamentSizes,
                           const QString& name);

    // The live name -> profile map, created empty when absent.
    std::map<QString, SliceProfile>& profileMap(int machineId, float nozzleSize);
    // Rewrites the file of a profile already in the map; nothing for an absent one.
    void saveProfile(int machineId, float nozzleSize, const float* filamentSizes,
                     const QString& name);
    // Adds or replaces a profile and writes its file.
    void saveNewProfile(int machineId, float nozzleSize, const float* filamentSizes,
                        const QString& name, const SliceProfile& profile);
    // Deletes the recorded file and drops the profile; nothing for an absent one.
    void removeProfile(int machineId, float nozzleSize, const QString& name);
    // "<machine>_<nozzle>_<name>.cfg" in the folder, with \ / : * ? " < > | and
    // NUL replaced by their decimal codes; "_2", "_3", ... before ".cfg" when
    // another profile's file already has that path.
    QString getProfileFileName(int machineId, float nozzleSize, const QString& name) const;

    const CustomProfileTree<QString>& fileMap() const { return m_fileMap; }
    const CustomProfileTree<SliceProfile>& profiles() const { return m_profileMap; }

private:
    void write(int machineId, float nozzleSize, const float* filamentSizes, const QString& name,
               const SliceProfile& profile);

    QString m_folder;
    CustomProfileTree<QString> m_fileMap;
    CustomProfileTree<SliceProfile> m_profileMap;
};

// The store of the user profile folder "slice_profile", made on first use.
// GUI thread only.
class CustomProfileMgr {
public:
    CustomProfileMgr();

    static bool checkValid(int machineId, float nozzleSize, const float* filamentSizes,
                           const QString& name)
    {
        return CustomProfileStore::checkValid(machineId, nozzleSize, filamentSizes, name);
    }
    static std::map<QString, SliceProfile>& profileMap(int machineId, float nozzleSize)
    {
        return store().profileMap(machineId, nozzleSize);
    }
    static void saveProfile(int machineId, float nozzleSize, const float* filamentSizes,
                            const QString& name)
    {
        store().saveProfile(machineId, nozzleSize, filamentSizes, name);
    }
    static void saveNewProfile(int machineId, float nozzleSize, const float* filamentSizes,
                               const QString& name, const SliceProfile& profile)
    {
        store().saveNewProfile(machineId, nozzleSize, filamentSizes, name, profile);
    }
    static void removeProfile(int machineId, float nozzleSize, const QString& name)
    {
        store().removeProfile(machineId, nozzleSize, name);
    }
    static QString getProfileFileName(int machineId, float nozzleSize, const QString& name)
    {
        return store().getProfileFileName(machineId, nozzleSize, name);
    }

private:
    static CustomProfileStore& store() { return Singleton<CustomProfileMgr>::instance()->m_store; }

    CustomProfileStore m_store;
};

#endif
