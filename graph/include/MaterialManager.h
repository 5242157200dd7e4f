/*
 * Abstract colour-table service, reached only through pointers from
 * GraphFactory::createMaterialManager and freed with deleteMaterialManager. Almost every colour
 * slot has a set/get pair: the setter takes four components and the getter writes them back
 * through references. Model, picked, hover, G-code and G-code support slots are keyed by
 * ExtruderType, while the rest are single. A few members break the pattern: a lone alpha, a
 * radius, a gradient upload and a layer-height range.
 */
#ifndef GRAPH_MATERIALMANAGER_H
#define GRAPH_MATERIALMANAGER_H

#include <vector>

#include "GraphTypes.h"

namespace graph {

// Service interface over the colour table. Colours are r, g, b, a in 0..1;
// a setter returns whether the change is visible in the scene now, so the
// caller knows whether to redraw.
class MaterialManager {
public:
    // Virtual so that deleteMaterialManager, which gets only the interface pointer, runs the
    // implementation's destructor.
    virtual ~MaterialManager() = default;

    // The extruder comes by const reference to an enum; the interface itself does not restrict
    // which ExtruderType values a slot accepts.
    virtual bool setModelColor(const ExtruderType& extruder, float r, float g, float b, float a) = 0;
    virtual void getModelColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) = 0;
    virtual bool setPickedModelColor(const ExtruderType& extruder, float r, float g, float b, float a) = 0;
    virtual void getPickedModelColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) = 0;
    virtual bool setModelHoverColor(const ExtruderType& extruder, float r, float g, float b, float a) = 0;
    virtual void getModelHoverColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) = 0;
    virtual bool setPickedModelHoverColor(const ExtruderType& extruder, float r, float g, float b, float a) = 0;
    virtual void getPickedModelHoverColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) = 0;
    virtual bool setModelOutlineColor(float r, float g, float b, float a) = 0;
    virtual void getModelOutlineColor(float& r, float& g, float& b, float& a) = 0;
    virtual bool setSteepSurfaceColor(float r, float g, float b, float a) = 0;
    virtual void getSteepSurfaceColor(float& r, float& g, float& b, float& a) = 0;
    virtual bool setTouchFloorSurfaceColor(float r, float g, float b, float a) = 0;
    virtual void getTouchFloorSurfaceColor(float& r, float& g, float& b, float& a) = 0;
    virtual bool setGcodeModelColor(const ExtruderType& extruder, float r, float g, float b, float a) = 0;
    virtual void getGcodeModelColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) = 0;
    virtual bool setGcodeSupportColor(const ExtruderType& extruder, float r, float g, float b, float a) = 0;
    virtual void getGcodeSupportColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a) = 0;
    virtual bool setModelErrorColor(float r, float g, float b, float a) = 0;
    virtual void getModelErrorColor(float& r, float& g, float& b, float& a) = 0;
    virtual bool setSupportColor(float r, float g, float b, float a) = 0;
    virtual void getSupportColor(float& r, float& g, float& b, float& a) = 0;
    // Only an alpha, unlike its neighbours, and the getter returns it rather than filling outputs.
    virtual bool setSupportBackAlpha(float alpha) = 0;
    virtual float getSupportBackAlpha() = 0;
    virtual bool setPickedSupportColor(float r, float g, float b, float a) = 0;
    virtual void getPickedSupportColor(float& r, float& g, float& b, float& a) = 0;
    virtual bool setSupportHoverColor(float r, float g, float b, float a) = 0;
    virtual void getSupportHoverColor(float& r, float& g, float& b, float& a) = 0;
    virtual bool setPickedSupportHoverColor(float r, float g, float b, float a) = 0;
    virtual void getPickedSupportHoverColor(float& r, float& g, float& b, float& a) = 0;
    virtual bool setSupportPreviewColor(float r, float g, float b, float a) = 0;
    virtual void getSupportPreviewColor(float& r, float& g, float& b, float& a) = 0;
    virtual bool setSupportPreviewErrorColor(float r, float g, float b, float a) = 0;
    virtual void getSupportPreviewErrorColor(float& r, float& g, float& b, float& a) = 0;
    // A size among the colours, with no getter; its bool carries the same redraw meaning as the
    // colour setters.
    virtual bool setRotationBallRadius(float radius) = 0;
    virtual bool setCutPlaneColor(float r, float g, float b, float a) = 0;
    virtual void getCutPlaneColor(float& r, float& g, float& b, float& a) = 0;
    virtual bool setCutPlanePickedColor(float r, float g, float b, float a) = 0;
    virtual void getCutPlanePickedColor(float& r, float& g, float& b, float& a) = 0;
    // Needs the scene's OpenGL context current: it uploads a texture.
    virtual void setModelGraudalLayerColors(const std::vector<GradualLayer>& points) = 0;
    // Returns void, unlike the other colour setters, so the caller learns nothing about whether a
    // redraw is needed.
    virtual void setModelCurrentColor(float r, float g, float b, float a) = 0;
    virtual void getModelCurrentColor(float& r, float& g, float& b, float& a) = 0;
    // ModelManager::getGcodeLayerHeightRange reports a low and high in the same order, so its
    // result can be passed here directly.
    virtual void setGcodeLayerHeightRange(float min, float max) = 0;
};

}  // namespace graph

#endif
