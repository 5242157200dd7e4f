// The expert dialog's profile side: the profile list, profiles into and out of
// the widgets, the stored edits and choice, and the user's own profiles.
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QSet>

#include <algorithm>
#include <exception>

#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/core/ConfigMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/CustomProfileMgr.h"
#include "back/profile/DataMgr.h"
#include "back/profile/SliceProfileLoader.h"
#include "back/profile/SliceProfileLoaderOld.h"
#include "kit/FileSaveDlg.h"
#include "kit/MsgBox.h"
#include "kit/WidgetUtils.h"
#include "slice/SliceDlgExpert.h"
#include "slice/SliceDlgExpertRows.h"

namespace {

using Field = SliceProfile::Field;

// The 155 edited fields in the order they are written into the widgets:
// record order, but the retraction values and the cooling fans extruder by
// extruder, and the support path angle after the support's top layers.
const std::vector<const Field*>& loadOrder()
{
    // Built once, on the first call, from the record's field table. Keys that start with "voltage"
    // are left out, so loadProfile never writes those fields and getSliceProfile never reads them.
    static const std::vector<const Field*> order = [] {
        std::vector<QString> keys;
        for (const Field& field : SliceProfile::fields())
            if (!QString::fromLatin1(field.key).startsWith("voltage"))
                keys.push_back(QString::fromLatin1(field.key));
        // regroup moves a group to where its first key stood. It notes that index, drops every
        // member of the group from the list, then inserts the whole group there in the order
        // given. Example: for a, L0, b, L1 and the group L0, L1, the index is 1, removal leaves a,
        // b, and the insert gives a, L0, L1, b.
        const auto regroup = [&keys](const std::vector<QString>& group) {
            auto first = std::find(keys.begin(), keys.end(), group.front());
            const auto at = first - keys.begin();
            keys.erase(std::remove_if(keys.begin(), keys.end(),
                                      [&group](const QString& k) {
                                          return std::find(group.begin(), group.end(), k) != group.end();
                                      }),
                       keys.end());
            // The index is clamped to the shortened list, so the insert stays in range when
            // members before the first key were dropped. If the first key is missing, find yields
            // the end and the group is appended.
            keys.insert(keys.begin() + std::min<std::ptrdiff_t>(at, std::ptrdiff_t(keys.size())), group.begin(),
                        group.end());
        };
        // All four retraction values of extruder 0 come first, then those of extruder 1, whatever
        // their record order.
        regroup({"retractLen0", "retractInSpeed0", "retractOutSpeed0", "retractOverExtrudeLen0", "retractLen1",
                 "retractInSpeed1", "retractOutSpeed1", "retractOverExtrudeLen1"});
        // The fan settings are regrouped the same way, extruder 0 before extruder 1.
        regroup({"fanMode0", "fanSpeed0", "fanLayerSpeedsEnable0", "fanLayerSpeeds0", "fanMode1", "fanSpeed1",
                 "fanLayerSpeedsEnable1", "fanLayerSpeeds1"});
        // Both supportLinePathAngle and supportLineTopSolidCnt must be in the table, because the
        // found iterators are used without a check.
        keys.erase(std::find(keys.begin(), keys.end(), QString("supportLinePathAngle")));
        keys.insert(std::find(keys.begin(), keys.end(), QString("supportLineTopSolidCnt")) + 1,
                    QString("supportLinePathAngle"));
        // Each key is mapped back to its field. This vector's order is the write order in
        // loadProfile and the read order in getSliceProfile.
        std::vector<const Field*> fields;
        for (const QString& key : keys)
            fields.push_back(SliceProfile::findField(key));
        return fields;
    }();
    return order;
}

// The keys shown in percent of a stored fraction.
bool isRatio(const char* key)
{
    // Built once from the settings rows whose unit is CfgUnit::Ratio. loadProfile and
    // updateResetBtnsState multiply these values by 100 and getSliceProfile divides them, so a
    // stored 0.25 shows as 25.
    static const QSet<QString> ratios = [] {
        QSet<QString> set;
        for (const SliceCfgRow& row : sliceCfgRows())
            if (row.unit == CfgUnit::Ratio)
                set.insert(QString::fromLatin1(row.key));
        return set;
    }();
    return ratios.contains(QString::fromLatin1(key));
}

}  // namespace

