/*
 * Compiles, links and binds the GLSL programs that draw the grid floor, the shaded model, the
 * floor clip, the layer-height colouring and the G-code preview. initialize() must run once the
 * OpenGL context is current: it builds each program from its embedded source and stores every
 * uniform location in a member. Each use* call then binds one program and fills its uniforms from
 * its arguments, the ColorManager singleton and SceneHost::process(); the matching unuse* call
 * releases it. If initialize() failed, the model and floor calls do nothing, so drawing goes on
 * without shaders.
 */
#include "ShaderManager.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cstddef>
#include <cstdio>

#include <QColor>
#include <QGLShaderProgram>

#include "ColorManager.h"
#include "OpenGLFunctions.h"
#include "PublicFunc.h"
#include "SceneHost.h"
#include "Singleton.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "Log.h"

namespace graph {

namespace {

// The four compatibility programs read the fixed-function state (material,
// light 0, light model) so that they light exactly like the rest of the scene;
// they carry no version line so GLSL 1.10 on an OpenGL 2.1 context takes them.

const char kGridFloorVertex[] = R"(varying vec3 vertex;

void main()
{
    vertex = gl_Vertex.xyz;
    gl_FrontColor = gl_Color;
    gl_BackColor = gl_Color;
    gl_Position = ftransform();
}
)";

// Alpha falls linearly with distance from the object origin and reaches zero at Radius: with
// Radius 100, a point 50 away keeps half of its colour's alpha.
const char kGridFloorFragment[] = R"(uniform float Radius;
varying vec3 vertex;

void main()
{
    float alpha = gl_Color.a * (1.0 - length(vertex) / Radius);
    gl_FragColor = vec4(gl_Color.rgb, alpha);
}
)";

// A face counts as overhang when its world normal points down and the sine of its angle to
// straight down is at most OverhangSin. With OverhangSin 0.5, normals within 30 degrees of
// straight down take OverhangColor. The lighting copies light 0 and the light model in eye space,
// so these faces shade like fixed-function ones.
const char kModelVertex[] = R"(uniform mat4 ModelTransform;
uniform mat3 NormalTransform;
uniform bool ShowOverhang;
uniform vec4 OverhangColor;
uniform float OverhangSin;
varying vec3 worldPosition;
varying vec3 worldNormal;

void main()
{
    vec4 diffuse = gl_FrontMaterial.diffuse;
    vec4 ambient = gl_FrontMaterial.ambient;
    vec4 specular = gl_FrontMaterial.specular;
    worldPosition = (ModelTransform * gl_Vertex).xyz;
    worldNormal = normalize(NormalTransform * gl_Normal);

    if (ShowOverhang && worldNormal.z < 0.0
        && length(cross(worldNormal, vec3(0.0, 0.0, -1.0))) <= OverhangSin + 0.000001) {
        diffuse = OverhangColor;
        ambient = OverhangColor;
    }

    vec3 N = normalize(gl_NormalMatrix * gl_Normal);
    vec3 L = normalize(gl_LightSource[0].position.xyz);
    float NdotL = max(0.0, dot(N, L));
    diffuse *= gl_LightSource[0].diffuse;
    ambient *= gl_LightSource[0].ambient;
    vec4 globalAmbient = gl_LightModel.ambient * ambient;
    if (NdotL > 0.0)
        specular *= gl_LightSource[0].specular;

    vec4 color = NdotL * diffuse + globalAmbient + ambient + specular;
    gl_FrontColor = color;
    gl_BackColor = color;
    gl_Position = ftransform();
}
)";

// ClipDown discards everything below ClipZPos and otherwise everything at or above it; any
// clipping also forces TransparentAlpha on what is left. The current-height band is scaled by the
// sine between the normal and up, so flat faces (s = 0) get no band and vertical walls get the
// full LineWidth, with fwidth softening the edge.
const char kModelFragment[] = R"(uniform vec4 ColorOnFloor;
uniform bool ClipFlag;
uniform float ClipZPos;
uniform bool ClipDown;
uniform float TransparentAlpha;
uniform float CurrHeight;
uniform vec4 CurrColor;
uniform float LineWidth;
varying vec3 worldPosition;
varying vec3 worldNormal;

