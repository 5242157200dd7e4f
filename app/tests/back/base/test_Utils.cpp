/*
 * Table-driven tests for the Utils helpers: path joining, file-dialog filters, choosing a language
 * variant, comparing versions, formatting floats, describing write errors and recognising web
 * addresses. Each test lists inputs with their expected output and loops over them under
 * SCOPED_TRACE, so a failure names its case. The language test runs the same names through two
 * functions: matchLanStr over path strings and matchLanFile over real files in a temporary folder.
 * Both must choose the same name.
 */
#include "back/base/Utils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// A '/' is added after the first part only when that part does not already end in one, so an empty
// first part gives "/b". Later parts always get a '/', which is why "b/" then "c" yields "b//c".
TEST(UtilsTest, JoinPathPutsOneSeparatorAfterTheFirstPartOnly)
{
    struct Case {
        const char* a;
        const char* b;
        const char* c;  // null: two-part join
        const char* joined;
    };
    const Case cases[] = {
        {"/a/", "b", nullptr, "/a/b"},
        {"/a", "b", nullptr, "/a/b"},
        {"", "b", nullptr, "/b"},
        {"/a/", "b", "c", "/a/b/c"},
        {"/a", "b", "c", "/a/b/c"},
        {"/a", "b/", "c", "/a/b//c"},  // only the first part is tested
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "|" + c.b);
        const QString joined =
            c.c ? Utils::joinPath(c.a, c.b, c.c) : Utils::joinPath(QString(c.a), QString(c.b));
        EXPECT_EQ(joined, QString(c.joined));
    }
}

TEST(UtilsTest, JoinPathOfManyPartsSkipsTheSeparatorOnlyAfterATrailingSlash)
{
    const QString root = "/r/";
    const QString plain = "/r";
    // The pointer form reads parts until a null const char*. The cast gives the terminator that
    // type in the variadic list.
    EXPECT_EQ(Utils::joinPath(&root, "a", "b", static_cast<const char*>(nullptr)), "/r/a/b");
    EXPECT_EQ(Utils::joinPath(&plain, "a", "b", static_cast<const char*>(nullptr)), "/r/a/b");
    // A UTF-8 encoded part must come back decoded as UTF-8, not as separate Latin-1 characters.
    EXPECT_EQ(Utils::joinPath(&plain, "\xc3\xa9t\xc3\xa9", static_cast<const char*>(nullptr)),
              QString::fromUtf8("/r/\xc3\xa9t\xc3\xa9"));
    // Only '/' counts as a separator; a backslash does not.
    EXPECT_TRUE(Utils::isPathSeparator('/'));
    EXPECT_FALSE(Utils::isPathSeparator('\\'));
}

