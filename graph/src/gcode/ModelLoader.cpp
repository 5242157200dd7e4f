#include "ModelLoader.h"

#include <memory>
#include <vector>

#include "G1Command.h"
#include "GcodeModel.h"
#include "GcodeParser.h"
#include "PublicFunc.h"
#include "X3gParser.h"

namespace graph {

GcodeModel* ModelLoader::getGcodeModel(FrameMode& frameMode, const std::string& path,
                                       const GTimeParam& timeParam,
                                       zqmesh::ProgressCallback callback, void* userData,
                                       const CalConsumeType& consumeType)
{
    GcodeParser parser;
    std::vector<LayerCommand> layers;
    if (parser.loadGcode(path, layers, callback, userData) != 0)
        return nullptr;

    bool plan = consumeType != _CCT_HEADER;
    if (consumeType == _CCT_PLANNED_UNLESS_GX)
        plan = PublicFunc::toLower(PublicFunc::getFileExt(path)) != "gx";
    const float headerTime = parser.headerPrintTime();
    const float headerRight = float(parser.getExtrusionConsume(_ET_RIGHT));
    const float headerLeft = float(parser.getExtrusionConsume(_ET_LEFT));

    zqmesh::Vector3 printRange;
    std::unique_ptr<GcodeModel> model(parser.hasPrintRange(printRange)
                                          ? new GcodeModel(path, printRange)
                                          : new GcodeModel(path));
    model->setCommentValue(parser.gcomment());
    // The lists are handed over and released as the layers are made.
    if (model->setCommands(std::move(layers), timeParam, plan, headerTime, headerRight,
                           headerLeft) != 0)
        return nullptr;
    model->setExtruderSwitchTimes(parser.extruderSwitchCount());
    frameMode = static_cast<FrameMode>(parser.frameMode());
    return model.release();
}

GcodeModel* ModelLoader::getX3GModel(const std::string& path, const GTimeParam& timeParam,
                                     zqmesh::ProgressCallback callback, void* userData)
{
    std::vector<LayerCommand> layers;
    {
        X3gParser parser;
        if (parser.loadX3g(path, layers, callback, userData) != 0)
            return nullptr;
    }
    std::unique_ptr<GcodeModel> model(new GcodeModel(path));
    if (model->setCommands(std::move(layers), timeParam, true, 0.0f, 0.0f, 0.0f) != 0)
        return nullptr;
    return model.release();
}

}  // namespace graph