void main()
{
    float z = worldPosition.z;
    if (ClipFlag && ((ClipDown && z < ClipZPos) || (!ClipDown && z >= ClipZPos)))
        discard;

    vec4 color = gl_Color;
    if (z > -0.005 && z < 0.005)
        color = ColorOnFloor;

    if (CurrHeight >= 0.0) {
        float dist = abs(CurrHeight - z);
        float s = length(cross(worldNormal, vec3(0.0, 0.0, 1.0)));
        if (s > 0.0) {
            float width = s * LineWidth;
            float a = smoothstep(width - fwidth(dist), width, dist);
            color = mix(CurrColor, color, a);
        }
    }

    if (ClipFlag)
        color.a = TransparentAlpha;
    gl_FragColor = color;
}
)";

// Lighting matches the model program, minus the overhang colour; specular is added only when the
// face is lit.
const char kModelClipVertex[] = R"(uniform mat4 ModelTransform;
varying vec3 worldPosition;

void main()
{
    worldPosition = (ModelTransform * gl_Vertex).xyz;

    vec3 N = normalize(gl_NormalMatrix * gl_Normal);
    vec3 L = normalize(gl_LightSource[0].position.xyz);
    float NdotL = max(0.0, dot(N, L));
    vec4 diffuse = gl_FrontMaterial.diffuse * gl_LightSource[0].diffuse;
    vec4 ambient = gl_FrontMaterial.ambient * gl_LightSource[0].ambient;
    vec4 globalAmbient = gl_LightModel.ambient * gl_FrontMaterial.ambient;
    vec4 specular = vec4(0.0);
    if (NdotL > 0.0)
        specular = gl_FrontMaterial.specular * gl_LightSource[0].specular;

    vec4 color = NdotL * diffuse + globalAmbient + ambient + specular;
    gl_FrontColor = color;
    gl_BackColor = color;
    gl_Position = ftransform();
}
)";

// Discards fragments below the plate (world z < 0).
const char kModelClipFragment[] = R"(varying vec3 worldPosition;

void main()
{
    if (worldPosition.z < 0.0)
        discard;
    gl_FragColor = gl_Color;
}
)";

// worldNormal is passed unnormalised for the band test, while eyeNormal is normalised for
// lighting.
const char kModelColoringVertex[] = R"(uniform mat4 ModelTransform;
uniform mat3 NormalTransform;
varying vec3 worldPosition;
varying vec3 worldNormal;
varying vec3 eyeNormal;

void main()
{
    worldPosition = (ModelTransform * gl_Vertex).xyz;
    worldNormal = NormalTransform * gl_Normal;
    eyeNormal = normalize(gl_NormalMatrix * gl_Normal);
    gl_Position = ftransform();
}
)";

// The fragment's height is turned into a fraction f of MinHeight..MaxHeight. The loop walks the
// texels, whose alpha is a height fraction, and stops at the first one at or above f. It
// interpolates red between that texel and the one before it, and multiplies by 10 to get a palette
// position. Example: red 0.35 gives 3.5, so index 2 and an even mix of palette entries 2 and 3.
// Points below MinHeight, or beyond every texel, keep palette(9). The band is drawn only when
// CurrHeight lies in range and the face is not nearly horizontal.
const char kModelColoringFragment[] = R"(uniform sampler1D InterpolationTexture;
uniform int InterpolationCount;
uniform float MinHeight;
uniform float MaxHeight;
uniform float CurrHeight;
uniform vec4 CurrColor;
uniform float LineWidth;
varying vec3 worldPosition;
varying vec3 worldNormal;
varying vec3 eyeNormal;

// Thin layers dark red, thick layers blue.
vec3 palette(int i)
{
    if (i == 0) return vec3(140.0, 20.0, 0.0) / 255.0;
    if (i == 1) return vec3(205.0, 44.0, 0.0) / 255.0;
    if (i == 2) return vec3(251.0, 85.0, 4.0) / 255.0;
    if (i == 3) return vec3(246.0, 151.0, 24.0) / 255.0;
    if (i == 4) return vec3(220.0, 203.0, 39.0) / 255.0;
    if (i == 5) return vec3(179.0, 236.0, 80.0) / 255.0;
    if (i == 6) return vec3(104.0, 248.0, 146.0) / 255.0;
    if (i == 7) return vec3(66.0, 227.0, 190.0) / 255.0;
    if (i == 8) return vec3(35.0, 196.0, 225.0) / 255.0;
    return vec3(14.0, 117.0, 254.0) / 255.0;
}

