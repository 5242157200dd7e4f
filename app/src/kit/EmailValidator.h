#ifndef APP_KIT_EMAILVALIDATOR_H
#define APP_KIT_EMAILVALIDATOR_H

#include <QRegExp>
#include <QValidator>

// Validates an e-mail address field; the text is trimmed and lower-cased as it is checked.
class EmailValidator : public QValidator
{
public:
    explicit EmailValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    QRegExp m_fullRx;  // a complete address
    QRegExp m_partRx;  // a text that can still become one
};

#endif
