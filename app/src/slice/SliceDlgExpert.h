#ifndef APP_SLICE_SLICEDLGEXPERT_H
#define APP_SLICE_SLICEDLGEXPERT_H

#include <deque>
#include <map>
#include <set>
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QString>
#include <QWidget>

#include "kit/ComboBox.h"
#include "slice/DuvirEangeCfgWgt.h"
#include "slice/DuvirEawPointCfgWgt.h"
#include "slice/SliceCfgResetBtn.h"
#include "slice/SliceDlgBase.h"
#include "slice/SlicePointCfgWgt.h"

struct SliceCfgRow;

// Gives every widget of the null-terminated list the largest size-hint width
// among them.
void setEqualWidth(QWidget* first, ...);

// The full editor of a slice profile: 155 settings on ten pages, per-layer
// lists, a reset button beside every setting that differs from the chosen
// standard profile, the user's edits of standard profiles kept per machine,
// nozzle, material, diameter and name, the user's own profiles (save as new,
// remove, import, export) and the slice. Slicing saves nothing; only "Save
// Configuration" stores the edits and the choice.
class SliceDlgExpert : public SliceDlgBase {
    Q_OBJECT
public:
    static constexpr int kPageCount = 10;

    explicit SliceDlgExpert(QWidget* parent);
    ~SliceDlgExpert() override;

    // The editor of a profile key, or of a row without a key: "#quality",
    // "#layerTempType", "#shellThickness", "#supportType", "#marginRX",
    // "#marginRY", "#marginLX", "#marginLY", "#gantry". Null for others.
    QWidget* cfgWidget(const QString& key) const;
    // The label of that row (null for editor rows).
    QLabel* cfgLabel(const QString& key) const;
    SliceCfgResetBtn* resetBtn(QWidget* editor) const;
    // The editors with a reset button, in the order of their walks.
    const std::vector<QWidget*>& resetOrder() const { return m_resetOrder; }
    // The group titles of a page, in row order.
    std::vector<QLabel*> titles(int page) const;
    // Every label the word-wrap pass measures, with its limit.
    std::vector<std::pair<QLabel*, int>> wrapLabels() const;
    const std::set<QWidget*>& wheelGuarded() const { return m_wheelGuarded; }

    QPushButton& saveBtn() { return m_saveBtn; }
    QPushButton& defaultBtn() { return m_defaultBtn; }
    QPushButton& importBtn() { return m_importBtn; }
    QPushButton& exportBtn() { return m_exportBtn; }
    QPushButton& removeBtn() { return m_removeBtn; }
    QPushButton& saveAsNewBtn() { return m_saveAsNewBtn; }
    QPushButton& pageBtn(int page) { return m_pageBtns[page]; }
    QStackedWidget& stack() { return m_stack; }
    QScrollArea& scrollArea(int page) { return m_scrollAreas[page]; }
    QWidget& page(int page) { return m_pages[page]; }
    ComboBox& qualityCmb() { return m_qualityCmb; }
    QWidget& coolingSpacer() { return m_coolingSpacer; }

    // Machine, nozzle and choice rules.
    void updateMachineDataRelated();
    void updateNozzleSizeRelated();
    void updateSolutionRelated();
    void updateLayerTempType();
    void updatePauseAtLayer();
    void updateExtruderValid();
    void setCfgWgtValid(QWidget* widget, bool valid);
    void adjustWgtsSize();

    // Profiles.
    void updateQualityCmb();
    void onQualityChanged();
    void loadProfile(const SliceProfile& profile);
    void getSliceProfile(SliceProfile& profile);
    void saveProfile(const SliceProfile& profile);
    void loadConfig();
    void saveConfig();
    void updateResetBtnsState(bool custom);

    // Handlers of the side buttons and the rules, callable directly.
    void onSave();
    void onSaveAsNew();
    void onRemove();
    void onImport();
    void onExport();
    void onSetDefault();
    void onSlice();

    // Texts.
    void translate();
    void translateBasic();
    void translateMachineRelated();
    void translateToolTip();
    void updateLblsWordWarp();

signals:
    void setSimpleMode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void createWidgets();
    void initializeStyleSheet();
    void initializeBasic();
    void initializeResetBtnMap();
    void initializeWheelFocusProc();
    void setupLayout();
    void setupLayoutCfgRows();
    void connectEvent();
    void connectEventBasic();
    void connectEventChangeSettings();

    void onMachineIdChanged();
    void onNozzleSizeChanged();
    void onMaterialChanged(int side);
    void onFilamentChanged(int side);
    void onLayerTempsTypeChanged();
    void onLayerHeightModeChanged();
    void onFillPatternChanged();
    void onShellStartPosRule();
    void onShellThicknessChanged();
    void onSupportTypeChanged();
    void onSupportLinePatternChanged();
    void onVaseModeChanged();
    void onSettingChanged();
    // "Save Configuration" and the rest by the choice shown: nothing to save,
    // reset or slice without a profile in the list.
    void updateProfileBtns();

    QWidget* entryWidget(const char* key) const;
    QDoubleSpinBox* spin(const char* key) const;
    ComboBox* combo(const char* key) const;
    int comboInt(const char* key) const;
    QWidget* createWidget(const SliceCfgRow& row);
    QLabel* rowLabel(QWidget* widget) const;
    // The entry of the profile list selected, or null when the list has none.
    const SliceProfile* selectedStandard(SliceProfile& copy);
    int currentMaterial(int side) const;
    float currentDiameter(int side) const;
    QString currentQualityName() const;

    QPushButton m_saveBtn;
    QPushButton m_defaultBtn;
    QPushButton m_importBtn;
    QPushButton m_exportBtn;
    QPushButton m_removeBtn;
    QPushButton m_saveAsNewBtn;
    QButtonGroup m_pageGroup;
    QPushButton m_pageBtns[kPageCount];
    QStackedWidget m_stack;
    QScrollArea m_scrollAreas[kPageCount];
    QWidget m_pages[kPageCount];

    // The settings' widgets, held here and parented by the page grids.
    std::deque<QLabel> m_labels;
    std::deque<QDoubleSpinBox> m_spins;
    std::deque<ComboBox> m_combos;
    std::deque<QCheckBox> m_checks;
    std::deque<DuvirEangeCfgWgt> m_rangeLists;
    SlicePointCfgWgt m_layerLHeights;
    DuvirEawPointCfgWgt m_layerPauses;
    ComboBox m_qualityCmb;
    ComboBox m_layerTempTypeCmb;
    ComboBox m_supportTypeCmb;
    QDoubleSpinBox m_shellThickness;
    QDoubleSpinBox m_margins[5];
    QWidget m_coolingSpacer;

    // Parallel to the rows of the settings table; null where a row has none.
    std::vector<QWidget*> m_rowWidgets;
    std::vector<QLabel*> m_rowLabels;
    std::map<QString, int> m_keyRows;
    std::map<QWidget*, int> m_widgetRows;
    std::map<QWidget*, SliceCfgResetBtn*> m_resetBtns;
    std::vector<QWidget*> m_resetOrder;
    std::set<QWidget*> m_wheelGuarded;
    double m_topSolidCnt = 0;
};

#endif