void main()
{
    float z = worldPosition.z;
    vec3 c = palette(9);
    if (z > MinHeight - 0.001) {
        // Texel red: layer height in mm; alpha: fraction of the model height.
        float f = (z - MinHeight) / (MaxHeight - MinHeight);
        float n = float(InterpolationCount);
        vec4 previous = texture1D(InterpolationTexture, 0.5 / n);
        for (int i = 1; i < InterpolationCount; ++i) {
            vec4 texel = texture1D(InterpolationTexture, (float(i) + 0.5) / n);
            if (texel.a >= f - 0.000001) {
                float t = (f - previous.a) / (texel.a - previous.a);
                float layer = 10.0 * (previous.r + t * (texel.r - previous.r));
                int index = int(floor(layer)) - 1;
                if (index < 0)
                    index = 0;
                if (index >= 9)
                    c = palette(9);
                else
                    c = mix(palette(index), palette(index + 1), fract(layer));
                break;
            }
            previous = texel;
        }
    }

    float NdotL = max(0.0, dot(eyeNormal, normalize(gl_LightSource[0].position.xyz)));
    vec3 lit = NdotL * c * gl_LightSource[0].diffuse.rgb + c * gl_LightSource[0].ambient.rgb
               + c * gl_LightModel.ambient.rgb;
    vec4 color = vec4(lit, 1.0);

    if (CurrHeight >= MinHeight - 0.001 && CurrHeight <= MaxHeight + 0.001
        && abs(worldNormal.z) < 0.999) {
        float dist = abs(CurrHeight - z);
        float edge = max(LineWidth - fwidth(dist), LineWidth * 0.25);
        float a = smoothstep(edge, LineWidth, dist);
        color = mix(CurrColor, color, a);
    }
    gl_FragColor = color;
}
)";

// Each vertex is one segment: its begin point becomes the position and the other attributes pass
// on to the geometry stage. Its colour is picked from the 13-entry Colors table by colorIndex,
// with the alpha replaced by ColorAlpha.
const char kGcodeVertex33[] = R"(#version 330 core
layout(location = 0) in vec3 begin;
layout(location = 1) in vec3 end;
layout(location = 2) in float width;
layout(location = 3) in float height;
layout(location = 4) in int colorIndex;
layout(location = 5) in int lineType;

uniform vec4 Colors[13];
uniform float ColorAlpha;

out vec3 segmentEnd;
out float segmentWidth;
out float segmentHeight;
flat out int segmentType;
out vec4 segmentColor;

void main()
{
    segmentEnd = end;
    segmentWidth = width;
    segmentHeight = height;
    segmentType = lineType;
    segmentColor = vec4(Colors[colorIndex].rgb, ColorAlpha);
    gl_Position = vec4(begin, 1.0);
}
)";

// Turns each segment point into a box: a 10-vertex strip around the four sides, plus four 4-vertex
// caps that form the pointed tips, 26 vertices in all. A retraction emits two such boxes, a 2-unit
// cross centred on the end point, which is exactly max_vertices 52. Travel and retraction moves
// are dropped unless shown, and are otherwise drawn at a fixed 0.05 half size. Extrusions are
// padded by 0.01 on each half-extent. A segment with no x or y extent takes fixed axes, because
// the side vector would otherwise be undefined.
const char kGcodeGeometry33[] = R"(#version 330 core
layout(points) in;
layout(triangle_strip, max_vertices = 52) out;

uniform mat4 ViewMatrix;
uniform mat4 ProjectMatrix;
uniform int ShowRetraction;
uniform int ShowTravel;

in vec3 segmentEnd[];
in float segmentWidth[];
in float segmentHeight[];
flat in int segmentType[];
in vec4 segmentColor[];

out vec3 normal;
out vec4 color;

const int TRAVEL = 10;
const int RETRACTION = 11;

mat4 viewProjection;
mat4 normalMatrix;

void emitCorner(vec3 position, vec3 direction)
{
    gl_Position = viewProjection * vec4(position, 1.0);
    normal = (normalMatrix * vec4(direction, 1.0)).xyz;
    color = segmentColor[0];
    EmitVertex();
}

