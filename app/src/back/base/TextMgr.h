#ifndef APP_TEXTMGR_H
#define APP_TEXTMGR_H

#include <QReadWriteLock>
#include <QString>

#include <array>
#include <functional>

#include "back/base/Singleton.h"
#include "back/base/TextId.h"

class QTranslator;

// The table of every user-interface text, filled through the translation
// catalogue "language_<code>.qm" of the language it is given, in the data folder
// (English sources when there is none), and refilled when given another. Whoever
// changes the language (start-up, the preferences) hands it over, so the table
// reads no settings of its own.
// The worker thread reads texts too, so the table is read and replaced under a
// lock: a reader sees one whole table, old or new, never a mix.
class TextMgr {
public:
    // Reached through Singleton<TextMgr>::instance(); English ("en_US") until
    // given a language.
    TextMgr();

    // Makes code (the %1 of "language_%1.qm") the language and refills the table.
    // noColon: the language's labels take no ":" (kept only when its catalogue
    // is found; the English sources take one).
    static void setLanguage(const QString& code, bool noColon);
    // The code given last; any thread.
    static QString language();

    // (Re)creates the translator and loads the current language's catalogue.
    void loadQm();
    // Fills all entries from their contexts and sources.
    void setupText();
    // Stops the program when an entry is left null.
    void assertCheck() const;

    // The text of id; any thread.
    static QString text(TextId id);
    // The text with ":" appended unless the language takes none.
    static QString getAppendColon(TextId id);
    // The text wrapped in <FONT>..</FONT> (so a tool tip wraps) unless the
    // language is English or Chinese.
    static QString getRichIf(TextId id);
    // Whether the language shows tool tips as they are (codes with "en_" or "zh_").
    static bool isPlainTipLanguage(const QString& code);

    // Never called: names texts of other contexts and of Qt's own widgets so
    // that the translation tools put them into every catalogue.
    void showExtraTs();

private:
    // Reloads the current language's catalogue and refills the table.
    static void retranslate();
    QString entry(TextId id) const;

    QTranslator* m_translator = nullptr;
    std::array<QString, TextIdCount> m_textTbl;
    QString m_code = QStringLiteral("en_US");
    bool m_languageNoColon = false;  // as given
    bool m_noColon = false;          // as applied: only with the catalogue loaded
    mutable QReadWriteLock m_lock;
};

// A material name (context "material") or a standard profile's quality name
// (context "quality") in the current language; unchanged without a translation.
QString translateDataName(const char* context, const QString& name);

// The text of id, or the fallback when the table cannot be reached (used by the
// last-resort error box, which must not fail itself).
QString tryTs(TextId id, const char* fallback);
// What lookup returns, or the fallback (ASCII; null gives a null string) when
// it throws anything.
QString tryText(const std::function<QString()>& lookup, const char* fallback);

#endif
