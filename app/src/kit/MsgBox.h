#ifndef APP_MSGBOX_H
#define APP_MSGBOX_H

#include <QPointer>
#include <QString>

class QMessageBox;
class QWidget;

// The application's modal message boxes; each returns the value of its exec().
class MsgBox {
public:
    // One automatic OK button; QMessageBox::Ok.
    static int critical(QWidget* parent, const QString& title, const QString& text);
    // The same box, reachable through shown while it is open (its text may
    // grow meanwhile); shown is null again once it has closed.
    static int critical(QWidget* parent, const QString& title, const QString& text, QPointer<QMessageBox>& shown);
    static int information(QWidget* parent, const QString& title, const QString& text);
    static int warning(QWidget* parent, const QString& title, const QString& text);
    // Yes and No; Escape counts as No.
    static int question(QWidget* parent, const QString& title, const QString& text);
    // Three buttons of the given texts; the index (0 to 2) of the one pressed.
    // Neither Escape nor the close button ends this box.
    static int question(QWidget* parent, const QString& title, const QString& text,
                        const QString& button1, const QString& button2, const QString& button3);
};

#endif
