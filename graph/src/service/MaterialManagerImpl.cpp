/*
 * Maps each colour entry point onto the ColorManager singleton. Per-extruder colours go through
 * its setters, while support, cut-plane and rotation-ball values are written straight into its
 * public fields. Every getter copies the stored Color into four floats through getColorComponent.
 * A setter's boolean is decided from other singletons: the scene's model list and flags, the
 * PickContainer selection and hover, the gcode model, the cut plane and the gizmo's dragging mode.
 * Setters that write a support field return true unconditionally, and the gradual-layer,
 * current-colour and height-range calls return nothing.
 */
#include "MaterialManagerImpl.h"

#include <memory>
#include <vector>

#include "ColorManager.h"
#include "ModelManipulation.h"
#include "PickContainer.h"
#include "Scene.h"
#include "SceneSingletons.h"
#include "Singleton.h"

// The colour service. Setters only store into the colour table and answer
// whether something on screen uses the value now; the next frame reads the
// table, so no scene object is touched here.

namespace graph {

namespace {

// Shorthand for the process-wide colour table, fetched from the singleton on each call.
ColorManager* colors()
{
    return Singleton<ColorManager>::instance();
}

// True when the scene holds any model of any kind, which is what several model-colour setters
// report.
bool hasModel()
{
    return !scene()->getModels().empty();
}

// Packs the four channels in r, g, b, a order with no clamping, so out-of-range values are stored
// as given.
Color makeColor(float r, float g, float b, float a)
{
    return Color{r, g, b, a};
}

}  // namespace

// Copies each channel of colour into the matching out-parameter; every getter shares it, so the r,
// g, b, a order stays in one place.
void MaterialManagerImpl::getColorComponent(float& r, float& g, float& b, float& a, const Color& colour)
{
    r = colour.r;
    g = colour.g;
    b = colour.b;
    a = colour.a;
}

bool MaterialManagerImpl::setModelColor(const ExtruderType& extruder, float r, float g, float b, float a)
{
    colors()->setModelColor(extruder, makeColor(r, g, b, a));
    return hasModel();
}

void MaterialManagerImpl::getModelColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->getModelColor(extruder));
}

bool MaterialManagerImpl::setPickedModelColor(const ExtruderType& extruder, float r, float g, float b, float a)
{
    colors()->setPickedModelColor(extruder, makeColor(r, g, b, a));
    // The picked colour shows only on selected models, so the answer is whether the selection
    // holds any.
    return !Singleton<PickContainer>::instance()->m_pickedModels.empty();
}

void MaterialManagerImpl::getPickedModelColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->getPickedModelColor(extruder));
}

bool MaterialManagerImpl::setModelHoverColor(const ExtruderType& extruder, float r, float g, float b, float a)
{
    colors()->setModelHoverColor(extruder, makeColor(r, g, b, a));
    // Any hovered object counts, whatever its kind or extruder.
    return Singleton<PickContainer>::instance()->m_hoverObject != nullptr;
}

void MaterialManagerImpl::getModelHoverColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->getModelHoverColor(extruder));
}

bool MaterialManagerImpl::setPickedModelHoverColor(const ExtruderType& extruder, float r, float g, float b, float a)
{
    colors()->setPickedModelHoverColor(extruder, makeColor(r, g, b, a));
    // Same test as the plain hover colour: picked or not, a hovered object makes the change
    // visible.
    return Singleton<PickContainer>::instance()->m_hoverObject != nullptr;
}

void MaterialManagerImpl::getPickedModelHoverColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->getPickedModelHoverColor(extruder));
}

bool MaterialManagerImpl::setGcodeModelColor(const ExtruderType& extruder, float r, float g, float b, float a)
{
    colors()->setGcodeModelColor(extruder, makeColor(r, g, b, a));
    // Both gcode colours are drawn on the loaded gcode model, so without one the change shows
    // nothing.
    return scene()->m_gcodeModel != nullptr;
}

void MaterialManagerImpl::getGcodeModelColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->getGcodeModelColor(extruder));
}

bool MaterialManagerImpl::setGcodeSupportColor(const ExtruderType& extruder, float r, float g, float b, float a)
{
    colors()->setGcodeSupportColor(extruder, makeColor(r, g, b, a));
    return scene()->m_gcodeModel != nullptr;
}

void MaterialManagerImpl::getGcodeSupportColor(const ExtruderType& extruder, float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->getGcodeSupportColor(extruder));
}

bool MaterialManagerImpl::setModelOutlineColor(float r, float g, float b, float a)
{
    colors()->setModelOutlineColor(makeColor(r, g, b, a));
    // The outline needs both a model and the outline display switched on.
    return hasModel() && scene()->m_showOutline;
}

void MaterialManagerImpl::getModelOutlineColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->getModelOutlineColor());
}

bool MaterialManagerImpl::setSteepSurfaceColor(float r, float g, float b, float a)
{
    colors()->setSteepSurfaceColor(makeColor(r, g, b, a));
    // Steep faces are shown only while the steep display flag is on.
    return hasModel() && scene()->m_showSteep;
}

