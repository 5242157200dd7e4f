#include "back/tasks/TaskSlice.h"

#include <utility>

#include "back/base/TextMgr.h"
#include "back/base/Utils.h"
#include "back/tasks/SliceMgr.h"

void TaskSlice::setArgs(graph::ModelPtrs models, const engine::SliceProfile& profile,
                        const graph::GTimeParam& timeParam, const QString& outFile,
                        QImage* thumbnail0, QImage* thumbnail1)
{
    m_models = std::move(models);
    m_profile = profile;
    m_timeParam = timeParam;
    m_outFile = outFile;
    m_abortRequested = false;
    if (thumbnail0)
        m_thumbnail0.swap(*thumbnail0);
    if (thumbnail1)
        m_thumbnail1.swap(*thumbnail1);
    m_thumbnails.give(thumbnail0 ? &m_thumbnail0 : nullptr, thumbnail1 ? &m_thumbnail1 : nullptr);
}

void TaskSlice::promiseThumbnails()
{
    m_thumbnails.promise();
}

void TaskSlice::giveThumbnails(const QImage* thumbnail0, const QImage* thumbnail1)
{
    m_thumbnails.give(thumbnail0, thumbnail1);
}

void TaskSlice::abort()
{
    m_abortRequested = true;
    Singleton<SliceMgr>::instance()->abortSlice();
}

QString TaskSlice::description()
{
    return TextMgr::text(Tx178_SlicingModel);
}

void TaskSlice::updateCall(int percent, void* task)
{
    auto* self = static_cast<TaskSlice*>(task);
    // A stop that came before the engine was installed reached nothing: the
    // engine's first report hands it on again.
    if (self->m_abortRequested)
        Singleton<SliceMgr>::instance()->abortSlice();
    emit self->updated(TaskStatus{percent, TextMgr::text(Tx178_SlicingModel)});
}

QString TaskSlice::failureMessage() const
{
    // The engine's own reason, when it gave one (a model off the platform),
    // or why a file could not be written, in the words the exports use.
    QString message = TextMgr::text(Tx662_SomethingWentWrongDuring);
    SliceMgr* slicer = Singleton<SliceMgr>::instance();
    QString reason = slicer->engineReason();
    if (reason.isEmpty() && slicer->writeError() != 0)
        reason = Utils::writeFailure(slicer->writeError(), m_profile.tempDir);
    if (!reason.isEmpty())
        message += "\n" + reason;
    return message;
}

void TaskSlice::run()
{
    if (m_abortRequested) {
        emit aborted();
        graph::ModelPtrs().swap(m_models);
        return;
    }
    updateCall(0, this);
    const int result = Singleton<SliceMgr>::instance()->slice(
        m_models, m_profile, m_timeParam, m_thumbnails, m_outFile, updateCall, this);
    if (result == 1)
        emit aborted();
    else if (result != 0)
        emit errored(TaskError{8, failureMessage()});
    // An idle task keeps no model alive.
    graph::ModelPtrs().swap(m_models);
}
