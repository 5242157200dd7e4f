#ifndef GRAPH_COLORMANAGER_H
#define GRAPH_COLORMANAGER_H

#include <vector>

#include "GraphTypes.h"

namespace graph {

// The one table of scene and G-code preview colours, reached through
// Singleton<ColorManager>. Every field is public state: some drawing code reads
// its colours directly. Pairs indexed by extruder hold entry 1 for the left
// extruder and entry 0 for every other value; prime tower triples hold entry 0
// for no extruder, 2 for the left and 1 for the right one.
class ColorManager {
public:
    struct SpeedRow {
        int value;
        Color color;
    };
    struct HeightRow {
        float value;  // layer height, mm
        Color color;
    };

    ColorManager();

    void setModelColor(const ExtruderType& extruder, const Color& color);
    const Color& getModelColor(const ExtruderType& extruder) const;
    void setPickedModelColor(const ExtruderType& extruder, const Color& color);
    const Color& getPickedModelColor(const ExtruderType& extruder) const;
    void setModelHoverColor(const ExtruderType& extruder, const Color& color);
    const Color& getModelHoverColor(const ExtruderType& extruder) const;
    void setPickedModelHoverColor(const ExtruderType& extruder, const Color& color);
    const Color& getPickedModelHoverColor(const ExtruderType& extruder) const;
    void setGcodeModelColor(const ExtruderType& extruder, const Color& color);
    const Color& getGcodeModelColor(const ExtruderType& extruder) const;
    void setGcodeSupportColor(const ExtruderType& extruder, const Color& color);
    const Color& getGcodeSupportColor(const ExtruderType& extruder) const;

    void setModelOutlineColor(const Color& color);
    const Color& getModelOutlineColor() const;
    void setSteepSurfaceColor(const Color& color);
    const Color& getSteepSurfaceColor() const;
    void setTouchFloorSurfaceColor(const Color& color);
    const Color& getTouchFloorSurfaceColor() const;
    void setModelErrorColor(const Color& color);
    const Color& getModelErrorColor() const;

    Color& towerColor(ExtruderType extruder);
    Color& towerEditColor(ExtruderType extruder);
    Color& towerPreviewColor(ExtruderType extruder);
    Color& towerHoverColor(ExtruderType extruder);

    // The current-height band; a height of FLOAT_MIN means no band.
    void setModelCurrentHeightColor(float height, const Color& color);
    void modelCurrentHeightColor(float& height, Color& color);
    void setModelCurrentColorForSupport(const Color& color);
    Color& modelCurrentColorForSupport();

    // These need the scene's OpenGL context current.
    void setModelGradualColors(const std::vector<GradualLayer>& points);
    bool generateGradualTexture();
    void deleteGradualTexture();

    Color& gcodeStructureColor(GcodeStructure structure);
    Color& gcodeSpeedColor(int speed);
    int gcodeSpeedColorIndex(int speed);
    Color& gcodeHeightColor(float height);
    int gcodeHeightColorIndex(float height);
    Color& gcodeExtruderColor(ExtruderType extruder);
    // The 13-entry colour list that the OpenGL 3.3 preview uploads for a mode.
    void gcodeColors(GcodeRenderMode mode, std::vector<Color>& out);
    void setGcodeLayerHeightRange(float min, float max);

    static Color makeColor(int r, int g, int b);

    Color m_modelColor[2];
    Color m_pickedModelColor[2];
    Color m_modelHoverColor[2];
    Color m_pickedModelHoverColor[2];
    Color m_gcodeModelColor[2];
    Color m_gcodeSupportColor[2];
    Color m_modelOutlineColor;
    Color m_steepSurfaceColor;
    Color m_touchFloorSurfaceColor;
    Color m_modelErrorColor;
    Color m_cutPlaneColor;
    Color m_pickedCutPlaneColor;
    Color m_primeTowerColor[3];
    Color m_primeTowerEditColor[3];
    Color m_primeTowerHoverColor[3];
    Color m_supportColor;
    Color m_pickedSupportColor;
    Color m_supportHoverColor;
    Color m_pickedSupportHoverColor;
    Color m_supportPreviewColor;
    Color m_supportPreviewErrorColor;
    float m_supportBackAlpha;
    float m_rotationBallRadius;  // mm
    float m_currentHeight;       // mm
    Color m_currentHeightColor;
    Color m_modelCurrentColorForSupport;
    unsigned int m_gradualTexture;  // OpenGL 1D texture name, 0 for none
    std::vector<GradualLayer> m_gradualLayers;
    Color m_gcodeStructureColors[_GS_COUNT];
    std::vector<SpeedRow> m_speedTable;
    std::vector<HeightRow> m_heightTable;
    Color m_gcodeExtruderColor[2];
};

}  // namespace graph

#endif
