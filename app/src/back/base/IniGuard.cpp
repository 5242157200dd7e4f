#include "back/base/IniGuard.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Walks one serialised QVariant without building it. Every count is checked
// against the bytes left before anything is skipped, so a value passes only
// when Qt's reader would find all it asks for; types that settings never hold
// (pictures, regions, user types) are refused rather than understood.
class StreamCheck {
public:
    StreamCheck(const QByteArray& data, bool qt56)
        : m_p(reinterpret_cast<const unsigned char*>(data.constData()))
        , m_end(m_p + data.size())
        , m_qt56(qt56)
    {
    }

    bool variant(int depth)
    {
        if (depth > IniGuard::maxDepth)
            return false;
        quint32 type = 0;
        if (!u32(type))
            return false;
        if (m_qt56) {
            if (!skip(1))  // the null flag
                return false;
        } else if (type == 127 || (type >= 75 && type <= 86)) {
            return false;  // a user type, or one of the GUI types
        } else if (type >= 128) {
            type -= 97;  // the 4.x numbers of the extended core types
        }
        return value(type, depth);
    }

private:
    quint64 left() const { return quint64(m_end - m_p); }
    bool skip(quint64 n)
    {
        if (n > left())
            return false;
        m_p += n;
        return true;
    }
    bool u32(quint32& v)
    {
        if (left() < 4)
            return false;
        v = quint32(m_p[0]) << 24 | quint32(m_p[1]) << 16 | quint32(m_p[2]) << 8 | quint32(m_p[3]);
        m_p += 4;
        return true;
    }
    // A count of elements of at least minBytes each that the bytes left hold.
    bool count(quint32& n, quint64 minBytes) { return u32(n) && quint64(n) * minBytes <= left(); }
    bool string()
    {
        quint32 bytes = 0;
        if (!u32(bytes))
            return false;
        if (bytes == 0xFFFFFFFFu)
            return true;
        return (bytes & 1u) == 0 && skip(bytes);
    }
    bool byteArray()
    {
        quint32 bytes = 0;
        if (!u32(bytes))
            return false;
        return bytes == 0xFFFFFFFFu || skip(bytes);
    }
    bool dateTime()
    {
        if (!m_qt56)
            return skip(4 + 4 + 1);
        if (!skip(8 + 4) || left() < 1)
            return false;
        const unsigned zone = *m_p++;
        if (zone == 2)  // an offset from UTC follows
            return skip(4);
        return zone < 2;  // a time zone's own record is not read
    }
    bool value(quint32 type, int depth)
    {
        quint32 n = 0;
        switch (type) {
        case 0:  // invalid: the 4.0 stream still carries a string
            return m_qt56 || string();
        case 1: case 34: case 37: case 40:  // bool, char, uchar, signed char
            return skip(1);
        case 7: case 33: case 36:  // QChar, short, ushort
            return skip(2);
        case 2: case 3:  // int, uint
            return skip(4);
        case 4: case 5: case 6: case 32: case 35:  // 64-bit integers, double, long, ulong
            return skip(8);
        case 38:  // float: written as a double from 4.6 on
            return skip(m_qt56 ? 8 : 4);
        case 10:
            return string();
        case 12:
            return byteArray();
        case 11:  // QStringList
            if (!count(n, 4))
                return false;
            for (quint32 i = 0; i < n; ++i)
                if (!string())
                    return false;
            return true;
        case 9:  // QVariantList
            if (!count(n, 4))
                return false;
            for (quint32 i = 0; i < n; ++i)
                if (!variant(depth + 1))
                    return false;
            return true;
        case 8: case 28:  // QVariantMap, QVariantHash
            if (!count(n, 8))
                return false;
            for (quint32 i = 0; i < n; ++i)
                if (!string() || !variant(depth + 1))
                    return false;
            return true;
        case 14:  // QDate
            return skip(m_qt56 ? 8 : 4);
        case 15:  // QTime
            return skip(4);
        case 16:
            return dateTime();
        case 21: case 25:  // QSize, QPoint
            return skip(8);
        case 19: case 23: case 22: case 26:  // QRect, QLine, QSizeF, QPointF
            return skip(16);
        case 20: case 24:  // QRectF, QLineF
            return skip(32);
        default:
            return false;
        }
    }

