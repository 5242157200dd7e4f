// The translation catalogues the application ships, read as the text manager
// reads them: every text of the table translated, keeping what the program and
// Qt read out of a text (placeholders, accelerators, tags, spaces, line breaks),
// and every translated text drawn with glyphs of the application's fonts.

#include <QFont>
#include <QGlyphRun>
#include <QLabel>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "QtPrint.h"
#include "back/base/TextTable.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"

namespace {

// TextIds whose text is the same in the language as in English: the link, the
// unit symbols and the product name everywhere, and words the language
// borrowed unchanged.
const std::map<QString, std::set<int>> kSameByNature = {
    {"de_DE", {3, 4, 5, 7, 16, 32, 139, 151, 167, 210, 213, 215, 318, 465, 516, 528, 540, 541, 554, 833}},
    {"es_CL", {3, 4, 5, 7, 13, 161, 306, 356, 482, 554}},
    {"fr_FR", {3, 4, 5, 7, 23, 64, 71, 139, 158, 167, 207, 233, 356, 489, 493, 515, 527, 539, 833}},
    {"ja_JP", {3, 4, 5, 7, 139}},
    {"ko_KR", {3, 4, 5, 7}},
    {"pl_PL", {3, 4, 5, 7, 139, 215, 516, 540, 573}},
    {"pt_BR", {3, 4, 5, 7, 139, 213, 215, 356, 465, 540, 541, 554}},
    {"zh_CN", {3, 4, 5, 7}},
    {"zh_TW", {3, 4, 5, 7}},
};

QString catalogueDir()
{
    return QStringLiteral(APP_CATALOGUE_DIR);
}

// What a text carries besides its words, as one comparable string: sorted
// numbered placeholders, printf placeholders in order, the number of
// accelerators, every tag in order, the line breaks, and the blanks at both ends.
QString shapeOf(const QString& text)
{
    QStringList numbered;
    QStringList printf;
    auto it = QRegularExpression(QStringLiteral("%(\\d+|[sdfu])")).globalMatch(text);
    while (it.hasNext()) {
        const QString placeholder = it.next().captured(0);
        (placeholder.at(1).isDigit() ? numbered : printf) << placeholder;
    }
    numbered.sort();
    QString withoutEscapes = text;
    withoutEscapes.remove(QStringLiteral("&&"));
    const int accelerators = withoutEscapes.count(QRegularExpression(QStringLiteral("&\\S")));
    QStringList tags;
    auto tag = QRegularExpression(QStringLiteral("<[^>]+>")).globalMatch(text);
    while (tag.hasNext())
        tags << tag.next().captured(0);
    const QString leading = QRegularExpression(QStringLiteral("^[ \\n]*")).match(text).captured(0);
    const QString trailing = QRegularExpression(QStringLiteral("[ \\n]*$")).match(text).captured(0);
    return QStringLiteral("numbered %1 | printf %2 | & %3 | tags %4 | lines %5 | lead [%6] | trail [%7]")
        .arg(numbered.join(' '), printf.join(' '))
        .arg(accelerators)
        .arg(tags.join(' '))
        .arg(text.count('\n'))
        .arg(leading, trailing);
}

// Characters of text that the font (with its fallbacks) has no glyph for.
QString undrawable(const QString& text, const QFont& font)
{
    QString flat = text;
    flat.replace('\n', ' ');
    QTextLayout layout(flat, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    QString missing;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QVector<quint32> glyphs = run.glyphIndexes();
        for (int i = 0; i < glyphs.size(); ++i)
            if (glyphs[i] == 0)
                missing += QStringLiteral("#%1").arg(i);
    }
    return missing;
}

class ShippedCatalogue : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        m_file = catalogueDir() + "/language_" + code() + ".qm";
        ASSERT_TRUE(m_translator.load(m_file)) << m_file.toStdString();
    }
    static QString code() { return QString::fromLatin1(GetParam()); }
    QString translate(const char* context, const char* source) const
    {
        return m_translator.translate(context, source, nullptr, -1);
    }

    QString m_file;
    QTranslator m_translator;
};

TEST_P(ShippedCatalogue, IsInTheLanguageOfItsFileName)
{
    EXPECT_EQ(m_translator.language(), code());
}

TEST_P(ShippedCatalogue, TranslatesEveryTextKeepingItsPlaceholdersAcceleratorsTagsAndBlanks)
{
    const auto listed = kSameByNature.find(code());
    const std::set<int> same = listed == kSameByNature.end() ? std::set<int>() : listed->second;
    for (int id = 0; id < TextIdCount; ++id) {
        const TextSource& text = kTextSources[id];
        if (!text.context)
            continue;  // the symbols, never translated
        SCOPED_TRACE(QStringLiteral("TextId %1 (%2) \"%3\"").arg(id).arg(text.context, text.source).toStdString());
        QString whole;
        QString wholeSource;
        for (const char* source : {text.source, text.source2}) {
            if (!source)
                continue;
            const QString original = QString::fromUtf8(source);
            const QString translated = translate(text.context, source);
            ASSERT_FALSE(translated.isEmpty());
            EXPECT_EQ(shapeOf(translated), shapeOf(original)) << translated.toStdString();
            whole += translated;
            wholeSource += original;
        }
        if (same.count(id)) {
            EXPECT_EQ(whole, wholeSource) << "listed as the same in this language";
        } else {
            EXPECT_NE(whole, wholeSource) << "left in English";
        }
    }
}

TEST_P(ShippedCatalogue, CarriesTheTextsOfQtsOwnWidgets)
{
    // Listed by the application itself, and one only Qt's own catalogue holds.
    for (const TextSource& extra : kExtraTextSources) {
        SCOPED_TRACE(std::string(extra.context) + " " + extra.source);
        EXPECT_FALSE(translate(extra.context, extra.source).isEmpty());
    }
    EXPECT_FALSE(translate("QMessageBox", "Show Details...").isEmpty());
    EXPECT_NE(translate("QPlatformTheme", "&Yes"), "&Yes");
}

TEST_P(ShippedCatalogue, EveryTranslatedTextDrawsWithTheApplicationsFonts)
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    const QString before = config->language;
    config->language = code();
    QLabel label;
    label.setStyleSheet(UiStateMgr::getFontStyleSheet());
    label.ensurePolished();
    config->language = before;
    const QFont font = label.font();

    for (const DatLanguage& language : Singleton<DataMgr>::instance()->m_languages)
        EXPECT_EQ(undrawable(language.name, font), "") << language.name.toStdString();
    for (int id = 0; id < TextIdCount; ++id) {
        const TextSource& text = kTextSources[id];
        if (!text.context)
            continue;
        for (const char* source : {text.source, text.source2}) {
            if (!source)
                continue;
            const QString translated = translate(text.context, source);
            EXPECT_EQ(undrawable(translated, font), "") << id << " " << translated.toStdString();
        }
    }
}

const char* const kShipped[] = {"de_DE", "es_CL", "fr_FR", "ja_JP", "ko_KR",
                                "pl_PL", "pt_BR", "zh_CN", "zh_TW"};

TEST(ShippedCatalogues, CoverEveryLanguageOfThePreferencesButEnglish)
{
    QStringList offered;
    for (const DatLanguage& language : Singleton<DataMgr>::instance()->m_languages)
        if (language.code != "en_US")
            offered << language.code;
    QStringList shipped;
    for (const char* code : kShipped)
        shipped << code;
    EXPECT_EQ(offered, shipped);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ShippedCatalogue, ::testing::ValuesIn(kShipped),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
