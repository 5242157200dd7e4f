#include "back/profile/SliceProfileLoader.h"

#include <cstring>

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSettings>

#include "back/base/IniGuard.h"

namespace {

QVariant jsonText(const QVariant& list)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(list).toJson(QJsonDocument::Compact));
}

// Parses the value's text as JSON and reads it with the string form's list
// reader into a fresh list; the target takes it only when every entry was read.
template <typename List>
void readJsonList(const QVariant& value, List& list, void (*read)(const QVariant&, List&))
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toLocal8Bit(), &error);
    if (error.error != QJsonParseError::NoError)
        return;
    List fresh;
    try {
        read(doc.toVariant(), fresh);
    } catch (int) {
        return;
    }
    list.swap(fresh);
}

// Reads the 160 keys through `lookup`, which gives an invalid variant for an
// absent key. Absent scalars keep their field; present ones are converted and
// stored whatever the outcome (text that is no number gives 0).
template <typename Lookup>
void readProfileKeys(Lookup lookup, SliceProfile& p)
{
    for (const SliceProfile::Field& field : SliceProfile::fields()) {
        const QVariant value = lookup(field.key);
        switch (field.kind) {
        case SliceProfile::Float:
            if (value.isValid()) p.*field.f = value.toFloat();
            break;
        case SliceProfile::Bool:
            // Empty, "0" and "false" in any case are false; any other text is true.
            if (value.isValid()) p.*field.b = value.toBool();
            break;
        case SliceProfile::Enum:
            if (value.isValid()) p.*field.e = value.toInt();
            break;
        case SliceProfile::RangeList:
            SliceProfileLoader::toDuvirEangeCfgs(value, p.*field.r);
            break;
        case SliceProfile::PairList:
            SliceProfileLoader::toLayerIdxValues(value, p.*field.p);
            break;
        case SliceProfile::LayerList:
            SliceProfileLoader::toLayerIdxs(value, p.*field.l);
            break;
        }
    }
}

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

QVariant SliceProfileLoader::toVariant(const DuvirEangeCfgs& list)
{
    return jsonText(SliceProfile::toVariant(list));
}

QVariant SliceProfileLoader::toVariant(const LayerIdxValues& list)
{
    return jsonText(SliceProfile::toVariant(list));
}

QVariant SliceProfileLoader::toVariant(const LayerIdxs& list)
{
    return jsonText(SliceProfile::toVariant(list));
}

void SliceProfileLoader::toDuvirEangeCfgs(const QVariant& value, DuvirEangeCfgs& list)
{
    readJsonList(value, list, &SliceProfile::toDuvirEangeCfgs);
}

void SliceProfileLoader::toLayerIdxValues(const QVariant& value, LayerIdxValues& list)
{
    readJsonList(value, list, &SliceProfile::toLayerIdxValues);
}

void SliceProfileLoader::toLayerIdxs(const QVariant& value, LayerIdxs& list)
{
    readJsonList(value, list, &SliceProfile::toLayerIdxs);
}

void SliceProfileLoader::setStdConfig(QSettings& settings, const SliceProfile& p)
{
    // The key-value form lists the start points as X0, Y0, X1, Y1 where the
    // record holds X0, X1, Y0, Y1; each key still carries its own field.
    static const SliceProfile::Field* const x1 = SliceProfile::findField("shellStartPosClosestX1");
    static const SliceProfile::Field* const y0 = SliceProfile::findField("shellStartPosClosestY0");
    for (const SliceProfile::Field& inRecordOrder : SliceProfile::fields()) {
        const SliceProfile::Field& field =
            &inRecordOrder == x1 ? *y0 : &inRecordOrder == y0 ? *x1 : inRecordOrder;
        const QString key = QString::fromLatin1(field.key);
        switch (field.kind) {
        case SliceProfile::Float: settings.setValue(key, p.*field.f); break;
        case SliceProfile::Bool: settings.setValue(key, p.*field.b); break;
        case SliceProfile::Enum: settings.setValue(key, p.*field.e); break;
        case SliceProfile::RangeList: settings.setValue(key, toVariant(p.*field.r)); break;
        case SliceProfile::PairList: settings.setValue(key, toVariant(p.*field.p)); break;
        case SliceProfile::LayerList: settings.setValue(key, toVariant(p.*field.l)); break;
        }
    }
}

