/*
 * Tests turning the engine's output file into the file the user asked for, with the container
 * chosen by the output's extension in any letter case. ".gx" gets a 58-byte header of settings,
 * thumbnails and estimates, followed by the thumbnails and the G-code at the offsets the header
 * names. ".svgx" gets a 16-byte magic, three offsets, a thumbnail and the SVG. Any other extension
 * gets a plain copy. The tests also cover the header helpers: value scaling and clamping, the flag
 * word, and patching the estimates into a finished file. Conversion writes to the output path plus
 * ".tmp", and the tests check what each failure leaves behind.
 */
#include <cerrno>
#include <cmath>
#include <limits>

#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <QFileInfo>

#include "DriverTestKit.h"
#include "GraphTypes.h"
#include "ZQConverter.h"

using engine::GHeaderFlags;
using engine::GXFileHeader;
using engine::SliceProfile;
using engine::Utils;
using engine::ZQConverter;

namespace {

// A few moves with extrusion, enough for the estimate to see time and filament.
QByteArray smallGcode()
{
    // Millimetres, absolute positions, absolute extrusion and E reset to 0. The 20 moves that
    // follow alternate X between 10 and 50, step Y by 1, and raise E by 0.5 each, ending at E10.
    QByteArray g = ";FLAVOR:Test\nG21\nG90\nM82\nG92 E0\nG1 F1200 Z0.2\n";
    for (int i = 0; i < 20; ++i) {
        g += QByteArray("G1 X") + QByteArray::number(10 + (i % 2) * 40) + " Y" +
             QByteArray::number(10 + i) + " E" + QByteArray::number(0.5 * (i + 1)) + " F1800\n";
    }
    return g;
}

} // namespace

class ConverterTest : public DriverTest {
protected:
    // Empty thumbnail paths mean "no thumbnail". Each call uses a fresh converter with the
    // fixture's profile and time parameters.
    bool convert(const QString& output, const QString& engineOutput, const QString& thumb0 = {},
                 const QString& thumb1 = {}, const GHeaderFlags& flags = {})
    {
        return ZQConverter().convertGcode(output, engineOutput, flags, profile, timeParam,
                                          thumb0, thumb1);
    }

    SliceProfile profile = defaultProfile();
    // Default-constructed unless a test fills in the machine limits used by the estimate.
    graph::GTimeParam timeParam;
};

