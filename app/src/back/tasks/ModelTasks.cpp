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
