#include "back/tasks/ModelTasks.h"

#include <algorithm>

#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"

support::SupportParam toSupportParam(const CfgSupport& cfg)
{
    support::SupportParam param;
    param.overhangAngle = float(cfg.overhagThresh);
    param.touchPlatOnly = cfg.touchPlatOnly;
    if (cfg.type == 0) {
        param.type = support::Tree;
        param.postSize = float(cfg.treePostSize);
        param.baseSize = float(cfg.treeBaseSize);
        param.tipLayers = std::max(3, int(1.5 * cfg.treePostSize));
        // The single-precision 0.2 widened to double: 0.3 mm gives 1 layer, not 2.
        param.baseLayers = int(cfg.treeBaseHeight / double(0.2f) + 0.5);
    } else {
        param.type = support::Line;
        param.pointSpacing = 0.2f;
        param.postSize = float(cfg.linePillarSize);
    }
    return param;
}

QString TaskRepairModel::description()
{
    return TextMgr::text(Tx179_RepairingModel);
}

void TaskRepairModel::updateCall(int percent, void* task)
{
    auto* self = static_cast<TaskRepairModel*>(task);
    emit self->updated(TaskStatus{percent, self->description()});
}

void TaskRepairModel::run()
{
    updateCall(0, this);
    const int ret = Singleton<GraphMgr>::instance()->repairModel(m_models, updateCall, this);
    if (ret != 0) {
        QString message = TextMgr::text(Tx654_SomethingWentWrongDuring);
        if (ret == 2)
            message += "\n" + TextMgr::text(Tx642_OutOfMemoryYou);
        emit errored(TaskError{10, message});
    }
    m_models.clear();
}

void TaskCut::setArgs(const graph::ModelPtrs& models, bool keepPosition)
{
    m_models = models;
    m_keepPosition = keepPosition;
    m_hasPlane = Singleton<GraphMgr>::instance()->getCutPlaneInfo(m_plane);
}

QString TaskCut::description()
{
    return TextMgr::text(Tx171_CuttingModel);
}

void TaskCut::updateCall(int percent, void* task)
{
    auto* self = static_cast<TaskCut*>(task);
    emit self->updated(TaskStatus{percent, self->description()});
}

void TaskCut::run()
{
    updateCall(0, this);
    GraphMgr* graph = Singleton<GraphMgr>::instance();
    const int ret = m_hasPlane ? graph->cutPickedModel(m_models, m_plane, m_keepPosition, updateCall, this)
                               : graph->cutPickedModel(m_models, m_keepPosition, updateCall, this);
    if (ret != 0) {
        QString message = TextMgr::text(Tx603_SomethingWentWrongDuring);
        if (ret == 2)
            message += "\n" + TextMgr::text(Tx642_OutOfMemoryYou);
        emit errored(TaskError{11, message});
    }
    m_models.clear();
}
