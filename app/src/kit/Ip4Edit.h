#ifndef APP_KIT_IP4EDIT_H
#define APP_KIT_IP4EDIT_H

#include <QIntValidator>
#include <QLineEdit>

// Accepts the ASCII digits 0 to 9 only, within the field's range; an empty
// text is intermediate.
class IpValidator : public QIntValidator {
public:
    IpValidator(int bottom, int top) : QIntValidator(bottom, top) {}
    State validate(QString& input, int& pos) const override;
};

// One number field of the address editor. Its signals ask the editor to move
// the cursor into a neighbouring field.
class _Ip4PartEdit : public QLineEdit {
    Q_OBJECT
public:
    _Ip4PartEdit(int min, int max);

    // Takes text only when the validator accepts it as it is.
    void setText(const QString& text);

signals:
    void curToEnd();
    void curToHome();
    void curToNext();
    void curToPre();
    void textFinished();

public slots:
    void curInHead();
    void curInLast();
    void select();
    void onTextEdited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // False right after an automatic jump selected this field, so the "."
    // typed next (already answered by the jump) does not jump again.
    bool m_jumpOnSep = true;
    IpValidator m_validator;
};

// An IPv4 address and port editor: four address fields and a port field in
// one box, through which the cursor moves as through one line.
class Ip4Edit : public QLineEdit {
public:
    Ip4Edit(const QString& ip, const QString& port);

    // Fills the four address fields from "a.b.c.d"; any other text changes nothing.
    void setIp(const QString& ip);
    void setPort(const QString& port);
    // Fills all five fields from "a.b.c.d:port"; any other text changes nothing.
    void setText(const QString& text);
    QString ip() const;
    QString port() const;
    QString text() const;

private:
    void setupLayout();
    void connectEvent();

    _Ip4PartEdit m_ipPart1;
    _Ip4PartEdit m_ipPart2;
    _Ip4PartEdit m_ipPart3;
    _Ip4PartEdit m_ipPart4;
    _Ip4PartEdit m_portPart;
};

#endif
