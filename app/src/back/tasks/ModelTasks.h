#ifndef APP_MODELTASKS_H
#define APP_MODELTASKS_H

#include <QImage>
#include <QString>

#include <memory>

#include "GraphTypes.h"
#include "SupportParam.h"
#include "back/base/TaskBase.h"
#include "back/base/TextId.h"
#include "back/core/GraphMgr.h"
#include "back/profile/CfgTypes.h"

// The support generator's parameters from the support settings, as the 3D view
// places supports and the generation task asks for them: type 0 tree, any
// other line; every field the settings do not name keeps its default.
support::SupportParam toSupportParam(const CfgSupport& cfg);

// A model task's failure message for a facade result: the task's text, and
// for out of memory (2) a second line saying so.
QString modelTaskFailure(TextId text, int result);

// Repairs broken meshes on the worker thread (code 10 on failure); the
// repaired meshes reach the models on the GUI thread before the run ends.
class TaskRepairModel : public TaskBase {
    Q_OBJECT
public:
    TaskRepairModel() = default;
    explicit TaskRepairModel(TaskMgr* worker) : TaskBase(worker) {}

    // GUI thread, before the hand-over.
    void setModelList(const graph::ModelPtrs& models) { m_models = models; }
    // Empty between runs: an idle task keeps no model alive.
    const graph::ModelPtrs& modelList() const { return m_models; }

    bool isModelTask() override { return true; }
    QString description() override;
    void run() override;

    static void updateCall(int percent, void* task);

private:
    graph::ModelPtrs m_models;
};

// Generates supports for models on the worker thread (code 4 on failure); the
// new supports join the scene on the GUI thread.
class TaskGenSupport : public TaskBase {
    Q_OBJECT
public:
    TaskGenSupport() = default;
    explicit TaskGenSupport(TaskMgr* worker) : TaskBase(worker) {}

    // GUI thread, before the hand-over: the models and a copy of the settings.
    void setArgs(const graph::ModelPtrs& models, const CfgSupport& cfg);
    // Empty between runs.
    const graph::ModelPtrs& modelList() const { return m_models; }

    bool isModelTask() override { return true; }
    QString description() override;
    void run() override;

    static void updateCall(int percent, void* task);

private:
    graph::ModelPtrs m_models;
    CfgSupport m_cfg;
};

// Turns an image into a relief model on the worker thread (code 6 on
// failure). Each run gives its image away: setArgs comes before every run.
class TaskLoadAnaglyph : public TaskBase {
    Q_OBJECT
public:
    TaskLoadAnaglyph() = default;
    explicit TaskLoadAnaglyph(TaskMgr* worker) : TaskBase(worker) {}

    // GUI thread: the image moves into the task (the caller's is left null).
    void setArgs(QImage& image, const QString& name, const graph::AnaglyphParam& param);
    bool hasImage() const { return m_image != nullptr; }

    bool isModelTask() override { return true; }
    QString description() override;
    void run() override;

private:
    std::unique_ptr<QImage> m_image;
    QString m_name;
    graph::AnaglyphParam m_param;
};

// Cuts models on the worker thread (code 11 on failure); the pieces replace
// them on the GUI thread before the run ends. The plane is copied when the
// arguments are set, so the user may move or replace the shown plane (or it
// may be taken away) while the cut runs; without a plane then, nothing is cut.
class TaskCut : public TaskBase {
    Q_OBJECT
public:
    TaskCut() = default;
    explicit TaskCut(TaskMgr* worker) : TaskBase(worker) {}

    // GUI thread, before the hand-over: the models, whether the pieces stay in
    // place, and the plane shown now.
    void setArgs(const graph::ModelPtrs& models, bool keepPosition);
    // Empty between runs: an idle task keeps no model alive.
    const graph::ModelPtrs& modelList() const { return m_models; }
    bool keepPosition() const { return m_keepPosition; }
    bool hasPlane() const { return m_hasPlane; }
    const CutPlaneInfo& plane() const { return m_plane; }

    bool isModelTask() override { return true; }
    QString description() override;
    void run() override;

    static void updateCall(int percent, void* task);

private:
    graph::ModelPtrs m_models;
    bool m_keepPosition = false;
    bool m_hasPlane = false;
    CutPlaneInfo m_plane;
};

#endif
