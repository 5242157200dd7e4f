/*
 * Builds one heater row of the control panel and keeps it in step with the current printer's
 * cached record in the registry. A change of printer seeds the target field, and temperature
 * updates refresh the read-only current field. Info updates retitle the first extruder or show and
 * hide the left extruder and platform rows. Apply sends the typed target to the current
 * connection, clamped to the row's range.
 */
#include "printer/CtrlTempWgt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "back/base/TextMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/printer/MultiComMgr.h"
#include "back/printer/PrinterVerbs.h"
#include "back/profile/DataMgr.h"
#include "kit/IntValidator.h"

CtrlTempWgt::CtrlTempWgt(CtrlType type, const QColor& color)
    : m_type(type)
    , m_color(color)
    , m_outline(new QWidget)
    , m_targetLbl(new QLabel)
    , m_targetEdt(new QLineEdit)
    , m_applyBtn(new QPushButton)
    , m_filled(new QWidget)
    , m_currentLbl(new QLabel)
    , m_currentEdt(new QLineEdit)
    , m_validator(new IntValidator(this))
{
    // The colour goes into the style sheets as "r,g,b": a 1px outline swatch and a filled swatch
    // at half opacity. WA_StyledBackground lets these plain QWidgets paint their style-sheet
    // background and border.
    const QString rgb = QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue());
    m_outline->setStyleSheet(QStringLiteral("border-style:solid;border-width:1px;border-color:rgb(%1)").arg(rgb));
    m_filled->setStyleSheet(QStringLiteral("background-color:rgba(%1,50%)").arg(rgb));
    m_outline->setAttribute(Qt::WA_StyledBackground);
    m_filled->setAttribute(Qt::WA_StyledBackground);
    m_currentEdt->setEnabled(false);
    initialize();
    translate();
    setupLayout();
    connectEvent();
    // Widths start from the current font size; later changes arrive through the fontSizeChanged
    // connection.
    onFontSizeChanged(Singleton<UiStateMgr>::instance()->fontSize());
}

void CtrlTempWgt::initialize()
{
    m_applyBtn->setStyleSheet(QStringLiteral("padding: 0px;"));
    // The platform row accepts 0 to 150 and the extruder rows 0 to 300.
    m_validator->setRange(0, m_type == Platform ? 150 : 300);
    m_targetEdt->setValidator(m_validator);
}

void CtrlTempWgt::translate()
{
    switch (m_type) {
    case FirstExtruder: {
        MultiComMgr* registry = Singleton<MultiComMgr>::instance();
        // With no current connection (-1) the first extruder keeps the single-extruder texts; with
        // two tools it is titled as the right one.
        const bool two = registry->getCurrentConnection() != -1 && registry->datCurrent().info.toolCount == 2;
        m_targetLbl->setText(TextMgr::text(two ? Tx456_RightTarget : Tx454_ExtruderTarget));
        m_currentLbl->setText(TextMgr::text(two ? Tx455_RightCurrent : Tx453_ExtruderCurrent));
        break;
    }
    case LeftExtruder:
        m_targetLbl->setText(TextMgr::text(Tx458_LeftTarget));
        m_currentLbl->setText(TextMgr::text(Tx457_LeftCurrent));
        break;
    case Platform:
        m_targetLbl->setText(TextMgr::text(Tx460_PlatformTarget));
        m_currentLbl->setText(TextMgr::text(Tx459_PlatformCurrent));
        break;
    }
    m_applyBtn->setText(TextMgr::text(Tx130_Apply));
}

void CtrlTempWgt::setupLayout()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Seven widgets in one line: outline swatch, target label, target field and Apply, then filled
    // swatch, current label and current field. Adding them to the layout makes this row their
    // parent.
    for (QWidget* w : {m_outline, static_cast<QWidget*>(m_targetLbl), static_cast<QWidget*>(m_targetEdt),
                       static_cast<QWidget*>(m_applyBtn), m_filled, static_cast<QWidget*>(m_currentLbl),
                       static_cast<QWidget*>(m_currentEdt)})
        layout->addWidget(w);
}

