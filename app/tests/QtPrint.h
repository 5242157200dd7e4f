#ifndef APP_TESTS_QTPRINT_H
#define APP_TESTS_QTPRINT_H

// Readable Qt values in test failures.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (int i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << '}';
}

// Long byte strings are cut, with their size.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    const int shown = 300;
    *os << '"' << bytes.left(shown).toStdString() << (bytes.size() > shown ? "...\"" : "\"") << " ("
        << bytes.size() << " bytes)";
}

#endif