TEST_F(ConverterTest, GxFileHoldsHeaderThumbnailsAndGcodeAtTheHeaderOffsets)
{
    const QByteArray bmp = "BM-first-thumbnail";
    const QByteArray png = "\x89PNG-second-thumbnail-longer";
    const QByteArray gcode = smallGcode();
    const QString engineOutput = write("out.gcode", gcode);
    const QString thumb0 = write("t0.bmp", bmp);
    const QString thumb1 = write("t1.png", png);
    const struct {
        const char* name;
        bool first, second;
    } cases[] = {{"none", false, false}, {"first", true, false}, {"second", false, true},
                 {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = path(QString("case_%1.gx").arg(c.name));
        ASSERT_TRUE(convert(output, engineOutput, c.first ? thumb0 : QString(),
                            c.second ? thumb1 : QString()));
        const QByteArray file = read(output);
        const GXFileHeader h = gxHeader(file);
        EXPECT_EQ(QByteArray(h.magic, 16), QByteArray("xgcode 1.0\n\0\0\0\0\0", 16));
        // An absent thumbnail takes 0 bytes. With both thumbnails present, the first is 18 bytes
        // and the second 28, so the offsets are 58, 76 and 104.
        const uint32_t s1 = c.first ? bmp.size() : 0;
        const uint32_t s2 = c.second ? png.size() : 0;
        EXPECT_EQ(h.thumb0Offset, 58u);
        EXPECT_EQ(h.thumb1Offset, 58u + s1);
        EXPECT_EQ(h.gcodeOffset, 58u + s1 + s2);
        EXPECT_EQ(file.mid(58, s1), c.first ? bmp : QByteArray());
        EXPECT_EQ(file.mid(58 + s1, s2), c.second ? png : QByteArray());
        EXPECT_EQ(file.mid(h.gcodeOffset), gcode);
        // After a successful conversion the temporary file has been moved into place, so nothing
        // is left at ".tmp".
        EXPECT_FALSE(QFileInfo::exists(output + ".tmp"));
    }
}

TEST_F(ConverterTest, GxHeaderCarriesTheSettingsMaterialsAndFlags)
{
    profile.config.layerHeight = 0.18f;
    profile.config.shell.count = 3;
    profile.config.baseSpeed = 60;
    profile.config.platTemp = 55;
    profile.config.rightTemp = 210;
    // The header field keeps only the low 16 bits, so 0x10000 + 215 is stored as 215.
    profile.config.leftTemp = 0x10000 + 215; // only the low 16 bits fit
    const struct {
        float density;
        int materialR, materialL;
        uint16_t density100;
        uint8_t idR, idL;
    } cases[] = {
        {0.15f, -1, -2, 15, 255, 254},
        {0.07f, 3, 255, 7, 3, 255},
        {1.0f, 26, 0, 100, 26, 0},
    };
    GHeaderFlags flags;
    flags.leftUsed = true;
    flags.support = true;
    flags.frameMirror = true;
    for (const auto& c : cases) {
        profile.config.infill.density = c.density;
        profile.materialIdR = c.materialR;
        profile.materialIdL = c.materialL;
        GXFileHeader h;
        Utils::makeGxHeader(h, profile, {}, {}, Utils::getGxHeaderFlags(flags));
        // Layer height is stored times 1000, so 0.18 becomes 180.
        EXPECT_EQ(h.layerHeight, 180);
        EXPECT_EQ(h.infillDensity, c.density100) << c.density;
        EXPECT_EQ(h.shellCount, 3);
        EXPECT_EQ(h.baseSpeed, 60);
        EXPECT_EQ(h.platformTemp, 55);
        EXPECT_EQ(h.rightTemp, 210);
        EXPECT_EQ(h.leftTemp, 215);
        EXPECT_EQ(h.rightMaterialId, c.idR);
        EXPECT_EQ(h.leftMaterialId, c.idL);
        // leftUsed, support and frameMirror are bits 1, 3 and 5, in the order that
        // FlagWordSetsOneBitPerFlag checks.
        EXPECT_EQ(h.flags, (1 << 1) | (1 << 3) | (1 << 5));
        // The estimate fields stay zero until they are patched or filled in by a conversion.
        EXPECT_EQ(h.printTime, 0u);
        EXPECT_EQ(h.rightLength, 0u);
        EXPECT_EQ(h.leftLength, 0u);
    }
}

TEST_F(ConverterTest, FlagWordSetsOneBitPerFlag)
{
    for (int bit = 0; bit < 6; ++bit) {
        GHeaderFlags f;
        // The position in this array is the bit number, from rightUsed at bit 0 to frameMirror at
        // bit 5.
        bool* fields[] = {&f.rightUsed, &f.leftUsed,       &f.raft,
                          &f.support,   &f.frameDuplicate, &f.frameMirror};
        *fields[bit] = true;
        EXPECT_EQ(Utils::getGxHeaderFlags(f), 1 << bit);
    }
    EXPECT_EQ(Utils::getGxHeaderFlags(GHeaderFlags{}), 0);
}

TEST_F(ConverterTest, HeaderSettingsOutsideTheirFieldsAreGuarded)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float layerHeight;
        uint16_t expected;
    } cases[] = {{nan, 0}, {inf, 0}, {-inf, 0}, {-0.2f, 0}, {70.0f, 65535}, {0.3f, 300}};
    for (const auto& c : cases) {
        profile.config.layerHeight = c.layerHeight;
        profile.config.infill.density = c.layerHeight; // same rule, percent field
        GXFileHeader h;
        Utils::makeGxHeader(h, profile, {}, {}, 0);
        EXPECT_EQ(h.layerHeight, c.expected) << c.layerHeight;
        // Density is scaled by 100 instead of 1000 under the same guard, so 70 gives 7000, 0.3
        // gives 30, and the non-finite and negative inputs give 0.
        const uint16_t density = std::isfinite(c.layerHeight) && c.layerHeight > 0
                                     ? uint16_t(std::min(65535.0f, c.layerHeight * 100.0f))
                                     : c.expected;
        EXPECT_EQ(h.infillDensity, density) << c.layerHeight;
    }
}

