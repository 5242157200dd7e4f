/*
 * Small stateless helpers: building and parsing Qt file-dialog filter strings, joining path
 * pieces, picking the best language variant among file names, comparing dotted versions, trimming
 * formatted numbers, explaining write failures, checking web addresses and decoding images under a
 * pixel limit. The variadic functions read further arguments until a null pointer. Both language
 * matchers reduce their input to plain file names, share one ranking routine, and map the winning
 * index back to their own input.
 */
#include "back/base/Utils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdarg>

#include "back/base/TextMgr.h"

QString Utils::toQtFilter(const QStringList& exts)
{
    QStringList patterns;
    patterns.reserve(exts.size());
    for (const QString& ext : exts)
        patterns << QStringLiteral("*.") + ext;
    return patterns.join(' ');
}

QString Utils::toQtFilter(const QStringList* first, ...)
{
    // first must not be null; only the arguments after it may end the list, and each must be a
    // const QStringList pointer.
    QString filter = toQtFilter(*first);
    va_list args;
    va_start(args, first);
    while (const QStringList* next = va_arg(args, const QStringList*))
        filter += QStringLiteral(";;") + toQtFilter(*next);
    va_end(args);
    return filter;
}

QString Utils::toQtFilter2(const QStringList& exts)
{
    return QStringLiteral("(%1)").arg(toQtFilter(exts));
}

void Utils::fromQtFilter(const QString& filter, QVector<QStringList>& out)
{
    out.clear();
    // Example: "Models (*.stl *.obj)" becomes "Models *.stl *.obj", giving the words "Models",
    // "stl", "obj", so any description text stays as the first word. An empty filter yields one
    // list holding one empty word.
    const QStringList entries = filter.split(QStringLiteral(";;"), Qt::KeepEmptyParts);
    for (QString entry : entries) {
        entry.remove('(');
        entry.remove(')');
        QStringList words = entry.split(' ', Qt::KeepEmptyParts);
        for (QString& word : words)
            word.remove(QStringLiteral("*."));
        out.append(words);
    }
}

bool Utils::isPathSeparator(char c)
{
    return c == '/';
}

QString Utils::joinPath(const QString& a, const QString& b)
{
    if (a.endsWith('/'))
        return a + b;
    // Only a forward slash counts as already separated; a trailing native separator of another
    // kind gets a second one.
    return a + QDir::separator() + b;
}

QString Utils::joinPath(const QString& a, const QString& b, const QString& c)
{
    // b is not tested, so a b ending in "/" is still followed by a separator before c.
    return joinPath(a, b) + QDir::separator() + c;
}

QString Utils::joinPath(const QString* first, ...)
{
    QString path = *first;
    bool plain = path.endsWith('/');
    va_list args;
    va_start(args, first);
    // Further arguments are read as UTF-8 const char* strings, not QString. Example: "a/", "b",
    // "c" gives "a/b" plus the separator plus "c".
    while (const char* part = va_arg(args, const char*)) {
        if (!plain)
            path += QDir::separator();
        plain = false;
        path += QString::fromUtf8(part);
    }
    va_end(args);
    return path;
}

namespace {

// The four rules in turn; within a rule the first name in order wins.
int matchLanIndex(const QStringList& names, const QString& prefix, const QString& lan,
                  const QString& suffix)
{
    // Example with prefix "help_", lan "zh_TW", suffix ".qm": first "help_zh_TW.qm", then
    // "help_zh_ZH.qm", then the first name whose base name starts with "help_zh_" (such as
    // "help_zh_CN"), then "help_en_US.qm". A lan shorter than two characters is used whole.
    const QString ll = lan.left(2);
    const QString exact = prefix + lan + suffix;
    const QString own = prefix + ll + '_' + ll.toUpper() + suffix;
    const QString start = prefix + ll + '_';
    const QString english = prefix + QStringLiteral("en_US") + suffix;
    const auto find = [&names](auto&& match) {
        for (int i = 0; i < names.size(); ++i)
            if (match(names[i]))
                return i;
        return -1;
    };
    int found = find([&](const QString& name) { return name == exact; });
    if (found < 0)
        found = find([&](const QString& name) { return name == own; });
    if (found < 0)
        found = find([&](const QString& name) {
            // completeBaseName drops the suffix after the last dot, so the suffix need not match
            // in this rule.
            return QFileInfo(name).completeBaseName().startsWith(start, Qt::CaseSensitive);
        });
    if (found < 0)
        found = find([&](const QString& name) { return name == english; });
    return found;
}

}  // namespace

