/*
 * Declares the concrete colour service behind the MaterialManager interface. Colours come in
 * set/get pairs: each setter takes four channels and returns a bool for whether the change is
 * visible, and each getter fills four out-parameters. Per-extruder entries take the extruder as
 * the first argument; the others are shared by all extruders. getColorComponent is the one public
 * member that is not an override and serves as the common copy-out helper of the getters.
 */
#ifndef GRAPH_MATERIALMANAGERIMPL_H
#define GRAPH_MATERIALMANAGERIMPL_H

#include "MaterialManager.h"

namespace graph {

// The colour service; it holds no data: the colour table, scene and
// selection are singletons, so any number of objects act on the same table.
class MaterialManagerImpl : public MaterialManager {
public:
    // Nothing to set up or free, since every value lives in the singletons.
    MaterialManagerImpl() = default;
    ~MaterialManagerImpl() override = default;

    // Per-extruder model colours: plain, picked, hovered and picked-and-hovered, each answered by
    // a different scene test.
    bool setModelColor(const ExtruderType& extruder, float r, float g, float b, float a) override;
    void getModelColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) override;
    bool setPickedModelColor(const ExtruderType& extruder, float r, float g, float b, float a) override;
    void getPickedModelColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) override;
    bool setModelHoverColor(const ExtruderType& extruder, float r, float g, float b, float a) override;
    void getModelHoverColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) override;
    bool setPickedModelHoverColor(const ExtruderType& extruder, float r, float g, float b, float a) override;
    void getPickedModelHoverColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) override;
    // Outline, steep, touch-floor and error colours are one for all extruders.
    bool setModelOutlineColor(float r, float g, float b, float a) override;
    void getModelOutlineColor(float& r, float& g, float& b, float& a) override;
    bool setSteepSurfaceColor(float r, float g, float b, float a) override;
    void getSteepSurfaceColor(float& r, float& g, float& b, float& a) override;
    bool setTouchFloorSurfaceColor(float r, float g, float b, float a) override;
    void getTouchFloorSurfaceColor(float& r, float& g, float& b, float& a) override;
    // Gcode colours are per extruder and matter only once a gcode model is loaded.
    bool setGcodeModelColor(const ExtruderType& extruder, float r, float g, float b, float a) override;
    void getGcodeModelColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) override;
    bool setGcodeSupportColor(const ExtruderType& extruder, float r, float g, float b, float a) override;
    void getGcodeSupportColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) override;
    bool setModelErrorColor(float r, float g, float b, float a) override;
    void getModelErrorColor(float& r, float& g, float& b, float& a) override;
    // Support colours, back alpha and preview colours are single values in the table.
    bool setSupportColor(float r, float g, float b, float a) override;
    void getSupportColor(float& r, float& g, float& b, float& a) override;
    // The only alpha-only entry; its getter returns the value instead of filling out-parameters.
    bool setSupportBackAlpha(float alpha) override;
    float getSupportBackAlpha() override;
    bool setPickedSupportColor(float r, float g, float b, float a) override;
    void getPickedSupportColor(float& r, float& g, float& b, float& a) override;
    bool setSupportHoverColor(float r, float g, float b, float a) override;
    void getSupportHoverColor(float& r, float& g, float& b, float& a) override;
    bool setPickedSupportHoverColor(float r, float g, float b, float a) override;
    void getPickedSupportHoverColor(float& r, float& g, float& b, float& a) override;
    bool setSupportPreviewColor(float r, float g, float b, float a) override;
    void getSupportPreviewColor(float& r, float& g, float& b, float& a) override;
    bool setSupportPreviewErrorColor(float r, float g, float b, float a) override;
    void getSupportPreviewErrorColor(float& r, float& g, float& b, float& a) override;
    // Has no getter in this interface.
    bool setRotationBallRadius(float radius) override;
    bool setCutPlaneColor(float r, float g, float b, float a) override;
    void getCutPlaneColor(float& r, float& g, float& b, float& a) override;
    bool setCutPlanePickedColor(float r, float g, float b, float a) override;
    void getCutPlanePickedColor(float& r, float& g, float& b, float& a) override;
    // These four return nothing.
    void setModelGraudalLayerColors(const std::vector<GradualLayer>& points) override;
    void setModelCurrentColor(float r, float g, float b, float a) override;
    void getModelCurrentColor(float& r, float& g, float& b, float& a) override;
    void setGcodeLayerHeightRange(float min, float max) override;

    // Public helper, not part of the interface: splits a Color into four floats.
    void getColorComponent(float& r, float& g, float& b, float& a, const Color& colour);
};

}  // namespace graph

#endif
