#ifndef APP_SLICEMGR_H
#define APP_SLICEMGR_H

#include <memory>
#include <vector>

#include <QObject>
#include <QString>

#include "EngineSliceProfile.h"
#include "GraphTypes.h"
#include "back/base/Singleton.h"

class QImage;

namespace engine {
class Duvire;
class EngineFactory;
class Thumbnails;
}

namespace graph {
class Model;
}

// The application's door to the slicing engine: runs one slice at a time on the worker
// thread, stops it on request from the GUI thread and keeps the text of the last failure.
// Results: 0 done, 1 stopped, 2 output conversion failed, 3 a temporary model file not
// written, 4 the engine did not start, -1 any other failure.
class SliceMgr : public QObject, public Singleton<SliceMgr> {
public:
    // Reached through Singleton<SliceMgr>::instance().
    SliceMgr();
    ~SliceMgr() override;

    // The thumbnails may be promised and given while the slice runs.
    int slice(std::vector<std::shared_ptr<graph::Model>>& models, engine::SliceProfile& profile,
              const graph::GTimeParam& timeParam, const engine::Thumbnails& thumbnails,
              QString& outFile, void (*progress)(int, void*), void* userData);
    int slice(std::vector<std::shared_ptr<graph::Model>>& models, engine::SliceProfile& profile,
              const graph::GTimeParam& timeParam, const QImage* thumbnail0,
              const QImage* thumbnail1, QString& outFile, void (*progress)(int, void*),
              void* userData);
    int slice(std::vector<std::shared_ptr<graph::Model>>& models, engine::SliceProfile& profile,
              const graph::GTimeParam& timeParam, const QImage* thumbnail0, QString& outFile,
              void (*progress)(int, void*), void* userData);
    // Any thread while a slice runs; nothing before the first slice.
    void abortSlice();
    QString errorString() const;
    // Why the last slice failed in the engine's own words (a model off the
    // platform, say); empty when it said nothing or did not fail.
    QString engineReason() const;
    // The errno of the last slice's failed file write (a temporary model, the
    // output), ENOSPC for a full disk; 0 when none failed or it is unknown.
    int writeError() const;

private:
    engine::EngineFactory* m_factory;
    engine::Duvire* m_slicer; // null when it could not be made: every slice then fails
    QString m_lastError;
    QString m_engineReason;
    int m_writeError = 0;
};

#endif
