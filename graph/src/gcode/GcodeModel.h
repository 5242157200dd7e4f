#ifndef GRAPH_GCODEMODEL_H
#define GRAPH_GCODEMODEL_H

#include <memory>
#include <string>
#include <vector>

#include "GraphTypes.h"
#include "base/AABB.h"
#include "base/Vector.h"

namespace graph {

struct G1Command;
struct LayerCommand;
struct GTimeParam;
class GcodeConsume;
class GcodeLayer;
class GcodeLayerCache;

// Preview of one sliced file, owned by the scene once handed over. Built on the
// loading thread without OpenGL calls; drawn on the GUI thread, which creates
// the drawing resources at the first drawing.
class GcodeModel {
public:
    explicit GcodeModel(const std::string& path);
    // The box is the printer's range (-x, -y, 0) to (x, y, z), not the moves'.
    GcodeModel(const std::string& path, const zqmesh::Vector3& printRange);
    ~GcodeModel();
    GcodeModel(const GcodeModel&) = delete;
    GcodeModel& operator=(const GcodeModel&) = delete;

    // Builds the layers, box, estimate (planned, or the given header values) and
    // height range; returns 0. An exception leaves no layers and no estimate.
    int setCommands(const std::vector<LayerCommand>& layers, const GTimeParam& timeParam,
                    bool calcConsume, float time, float rightFilament, float leftFilament);
    // The same with the reader's lists handed over: each layer's moves are released
    // once its layer and its share of the estimate are made, so that the moves and
    // the segments of a large file never both exist whole. `layers` ends up empty.
    int setCommands(std::vector<LayerCommand>&& layers, const GTimeParam& timeParam,
                    bool calcConsume, float time, float rightFilament, float leftFilament);
    // Layers already split by Z from a file read as one path of moves (see GcodeZSplit),
    // with its estimate; `paths` are the reader's lists, for the height range only.
    int setSplitLayers(std::vector<std::unique_ptr<GcodeLayer>>&& layers,
                       std::shared_ptr<GcodeConsume> consume,
                       const std::vector<LayerCommand>& paths);
    void initlize(const std::vector<LayerCommand>& layers);
    // A file without layer markers: the moves are split into layers by Z.
    void initlize(const std::vector<G1Command>& commands);
    void clearLayerList();
    void calcAABB();
    void calcHeightRange(const std::vector<LayerCommand>& layers);

    // Draws the shown layers in the current OpenGL state; the matrix stack
    // stays balanced. secondCopy marks the copy of duplicate and mirror print.
    void render(float alpha, bool secondCopy);
    void beginRender(float alpha);
    void endRender();

    void setRenderMode(GcodeRenderMode mode);
    GcodeRenderMode renderMode() const { return m_renderMode; }
    int layerCount() const { return int(m_layers.size()); }
    // Layers 1 to n are shown; negative or too large shows all.
    void setCurrentLayer(int n);
    int getCurrentLayer() const { return m_currentLayer; }
    float getCurrentHeight() const;
    int getCurrentLayerPathCount() const;
    void setCurrentLayerPath(unsigned int n);
    int getCurrentLayerPath() const { return m_currentLayerPath; }
    void setCurrentLayerOnly(bool on) { m_currentLayerOnly = on; }
    bool isCurrentLayerOnly() const { return m_currentLayerOnly; }
    void setRetractionVisible(bool visible) { m_retractionVisible = visible; }
    bool isRetractionVisible() const { return m_retractionVisible; }
    void setTravelVisible(bool visible) { m_travelVisible = visible; }
    bool isTravelVisible() const { return m_travelVisible; }

    // Print time in minutes and filament in metres; valid from setCommands on.
    float getTimeConsume() const;
    float getExtrusionConsume(const ExtruderType& extruder) const;

    void setExtruderSwitchTimes(int n) { m_extruderSwitchTimes = n < 0 ? 0 : n; }
    int extruderSwitchTimes() const { return m_extruderSwitchTimes; }

    void setName(const std::string& name) { m_name = name; }
    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    void setCommentValue(const GcodeCommentValue& value) { m_commentValue = value; }
    const GcodeCommentValue& commentValue() const { return m_commentValue; }

    // The layer pictures kept between frames (never null).
    const GcodeLayerCache& layerCache() const { return *m_layerCache; }

    float lowHeight() const { return m_lowHeight; }
    float highHeight() const { return m_highHeight; }

private:
    // `owned`, when given, is `layers` itself, released layer by layer.
    void build(const std::vector<LayerCommand>& layers, std::vector<LayerCommand>* owned,
               GcodeConsume* consume);
    void splitByZ(const std::vector<G1Command>& commands);
    void appendLayers(std::vector<std::unique_ptr<GcodeLayer>>& layers);
    // Layers built where no context chose the kind (the loading thread) become the
    // kind the drawing context needs.
    void matchLayerKind();
    void trimEmptyLayers();
    void appendLayer(std::unique_ptr<GcodeLayer> layer);

    std::string m_name;
    std::string m_path;
    int m_currentLayer = 0;       // shown-layer count; the top shown layer is one below
    int m_currentLayerPath = 0;   // segments drawn of the top shown layer
    bool m_currentLayerOnly = false;
    bool m_retractionVisible = false;
    bool m_travelVisible = false;
    // Shared only so that the estimate's type may stay incomplete here.
    std::shared_ptr<GcodeConsume> m_gcodeConsume;

public:
    // Box of all moves of the file, mm, in scene coordinates of the main copy.
    zqmesh::AABB m_aabb;
    // Box of the beads the file lays down (no travel, no retraction): what the frame
    // test judges, as it judges the models before a slice.
    zqmesh::AABB m_printedAabb;

private:
    bool m_aabbFromLayers = true;
    int m_extruderSwitchTimes = 0;
    std::vector<std::unique_ptr<GcodeLayer>> m_layers;
    GcodeCommentValue m_commentValue;
    bool m_updateAll = true;         // every layer must recolour before drawing
    // Pictures of the layers below the top one, for layer steps.
    std::unique_ptr<GcodeLayerCache> m_layerCache;
    bool m_updateSecondCopy = true;  // second-copy colours still to be built
    GcodeRenderMode m_renderMode = _GRM_STRUCTURE;
    float m_lowHeight = 0.2f;
    float m_highHeight = 0.5f;
};

}  // namespace graph

#endif
