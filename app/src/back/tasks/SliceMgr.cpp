/*
 * Wraps the slicing engine: it owns an engine factory and the single slicer that factory makes.
 * The three slice overloads all end in the one that takes Thumbnails. After each slice it stores
 * the error text, the engine's reason and the write errno, but only for a failed result. A stop or
 * a success clears them. The getters return what the last slice left.
 */
#include "back/tasks/SliceMgr.h"

#include "Duvire.h"
#include "Thumbnails.h"

namespace {

// What a slice returns when there is no slicer to run it.
constexpr int kNoSlicer = -1;

} // namespace

// m_factory is declared before m_slicer, so it is built before createDuvire is called on it.
// Swapping the declarations would use the factory before it exists.
SliceMgr::SliceMgr()
    : m_factory(new engine::EngineFactory()), m_slicer(m_factory->createDuvire())
{
}

SliceMgr::~SliceMgr()
{
    // The slicer is deleted before the factory that made it.
    delete m_slicer;
    delete m_factory;
}

int SliceMgr::slice(std::vector<std::shared_ptr<graph::Model>>& models,
                    engine::SliceProfile& profile, const graph::GTimeParam& timeParam,
                    const QImage* thumbnail0, const QImage* thumbnail1, QString& outFile,
                    void (*progress)(int, void*), void* userData)
{
    const engine::Thumbnails thumbnails(thumbnail0, thumbnail1);
    return slice(models, profile, timeParam, thumbnails, outFile, progress, userData);
}

int SliceMgr::slice(std::vector<std::shared_ptr<graph::Model>>& models,
                    engine::SliceProfile& profile, const graph::GTimeParam& timeParam,
                    const engine::Thumbnails& thumbnails, QString& outFile,
                    void (*progress)(int, void*), void* userData)
{
    if (!m_slicer) {
        // The reason and errno are cleared as well, so an earlier slice's reason is not shown with
        // this failure.
        m_lastError = QStringLiteral("Unknown Fail");
        m_engineReason.clear();
        m_writeError = 0;
        return kNoSlicer;
    }
    const int result =
        m_slicer->slice(outFile, models, profile, timeParam, thumbnails, progress, userData);
    // With the unsigned cast, 0 (done) and 1 (stopped) clear the texts. -1 becomes a huge value
    // and, like 2 to 4, fetches them.
    m_lastError = unsigned(result) > 1u ? m_slicer->getErrorString(result) : QString();
    m_engineReason = unsigned(result) > 1u ? m_slicer->lastFailure() : QString();
    m_writeError = unsigned(result) > 1u ? m_slicer->lastWriteError() : 0;
    return result;
}

int SliceMgr::slice(std::vector<std::shared_ptr<graph::Model>>& models,
                    engine::SliceProfile& profile, const graph::GTimeParam& timeParam,
                    const QImage* thumbnail0, QString& outFile, void (*progress)(int, void*),
                    void* userData)
{
    // The single-thumbnail form passes no second thumbnail.
    return slice(models, profile, timeParam, thumbnail0, nullptr, outFile, progress, userData);
}

void SliceMgr::abortSlice()
{
    if (m_slicer)
        m_slicer->stopSlice();
}

QString SliceMgr::errorString() const
{
    return m_lastError;
}

QString SliceMgr::engineReason() const
{
    return m_engineReason;
}

int SliceMgr::writeError() const
{
    return m_writeError;
}
