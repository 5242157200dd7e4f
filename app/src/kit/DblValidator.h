#ifndef APP_KIT_DBLVALIDATOR_H
#define APP_KIT_DBLVALIDATOR_H

#include <QDoubleValidator>

// A number validator that keeps its exact bounds acceptable despite rounding:
// the base range is wider by 0.01 of the last decimal on each side, and the
// fix-up puts text beyond it back on the exact bound.
class DblValidator : public QDoubleValidator {
public:
    using QDoubleValidator::QDoubleValidator;
    void fixup(QString& input) const override;
    void setRange(double bottom, double top, int decimals = 0) override;

private:
    double m_exactBottom = 0.0;
    double m_exactTop = 0.0;
};

#endif
