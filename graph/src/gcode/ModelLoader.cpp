/*
 * Builds preview models from G-code, ".gx" and X3G files. For G-code, the parser either returns
 * per-layer command lists or, when it streams the file as one path, passes its moves to SplitSink.
 * SplitSink splits those moves into layers with GcodeZSplit and, when planning, feeds the same
 * moves to a GcodeConsume. Either the streamed layers and estimate or the command lists then go to
 * the GcodeModel, along with the header's time and filament values.
 */
#include "ModelLoader.h"

#include <memory>
#include <vector>

#include "G1Command.h"
#include "GcodeConsume.h"
#include "GcodeLayer.h"
#include "GcodeModel.h"
#include "GcodeParser.h"
#include "GcodeZSplit.h"
#include "PublicFunc.h"
#include "X3gParser.h"

namespace graph {

namespace {

// A file read as one path: its moves are split into layers and planned as they are
// read, so that the file's moves and its layers never both exist whole.
class SplitSink : public GcodeParser::MoveSink {
public:
    // Without planning, m_consume stays null, and finish() returns null.
    SplitSink(const GTimeParam& timeParam, bool plan)
    {
        if (plan) m_consume = std::make_shared<GcodeConsume>(timeParam);
    }

    // Must run before any take(), which dereferences m_split.
    void begin(float area0, float area1) override { m_split.reset(new GcodeZSplit(area0, area1)); }

    void take(const G1Command* first, const G1Command* last) override
    {
        m_split->add(first, last);
        // Both receive each batch in file order, so the layers and the estimate come from the same
        // moves.
        if (m_consume) m_consume->addPathMoves(first, last);
    }

    // The planned estimate, or null when the header's values are wanted.
    std::shared_ptr<GcodeConsume> finish(std::vector<std::unique_ptr<GcodeLayer>>& layers)
    {
        m_split->finish();
        // The swap hands the finished layers to the caller without copying them.
        layers.swap(m_split->layers());
        if (m_consume) m_consume->finish();
        return m_consume;
    }

private:
    std::unique_ptr<GcodeZSplit> m_split;
    std::shared_ptr<GcodeConsume> m_consume;
};

}  // namespace

GcodeModel* ModelLoader::getGcodeModel(FrameMode& frameMode, const std::string& path,
                                       const GTimeParam& timeParam,
                                       zqmesh::ProgressCallback callback, void* userData,
                                       const CalConsumeType& consumeType)
{
    // Only _CCT_HEADER turns planning off, except that _CCT_PLANNED_UNLESS_GX also does for a file
    // whose extension is "gx" in any letter case.
    bool plan = consumeType != _CCT_HEADER;
    if (consumeType == _CCT_PLANNED_UNLESS_GX)
        plan = PublicFunc::toLower(PublicFunc::getFileExt(path)) != "gx";

    GcodeParser parser;
    std::vector<LayerCommand> layers;
    SplitSink sink(timeParam, plan);
    // The sink is passed whether or not the parser streams; its finish() runs only for a streamed
    // file.
    if (parser.loadGcode(path, layers, callback, userData, &sink) != 0)
        return nullptr;

    const float headerTime = parser.headerPrintTime();
    const float headerRight = float(parser.getExtrusionConsume(_ET_RIGHT));
    const float headerLeft = float(parser.getExtrusionConsume(_ET_LEFT));

    zqmesh::Vector3 printRange;
    std::unique_ptr<GcodeModel> model(parser.hasPrintRange(printRange)
                                          ? new GcodeModel(path, printRange)
                                          : new GcodeModel(path));
    model->setCommentValue(parser.gcomment());
    if (parser.streamed()) {
        std::vector<std::unique_ptr<GcodeLayer>> split;
        std::shared_ptr<GcodeConsume> consume = sink.finish(split);
        // Without planning, the estimate is built from the header's print time and per-extruder
        // consumption.
        if (!consume) consume = std::make_shared<GcodeConsume>(headerTime, headerLeft, headerRight);
        if (model->setSplitLayers(std::move(split), std::move(consume), layers) != 0)
            return nullptr;
    } else if (model->setCommands(std::move(layers), timeParam, plan, headerTime, headerRight,
                                  headerLeft) != 0) {
        // The lists are handed over and released as the layers are made.
        return nullptr;
    }
    model->setExtruderSwitchTimes(parser.extruderSwitchCount());
    frameMode = static_cast<FrameMode>(parser.frameMode());
    return model.release();
}

GcodeModel* ModelLoader::getX3GModel(const std::string& path, const GTimeParam& timeParam,
                                     zqmesh::ProgressCallback callback, void* userData)
{
    std::vector<LayerCommand> layers;
    {
        // This scope ends the parser's lifetime before the model is built.
        X3gParser parser;
        if (parser.loadX3g(path, layers, callback, userData) != 0)
            return nullptr;
    }
    std::unique_ptr<GcodeModel> model(new GcodeModel(path));
    // An X3G file is always planned, so the header values passed are zero.
    if (model->setCommands(std::move(layers), timeParam, true, 0.0f, 0.0f, 0.0f) != 0)
        return nullptr;
    return model.release();
}

}  // namespace graph
