/*
 * Keeps the colour table for the scene and the G-code preview, with defaults filled in by the
 * constructor. Per-extruder pairs are reached through extruderEntry, and prime tower triples
 * through towerEntry. The height table takes its colours from the speed table row by row, so the
 * speed rows must exist before setGcodeLayerHeightRange runs. The G-code lookups and tower
 * accessors return mutable references into the tables, so callers can recolour entries in place.
 * Gradual layers are packed into a 1D float RGBA texture, which needs the caller's OpenGL context
 * to be current.
 */
#include "ColorManager.h"

#include <GL/gl.h>

namespace graph {

namespace {

// Row count shared by the speed and height tables. setGcodeLayerHeightRange reads m_speedTable[k]
// for every k below this count, so the speed table must hold at least this many rows.
const int kValueRows = 11;

Color rgba(float r, float g, float b, float a)
{
    Color c;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
    return c;
}

int extruderEntry(ExtruderType extruder)
{
    // Only _ET_LEFT maps to 1. Every other value, _ET_NONE included, maps to 0.
    return extruder == _ET_LEFT ? 1 : 0;
}

// Tower triples keep entry 0 for models without an extruder.
int towerEntry(ExtruderType extruder)
{
    if (extruder == _ET_NONE) return 0;
    // Any value other than _ET_NONE and _ET_LEFT maps to 1.
    return extruder == _ET_LEFT ? 2 : 1;
}

// Last row whose value x reaches within 0.001; row 0 when none does.
template <typename Row>
int lookupRow(const std::vector<Row>& rows, float x)
{
    // Scans from the top row down, so rows must be in ascending order. For example, speed 2000
    // skips 10000 through 2700 and stops at 1800, which is row 2. Speed 30 is below 60, so no row
    // matches and the result falls back to row 0. Speed 20000 gives row 10.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        if (x - static_cast<float>(rows[i].value) >= -0.001f) return i;
    }
    return 0;
}

bool isLiveTexture(unsigned int name)
{
    // Name 0 is never a texture. glIsTexture answers for the current context, so a name from a
    // lost or different context reads as dead.
    return name != 0 && glIsTexture(name) == GL_TRUE;
}

}  // namespace

