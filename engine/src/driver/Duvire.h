#ifndef ENGINE_DUVIRE_H
#define ENGINE_DUVIRE_H

#include <memory>
#include <mutex>
#include <vector>

#include <QMap>
#include <QString>

#include "Thumbnails.h"
#include "ZQEngine.h"

namespace engine {

// The slicer as the application sees it.
class Duvire {
public:
    virtual ~Duvire() = default;
    // The thumbnails may be promised and given while the run goes on.
    virtual int slice(const QString& outFile, const std::vector<std::shared_ptr<graph::Model>>& models,
                      const SliceProfile& profile, const graph::GTimeParam& timeParam,
                      const Thumbnails& thumbnails, ProgressCallback progress, void* userData) = 0;
    // With thumbnails given at once.
    int slice(const QString& outFile, const std::vector<std::shared_ptr<graph::Model>>& models,
              const SliceProfile& profile, const graph::GTimeParam& timeParam,
              const QImage* thumbnail0, const QImage* thumbnail1, ProgressCallback progress,
              void* userData);
    // Any thread, while a slice runs.
    virtual int stopSlice() = 0;
    virtual QString getErrorString(int code) = 0;
    // Why the last slice failed in the engine's own words; empty when it said nothing.
    virtual QString lastFailure() = 0;
    // The errno of the last slice's failed file write (ENOSPC for a full disk); 0 when
    // none failed or the cause is unknown.
    virtual int lastWriteError() = 0;
};

// Makes a fresh engine for every run and keeps it until the next one.
class DuvireImpl : public Duvire {
public:
    DuvireImpl();
    ~DuvireImpl() override;
    DuvireImpl(const DuvireImpl&) = delete;
    DuvireImpl& operator=(const DuvireImpl&) = delete;

    using Duvire::slice;
    int slice(const QString& outFile, const std::vector<std::shared_ptr<graph::Model>>& models,
              const SliceProfile& profile, const graph::GTimeParam& timeParam,
              const Thumbnails& thumbnails, ProgressCallback progress, void* userData) override;
    int stopSlice() override;
    // Empty for 0, 1 and any code without a text.
    QString getErrorString(int code) override;
    QString lastFailure() override;
    int lastWriteError() override;

    static void initErrorMap();

private:
    static QMap<int, QString> errorMap;

    // Guards the engine swap against a concurrent stopSlice, which must never reach an
    // engine being destroyed.
    std::mutex m_engineMutex;
    Engine* m_engine = nullptr;
};

class EngineFactory {
public:
    // Null (with a line on standard output) when the slicer cannot be made.
    Duvire* createDuvire();
};

} // namespace engine

#endif
