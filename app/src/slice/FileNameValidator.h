#ifndef APP_SLICE_FILENAMEVALIDATOR_H
#define APP_SLICE_FILENAMEVALIDATOR_H

#include <QValidator>

// The name a printer stores a sent file under: none of the characters \ / : *
// ? " < > | and U+0000, no leading white space, and at most a number of UTF-8
// bytes (0: no limit).
class FileNameValidator : public QValidator {
public:
    explicit FileNameValidator(int limit, QObject* parent = nullptr) : QValidator(parent), m_limit(limit) {}

    State validate(QString& input, int& pos) const override;
    // Removes the forbidden characters, then whole characters from the end
    // while over the limit, then the leading white space.
    void fixup(QString& input) const override;

    static bool isForbidden(QChar c);

private:
    int m_limit;
};

#endif
