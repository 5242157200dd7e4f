/*
 * Builds an IPv4 address and port editor from five digit-only line edits set side by side, with
 * separator labels, inside one outer line edit. Each field checks its text with IpValidator and
 * sends signals when its number is complete or the cursor runs off one of its edges. connectEvent
 * chains those signals so that focus moves to the next or previous field, the first or the last,
 * and a finished field selects the next one. ip(), port() and text() rebuild their strings from
 * the field texts.
 */
#include "kit/Ip4Edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

QValidator::State IpValidator::validate(QString& input, int& pos) const
{
    for (const QChar c : input) {
        // ASCII digits only: the connection parses the address as ASCII, so
        // another script's digits (an input method's, a locale's) would make
        // an address it cannot read.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Invalid;
    }
    // The base lets a value above the top stand as intermediate while it has
    // no more digits than the top; a field never holds more than its top.
    if (!input.isEmpty()) {
        bool ok = false;
        const qlonglong value = input.toLongLong(&ok);
        if (ok && value > top())
            return Invalid;
    }
    // The base then sorts the rest into acceptable and intermediate; empty text is intermediate.
    return QIntValidator::validate(input, pos);
}

namespace {

// Examples: 255 gives 3, 65535 gives 5.
int digitCount(int value)
{
    return QString::number(value).size();
}

}  // namespace

_Ip4PartEdit::_Ip4PartEdit(int min, int max)
    : QLineEdit(nullptr)
    , m_validator(min, max)
{
    // Transparent and borderless, so the fields read as one box drawn by the outer edit.
    setStyleSheet(QStringLiteral("QLineEdit{background-color:transparent; border-width:0px; height:32px;}"
                                 "QLineEdit:hover{border:1px solid #0cd89c; border-radius:4px;}"));
    setAlignment(Qt::AlignCenter);
    setFrame(false);
    // 12 pixels per digit plus 4: 40 for an address field, 64 for the port.
    setMaximumWidth(12 * digitCount(max) + 4);
    setValidator(&m_validator);
    // textEdited fires only for user edits, never for setText, so filling a field from code does
    // not move focus.
    connect(this, &QLineEdit::textEdited, this, &_Ip4PartEdit::onTextEdited);
}

void _Ip4PartEdit::setText(const QString& text)
{
    QString copy = text;
    int pos = 0;
    // Intermediate text is refused as well as invalid text, so "", "256" and "1a" all leave the
    // field unchanged.
    if (m_validator.validate(copy, pos) == QValidator::Acceptable)
        QLineEdit::setText(text);
}

void _Ip4PartEdit::curInHead()
{
    setFocus(Qt::OtherFocusReason);
    setCursorPosition(0);
    m_jumpOnSep = true;
}

void _Ip4PartEdit::curInLast()
{
    setFocus(Qt::OtherFocusReason);
    setCursorPosition(QLineEdit::text().size());
    m_jumpOnSep = true;
}

void _Ip4PartEdit::select()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
    // Clears m_jumpOnSep so that the first key typed after the jump cannot make it jump again.
    m_jumpOnSep = false;
}

void _Ip4PartEdit::onTextEdited(const QString& text)
{
    const int max = m_validator.top();
    // Finished when no further digit could fit under the top. With top 255: "26" is finished
    // because 26 > 25, and "260" would exceed 255; "192" is finished by its length; "3" is not.
    // For the port, "7000" is finished because 7000 > 6553.
    if (text.size() == digitCount(max) || text.toLongLong() > max / 10)
        emit textFinished();
    m_jumpOnSep = true;
}

void _Ip4PartEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // The separator is never inserted, because the validator refuses it; here it only moves to the
    // next field when this one has digits.
    case Qt::Key_Period:
    case Qt::Key_Comma:
        if (m_jumpOnSep && !QLineEdit::text().isEmpty())
            emit textFinished();
        break;
    case Qt::Key_Home:
        emit curToHome();
        break;
    case Qt::Key_End:
        emit curToEnd();
        break;
    case Qt::Key_Left:
        if (cursorPosition() == 0)
            emit curToPre();
        break;
    case Qt::Key_Right:
        if (cursorPosition() == QLineEdit::text().size())
            emit curToNext();
        break;
    default:
        break;
    }
    // Reset after every key, so the suppression that select sets lasts for one key only.
    m_jumpOnSep = true;
    QLineEdit::keyPressEvent(event);
}

