#include "back/base/TextMgr.h"

#include <QCoreApplication>
#include <QMutex>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

#include "back/base/PathMgr.h"
#include "back/base/TextTable.h"
#include "back/base/Utils.h"

namespace {

// A language handed over before the table exists is the one of its first
// fill: start-up does not fill it in English only to fill it again.
struct FirstLanguage {
    QMutex lock;
    QString code = QStringLiteral("en_US");
    bool noColon = false;
};

FirstLanguage& firstLanguage()
{
    static FirstLanguage first;
    return first;
}

// Set under FirstLanguage::lock once the table reads its first language.
bool g_tableMade = false;

} // namespace

TextMgr::TextMgr()
{
    {
        FirstLanguage& first = firstLanguage();
        QMutexLocker locker(&first.lock);
        m_code = first.code;
        m_languageNoColon = first.noColon;
        g_tableMade = true;
    }
    loadQm();
    setupText();
    assertCheck();
}

void TextMgr::loadQm()
{
    auto* translator = new QTranslator;
    delete m_translator;
    m_translator = translator;

    QString code;
    bool languageNoColon = false;
    {
        QReadLocker locker(&m_lock);
        code = m_code;
        languageNoColon = m_languageNoColon;
    }
    const QString file = Utils::joinPath(Singleton<PathMgr>::instance()->dataDir(),
                                         QStringLiteral("language_%1.qm").arg(code));
    bool noColon = false;
    if (m_translator->load(file)) {
        QCoreApplication::installTranslator(m_translator);
        noColon = languageNoColon;
    } else {
        delete m_translator;
        m_translator = nullptr;
    }
    QWriteLocker locker(&m_lock);
    m_noColon = noColon;
}

void TextMgr::setupText()
{
    // Translated outside the lock (it takes a while), swapped in whole.
    std::array<QString, TextIdCount> table;
    for (int i = 0; i < TextIdCount; ++i) {
        const TextSource& source = kTextSources[i];
        if (!source.context) {
            table[i] = QString::fromUtf8(source.source);
            continue;
        }
        table[i] = QCoreApplication::translate(source.context, source.source);
        if (source.source2)
            table[i] += QCoreApplication::translate(source.context, source.source2);
    }
    QWriteLocker locker(&m_lock);
    m_textTbl.swap(table);
}

void TextMgr::assertCheck() const
{
    QReadLocker locker(&m_lock);
    for (int i = 0; i < TextIdCount; ++i) {
        if (m_textTbl[i].isNull()) {
            std::fprintf(stderr, "[src/back/TextMgr, %d]: !m_textTbl[i].isNull() (%d)\n",
                         __LINE__, i);
            std::abort();
        }
    }
}

void TextMgr::retranslate()
{
    TextMgr* self = Singleton<TextMgr>::instance();
    if (self->m_translator)
        QCoreApplication::removeTranslator(self->m_translator);
    self->loadQm();
    self->setupText();
}

void TextMgr::setLanguage(const QString& code, bool noColon)
{
    bool made = false;
    {
        // Under the lock the table reads it with: made before this, or made
        // with this language (or a later call's).
        FirstLanguage& first = firstLanguage();
        QMutexLocker locker(&first.lock);
        first.code = code;
        first.noColon = noColon;
        made = g_tableMade;
    }
    TextMgr* self = Singleton<TextMgr>::instance();
    if (!made)
        return;  // made just now, in this language
    {
        QWriteLocker locker(&self->m_lock);
        self->m_code = code;
        self->m_languageNoColon = noColon;
    }
    retranslate();
}

QString TextMgr::language()
{
    const TextMgr* self = Singleton<TextMgr>::instance();
    QReadLocker locker(&self->m_lock);
    return self->m_code;
}

QString TextMgr::entry(TextId id) const
{
    QReadLocker locker(&m_lock);
    return m_textTbl[id];
}

QString TextMgr::text(TextId id)
{
    return Singleton<TextMgr>::instance()->entry(id);
}

QString TextMgr::getAppendColon(TextId id)
{
    const TextMgr* self = Singleton<TextMgr>::instance();
    QReadLocker locker(&self->m_lock);
    QString label = self->m_textTbl[id];
    if (!self->m_noColon)
        label += ':';
    return label;
}

bool TextMgr::isPlainTipLanguage(const QString& code)
{
    return code.contains(QLatin1String("en_")) || code.contains(QLatin1String("zh_"));
}

QString TextMgr::getRichIf(TextId id)
{
    const QString tip = text(id);
    if (isPlainTipLanguage(language()))
        return tip;
    return QStringLiteral("<FONT>") + tip + QStringLiteral("</FONT>");
}

QString translateDataName(const char* context, const QString& name)
{
    // The catalogues key these names by their Latin-1 bytes; an untranslated
    // name would come back read as UTF-8, so it is returned as given instead.
    const QByteArray key = name.toLatin1();
    const QString translated = QCoreApplication::translate(context, key.constData(), nullptr, -1);
    return translated == QString::fromUtf8(key) ? name : translated;
}

QString tryTs(TextId id, const char* fallback)
{
    return tryText([id]() { return TextMgr::text(id); }, fallback);
}

QString tryText(const std::function<QString()>& lookup, const char* fallback)
{
    try {
        return lookup();
    } catch (...) {
        return fallback ? QString::fromLatin1(fallback) : QString();
    }
}

void TextMgr::showExtraTs()
{
    for (const TextSource& extra : kExtraTextSources)
        QCoreApplication::translate(extra.context, extra.source);
}
