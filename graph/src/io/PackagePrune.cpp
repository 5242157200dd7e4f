/*
 * Copies an OPC zip package while dropping relationship and content-type override elements that
 * point at parts the zip does not contain. A first pass collects every entry name as a lower-cased
 * part key. A second pass reads each .rels part and [Content_Types].xml, cuts dangling elements
 * out of the text and keeps the new bytes. Only when something was cut is the target archive
 * built, taking rewritten parts from memory and every other entry from the source archive. Both
 * archives are closed by discarding unless the final zip_close succeeds, so on any failure the new
 * archive is not written.
 */
#include "PackagePrune.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <zip.h>

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>

namespace graph {

namespace {

// Relationship and content-type parts are small; anything larger is not one
// this code should rewrite in memory.
constexpr zip_uint64_t kMaxXmlPart = 16u * 1024u * 1024u;

// Discarding closes an archive without writing its changes, so any early return leaves the target
// unwritten.
struct ArchiveCloser {
    void operator()(zip_t* archive) const
    {
        if (archive) zip_discard(archive);
    }
};
typedef std::unique_ptr<zip_t, ArchiveCloser> Archive;

// Part names compare without case (ASCII), with a leading slash.
QString partKey(const QString& name)
{
    // Example: "3D/3dmodel.model" becomes "/3d/3dmodel.model".
    QString key = name.startsWith('/') ? name : QStringLiteral("/") + name;
    return key.toLower();
}

// `target` of a relationship stored at `relsEntry`, as a part key. The
// relationships of part "dir/name" live in "dir/_rels/name.rels" and resolve
// against "/dir/"; the package's own live in "_rels/.rels" and resolve against "/".
QString resolveTarget(const QString& relsEntry, QString target)
{
    // The fragment is cut and escapes are decoded before joining, so "thumb%20a.png#x" names the
    // part "thumb a.png".
    const int hash = target.indexOf('#');
    if (hash >= 0) target.truncate(hash);
    target = QUrl::fromPercentEncoding(target.toUtf8());
    QString base = QStringLiteral("/");
    // For "3D/_rels/3dmodel.model.rels" the base is "/3D/"; for "_rels/.rels" the match is at 0
    // and the base stays "/".
    const int rels = relsEntry.lastIndexOf(QStringLiteral("_rels/"));
    if (rels > 0) base += relsEntry.left(rels);
    const QString joined = target.startsWith('/') ? target : base + target;
    QStringList parts;
    // "." segments are dropped and ".." removes the previous segment, never going above the root:
    // "/3D/../Metadata/thumb.png" becomes "/metadata/thumb.png".
    for (const QString& segment : joined.split('/', Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".")) continue;
        if (segment == QLatin1String("..")) {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << segment;
    }
    return partKey(parts.join('/'));
}

QString attribute(const QString& element, const QString& name)
{
    // The word boundary and the "=" that must follow keep "Target" from matching inside
    // "TargetMode". The value may be in double or single quotes, and an absent attribute gives a
    // null string.
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')").arg(name));
    const QRegularExpressionMatch m = re.match(element);
    if (!m.hasMatch()) return QString();
    return m.captured(1).isNull() ? m.captured(2) : m.captured(1);
}

// `xml` without the `tag` elements whose part (from `partOf`) is absent.
template <typename PartOf>
QByteArray pruneElements(const QByteArray& xml, const QString& tag, const std::set<QString>& parts,
                         PartOf partOf, int& removed)
{
    const QString text = QString::fromUtf8(xml);
    // The lazy match runs each element to its own "/>" or its first closing tag; "\b" after the
    // tag name keeps "<Relationships" from matching "Relationship".
    const QRegularExpression element(
        QStringLiteral("<%1\\b[^>]*?(?:/>|>.*?</%1\\s*>)").arg(tag),
        QRegularExpression::DotMatchesEverythingOption);
    QString out;
    int from = 0;
    int dropped = 0;
    QRegularExpressionMatchIterator it = element.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString part = partOf(m.captured(0));
        // Elements with no part key (external, or without the attribute) stay in the text, and so
        // do those naming a part that is present.
        if (part.isEmpty() || parts.count(part)) continue;
        out += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        ++dropped;
    }
    // With nothing dropped, the original bytes come back as they were, never re-encoded.
    if (dropped == 0) return xml;
    removed += dropped;
    out += text.mid(from);
    return out.toUtf8();
}

bool readEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size, QByteArray& out)
{
    // A part larger than kMaxXmlPart, or a short read, counts as unreadable and fails the whole
    // prune.
    if (size > kMaxXmlPart) return false;
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) return false;
    out.resize(static_cast<int>(size));
    const zip_int64_t got = zip_fread(file, out.data(), size);
    zip_fclose(file);
    return got == static_cast<zip_int64_t>(size);
}

}  // namespace

