/*
 * Keeps a reset button in step with one setting editor. Any change of the editor's value, the
 * reference, the custom flag or the valid flag reruns updateVisible(). It picks the comparison for
 * the editor's type and shows the button only for a non-custom, valid setting whose value differs.
 * A click writes the reference back, and the editor's change signal then checks the visibility
 * again.
 */
#include "slice/SliceCfgResetBtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>

#include <algorithm>
#include <cmath>

bool resetValuesDiffer(float value, float reference)
{
    // With the scaled difference, 0.2 against 0.2000001 gives about 0.01 ≤ 0.2 and counts as
    // equal. Any nonzero value against 0 differs, and a NaN differs because the negated comparison
    // is then true.
    const float diff = std::fabs(value - reference) * 100000.0f;
    return !(diff <= std::min(std::fabs(value), std::fabs(reference)));
}

SliceCfgResetBtn::SliceCfgResetBtn(QWidget* editor) : QPushButton(nullptr), m_editor(editor)
{
    initialize();
    connectEvent();
}

void SliceCfgResetBtn::initialize()
{
    setStyleSheet(QStringLiteral(
        "QPushButton {border: none; background-color: transparent; background-image: url(:/slice-reset);}"
        "QPushButton:hover {background-image: url(:/slice-resetHover);}"
        "QPushButton:pressed {background-image: url(:/slice-resetPress);}"));
    setFixedSize(32, 32);
    hide();
}

void SliceCfgResetBtn::connectEvent()
{
    connect(this, &QPushButton::clicked, this, &SliceCfgResetBtn::doReset);
    // An editor of any other type gets no connection, so its button changes only through the
    // setters.
    if (auto* box = qobject_cast<QCheckBox*>(m_editor))
        connect(box, &QCheckBox::toggled, this, [this](bool) { updateVisible(); });
    else if (auto* list = qobject_cast<QComboBox*>(m_editor))
        connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) { updateVisible(); });
    else if (auto* spin = qobject_cast<QDoubleSpinBox*>(m_editor))
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this](double) { updateVisible(); });
}

void SliceCfgResetBtn::doReset()
{
    // A null reference, as before any setVal(), leaves the editor unchanged.
    if (m_val.isNull())
        return;
    // In a combo box the value is matched exactly in the user-role data; with no match findData()
    // gives -1, and the box is left with no current item.
    if (auto* box = qobject_cast<QCheckBox*>(m_editor))
        box->setChecked(m_val.toBool());
    else if (auto* list = qobject_cast<QComboBox*>(m_editor))
        list->setCurrentIndex(list->findData(m_val, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    else if (auto* spin = qobject_cast<QDoubleSpinBox*>(m_editor))
        spin->setValue(double(m_val.toFloat()));
}

void SliceCfgResetBtn::setVal(const QVariant& value)
{
    m_val = value;
    updateVisible();
}

void SliceCfgResetBtn::setCustom(bool custom)
{
    m_custom = custom;
    updateVisible();
}

void SliceCfgResetBtn::setValid(bool valid)
{
    m_valid = valid;
    updateVisible();
}

void SliceCfgResetBtn::updateVisible()
{
    if (auto* box = qobject_cast<QCheckBox*>(m_editor))
        updateVisible(box);
    else if (auto* list = qobject_cast<QComboBox*>(m_editor))
        updateVisible(list);
    else if (auto* spin = qobject_cast<QDoubleSpinBox*>(m_editor))
        updateVisible(spin);
}

void SliceCfgResetBtn::showIfDiffers(bool differs)
{
    setVisible(!m_custom && m_valid && differs);
}

void SliceCfgResetBtn::updateVisible(QCheckBox* box)
{
    showIfDiffers(box->isChecked() != m_val.toBool());
}

void SliceCfgResetBtn::updateVisible(QComboBox* box)
{
    showIfDiffers(box->currentData(Qt::UserRole) != m_val);
}

void SliceCfgResetBtn::updateVisible(QDoubleSpinBox* box)
{
    showIfDiffers(resetValuesDiffer(float(box->value()), m_val.toFloat()));
}
