// Coded values of INI files checked before Qt's reader decodes them: what Qt
// writes for settings passes, counts beyond the bytes present, deep nesting and
// foreign types are defused into plain text, and the rest of a file is kept.
#include "back/base/IniGuard.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray guardStreamed(const QVariant& v, QDataStream::Version version)
{
    // Streams v as QSettings would code it, with the given stream version fixing the byte layout.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(version);
    out << v;
    return bytes;
}

QByteArray guardWord(quint32 v)
{
    // Big-endian, as QDataStream writes: 9 becomes 00 00 00 09 and 0x7fffffff becomes 7f ff ff ff.
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

QByteArray nestedLists(int depth)
{
    // Each level is the same 8-byte pair with a count of 1, so depth levels take 8 × depth bytes
    // before the closing pair; depth 2 gives 24 bytes.
    QByteArray bytes;
    for (int i = 0; i < depth; ++i)
        bytes += guardWord(9) + guardWord(1);
    return bytes + guardWord(2) + guardWord(5);
}

TEST(IniGuard, WhatQtWritesForSettingsReadsWhole)
{
    const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5));
    const struct {
        const char* name;
        QVariant value;
    } cases[] = {
        {"float", 45.5f},
        {"double", 0.25},
        {"bool", true},
        {"64-bit integer", qlonglong(1) << 40},
        {"text", QString("abc")},
        {"bytes", QByteArray("\0\1\2", 3)},
        {"list of integers", QVariantList{1, 2, 3}},
        {"empty list", QVariantList{}},
        {"map of date-times", QVariantMap{{"3", when}, {"9", when.addDays(1)}}},
        {"text list", QStringList{"a", "bc"}},
        {"rectangle", QRect(1, 2, 3, 4)},
        {"size", QSize(5, 6)},
        {"date", when.date()},
        {"time", when.time()},
        {"nested list", QVariantList{QVariantList{QVariantMap{{"k", 1}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is checked in both stream versions, the flag false for Qt_4_0 bytes and true
        // for Qt_5_6 ones.
        EXPECT_TRUE(IniGuard::payloadReadsWhole(guardStreamed(c.value, QDataStream::Qt_4_0), false));
        EXPECT_TRUE(IniGuard::payloadReadsWhole(guardStreamed(c.value, QDataStream::Qt_5_6), true));
    }
    // Exactly maxDepth levels are still accepted; the refusal test below adds one more.
    EXPECT_TRUE(IniGuard::payloadReadsWhole(nestedLists(IniGuard::maxDepth), false));
}

TEST(IniGuard, CountsBeyondTheBytesDeepNestingAndForeignTypesAreRefused)
{
    // A sound list payload, cut by its last byte below to show a truncated but otherwise
    // well-formed value is refused.
    const QByteArray list = guardStreamed(QVariantList{1, 2}, QDataStream::Qt_4_0);
    const struct {
        const char* name;
        QByteArray payload;
    } cases[] = {
        {"nothing", QByteArray()},
        {"a list of 2^31-1 entries", guardWord(9) + guardWord(0x7fffffff)},
        {"a text list of 2^31-1 entries", guardWord(11) + guardWord(0x7fffffff)},
        {"a map of 2^30 entries", guardWord(8) + guardWord(0x40000000)},
        {"a text longer than the bytes", guardWord(10) + guardWord(1000) + "ab"},
        {"a text of an odd byte count", guardWord(10) + guardWord(3) + "abc"},
        {"a cut list", list.left(list.size() - 1)},
        {"a cut float", guardWord(135) + "\x42\x34"},
        {"nesting one level too deep", nestedLists(IniGuard::maxDepth + 1)},
        {"a picture", guardStreamed(QVariant(QVariant::Image), QDataStream::Qt_4_0)},
        {"a user type", guardWord(127) + guardWord(4) + "Foo"},
        {"an unknown type", guardWord(999)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(IniGuard::payloadReadsWhole(c.payload, false));
    }
}

class IniGuardFile : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath("settings.ini"); }
    void writeText(const QByteArray& text) const
    {
        // Write errors are not checked; the following reads and the guard's results show whether
        // the text arrived.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray readText() const
    {
        QFile f(path());
        // An unreadable file reads as empty rather than failing the test here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
};

// Every byte escaped, as a hand-made file may hold it.
QByteArray guardCoded(const char* prefix, const QByteArray& payload)
{
    // Bytes are written without zero padding, so 00 00 00 09 becomes \x0\x0\x0\x9, then the
    // closing parenthesis is appended.
    QByteArray text = prefix;
    for (char c : payload)
        text += "\\x" + QByteArray::number(uchar(c), 16);
    return text + ")";
}

TEST_F(IniGuardFile, FailingValuesAreDroppedAndEverythingElseIsKept)
{
    {
        // Written through QSettings in its own scope, so the file is flushed when s is destroyed
        // before the raw text is read and extended.
        QSettings s(path(), QSettings::IniFormat);
        s.setValue("a/size", 0.4f);
        s.setValue("a/map", QVariantMap{{"1", QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3))}});
        // These two begin like a coded value, yet Qt itself wrote them as bytes and as text; the
        // guard must leave them unchanged.
        s.setValue("a/bytes", QByteArray("@Variant(raw"));
        s.setValue("a/plain", QString("@Variant(not coded)"));
        s.setValue("b/rect", QRect(1, 2, 3, 4));
    }
    // A list header claiming 2^31-1 entries with no entries after it, the payload every bad line
    // below carries.
    const QByteArray huge = guardWord(9) + guardWord(0x7fffffff);
    QByteArray text = readText();
    text += "\n[c]\nlist=" + guardCoded("@Variant(", huge) + "\n";
    // One bad entry of a list, and a key given twice (Qt decodes both lines).
    text += "mixed=" + guardCoded("@Variant(", huge) + ", " +
            guardCoded("@Variant(", guardStreamed(7, QDataStream::Qt_4_0)) + "\n";
    text += "twice=" + guardCoded("@Variant(", huge) + "\n";
    text += "twice=" + guardCoded("@Variant(", guardStreamed(8, QDataStream::Qt_4_0)) + "\n";
    // The marker itself escaped, quoted, with blanks the reader trims.
    QByteArray escaped = guardCoded("@Variant(", huge);
    escaped.replace(0, 1, "\\x40");
    text += "escaped=" + escaped + "\n";
    text += "quoted=\"" + guardCoded("@Variant(", huge) + "\"\n";
    text += "blanks=  " + guardCoded("@DateTime(", guardWord(9) + '\0' + guardWord(0x7fffffff)) + " \t\n";
    text += "kept=5\n";
    writeText(text);

    int changed = -1;
    ASSERT_TRUE(IniGuard::defuseFile(path(), &changed));
    // Six lines are defused: list, mixed (one line though only one element is bad), the first
    // twice, escaped, quoted and blanks; the second twice line and kept are sound.
    EXPECT_EQ(changed, 6);
    EXPECT_TRUE(IniGuard::isSoundFile(path()));

    QSettings s(path(), QSettings::IniFormat);
    EXPECT_EQ(s.value("a/size").toFloat(), 0.4f);
    EXPECT_EQ(s.value("a/map").toMap().value("1").toDateTime(), QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3)));
    EXPECT_EQ(s.value("a/bytes").toByteArray(), QByteArray("@Variant(raw"));
    EXPECT_EQ(s.value("a/plain").toString(), "@Variant(not coded)");
    EXPECT_EQ(s.value("b/rect").toRect(), QRect(1, 2, 3, 4));
    for (const char* key : {"c/list", "c/mixed", "c/escaped", "c/quoted", "c/blanks"})
        EXPECT_FALSE(s.contains(key)) << key;
    // Only the bad first line of the key is dropped, so the second, sound one still gives 8.
    EXPECT_EQ(s.value("c/twice").toInt(), 8);
    EXPECT_EQ(s.value("c/kept").toInt(), 5);

    // A second pass finds nothing more and leaves the file alone.
    const QByteArray defused = readText();
    ASSERT_TRUE(IniGuard::defuseFile(path(), &changed));
    EXPECT_EQ(changed, 0);
    // The file's bytes are compared too, so a pass that finds nothing must not rewrite the file.
    EXPECT_EQ(readText(), defused);
}