// A lit box around the segment from b to e with a pointed tip at either end.
void emitBox(vec3 b, vec3 e, float halfWidth, float halfHeight)
{
    vec3 d = e - b;
    vec3 head;
    vec3 side;
    vec3 up;
    if (abs(d.x) < 0.000001 && abs(d.y) < 0.000001) {
        head = vec3(0.0, 0.0, 1.0);
        side = vec3(0.0, 1.0, 0.0);
        up = vec3(1.0, 0.0, 0.0);
    } else {
        head = normalize(-d);
        side = normalize(vec3(d.y, -d.x, d.z));
        up = vec3(0.0, 0.0, 1.0);
    }
    vec3 headOffset = head * halfWidth;
    vec3 sideOffset = side * halfWidth;
    vec3 upOffset = up * halfHeight;

    vec3 beginTip = b + headOffset;
    vec3 endTip = e - headOffset;

    emitCorner(e + upOffset, up);
    emitCorner(b + upOffset, up);
    emitCorner(e + sideOffset, side);
    emitCorner(b + sideOffset, side);
    emitCorner(e - upOffset, -up);
    emitCorner(b - upOffset, -up);
    emitCorner(e - sideOffset, -side);
    emitCorner(b - sideOffset, -side);
    emitCorner(e + upOffset, up);
    emitCorner(b + upOffset, up);
    EndPrimitive();

    emitCorner(b + upOffset, up);
    emitCorner(beginTip, head);
    emitCorner(b + sideOffset, side);
    emitCorner(b - upOffset, -up);
    EndPrimitive();
    emitCorner(b - upOffset, -up);
    emitCorner(beginTip, head);
    emitCorner(b - sideOffset, -side);
    emitCorner(b + upOffset, up);
    EndPrimitive();

    emitCorner(e + upOffset, up);
    emitCorner(e + sideOffset, side);
    emitCorner(endTip, -head);
    emitCorner(e - upOffset, -up);
    EndPrimitive();
    emitCorner(e - upOffset, -up);
    emitCorner(e - sideOffset, -side);
    emitCorner(endTip, -head);
    emitCorner(e + upOffset, up);
    EndPrimitive();
}

void main()
{
    int type = segmentType[0];
    if (type == RETRACTION && ShowRetraction == 0)
        return;
    if (type == TRAVEL && ShowTravel == 0)
        return;

    viewProjection = ProjectMatrix * ViewMatrix;
    normalMatrix = transpose(inverse(ViewMatrix));

    vec3 b = gl_in[0].gl_Position.xyz;
    vec3 e = segmentEnd[0];
    float halfWidth = segmentWidth[0] / 2.0 + 0.01;
    float halfHeight = segmentHeight[0] / 2.0 + 0.01;
    if (type == TRAVEL || type == RETRACTION) {
        halfWidth = 0.05;
        halfHeight = 0.05;
    }

    if (type == RETRACTION) {
        emitBox(e - vec3(1.0, 0.0, 0.0), e + vec3(1.0, 0.0, 0.0), halfWidth, halfHeight);
        emitBox(e - vec3(0.0, 1.0, 0.0), e + vec3(0.0, 1.0, 0.0), halfWidth, halfHeight);
    } else {
        emitBox(b, e, halfWidth, halfHeight);
    }
}
)";

// A constant 0.2 ambient plus clamped diffuse; the normals arrive transformed by the view, so
// LightDirection is compared in that space.
const char kGcodeFragment33[] = R"(#version 330 core
uniform vec3 LightDirection;

in vec3 normal;
in vec4 color;

out vec4 fragColor;

void main()
{
    float diffuse = clamp(dot(normalize(normal), normalize(LightDirection)), 0.0, 1.0);
    fragColor = vec4(0.2 * color.rgb + diffuse * color.rgb, color.a);
}
)";

// OpenGL takes matrices column by column; zqmesh keeps them row by row.
void toGL(const zqmesh::Matrix4& m, GLfloat out[4][4])
{
    // setUniformValue reads out as 16 consecutive floats, and PublicFunc stores element 4*c + r =
    // m[r][c], so out[c][r] holds m[r][c].
    PublicFunc::toGLMatrix(m, &out[0][0]);
}

// Same transposition done by hand for the 3x3 normal matrices.
void toGL(const zqmesh::Matrix3& m, GLfloat out[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[c][r] = m.m[r][c];
}

// Passes the four components unchanged, unlike useGradualShader, which routes its colour through
// QColor.
void setColor(QGLShaderProgram& program, int location, const Color& color)
{
    program.setUniformValue(location, color.r, color.g, color.b, color.a);
}

// Returns false on a compile error after logging the stage, the program name and Qt's log; callers
// chain these calls with ||, so later stages are then not added.
bool addStage(QGLShaderProgram& program, QGLShader::ShaderType type, const QString& source,
              const char* stage, const QByteArray& programName)
{
    if (program.addShaderFromSourceCode(type, source))
        return true;
    zqmesh::logText("Fail To Load %s Shader(%s), Log(%s)!\n", stage, programName.constData(),
                program.log().toLocal8Bit().constData());
    return false;
}

// Always false, so a caller can return it directly.
bool reportLinkFailure(QGLShaderProgram& program)
{
    zqmesh::logText("Fail To Link Shader Program!, Log(%s)\n",
                program.log().toLocal8Bit().constData());
    return false;
}

// Pairs the member that receives a location with the uniform's name in the GLSL source.
struct UniformSlot {
    int* location;
    const char* name;
};

// Fail makes initialize() give up on the first missing uniform; Report only logs it.
enum class MissingUniform { Fail, Report };

// Looks every uniform up in order; with Fail the first missing one ends the lookup.
template <std::size_t N>
bool locateUniforms(ShaderManager& shaders, QGLShaderProgram& program,
                    const UniformSlot (&uniforms)[N], const char* label, MissingUniform missing)
{
    // The location is stored even when it is -1; OpenGL ignores uniform writes to -1, so later
    // setUniformValue calls on it do nothing.
    for (const UniformSlot& slot : uniforms) {
        *slot.location = program.uniformLocation(slot.name);
        if (!shaders.checkValue(*slot.location, slot.name, label) &&
            missing == MissingUniform::Fail)
            return false;
    }
    return true;
}

}  // namespace