TEST_F(ConverterTest, PrintTimeAndFilamentArePatchedIntoAnExistingGxFile)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float minutes, right, left;
        uint32_t seconds, rightMm, leftMm;
    } cases[] = {
        {95.5f, 1.2345f, 0.5f, 5730, 1234, 500},
        {nan, -1.0f, inf, 0, 0, 0},
        {1e12f, 0.0f, 5e9f, 0xFFFFFFFFu, 0, 0xFFFFFFFFu},
    };
    const QByteArray tail = "G1 X1\n";
    for (const auto& c : cases) {
        GXFileHeader h;
        Utils::makeGxHeader(h, profile, {}, {}, 7);
        const QString file =
            write("patch.gx", QByteArray(reinterpret_cast<const char*>(&h), sizeof(h)) + tail);
        ASSERT_TRUE(Utils::updatePrintTimeAndMaterial(file, c.minutes, c.right, c.left));
        const QByteArray bytes = read(file);
        const GXFileHeader p = gxHeader(bytes);
        EXPECT_EQ(p.printTime, c.seconds) << c.minutes;
        EXPECT_EQ(p.rightLength, c.rightMm) << c.right;
        EXPECT_EQ(p.leftLength, c.leftMm) << c.left;
        EXPECT_EQ(p.flags, 7);
        EXPECT_EQ(bytes.mid(58), tail);
    }
}

TEST_F(ConverterTest, PatchingAFileShorterThanTheHeaderFails)
{
    // At 20 bytes the file is shorter than the 58-byte header, so patching fails and the bytes
    // stay as they were. A missing file fails too.
    const QString file = write("short.gx", QByteArray(20, 'x'));
    EXPECT_FALSE(Utils::updatePrintTimeAndMaterial(file, 1, 1, 1));
    EXPECT_EQ(read(file), QByteArray(20, 'x'));
    EXPECT_FALSE(Utils::updatePrintTimeAndMaterial(path("missing.gx"), 1, 1, 1));
}

TEST_F(ConverterTest, GxHeaderCarriesTheEstimateOfTheEngineOutput)
{
    timeParam.minFeedrate = 1;
    timeParam.maxFeedrateX = timeParam.maxFeedrateY = timeParam.maxFeedrateZ = 200;
    timeParam.maxFeedrateE = 50;
    timeParam.acceleration = 1000;
    timeParam.maxAccelX = timeParam.maxAccelY = 1000;
    timeParam.maxAccelZ = timeParam.maxAccelE = 1000;
    timeParam.maxJerkXY = 10;
    timeParam.maxJerkZ = 0.4f;
    timeParam.maxJerkE = 5;
    const QString engineOutput = write("estimate.gcode", smallGcode());
    float minutes = 0, right = 0, left = 0;
    // The estimate is worked out separately from the same G-code. The asserts above zero keep the
    // comparison below from passing merely because both sides are zero.
    Utils::getPrintTimeAndMaterial(engineOutput, 0, timeParam, minutes, right, left);
    ASSERT_GT(minutes, 0.0f);
    ASSERT_GT(right, 0.0f);

    const QString output = path("estimate.gx");
    ASSERT_TRUE(convert(output, engineOutput));
    const GXFileHeader h = gxHeader(read(output));
    // The converter must store the same estimate, run through toField with seconds and millimetre
    // scaling.
    EXPECT_EQ(h.printTime, Utils::toField(minutes * 60.0f, 0xFFFFFFFFu));
    EXPECT_EQ(h.rightLength, Utils::toField(right * 1000.0f, 0xFFFFFFFFu));
    EXPECT_EQ(h.leftLength, Utils::toField(left * 1000.0f, 0xFFFFFFFFu));
}

TEST_F(ConverterTest, SvgxFileHoldsItsHeaderThumbnailsAndTheSvg)
{
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
    const QByteArray bmp = "BM1234";
    const QString engineOutput = write("out.svg", svg);
    for (bool withThumb : {false, true}) {
        const QString output = path(withThumb ? "a.svgx" : "b.SVGX");
        ASSERT_TRUE(convert(output, engineOutput, withThumb ? write("t.bmp", bmp) : QString()));
        const QByteArray file = read(output);
        // 28 bytes is the 16-byte magic plus three 32-bit offsets: the first thumbnail, the second
        // thumbnail slot and the SVG.
        ASSERT_GE(file.size(), 28);
        EXPECT_EQ(file.left(16), QByteArray("DLP-II 1.0\n\0\0\0\0\0", 16));
        uint32_t offsets[3];
        std::memcpy(offsets, file.constData() + 16, sizeof(offsets));
        const uint32_t s1 = withThumb ? bmp.size() : 0;
        EXPECT_EQ(offsets[0], 28u);
        EXPECT_EQ(offsets[1], 28u + s1);
        // Only the first thumbnail slot is filled, so the second slot's offset equals the SVG's.
        EXPECT_EQ(offsets[2], 28u + s1);
        EXPECT_EQ(file.mid(28, s1), withThumb ? bmp : QByteArray());
        EXPECT_EQ(file.mid(offsets[2]), svg);
    }
}

