#ifndef APP_PROFILEDATLOADER_H
#define APP_PROFILEDATLOADER_H

#include <map>

#include <QByteArray>
#include <QString>

// The standard profile archive "profile.dat": a 20-byte header (the text
// "kprofile", a zero byte, 7 reserved bytes, an int32 entry count) and that many
// entries of int32 name length, int32 data length, name bytes, data bytes; all
// integers little-endian. The constructor reads every entry or throws.
class ProfileDatLoader {
public:
    explicit ProfileDatLoader(const QString& path);

    // The entry of exactly that name; std::out_of_range when there is none.
    const QByteArray& getProfileDat(const QString& name) const;
    // The entry a/b and a/b/c.
    const QByteArray& getProfileDat(const QString& a, const QString& b) const;
    const QByteArray& getProfileDat(const QString& a, const QString& b, const QString& c) const;

private:
    std::map<QString, QByteArray> m_entries;
};

#endif
