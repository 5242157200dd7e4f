// Packs a folder of standard profile sources into a profile archive.
//
//   profile_dat_gen SOURCE_DIR OUTPUT [OUTPUT...]
//
// Every file below SOURCE_DIR becomes one entry named by its path relative to
// SOURCE_DIR ("Tessor Dunmar 3D-0.4/.info", ...), in name order, so the same
// sources always give the same bytes. Before writing, the sources are checked as
// the application will read them: every index is a JSON object, every directory
// list a JSON array of names, every listed profile exists, every profile line is
// a key=value line of one of the 160 profile keys (a misspelt key would silently
// fall back to its default), and no file is left unreferenced.
#include <cstdio>
#include <map>
#include <set>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "ProfileDatPack.h"
#include "back/profile/SliceProfile.h"

namespace {

using Entries = std::map<QString, QByteArray>;

// Checks the whole archive and collects every error instead of stopping at the first. used records
// each entry reached from an index or directory list, for the final unreferenced-file check.
struct Checker {
    const Entries& entries;
    std::set<QString> used;
    QStringList errors;

    // A successful lookup marks the entry used. A missing one is reported under from, the file
    // that named it.
    const QByteArray* entry(const QString& name, const QString& from)
    {
        const auto it = entries.find(name);
        if (it == entries.end()) {
            errors << QStringLiteral("%1: names \"%2\", which does not exist").arg(from, name);
            return nullptr;
        }
        used.insert(name);
        return &it->second;
    }

    void checkProfileText(const QString& name, const QByteArray& text)
    {
        int lineNo = 0;
        // Line numbers count from 1 and include blank lines, and trimming also removes a trailing
        // '\r'.
        for (const QByteArray& raw : text.split('\n')) {
            ++lineNo;
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty())
                continue;
            const int eq = line.indexOf('=');
            const QString where = QStringLiteral("%1:%2").arg(name).arg(lineNo);
            // Rejects lines with no '=', an empty key, or nothing after the '=', e.g. "speed=".
            if (eq <= 0 || eq == line.size() - 1) {
                errors << where + ": not a key=value line";
                continue;
            }
            const QString key = line.left(eq).trimmed();
            if (!SliceProfile::findField(key))
                errors << QStringLiteral("%1: \"%2\" is no profile key").arg(where, key);
        }
    }

    void checkDirectory(const QString& prefix, const QString& directory, const QString& from)
    {
        if (directory.isEmpty()) {
            errors << from + ": a group without \"directory\"";
            return;
        }
        // The list lives at prefix/directory/.info, and each name in it is a profile file in that
        // same folder.
        const QString listName = prefix + '/' + directory + "/.info";
        const QByteArray* list = entry(listName, from);
        if (!list)
            return;
        const QJsonDocument doc = QJsonDocument::fromJson(*list);
        if (!doc.isArray()) {
            errors << listName + ": not a JSON array of profile names";
            return;
        }
        for (const QJsonValue& value : doc.array()) {
            if (!value.isString()) {
                errors << listName + ": a profile name that is no string";
                continue;
            }
            const QString name = prefix + '/' + directory + '/' + value.toString();
            if (const QByteArray* text = entry(name, listName))
                checkProfileText(name, *text);
        }
    }

    void checkIndex(const QString& prefix)
    {
        const QString indexName = prefix + "/.info";
        const QByteArray* index = entry(indexName, "the archive");
        if (!index)
            return;
        const QJsonDocument doc = QJsonDocument::fromJson(*index);
        if (!doc.isObject()) {
            errors << indexName + ": not a JSON object";
            return;
        }
        const QJsonObject object = doc.object();
        // A missing "materials" key gives an empty array and no check; each material present needs
        // a name and at least one filament size.
        for (const QJsonValue& material : object.value("materials").toArray()) {
            const QJsonObject m = material.toObject();
            if (m.value("name").toString().isEmpty() || m.value("filamentSizes").toArray().isEmpty())
                errors << indexName + ": a material without name or filament sizes";
        }
        // Groups under both keys name their directory the same way and are checked alike.
        for (const char* groups : {"datProfiles", "datProfile2s"})
            for (const QJsonValue& group : object.value(groups).toArray())
                checkDirectory(prefix, group.toObject().value("directory").toString(), indexName);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: profile_dat_gen SOURCE_DIR OUTPUT [OUTPUT...]\n");
        return 2;
    }
    const QDir root(args[1]);
    if (!root.exists()) {
        std::fprintf(stderr, "profile_dat_gen: no folder %s\n", qPrintable(args[1]));
        return 1;
    }

    Entries entries;
    // Hidden files are included so the ".info" files become entries; paths are keyed relative to
    // the root.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "profile_dat_gen: %s: %s\n", qPrintable(path),
                         qPrintable(file.errorString()));
            return 1;
        }
        entries[root.relativeFilePath(path)] = file.readAll();
    }

    Checker checker{entries, {}, {}};
    std::set<QString> prefixes;
    // The first path component is the prefix. A file directly in the root becomes its own prefix,
    // so its missing "<name>/.info" is reported.
    for (const auto& entry : entries)
        prefixes.insert(entry.first.section('/', 0, 0));
    for (const QString& prefix : prefixes)
        checker.checkIndex(prefix);
    // Runs after every index has been checked, since only then is used complete.
    for (const auto& entry : entries)
        if (!checker.used.count(entry.first))
            checker.errors << entry.first + ": named by no index or directory list";
    if (!checker.errors.isEmpty()) {
        for (const QString& error : checker.errors)
            std::fprintf(stderr, "profile_dat_gen: %s\n", qPrintable(error));
        return 1;
    }

    std::vector<std::pair<QByteArray, QByteArray>> packed;
    // Iterating the map gives the entries in name order, which keeps the output bytes the same for
    // the same sources.
    for (const auto& entry : entries)
        packed.emplace_back(entry.first.toUtf8(), entry.second);
    const QByteArray bytes = packProfileDat(packed);
    for (int k = 2; k < args.size(); ++k) {
        QSaveFile out(args[k]);
        // QSaveFile replaces the target only on commit, so a failed write leaves the old file. The
        // first failing output stops the program with exit code 1.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            std::fprintf(stderr, "profile_dat_gen: %s: %s\n", qPrintable(args[k]),
                         qPrintable(out.errorString()));
            return 1;
        }
    }
    return 0;
}