// m_currentHeight starts at FLOAT_MIN, which means no current-height band. m_gradualTexture starts
// at 0, so the first upload creates the texture.
ColorManager::ColorManager()
    : m_supportBackAlpha(0.2f), m_rotationBallRadius(0.5f), m_currentHeight(FLOAT_MIN),
      m_gradualTexture(0)
{
    m_modelColor[0] = rgba(0.5f, 0.5f, 0.5f, 1.0f);
    m_modelColor[1] = rgba(0.4f, 0.4f, 0.7f, 1.0f);
    m_pickedModelColor[0] = rgba(0.6f, 0.6f, 0.7f, 1.0f);
    m_pickedModelColor[1] = rgba(0.5f, 0.5f, 0.8f, 1.0f);
    m_modelHoverColor[0] = rgba(0.7f, 0.7f, 0.8f, 1.0f);
    m_modelHoverColor[1] = rgba(0.6f, 0.6f, 0.9f, 1.0f);
    m_pickedModelHoverColor[0] = rgba(0.7f, 0.7f, 0.8f, 1.0f);
    m_pickedModelHoverColor[1] = rgba(0.6f, 0.6f, 0.9f, 1.0f);
    m_gcodeModelColor[0] = rgba(0.4f, 0.4f, 0.5f, 1.0f);
    m_gcodeModelColor[1] = rgba(0.4f, 0.4f, 0.7f, 1.0f);
    m_gcodeSupportColor[0] = rgba(0.25f, 0.25f, 0.67f, 1.0f);
    m_gcodeSupportColor[1] = rgba(0.25f, 0.4f, 0.05f, 1.0f);
    m_modelOutlineColor = rgba(1.0f, 1.0f, 1.0f, 1.0f);
    m_steepSurfaceColor = rgba(1.0f, 0.0f, 0.0f, 1.0f);
    m_touchFloorSurfaceColor = rgba(0.0f, 0.0f, 1.0f, 1.0f);
    m_modelErrorColor = rgba(1.0f, 0.0f, 0.0f, 1.0f);
    m_cutPlaneColor = rgba(0.4f, 0.0f, 0.0f, 0.5f);
    m_pickedCutPlaneColor = rgba(0.75f, 0.0f, 0.0f, 0.5f);
    // Entry 0 is for no extruder. Entries 1 and 2 start equal to m_modelColor[0] and
    // m_modelColor[1], the same pairing that setModelColor keeps in step later.
    m_primeTowerColor[0] = makeColor(51, 51, 51);
    m_primeTowerColor[1] = rgba(0.5f, 0.5f, 0.5f, 1.0f);
    m_primeTowerColor[2] = rgba(0.4f, 0.4f, 0.7f, 1.0f);
    m_primeTowerEditColor[0] = rgba(0.0f, 0.7f, 0.0f, 1.0f);
    m_primeTowerEditColor[1] = makeColor(39, 181, 255);
    m_primeTowerEditColor[2] = makeColor(248, 174, 0);
    m_primeTowerHoverColor[0] = makeColor(95, 249, 95);
    m_primeTowerHoverColor[1] = makeColor(55, 213, 255);
    m_primeTowerHoverColor[2] = makeColor(247, 205, 55);
    m_supportColor = rgba(0.0f, 0.7f, 0.0f, 1.0f);
    m_pickedSupportColor = rgba(0.0f, 1.0f, 1.0f, 1.0f);
    m_supportHoverColor = rgba(0.0f, 0.7f, 0.7f, 1.0f);
    m_pickedSupportHoverColor = rgba(0.0f, 1.0f, 1.0f, 1.0f);
    m_supportPreviewColor = rgba(0.0f, 0.7f, 0.0f, 1.0f);
    m_supportPreviewErrorColor = rgba(1.0f, 0.0f, 0.0f, 1.0f);
    m_currentHeightColor = rgba(0.7f, 0.0f, 0.0f, 1.0f);
    m_modelCurrentColorForSupport = rgba(1.0f, 1.0f, 1.0f, 1.0f);

    m_gcodeStructureColors[_GS_SPARSE_INFILL] = makeColor(255, 213, 16);
    m_gcodeStructureColors[_GS_SOLID_INFILL] = makeColor(244, 115, 0);
    m_gcodeStructureColors[_GS_BRIDGE_INFILL] = makeColor(244, 0, 0);
    m_gcodeStructureColors[_GS_INNER_SHELL] = makeColor(15, 159, 0);
    m_gcodeStructureColors[_GS_OUTER_SHELL] = makeColor(251, 185, 146);
    m_gcodeStructureColors[_GS_SUPPORT] = makeColor(24, 134, 144);
    m_gcodeStructureColors[_GS_RAFT] = makeColor(84, 11, 103);
    m_gcodeStructureColors[_GS_BRIM] = makeColor(69, 124, 250);
    m_gcodeStructureColors[_GS_WALL] = makeColor(169, 169, 169);
    m_gcodeStructureColors[_GS_PRIME_TOWER] = makeColor(149, 141, 74);
    m_gcodeStructureColors[_GS_TRAVEL] = makeColor(31, 20, 141);
    m_gcodeStructureColors[_GS_RETRACTION] = makeColor(228, 54, 0);
    m_gcodeStructureColors[_GS_OTHER] = makeColor(139, 34, 34);

    m_gcodeExtruderColor[0] = makeColor(0, 127, 225);
    m_gcodeExtruderColor[1] = makeColor(0, 192, 99);

    // The rows are pushed in ascending value order, which lookupRow depends on.
    m_speedTable.reserve(kValueRows);
    m_heightTable.reserve(kValueRows);
    m_speedTable.push_back({60, makeColor(0, 95, 225)});
    m_speedTable.push_back({900, makeColor(0, 127, 225)});
    m_speedTable.push_back({1800, makeColor(0, 192, 172)});
    m_speedTable.push_back({2700, makeColor(0, 192, 99)});
    m_speedTable.push_back({3600, makeColor(0, 192, 0)});
    m_speedTable.push_back({4500, makeColor(88, 220, 0)});
    m_speedTable.push_back({5400, makeColor(164, 233, 0)});
    m_speedTable.push_back({6300, makeColor(233, 230, 0)});
    m_speedTable.push_back({7200, makeColor(233, 170, 0)});
    m_speedTable.push_back({8100, makeColor(233, 115, 0)});
    m_speedTable.push_back({10000, makeColor(233, 55, 0)});

    // This must follow the speed rows because it copies their colours. With 0.2 to 0.5 the step is
    // 0.03, giving rows 0.2, 0.23, and so on up to 0.47 and then exactly 0.5.
    setGcodeLayerHeightRange(0.2f, 0.5f);
}

