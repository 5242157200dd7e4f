// The model manager's G-code preview side: loading sliced files into preview
// models, the queries on the scene's preview model, and the estimate that the
// slice run writes into ".gx" headers.
#include "ModelManagerImpl.h"

#include <climits>
#include <memory>
#include <cstdio>
#include <string>

#include "ExceptionGuard.h"
#include "GcodeConsume.h"
#include "GcodeModel.h"
#include "GcodeParser.h"
#include "ModelLoader.h"
#include "PublicFunc.h"
#include "Scene.h"
#include "Singleton.h"
#include "Log.h"

namespace graph {

namespace {

// The scene's preview model, or null when none is loaded. Every query below treats null as nothing
// to preview and answers with a neutral value: 0, -1, false, an empty path or the structure render
// mode.
GcodeModel* previewModel()
{
    return Singleton<Scene>::instance()->m_gcodeModel.get();
}

// The extension is compared case-insensitively, so "part.GX" counts as well.
bool isGxName(const std::string& name)
{
    return PublicFunc::toLower(PublicFunc::getFileExt(name)) == "gx";
}

// Files other than ".gx" were timed without their tool changes.
float printTime(const std::string& name, float planned, int switches, float switchTime)
{
    if (isGxName(name)) return planned;
    // A ".gx" name returns the planned time unchanged. Otherwise each tool change adds
    // switchTime/60, and a negative count counts as none: planned 120, 6 switches and switchTime
    // 30 give 120 + 6 * 30 / 60 = 123.
    return planned + float(switches < 0 ? 0 : switches) * switchTime / 60.0f;
}

// The same estimate for a loaded preview model, taken from its name, its planned time and its
// recorded switch count.
float printTime(const GcodeModel& model, float switchTime)
{
    return printTime(model.name(), model.getTimeConsume(), model.extruderSwitchTimes(), switchTime);
}

}  // namespace

// Loads ".gcode", ".g" or ".gx" (any case) through the G-code loader and ".x3g" through the X3G
// loader, inside runGuarded. Returns 0 with id filled, 1 when the loader gives no model and 4 for
// any other extension; on 1 or 4, id keeps its old model and type.
int ModelManagerImpl::loadGcode(GcodeId& id, const QString& path, const GTimeParam& timeParam,
                                const QString& name, void (*progress)(int, void*), void* userData)
{
    const std::string file = path.toStdString();
    const std::string modelName = name.toStdString();
    return runGuarded([&]() -> int {
        const std::string ext = PublicFunc::toLower(PublicFunc::getFileExt(file));
        GcodeModel* model = nullptr;
        if (ext == "gcode" || ext == "g" || ext == "gx") {
            // The print mode is read into a copy and written back only after a model was made, so
            // a failed load leaves id.frameMode unchanged.
            FrameMode frameMode = id.frameMode;
            model = ModelLoader::getGcodeModel(frameMode, file, timeParam, progress, userData,
                                               _CCT_PLANNED_UNLESS_GX);
            if (!model) {
                zqmesh::logText("Fail To Load Gcode Model(%s)!\n", file.c_str());
                return 1;
            }
            id.frameMode = frameMode;
        } else if (ext == "x3g") {
            // X3G files say nothing of the print mode: the caller's stays.
            model = ModelLoader::getX3GModel(file, timeParam, progress, userData);
            if (!model) {
                zqmesh::logText("Fail To Load X3G Model(%s)!\n", file.c_str());
                return 1;
            }
        } else {
            zqmesh::logText("Unknown File Type(%s)\n", ext.c_str());
            return 4;
        }
        // Only reached on success, so id's model and type change together.
        id.model = model;
        id.type = 0;
        // An empty name keeps whatever name the loader gave.
        if (!modelName.empty()) model->setName(modelName);
        return 0;
    });
}

// Estimates time and material for a G-code file without touching the scene's preview model.
// Returns 4 for extensions other than ".gcode", ".g" or ".gx" (".x3g" included), 1 when the parser
// fails, and 0 with the outputs set; on 1 or 4 the outputs are not written.
int ModelManagerImpl::getPrintTimeAndMaterial(const QString& path, float switchTime,
                                              const GTimeParam& timeParam, float& time,
                                              float& material, float& material2)
{
    const std::string file = path.toStdString();
    return runGuarded([&]() -> int {
        const std::string ext = PublicFunc::toLower(PublicFunc::getFileExt(file));
        if (ext != "gcode" && ext != "g" && ext != "gx") {
            zqmesh::logText("Unknown File Type(%s)\n", ext.c_str());
            return 4;
        }
        // Planned from the reader's moves as a preview model plans them, without
        // the preview's drawing data, which a slice's wrap would build only to
        // throw away.
        GcodeParser parser;
        std::vector<LayerCommand> layers;
        if (parser.loadGcode(file, layers, nullptr, nullptr) != 0) {
            zqmesh::logText("Fail To Load Model(%s)!\n", file.c_str());
            return 1;
        }
        const GcodeConsume consume(layers, timeParam);
        // The switch count comes from the parser here, while the preview path takes it from the
        // model.
        time = printTime(file, consume.getTimeConsume(), parser.extruderSwitchCount(), switchTime);
        // material2 depends on the scene's current frame mode, not on anything read from the file.
        material = consume.getExtrusionConsume(_ET_RIGHT);
        // Duplicate and mirror print run the same moves on both extruders.
        material2 = Singleton<Scene>::instance()->frameMode() != _FM_SINGLE
                        ? material
                        : consume.getExtrusionConsume(_ET_LEFT);
        return 0;
    });
}

int ModelManagerImpl::getGcodeLayerCount()
{
    const GcodeModel* model = previewModel();
    return model ? model->layerCount() : 0;
}

int ModelManagerImpl::getGcodeCurrentLayer()
{
    const GcodeModel* model = previewModel();
    // The model counts layers from one and the result counts from zero, so a model at layer 5
    // reports 4; with no preview model the result is -1.
    return model ? model->getCurrentLayer() - 1 : -1;
}

void ModelManagerImpl::setGcodeCurrentLayer(unsigned int n)
{
    GcodeModel* model = previewModel();
    if (!model) return;
    // Past the int range: every layer.
    model->setCurrentLayer(n > unsigned(INT_MAX) ? -1 : int(n));
}

float ModelManagerImpl::getGcodeCurrentHeight()
{
    const GcodeModel* model = previewModel();
    return model ? model->getCurrentHeight() : 0.0f;
}

unsigned int ModelManagerImpl::getGcodeCurrentLayerPathCount()
{
    const GcodeModel* model = previewModel();
    return model ? unsigned(model->getCurrentLayerPathCount()) : 0u;
}

unsigned int ModelManagerImpl::getGcodeCurrentLayerPath()
{
    const GcodeModel* model = previewModel();
    return model ? unsigned(model->getCurrentLayerPath()) : 0u;
}

void ModelManagerImpl::setGcodeCurrentLayerPath(unsigned int n)
{
    if (GcodeModel* model = previewModel()) model->setCurrentLayerPath(n);
}

void ModelManagerImpl::setGcodeRenderMode(GcodeRenderMode mode)
{
    if (GcodeModel* model = previewModel()) model->setRenderMode(mode);
}

GcodeRenderMode ModelManagerImpl::getGcodeRenderMode()
{
    const GcodeModel* model = previewModel();
    return model ? model->renderMode() : _GRM_STRUCTURE;
}

void ModelManagerImpl::setGcodeCurrentLayerOnly(bool only)
{
    if (GcodeModel* model = previewModel()) model->setCurrentLayerOnly(only);
}

bool ModelManagerImpl::isGcodeCurrentLayerOnly()
{
    const GcodeModel* model = previewModel();
    return model && model->isCurrentLayerOnly();
}

void ModelManagerImpl::setGcodeRetractionVisible(bool visible)
{
    if (GcodeModel* model = previewModel()) model->setRetractionVisible(visible);
}

bool ModelManagerImpl::isGcodeRetractionVisible()
{
    const GcodeModel* model = previewModel();
    return model && model->isRetractionVisible();
}

void ModelManagerImpl::setGcodeTravelVisible(bool visible)
{
    if (GcodeModel* model = previewModel()) model->setTravelVisible(visible);
}

bool ModelManagerImpl::isGcodeTravelVisible()
{
    const GcodeModel* model = previewModel();
    return model && model->isTravelVisible();
}

float ModelManagerImpl::getGcodePrintTime(float switchTime)
{
    const GcodeModel* model = previewModel();
    // Uses the same switch-time correction as for files, so a ".gx" preview shows its planned
    // time.
    return model ? printTime(*model, switchTime) : 0.0f;
}

float ModelManagerImpl::getGcodePrintMaterial(const ExtruderType& type)
{
    const GcodeModel* model = previewModel();
    return model ? model->getExtrusionConsume(type) : 0.0f;
}

bool ModelManagerImpl::getGcodeLayerHeightRange(float& low, float& high)
{
    const GcodeModel* model = previewModel();
    // With no preview model the result is false and low and high are left untouched.
    if (!model) return false;
    low = model->lowHeight();
    high = model->highHeight();
    return true;
}

QString ModelManagerImpl::getGcodeFilePath()
{
    const GcodeModel* model = previewModel();
    // Paths are UTF-8 inside the library.
    return model ? QString::fromStdString(model->path()) : QString();
}

}  // namespace graph
