#ifndef APP_MODELTASKS_H
#define APP_MODELTASKS_H

#include "GraphTypes.h"
#include "SupportParam.h"
#include "back/base/TaskBase.h"
#include "back/profile/CfgTypes.h"

// The support generator's parameters from the support settings, as the 3D view
// places supports and the generation task asks for them: type 0 tree, any
// other line; every field the settings do not name keeps its default.
support::SupportParam toSupportParam(const CfgSupport& cfg);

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

#endif
