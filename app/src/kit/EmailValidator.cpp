/*
 * Validates e-mail text: a full-pattern match is Acceptable, a partial-pattern match Intermediate,
 * and anything else Invalid.
 */
#include "kit/EmailValidator.h"

EmailValidator::EmailValidator(QObject* parent)
    : QValidator(parent)
    , m_fullRx("[a-z0-9._%+-]+@[a-z0-9.-]+\\.[a-z]{2,4}", Qt::CaseSensitive, QRegExp::RegExp)
    , m_partRx("[a-z0-9._%+-]*@?[a-z0-9.-]*\\.?[a-z]*", Qt::CaseSensitive, QRegExp::RegExp)
{
}

QValidator::State EmailValidator::validate(QString& input, int&) const
{
    // Normalising first lets typed upper-case letters pass the lower-case patterns.
    fixup(input);
    if (m_fullRx.exactMatch(input))
        return Acceptable;
    if (m_partRx.exactMatch(input))
        return Intermediate;
    return Invalid;
}

void EmailValidator::fixup(QString& input) const
{
    input = input.trimmed().toLower();
}