TEST_F(ConverterTest, OutputExtensionChoosesTheContainerRegardlessOfCase)
{
    const QByteArray gcode = smallGcode();
    const QString engineOutput = write("engine.gcode", gcode);
    const struct {
        const char* name;
        QByteArray start;
    } cases[] = {{"a.GX", "xgcode 1.0\n"},  {"b.Gx", "xgcode 1.0\n"}, {"c.sVgX", "DLP-II 1.0\n"},
                 {"d.gcode", gcode.left(11)}, {"e.x3g", gcode.left(11)}, {"f.gx.txt", gcode.left(11)}};
    for (const auto& c : cases) {
        const QString output = path(c.name);
        ASSERT_TRUE(convert(output, engineOutput)) << c.name;
        EXPECT_EQ(read(output).left(11), c.start) << c.name;
    }
    EXPECT_EQ(read(path("d.gcode")), gcode);
}

TEST_F(ConverterTest, ExistingOutputIsLeftUntouchedAndTheTemporaryFileStays)
{
    const QString engineOutput = write("engine.gcode", smallGcode());
    for (const char* name : {"keep.gx", "keep.svgx", "keep.gcode"}) {
        const QString output = write(name, "the user's file");
        // When a file already exists at the output path, conversion fails and leaves that file as
        // it was, while the ".tmp" it wrote stays beside it.
        EXPECT_FALSE(convert(output, engineOutput)) << name;
        EXPECT_EQ(read(output), QByteArray("the user's file")) << name;
        EXPECT_TRUE(QFileInfo::exists(output + ".tmp")) << name;
    }
}

TEST_F(ConverterTest, UnreadableInputsFailWithoutLeavingAFile)
{
    const QString engineOutput = write("engine.gcode", smallGcode());
    // A folder with a thumbnail's name exists, but it cannot be opened as a file.
    QDir(m_dir.path()).mkdir("folder.bmp"); // a thumbnail that cannot be read as a file
    const struct {
        const char* name;
        QString engine, thumb0, thumb1;
    } cases[] = {
        {"missing engine output gx", path("none.gcode"), {}, {}},
        {"missing engine output copy", path("none.gcode"), {}, {}},
        {"missing engine output svgx", path("none.svg"), {}, {}},
        {"missing first thumbnail", engineOutput, path("none.bmp"), {}},
        {"missing second thumbnail", engineOutput, {}, path("none.png")},
        {"folder as thumbnail", engineOutput, path("folder.bmp"), {}},
    };
    // Each ending pairs with the case at the same index, so every container gets tried with a
    // missing input.
    const char* endings[] = {".gx", ".gcode", ".svgx", ".gx", ".svgx", ".gx"};
    int i = 0;
    for (const auto& c : cases) {
        const QString output = path(QString("fail%1").arg(i)) + endings[i];
        ++i;
        EXPECT_FALSE(convert(output, c.engine, c.thumb0, c.thumb1)) << c.name;
        // Neither the output nor a ".tmp" may remain when an input cannot be read.
        EXPECT_FALSE(QFileInfo::exists(output)) << c.name;
        EXPECT_FALSE(QFileInfo::exists(output + ".tmp")) << c.name;
    }
}

TEST_F(ConverterTest, StaleTemporaryFileIsReplacedByThisConversion)
{
    const QByteArray gcode = smallGcode();
    const QString engineOutput = write("engine.gcode", gcode);
    for (const char* name : {"stale.gcode", "stale.gx", "stale.svgx"}) {
        const QString output = path(name);
        // A ".tmp" left over from before is overwritten by this conversion and then moved into
        // place.
        write(QString(name) + ".tmp", "left over from an earlier failure");
        ASSERT_TRUE(convert(output, engineOutput)) << name;
        EXPECT_TRUE(read(output).endsWith(gcode)) << name;
        EXPECT_FALSE(QFileInfo::exists(output + ".tmp")) << name;
    }
    // And a stale ".tmp" never becomes the result when this engine output is missing.
    const QString output = path("stale2.gcode");
    write("stale2.gcode.tmp", "old");
    // With the engine output missing, conversion fails before the stale ".tmp" could be moved to
    // the output path.
    EXPECT_FALSE(convert(output, path("missing.gcode")));
    EXPECT_FALSE(QFileInfo::exists(output));
}