// Rebuilds the profile list for the current machine, nozzle and materials. Each item's data is the
// raw name, which loadConfig, onSaveAsNew and onImport select by. The shown text is translated
// only for standard profiles, not for the user's own (first material -2).
void SliceDlgExpert::updateQualityCmb()
{
    std::vector<std::pair<const QString*, const SliceProfile*>> list;
    getCurrentDatNameProfiles(list);
    const bool custom = currentMaterial(0) == -2;
    {
        // The blocker keeps clear and addItem from emitting a change for every step.
        // onQualityChanged then runs once, on the final selection.
        const QSignalBlocker block(&m_qualityCmb);
        m_qualityCmb.clear();
        for (const auto& entry : list)
            m_qualityCmb.addItem(custom ? *entry.first : translateDataName("quality", *entry.first), *entry.first);
    }
    onQualityChanged();
}

void SliceDlgExpert::onQualityChanged()
{
    const int index = m_qualityCmb.currentIndex();
    // The reset buttons are set to custom, so none compares against a standard value.
    if (index < 0) {
        // No profile for this choice: the widgets keep their values.
        updateResetBtnsState(true);
        updateProfileBtns();
        return;
    }
    // Machine, nozzle, both materials, both diameters and the name together pick the stored copy.
    const int machineId = uiState()->machineId();
    const float nozzle = uiState()->nozzleSize();
    const int materials[2] = {currentMaterial(0), currentMaterial(1)};
    const float diameters[2] = {currentDiameter(0), currentDiameter(1)};
    const QString name = currentQualityName();
    SliceProfile copy;
    try {
        // There are three stores. The user's own profiles are used when the first material is -2.
        // The two-material store is used when the machine has two extruders and the sides differ
        // in material or diameter. Otherwise the single-material store is used. saveProfile uses
        // the same test, so a save and the next load meet the same store.
        if (materials[0] == -2)
            copy = CustomProfileMgr::profileMap(machineId, nozzle).at(name);
        else if (uiState()->machine()->dualExtruder &&
                 (materials[0] != materials[1] || diameters[0] != diameters[1]))
            copy = ConfigMgr::cfgSliceExpertProfile2(machineId, nozzle, materials, diameters, name);
        else
            copy = ConfigMgr::cfgSliceExpertProfile(machineId, nozzle, materials[0], diameters[0], name);
    } catch (const std::exception&) {
        // The store holds no copy for this choice: show the standard profile.
        std::vector<std::pair<const QString*, const SliceProfile*>> list;
        getCurrentDatNameProfiles(list);
        // An index past the list returns without loading, leaving the widgets and buttons as they
        // were.
        if (index >= int(list.size()))
            return;
        copy = *list[size_t(index)].second;
    }
    // Applied to the copy from either source before loading. onSave applies it again before
    // storing, so the widgets and the stored record differ by exactly this call.
    swapMixedRelatedValue(copy);
    loadProfile(copy);
    // A custom profile has no standard reference. updateResetBtnsState also falls back to custom
    // when the list has no entry at this index.
    updateResetBtnsState(materials[0] == -2);
    updateProfileBtns();
}

void SliceDlgExpert::loadProfile(const SliceProfile& profile)
{
    // The record's top solid layer count is also kept in m_topSolidCnt.
    m_topSolidCnt = profile.fillTopSolidCnt;
    // Each field is written through its member pointer according to its kind. The static casts
    // rely on the rows table giving every Float key a spin box and every Enum key a combo box.
    for (const Field* field : loadOrder()) {
        QWidget* widget = entryWidget(field->key);
        switch (field->kind) {
        case SliceProfile::Float: {
            const float value = profile.*(field->f);
            // Example: a ratio field holding 0.5 shows as 50; other floats show as stored.
            static_cast<QDoubleSpinBox*>(widget)->setValue(double(isRatio(field->key) ? value * 100.0f : value));
            break;
        }
        // A Bool field is edited either by a check box or by a combo box whose item data are
        // bools; qobject_cast tells them apart.
        case SliceProfile::Bool:
            if (auto* box = qobject_cast<QCheckBox*>(widget))
                box->setChecked(profile.*(field->b));
            else
                WidgetUtils::setCmbCurrentData(*static_cast<QComboBox*>(widget), QVariant(profile.*(field->b)));
            break;
        case SliceProfile::Enum:
            WidgetUtils::setCmbCurrentData(*static_cast<QComboBox*>(widget), QVariant(profile.*(field->e)));
            break;
        // Every RangeList key has its own editor, while PairList and LayerList fields always go to
        // the single layer-height and layer-pause widgets.
        case SliceProfile::RangeList: static_cast<DuvirEangeCfgWgt*>(widget)->setCfg(profile.*(field->r)); break;
        case SliceProfile::PairList: m_layerLHeights.setCfg(profile.*(field->p)); break;
        case SliceProfile::LayerList: m_layerPauses.setCfg(profile.*(field->l)); break;
        }
    }
}

