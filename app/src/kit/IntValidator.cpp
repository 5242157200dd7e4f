/*
 * Clamps a text's integer to the validator's range; fixup writes that clamped number back into the
 * input.
 */
#include "kit/IntValidator.h"

int IntValidator::clamped(const QString& text) const
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Read as 64 bits so a value beyond int range still clamps, for example with range 10 to 100,
    // "abc" gives 10.
    const qlonglong v = ok ? value : 0;
    if (v > top())
        return top();
    if (v < bottom())
        return bottom();
    return int(v);
}

void IntValidator::fixup(QString& input) const
{
    input = QString::number(double(clamped(input)), 'g', 6);
}