// Built during static initialisation from the raw strings above; the sources are plain ASCII, so
// Latin-1 conversion keeps them intact.
QString ShaderManager::gfVertexShader = QString::fromLatin1(kGridFloorVertex);
QString ShaderManager::gfFragmentShader = QString::fromLatin1(kGridFloorFragment);
QString ShaderManager::modelVertexShader = QString::fromLatin1(kModelVertex);
QString ShaderManager::modelFragmentShader = QString::fromLatin1(kModelFragment);
QString ShaderManager::modelClipVertexShader = QString::fromLatin1(kModelClipVertex);
QString ShaderManager::modelClipFragmentShader = QString::fromLatin1(kModelClipFragment);
QString ShaderManager::modelColoringVertexShader = QString::fromLatin1(kModelColoringVertex);
QString ShaderManager::modelColoringFragmentShader = QString::fromLatin1(kModelColoringFragment);
QString ShaderManager::gcodeVertexShader33 = QString::fromLatin1(kGcodeVertex33);
QString ShaderManager::gcodeGeometryShader33 = QString::fromLatin1(kGcodeGeometry33);
QString ShaderManager::gcodeFragmentShader33 = QString::fromLatin1(kGcodeFragment33);

// Only allocates the program objects; nothing is compiled until initialize() runs with a current
// context.
ShaderManager::ShaderManager()
    : m_gridFloorProgram(new QGLShaderProgram())
    , m_modelProgram(new QGLShaderProgram())
    , m_floorClipProgram(new QGLShaderProgram())
    , m_gradualProgram(new QGLShaderProgram())
    , m_gcodeProgram33(new QGLShaderProgram())
{
}

ShaderManager::~ShaderManager() = default;

