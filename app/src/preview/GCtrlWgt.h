#ifndef APP_PREVIEW_GCTRLWGT_H
#define APP_PREVIEW_GCTRLWGT_H

#include "preview/SliceBtn.h"
#include "kit/OverlayIconBtn.h"
#include "kit/GBaseWgt.h"

class TaskBase;

// The row of buttons at the top centre of the 3D view once a sliced file
// exists, and in G-code preview mode: slice again, preview on or off, save
// the sliced file, send it to the current printer. It decides which buttons
// are enabled and hands every click on.
class GCtrlWgt : public GBaseWgt {
    Q_OBJECT
public:
    explicit GCtrlWgt(QWidget* parent);

    Q_INVOKABLE void adjustSize();

    SliceBtn* sliceBtn() { return &m_sliceBtn; }
    OverlayIconBtn* previewBtn() { return &m_previewBtn; }
    OverlayIconBtn* exportBtn() { return &m_exportBtn; }
    OverlayIconBtn* printBtn() { return &m_printBtn; }

signals:
    void sizeChanged();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void translateByMode();
    void setupLayout();
    void connectEvent();
    void onSendClicked();
    void onPreviewClicked();
    void onExportClicked();
    void onUiModeChanged();
    void onTaskFinished(TaskBase* task);
    void onSliceProcFinished();
    // Shows the busy notice when the worker or a multi-printer send runs.
    bool refuseWhileBusy();
    // Whether what would be sent is the G-code the scene holds (the checks
    // read it): in model editing, the slice's preview file must be loaded.
    bool previewLoaded() const;

    bool m_adjustPending = false;
    // A send waiting for the preview file's load to end.
    QMetaObject::Connection m_loadContinuation;
    SliceBtn m_sliceBtn;
    OverlayIconBtn m_previewBtn;
    OverlayIconBtn m_exportBtn;
    OverlayIconBtn m_printBtn;
};

#endif
