/*
 * Keeps the user's own slice profiles of one folder in two parallel trees keyed by machine id,
 * nozzle size and name. One tree holds the profiles and the other holds the file path recorded for
 * each of them. The constructor fills both trees from the folder's ".cfg" entries, keeping only
 * those that checkValid accepts against DataMgr's machine table. Saving goes through write(),
 * which asks getProfileFileName for a path, saves the file and updates the path tree. Removing a
 * profile deletes its recorded file. CustomProfileMgr owns one store for the folder that PathMgr
 * names.
 */
#include "back/profile/CustomProfileMgr.h"

#include <algorithm>

#include <QDir>
#include <QFile>

#include "back/profile/DataMgr.h"
#include "back/base/PathMgr.h"
#include "back/profile/SliceProfileLoader.h"
#include "back/base/Utils.h"

CustomProfileStore::CustomProfileStore(const QString& folder) : m_folder(folder)
{
    // Folders too, so that one named like a profile is seen and skipped.
    const QDir dir(folder);
    // The list is sorted by name, ignoring case, so "a later file" in the loop below means later
    // in that order.
    const QStringList entries =
        dir.entryList({QStringLiteral("*.cfg")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                      QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries) {
        SliceProfile profile;
        int machineId = -1;
        float nozzleSize = 0;
        float filamentSizes[2] = {0, 0};
        QString name;
        const QString path = dir.absoluteFilePath(entry);
        // When the loader refuses an entry, neither tree gets a key for it.
        if (!SliceProfileLoader::loadCustomProfile(path, profile, machineId, nozzleSize,
                                                   filamentSizes, name))
            continue;
        if (!checkValid(machineId, nozzleSize, filamentSizes, name))
            continue;
        // Only the content places a file; a later file of the same triple wins.
        m_fileMap[machineId][nozzleSize][name] = path;
        // Both trees get the same three keys, so a profile and its path always sit at matching
        // places.
        m_profileMap[machineId][nozzleSize][name] = profile;
    }
}

bool CustomProfileStore::checkValid(int machineId, float nozzleSize, const float* filamentSizes,
                                    const QString& name)
{
    // Machines are looked up in DataMgr's table directly, by exact id.
    const auto& machines = Singleton<DataMgr>::instance()->m_machines;
    const auto machine = std::find_if(machines.begin(), machines.end(),
                                      [machineId](const DatMachine& m) { return m.id == machineId; });
    if (machine == machines.end())
        return false;
    // The comparison is exact float equality: a size read from a file must be bit-identical to a
    // table value, so 0.4f matches 0.4f, but a value that differs in its last bit does not.
    auto offers = [](const std::vector<float>& values, float value) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    if (!offers(machine->nozzleSizes, nozzleSize) ||
        !offers(machine->filamentSizes, filamentSizes[0]))
        return false;
    // A single-extruder machine never looks at filamentSizes[1].
    if (machine->dualExtruder && !offers(machine->filamentSizes, filamentSizes[1]))
        return false;
    return !name.isEmpty();
}

std::map<QString, SliceProfile>& CustomProfileStore::profileMap(int machineId, float nozzleSize)
{
    // operator[] creates any missing level, so asking about an unknown machine adds empty entries
    // to m_profileMap.
    return m_profileMap[machineId][nozzleSize];
}

QString CustomProfileStore::getProfileFileName(int machineId, float nozzleSize,
                                               const QString& name) const
{
    QString safe = name;
    // Each forbidden character becomes its decimal code: "/" becomes "47" and ":" becomes "58", so
    // "PLA/fast" becomes "PLA47fast".
    for (const QChar c : {QChar('\\'), QChar('/'), QChar(':'), QChar('*'), QChar('?'), QChar('"'),
                          QChar('<'), QChar('>'), QChar('|'), QChar(0)})
        safe.replace(c, QString::number(c.unicode()));
    // For example, machine 5, nozzle 0.4f and name "fine" give "5_0.4_fine". The 'g' format with 6
    // significant digits prints 0.4f as "0.4" rather than its full float expansion.
    const QString stem = QStringLiteral("%1_%2_%3")
                             .arg(machineId)
                             .arg(QString::number(double(nozzleSize), 'g', 6), safe);

    // Different names can map to one file ("a/b" and "a47b"): never hand out the
    // path of another profile, or saving one would overwrite the other.
    auto takenByAnother = [&](const QString& path) {
        // The scan runs over every recorded path. A path recorded for this same machine, nozzle
        // and name does not count, so saving a profile again reuses its own file.
        for (const auto& byMachine : m_fileMap)
            for (const auto& byNozzle : byMachine.second)
                for (const auto& byName : byNozzle.second)
                    if (byName.second == path &&
                        (byMachine.first != machineId || byNozzle.first != nozzleSize ||
                         byName.first != name))
                        return true;
        return false;
    };
    QString path = Utils::joinPath(m_folder, stem + QStringLiteral(".cfg"));
    // The suffix starts at 2. If profile "a47b" already holds "5_0.4_a47b.cfg", then "a/b" gets
    // "5_0.4_a47b_2.cfg", and "_3" follows if that path is taken too.
    for (int k = 2; takenByAnother(path); ++k)
        path = Utils::joinPath(m_folder, stem + QStringLiteral("_%1.cfg").arg(k));
    return path;
}

void CustomProfileStore::write(int machineId, float nozzleSize, const float* filamentSizes,
                               const QString& name, const SliceProfile& profile)
{
    const QString path = getProfileFileName(machineId, nozzleSize, name);
    // operator[] makes this entry empty for a profile that has never been written, so the checks
    // below can tell a new profile from a known one.
    QString& recorded = m_fileMap[machineId][nozzleSize][name];
    // The path is computed before the save, so a profile that moves to a new path keeps its old
    // record until the save succeeds.
    if (!SliceProfileLoader::saveCustomProfile(path, profile, machineId, nozzleSize,
                                               filamentSizes, name)) {
        // The file recorded before, if any, still holds the profile.
        if (recorded.isEmpty())
            recorded = path;
        return;
    }
    // A profile read from a hand-named file now lives under the computed name:
    // the old file would come back as a stale twin at the next start.
    if (!recorded.isEmpty() && recorded != path)
        QFile::remove(recorded);
    // After a successful save the record always equals the computed path.
    recorded = path;
}

namespace {

// The name map at machineId/nozzleSize, or null; creates no level.
template <typename T>
std::map<QString, T>* findNames(CustomProfileTree<T>& tree, int machineId, float nozzleSize)
{
    // Uses find rather than operator[], so saveProfile and removeProfile never grow the trees for
    // keys that are absent.
    const auto byMachine = tree.find(machineId);
    if (byMachine == tree.end())
        return nullptr;
    const auto byNozzle = byMachine->second.find(nozzleSize);
    return byNozzle == byMachine->second.end() ? nullptr : &byNozzle->second;
}

}  // namespace

void CustomProfileStore::saveProfile(int machineId, float nozzleSize, const float* filamentSizes,
                                     const QString& name)
{
    // No map for this machine and nozzle means no such profile, so nothing is written.
    auto* names = findNames(m_profileMap, machineId, nozzleSize);
    if (!names)
        return;
    const auto profile = names->find(name);
    if (profile != names->end())
        write(machineId, nozzleSize, filamentSizes, name, profile->second);
}

void CustomProfileStore::saveNewProfile(int machineId, float nozzleSize,
                                        const float* filamentSizes, const QString& name,
                                        const SliceProfile& profile)
{
    // operator[] creates any missing level. write() receives the stored copy, whose address stays
    // fixed because the maps are node-based.
    SliceProfile& stored = m_profileMap[machineId][nozzleSize][name];
    stored = profile;
    write(machineId, nozzleSize, filamentSizes, name, stored);
}

void CustomProfileStore::removeProfile(int machineId, float nozzleSize, const QString& name)
{
    // A file is deleted only when it is recorded for this very profile.
    if (auto* files = findNames(m_fileMap, machineId, nozzleSize)) {
        const auto file = files->find(name);
        if (file != files->end()) {
            // The result of QFile::remove is not checked; the record is erased either way.
            QFile::remove(file->second);
            files->erase(file);
        }
    }
    // The profile is dropped even when no file was recorded for it.
    if (auto* profiles = findNames(m_profileMap, machineId, nozzleSize))
        profiles->erase(name);
}

// The folder is read once, when the CustomProfileMgr singleton is built.
CustomProfileMgr::CustomProfileMgr() : m_store(Singleton<PathMgr>::instance()->sliceProfileDir())
{
}