void CtrlTempWgt::connectEvent()
{
    connect(m_applyBtn, &QPushButton::clicked, this, &CtrlTempWgt::onSetTemp);
    MultiComMgr* registry = Singleton<MultiComMgr>::instance();
    connect(registry, &MultiComMgr::currentConnectionChanged, this, &CtrlTempWgt::currentConnectionChanged);
    connect(registry, &MultiComMgr::datInfoUpdatedCurrent, this, &CtrlTempWgt::onComInfoUpdated);
    connect(registry, &MultiComMgr::datTempUpdatedCurrent, this, &CtrlTempWgt::onComTempUpdated);
    connect(Singleton<UiStateMgr>::instance(), &UiStateMgr::fontSizeChanged, this,
            [this](int size, int*, QObject*) { onFontSizeChanged(size); });
}

void CtrlTempWgt::onSetTemp()
{
    // Text the validator lets stand while typing ("999") is not yet fixed
    // up when Apply is pressed: the row's range holds for what is sent.
    const int temperature = m_validator->clamped(m_targetEdt->text());
    // Heater(m_type) converts the row type by its number, so CtrlType's 0, 1 and 2 have to match
    // the printer's heater values.
    printer::setTemperature(Singleton<MultiComMgr>::instance()->getCurrentConnection(), printer::Heater(m_type),
                            float(temperature));
}

void CtrlTempWgt::currentConnectionChanged(int id)
{
    // With no printer the field keeps its text. Otherwise it is overwritten with the new printer's
    // cached target, discarding anything typed.
    if (id == -1)
        return;
    const ComTemp& temp = Singleton<MultiComMgr>::instance()->datCurrent().temp;
    const int target = m_type == FirstExtruder ? temp.nozzle0Target
                     : m_type == LeftExtruder  ? temp.nozzle1Target
                                               : temp.bedTarget;
    m_targetEdt->setText(QString::number(target));
}

void CtrlTempWgt::onComInfoUpdated()
{
    const ComInfo& info = Singleton<MultiComMgr>::instance()->datCurrent().info;
    switch (m_type) {
    case FirstExtruder:
        translate();
        break;
    case LeftExtruder:
        // The left row exists only for two-tool printers; the first extruder row always stays and
        // is only retitled.
        setVisible(info.toolCount == 2);
        break;
    case Platform: {
        // A printer type the machine table lacks has no platform row.
        const DatMachine* machine = DataMgr::findMachine(info.machineId);
        setVisible(machine && machine->heatedPlatform);
        break;
    }
    }
}

void CtrlTempWgt::onComTempUpdated()
{
    const ComTemp& temp = Singleton<MultiComMgr>::instance()->datCurrent().temp;
    const int current = m_type == FirstExtruder ? temp.nozzle0 : m_type == LeftExtruder ? temp.nozzle1 : temp.bed;
    m_currentEdt->setText(QString::number(current));
}

void CtrlTempWgt::onFontSizeChanged(int size)
{
    // Size 0 is the base, 1 is 1.5 times as wide and any other value twice as wide, e.g. labels of
    // 110, 165 or 220 pixels and swatches of 10, 15 or 20.
    const int label = size == 0 ? 110 : size == 1 ? 165 : 220;
    const int swatch = size == 0 ? 10 : size == 1 ? 15 : 20;
    const int edit = size == 0 ? 40 : size == 1 ? 60 : 80;
    const int apply = size == 0 ? 64 : size == 1 ? 96 : 128;
    m_targetLbl->setFixedWidth(label);
    m_currentLbl->setFixedWidth(label);
    m_outline->setFixedSize(swatch, swatch);
    m_filled->setFixedSize(swatch, swatch);
    m_targetEdt->setFixedWidth(edit);
    m_currentEdt->setFixedWidth(edit);
    m_applyBtn->setFixedWidth(apply);
}

void CtrlTempWgt::changeEvent(QEvent* event)
{
    // A language change redoes the titles, including the first extruder's tool-count choice.
    if (event->type() == QEvent::LanguageChange)
        translate();
    QWidget::changeEvent(event);
}
