#ifndef APP_KIT_INTVALIDATOR_H
#define APP_KIT_INTVALIDATOR_H

#include <QIntValidator>

// An integer validator whose fix-up clamps to the range: "12000" becomes the
// top, "abc" the bottom (it reads 0), "0800" becomes "800".
class IntValidator : public QIntValidator {
public:
    using QIntValidator::QIntValidator;
    void fixup(QString& input) const override;
    // The text's integer (0 when it is none) within the range.
    int clamped(const QString& text) const;
};

#endif