QString Utils::matchLanFile(const QString& dir, QString prefix, const QString& lan,
                            const QString& suffix)
{
    // One filter: QDir's filter string would split a prefix at its blanks
    // (firmware names carry the machine's name, "Tessor Dunmar 3D...").
    QDir folder(dir);
    folder.setNameFilters({prefix + '*' + suffix});
    // The sorting decides which file the third rule finds when several share the two-letter start.
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    folder.setFilter(QDir::AllEntries);
    const QFileInfoList entries = folder.entryInfoList();
    QStringList names;
    names.reserve(entries.size());
    // names and entries stay parallel, so the index found maps straight back to the entry.
    for (const QFileInfo& entry : entries)
        names << entry.fileName();
    const int found = matchLanIndex(names, prefix, lan, suffix);
    return found < 0 ? QString() : entries[found].absoluteFilePath();
}

QString Utils::matchLanStr(const QStringList& list, QString prefix, const QString& lan,
                           const QString& suffix)
{
    QStringList names;
    names.reserve(list.size());
    for (const QString& entry : list)
        names << entry.mid(entry.lastIndexOf('/') + 1);
    const int found = matchLanIndex(names, prefix, lan, suffix);
    return found < 0 ? QString() : list[found];
}

bool Utils::isNewVersion(const QString& a, const QString& b)
{
    const QStringList partsA = a.split('.', Qt::KeepEmptyParts);
    const QStringList partsB = b.split('.', Qt::KeepEmptyParts);
    // Equal versions return false: the loop runs out of a's parts first. Example: "1.10" against
    // "1.9" compares 10 with 9 and returns true.
    for (int i = 0;; ++i) {
        if (i >= partsA.size())
            return false;
        if (i >= partsB.size())
            return true;
        const qlonglong x = partsA[i].toLongLong();  // not a number: 0
        const qlonglong y = partsB[i].toLongLong();
        if (x != y)
            return x > y;
    }
}

QString Utils::toString(float value, int decimals)
{
    QString text = QString::number(double(value), 'f', decimals);
    // With zero decimals there is no point, so nothing is stripped and "10" keeps its zero.
    if (!text.contains('.'))
        return text;
    int end = text.size();
    // Example: 2.5 with 3 decimals is "2.500", cut to "2.5"; 3.0 with 2 decimals is "3.00", then
    // "3.", then "3".
    while (text[end - 1] == '0')
        --end;
    if (text[end - 1] == '.')
        --end;
    text.truncate(end);
    return text;
}

QString Utils::writeFailure(int error, const QString& folder)
{
    const QStorageInfo storage(folder);
    // The free-space test overrides any other error code, but only when the folder's volume can be
    // queried.
    if (error == ENOSPC || error == EDQUOT || (storage.isValid() && storage.bytesAvailable() == 0))
        return TextMgr::text(Tx829_TheDiskIsFull);
    return error != 0 ? qt_error_string(error) : QString();
}

bool Utils::isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // A non-empty host rejects forms such as "http:file" that carry a web scheme but no server.
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

namespace {

bool readLimited(QIODevice* device, qint64 maxPixels, QImage& image)
{
    QImageReader reader(device);
    const QSize size = reader.size();
    // The size comes from the header before any decoding; an unknown size is refused rather than
    // decoded unchecked.
    if (!size.isValid() || qint64(size.width()) * size.height() > maxPixels)
        return false;
    QImage read;
    // A decoded picture of another size than declared is refused, so the pixel check cannot be
    // bypassed.
    if (!reader.read(&read) || read.size() != size)
        return false;
    // image is assigned only on success; on any failure the caller's image is left as it was.
    image = read;
    return true;
}

}  // namespace

bool Utils::readImage(const QByteArray& data, qint64 maxPixels, QImage& image)
{
    QBuffer buffer;
    buffer.setData(data);
    return buffer.open(QIODevice::ReadOnly) && readLimited(&buffer, maxPixels, image);
}

bool Utils::readImage(const QString& path, qint64 maxPixels, QImage& image)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && readLimited(&file, maxPixels, image);
}
