// The address editor as a user types into it, and the kit's number validators.
#include "kit/Ip4Edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "kit/DblValidator.h"
#include "kit/IntValidator.h"

namespace {

// The five fields of an editor, in order.
QList<QLineEdit*> fields(Ip4Edit& edit)
{
    QList<QLineEdit*> list;
    // Only direct children that cast to QLineEdit are kept, in the order children() lists them.
    for (QObject* child : edit.children())
        if (auto* field = qobject_cast<QLineEdit*>(child))
            list << field;
    return list;
}

QStringList texts(Ip4Edit& edit)
{
    QStringList list;
    for (QLineEdit* f : fields(edit))
        list << f->text();
    return list;
}

// A shown editor with the keyboard focus in one field.
struct ShownEdit {
    // Shows the editor and makes it the active window, so that setFocus and key clicks reach its
    // fields. The field list is taken once, after construction.
    explicit ShownEdit(const QString& ip = QString(), const QString& port = QString()) : edit(ip, port)
    {
        edit.show();
        QApplication::setActiveWindow(&edit);
        all = fields(edit);
    }
    void focus(int field, int cursor)
    {
        all[field]->setFocus();
        // The cursor is placed after focusing, so the key handling in the next step starts at that
        // position.
        all[field]->setCursorPosition(cursor);
    }
    // Keys go where the focus is, as a user's do.
    void type(const QString& keys)
    {
        for (const QChar c : keys)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    // Gives -1 when the focus is not in one of the five fields.
    int focusedField() const { return all.indexOf(qobject_cast<QLineEdit*>(QApplication::focusWidget())); }

    Ip4Edit edit;
    QList<QLineEdit*> all;
};

TEST(Ip4EditTest, SetTextFillsAllFieldsOnlyFromAddressColonPort)
{
    const struct {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"10.0.0.5", {"192", "168", "0", "1", "8899"}},
        {"10.0.0.5:8000", {"10", "0", "0", "5", "8000"}},
        {"10.0.0:8000", {"192", "168", "0", "1", "8899"}},
        {"10.0.0.5:80:80", {"192", "168", "0", "1", "8899"}},
        {"10.0.0.5.6:80", {"192", "168", "0", "1", "8899"}},
        // Each field takes only what it accepts.
        {"10.0.300.5:70000", {"10", "0", "0", "5", "8899"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Ip4Edit edit("192.168.0.1", "8899");
        edit.setText(c.text);
        EXPECT_EQ(texts(edit), c.expected);
    }
}

TEST(Ip4EditTest, SetIpSkipsPartsOutOfRangeAndIpJoinsTheFieldsAsTheyStand)
{
    Ip4Edit edit("10.1.1.1", "8899");
    // Only the out-of-range first part is skipped, so 10 stays and 1, 2, 3 are taken.
    edit.setIp("300.1.2.3");
    EXPECT_EQ(edit.ip(), "10.1.2.3");
    // Only three parts are given, so nothing changes.
    edit.setIp("1.2.3");
    EXPECT_EQ(edit.ip(), "10.1.2.3");
    fields(edit)[1]->clear();
    // ip() joins the fields as they stand, with no check, so an empty second field gives
    // "10..2.3".
    EXPECT_EQ(edit.ip(), "10..2.3");
    EXPECT_EQ(edit.port(), "8899");
    EXPECT_EQ(edit.text(), "10..2.3:8899");
    // 65536 is refused and the port keeps 8899. 65535, the top of the range, is taken.
    edit.setPort("65536");
    EXPECT_EQ(edit.port(), "8899");
    edit.setPort("65535");
    EXPECT_EQ(edit.port(), "65535");
}

TEST(Ip4EditTest, TypingAnAddressJumpsFromFieldToField)
{
    ShownEdit e;
    e.focus(0, 0);
    e.type("192.168.1.10");
    EXPECT_EQ(texts(e.edit), (QStringList{"192", "168", "1", "10", ""}));
    // "10" leaves focus in the fourth part, because a third digit could still follow (100 to 109).
    EXPECT_EQ(e.focusedField(), 3);
    // A third digit fills the part and jumps on to the port, whose digits
    // stop at 65535.
    e.type("0");
    EXPECT_EQ(texts(e.edit)[3], "100");
    EXPECT_EQ(e.focusedField(), 4);
    // Once "65535" is typed, the final "9" is refused.
    e.type("655359");
    EXPECT_EQ(e.edit.port(), "65535");
    e.edit.setPort("6553");
    e.focus(4, 4);
    e.type("6");
    // With "6553" and the cursor at the end, a "6" would make 65536, so it is refused.
    EXPECT_EQ(e.edit.port(), "6553");
}

TEST(Ip4EditTest, PartialPartsJumpOnlyWhenNoDigitCanFollow)
{
    const struct {
        const char* keys;
        QString first;
        int focused;
    } cases[] = {
        {"19", "19", 0},   // 190 to 199 may follow
        {"25", "25", 0},   // 250 to 255 may follow
        {"26", "26", 1},   // no third digit fits
        {"192", "192", 1},
        {".", "", 0},      // an empty field does not jump
        {"1.", "1", 1},
        {"1,", "1", 1},
        {"1:", "1", 0},    // refused, and no jump
    };
    // Each case starts a fresh editor with focus at the start of the first part.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ShownEdit e;
        e.focus(0, 0);
        e.type(c.keys);
        EXPECT_EQ(texts(e.edit)[0], c.first);
        EXPECT_EQ(e.focusedField(), c.focused);
    }
}

TEST(Ip4EditTest, ArrowHomeAndEndKeysCrossFieldBorders)
{
    const struct {
        const char* name;
        int field;
        int cursor;
        Qt::Key key;
        int toField;
        int toCursor;
    } cases[] = {
        {"right at the end of the fourth part", 3, 1, Qt::Key_Right, 4, 0},
        {"left at the start of the port", 4, 0, Qt::Key_Left, 3, 1},
        {"home in the port", 4, 2, Qt::Key_Home, 0, 0},
        {"end in the first part", 0, 0, Qt::Key_End, 4, 4},
        {"left inside a part stays", 1, 1, Qt::Key_Left, 1, 0},
        {"left at the very start stays", 0, 0, Qt::Key_Left, 0, 0},
        {"right at the very end stays", 4, 4, Qt::Key_Right, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownEdit e("10.20.30.4", "8899");
        e.focus(c.field, c.cursor);
        e.key(c.key);
        EXPECT_EQ(e.focusedField(), c.toField);
        EXPECT_EQ(e.all[c.toField]->cursorPosition(), c.toCursor);
    }
}

// Digits of other scripts (as an input method or a locale with its own digits
// types them) are refused: the address must stay one the connection can parse.
TEST(Ip4EditTest, OnlyAsciiDigitsAreTaken)
{
    const QString arabicIndic = QString::fromUtf8("\u0661\u0669\u0662");  // 192
    const QString fullWidth = QString::fromUtf8("\uff11\uff10");         // 10
    // A locale whose number parsing takes its own digits.
    const QLocale before;
    // With this default locale, QLocale number parsing accepts the locale's own digits, so the
    // fields must refuse them by other means.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    struct Restore {
        QLocale locale;
        // Restores the previous default locale when the test leaves, so later tests are not
        // affected.
        ~Restore() { QLocale::setDefault(locale); }
    } restore{before};
    ShownEdit e("10.0.0.5", "8899");
    e.all[0]->clear();
    e.focus(0, 0);
    for (const QString& digits : {arabicIndic, fullWidth}) {
        for (const QChar c : digits) {
            // The characters are sent as key events with Key_unknown and the character as text,
            // the way an input method delivers them. type() cannot send them because it goes
            // through toLatin1.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
    }
    EXPECT_EQ(e.all[0]->text(), "");
    EXPECT_EQ(e.focusedField(), 0);
    e.type("192");
    EXPECT_EQ(e.edit.ip(), "192.0.0.5");
    // Set as text, each field refuses them and keeps what it holds.
    e.edit.setText(arabicIndic + ".168.1.10:8899");
    EXPECT_EQ(e.edit.text(), "192.168.1.10:8899");
    // The full-width fourth part and port are refused, so "10" and "8899" stay.
    e.edit.setIp("10.0.0." + fullWidth);
    e.edit.setPort(fullWidth);
    EXPECT_EQ(e.edit.text(), "10.0.0.10:8899");

    IpValidator v(0, 255);
    // The validator on its own rejects each string, including "1" followed by a single non-ASCII
    // digit.
    for (QString text : {arabicIndic, fullWidth, QString("1") + QChar(0x0662)}) {
        int pos = 0;
        EXPECT_EQ(v.validate(text, pos), QValidator::Invalid) << text.toStdString();
    }
}

TEST(IntValidatorTest, FixupClampsToTheRangeAndDropsLeadingZeros)
{
    IntValidator v(500, 9000);
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"12000", "9000"}, {"abc", "500"}, {"0800", "800"}, {"100", "500"}, {"", "500"}, {"9000", "9000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        QString text = c.in;
        v.fixup(text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(IntValidatorTest, EntryClampsWhenEditingEndsOnIntermediateText)
{
    QLineEdit entry;
    IntValidator v(0, 300);
    // 999 is above 300, so the validator marks it Intermediate and the text stands while typing.
    // On Return, QLineEdit calls fixup because the input is not acceptable, which clamps it to
    // 300.
    entry.setValidator(&v);
    entry.show();
    QApplication::setActiveWindow(&entry);
    entry.setFocus();
    QTest::keyClicks(&entry, "999");
    EXPECT_EQ(entry.text(), "999");  // intermediate text stands while typing
    QTest::keyClick(&entry, Qt::Key_Return);
    EXPECT_EQ(entry.text(), "300");
    EXPECT_EQ(v.clamped("999"), 300);
    // Text that is not a number clamps to the bottom, 0.
    EXPECT_EQ(v.clamped("x"), 0);
}

TEST(DblValidatorTest, ExactBoundsStayAcceptableAndFixupPutsTextBackOnThem)
{
    DblValidator v;
    v.setNotation(QDoubleValidator::StandardNotation);
    v.setRange(-1000, 1000, 1);
    // After setRange(-1000, 1000, 1), each bound is widened by 0.001, as the expected values show.
    EXPECT_DOUBLE_EQ(v.bottom(), -1000.001);
    EXPECT_DOUBLE_EQ(v.top(), 1000.001);
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"1500", "1000.0"}, {"-2000.55", "-1000.0"}, {"12.34", "12.3"}, {"1000.0", "1000.0"}, {"x", "0.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        QString text = c.in;
        v.fixup(text);
        EXPECT_EQ(text, c.out);
    }
    QString bound = "1000.0";
    int pos = 0;
    // The exact bound written with one decimal must validate as Acceptable, not only Intermediate.
    EXPECT_EQ(v.validate(bound, pos), QValidator::Acceptable);
}

}  // namespace