// Starts from the selected standard entry, so fields without a widget, such as the voltage keys,
// keep standard values. Every field in loadOrder is then overwritten from the widgets.
void SliceDlgExpert::getSliceProfile(SliceProfile& profile)
{
    std::vector<std::pair<const QString*, const SliceProfile*>> list;
    getCurrentDatNameProfiles(list);
    const int index = m_qualityCmb.currentIndex();
    // Without an entry the record keeps what it holds beside the widget values.
    if (index >= 0 && index < int(list.size())) {
        profile = *list[size_t(index)].second;
        swapMixedRelatedValue(profile);
    }
    for (const Field* field : loadOrder()) {
        QWidget* widget = entryWidget(field->key);
        switch (field->kind) {
        case SliceProfile::Float: {
            const double value = static_cast<QDoubleSpinBox*>(widget)->value();
            // Example: a ratio spin box showing 25 stores 0.25. The value is narrowed to float.
            profile.*(field->f) = float(isRatio(field->key) ? value / 100.0 : value);
            break;
        }
        case SliceProfile::Bool:
            if (auto* box = qobject_cast<QCheckBox*>(widget))
                profile.*(field->b) = box->isChecked();
            else
                profile.*(field->b) = static_cast<QComboBox*>(widget)->currentData(Qt::UserRole).toBool();
            break;
        case SliceProfile::Enum:
            profile.*(field->e) = static_cast<QComboBox*>(widget)->currentData(Qt::UserRole).toInt();
            break;
        case SliceProfile::RangeList: static_cast<DuvirEangeCfgWgt*>(widget)->getCfg(profile.*(field->r)); break;
        case SliceProfile::PairList: m_layerLHeights.getCfg(profile.*(field->p)); break;
        case SliceProfile::LayerList: m_layerPauses.getCfg(profile.*(field->l)); break;
        }
    }
}

// Picks the store by the same test as onQualityChanged. For the user's own profiles, operator[]
// adds or replaces the entry before CustomProfileMgr writes it. The ConfigMgr accessors return a
// reference that is assigned and then synced, and any exception they throw reaches onSave.
void SliceDlgExpert::saveProfile(const SliceProfile& profile)
{
    const int machineId = uiState()->machineId();
    const float nozzle = uiState()->nozzleSize();
    const int materials[2] = {currentMaterial(0), currentMaterial(1)};
    const float diameters[2] = {currentDiameter(0), currentDiameter(1)};
    const QString name = currentQualityName();
    if (materials[0] == -2) {
        CustomProfileMgr::profileMap(machineId, nozzle)[name] = profile;
        CustomProfileMgr::saveProfile(machineId, nozzle, diameters, name);
    } else if (uiState()->machine()->dualExtruder &&
               (materials[0] != materials[1] || diameters[0] != diameters[1])) {
        ConfigMgr::cfgSliceExpertProfile2(machineId, nozzle, materials, diameters, name) = profile;
        ConfigMgr::syncSliceExpertProfile2(machineId, nozzle, materials, diameters, name);
    } else {
        ConfigMgr::cfgSliceExpertProfile(machineId, nozzle, materials[0], diameters[0], name) = profile;
        ConfigMgr::syncSliceExpertProfile(machineId, nozzle, materials[0], diameters[0], name);
    }
}

void SliceDlgExpert::onSave()
{
    // With no profile chosen there is nothing to save.
    if (m_qualityCmb.currentIndex() < 0)
        return;
    SliceProfile profile;
    getSliceProfile(profile);
    // Same call as before loading, so the record goes back to its stored form.
    swapMixedRelatedValue(profile);
    try {
        saveProfile(profile);
    } catch (const std::exception&) {
        // No stored copy for this choice: nothing was saved, the button stays on.
        return;
    }
    // The choice is stored, and the button turned off, only after the profile itself was saved.
    saveConfig();
    m_saveBtn.setEnabled(false);
}