void ColorManager::setModelColor(const ExtruderType& extruder, const Color& color)
{
    // _ET_NONE writes entry 0 of the model pair and tower entry 1 below, the same slots as the
    // right extruder. Tower entry 0 is not touched here.
    m_modelColor[extruderEntry(extruder)] = color;
    // The prime tower of an extruder shows that extruder's model colour.
    m_primeTowerColor[extruder == _ET_LEFT ? 2 : 1] = color;
}

const Color& ColorManager::getModelColor(const ExtruderType& extruder) const
{
    return m_modelColor[extruderEntry(extruder)];
}

void ColorManager::setPickedModelColor(const ExtruderType& extruder, const Color& color)
{
    m_pickedModelColor[extruderEntry(extruder)] = color;
}

const Color& ColorManager::getPickedModelColor(const ExtruderType& extruder) const
{
    return m_pickedModelColor[extruderEntry(extruder)];
}

void ColorManager::setModelHoverColor(const ExtruderType& extruder, const Color& color)
{
    m_modelHoverColor[extruderEntry(extruder)] = color;
}

const Color& ColorManager::getModelHoverColor(const ExtruderType& extruder) const
{
    return m_modelHoverColor[extruderEntry(extruder)];
}

void ColorManager::setPickedModelHoverColor(const ExtruderType& extruder, const Color& color)
{
    m_pickedModelHoverColor[extruderEntry(extruder)] = color;
}

const Color& ColorManager::getPickedModelHoverColor(const ExtruderType& extruder) const
{
    return m_pickedModelHoverColor[extruderEntry(extruder)];
}

void ColorManager::setGcodeModelColor(const ExtruderType& extruder, const Color& color)
{
    m_gcodeModelColor[extruderEntry(extruder)] = color;
}

const Color& ColorManager::getGcodeModelColor(const ExtruderType& extruder) const
{
    return m_gcodeModelColor[extruderEntry(extruder)];
}

void ColorManager::setGcodeSupportColor(const ExtruderType& extruder, const Color& color)
{
    m_gcodeSupportColor[extruderEntry(extruder)] = color;
}

const Color& ColorManager::getGcodeSupportColor(const ExtruderType& extruder) const
{
    return m_gcodeSupportColor[extruderEntry(extruder)];
}

void ColorManager::setModelOutlineColor(const Color& color)
{
    m_modelOutlineColor = color;
}

const Color& ColorManager::getModelOutlineColor() const
{
    return m_modelOutlineColor;
}

void ColorManager::setSteepSurfaceColor(const Color& color)
{
    m_steepSurfaceColor = color;
}

const Color& ColorManager::getSteepSurfaceColor() const
{
    return m_steepSurfaceColor;
}

void ColorManager::setTouchFloorSurfaceColor(const Color& color)
{
    m_touchFloorSurfaceColor = color;
}

const Color& ColorManager::getTouchFloorSurfaceColor() const
{
    return m_touchFloorSurfaceColor;
}

void ColorManager::setModelErrorColor(const Color& color)
{
    m_modelErrorColor = color;
}

const Color& ColorManager::getModelErrorColor() const
{
    return m_modelErrorColor;
}

Color& ColorManager::towerColor(ExtruderType extruder)
{
    return m_primeTowerColor[towerEntry(extruder)];
}

Color& ColorManager::towerEditColor(ExtruderType extruder)
{
    return m_primeTowerEditColor[towerEntry(extruder)];
}

Color& ColorManager::towerPreviewColor(ExtruderType extruder)
{
    // Returns the very same reference as towerEditColor, so writing through either one changes
    // both.
    return towerEditColor(extruder);
}

Color& ColorManager::towerHoverColor(ExtruderType extruder)
{
    return m_primeTowerHoverColor[towerEntry(extruder)];
}

void ColorManager::setModelCurrentHeightColor(float height, const Color& color)
{
    // FLOAT_MIN here means no band is drawn.
    m_currentHeight = height;
    m_currentHeightColor = color;
}

void ColorManager::modelCurrentHeightColor(float& height, Color& color)
{
    height = m_currentHeight;
    color = m_currentHeightColor;
}

void ColorManager::setModelCurrentColorForSupport(const Color& color)
{
    m_modelCurrentColorForSupport = color;
}

Color& ColorManager::modelCurrentColorForSupport()
{
    return m_modelCurrentColorForSupport;
}

