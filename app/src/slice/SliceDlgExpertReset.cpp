// The expert dialog's reset buttons: one per single-valued setting, their
// references from the selected standard profile, and "Restore Defaults".
#include "slice/SliceDlgExpert.h"
#include "slice/SliceDlgExpertRows.h"

namespace {

struct ResetField {
    const char* key;
    const SliceProfile::Field* field;
    bool ratio;
};

// The settings with a reset button, in the order of every walk over them: page
// by page and row by row, so that "Top Solid Layers" is reset before "Vase Mode".
const std::vector<ResetField>& resetFields()
{
    static const std::vector<ResetField> fields = [] {
        std::vector<ResetField> list;
        for (const SliceCfgRow& row : sliceCfgRows())
            if (row.reset)
                list.push_back({row.key, SliceProfile::findField(QString::fromLatin1(row.key)),
                                row.unit == CfgUnit::Ratio});
        return list;
    }();
    return fields;
}

}  // namespace

void SliceDlgExpert::initializeResetBtnMap()
{
    for (const ResetField& reset : resetFields()) {
        QWidget* editor = entryWidget(reset.key);
        if (m_resetBtns.count(editor))
            continue;
        m_resetBtns[editor] = new SliceCfgResetBtn(editor);
        m_resetOrder.push_back(editor);
    }
}

SliceCfgResetBtn* SliceDlgExpert::resetBtn(QWidget* editor) const
{
    const auto found = m_resetBtns.find(editor);
    return found == m_resetBtns.end() ? nullptr : found->second;
}

void SliceDlgExpert::updateResetBtnsState(bool custom)
{
    // Without a standard profile in the list there is nothing to compare with.
    SliceProfile reference;
    std::vector<std::pair<const QString*, const SliceProfile*>> list;
    const int index = m_qualityCmb.currentIndex();
    if (!custom) {
        getCurrentDatNameProfiles(list);
        custom = index < 0 || index >= int(list.size());
    }
    for (QWidget* editor : m_resetOrder)
        m_resetBtns.at(editor)->setCustom(custom);
    if (custom)
        return;
    reference = *list[size_t(index)].second;
    swapMixedRelatedValue(reference);
    const std::vector<ResetField>& fields = resetFields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const SliceProfile::Field* field = fields[i].field;
        QVariant value;
        switch (field->kind) {
        case SliceProfile::Float: {
            const float v = reference.*(field->f);
            value = QVariant(fields[i].ratio ? v * 100.0f : v);
            break;
        }
        case SliceProfile::Bool: value = QVariant(reference.*(field->b)); break;
        case SliceProfile::Enum: value = QVariant(reference.*(field->e)); break;
        default: break;
        }
        m_resetBtns.at(m_resetOrder[i])->setVal(value);
    }
}

void SliceDlgExpert::onSetDefault()
{
    if (m_qualityCmb.currentIndex() < 0)
        return;
    for (QWidget* editor : m_resetOrder)
        m_resetBtns.at(editor)->doReset();
    const std::vector<SliceCfgRow>& rows = sliceCfgRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].wgt == CfgWgt::RangeList)
            static_cast<DuvirEangeCfgWgt*>(m_rowWidgets[i])->clear();
    m_layerLHeights.clear();
    m_layerPauses.clear();
}
