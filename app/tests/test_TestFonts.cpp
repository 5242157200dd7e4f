// The fonts the test programs draw with (testkit/TestFonts.h): the same on
// every machine, whatever else is installed.
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// The family that draws the text in a font of that family, fallbacks included.
QStringList familiesDrawing(const QString& text, const QString& family)
{
    QTextLayout layout(text, QFont(family));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        families << run.rawFont().familyName();
    return families;
}

TEST(TestFonts, LatinTextIsDejaVuWhateverIsInstalled)
{
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "DejaVu Sans");
    const struct {
        const char* asked;
        const char* drawn;
    } cases[] = {{"sans-serif", "DejaVu Sans"}, {"Noto Sans", "DejaVu Sans"}, {"Arial", "DejaVu Sans"},
                 {"serif", "DejaVu Serif"}, {"monospace", "DejaVu Sans Mono"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(familiesDrawing("1.75mm", c.asked), QStringList{c.drawn});
    }
}

// Where Noto CJK is installed it draws what DejaVu lacks, and only that.
TEST(TestFonts, ChineseTextFallsBackToNotoCjkWhereInstalled)
{
    const QStringList drawn = familiesDrawing(QString::fromUtf8("温度 25"), "sans-serif");
    EXPECT_TRUE(drawn.contains("DejaVu Sans")) << drawn.join(", ").toStdString();
    if (QFile::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")) {
        EXPECT_EQ(drawn.filter(QRegularExpression("^Noto Sans CJK")).size(), 1) << drawn.join(", ").toStdString();
    }
}

}  // namespace