void SliceDlgExpert::saveConfig()
{
    const int machineId = uiState()->machineId();
    const float nozzle = uiState()->nozzleSize();
    // The choice is kept per machine and nozzle, the same record loadConfig reads.
    CfgSliceExpert& cfg = ConfigMgr::cfgSliceExpert(machineId, nozzle);
    cfg.material0 = currentMaterial(0);
    cfg.material1 = currentMaterial(1);
    cfg.filamentSize0 = currentDiameter(0);
    cfg.filamentSize1 = currentDiameter(1);
    cfg.qualityName = currentQualityName();
    ConfigMgr::syncSliceExpert(machineId, nozzle);
}

void SliceDlgExpert::loadConfig()
{
    const CfgSliceExpert& cfg = ConfigMgr::cfgSliceExpert(uiState()->machineId(), uiState()->nozzleSize());
    // The nozzle, materials and diameters are set first because the profile list is built from
    // them. The name is chosen last.
    WidgetUtils::setCmbCurrentData(m_nozzleCmb, QVariant(uiState()->nozzleSize()));
    WidgetUtils::setCmbCurrentData(m_materialCmb[0], QVariant(cfg.material0));
    WidgetUtils::setCmbCurrentData(m_materialCmb[1], QVariant(cfg.material1));
    WidgetUtils::setCmbCurrentData(m_filamentCmb[0], QVariant(cfg.filamentSize0));
    WidgetUtils::setCmbCurrentData(m_filamentCmb[1], QVariant(cfg.filamentSize1));
    WidgetUtils::setCmbCurrentData(m_qualityCmb, QVariant(cfg.qualityName));
    // A freshly loaded choice counts as unedited.
    m_saveBtn.setEnabled(false);
}

void SliceDlgExpert::onSaveAsNew()
{
    QInputDialog input(this, Qt::WindowCloseButtonHint);
    input.setWindowTitle(TextMgr::text(Tx24_SaveNewProfile));
    input.setLabelText(TextMgr::getAppendColon(Tx304_EnterANameFor));
    input.setTextValue(QStringLiteral("my_profile"));
    input.resize(400, input.height());
    if (input.exec() != QDialog::Accepted)
        return;
    // The name is trimmed. An empty name, or one already among this machine and nozzle's own
    // profiles, is refused with a warning and never overwrites anything.
    const QString name = input.textValue().trimmed();
    const int machineId = uiState()->machineId();
    const float nozzle = uiState()->nozzleSize();
    if (name.isEmpty()) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx614_InvalidProfileNameEntered));
        return;
    }
    if (CustomProfileMgr::profileMap(machineId, nozzle).count(name)) {
        MsgBox::warning(this, TextMgr::text(Tx35_Warning), TextMgr::text(Tx644_AProfileWithThis));
        return;
    }
    SliceProfile profile;
    // The new profile is the widgets' current values, unsaved edits included, saved with both
    // diameters.
    getSliceProfile(profile);
    const float diameters[2] = {currentDiameter(0), currentDiameter(1)};
    CustomProfileMgr::saveNewProfile(machineId, nozzle, diameters, name, profile);
    // The lists are refreshed first so the new name exists. Choosing material -2 and then the name
    // shows the new profile.
    updateSolutionRelated();
    WidgetUtils::setCmbCurrentData(m_materialCmb[0], QVariant(-2));
    WidgetUtils::setCmbCurrentData(m_qualityCmb, QVariant(name));
}

void SliceDlgExpert::onRemove()
{
    const QString name = currentQualityName();
    if (MsgBox::question(this, TextMgr::text(Tx16_Information), TextMgr::text(Tx594_AreYouSureTo).arg(name)) !=
        QMessageBox::Yes)
        return;
    // Removal happens only on a Yes answer, and the view then stays on the user's own profiles.
    CustomProfileMgr::removeProfile(uiState()->machineId(), uiState()->nozzleSize(), name);
    updateSolutionRelated();
    WidgetUtils::setCmbCurrentData(m_materialCmb[0], QVariant(-2));
}