bool ShaderManager::initialize()
{
    // Built programs stay built: a second call must not add the shaders again, which would
    // fail to link and switch the working programs off.
    if (m_initialize && !m_initFailed)
        return true;
    // A failure below leaves this set: drawing then goes without shaders.
    m_initFailed = true;
    zqmesh::logText("Begin Initialize Shader!\n");

    // Each program is built and then has its uniforms located before the next one starts. Any
    // failure returns at once, leaving the later programs unbuilt and m_initFailed set.
    if (!initShaderProgram(*m_gridFloorProgram, gfVertexShader, gfFragmentShader, "GridFloor")) {
        zqmesh::logText("Fail To Initialize GridFloorShader!\n");
        return false;
    }
    const UniformSlot gridFloorUniforms[] = {{&m_gfRadius, "Radius"}};
    if (!locateUniforms(*this, *m_gridFloorProgram, gridFloorUniforms, "GridFloor",
                        MissingUniform::Fail))
        return false;

    if (!initShaderProgram(*m_modelProgram, modelVertexShader, modelFragmentShader, "Model")) {
        zqmesh::logText("Fail To Initialize Model Shader!\n");
        return false;
    }
    const UniformSlot modelUniforms[] = {
        {&m_modelColorOnFloor, "ColorOnFloor"},
        {&m_modelTransform, "ModelTransform"},
        {&m_modelNormalTransform, "NormalTransform"},
        {&m_modelOverhangColor, "OverhangColor"},
        {&m_modelOverhangSin, "OverhangSin"},
        {&m_modelShowOverhang, "ShowOverhang"},
        {&m_modelClipFlag, "ClipFlag"},
        {&m_modelClipZPos, "ClipZPos"},
        {&m_modelClipDown, "ClipDown"},
        {&m_modelTransparentAlpha, "TransparentAlpha"},
        {&m_modelCurrHeight, "CurrHeight"},
        {&m_modelCurrColor, "CurrColor"},
        {&m_modelLineWidth, "LineWidth"},
    };
    // Lookup failures for the model program are logged under the label "Overhang".
    if (!locateUniforms(*this, *m_modelProgram, modelUniforms, "Overhang", MissingUniform::Fail))
        return false;

    if (!initShaderProgram(*m_floorClipProgram, modelClipVertexShader, modelClipFragmentShader,
                           "ModelClip")) {
        zqmesh::logText("Fail To Initialize ModelImage Shader!\n");
        return false;
    }
    const UniformSlot floorClipUniforms[] = {{&m_floorClipModelTransform, "ModelTransform"}};
    if (!locateUniforms(*this, *m_floorClipProgram, floorClipUniforms, "FloorClip",
                        MissingUniform::Fail))
        return false;

    if (!initShaderProgram(*m_gradualProgram, modelColoringVertexShader,
                           modelColoringFragmentShader, "ModelGradual")) {
        zqmesh::logText("Fail to initialize ModelGradualColor Shader!\n");
        return false;
    }
    const UniformSlot gradualUniforms[] = {
        {&m_gradualModelTransform, "ModelTransform"},
        {&m_gradualNormalTransform, "NormalTransform"},
        {&m_gradualInterpolationTexture, "InterpolationTexture"},
        {&m_gradualInterpolationCount, "InterpolationCount"},
        {&m_gradualMinHeight, "MinHeight"},
        {&m_gradualMaxHeight, "MaxHeight"},
        {&m_gradualCurrHeight, "CurrHeight"},
        {&m_gradualCurrColor, "CurrColor"},
        {&m_gradualLineWidth, "LineWidth"},
    };
    if (!locateUniforms(*this, *m_gradualProgram, gradualUniforms, "ModelGradualColor",
                        MissingUniform::Fail))
        return false;

    // Without OpenGL 3.3 the G-code program stays unlinked, yet initialize() still succeeds;
    // unuseGcodeShader checks isLinked for this case.
    if (isSupportOpenGL_3_3()) {
        if (!initShaderProgram(*m_gcodeProgram33, gcodeVertexShader33, gcodeGeometryShader33,
                               gcodeFragmentShader33, "Gcode 3.3")) {
            zqmesh::logText("Fail to initialize gcodeshader 3.3\n");
            return false;
        }
        const UniformSlot gcodeUniforms[] = {
            {&m_gcodeColors, "Colors"},
            {&m_gcodeColorAlpha, "ColorAlpha"},
            {&m_gcodeViewMatrix, "ViewMatrix"},
            {&m_gcodeProjectMatrix, "ProjectMatrix"},
            {&m_gcodeShowRetraction, "ShowRetraction"},
            {&m_gcodeShowTravel, "ShowTravel"},
            {&m_gcodeLightDirection, "LightDirection"},
        };
        // The preview still draws with a missing uniform, so it is only reported.
        locateUniforms(*this, *m_gcodeProgram33, gcodeUniforms, "Gcode 3.3",
                       MissingUniform::Report);
    }

    zqmesh::logText("Success Initialize Shader!\n");
    m_initFailed = false;
    m_initialize = true;
    return true;
}

bool ShaderManager::initShaderProgram(QGLShaderProgram& program, const QString& vertex,
                                      const QString& fragment, const QString& name)
{
    // Held as a QByteArray so that constData() stays valid while addStage logs it.
    const QByteArray programName = name.toLocal8Bit();
    if (!addStage(program, QGLShader::Vertex, vertex, "Vertex", programName) ||
        !addStage(program, QGLShader::Fragment, fragment, "Fragment", programName))
        return false;
    if (!program.link())
        return reportLinkFailure(program);
    return true;
}

bool ShaderManager::initShaderProgram(QGLShaderProgram& program, const QString& vertex,
                                      const QString& geometry, const QString& fragment,
                                      const QString& name)
{
    const QByteArray programName = name.toLocal8Bit();
    if (!addStage(program, QGLShader::Vertex, vertex, "Vertex", programName) ||
        !addStage(program, QGLShader::Geometry, geometry, "Geometry", programName) ||
        !addStage(program, QGLShader::Fragment, fragment, "Fragment", programName))
        return false;
    const bool linked = program.link();
    // QGLShaderProgram also sets the old EXT_geometry_shader4 program parameters,
    // which a core geometry stage rejects with GL_INVALID_ENUM; the layout
    // qualifiers in the source are what counts, so drop those errors here rather
    // than let them surface in some later check.
    while (::glGetError() != GL_NO_ERROR) {
    }
    // Link status was taken before the error queue was drained, so that draining cannot hide a
    // link failure.
    if (!linked)
        return reportLinkFailure(program);
    return true;
}

