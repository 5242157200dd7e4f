// Rewrites the source side of translation catalogues ("language_<code>.ts")
// from the application's text table, keeping every translation whose context
// and source are still in the table. A missing file is created with every
// message unfinished.
//
//   ts_sync <path>/language_<code>.ts...

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>

#include "back/base/TextTable.h"

namespace {

// One catalogue entry: the context it sits under and its source text.
struct Message {
    QString context;
    QString source;
};

// Every (context, source) pair of the catalogue, in table order, each once:
// the same pair under several ids is one catalogue entry.
QVector<Message> tableMessages()
{
    // Duplicates are found by a key joining context and source with a NUL character, so "ab"+"c"
    // and "a"+"bc" stay distinct. Contexts are read as Latin-1 and sources as UTF-8. A null
    // context or source, such as an absent source2, is skipped.
    QVector<Message> messages;
    QHash<QString, bool> seen;
    auto add = [&](const char* context, const char* source) {
        if (!context || !source)
            return;
        const QString key = QString::fromLatin1(context) + QChar(0) + QString::fromUtf8(source);
        if (seen.contains(key))
            return;
        seen.insert(key, true);
        messages.push_back({QString::fromLatin1(context), QString::fromUtf8(source)});
    };
    for (const TextSource& text : kTextSources) {
        add(text.context, text.source);
        add(text.context, text.source2);
    }
    for (const TextSource& text : kExtraTextSources)
        add(text.context, text.source);
    // One <context> block each, in the order contexts first appear.
    QStringList order;
    for (const Message& message : messages)
        if (!order.contains(message.context))
            order << message.context;
    // The stable sort groups entries by context and keeps table order within each group. indexOf
    // is linear, so each comparison costs up to the number of contexts.
    std::stable_sort(messages.begin(), messages.end(), [&order](const Message& a, const Message& b) {
        return order.indexOf(a.context) < order.indexOf(b.context);
    });
    return messages;
}

// The same NUL-joined form as in tableMessages, so keys read from the file match keys looked up on
// writing.
QString key(const QString& context, const QString& source)
{
    return context + QChar(0) + source;
}

// The translations a catalogue holds, by context and source; false when the
// file exists but cannot be read as a catalogue.
bool readTranslations(const QString& path, QHash<QString, QString>& translations)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    QString translation;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name"))
                context = xml.readElementText();
            else if (name == QLatin1String("message"))
                source.clear(), translation.clear();
            else if (name == QLatin1String("source"))
                source = xml.readElementText();
            else if (name == QLatin1String("translation"))
                translation = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            if (!translation.isEmpty())
                translations.insert(key(context, source), translation);
        }
    }
    return !xml.hasError();
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();  // & < > "
}

// The whole text is built in memory. A new context block opens whenever the context changes, which
// relies on tableMessages having grouped them. The language attribute comes from the file name,
// not from the old file. QSaveFile writes to a temporary file and replaces the target only on
// commit, so a failed write leaves the old catalogue intact. The output depends only on the table
// and the translations, so a rerun gives identical bytes.
bool writeCatalogue(const QString& path, const QString& code, const QVector<Message>& messages,
                    const QHash<QString, QString>& translations, int& unfinished)
{
    QString out;
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n");
    out += QStringLiteral("<TS version=\"2.1\" language=\"%1\">\n").arg(code);
    QString context;
    unfinished = 0;
    for (const Message& message : messages) {
        if (message.context != context) {
            if (!context.isEmpty())
                out += QLatin1String("</context>\n");
            context = message.context;
            out += QStringLiteral("<context>\n    <name>%1</name>\n").arg(escaped(context));
        }
        const QString translation = translations.value(key(message.context, message.source));
        out += QLatin1String("    <message>\n        <source>") + escaped(message.source) +
               QLatin1String("</source>\n");
        if (translation.isEmpty()) {
            ++unfinished;
            out += QLatin1String("        <translation type=\"unfinished\"></translation>\n");
        } else {
            out += QLatin1String("        <translation>") + escaped(translation) +
                   QLatin1String("</translation>\n");
        }
        out += QLatin1String("    </message>\n");
    }
    if (!context.isEmpty())
        out += QLatin1String("</context>\n");
    out += QLatin1String("</TS>\n");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(out.toUtf8());
    return file.commit();
}

}  // namespace

// No arguments gives exit code 2. Each file is handled independently; one failure does not stop
// the rest but makes the exit code 1.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ts_sync <path>/language_<code>.ts...\n");
        return 2;
    }
    const QVector<Message> messages = tableMessages();
    // The code is two lowercase letters, an underscore and two uppercase letters:
    // "language_de_DE.ts" gives "de_DE". It is matched against the file name only, not the
    // directory.
    const QRegularExpression namePattern(QStringLiteral("^language_([a-z]{2}_[A-Z]{2})\\.ts$"));
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const auto match = namePattern.match(QFileInfo(path).fileName());
        if (!match.hasMatch()) {
            std::fprintf(stderr, "%s: not named language_<code>.ts\n", argv[i]);
            ++failures;
            continue;
        }
        QHash<QString, QString> translations;
        int unfinished = 0;
        if (!readTranslations(path, translations)) {
            std::fprintf(stderr, "%s: not a readable catalogue\n", argv[i]);
            ++failures;
        } else if (!writeCatalogue(path, match.captured(1), messages, translations, unfinished)) {
            std::fprintf(stderr, "%s: cannot write\n", argv[i]);
            ++failures;
        } else {
            std::printf("%s: %d messages, %d unfinished\n", argv[i], int(messages.size()), unfinished);
        }
    }
    return failures == 0 ? 0 : 1;
}
