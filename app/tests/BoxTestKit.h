#ifndef APP_TESTS_BOXTESTKIT_H
#define APP_TESTS_BOXTESTKIT_H

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "AppTestEnv.h"

// Types a name into the next file dialog and accepts it (an empty name cancels).
inline void answerFileDialog(QWidget* w, const QString& name)
{
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    if (name.isEmpty()) {
        dlg->reject();
        return;
    }
    dlg->findChild<QLineEdit*>("fileNameEdit")->setText(name);
    QMetaObject::invokeMethod(dlg, "accept");
}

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

// Answers every message box shown while it lives: the first rule whose text
// is part of the box's text names the button pressed; a box no rule knows is
// closed. Each box is recorded as "<title>|<text>".
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(std::initializer_list<std::pair<QString, QString>> rules) : m_rules(rules)
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() { poll(); });
        m_timer.start(10);
    }
    QStringList boxes;

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_last)
            return;  // none, or one that refused to close
        m_last = box;
        boxes << box->windowTitle() + "|" + box->text();
        for (const auto& rule : m_rules) {
            if (!box->text().contains(rule.first))
                continue;
            for (QAbstractButton* b : box->buttons()) {
                if (b->text().remove('&') == rule.second) {
                    b->click();
                    return;
                }
            }
        }
        box->close();
    }
    std::vector<std::pair<QString, QString>> m_rules;
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
};

#endif
