#ifndef APP_SLICE_SLICEDLGSIMPLE_H
#define APP_SLICE_SLICEDLGSIMPLE_H

#include <QLabel>
#include <QTabWidget>

#include "kit/ComboBox.h"
#include "slice/SliceDlgBase.h"

class QEvent;

// The short way to slice: the rows of the base, the supports extruder and up
// to three standard quality profiles shown as tabs. Remembers the choice per
// machine and nozzle size once a slice has started.
class SliceDlgSimple : public SliceDlgBase {
    Q_OBJECT
public:
    explicit SliceDlgSimple(QWidget* parent);

    void getProfile(SliceProfile& profile);
    void updateQualityTab();
    void loadConfig();
    void saveConfig();
    void updateExtruderVisible();

    ComboBox& supportCmb() { return m_supportCmb; }
    QLabel& supportLbl() { return m_supportLbl; }
    QTabWidget& qualityTab() { return m_qualityTab; }
    QLabel& pageLbl(int i) { return m_pageLbl[i]; }

signals:
    void setExpertMode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initialize();
    void translate();
    void setupLayout();
    void connectEvent();
    void onMaterialChanged();
    void onFilamentChanged();
    void onSlice();
    void onMachineIdChanged();
    void onNozzleSizeChanged();

    QLabel m_supportLbl;
    ComboBox m_supportCmb;
    QLabel m_qualityLbl;
    QTabWidget m_qualityTab;
    QLabel m_pageLbl[3];
};

#endif
