/*
 * Checks and repairs a file name typed for a printer. validate() refuses forbidden characters and
 * text over the UTF-8 byte limit, and fixup() turns any text into a name that validate() accepts.
 */
#include "slice/FileNameValidator.h"

bool FileNameValidator::isForbidden(QChar c)
{
    switch (c.unicode()) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|': case 0:
        return true;
    default:
        return false;
    }
}

QValidator::State FileNameValidator::validate(QString& input, int&) const
{
    const int size = input.toUtf8().size();
    if (m_limit != 0 && size > m_limit)
        return Invalid;
    for (QChar c : input)
        if (isForbidden(c))
            return Invalid;
    if (input.isEmpty())
        return Acceptable;
    // A leading space can still be deleted, so it counts as Intermediate, but it is Invalid once
    // the text fills the limit: with limit 3, " a" is Intermediate and " ab" is Invalid.
    if (input.at(0).isSpace())
        return size == m_limit ? Invalid : Intermediate;
    return Acceptable;
}

void FileNameValidator::fixup(QString& input) const
{
    QString kept;
    kept.reserve(input.size());
    for (QChar c : input)
        if (!isForbidden(c))
            kept.append(c);
    if (m_limit > 0) {
        while (!kept.isEmpty() && kept.toUtf8().size() > m_limit) {
            // A surrogate pair is one character: never leave half of it.
            int drop = 1;
            if (kept.size() >= 2 && kept.at(kept.size() - 1).isLowSurrogate() &&
                kept.at(kept.size() - 2).isHighSurrogate())
                drop = 2;
            kept.chop(drop);
        }
    }
    // With limit 3, " a*bc" keeps " abc", is cut to " ab" and ends as "ab".
    int lead = 0;
    while (lead < kept.size() && kept.at(lead).isSpace())
        ++lead;
    input = kept.mid(lead);
}
