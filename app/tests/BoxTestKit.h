#ifndef APP_TESTS_BOXTESTKIT_H
#define APP_TESTS_BOXTESTKIT_H

#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <memory>

#include "AppTestEnv.h"

// What a user saw of the message boxes answered so far: "<title>|<text>".
struct BoxLog {
    QStringList boxes;
};

// Answers the next modal message box by pressing the button with the given
// text (mnemonic marks ignored), recording its title and text; with then, runs
// then() first (while the box is open).
inline void answerBox(const std::shared_ptr<BoxLog>& log, const QString& button,
                      std::function<void()> then = {}, int timeoutMs = 10000)
{
    whenModal(
        [log, button, then](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                log->boxes << "not a message box: " + w->windowTitle();
                w->close();
                return;
            }
            log->boxes << box->windowTitle() + "|" + box->text();
            if (then)
                then();
            for (QAbstractButton* b : box->buttons()) {
                if (b->text().remove('&') == button) {
                    b->click();
                    return;
                }
            }
            log->boxes << "no button " + button;
            box->close();
        },
        timeoutMs);
}

#endif
