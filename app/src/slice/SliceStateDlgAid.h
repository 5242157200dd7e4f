#ifndef APP_SLICE_SLICESTATEDLGAID_H
#define APP_SLICE_SLICESTATEDLGAID_H

#include "back/base/Singleton.h"

class QWidget;
class SliceProfile;

namespace engine {
class SliceProfile;
}

// The checks of the scene and the settings before a slice: print mode, prime
// towers, print range before and after the enlarging settings, the extruders
// that print, the temperature question. Each returns whether the slice may go
// on; a question answered Yes may change the scene first.
class SliceStateDlgAid : public Singleton<SliceStateDlgAid> {
public:
    bool confirmAndAdjustSeparatedExtruder(QWidget* parent);
    bool confirmAndAdjustPrimeTower(QWidget* parent);
    // Duplicate or mirror mode on a machine with independent extruders.
    bool isDittoPrint();
    bool confirmPrintRangeRaw(QWidget* parent, const SliceProfile& profile);
    bool confirmPrintRangeSliced(QWidget* parent, const SliceProfile& profile,
                                 const engine::SliceProfile& engineProfile);
    // Both extruders print in single mode on a machine whose X range shrinks then.
    bool hasDblExtruderSizeDiffX(const SliceProfile& profile);
    // The extruders of the models, and those the raft, brim and supports are given.
    void getExtruderUsedEx(const SliceProfile& profile, bool& usedRight, bool& usedLeft);
    bool showOverTempMsg(QWidget* parent, float threshold);
};

#endif
