#ifndef ENGINE_ZQENGINE_H
#define ENGINE_ZQENGINE_H

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "GraphTypes.h"
#include "ZQCaller.h"

class QImage;

namespace graph {
class EditManager;
class Model;
class ModelManager;
class ProjectManager;
class SceneManager;
}

namespace engine {

class Thumbnails;

typedef void (*ProgressCallback)(int percent, void* userData);

// A failure inside a run, with its result code; always caught by the run.
struct Exception {
    int code;
    std::string text;
};

// What every run has: the stop flag, the progress callback and the scene's managers.
class Engine {
public:
    Engine();
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The thumbnails may be promised and given while the run goes on.
    virtual int slice(const QString& outFile, const std::vector<std::shared_ptr<graph::Model>>& models,
                      const SliceProfile& profile, const graph::GTimeParam& timeParam,
                      const Thumbnails& thumbnails) = 0;
    // With thumbnails given at once.
    int slice(const QString& outFile, const std::vector<std::shared_ptr<graph::Model>>& models,
              const SliceProfile& profile, const graph::GTimeParam& timeParam,
              const QImage* thumbnail0, const QImage* thumbnail1);
    // Raises the stop flag only; any thread.
    virtual int terminal();
    virtual int pause();
    virtual int resume();
    virtual void setUserData(void* userData);
    virtual void setCallback(ProgressCallback callback);
    virtual void initModelManager();
    // Why the last run failed in the engine's own words; empty when it said nothing.
    virtual QString failureText() const;
    // The errno of the last run's failed write of a temporary model or the output
    // (ENOSPC for a full disk); 0 when none failed or the cause is unknown.
    virtual int writeError() const;

protected:
    std::atomic<bool> m_stop{false};
    bool m_pause = false;
    ProgressCallback m_callback = nullptr;
    void* m_userData = nullptr;
    graph::ProjectManager* m_projectManager = nullptr;
    graph::SceneManager* m_sceneManager = nullptr;
    graph::ModelManager* m_modelManager = nullptr;
    graph::EditManager* m_editManager = nullptr;
};

// One slice run: temporary model files, the engine process with progress and stop, the
// output conversion and the removal of every temporary file. Results: 0 done, 1 stopped,
// 2 conversion failed, 3 a temporary model file not written, 4 engine not started, -1 other.
class ZQEngine : public Engine {
public:
    ZQEngine();
    ~ZQEngine() override;

    using Engine::slice;
    int slice(const QString& outFile, const std::vector<std::shared_ptr<graph::Model>>& models,
              const SliceProfile& profile, const graph::GTimeParam& timeParam,
              const Thumbnails& thumbnails) override;

    // The temporary model files of the latest run, in the order written.
    const std::vector<ZQModel>& tempModels() const { return m_models; }
    // The engine's last error line, without the names of the temporary files
    // it was given (they mean nothing to a user).
    QString failureText() const override;
    int writeError() const override { return m_writeError; }

private:
    using Models = std::vector<std::shared_ptr<graph::Model>>;

    void beginSlice(const Models& models, const SliceProfile& profile);
    // Saves the thumbnails once they are given; with wait, waits for them
    // first. False when they did not come (a stop or the time-out).
    bool saveThumbnails(const Thumbnails& thumbnails, bool wait);
    void endSlice(const QString& outFile, const SliceProfile& profile,
                  const graph::GTimeParam& timeParam);
    void processTempFile();
    void saveMergedModels(const Models& models, const SliceProfile& profile);
    void saveSequentialModels(const Models& models, const SliceProfile& profile);
    void saveSlcModel(const std::shared_ptr<graph::Model>& model, int sequence, int& rightCount,
                      int& leftCount);
    void saveTempModel(const Models& models, const QString& path, int extruder, ZQModelType type,
                       int sequence);
    void saveTempSupport(const Models& models, const QString& path, int extruder, int sequence);
    void removeTempFile();
    void report(int percent);

    bool m_printable = true;
    bool m_engineFailed = false;  // the engine process ended in failure
    int m_writeError = 0;
    bool m_thumbnailsSaved = false;
    // The names kept for the thumbnails' files; m_thumb0 and m_thumb1 name
    // the files saved (empty until then, and for a picture not carried).
    QString m_thumbName0;
    QString m_thumbName1;
    QString m_thumb0;
    QString m_thumb1;
    QString m_engineOutput;
    QString m_configFile;
    std::vector<ZQModel> m_models;
    ZQCaller m_caller;
};

} // namespace engine

#endif
