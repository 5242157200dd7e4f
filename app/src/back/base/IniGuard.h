#ifndef APP_INIGUARD_H
#define APP_INIGUARD_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Qt's INI reader decodes every coded value ("@Variant(...)", "@DateTime(...)")
// of a file as soon as the file is opened, with counts it takes on trust and
// without a bound on nesting: one damaged or hostile value makes it reserve
// gigabytes or run out of stack before any caller sees a key. These functions
// read the file the way Qt's reader does, check each coded value first, within
// its own bytes and for the types that settings hold, and drop the lines of the
// values that fail: such a key then reads as absent, so the store falls back to
// its default, and the rest of the file is kept.
class IniGuard {
public:
    // Drops the lines of failing values from an INI text; their number.
    static int defuse(QByteArray& text);
    // The same over a file, rewritten only when something changed. False when
    // the file holds such a value and could not be rewritten (then it must not
    // be opened); changed (optional) gets the number of values changed.
    static bool defuseFile(const QString& path, int* changed = nullptr);
    // Whether a file (absent counts as sound) holds no value that would fail.
    static bool isSoundFile(const QString& path);

    // Whether the body of a coded value reads whole: a QVariant in the stream
    // format of "@Variant(" (Qt 4.0) or "@DateTime(" (qt56, Qt 5.6).
    static bool payloadReadsWhole(const QByteArray& payload, bool qt56);

    // The text elements of each value line, unescaped as Qt's reader does (tests).
    static QList<QStringList> valueElements(const QByteArray& text);

    // Deeper nesting of lists and maps is refused.
    static constexpr int maxDepth = 32;
};

#endif