// uniformLocation gives -1 for any name that is not an active uniform of the linked program,
// including one the GLSL compiler dropped as unused.
bool ShaderManager::checkValue(int location, const QString& uniform, const QString& program)
{
    if (location != -1)
        return true;
    zqmesh::logText("Unable To Locate \"%s\" In \"%s\" Shader!\n", uniform.toLocal8Bit().constData(),
                program.toLocal8Bit().constData());
    return false;
}

// After a failed initialize() every model and floor use/unuse call becomes a no-op. Otherwise it
// asserts that initialize() succeeded, so calling them first is caught in debug builds.
bool ShaderManager::usable() const
{
    if (m_initFailed)
        return false;
    assert(m_initialize);
    return true;
}

// Example: perspective at zoom 2 gives 0.5 / 2 = 0.25; orthographic at zoom 40 gives 0.005, raised
// to the 0.01 floor.
float ShaderManager::lineWidth() const
{
    // Divided by the zoom so the band keeps its width on screen.
    const SceneHost& scene = SceneHost::process();
    const float width = scene.projectionMode() == _PRJ_PERSPECTIVE ? 0.5f : 0.2f;
    return std::max(0.01f, width / scene.scaleFactor());
}

// On a bind failure it logs and asserts; in release builds the program is left unbound and the
// radius is not set.
void ShaderManager::useGridFloorShader(float radius)
{
    if (!usable())
        return;
    if (!m_gridFloorProgram->bind()) {
        zqmesh::logText("Fail To bind GridFloor Shader Program!\n");
        assert(false);
        return;
    }
    m_gridFloorProgram->setUniformValue(m_gfRadius, radius);
}

void ShaderManager::unuseGridFloorShader()
{
    if (!usable())
        return;
    m_gridFloorProgram->release();
}

// clip picks the discarded side. _CT_ABOVE sets ClipDown, so fragments below clipHeight are
// discarded and the part above stays; any other non-none type keeps the part below. Passing alpha
// only matters when clip is not _CT_NONE.
void ShaderManager::useColorOnFloorShader(const Color& floorColor, bool showOverhang,
                                          const Color& overhangColor, float overhangSin,
                                          const zqmesh::Matrix4& model, ClipType clip,
                                          float alpha, float clipHeight, bool showCurrentHeight)
{
    if (!usable())
        return;
    QGLShaderProgram& program = *m_modelProgram;
    if (!program.bind()) {
        zqmesh::logText("Fail To bind ColorOnFloor Shader Program!\n");
        assert(false);
        return;
    }

    setColor(program, m_modelColorOnFloor, floorColor);
    setColor(program, m_modelOverhangColor, overhangColor);
    program.setUniformValue(m_modelShowOverhang, GLint(showOverhang));
    program.setUniformValue(m_modelOverhangSin, overhangSin);

    // ModelTransform supplies world positions for clipping, the floor colour and the band;
    // NormalTransform supplies world normals for the overhang and band tests.
    GLfloat modelMatrix[4][4];
    toGL(model, modelMatrix);
    program.setUniformValue(m_modelTransform, modelMatrix);
    GLfloat normalMatrix[3][3];
    toGL(PublicFunc::getNormalMatrix(model), normalMatrix);
    program.setUniformValue(m_modelNormalTransform, normalMatrix);

    program.setUniformValue(m_modelClipFlag, GLint(clip != _CT_NONE));
    program.setUniformValue(m_modelClipZPos, clipHeight);
    program.setUniformValue(m_modelClipDown, GLint(clip == _CT_ABOVE));
    program.setUniformValue(m_modelTransparentAlpha, alpha);

    float height = 0.0f;
    Color color;
    Singleton<ColorManager>::instance()->modelCurrentHeightColor(height, color);
    // -FLT_MAX fails the shader's CurrHeight >= 0 test, which switches the band off without
    // another uniform.
    program.setUniformValue(m_modelCurrHeight, showCurrentHeight ? height : -FLT_MAX);
    setColor(program, m_modelCurrColor, color);
    program.setUniformValue(m_modelLineWidth, lineWidth());
}

void ShaderManager::unuseColorOnFloorShader()
{
    if (!usable())
        return;
    m_modelProgram->release();
}

