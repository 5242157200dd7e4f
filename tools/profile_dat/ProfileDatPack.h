#ifndef TOOLS_PROFILEDATPACK_H
#define TOOLS_PROFILEDATPACK_H

#include <utility>
#include <vector>

#include <QByteArray>
#include <QtEndian>

// The bytes of a profile archive holding these (name, data) entries in the given
// order: "kprofile", a zero byte, 7 zero reserved bytes, the int32 count, then
// per entry the int32 name and data lengths, the name and the data; little-endian.
inline QByteArray packProfileDat(const std::vector<std::pair<QByteArray, QByteArray>>& entries)
{
    auto int32 = [](qint32 value) {
        char bytes[4];
        qToLittleEndian<qint32>(value, bytes);
        return QByteArray(bytes, 4);
    };
    qsizetype size = 20;
    for (const auto& entry : entries)
        size += 8 + entry.first.size() + entry.second.size();
    QByteArray out;
    out.reserve(int(size));
    out.append("kprofile", 8);
    out.append(8, '\0');
    out.append(int32(qint32(entries.size())));
    for (const auto& entry : entries) {
        out.append(int32(entry.first.size()));
        out.append(int32(entry.second.size()));
        out.append(entry.first);
        out.append(entry.second);
    }
    return out;
}

#endif