TEST(UtilsTest, FiltersAreBuiltFromExtensionListsAndParsedBack)
{
    const QStringList mesh{"stl", "obj"};
    const QStringList proj{"kvx"};
    const QStringList none;
    // Each extension becomes "*.ext" and the results are joined by single spaces. toQtFilter2 adds
    // parentheses, which is why an empty list gives "()".
    EXPECT_EQ(Utils::toQtFilter(mesh), "*.stl *.obj");
    EXPECT_EQ(Utils::toQtFilter(none), "");
    EXPECT_EQ(Utils::toQtFilter2(mesh), "(*.stl *.obj)");
    EXPECT_EQ(Utils::toQtFilter2(none), "()");
    // The pointer form joins one filter per list with ";;" and stops at the null pointer.
    EXPECT_EQ(Utils::toQtFilter(&mesh, &proj, static_cast<const QStringList*>(nullptr)),
              "*.stl *.obj;;*.kvx");
    EXPECT_EQ(Utils::toQtFilter(&mesh, static_cast<const QStringList*>(nullptr)), "*.stl *.obj");

    struct Case {
        const char* filter;
        QVector<QStringList> lists;
    };
    // Parsing splits on ";;" into one list per filter, then splits each filter on single spaces
    // and drops "*." and the parentheses. So "Mesh" stays as an entry, an empty filter gives one
    // empty entry, a trailing ";;" adds a list holding "", and a double space leaves an empty
    // entry between.
    const Case cases[] = {
        {"*.stl *.obj;;*.kvx", {{"stl", "obj"}, {"kvx"}}},
        {"Mesh (*.stl *.obj)", {{"Mesh", "stl", "obj"}}},
        {"*.jpg", {{"jpg"}}},
        {"", {{""}}},
        {"*.a;;", {{"a"}, {""}}},
        {"*.a  *.b", {{"a", "", "b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // out starts with a stale entry to show that fromQtFilter replaces the vector's contents
        // rather than appending.
        QVector<QStringList> out{{"stale"}};
        Utils::fromQtFilter(c.filter, out);
        EXPECT_EQ(out, c.lists);
    }
}

TEST(UtilsTest, LanguageVariantFollowsTheFourRulesInOrder)
{
    struct Case {
        const char* lan;
        QStringList names;
        const char* chosen;  // null: none
    };
    // The cases order the choice. An exact code beats the same language in another region (de_AT
    // over de_DE). A same-language match beats en_US (pt_PT takes pt_BR). en_US is the last resort
    // (nl_NL), and no match gives nothing. The language match is case-sensitive, so "DE_at" is
    // passed over, and among several same-language names the first listed wins.
    const Case cases[] = {
        {"de_AT", {"G-de_DE.pdf", "G-en_US.pdf"}, "G-de_DE.pdf"},
        {"de_AT", {"G-de_AT.pdf", "G-de_DE.pdf"}, "G-de_AT.pdf"},
        {"pt_PT", {"G-en_US.pdf", "G-pt_BR.pdf"}, "G-pt_BR.pdf"},
        {"nl_NL", {"G-de_DE.pdf", "G-en_US.pdf"}, "G-en_US.pdf"},
        {"nl_NL", {"G-de_DE.pdf"}, nullptr},
        {"de_AT", {"G-DE_at.pdf", "G-en_US.pdf"}, "G-en_US.pdf"},  // third rule is case-sensitive
        {"de_AT", {"G-DE_at.pdf"}, nullptr},
        {"zh_TW", {"G-zh_CN.pdf", "G-zh_HK.pdf"}, "G-zh_CN.pdf"},  // first in order within a rule
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lan);
        // The string form: entries taken as paths, the entry itself returned.
        QStringList paths;
        for (const QString& name : c.names)
            paths << "/docs/" + name;
        // The string form returns the matching entry whole, path included, and a null QString when
        // nothing matches.
        const QString str = Utils::matchLanStr(paths, "G-", c.lan, ".pdf");
        if (c.chosen)
            EXPECT_EQ(str, "/docs/" + QString(c.chosen));
        else
            EXPECT_TRUE(str.isNull());

        // The folder form over the same names, plus files the filter excludes.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // A file with the right prefix but the wrong suffix, and one with the wrong prefix, are
        // added to every folder. The filter must skip both.
        for (const QString& name : c.names + QStringList{"G-en_US.txt", "H-en_US.pdf"}) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // The folder form returns an absolute path, or an empty string for no match or a missing
        // folder.
        const QString file = Utils::matchLanFile(dir.path(), "G-", c.lan, ".pdf");
        if (c.chosen)
            EXPECT_EQ(file, QDir(dir.path()).absoluteFilePath(c.chosen));
        else
            EXPECT_TRUE(file.isEmpty());
    }
    EXPECT_TRUE(Utils::matchLanFile("/no/such/folder", "G-", "en_US", ".pdf").isEmpty());

    // A prefix with blanks (a machine's name) is one name, not several filters.
    QTemporaryDir named;
    // The second name lacks the "Model " start. A prefix containing a blank must match whole, so
    // the en_US look-up below finds nothing.
    for (const char* name : {"Model 3D_v1_de_DE.intro", "3D_v1_en_US.intro"}) {
        QFile f(QDir(named.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Utils::matchLanFile(named.path(), "Model 3D_v1_", "de_DE", ".intro"),
              QDir(named.path()).absoluteFilePath("Model 3D_v1_de_DE.intro"));
    EXPECT_TRUE(Utils::matchLanFile(named.path(), "Model 3D_v1_", "en_US", ".intro").isEmpty());

    // The settings store's use: bare codes, no prefix or suffix.
    const QStringList codes{"de_DE", "en_US", "pt_BR"};
    // With an empty prefix and suffix, the entries are bare codes and the chosen code itself is
    // returned.
    EXPECT_EQ(Utils::matchLanStr(codes, "", "pt_PT", ""), "pt_BR");
    EXPECT_EQ(Utils::matchLanStr(codes, "", "de_AT", ""), "de_DE");
    EXPECT_EQ(Utils::matchLanStr(codes, "", "nl_NL", ""), "en_US");
}

TEST(UtilsTest, VersionsCompareNumericallyPartByPart)
{
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    };
    // Parts are compared as numbers, so "2.10" beats "2.9". An extra trailing part makes a version
    // newer, and equal versions are not newer. A part that is not a number acts as 0, so "2.x"
    // does not beat "2.0" while "2.1" beats "2.x". Empty parts between dots still count as parts.
    const Case cases[] = {
        {"2.10", "2.9", true},   {"2.9", "2.10", false}, {"1.2.0", "1.2", true},
        {"1.2", "1.2.0", false}, {"1.2", "1.2", false},  {"2.x", "2.0", false},
        {"2.1", "2.x", true},    {"3", "2.99", true},    {"", "", false},
        {"1..2", "1..1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Utils::isNewVersion(c.a, c.b), c.newer);
    }
}

TEST(UtilsTest, FloatTextDropsTrailingFractionZeros)
{
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // The value is formatted with the given decimals, then trailing fraction zeros and a bare
    // point are dropped. For example, 1.004f at 2 gives "1.00", then "1". A value that rounds to
    // zero keeps its sign, so -0.001f gives "-0".
    const Case cases[] = {
        {1.5f, 2, "1.5"},     {10.0f, 2, "10"},   {100.1f, 2, "100.1"}, {2.0f, 2, "2"},
        {0.0f, 3, "0"},       {100.0f, 0, "100"}, {-0.001f, 2, "-0"},   {0.125f, 3, "0.125"},
        {1.004f, 2, "1"},     {-2.5f, 3, "-2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utils::toString(c.value, c.decimals), QString(c.text));
    }
}

}  // namespace

// ENOSPC and EDQUOT both give the disk-full text. Other codes give the system's message for that
// code, and 0 gives an empty string.
TEST(UtilsTest, AFailedWriteSaysWhyAndAFullDiskSaysSo)
{
    const QString folder = QDir::tempPath();
    const struct {
        int error;
        QString text;
    } cases[] = {
        {ENOSPC, "The disk is full."},
        {EDQUOT, "The disk is full."},
        {EFBIG, "File too large"},
        {EACCES, "Permission denied"},
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::writeFailure(c.error, folder), c.text) << c.error;
}

// Only http and https addresses with a host are accepted, and the scheme is matched regardless of
// case. file addresses, bare paths, other schemes, an http address with no host, and the empty URL
// are all rejected.
TEST(UtilsTest, OnlyWebAddressesAreForTheSystemsOpener)
{
    const struct {
        const char* url;
        bool web;
    } cases[] = {
        {"http://example.com/download", true},
        {"HTTPS://example.com/a?b=c", true},
        {"file:///etc/passwd", false},
        {"file://host/etc/shadow", false},
        {"/etc/passwd", false},
        {"ftp://example.com/x", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"http:///no-host", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::isWebUrl(QUrl(c.url)), c.web) << c.url;
}
