#ifndef APP_TESTS_MODALSTEPS_H
#define APP_TESTS_MODALSTEPS_H

// Answers a run of modal windows as a user would: each step waits for the
// active modal widget that it matches, acts on it once and hands over to the
// next step. The script polls the event loop of whatever exec() runs.

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// The first button of a message box whose text is the given one.
inline QAbstractButton* boxButton(QWidget* w, const QString& text)
{
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box)
        return nullptr;
    for (QAbstractButton* b : box->buttons())
        if (b->text().remove('&') == text)
            return b;
    return nullptr;
}

class ModalSteps {
public:
    using Match = std::function<bool(QWidget*)>;
    using Act = std::function<void(QWidget*)>;

    explicit ModalSteps(int timeoutMs = 20000) : m_timeoutMs(timeoutMs)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { poll(); });
    }

    ModalSteps& then(Match match, Act act)
    {
        m_steps.push_back({std::move(match), std::move(act)});
        return *this;
    }
    // A step for the next modal widget of type T.
    template <typename T>
    ModalSteps& thenOf(std::function<void(T*)> act)
    {
        return then([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                    [act](QWidget* w) { act(qobject_cast<T*>(w)); });
    }
    // A message box: its text is recorded and the button of that text pressed.
    ModalSteps& thenBox(const QString& button)
    {
        return thenOf<QMessageBox>([this, button](QMessageBox* box) {
            m_boxTexts << box->text();
            m_boxTitles << box->windowTitle();
            if (QAbstractButton* b = boxButton(box, button))
                b->click();
            else
                box->close();
        });
    }
    void start()
    {
        m_deadline = QDeadlineTimer(m_timeoutMs);
        m_timer.start(10);
    }

    bool finished() const { return m_next >= m_steps.size(); }
    const QStringList& boxTexts() const { return m_boxTexts; }
    const QStringList& boxTitles() const { return m_boxTitles; }

private:
    struct Step {
        Match match;
        Act act;
    };
    void poll()
    {
        if (finished()) {
            m_timer.stop();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (m_deadline.hasExpired()) {
            // A window the script does not expect (or one that never came): closed, so
            // that the exec() under test returns and the test fails on what it checks
            // instead of hanging until the run's time-out.
            m_timer.stop();
            if (modal)
                modal->close();
            return;
        }
        if (!modal || !modal->isVisible() || (m_last && modal == m_last) || !m_steps[m_next].match(modal))
            return;
        m_last = modal;
        const Step step = m_steps[m_next++];
        // Acted on from a fresh event: an act that opens another modal window
        // must not run inside this timer's own call, which Qt does not enter
        // again while it runs (the next step would never be polled).
        QPointer<QWidget> target = modal;
        QTimer::singleShot(0, modal, [step, target]() {
            if (target)
                step.act(target);
        });
    }

    QTimer m_timer;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_timeoutMs;
    QDeadlineTimer m_deadline;
    QPointer<QWidget> m_last;  // acted on already (null once it is gone)
    QStringList m_boxTexts;
    QStringList m_boxTitles;
};

#endif
