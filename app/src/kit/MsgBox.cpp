#include "kit/MsgBox.h"

#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

namespace {

int runBox(QWidget* parent, QMessageBox::Icon icon, const char* image, const QString& title,
           const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::NoButton,
           const QStringList& actions = {}, QPointer<QMessageBox>* shown = nullptr)
{
    QMessageBox box(parent);
    if (shown)
        *shown = &box;
    box.setIcon(icon);
    box.setIconPixmap(QPixmap(image));
    box.setWindowTitle(title);
    // Messages carry file names and what printers and servers said: text,
    // never markup that could load a picture.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (buttons != QMessageBox::NoButton)
        box.setStandardButtons(buttons);
    for (const QString& action : actions)
        box.addButton(action, QMessageBox::ActionRole);
    return box.exec();
}

}  // namespace

int MsgBox::critical(QWidget* parent, const QString& title, const QString& text)
{
    return runBox(parent, QMessageBox::Critical, ":/msg-critical", title, text);
}

int MsgBox::critical(QWidget* parent, const QString& title, const QString& text, QPointer<QMessageBox>& shown)
{
    return runBox(parent, QMessageBox::Critical, ":/msg-critical", title, text, QMessageBox::NoButton, {}, &shown);
}

int MsgBox::information(QWidget* parent, const QString& title, const QString& text)
{
    return runBox(parent, QMessageBox::Information, ":/msg-info", title, text);
}

int MsgBox::warning(QWidget* parent, const QString& title, const QString& text)
{
    return runBox(parent, QMessageBox::Warning, ":/msg-warning", title, text);
}

int MsgBox::question(QWidget* parent, const QString& title, const QString& text)
{
    return runBox(parent, QMessageBox::Question, ":/msg-question", title, text,
                  QMessageBox::Yes | QMessageBox::No);
}

int MsgBox::question(QWidget* parent, const QString& title, const QString& text,
                     const QString& button1, const QString& button2, const QString& button3)
{
    // Action buttons only: the box finds no escape button, so Escape and the
    // close button are ignored and its result is a button index.
    return runBox(parent, QMessageBox::Question, ":/msg-question", title, text,
                  QMessageBox::NoButton, {button1, button2, button3});
}
