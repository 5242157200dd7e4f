// Names and bytes of the sliced file that need no scene: short names, the
// send-name validator, the G-code part of a sliced file, the preview name, and
// the numeric helpers of the conversion.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QValidator>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "BoxTestKit.h"
#include "FileSizeLimit.h"
#include "slice/FileNameValidator.h"
#include "slice/SliceDlgAid.h"
#include "slice/SliceDlgBase.h"

namespace {

// n copies of a two-byte character (é).
QString twoByte(int n)
{
    // é is one QChar but two UTF-8 bytes, so a byte limit holds half as many of them.
    return QString(n, QChar(0x00e9));
}

// n copies of a four-byte character outside the BMP (a surrogate pair each).
QString fourByte(int n)
{
    QString s;
    // Each character is four UTF-8 bytes but two QChars; a cut between the two would leave a lone
    // surrogate.
    for (int i = 0; i < n; ++i)
        s += QString::fromUcs4(U"\U0001F600", 1);
    return s;
}

bool wellFormed(const QString& s)
{
    // A lone surrogate does not survive the UTF-8 round trip, so a name cut inside a pair fails
    // here.
    return QString::fromUtf8(s.toUtf8()) == s && !s.contains(QChar(QChar::ReplacementCharacter));
}

TEST(SliceNamesTest, ShortNameFitsTheLimitAndCutsWholeCharactersOnly)
{
    struct Case {
        const char* name;
        QString file;
        int limit;
        QString expected;
    };
    // Limits are in UTF-8 bytes and include the extension. 34 a + .gx is 37 bytes and is cut to 33
    // + 3 = 36. 16 é + .gx is 35 bytes, where 17 would be 37. 8 four-byte characters + .gx is 35,
    // where 9 would be 39. With a leading a, 1 + 32 + 3 = 36. When the dot and extension alone
    // reach the limit, as a dot plus 35 e against 36, the result is empty.
    const Case cases[] = {
        {"ascii one over", "/d/" + QString(34, 'a') + ".gx", 36, QString(33, 'a') + ".gx"},
        {"two-byte characters", "/d/" + twoByte(20) + ".gx", 36, twoByte(16) + ".gx"},
        {"x3g limit", "/d/" + QString(40, 'b') + ".x3g", 30, QString(26, 'b') + ".x3g"},
        {"no extension gets a dot", "/d/" + QString(40, 'c'), 36, QString(35, 'c') + "."},
        {"pairs are never split", "/d/" + fourByte(10) + ".gx", 36, fourByte(8) + ".gx"},
        {"pair at the cut", "/d/a" + fourByte(10) + ".gx", 36, "a" + fourByte(8) + ".gx"},
        {"extension as long as the limit", "/d/name." + QString(35, 'e'), 36, QString()},
        {"extension longer than the limit", "/d/name." + QString(40, 'e'), 36, QString()},
        {"x3g extension filling the limit", "/d/n." + QString(29, 'x'), 30, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shortName = SliceDlgAid::getShortName(QFileInfo(c.file), c.limit);
        EXPECT_EQ(shortName, c.expected);
        // Every result, empty ones included, fits the byte limit and consists of whole characters.
        EXPECT_LE(shortName.toUtf8().size(), c.limit);
        EXPECT_TRUE(wellFormed(shortName));
    }
}

TEST(SliceNamesTest, SendNameValidatorJudgesLengthCharactersAndLeadingBlanks)
{
    struct Case {
        const char* name;
        int limit;
        QString input;
        QValidator::State expected;
    };
    // The limit counts UTF-8 bytes: 17 é are 34 bytes, over a limit of 33, and a limit of 0 means
    // no limit. A leading blank, plain or no-break, is Intermediate so fixup can remove it. The
    // six-byte name with a blank at a limit of six is Invalid.
    const Case cases[] = {
        {"33 bytes for a gx name", 33, QString(33, 'a'), QValidator::Acceptable},
        {"a 34th byte", 33, QString(34, 'a'), QValidator::Invalid},
        {"two-byte characters over", 33, twoByte(17), QValidator::Invalid},
        {"slash", 33, "a/b", QValidator::Invalid},
        {"colon", 33, "a:b", QValidator::Invalid},
        {"backslash", 33, "a\\b", QValidator::Invalid},
        {"null character", 33, QString("a") + QChar(0) + "b", QValidator::Invalid},
        {"empty", 33, "", QValidator::Acceptable},
        {"leading blank", 33, " name", QValidator::Intermediate},
        {"leading blank at the limit", 6, " name.", QValidator::Invalid},
        {"leading no-break space", 33, QString(QChar(0x00a0)) + "n", QValidator::Intermediate},
        {"no limit", 0, QString(200, 'a'), QValidator::Acceptable},
        {"plain name", 33, "cube part 2", QValidator::Acceptable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileNameValidator validator(c.limit);
        QString text = c.input;
        int pos = 0;
        EXPECT_EQ(validator.validate(text, pos), c.expected);
    }
}

TEST(SliceNamesTest, SendNameFixupDropsForbiddenCharactersLeadingBlanksAndWholeCharactersOverTheLimit)
{
    struct Case {
        const char* name;
        int limit;
        QString input;
        QString expected;
    };
    // Traced: "  cu/be" loses its blanks and the slash. 20 é are cut to 16 (32 bytes, where 17
    // would be 34), and 10 four-byte characters to 8 (32 bytes, where 9 would be 36). In "/ ab"
    // the blank becomes leading only once the slash is gone, and it is dropped too.
    const Case cases[] = {
        {"blanks and a slash", 33, "  cu/be", "cube"},
        {"every forbidden character", 33, "a\\b/c:d*e?f\"g<h>i|j", "abcdefghij"},
        {"over the limit", 33, QString(40, 'a'), QString(33, 'a')},
        {"two-byte characters", 33, twoByte(20), twoByte(16)},
        {"surrogate pairs", 33, fourByte(10), fourByte(8)},
        {"blank behind a removed slash", 33, "/ ab", "ab"},
        {"no limit keeps the length", 0, QString(50, 'z'), QString(50, 'z')},
        // A limit of nothing at all (an extension filling the name) still ends.
        {"negative limit", -3, "name", "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileNameValidator validator(c.limit);
        QString text = c.input;
        validator.fixup(text);
        EXPECT_EQ(text, c.expected);
        // Cuts must fall between whole characters, as with getShortName.
        EXPECT_TRUE(wellFormed(text));
        int pos = 0;
        // With a positive limit, fixup's result must never be judged Invalid.
        if (c.limit > 0) {
            EXPECT_NE(validator.validate(text, pos), QValidator::Invalid);
        }
    }
}

// A sliced file: the 58-byte header with the G-code offset at byte 24, a
// picture's worth of bytes, then the G-code text.
QByteArray slicedFile(quint32 offset, const QByteArray& picture, const QByteArray& gcode)
{
    // Apart from the leading tag and the offset, the header stays zero.
    QByteArray data(58, '\0');
    data.replace(0, 6, "xgcode");
    // The offset goes in little-endian at bytes 24–27: the inside offset 1058 (0x422) is written
    // as 0x22, 0x04, 0, 0.
    for (int i = 0; i < 4; ++i)
        data[24 + i] = char((offset >> (8 * i)) & 0xff);
    return data + picture + gcode;
}

TEST(SliceNamesTest, ExtractionCopiesTheBytesFromTheHeaderOffsetToTheEnd)
{
    QTemporaryDir dir;
    const QByteArray picture(1000, 'P');
    QByteArray gcode;
    for (int i = 0; i < 20000; ++i)
        gcode += "G1 X" + QByteArray::number(i % 150) + " Y10 E" + QByteArray::number(i) + "\n";
    ASSERT_GT(gcode.size(), 3 * 65536);  // several chunks
    // Right after the header and picture, so the extracted bytes are exactly the G-code.
    const quint32 inside = 58 + quint32(picture.size());
    struct Case {
        const char* name;
        quint32 offset;
        QByteArray expected;
    };
    const QByteArray whole = slicedFile(inside, picture, gcode);
    // An offset of 30 points into the header, so the copy starts there and includes the header's
    // tail. Offsets at or past the end give an empty file and no error.
    const Case cases[] = {
        {"offset inside", inside, gcode},
        {"offset in the header", 30, whole.mid(30)},
        {"offset at the end", quint32(whole.size()), QByteArray()},
        {"offset past the end", quint32(whole.size()) + 500, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.filePath("in.gx"), target = dir.filePath("out.gcode");
        QFile in(source);
        ASSERT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
        in.write(slicedFile(c.offset, picture, gcode));
        in.close();
        // A longer earlier file in the target's place is replaced, not overlaid.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write(QByteArray(400000, 'x'));
        old.close();
        // No box is expected; any that appears is recorded and fails the check below.
        BoxAnswerer none({});
        SliceDlgAid::extractGcode(source, target);
        EXPECT_TRUE(none.boxes.isEmpty()) << none.boxes.join("; ").toStdString();
        QFile out(target);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        // The whole target is compared, so leftovers of the 400000-byte old file would fail even
        // the empty cases.
        EXPECT_TRUE(out.readAll() == c.expected);
    }
}

TEST(SliceNamesTest, ExtractionOfAShortOrMissingFileReportsAnError)
{
    QTemporaryDir dir;
    const QString shortFile = dir.filePath("short.gx"), target = dir.filePath("out.g");
    QFile in(shortFile);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    // 57 bytes, one short of the 58-byte header.
    in.write(QByteArray(57, 'h'));
    in.close();
    {
        BoxAnswerer answers({{"", "OK"}});
        SliceDlgAid::extractGcode(shortFile, target);
        ASSERT_EQ(answers.boxes.size(), 1);
        EXPECT_TRUE(answers.boxes[0].startsWith("Error|"));
    }
    // The target holds no bytes afterwards. QFileInfo reports 0 for a missing file as well, so
    // either outcome passes.
    EXPECT_EQ(QFileInfo(target).size(), 0);
    BoxAnswerer answers({{"", "OK"}});
    SliceDlgAid::extractGcode(dir.filePath("missing.gx"), dir.filePath("other.g"));
    ASSERT_EQ(answers.boxes.size(), 1);
    EXPECT_TRUE(answers.boxes[0].startsWith("Error|"));
    // A missing source is reported the same way and creates no target.
    EXPECT_FALSE(QFile::exists(dir.filePath("other.g")));
}

TEST(SliceNamesTest, AnExportThatCannotFinishLeavesTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    // Small enough to stay in the file's write buffer until the end, and large
    // enough for several chunks.
    const auto gcodeOf = [](int lines) {
        QByteArray gcode;
        for (int i = 0; i < lines; ++i)
            gcode += "G1 X" + QByteArray::number(i % 150) + " Y10 E" + QByteArray::number(i) + "\n";
        return gcode;
    };
    const struct {
        const char* name;
        QByteArray gcode;
        QString target;
        bool gcodeOnly;
    } cases[] = {
        {"small plain G-code", gcodeOf(600), dir.filePath("out.gcode"), true},
        {"small sliced file", gcodeOf(600), dir.filePath("out.gx"), false},
        {"large plain G-code", gcodeOf(12000), dir.filePath("out.g"), true},
        {"large sliced file", gcodeOf(12000), dir.filePath("big.gx"), false},
    };
    const QString source = dir.filePath("in.gx");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray sliced = slicedFile(58, QByteArray(), c.gcode);
        // More than twice the 4096-byte limit set below, so the export must fail.
        ASSERT_GT(sliced.size(), 8192);
        QFile in(source);
        ASSERT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
        in.write(sliced);
        in.close();
        QFile old(c.target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
        old.close();
        const auto exportIt = [&]() {
            if (c.gcodeOnly)
                SliceDlgAid::extractGcode(source, c.target);
            else
                SliceDlgAid::copyPart(source, c.target, 0);
        };
        QStringList boxes;
        {
            BoxAnswerer answers({{"", "OK"}});
            // While this is in scope, writing past 4096 bytes fails, which the box reports as File
            // too large.
            FileSizeLimit limit(4096);
            exportIt();
            boxes = answers.boxes;
        }
        EXPECT_EQ(boxes, QStringList{"Error|Save file failed " + c.target + "\nFile too large"});
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("the old file"));
        old.close();
        // Only the source and the old target remain; no partial or temporary file is left behind,
        // hidden ones included.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

        BoxAnswerer none({});
        // Without the limit the same export succeeds and replaces the old file: only the G-code
        // for extractGcode, the whole sliced file for copyPart from offset 0.
        exportIt();
        EXPECT_TRUE(none.boxes.isEmpty());
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_TRUE(old.readAll() == (c.gcodeOnly ? c.gcode : sliced));
        old.close();
        QFile::remove(c.target);
    }
}

TEST(SliceNamesTest, PreviewNameReplacesSliceInTheFileNameOnly)
{
    struct Case {
        const char* name;
        QString output, preview;
    };
    // Only the slice prefix of the file name changes; a folder named slice and a user named slicer
    // keep their paths.
    const Case cases[] = {
        {"plain folder", "/tmp/.Tessor Duvire/slice_4242.gx", "/tmp/.Tessor Duvire/preview_4242.gx"},
        {"user named slicer", "/home/slicer/tmp/slice_42.x3g", "/home/slicer/tmp/preview_42.x3g"},
        {"folder named slice", "/srv/slice/slice_7.gx", "/srv/slice/preview_7.gx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SliceDlgAid::previewPathFor(c.output), c.preview);
    }
}

TEST(SliceConvertTest, IntegerPartTruncatesAndBoundsNanAndHugeValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float value;
        int expected;
    };
    // Truncation toward zero: 209.9 gives 209, -3.7 gives -3, and -0.5 gives 0. NaN gives 0.
    // Infinities and ±3.0e9, beyond the int range of about ±2.1e9, clamp to INT_MAX or INT_MIN.
    const Case cases[] = {
        {"positive", 209.9f, 209},        {"small negative", -0.5f, 0},   {"negative", -3.7f, -3},
        {"nan", nan, 0},                  {"infinity", inf, INT_MAX},     {"minus infinity", -inf, INT_MIN},
        {"beyond int", 3.0e9f, INT_MAX}, {"below int", -3.0e9f, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SliceDlgBase::integerPart(c.value), c.expected);
    }
}

TEST(SliceConvertTest, RangeListsReturnToTheFallbackAfterGapsAndAtTheEnd)
{
    using List = std::vector<std::pair<int, float>>;
    struct Case {
        const char* name;
        std::vector<DuvirEangeCfg> ranges;
        List expected;
    };
    // Each range starts an entry at its first layer, and the fallback 200 starts at last + 1
    // unless the next range begins exactly there. Adjacent ranges 1–5 and 6–9 give 1, 6, then 10
    // at 200. With the gap before 8–9, layer 6 gets 200 before layer 8 gets 220.
    const Case cases[] = {
        {"adjacent ranges", {{1, 5, 210}, {6, 9, 220}}, {{1, 210}, {6, 220}, {10, 200}}},
        {"a gap", {{1, 5, 210}, {8, 9, 220}}, {{1, 210}, {6, 200}, {8, 220}, {10, 200}}},
        {"one range", {{3, 3, 230}}, {{3, 230}, {4, 200}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List list{{99, 1}};  // replaced, not appended to
        SliceDlgBase::convertDuvirEangeCfgs(c.ranges, 200, list);
        // An empty range list leaves the output empty, with the seeded entry removed.
        EXPECT_EQ(list, c.expected);
    }
}

}  // namespace