int prunePackage(const QString& source, const QString& target)
{
    int error = 0;
    const QByteArray sourcePath = source.toUtf8();
    Archive in(zip_open(sourcePath.constData(), ZIP_RDONLY, &error));
    if (!in) return -1;
    const zip_int64_t count = zip_get_num_entries(in.get(), 0);
    if (count < 0) return -1;

    std::set<QString> parts;
    // An index whose name cannot be read is skipped here but fails the second pass.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(in.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name) parts.insert(partKey(QString::fromUtf8(name)));
    }

    // The rewritten parts, by entry index; the list keeps their bytes in place
    // until the new archive is closed.
    std::list<QByteArray> rewritten;
    std::set<zip_int64_t> changed;
    // Entries are appended in increasing index order; the copy loop relies on this when it
    // advances one replacement per changed index.
    std::list<std::pair<zip_int64_t, const QByteArray*>> replacements;
    int removed = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(in.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName) return -1;
        const QString name = QString::fromUtf8(rawName);
        const bool isRels = name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive);
        const bool isTypes = name.compare(QLatin1String("[Content_Types].xml"), Qt::CaseInsensitive) == 0;
        if (!isRels && !isTypes) continue;
        zip_stat_t stat;
        if (zip_stat_index(in.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return -1;
        QByteArray xml;
        if (!readEntry(in.get(), index, stat.size, xml)) return -1;
        const int before = removed;
        QByteArray pruned;
        if (isRels) {
            // External relationships and ones without a Target give an empty key and are kept; the
            // others resolve relative to this .rels entry.
            pruned = pruneElements(xml, QStringLiteral("Relationship"), parts, [&](const QString& e) {
                if (attribute(e, QStringLiteral("TargetMode")).compare(QLatin1String("External"),
                                                                       Qt::CaseInsensitive) == 0)
                    return QString();
                const QString t = attribute(e, QStringLiteral("Target"));
                return t.isEmpty() ? QString() : resolveTarget(name, t);
            }, removed);
        } else {
            pruned = pruneElements(xml, QStringLiteral("Override"), parts, [](const QString& e) {
                const QString part = attribute(e, QStringLiteral("PartName"));
                return part.isEmpty() ? QString()
                                      : partKey(QUrl::fromPercentEncoding(part.toUtf8()));
            }, removed);
        }
        // Only parts that lost an element are rewritten. std::list keeps each QByteArray at a
        // fixed address for the pointer stored beside its index.
        if (removed != before) {
            rewritten.push_back(pruned);
            replacements.emplace_back(i, &rewritten.back());
            changed.insert(i);
        }
    }
    // Nothing is dangling: the target is never opened, and 0 is returned.
    if (removed == 0) return 0;

    const QByteArray targetPath = target.toUtf8();
    Archive out(zip_open(targetPath.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!out) return -1;
    auto replacement = replacements.begin();
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(in.get(), index, ZIP_FL_ENC_GUESS);
        if (!name) return -1;
        const std::string entry(name);
        // Names ending in "/" are created again as directories rather than copied as data.
        if (!entry.empty() && entry.back() == '/') {
            if (zip_dir_add(out.get(), name, ZIP_FL_ENC_UTF_8) < 0) return -1;
            continue;
        }
        zip_source_t* data = nullptr;
        if (changed.count(i)) {
            const QByteArray& bytes = *replacement->second;
            ++replacement;
            // With freep 0 the buffer source does not free the bytes, so the entry in `rewritten`
            // must stay valid until zip_close reads it.
            data = zip_source_buffer(out.get(), bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        } else {
            // The whole entry from the source archive: start 0, length -1.
            data = zip_source_zip(out.get(), in.get(), index, 0, 0, -1);
        }
        if (!data) return -1;
        if (zip_file_add(out.get(), name, data, ZIP_FL_ENC_UTF_8) < 0) {
            // After a failed add, the source still belongs to the caller and is freed here.
            zip_source_free(data);
            return -1;
        }
    }
    // Writes the new archive; it reads from the old one, which closes after.
    if (zip_close(out.get()) != 0) return -1;
    // zip_close has already freed the archive; releasing stops the closer from discarding it a
    // second time.
    out.release();
    return removed;
}

}  // namespace graph
