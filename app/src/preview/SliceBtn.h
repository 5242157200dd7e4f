#ifndef APP_SLICEBTN_H
#define APP_SLICEBTN_H

#include "kit/OverlayIconBtn.h"

// The large button over the 3D view that starts slicing and, while a slice
// runs, stops it (after asking). Whether it is shown and enabled is its
// owner's decision; the button follows the slice run only.
class SliceBtn : public OverlayIconBtn {
    Q_OBJECT
public:
    // The second argument has no effect.
    SliceBtn(QWidget* parent, bool);

    void translate();
    // The widget's own size adjustment (invoked queued after a text change).
    Q_INVOKABLE void adjustSize();
    // Between the start of a slice and its end.
    bool isSlicing() const { return m_slicing; }

protected:
    // Clicks and wheel turns end here: they never reach the 3D view.
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void connectEvent();
    void onClicked();
    void onSliceStarted();
    void onSliceFinished();

    bool m_slicing = false;
    // The text changed while hidden: the size follows at the next show.
    bool m_adjustPending = false;
};

#endif
