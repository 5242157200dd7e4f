/*
 * Wraps one slicing engine per run behind the Duvire interface. slice replaces the previous engine
 * under a mutex and then runs the new one outside the lock. stopSlice, lastFailure and
 * lastWriteError take the same mutex, so they can reach that engine while it runs and keep reading
 * the last run's engine after it ends. Error codes map to texts through one static table shared by
 * all instances.
 */
#include "Duvire.h"
#include "Log.h"

#include <cstdio>

namespace engine {

QMap<int, QString> DuvireImpl::errorMap;

DuvireImpl::DuvireImpl()
{
    initErrorMap();
}

DuvireImpl::~DuvireImpl()
{
    std::lock_guard<std::mutex> lock(m_engineMutex);
    delete m_engine;
    m_engine = nullptr;
}

// Each constructor refills the table. Inserting an existing key replaces its text, so repeated
// calls leave the same six entries.
void DuvireImpl::initErrorMap()
{
    errorMap.insert(0, QString());
    errorMap.insert(-1, QStringLiteral("Unknown Fail"));
    errorMap.insert(4, QStringLiteral("Process Operation Fail"));
    errorMap.insert(2, QStringLiteral("Gcode Converter Fail"));
    errorMap.insert(5, QStringLiteral("Parse Config File Fail"));
    errorMap.insert(3, QStringLiteral("File Operation Fail"));
}

int Duvire::slice(const QString& outFile, const std::vector<std::shared_ptr<graph::Model>>& models,
                  const SliceProfile& profile, const graph::GTimeParam& timeParam,
                  const QImage* thumbnail0, const QImage* thumbnail1, ProgressCallback progress,
                  void* userData)
{
    const Thumbnails thumbnails(thumbnail0, thumbnail1);
    return slice(outFile, models, profile, timeParam, thumbnails, progress, userData);
}

int DuvireImpl::slice(const QString& outFile,
                      const std::vector<std::shared_ptr<graph::Model>>& models,
                      const SliceProfile& profile, const graph::GTimeParam& timeParam,
                      const Thumbnails& thumbnails, ProgressCallback progress, void* userData)
{
    Engine* engine = nullptr;
    try {
        std::lock_guard<std::mutex> lock(m_engineMutex);
        // The old engine is deleted before the new one is made. If construction throws, m_engine
        // stays null, so lastFailure gives an empty string and lastWriteError gives 0.
        delete m_engine;
        m_engine = nullptr;
        m_engine = new ZQEngine();
        engine = m_engine;
    } catch (...) {
        // Failures reach the caller as result codes only.
        return -1;
    }
    engine->setUserData(userData);
    engine->setCallback(progress);
    // Runs never overlap, so the engine stays alive until this call returns.
    return engine->slice(outFile, models, profile, timeParam, thumbnails);
}

int DuvireImpl::stopSlice()
{
    std::lock_guard<std::mutex> lock(m_engineMutex);
    if (m_engine)
        m_engine->terminal();
    // Returns 0 whether or not an engine existed.
    return 0;
}

QString DuvireImpl::getErrorString(int code)
{
    // QMap::value gives an empty string for a code without an entry, such as 1.
    return errorMap.value(code);
}

QString DuvireImpl::lastFailure()
{
    std::lock_guard<std::mutex> lock(m_engineMutex);
    return m_engine ? m_engine->failureText() : QString();
}

int DuvireImpl::lastWriteError()
{
    std::lock_guard<std::mutex> lock(m_engineMutex);
    return m_engine ? m_engine->writeError() : 0;
}

Duvire* EngineFactory::createDuvire()
{
    try {
        return new DuvireImpl();
    } catch (...) {
        zqmesh::logText("Fail To Create Duvire Instance!\n");
            return nullptr;
    }
}

} // namespace engine
