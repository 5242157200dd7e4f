/*
 * Widens the base range slightly past each rounded bound and clamps fixed-up text back onto the
 * exact bound.
 */
#include "kit/DblValidator.h"

#include <cmath>

void DblValidator::fixup(QString& input) const
{
    double v = input.toDouble();
    if (v > top())
        v = m_exactTop;
    else if (v < bottom())
        v = m_exactBottom;
    input = QString::number(v, 'f', decimals());
}

void DblValidator::setRange(double bottom, double top, int decimals)
{
    m_exactBottom = bottom;
    m_exactTop = top;
    const double s = std::pow(10.0, decimals);
    // For example, top 2.5 with 1 decimal gives (25 + 0.01) / 10 = 2.501.
    QDoubleValidator::setRange((std::round(bottom * s) - 0.01) / s, (std::round(top * s) + 0.01) / s, decimals);
}