void SliceDlgExpert::onImport()
{
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    const QString path = QFileDialog::getOpenFileName(this, TextMgr::text(Tx26_SelectAFileFor), config->fileDialogDir(),
                                                      QStringLiteral("*.kcfg *.kprofile"));
    if (path.isEmpty())
        return;
    // The folder is remembered and synced before loading, even when the import then fails.
    config->loadFileDir = QFileInfo(path).absolutePath();
    ConfigMgr::syncHistory();

    // The loaders fill these from the file, and checkValid decides whether they form a usable key.
    int machineId = -1;
    float nozzle = 0;
    float diameters[2] = {0, 0};
    QString name;
    SliceProfile profile;
    // ".kprofile" files use the old loader and every other path uses the current one.
    if (path.endsWith(QLatin1String(".kprofile")))
        SliceProfileLoaderOld::loadProfile(path, profile, machineId, nozzle, diameters, name);
    else
        SliceProfileLoader::loadCustomProfile(path, profile, machineId, nozzle, diameters, name);
    if (!CustomProfileMgr::checkValid(machineId, nozzle, diameters, name)) {
        MsgBox::warning(this, TextMgr::text(Tx13_Error), TextMgr::text(Tx611_ProfileImportFailed));
        return;
    }
    const std::map<QString, SliceProfile>& existing = CustomProfileMgr::profileMap(machineId, nozzle);
    QString candidate = name;
    // A taken name gets the first free counter. Example: if "fine" and "fine (1)" exist, the
    // import is saved as "fine (2)".
    for (int n = 1; existing.count(candidate); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    CustomProfileMgr::saveNewProfile(machineId, nozzle, diameters, candidate, profile);
    // The view switches only when the file's machine is the current one; its nozzle is not
    // compared.
    if (machineId == uiState()->machineId()) {
        updateSolutionRelated();
        WidgetUtils::setCmbCurrentData(m_materialCmb[0], QVariant(-2));
        WidgetUtils::setCmbCurrentData(m_qualityCmb, QVariant(candidate));
    }
    // With 'g' and 6 digits, a nozzle of 0.4 is shown as "0.4mm".
    const QString lines[4] = {
        TextMgr::text(Tx612_ProfileImportCompleted),
        QStringLiteral("%1: %2").arg(TextMgr::text(Tx203_MachineType), DataMgr::machine(machineId).name),
        QStringLiteral("%1: %2mm").arg(TextMgr::text(Tx70_NozzleSize), QString::number(nozzle, 'g', 6)),
        QStringLiteral("%1: %2").arg(TextMgr::text(Tx305_ProfileName), candidate)};
    MsgBox::information(this, TextMgr::text(Tx16_Information),
                        QStringLiteral("%1\n%2\n%3\n%4").arg(lines[0], lines[1], lines[2], lines[3]));
}

void SliceDlgExpert::onExport()
{
    const int machineId = uiState()->machineId();
    const float nozzle = uiState()->nozzleSize();
    const QString name = currentQualityName();
    // The proposed file name is the raw name for the user's own profiles and the shown, possibly
    // translated, text otherwise.
    const QString proposed =
        CustomProfileMgr::profileMap(machineId, nozzle).count(name) ? name : m_qualityCmb.currentText();
    ConfigMgr* config = Singleton<ConfigMgr>::instance();
    FileSaveDlg dialog(this, TextMgr::text(Tx28_SelectAPathFor), Utils::joinPath(config->fileDialogDir(), proposed),
                       QStringLiteral("*.kcfg"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString file = dialog.getSelectedFile(nullptr);
    config->loadFileDir = QFileInfo(file).absolutePath();
    ConfigMgr::syncHistory();
    SliceProfile profile;
    // The export writes the widgets' values, unsaved edits included.
    getSliceProfile(profile);
    const float diameters[2] = {currentDiameter(0), currentDiameter(1)};
    // The profile name inside the file is the file's complete base name, so "fine.v2.kcfg" stores
    // "fine.v2". A failed write shows the path with native separators.
    if (!SliceProfileLoader::saveCustomProfile(file, profile, machineId, nozzle, diameters,
                                               QFileInfo(file).completeBaseName()))
        MsgBox::critical(this, TextMgr::text(Tx13_Error),
                         QCoreApplication::translate("SliceDlgExpert", "The profile could not be written to %1.")
                             .arg(QDir::toNativeSeparators(file)));
}
