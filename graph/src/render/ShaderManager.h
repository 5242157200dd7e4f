#ifndef GRAPH_SHADERMANAGER_H
#define GRAPH_SHADERMANAGER_H

#include <memory>
#include <vector>

#include <QString>

#include "GraphTypes.h"
#include "base/Vector.h"

class QGLShaderProgram;

namespace zqmesh {
class Matrix4;
}

namespace graph {

// Everything the G-code program needs for one draw.
struct GcodeShaderParam {
    int showRetraction = 0;  // non-zero: draw retraction marks
    int showTravel = 0;      // non-zero: draw travel moves
    float colorAlpha = 1.0f;
    float viewMatrix[4][4] = {};     // column by column, as OpenGL takes it
    float projectMatrix[4][4] = {};  // column by column
    std::vector<Color> colors;       // indexed by each segment's colour index
    zqmesh::Vector3 lightDirection;  // towards the light, view space
};

// The scene's GLSL programs, reached through Singleton<ShaderManager>. Built once
// with the view's context current; each use/unuse pair brackets one draw call.
class ShaderManager {
public:
    ShaderManager();
    ~ShaderManager();
    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;

    bool initialize();
    bool initShaderProgram(QGLShaderProgram& program, const QString& vertex,
                           const QString& fragment, const QString& name);
    bool initShaderProgram(QGLShaderProgram& program, const QString& vertex,
                           const QString& geometry, const QString& fragment, const QString& name);
    bool checkValue(int location, const QString& uniform, const QString& program);

    void useGridFloorShader(float radius);
    void unuseGridFloorShader();
    void useColorOnFloorShader(const Color& floorColor, bool showOverhang,
                               const Color& overhangColor, float overhangSin,
                               const zqmesh::Matrix4& model, ClipType clip, float alpha,
                               float clipHeight, bool showCurrentHeight);
    void unuseColorOnFloorShader();
    void useFloorClipShader(const zqmesh::Matrix4& model);
    void unuseFloorClipShader();
    void useGradualShader(const zqmesh::Matrix4& model, float minZ, float maxZ);
    void unuseGradualShader();
    bool useGcodeShader(const GcodeShaderParam& param);
    void unuseGcodeShader();

private:
    // Whether the compatibility programs may be bound; false after a failed build,
    // so the callers fall back to fixed-function drawing.
    bool usable() const;
    float lineWidth() const;

    bool m_initialize = false;
    bool m_initFailed = false;  // initialize() ran and returned false

    int m_gfRadius = -1;
    int m_modelColorOnFloor = -1;
    int m_modelTransform = -1;
    int m_modelNormalTransform = -1;
    int m_modelOverhangColor = -1;
    int m_modelOverhangSin = -1;
    int m_modelShowOverhang = -1;
    int m_modelClipFlag = -1;
    int m_modelClipZPos = -1;
    int m_modelClipDown = -1;
    int m_modelTransparentAlpha = -1;
    int m_floorClipModelTransform = -1;
    int m_modelCurrHeight = -1;
    int m_modelCurrColor = -1;
    int m_modelLineWidth = -1;
    int m_gradualModelTransform = -1;
    int m_gradualNormalTransform = -1;
    int m_gradualInterpolationTexture = -1;
    int m_gradualInterpolationCount = -1;
    int m_gradualMinHeight = -1;
    int m_gradualMaxHeight = -1;
    int m_gradualCurrHeight = -1;
    int m_gradualCurrColor = -1;
    int m_gradualLineWidth = -1;

    std::unique_ptr<QGLShaderProgram> m_gridFloorProgram;
    std::unique_ptr<QGLShaderProgram> m_modelProgram;
    std::unique_ptr<QGLShaderProgram> m_floorClipProgram;
    std::unique_ptr<QGLShaderProgram> m_gradualProgram;
    std::unique_ptr<QGLShaderProgram> m_gcodeProgram33;

    int m_gcodeColors = -1;
    int m_gcodeColorAlpha = -1;
    int m_gcodeViewMatrix = -1;
    int m_gcodeProjectMatrix = -1;
    int m_gcodeShowRetraction = -1;
    int m_gcodeShowTravel = -1;
    int m_gcodeLightDirection = -1;

    static QString gfVertexShader;
    static QString gfFragmentShader;
    static QString modelVertexShader;
    static QString modelFragmentShader;
    static QString modelClipVertexShader;
    static QString modelClipFragmentShader;
    static QString modelColoringVertexShader;
    static QString modelColoringFragmentShader;
    static QString gcodeVertexShader33;
    static QString gcodeGeometryShader33;
    static QString gcodeFragmentShader33;

    // Test seam only: lets the OpenGL tests swap in a broken source to make a
    // build fail. Nothing in the library uses it.
    friend class ShaderManagerTestAccess;
};

}  // namespace graph

#endif