QMap<QString, QVariant> SliceProfileLoader::splitStdProfileText(const QByteArray& text)
{
    QMap<QString, QVariant> keys;
    auto readLine = [&keys](const char* first, const char* last) {
        // A NUL ends the line's text; what is left is trimmed (trimmed first, "key=\r\0..."
        // would keep the CR and give an empty value).
        if (const char* nul = static_cast<const char*>(std::memchr(first, '\0', size_t(last - first))))
            last = nul;
        while (first < last && isAsciiSpace(*first)) ++first;
        while (last > first && isAsciiSpace(last[-1])) --last;
        const QString line = QString::fromUtf8(first, int(last - first));
        if (line.size() < 3)
            return;
        // Section lines come first: "[a=b]" is a section, never a key.
        if (line.front() == '[' && line.back() == ']')
            return;
        const int eq = line.indexOf('=');
        if (eq <= 0 || eq == line.size() - 1)
            return;
        keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    };
    // Only LF ends a line; CR is white space at either end.
    const char* pos = text.constData();
    const char* const end = pos + text.size();
    for (;;) {
        const char* lineEnd = static_cast<const char*>(std::memchr(pos, '\n', size_t(end - pos)));
        if (!lineEnd) {
            readLine(pos, end);
            break;
        }
        readLine(pos, lineEnd);
        pos = lineEnd + 1;
    }
    return keys;
}

void SliceProfileLoader::readStdProfileKeys(const QMap<QString, QVariant>& keys,
                                            SliceProfile& profile)
{
    readProfileKeys(
        [&keys](const char* key) { return keys.value(QString::fromLatin1(key)); }, profile);
}

bool SliceProfileLoader::loadStdProfile(const QByteArray& text, SliceProfile& profile)
{
    readStdProfileKeys(splitStdProfileText(text), profile);
    return true;
}

namespace {

const char* const kCustomGroup = "Custom";

}  // namespace

bool SliceProfileLoader::loadCustomProfile(const QString& path, SliceProfile& profile,
                                           int& machineId, float& nozzleSize,
                                           float* filamentSizes, QString& profileName)
{
    // A file from elsewhere: one that Qt's reader could not open safely is no profile.
    if (!IniGuard::isSoundFile(path))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.beginGroup(kCustomGroup);
    machineId = settings.value("machineId", -1).toInt();
    nozzleSize = settings.value("nozzleSize", nozzleSize).toFloat();
    filamentSizes[0] = settings.value("filamentSizes0", filamentSizes[0]).toFloat();
    filamentSizes[1] = settings.value("filamentSizes1", filamentSizes[1]).toFloat();
    profileName = settings.value("profileName", profileName).toString();
    settings.endGroup();
    // The general section: an absent key gives an invalid variant.
    readProfileKeys(
        [&settings](const char* key) { return settings.value(QString::fromLatin1(key)); },
        profile);
    return true;
}

bool SliceProfileLoader::saveCustomProfile(const QString& path, const SliceProfile& profile,
                                           int machineId, float nozzleSize,
                                           const float* filamentSizes,
                                           const QString& profileName)
{
    // The settings object reads the file it replaces first.
    if (!IniGuard::defuseFile(path))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.beginGroup(kCustomGroup);
    settings.setValue("machineId", machineId);
    settings.setValue("nozzleSize", nozzleSize);
    settings.setValue("filamentSizes0", filamentSizes[0]);
    settings.setValue("filamentSizes1", filamentSizes[1]);
    settings.setValue("profileName", profileName);
    settings.endGroup();
    setStdConfig(settings, profile);
    // A file that could not be written must not pass for a saved profile.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