// The guard reads values as Qt's reader does: for many generated lines of
// quotes, escapes, commas, comments and blanks, the elements it finds are the
// values Qt reads, and Qt decodes a byte array exactly where the guard sees one.
TEST_F(IniGuardFile, ValuesAreReadAsQtReadsThem)
{
    const char* const pieces[] = {"a", " ", "\t", ",", "\"", "\\", "\\x41", "\\x4", "\\101", "\\\\", "\\,", "\\\"",
                                  ";", "=", "@", "@ByteArray(", ")", "@@", "\\t", "\\x", "\\8", "\xe9", "\\\n", "b c",
                                  "\\x40", "ByteArray(", "\r", "\\\r\n", "\n"};
    const int count = int(sizeof pieces / sizeof pieces[0]);
    // A fixed seed makes the 3000 generated values the same in every run; seed >> 8 drops the low
    // bits, which cycle with short periods in this generator.
    quint32 seed = 12345;
    const auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        QByteArray value;
        // Between zero and seven pieces per value, so the empty value is tested too.
        const int n = int(next() % 8);
        for (int k = 0; k < n; ++k)
            value += pieces[next() % count];
        const QByteArray text = "[s]\nk=" + value + "\n";
        // A file of its own each: Qt keeps parsed files by name, size and time.
        const QString file = m_dir.filePath(QStringLiteral("round%1.ini").arg(round));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        const QList<QStringList> guard = IniGuard::valueElements(text);
        QSettings s(file, QSettings::IniFormat);
        SCOPED_TRACE(value.toStdString());
        // Escaped line ends and comments may make several lines, or none.
        ASSERT_EQ(guard.size(), s.allKeys().size());
        // Only a single line holding the key compares element by element; other shapes were
        // checked by the count above.
        if (guard.size() != 1 || !s.contains("s/k"))
            continue;
        const QVariant qt = s.value("s/k");
        // Qt returns a comma-separated value as a list and a single one as itself, so both become
        // a list to match the guard's elements.
        const QVariantList qtElements =
            qt.type() == QVariant::List || qt.type() == QVariant::StringList ? qt.toList() : QVariantList{qt};
        ASSERT_EQ(qtElements.size(), guard[0].size());
        for (int e = 0; e < qtElements.size(); ++e) {
            const QString& mine = guard[0][e];
            const bool decoded = mine.startsWith("@ByteArray(") && mine.endsWith(')');
            EXPECT_EQ(qtElements[e].type() == QVariant::ByteArray, decoded) << e;
            if (decoded)
                EXPECT_EQ(qtElements[e].toByteArray(), mine.mid(11, mine.size() - 12).toLatin1()) << e;
            else if (!mine.startsWith('@'))
                EXPECT_EQ(qtElements[e].toString(), mine) << e;
        }
    }
}

TEST_F(IniGuardFile, AFileThatCannotBeRewrittenIsNotOpened)
{
    writeText("[a]\nlist=" + guardCoded("@Variant(", guardWord(9) + guardWord(0x7fffffff)) + "\n");
    // The folder loses its write permission, so no replacement file can be created beside the
    // original, and the file itself becomes read-only.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(path(), QFileDevice::ReadOwner);
    // The expectation depends on whether the file really is unwritable, since a process running as
    // root can still open it.
    const bool writable = QFile(path()).open(QIODevice::ReadWrite);  // root writes anyway
    const bool defused = IniGuard::defuseFile(path());
    // Write permission is given back to the folder so the temporary directory can be removed
    // afterwards.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (writable)
        EXPECT_TRUE(defused);
    else
        EXPECT_FALSE(defused);
    // A file that could not be defused must also not count as sound.
    EXPECT_EQ(IniGuard::isSoundFile(path()), defused);
}

}  // namespace
