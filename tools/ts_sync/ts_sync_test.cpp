// ts_sync on a catalogue of the test's making: translations of texts still in
// the table are kept, stale ones go, new ones come out unfinished.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// One parsed translation and whether it is marked type="unfinished".
struct Message {
    QString translation;
    bool unfinished = false;
};

// Runs the built tool at the TS_SYNC path on one file. After 30 s it kills the process and returns
// -1. The captured output is standard output followed by standard error.
int runSync(const QString& file, QString* out = nullptr)
{
    QProcess process;
    process.start(QStringLiteral(TS_SYNC), {file});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return process.exitCode();
}

// Returns empty bytes when the file cannot be opened, for example when it does not exist.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "context|source" -> message, and the catalogue's language.
QMap<QString, Message> parse(const QByteArray& data, QString& language)
{
    QMap<QString, Message> messages;
    QXmlStreamReader xml(data);
    QString context, source;
    Message message;
    // Each <translation> inserts an entry under the latest context and source. Both fields of
    // message are set every time, so nothing carries over between entries. Keys join with "|",
    // unlike the tool's NUL separator.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("TS")) {
            language = xml.attributes().value("language").toString();
        } else if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
            message.translation = xml.readElementText();
            messages.insert(context + "|" + source, message);
        }
    }
    // EXPECT rather than ASSERT: malformed output fails the test, but the parsed map is still
    // returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

TEST(TsSync, KeepsTranslationsOfTableTextsDropsStaleOnesAndLeavesNewOnesUnfinished)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("language_xx_YY.ts");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The seed declares language "de", unlike the file name, and holds a stale message and a
    // multi-line source with a leading line break. Its escaped translation must survive the round
    // trip.
    file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
               "<context><name>def</name>\n"
               "<message><source>Cut</source><translation>Schnitt</translation></message>\n"
               "<message><source>A text no longer in the table</source><translation>weg</translation></message>\n"
               "</context>\n<context><name>tip</name>\n"
               "<message><source>\n3D Infill is a 3D spiral infill shape, generally used when infilling density "
               "is lower,\nand it is recommended to turn off combined infill function.</source>"
               "<translation>\nZeile &amp; &lt;b&gt;zwei&lt;/b&gt;,\ndrei.</translation></message>\n"
               "</context>\n</TS>\n");
    file.close();

    QString out;
    ASSERT_EQ(runSync(path, &out), 0) << out.toStdString();
    const QByteArray first = readAll(path);
    QString language;
    const QMap<QString, Message> messages = parse(first, language);
    EXPECT_EQ(language, "xx_YY") << "the language is the file's";

    ASSERT_TRUE(messages.contains("def|Cut"));
    EXPECT_EQ(messages["def|Cut"].translation, "Schnitt");
    EXPECT_FALSE(messages["def|Cut"].unfinished);
    // Leading line break, ampersand and tags come back as they were.
    const QString composedHalf = "tip|\n3D Infill is a 3D spiral infill shape, generally used when infilling density "
                                 "is lower,\nand it is recommended to turn off combined infill function.";
    ASSERT_TRUE(messages.contains(composedHalf));
    EXPECT_EQ(messages[composedHalf].translation, "\nZeile & <b>zwei</b>,\ndrei.");
    EXPECT_FALSE(messages.contains("def|A text no longer in the table"));
    // "Error" under "def" is a table text the seed lacks, so it must come out unfinished and
    // empty.
    ASSERT_TRUE(messages.contains("def|Error"));
    EXPECT_TRUE(messages["def|Error"].unfinished);
    EXPECT_EQ(messages["def|Error"].translation, "");
    // The symbols are never translated; the texts Qt and the data tables
    // translate under their own contexts are there.
    EXPECT_FALSE(messages.contains("|\u00b0"));
    EXPECT_TRUE(messages.contains("QPlatformTheme|&Yes"));
    EXPECT_TRUE(messages.contains("material|Wood"));
    // Only Cut and the tip text keep translations, so every other parsed message counts as
    // unfinished. This holds because the tool writes each context and source pair once.
    EXPECT_TRUE(out.contains(QStringLiteral("%1 unfinished").arg(messages.size() - 2))) << out.toStdString();

    // A second run changes nothing.
    ASSERT_EQ(runSync(path), 0);
    // Byte equality confirms that the output depends only on the table and the kept translations.
    EXPECT_EQ(readAll(path), first);
}

TEST(TsSync, CreatesAMissingCatalogueAndRefusesOtherNamesAndBrokenFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath("language_ab_CD.ts");
    // A missing but well-named file is created, with every table text unfinished.
    ASSERT_EQ(runSync(fresh), 0);
    QString language;
    const QMap<QString, Message> messages = parse(readAll(fresh), language);
    EXPECT_EQ(language, "ab_CD");
    EXPECT_GT(messages.size(), 800);
    for (const Message& m : messages)
        EXPECT_TRUE(m.unfinished);

    // A wrongly named file fails with exit code 1 and is not created.
    EXPECT_EQ(runSync(dir.filePath("german.ts")), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("german.ts")));

    const QString broken = dir.filePath("language_de_DE.ts");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Truncated XML makes reading fail, so the tool exits 1 before writing anything.
    file.write("<TS><context><name>def</name><message><source>Cut");
    file.close();
    EXPECT_EQ(runSync(broken), 1);
    EXPECT_EQ(readAll(broken), QByteArray("<TS><context><name>def</name><message><source>Cut"))
        << "a file that cannot be read is left as it is";
}

}  // namespace
