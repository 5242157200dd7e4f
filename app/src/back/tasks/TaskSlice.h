#ifndef APP_TASKSLICE_H
#define APP_TASKSLICE_H

#include <QImage>

#include <atomic>
#include <QString>

#include "EngineSliceProfile.h"
#include "GraphTypes.h"
#include "Thumbnails.h"
#include "back/base/TaskBase.h"

// Slices models through SliceMgr into an output file on the worker thread. The
// one task that can be stopped: abort() reaches the running engine from the
// GUI thread, and a stopped run ends in aborted(), never in errored().
class TaskSlice : public TaskBase {
    Q_OBJECT
public:
    TaskSlice() = default;
    explicit TaskSlice(TaskMgr* worker) : TaskBase(worker) {}

    // GUI thread, before the hand-over. Each thumbnail given is swapped into
    // the task (the caller gets the slot's previous image); a null pointer
    // means the engine gets no such thumbnail.
    void setArgs(graph::ModelPtrs models, const engine::SliceProfile& profile,
                 const graph::GTimeParam& timeParam, const QString& outFile, QImage* thumbnail0,
                 QImage* thumbnail1);
    // GUI thread, after setArgs and before the hand-over: the thumbnails come
    // through giveThumbnails() while the slice runs (the engine does not need
    // them), and the run waits for them before it writes the output.
    void promiseThumbnails();
    // Any thread, once per promise; a null pointer as in setArgs.
    void giveThumbnails(const QImage* thumbnail0, const QImage* thumbnail1);

    const QString& outFile() const { return m_outFile; }

    void abort() override;
    bool canAbort() override { return true; }
    QString description() override;
    void run() override;

    static void updateCall(int percent, void* task);

private:
    // "Something went wrong during slicing!", and below it the engine's reason
    // or why a file could not be written.
    QString failureMessage() const;

    graph::ModelPtrs m_models;
    engine::SliceProfile m_profile;
    graph::GTimeParam m_timeParam;
    QString m_outFile;
    // Set by abort() on the GUI thread, cleared by setArgs before a hand-over.
    std::atomic<bool> m_abortRequested{false};
    QImage m_thumbnail0;
    QImage m_thumbnail1;
    engine::Thumbnails m_thumbnails;
};

#endif