    const unsigned char* m_p;
    const unsigned char* m_end;
    const bool m_qt56;
};

// Qt's INI reader, as far as it decides what gets decoded: its line splitting
// and the unescaping of values into text elements. Mirrored rather than
// searched for, since any character of "@Variant(" may be escaped in the file.
enum CharTrait { Space = 1, Special = 2 };

int charTrait(char c)
{
    switch (c) {
    case '\t': case ' ':
        return Space;
    case '\n': case '\r':
        return Space | Special;
    case '"': case ';': case '=': case '\\':
        return Special;
    default:
        return 0;
    }
}

// One line of the file: [start, start + length), and the position of its first
// "=" outside quotes (-1 without one).
bool readIniLine(const QByteArray& data, int& dataPos, int& lineStart, int& lineLen, int& equalsPos)
{
    const int dataLen = data.size();
    bool inQuotes = false;
    equalsPos = -1;
    lineStart = dataPos;
    while (lineStart < dataLen && (charTrait(data.at(lineStart)) & Space))
        ++lineStart;
    int i = lineStart;
    while (i < dataLen) {
        char ch = data.at(i);
        bool ended = false;
        while (!(charTrait(ch) & Special)) {
            if (++i == dataLen) {
                ended = true;
                break;
            }
            ch = data.at(i);
        }
        if (ended)
            break;
        ++i;
        if (ch == '=') {
            if (!inQuotes && equalsPos == -1)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < dataLen) {
                const char next = data.at(i++);
                if (i < dataLen) {
                    const char after = data.at(i);
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else {  // ';'
            if (i == lineStart + 1) {
                while (i < dataLen && (ch = data.at(i)) != '\n' && ch != '\r')
                    ++i;
                while (i < dataLen && (charTrait(data.at(i)) & Space))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    dataPos = i;
    lineLen = i - lineStart;
    return lineLen > 0;
}

void chopTrailingSpaces(QString& text, int limit)
{
    int n = text.size() - 1;
    while (n >= limit && (text.at(n) == QLatin1Char(' ') || text.at(n) == QLatin1Char('\t')))
        text.truncate(n--);
}

// The text elements of a value: one, or several for a list. The reader's own
// state machine, step for step: where it trims trailing blanks and where not
// decides whether an element ends with ")".
QStringList unescapedElements(const QByteArray& str, int from, int to, bool utf8)
{
    static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                      {'v', '\v'}, {'"', '"'},   {'?', '?'},   {'\'', '\''}, {'\\', '\\'}};
    QStringList elements;
    QString current;
    bool inQuotes = false;
    bool quoted = false;
    int i = from;
    const auto skipSpaces = [&]() {
        while (i < to && (str.at(i) == ' ' || str.at(i) == '\t'))
            ++i;
    };
    skipSpaces();
    int chopLimit = current.size();
    bool trimAtEnd = true;  // false where the reader jumps to its end directly
    while (i < to) {
        const char c = str.at(i);
        if (c == '\\') {
            if (++i >= to) {
                trimAtEnd = false;
                break;
            }
            const char e = str.at(i++);
            bool mapped = false;
            for (const auto& pair : escapes) {
                if (e == pair[0]) {
                    current += QLatin1Char(pair[1]);
                    mapped = true;
                    break;
                }
            }
            if (mapped) {
                chopLimit = current.size();
                continue;
            }
            if (e == 'x' && i >= to) {
                trimAtEnd = false;
                break;
            }
            const bool hex = e == 'x' && std::isxdigit(static_cast<unsigned char>(str.at(i)));
            if (hex || (e >= '0' && e <= '7')) {
                unsigned value = hex ? 0u : unsigned(e - '0');
                while (i < to) {
                    const char d = str.at(i);
                    int digit = -1;
                    if (d >= '0' && d <= (hex ? '9' : '7'))
                        digit = d - '0';
                    else if (hex && d >= 'a' && d <= 'f')
                        digit = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F')
                        digit = d - 'A' + 10;
                    if (digit < 0)
                        break;
                    value = value * (hex ? 16u : 8u) + unsigned(digit);
                    ++i;
                }
                current += QChar(ushort(value & 0xffffu));
                if (i >= to) {
                    trimAtEnd = false;
                    break;
                }
                chopLimit = current.size();
                continue;
            }
            if ((e == '\n' || e == '\r') && i < to) {
                const char next = str.at(i);
                if ((next == '\n' || next == '\r') && next != e)
                    ++i;
            }
            chopLimit = current.size();
            continue;
        }
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                chopLimit = current.size();
            }
            continue;
        }
        if (c == ',' && !inQuotes) {
            if (!quoted)
                chopTrailingSpaces(current, chopLimit);
            elements << current;
            current.clear();
            quoted = false;
            ++i;
            skipSpaces();
            chopLimit = current.size();
            continue;
        }
        int j = i + 1;
        while (j < to && str.at(j) != '\\' && str.at(j) != '"' && str.at(j) != ',')
            ++j;
        current += utf8 ? QString::fromUtf8(str.constData() + i, j - i) : QString::fromLatin1(str.constData() + i, j - i);
        i = j;
    }
    if (trimAtEnd && !quoted)
        chopTrailingSpaces(current, chopLimit);
    elements << current;
    return elements;
}

// Whether Qt's reader would decode an element, and if so whether it reads whole.
bool elementIsSound(const QString& element)
{
    if (!element.startsWith(QLatin1Char('@')) || !element.endsWith(QLatin1Char(')')))
        return true;
    if (element.startsWith(QLatin1String("@Variant(")))
        return IniGuard::payloadReadsWhole(element.midRef(9).toLatin1(), false);
    if (element.startsWith(QLatin1String("@DateTime(")))
        return IniGuard::payloadReadsWhole(element.midRef(10).toLatin1(), true);
    return true;
}

// Calls take(line start, line end, elements) for each value line in file order.
template <typename Take>
void forEachValue(const QByteArray& text, Take take)
{
    // A byte-order mark makes the reader decode plain text as UTF-8.
    const bool utf8 = text.startsWith("\xEF\xBB\xBF");
    int dataPos = utf8 ? 3 : 0;
    int lineStart = 0;
    int lineLen = 0;
    int equalsPos = -1;
    while (readIniLine(text, dataPos, lineStart, lineLen, equalsPos)) {
        if (text.at(lineStart) == '[' || equalsPos < 0)
            continue;
        take(lineStart, lineStart + lineLen, unescapedElements(text, equalsPos + 1, lineStart + lineLen, utf8));
    }
}

// The lines of values that fail, as [start, end) ranges in file order.
std::vector<std::pair<int, int>> failingLines(const QByteArray& text)
{
    std::vector<std::pair<int, int>> lines;
    forEachValue(text, [&](int start, int end, const QStringList& elements) {
        for (const QString& element : elements) {
            if (!elementIsSound(element)) {
                lines.emplace_back(start, end);
                return;
            }
        }
    });
    return lines;
}

}  // namespace

QList<QStringList> IniGuard::valueElements(const QByteArray& text)
{
    QList<QStringList> values;
    forEachValue(text, [&](int, int, const QStringList& elements) { values << elements; });
    return values;
}

bool IniGuard::payloadReadsWhole(const QByteArray& payload, bool qt56)
{
    return StreamCheck(payload, qt56).variant(0);
}

int IniGuard::defuse(QByteArray& text)
{
    int dropped = 0;
    // Dropping a line never makes another fail; the second pass proves it.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<std::pair<int, int>> lines = failingLines(text);
        if (lines.empty())
            break;
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            text.remove(line->first, line->second - line->first);
        dropped += int(lines.size());
    }
    return dropped;
}

bool IniGuard::defuseFile(const QString& path, int* changed)
{
    if (changed)
        *changed = 0;
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return true;  // read as empty by the settings too
    QByteArray text = file.readAll();
    file.close();
    const int n = defuse(text);
    if (changed)
        *changed = n;
    if (n == 0)
        return true;
    std::printf("settings file %s: %d damaged value(s) reset to their defaults\n", qPrintable(path), n);
    std::fflush(stdout);
    QSaveFile out(path);
    // QSaveFile's commit does not see a failure of its own last flush.
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.flush() && out.commit();
}

bool IniGuard::isSoundFile(const QString& path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return true;
    QByteArray text = file.readAll();
    return defuse(text) == 0;
}