void ShaderManager::useFloorClipShader(const zqmesh::Matrix4& model)
{
    if (!usable())
        return;
    if (!m_floorClipProgram->bind()) {
        assert(false);
        return;
    }
    GLfloat modelMatrix[4][4];
    toGL(model, modelMatrix);
    m_floorClipProgram->setUniformValue(m_floorClipModelTransform, modelMatrix);
}

void ShaderManager::unuseFloorClipShader()
{
    if (!usable())
        return;
    m_floorClipProgram->release();
}

// minZ is ignored: grading starts at 0. The current height is always sent; the shader's range test
// decides whether a band appears.
void ShaderManager::useGradualShader(const zqmesh::Matrix4& model, float /*minZ*/, float maxZ)
{
    if (!usable())
        return;
    QGLShaderProgram& program = *m_gradualProgram;
    if (!program.bind()) {
        zqmesh::logText("Fail To bind ModelColoring Shader Program!\n");
        assert(false);
        return;
    }

    GLfloat modelMatrix[4][4];
    toGL(model, modelMatrix);
    program.setUniformValue(m_gradualModelTransform, modelMatrix);
    GLfloat normalMatrix[3][3];
    toGL(PublicFunc::getNormalMatrix(model), normalMatrix);
    program.setUniformValue(m_gradualNormalTransform, normalMatrix);

    ColorManager* colors = Singleton<ColorManager>::instance();
    // The sampler reads unit 0, whose 1D binding may have changed since the table's upload.
    if (colors->m_gradualTexture != 0 && glIsTexture(colors->m_gradualTexture) == GL_TRUE)
        glBindTexture(GL_TEXTURE_1D, colors->m_gradualTexture);
    // The sampler reads texture unit 0, and InterpolationCount is the number of entries in
    // m_gradualLayers. The shader samples texel centres at (i + 0.5) / n, so the texture width
    // must equal that count.
    program.setUniformValue(m_gradualInterpolationTexture, GLint(0));
    program.setUniformValue(m_gradualInterpolationCount, GLint(colors->m_gradualLayers.size()));
    // Grading always starts at the build plate, whatever the model's lowest point.
    program.setUniformValue(m_gradualMinHeight, 0.0f);
    program.setUniformValue(m_gradualMaxHeight, std::max(0.0f, maxZ));

    float height = 0.0f;
    Color color;
    colors->modelCurrentHeightColor(height, color);
    program.setUniformValue(m_gradualCurrHeight, height);
    // The colour passes through QColor as integers 0..255, truncated, and Qt converts it back to
    // floats for the uniform.
    program.setUniformValue(m_gradualCurrColor,
                            QColor(int(color.r * 255), int(color.g * 255), int(color.b * 255),
                                   int(color.a * 255)));
    program.setUniformValue(m_gradualLineWidth, lineWidth());
}

void ShaderManager::unuseGradualShader()
{
    if (!usable())
        return;
    m_gradualProgram->release();
}

// Only checks m_initialize, not whether the 3.3 program linked; a bind failure returns false so
// the caller can skip the draw.
bool ShaderManager::useGcodeShader(const GcodeShaderParam& param)
{
    if (!m_initialize)
        return false;
    QGLShaderProgram& program = *m_gcodeProgram33;
    if (!program.bind()) {
        zqmesh::logText("fail to bind shader test program\n");
        return false;
    }
    program.setUniformValue(m_gcodeViewMatrix, param.viewMatrix);
    program.setUniformValue(m_gcodeProjectMatrix, param.projectMatrix);
    // With tuple size 4, Qt reads size × 4 consecutive floats starting at the first colour's r, so
    // Color must be laid out as contiguous r, g, b, a floats.
    if (!param.colors.empty())
        program.setUniformValueArray(m_gcodeColors, &param.colors.front().r,
                                     int(param.colors.size()), 4);
    program.setUniformValue(m_gcodeColorAlpha, param.colorAlpha);
    // The flags go in as GLint because the geometry stage declares them as int and compares them
    // with 0.
    program.setUniformValue(m_gcodeShowRetraction, GLint(param.showRetraction));
    program.setUniformValue(m_gcodeShowTravel, GLint(param.showTravel));
    program.setUniformValue(m_gcodeLightDirection, param.lightDirection.x,
                            param.lightDirection.y, param.lightDirection.z);
    return true;
}

void ShaderManager::unuseGcodeShader()
{
    // Without OpenGL 3.3 the program was never created, and releasing it would
    // reach OpenGL functions Qt never resolved.
    if (m_initialize && m_gcodeProgram33->isLinked())
        m_gcodeProgram33->release();
}

}  // namespace graph