void ColorManager::setModelGradualColors(const std::vector<GradualLayer>& points)
{
    // Passing m_gradualLayers itself skips the copy and just re-uploads the current layers. The
    // texture is created lazily when its name is 0 or no longer live, for example after
    // deleteGradualTexture.
    if (&points != &m_gradualLayers) m_gradualLayers = points;
    if (!isLiveTexture(m_gradualTexture)) generateGradualTexture();

    std::vector<float> texels;
    texels.reserve(m_gradualLayers.size() * 4);
    // Each layer becomes one texel: red holds the height, alpha holds the position, and green and
    // blue are zero. Two layers give 8 floats and a texture 2 texels wide.
    for (const GradualLayer& layer : m_gradualLayers) {
        texels.push_back(layer.height);
        texels.push_back(0.0f);
        texels.push_back(0.0f);
        texels.push_back(layer.position);
    }
    // Bound again each time: another table or a caller may have bound a 1D texture since.
    glBindTexture(GL_TEXTURE_1D, m_gradualTexture);
    // An empty layer list uploads a zero-width image with null data.
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, static_cast<GLsizei>(m_gradualLayers.size()), 0,
                 GL_RGBA, GL_FLOAT, texels.empty() ? nullptr : texels.data());
}

bool ColorManager::generateGradualTexture()
{
    // The old live name is deleted first so that regenerating does not leave an orphaned texture.
    // The function always returns true.
    if (isLiveTexture(m_gradualTexture)) {
        GLuint name = m_gradualTexture;
        glDeleteTextures(1, &name);
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    m_gradualTexture = name;
    glBindTexture(GL_TEXTURE_1D, name);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // Nearest filtering returns one layer's texel unblended, so a height and its position are
    // never mixed with the neighbouring layer's values.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void ColorManager::deleteGradualTexture()
{
    // The name is kept: the next upload sees it is dead and makes a new one.
    if (isLiveTexture(m_gradualTexture)) {
        GLuint name = m_gradualTexture;
        glDeleteTextures(1, &name);
    }
}

Color& ColorManager::gcodeStructureColor(GcodeStructure structure)
{
    // The structure value indexes the array directly and must lie below _GS_COUNT.
    return m_gcodeStructureColors[structure];
}

Color& ColorManager::gcodeSpeedColor(int speed)
{
    // For example, speed 2000 picks row 2, which is makeColor(0, 192, 172).
    return m_speedTable[gcodeSpeedColorIndex(speed)].color;
}

int ColorManager::gcodeSpeedColorIndex(int speed)
{
    return lookupRow(m_speedTable, static_cast<float>(speed));
}

Color& ColorManager::gcodeHeightColor(float height)
{
    return m_heightTable[gcodeHeightColorIndex(height)].color;
}

int ColorManager::gcodeHeightColorIndex(float height)
{
    return lookupRow(m_heightTable, height);
}

Color& ColorManager::gcodeExtruderColor(ExtruderType extruder)
{
    return m_gcodeExtruderColor[extruderEntry(extruder)];
}

void ColorManager::gcodeColors(GcodeRenderMode mode, std::vector<Color>& out)
{
    // Entries the chosen mode does not write keep whatever out already held, or a new element's
    // default. Extruder mode fills only the first two, and the speed and height modes fill the
    // first kValueRows entries.
    out.resize(_GS_COUNT);
    switch (mode) {
    case _GRM_STRUCTURE:
        for (int i = 0; i < _GS_COUNT; ++i) out[i] = m_gcodeStructureColors[i];
        break;
    case _GRM_EXTRUDER:
        out[0] = m_gcodeExtruderColor[0];
        out[1] = m_gcodeExtruderColor[1];
        break;
    case _GRM_LAYER_HEIGHT:
    case _GRM_SPEED:
        // The height table shares the speed table's colours row by row.
        for (size_t i = 0; i < m_speedTable.size() && i < out.size(); ++i)
            out[i] = m_speedTable[i].color;
        break;
    }
}

void ColorManager::setGcodeLayerHeightRange(float min, float max)
{
    m_heightTable.clear();
    // A tenth of the range, so the 11 rows span min to max. If min equals max every row is the
    // same, and lookupRow then returns the last row for any height at or above min.
    const float step = (max - min) * 0.1f;
    for (int k = 0; k < kValueRows; ++k) {
        // The last row is max itself, so rounding of the step cannot shift the top.
        const float value = k == kValueRows - 1 ? max : min + static_cast<float>(k) * step;
        // Row k takes speed row k's colour, so the layer-height and speed views share one palette.
        m_heightTable.push_back({value, m_speedTable[k].color});
    }
}

Color ColorManager::makeColor(int r, int g, int b)
{
    // This factor is 1/255, so channel value 255 maps to 1.0. Alpha is always opaque.
    const float scale = 0.003921569f;
    return rgba(static_cast<float>(r) * scale, static_cast<float>(g) * scale,
                static_cast<float>(b) * scale, 1.0f);
}

}  // namespace graph
