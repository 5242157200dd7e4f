/*
 * Checks how ProfileDatLoader reads a profile archive. The archive is a 20-byte header followed by
 * entries. The header is the text "kprofile", eight more bytes, and a little-endian 32-bit entry
 * count. Each entry is a name length, a data length, the name bytes and the data bytes. The
 * fixture writes each byte string to a fresh file and passes its path to the loader's constructor,
 * which does all the reading and throws std::runtime_error on bad input. Stored entries are then
 * looked up through getProfileDat, with one, two or three name parts joined by '/'.
 */
#include "back/profile/ProfileDatLoader.h"

#include <climits>
#include <stdexcept>
#include <string>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include "ProfileDatPack.h"

namespace {

// Four bytes of value, least significant first: 1 becomes 01 00 00 00, the form every length and
// count in the archive takes.
QByteArray int32(qint32 value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    return QByteArray(bytes, 4);
}

// Builds a 20-byte header: the 8-byte text, 8 zero bytes, then count at offsets 16 to 19. Byte 8
// must stay zero, while bytes 9 to 15 are not checked (see HeaderRules).
QByteArray header(qint32 count)
{
    return QByteArray("kprofile", 8) + QByteArray(8, '\0') + int32(count);
}

class ProfileArchive : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes)
    {
        // The counter gives each call its own file, so several archives in one test never
        // overwrite each other.
        const QString path = m_dir.filePath(QStringLiteral("a%1.dat").arg(++m_count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The text of the runtime_error the loader throws, "" when it throws none.
    std::string failure(const QByteArray& bytes)
    {
        // Constructing the loader is the whole read, and the text of any runtime_error is
        // returned. Other exception types pass through to the test.
        try {
            ProfileDatLoader loader(write(bytes));
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

TEST_F(ProfileArchive, EntriesByOneTwoAndThreePartNames)
{
    const ProfileDatLoader loader(write(packProfileDat({
        {"M-0.4/.info", "{\"materials\":[]}"},
        {"M-0.4/PLA/.info", "[\"Fine\"]"},
        {"M-0.4/PLA/Fine", "layerHeight=0.1\n"},
    })));
    EXPECT_EQ(loader.getProfileDat("M-0.4", ".info"), QByteArray("{\"materials\":[]}"));
    EXPECT_EQ(loader.getProfileDat("M-0.4/.info"), loader.getProfileDat("M-0.4", ".info"));
    EXPECT_EQ(loader.getProfileDat("M-0.4", "PLA", "Fine"), QByteArray("layerHeight=0.1\n"));
    // Equal addresses show that the joined-path and the split-part overloads hand back a reference
    // to the same stored bytes.
    EXPECT_EQ(&loader.getProfileDat("M-0.4/PLA/Fine"), &loader.getProfileDat("M-0.4", "PLA", "Fine"));
    // Lookups are exact: no change of letter case, no trimming and no merging of doubled slashes,
    // and a bare prefix is not an entry. The expected text is the one std::map::at throws.
    for (const char* absent : {"M-0.4", "m-0.4/.info", "M-0.4/.info ", "M-0.4//.info"}) {
        try {
            loader.getProfileDat(absent);
            ADD_FAILURE() << absent << " was found";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "map::at:  key not found");
        }
    }
}

TEST_F(ProfileArchive, HeaderRules)
{
    QByteArray ninthByte = header(0);
    // Byte 8, the first after the text, must be zero; the reserved case shows bytes 9 onward are
    // free.
    ninthByte[8] = 'x';
    QByteArray reserved = packProfileDat({{"a", "b"}});
    for (int k = 9; k < 16; ++k)
        reserved[k] = char(0xA5);
    EXPECT_EQ(failure(ninthByte), "invalid profile data.");
    // The text check is case-sensitive, so an upper-case header is refused.
    EXPECT_EQ(failure("KPROFILE" + QByteArray(12, '\0')), "invalid profile data.");
    EXPECT_EQ(failure(reserved), "");
    // Short header: the device's text, not the format complaint.
    const std::string shortHeader = failure(header(0).left(19));
    EXPECT_NE(shortHeader, "");
    EXPECT_NE(shortHeader, "invalid profile data.");
    // An empty file fails exactly like a 19-byte one, so any file shorter than the header gets the
    // device's read error.
    EXPECT_EQ(failure(""), shortHeader);
}

TEST_F(ProfileArchive, MissingFileNamesThePath)
{
    const QString path = m_dir.filePath("none.dat");
    try {
        ProfileDatLoader loader(path);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        const QString text = QString::fromUtf8(e.what());
        // Only the end of the message is fixed: the path after a space, with some text before it.
        EXPECT_TRUE(text.endsWith(" " + path)) << e.what();
        EXPECT_GT(text.size(), path.size() + 1);
    }
}

TEST_F(ProfileArchive, CountOfZeroOrLessHoldsNoEntries)
{
    // INT_MIN checks that a negative count is not taken as a large unsigned one; every count of
    // zero or less reads no entry.
    for (qint32 count : {0, -1, INT_MIN}) {
        SCOPED_TRACE(count);
        // Bytes that would be an entry if the count were read as positive.
        const ProfileDatLoader loader(write(header(count) + int32(1) + int32(1) + "ab"));
        EXPECT_THROW(loader.getProfileDat("a"), std::out_of_range);
    }
}

TEST_F(ProfileArchive, EntryRules)
{
    // Six entries, so reading stops after the last one and the trailing text is never reached. A
    // length of -1 gives an empty name or empty data rather than an error.
    const QByteArray bytes = header(6) +
        int32(3) + int32(3) + "dup" + "one" +
        int32(3) + int32(3) + "dup" + "two" +               // the first of a name wins
        int32(5) + int32(2) + QByteArray("x\0yyy", 5) + "nx" +  // name ends at the zero byte
        int32(-1) + int32(4) + "anon" +                     // -1: empty name
        int32(4) + int32(-1) + "none" +                     // -1: empty data
        int32(5) + int32(0) + "empty" +
        "trailing bytes are never read";
    const ProfileDatLoader loader(write(bytes));
    EXPECT_EQ(loader.getProfileDat("dup"), QByteArray("one"));
    EXPECT_EQ(loader.getProfileDat("x"), QByteArray("nx"));
    EXPECT_EQ(loader.getProfileDat(""), QByteArray("anon"));
    EXPECT_TRUE(loader.getProfileDat("none").isEmpty());
    EXPECT_TRUE(loader.getProfileDat("empty").isEmpty());
}

TEST_F(ProfileArchive, EveryTruncationFails)
{
    const QByteArray whole = packProfileDat({{"name", "data bytes"}, {"second", "more"}});
    ASSERT_EQ(failure(whole), "");
    // Every cut from a full header (20 bytes) up to one byte short of the whole archive must
    // throw, so a cut inside an entry is never read as a shorter archive.
    for (int size = 20; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        try {
            ProfileDatLoader loader(write(whole.left(size)));
            ADD_FAILURE() << "read a cut archive";
        } catch (const std::runtime_error&) {
        }
    }
}

TEST_F(ProfileArchive, LengthsBeyondTheFileAreRefusedBeforeAllocating)
{
    // Each would, taken at its word, allocate up to 2 GiB or throw length_error.
    const struct {
        const char* name;
        qint32 nameLength;
        qint32 dataLength;
    } cases[] = {
        {"name length INT_MAX", INT_MAX, 1},
        {"data length INT_MAX", 1, INT_MAX},
        {"name length -2", -2, 1},
        {"data length -2", 1, -2},
        {"name length INT_MIN", INT_MIN, 1},
        {"data longer than what is left", 1, 5},
        {"name longer than what is left", 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Four bytes ("abcd") follow the two lengths. Name 1 plus data 5 needs 6 and name 9 needs
        // 9, so both exceed what is left and get the format message.
        EXPECT_EQ(failure(header(1) + int32(c.nameLength) + int32(c.dataLength) + "abcd"),
                  "invalid profile data.");
    }
}

}  // namespace