void MaterialManagerImpl::getSteepSurfaceColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->getSteepSurfaceColor());
}

bool MaterialManagerImpl::setTouchFloorSurfaceColor(float r, float g, float b, float a)
{
    colors()->setTouchFloorSurfaceColor(makeColor(r, g, b, a));
    return hasModel();
}

void MaterialManagerImpl::getTouchFloorSurfaceColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->getTouchFloorSurfaceColor());
}

bool MaterialManagerImpl::setModelErrorColor(float r, float g, float b, float a)
{
    colors()->setModelErrorColor(makeColor(r, g, b, a));
    return hasModel();
}

void MaterialManagerImpl::getModelErrorColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->getModelErrorColor());
}

bool MaterialManagerImpl::setSupportColor(float r, float g, float b, float a)
{
    // Support colours are plain fields of the table; with no scene test, this and the other
    // support and preview setters answer true.
    colors()->m_supportColor = makeColor(r, g, b, a);
    return true;
}

void MaterialManagerImpl::getSupportColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->m_supportColor);
}

bool MaterialManagerImpl::setSupportBackAlpha(float alpha)
{
    // The alpha is stored as given, with no range check.
    colors()->m_supportBackAlpha = alpha;
    return true;
}

float MaterialManagerImpl::getSupportBackAlpha()
{
    return colors()->m_supportBackAlpha;
}

bool MaterialManagerImpl::setPickedSupportColor(float r, float g, float b, float a)
{
    colors()->m_pickedSupportColor = makeColor(r, g, b, a);
    return true;
}

void MaterialManagerImpl::getPickedSupportColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->m_pickedSupportColor);
}

bool MaterialManagerImpl::setSupportHoverColor(float r, float g, float b, float a)
{
    colors()->m_supportHoverColor = makeColor(r, g, b, a);
    return true;
}

void MaterialManagerImpl::getSupportHoverColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->m_supportHoverColor);
}

bool MaterialManagerImpl::setPickedSupportHoverColor(float r, float g, float b, float a)
{
    colors()->m_pickedSupportHoverColor = makeColor(r, g, b, a);
    return true;
}

void MaterialManagerImpl::getPickedSupportHoverColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->m_pickedSupportHoverColor);
}

bool MaterialManagerImpl::setSupportPreviewColor(float r, float g, float b, float a)
{
    colors()->m_supportPreviewColor = makeColor(r, g, b, a);
    return true;
}

void MaterialManagerImpl::getSupportPreviewColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->m_supportPreviewColor);
}

bool MaterialManagerImpl::setSupportPreviewErrorColor(float r, float g, float b, float a)
{
    colors()->m_supportPreviewErrorColor = makeColor(r, g, b, a);
    return true;
}

void MaterialManagerImpl::getSupportPreviewErrorColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->m_supportPreviewErrorColor);
}

bool MaterialManagerImpl::setRotationBallRadius(float radius)
{
    // The radius is stored before the gizmo test, so it is kept even when this returns false.
    colors()->m_rotationBallRadius = radius;
    // The balls are drawn only by the gizmo's rotation rings.
    const ModelManipulation* gizmo = scene()->m_modelManipulation;
    // A null gizmo answers false.
    return gizmo && gizmo->m_draggingMode == DM_ROTATE;
}

bool MaterialManagerImpl::setCutPlaneColor(float r, float g, float b, float a)
{
    colors()->m_cutPlaneColor = makeColor(r, g, b, a);
    // The answer is whether the scene holds a cut plane at this moment.
    return scene()->m_cutPlane != nullptr;
}

void MaterialManagerImpl::getCutPlaneColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->m_cutPlaneColor);
}

bool MaterialManagerImpl::setCutPlanePickedColor(float r, float g, float b, float a)
{
    colors()->m_pickedCutPlaneColor = makeColor(r, g, b, a);
    return scene()->m_cutPlane != nullptr;
}

void MaterialManagerImpl::getCutPlanePickedColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->m_pickedCutPlaneColor);
}

void MaterialManagerImpl::setModelGraudalLayerColors(const std::vector<GradualLayer>& points)
{
    // Handed on as given; unlike the setters above, it reports nothing.
    colors()->setModelGradualColors(points);
}

void MaterialManagerImpl::setModelCurrentColor(float r, float g, float b, float a)
{
    // Stored as the table's current model colour for supports; the getter below reads the same
    // entry back.
    colors()->setModelCurrentColorForSupport(makeColor(r, g, b, a));
}

void MaterialManagerImpl::getModelCurrentColor(float& r, float& g, float& b, float& a)
{
    getColorComponent(r, g, b, a, colors()->modelCurrentColorForSupport());
}

void MaterialManagerImpl::setGcodeLayerHeightRange(float min, float max)
{
    colors()->setGcodeLayerHeightRange(min, max);
}

}  // namespace graph
