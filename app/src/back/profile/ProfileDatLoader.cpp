#include "back/profile/ProfileDatLoader.h"

#include <cstring>
#include <stdexcept>

#include <QFile>
#include <QtEndian>

#include "back/base/MapAt.h"

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toUtf8().toStdString());
}

[[noreturn]] void invalid()
{
    throw std::runtime_error("invalid profile data.");
}

// One length-prefixed field. The length is checked against what the file still
// holds before anything is allocated: a damaged length must not size a buffer.
// -1 reads as empty.
QByteArray readField(QFile& file, qint32 length)
{
    if (length < -1 || length > file.size() - file.pos())
        invalid();
    QByteArray bytes;
    if (length > 0) {
        bytes.resize(length);
        if (file.read(bytes.data(), length) != length)
            fail(file.errorString());
    }
    return bytes;
}

}  // namespace

ProfileDatLoader::ProfileDatLoader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1 %2").arg(file.errorString(), path));

    char header[20];
    if (file.read(header, sizeof header) != qint64(sizeof header))
        fail(file.errorString());
    if (std::memcmp(header, "kprofile", 9) != 0)  // the text and its zero byte
        invalid();
    const qint32 count = qFromLittleEndian<qint32>(header + 16);

    for (qint32 i = 0; i < count; ++i) {
        char lengths[8];
        if (file.read(lengths, sizeof lengths) != qint64(sizeof lengths))
            fail(file.errorString());
        const qint32 nameLength = qFromLittleEndian<qint32>(lengths);
        const qint32 dataLength = qFromLittleEndian<qint32>(lengths + 4);
        const QByteArray name = readField(file, nameLength);
        QByteArray data = readField(file, dataLength);
        // The name ends at its first zero byte; the first entry of a name wins.
        const int nameEnd = name.indexOf('\0');
        m_entries.emplace(QString::fromUtf8(name.constData(), nameEnd < 0 ? name.size() : nameEnd),
                          std::move(data));
    }
}

const QByteArray& ProfileDatLoader::getProfileDat(const QString& name) const
{
    return mapAt(m_entries, name);
}

const QByteArray& ProfileDatLoader::getProfileDat(const QString& a, const QString& b) const
{
    return mapAt(m_entries, a + '/' + b);
}

const QByteArray& ProfileDatLoader::getProfileDat(const QString& a, const QString& b,
                                                  const QString& c) const
{
    return mapAt(m_entries, a + '/' + b + '/' + c);
}
