/*
 * Builds the extruder panel and turns its buttons into jog commands on the E axis of the current
 * connection. The constructor fills the speed and duration boxes, sets the texts, lays out three
 * rows and wires all three buttons to onRoll, which reads speed and duration at the moment of the
 * click. Font-size changes from the UI state manager resize the labels, and a language change runs
 * translate again.
 */
#include "printer/CtrlExtruderWgt.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/PrinterVerbs.h"
#include "kit/ComboBox.h"

CtrlExtruderWgt::CtrlExtruderWgt()
    : m_speedLbl(new QLabel)
    , m_speed(new QDoubleSpinBox)
    , m_durationLbl(new QLabel)
    , m_duration(new ComboBox)
    , m_controlLbl(new QLabel)
    , m_forward(new QPushButton)
    , m_reverse(new QPushButton)
    , m_stop(new QPushButton)
{
    // Motor speed is in revolutions per minute, from 2 to 10 and starting at 5; onRoll multiplies
    // it by feedPerRevolution to get the feed rate.
    m_speed->setRange(2, 10);
    m_speed->setValue(5);
    // Each duration's datum is in minutes, so minutes times feed (mm per minute) gives
    // millimetres; 5s is stored as 5/60, about 0.0833 minutes.
    const struct {
        const char* text;
        float minutes;
    } durations[] = {{"1s", 1.0f / 60}, {"2s", 2.0f / 60}, {"5s", 5.0f / 60}, {"10s", 10.0f / 60},
                     {"30s", 0.5f},     {"60s", 1.0f},     {"300s", 5.0f}};
    for (const auto& d : durations)
        m_duration->addItem(QString::fromLatin1(d.text), d.minutes);
    // Index 2 selects 5s as the default duration.
    m_duration->setCurrentIndex(2);
    // This runs after the entries are added, so the box sizes itself to their text.
    adjustCmb();
    translate();
    setupLayout();
    connectEvent();
    // The current font size is applied once here, because the connection made in connectEvent only
    // covers later changes.
    onFontSizeChanged(Singleton<UiStateMgr>::instance()->fontSize());
}

void CtrlExtruderWgt::translate()
{
    m_speedLbl->setText(TextMgr::text(Tx449_MotorSpeedRPM));
    m_durationLbl->setText(TextMgr::text(Tx450_ExtrudeDuration));
    m_controlLbl->setText(TextMgr::text(Tx451_MotorControls));
    m_forward->setText(TextMgr::text(Tx128_Forward));
    m_reverse->setText(TextMgr::text(Tx129_Reverse));
    m_stop->setText(TextMgr::text(Tx116_Stop));
}

void CtrlExtruderWgt::setupLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(m_speedLbl);
    speedRow->addWidget(m_speed);
    layout->addLayout(speedRow);
    auto* durationRow = new QHBoxLayout;
    durationRow->addWidget(m_durationLbl);
    durationRow->addWidget(m_duration);
    layout->addLayout(durationRow);
    auto* controlRow = new QHBoxLayout;
    controlRow->addWidget(m_controlLbl);
    controlRow->addWidget(m_forward);
    controlRow->addWidget(m_reverse);
    controlRow->addWidget(m_stop);
    layout->addLayout(controlRow);
}

void CtrlExtruderWgt::connectEvent()
{
    // All three buttons share onRoll, which tells them apart by sender().
    for (QPushButton* b : {m_forward, m_reverse, m_stop})
        connect(b, &QPushButton::clicked, this, &CtrlExtruderWgt::onRoll);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            [this](int size, int*, QObject*) { onFontSizeChanged(size); });
}

void CtrlExtruderWgt::adjustCmb()
{
    m_duration->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_duration->adjustSize();
}

void CtrlExtruderWgt::onRoll()
{
    // Any sender other than Forward or Reverse, including a null sender from a direct call, falls
    // into the stop branch.
    QObject* button = sender();
    // The connection id is read fresh on each click, so the command goes to whichever printer is
    // current at that moment.
    const int id = Singleton<MultiComMgr>::instance()->getCurrentConnection();
    if (button == m_forward || button == m_reverse) {
        const double speed = m_speed->value();
        const float minutes = m_duration->currentData().toFloat();
        // Example: speed 5 gives a feed of 5 × 34.55749 ≈ 172.79 mm/min; with 5s (0.0833 min),
        // Forward moves about 14.40 mm and Reverse about −14.40 mm at the same feed.
        const float feed = float(speed * feedPerRevolution);
        const float distance = button == m_forward ? minutes * feed : -minutes * feed;
        printer::jog(id, printer::Axis::E, distance, feed);
    } else {
        printer::stopJog(id);
    }
}

void CtrlExtruderWgt::onFontSizeChanged(int size)
{
    // Font size 0 gives a label width of 160, size 1 gives 240, and any other size gives 320.
    const int width = size == 0 ? 160 : size == 1 ? 240 : 320;
    for (QLabel* label : {m_speedLbl, m_durationLbl, m_controlLbl})
        label->setFixedWidth(width);
}

void CtrlExtruderWgt::changeEvent(QEvent* event)
{
    // On a language change the texts are read again before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}