Ip4Edit::Ip4Edit(const QString& ip, const QString& port)
    : QLineEdit(nullptr)
    , m_ipPart1(0, 255)
    , m_ipPart2(0, 255)
    , m_ipPart3(0, 255)
    , m_ipPart4(0, 255)
    , m_portPart(0, 65535)
{
    setStyleSheet(QStringLiteral("QLabel{qproperty-alignment:AlignCenter;}"
                                 "QLineEdit{border:1px solid #dfe2e6;}"));
    // An address or port that does not validate leaves its fields empty.
    setIp(ip);
    m_portPart.setText(port);
    setupLayout();
    connectEvent();
}

void Ip4Edit::setIp(const QString& ip)
{
    const QStringList parts = ip.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return;
    m_ipPart1.setText(parts[0]);
    m_ipPart2.setText(parts[1]);
    m_ipPart3.setText(parts[2]);
    m_ipPart4.setText(parts[3]);
}

void Ip4Edit::setPort(const QString& port)
{
    m_portPart.setText(port);
}

void Ip4Edit::setText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return;
    const QStringList last = parts[3].split(QLatin1Char(':'));
    if (last.size() != 2)
        return;
    m_ipPart1.setText(parts[0]);
    m_ipPart2.setText(parts[1]);
    m_ipPart3.setText(parts[2]);
    m_ipPart4.setText(last[0]);
    m_portPart.setText(last[1]);
}

QString Ip4Edit::ip() const
{
    // Empty fields give empty segments, as in "10..0.1"; nothing checks for them.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(m_ipPart1.QLineEdit::text(), m_ipPart2.QLineEdit::text(), m_ipPart3.QLineEdit::text(),
             m_ipPart4.QLineEdit::text());
}

QString Ip4Edit::port() const
{
    return m_portPart.QLineEdit::text();
}

QString Ip4Edit::text() const
{
    return QStringLiteral("%1:%2").arg(ip(), port());
}

void Ip4Edit::setupLayout()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&m_ipPart1);
    // The separator labels are created without a parent; the layout reparents them to this widget.
    layout->addWidget(new QLabel(QStringLiteral(".")));
    layout->addWidget(&m_ipPart2);
    layout->addWidget(new QLabel(QStringLiteral(".")));
    layout->addWidget(&m_ipPart3);
    layout->addWidget(new QLabel(QStringLiteral(".")));
    layout->addWidget(&m_ipPart4);
    layout->addWidget(new QLabel(QStringLiteral(":")));
    layout->addWidget(&m_portPart);
}

void Ip4Edit::connectEvent()
{
    // The array order is the cursor order, from the first address field to the port.
    _Ip4PartEdit* const fields[] = {&m_ipPart1, &m_ipPart2, &m_ipPart3, &m_ipPart4, &m_portPart};
    // Starts at 1: Home in the first field is left to the base, which moves to its own start.
    for (int i = 1; i < 5; ++i)
        connect(fields[i], &_Ip4PartEdit::curToHome, &m_ipPart1, &_Ip4PartEdit::curInHead);
    // Pairs each field with its successor, so the port's textFinished and curToNext, and the first
    // field's curToPre, lead nowhere.
    for (int i = 0; i < 4; ++i) {
        connect(fields[i], &_Ip4PartEdit::curToEnd, &m_portPart, &_Ip4PartEdit::curInLast);
        connect(fields[i], &_Ip4PartEdit::curToNext, fields[i + 1], &_Ip4PartEdit::curInHead);
        connect(fields[i + 1], &_Ip4PartEdit::curToPre, fields[i], &_Ip4PartEdit::curInLast);
        connect(fields[i], &_Ip4PartEdit::textFinished, fields[i + 1], &_Ip4PartEdit::select);
    }
}