// Writes beyond a small file-size limit fail (EFBIG); run in a child so the limit stays there.
// The failure keeps the write's errno, so the caller can say why (a full disk).
TEST_F(ConverterTest, ShortWriteFailsWithItsErrnoAndRemovesTheTemporaryFile)
{
    // 64 KiB of input against a 16 KiB file-size limit, so writing every container runs past the
    // limit.
    const QString engineOutput = write("big.gcode", QByteArray(64 * 1024, 'G'));
    for (const char* name : {"short.gx", "short.svgx", "short.gcode"}) {
        const QString output = path(name);
        // The limit is set only in a forked child, so the test process can still write files
        // afterwards.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
            // child.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{16 * 1024, 16 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            ZQConverter converter;
            const bool ok = converter.convertGcode(output, engineOutput, {}, profile, timeParam, {}, {});
            // Exit code 0 means success was reported, 1 means the failure kept EFBIG, and 2 means
            // some other errno.
            _exit(ok ? 0 : converter.error() == EFBIG ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << name;
        EXPECT_NE(WEXITSTATUS(status), 0) << name << ": a truncated file was reported as done";
        EXPECT_NE(WEXITSTATUS(status), 2) << name << ": the failure's errno was lost";
        EXPECT_FALSE(QFileInfo::exists(output)) << name;
        EXPECT_FALSE(QFileInfo::exists(output + ".tmp")) << name;
    }
}

TEST_F(ConverterTest, NativePathKeepsPrecomposedLettersAsTheyAre)
{
    // The folder name uses a precomposed é, written as two UTF-8 bytes.
    const QString folder = path(QString::fromUtf8("Caf\xC3\xA9"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/conf.cfg";
    const std::string native = Utils::toNativeStdFilePath(file);
    // The native path must be the same bytes that QFile::encodeName gives, so fopen reaches the
    // folder created through Qt.
    EXPECT_EQ(native, std::string(QFile::encodeName(file).constData()));
    FILE* f = std::fopen(native.c_str(), "wb");
    ASSERT_NE(f, nullptr) << native;
    std::fclose(f);
    EXPECT_TRUE(QFileInfo::exists(file));
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with __SANITIZE_ADDRESS__, and Clang through __has_feature.
#define DRIVER_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRIVER_TEST_ASAN 1
#endif
#endif

// A thumbnail too large for the address space makes the conversion throw inside; the file
// already at the output path is the user's and must stay.
TEST_F(ConverterTest, ExceptionDuringConversionRemovesOnlyTheTemporaryFile)
{
#ifdef DRIVER_TEST_ASAN
    GTEST_SKIP() << "the address-space limit cannot coexist with the sanitizer's shadow memory";
#else
    const QString engineOutput = write("engine.gcode", smallGcode());
    const QString thumb = path("huge.bmp");
    {
        QFile f(thumb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing creates a 1 GiB thumbnail that is sparse on disk but still has to be read into
        // memory.
        ASSERT_TRUE(f.resize(qint64(1) << 30)); // sparse: no disk space used
    }
    const QString output = write("user.gx", "the user's file");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QFile statm("/proc/self/statm");
        statm.open(QIODevice::ReadOnly);
        // The first field of /proc/self/statm is the process's virtual size in pages. It is turned
        // into bytes and given 256 MiB of headroom, which is far below what the 1 GiB thumbnail
        // needs.
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        const rlim_t now = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
        rlimit limit{now + (rlim_t(256) << 20), now + (rlim_t(256) << 20)};
        setrlimit(RLIMIT_AS, &limit);
        // convert runs in the child under that limit, so the failed allocation cannot disturb the
        // test process.
        const bool ok = convert(output, engineOutput, thumb);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 1 means the converter caught the failure inside and reported false. A crash would
    // fail the WIFEXITED check above.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read(output), QByteArray("the user's file"));
    EXPECT_FALSE(QFileInfo::exists(output + ".tmp"));
#endif
}
