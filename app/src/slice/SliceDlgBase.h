#ifndef APP_SLICE_SLICEDLGBASE_H
#define APP_SLICE_SLICEDLGBASE_H

#include <memory>
#include <utility>
#include <vector>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "kit/ComboBox.h"
#include "back/profile/SliceProfile.h"

class QComboBox;

namespace engine {
class SliceProfile;
}

namespace graph {
class Model;
}

// The common base of the slice dialogs: the machine, nozzle, material and
// filament rows, the mode, "Cancel" and "Slice" buttons, the slice action with
// its questions, and the conversion of a slice profile into the engine's. The
// subclasses lay the widgets out and compose the profile; side 0 is always the
// right extruder, side 1 the left one.
class SliceDlgBase : public QDialog {
public:
    SliceDlgBase(QWidget* parent, bool customMaterial);
    ~SliceDlgBase() override;

    void translate();
    // Subclasses that re-parent the base's widgets call it first in their destructor.
    void clearWidgetsParent();

    void updateNozzleSizeCmb();
    void updateFilamentSizeCmb(QComboBox* combo, int materialId);
    void updateMaterialCmb(QComboBox* combo);
    void updateMaterialsFilamentSizes();
    void setMaterialFilamentSizeValid(int side);
    // The (name, profile) pairs of the current choice; empty when the tables
    // hold none for it.
    void getCurrentDatNameProfiles(std::vector<std::pair<const QString*, const SliceProfile*>>& list);
    void swapMixedRelatedValue(SliceProfile& profile);

    // The slice action: checks, questions, conversion and the hand-over to
    // the run. True when a run was started.
    bool doSlice(SliceProfile& profile);
    bool confirmAndAdjustProfile(SliceProfile& profile, std::vector<std::shared_ptr<graph::Model>>& models);
    bool confirmAndAdjustProfileSeq(SliceProfile& profile, std::vector<std::shared_ptr<graph::Model>>& models);

    // Conversion into the engine profile.
    bool getBaseProfile(engine::SliceProfile& profile);
    void getMaterialProfile(engine::SliceProfile& profile);
    bool getPrimeTowerProfile(engine::SliceProfile& profile);
    void convertProfile(const SliceProfile& profile, engine::SliceProfile& engineProfile);
    static void convertDuvirEangeCfgs(const std::vector<DuvirEangeCfg>& ranges, float fallback,
                                      std::vector<std::pair<int, float>>& list);
    void convertCoolingFanProfile(const SliceProfile& profile, engine::SliceProfile& engineProfile);
    void convertZHopProfile(const SliceProfile& profile, engine::SliceProfile& engineProfile);
    int getAutoRaftExtruderId(bool rightUsed, bool leftUsed, int rightMaterialId, int leftMaterialId);
    // The integer part of a profile value for an integer engine key; NaN gives
    // 0 and values beyond the int range the nearest end of it.
    static int integerPart(float value);

    ComboBox& machineCmb() { return m_machineCmb; }
    ComboBox& nozzleCmb() { return m_nozzleCmb; }
    ComboBox& materialCmb(int side) { return m_materialCmb[side]; }
    ComboBox& filamentCmb(int side) { return m_filamentCmb[side]; }
    QLabel& materialLbl(int side) { return side == 0 ? m_materialLbl0 : m_materialLbl1; }
    QPushButton& modeBtn() { return m_modeBtn; }
    QPushButton& cancelBtn() { return m_cancelBtn; }
    QPushButton& sliceBtn() { return m_sliceBtn; }

protected:
    bool m_customMaterial;
    QLabel m_machineLbl;
    ComboBox m_machineCmb;
    QLabel m_nozzleLbl;
    ComboBox m_nozzleCmb;
    QLabel m_materialLbl0;
    QLabel m_materialLbl1;
    ComboBox m_materialCmb[2];
    ComboBox m_filamentCmb[2];
    QPushButton m_modeBtn;
    QPushButton m_cancelBtn;
    QPushButton m_sliceBtn;

private:
    void initialize();
    void connectEvent();
};

#endif
