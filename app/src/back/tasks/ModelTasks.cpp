/*
 * Runs mesh repair, support generation, image-to-relief conversion and cutting on the worker
 * thread by calling the GraphMgr singleton. The setters run on the GUI thread and copy their
 * arguments into the task. Each run() reports 0% first, then calls the facade, passing a static
 * progress function and the task itself as a void*. A nonzero result becomes errored() with the
 * task's code and a message from modelTaskFailure. Every run ends by dropping its models or image,
 * whether it succeeded or failed. toSupportParam turns the support settings into the generator's
 * parameters.
 */
#include "back/tasks/ModelTasks.h"

#include <algorithm>

#include "back/base/TextMgr.h"
#include "back/core/GraphMgr.h"

// A result of 2 adds the out-of-memory line. Any other nonzero result gives the task's text alone.
QString modelTaskFailure(TextId text, int result)
{
    QString message = TextMgr::text(text);
    if (result == 2)
        message += "\n" + TextMgr::text(Tx642_OutOfMemoryYou);
    return message;
}

support::SupportParam toSupportParam(const CfgSupport& cfg)
{
    support::SupportParam param;
    param.overhangAngle = float(cfg.overhagThresh);
    param.touchPlatOnly = cfg.touchPlatOnly;
    if (cfg.type == 0) {
        param.type = support::Tree;
        param.postSize = float(cfg.treePostSize);
        param.baseSize = float(cfg.treeBaseSize);
        // Tip layers grow with the post size but never go below 3. A 1.0 post gives int(1.5) = 1,
        // so 3. A 4.0 post gives 6.
        param.tipLayers = std::max(3, int(1.5 * cfg.treePostSize));
        // The single-precision 0.2 widened to double: 0.3 mm gives 1 layer, not 2.
        param.baseLayers = int(cfg.treeBaseHeight / double(0.2f) + 0.5);
    } else {
        param.type = support::Line;
        // Line supports use a fixed point spacing. Tree-only fields keep their defaults.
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
    // The facade gets a plain function pointer and a void*. The pointer passed with it is always
    // this task, so the cast recovers it, and updated() is emitted on whichever thread makes the
    // call.
    auto* self = static_cast<TaskRepairModel*>(task);
    emit self->updated(TaskStatus{percent, self->description()});
}

void TaskRepairModel::run()
{
    // The status shows the task at 0% before the facade's first report.
    updateCall(0, this);
    const int ret = Singleton<GraphMgr>::instance()->repairModel(m_models, updateCall, this);
    if (ret != 0)
        emit errored(TaskError{10, modelTaskFailure(Tx654_SomethingWentWrongDuring, ret)});
    // Cleared on success and failure alike, so an idle task holds no model.
    m_models.clear();
}

void TaskGenSupport::setArgs(const graph::ModelPtrs& models, const CfgSupport& cfg)
{
    m_models = models;
    m_cfg = cfg;
}

QString TaskGenSupport::description()
{
    return TextMgr::text(Tx172_GeneratingSupportStructures);
}

void TaskGenSupport::updateCall(int percent, void* task)
{
    auto* self = static_cast<TaskGenSupport*>(task);
    emit self->updated(TaskStatus{percent, self->description()});
}

void TaskGenSupport::run()
{
    updateCall(0, this);
    const support::SupportParam param = toSupportParam(m_cfg);
    const int ret = Singleton<GraphMgr>::instance()->generateSupport(m_models, param, updateCall, this);
    if (ret != 0)
        emit errored(TaskError{4, modelTaskFailure(Tx577_SomethingWentWrongDuring, ret)});
    m_models.clear();
}

void TaskLoadAnaglyph::setArgs(QImage& image, const QString& name, const graph::AnaglyphParam& param)
{
    // A new image on each call. An image left by an earlier setArgs that never ran is dropped
    // here.
    m_image = std::make_unique<QImage>();
    m_image->swap(image);
    m_name = name;
    m_param = param;
}

QString TaskLoadAnaglyph::description()
{
    return TextMgr::text(Tx170_ConvertingImageToStl);
}

void TaskLoadAnaglyph::run()
{
    // A run without an image (no setArgs since the last one) converts nothing.
    const int ret = m_image ? Singleton<GraphMgr>::instance()->loadAnaglyphImage(*m_image, m_name, m_param) : 1;
    if (ret != 0)
        emit errored(TaskError{6, modelTaskFailure(Tx602_ConvertImageToStl, ret)});
    m_image.reset();
}

void TaskCut::setArgs(const graph::ModelPtrs& models, bool keepPosition)
{
    m_models = models;
    m_keepPosition = keepPosition;
    // The plane is copied at hand-over time. m_hasPlane is false when none is shown, and run()
    // then cuts nothing.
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
    // No plane was shown at the hand-over: the edit manager's stored one may
    // be a plane of an earlier cut, so nothing is cut by it.
    const int ret = m_hasPlane ? Singleton<GraphMgr>::instance()->cutPickedModel(m_models, m_plane, m_keepPosition,
                                                                                  updateCall, this)
                               : 1;
    if (ret != 0)
        emit errored(TaskError{11, modelTaskFailure(Tx603_SomethingWentWrongDuring, ret)});
    m_models.clear();
}
