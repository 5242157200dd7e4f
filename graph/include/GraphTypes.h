#ifndef GRAPH_GRAPHTYPES_H
#define GRAPH_GRAPHTYPES_H

// Shared enumerations and small records of the scene. The numeric values are
// stored in project files, compared as ints and passed across the service
// interfaces, so they must never be renumbered.

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "base/Triangle.h"
#include "base/Vector.h"

namespace graph {

class Object;
class Model;
class Support;
class PrimeTower;
class GcodeModel;
class Project;

constexpr float FLOAT_MAX = FLT_MAX;   // unlimited clip height, empty box minimum
constexpr float FLOAT_MIN = -FLT_MAX;  // no clipping, empty box maximum

// Bits of an object's render status.
enum RenderStatus {
    _RS_HOVER = 1,
    _RS_PICKED = 2,
};

// The scene's pending redraw request.
enum UpdateType {
    _UT_NONE = 0,
    _UT_MODEL = 1,
    _UT_SUPPORT = 3,
    _UT_ROTATE_CIRCLE = 5,
    _UT_CUT_PLANE = 6,
    _UT_FRAME = 7,
    _UT_PRIME_TOWER = 8,
    _UT_ALL = 9,
};

enum RenderMode {
    _RM_MODEL = 0,
    _RM_GCODE = 1,
    _RM_SUPPORT = 2,
    _RM_PRIME_TOWER = 3,
    _RM_COUNT = 4,  // number of modes, never a mode
};

// Print layout of the build plate.
enum FrameMode {
    _FM_SINGLE = 0,
    _FM_DUPLICATE = 1,
    _FM_MIRROR = 2,
};

enum ExtruderType {
    _ET_NONE = 0,
    _ET_LEFT = 1,
    _ET_RIGHT = 2,
};

// How hover and pick status colour models and supports.
enum HighlightType {
    _HT_NONE = 0,
    _HT_MODEL_SUPPORT = 1,  // models by status, supports also follow their model
    _HT_MODEL = 2,          // models by status, supports by their own status only
    _HT_SUPPORT = 3,        // support editing: picked supports stay picked
};

enum ViewMode {
    _VM_HOME = 0,
    _VM_TOP = 1,
    _VM_BOTTOM = 2,
    _VM_FRONT = 3,
    _VM_BACK = 4,
    _VM_LEFT = 5,
    _VM_RIGHT = 6,
};

enum ProjectionMode {
    _PRJ_PERSPECTIVE = 0,
    _PRJ_ORTHOGRAPHIC = 1,
};

// How Scene::rotate composes a rotation with the current view rotation.
enum RotateSpace {
    _ROT_SCENE = 0,  // new rotation applied before the current one
    _ROT_VIEW = 1,   // new rotation applied after the current one
};

// How a pick changes the selection.
enum PickMode {
    _PM_SINGLE = 0,
    _PM_TOGGLE = 1,
    _PM_APPEND = 2,
};

// Mesh check state of a model.
enum ErrorFlag {
    _EF_UNCHECKED = 0,
    _EF_ERROR = 1,
    _EF_SOUND = 2,
};

enum DisplayMode {
    _DISP_SHADED = 0,
    _DISP_LINES = 1,
    _DISP_OUTLINE = 2,  // shaded with a silhouette outline
};

enum ModelRenderMode {
    _MRM_NORMAL = 0,
    _MRM_SHADED = 1,       // always shaded
    _MRM_TRANSLUCENT = 2,  // blended, no depth writes
    _MRM_GRADUAL = 3,      // coloured by layer height
};

enum ClipType {
    _CT_NONE = 0,
    _CT_ABOVE = 1,  // only the part above the clip height is drawn
    _CT_BELOW = 2,  // only the part below the clip height is drawn
};

// Callers may hand in any int (tests of the fallbacks do): a fixed underlying type makes
// every value a valid one.
enum AxisType : int {
    _AT_X = 0,
    _AT_Y = 1,
    _AT_Z = 2,
};

enum DraggingMode {
    DM_NONE = 0,
    DM_TRANSLATE = 1,
    DM_ROTATE = 2,
    DM_SCALE = 3,
    DM_CUT_PLANE = 4,  // the cut plane replaces the gizmo
};

// Colouring of the G-code preview (any int is a valid value, as for AxisType).
enum GcodeRenderMode : int {
    _GRM_STRUCTURE = 0,
    _GRM_EXTRUDER = 1,
    _GRM_LAYER_HEIGHT = 2,
    _GRM_SPEED = 3,
};

// Any int is a valid value, as for AxisType.
enum LayoutType : int {
    _LT_DEFAULT = 0,
    _LT_HIGH_CENTER = 1,
};

// Normal of an axis-aligned cut plane.
enum CutPlaneType {
    CPT_AXIS_X = 1,
    CPT_AXIS_Y = 2,
    CPT_AXIS_Z = 3,
};

// RGBA in 0..1; default is opaque white.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// One label drawn beside the gizmo during a drag.
struct TextInfo {
    int x = 0;  // viewport pixel
    int y = 0;
    QString text;  // empty: no label
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

// Result of one pick.
struct PickInfo {
    std::shared_ptr<Object> object;  // top-level model hit; empty when the cut plane won
    std::shared_ptr<Model> model;    // member of a bound group that was hit
    std::shared_ptr<Support> support;
    std::shared_ptr<PrimeTower> primeTower;
    zqmesh::Vector3 point;   // scene coordinates
    zqmesh::Vector3 normal;
    zqmesh::Triangle triangle;
    float distance = FLOAT_MAX;  // FLOAT_MAX: nothing hit
};

// One point of the layer-height gradient along a model's height.
struct GradualLayer {
    float height = 0.0f;    // layer height there, mm
    float position = 0.0f;  // fraction 0..1 of the model height
};

// A loaded sliced file on its way from the model manager to the scene.
struct GcodeId {
    GcodeModel* model = nullptr;
    int type = 0;  // 0: G-code preview model, the only kind the scene takes
    FrameMode frameMode = _FM_SINGLE;
};

// Header values of a sliced file; numbers are -1 when absent.
struct GcodeCommentValue {
    int perimeterShells = -1;
    int topSolidLayers = -1;
    int bottomSolidLayers = -1;
    int basePrintSpeed = -1;
    int travelSpeed = -1;
    int rightExtruderTemperature = -1;
    int leftExtruderTemperature = -1;
    int platformTemperature = -1;
    float layerHeight = -1.0f;
    float fillDensity = -1.0f;  // fraction
    // Filament cross-sections in mm^2; 1.75 mm filament unless the file says otherwise.
    float filamentArea0 = 3.14159265f * 0.875f * 0.875f;
    float filamentArea1 = 3.14159265f * 0.875f * 0.875f;
    std::string fillPattern;
    std::string machineType;
    std::string rightExtruderMaterial;
    std::string leftExtruderMaterial;
};

// Settings of a prime tower to place, mm.
struct PrimeTowerParam {
    float size = 0.0f;
    float baseSize = 0.0f;   // side of the square base
    float thickness = 0.0f;  // wall thickness
};

// How an image is laid over the relief sphere. A fixed underlying type: the
// field may carry any int, and values outside 0..2 are laid out as 0.
enum AnaglyphMapMode : int {
    _AMM_STRETCH = 0,    // stretched to a 2:1 map
    _AMM_FIT = 1,        // fitted into a 2:1 map by a centred crop or pad
    _AMM_ELLIPSOID = 2,  // the polar axis follows the image's proportions
};

// Shape and sizes of a relief model made from an image, mm.
struct AnaglyphParam {
    int type = 0;  // 0 plate, 1 tube, 2 canister, 3 lamp, 5 sphere, any other value seal
    float width = 0.0f;
    float depth = 0.0f;
    float height = 0.0f;
    float reliefThickness = 0.0f;   // added by value 255
    float patternThickness = 0.0f;  // added by value 255 on the seal
    float baseThickness = 0.0f;
    float topThickness = 0.0f;     // lamp's solid end
    float bottomThickness = 0.0f;  // canister's solid end
    float pixelSize = 0.0f;        // sampling pitch, mm per pixel
    float topDiameter = 0.0f;
    float bottomDiameter = 0.0f;
    float sphereRadius = 0.0f;
    AnaglyphMapMode mapMode = _AMM_STRETCH;
    bool darkBulge = true;  // darker is thicker
};

// Complete state of one prime tower.
struct PrimeTowerData {
    bool visible = false;
    float size = 0.0f;
    float baseSize = 0.0f;
    float thickness = 0.0f;
    ExtruderType extruder = _ET_NONE;
    zqmesh::Vector2 position;  // on the platform, mm
};

// Project files store these records byte for byte (little-endian, packed).
#pragma pack(push, 1)
// One prime tower in a project file (25 bytes).
struct PrimeTowerRecord {
    uint8_t visible = 0;  // 1 in use
    int32_t extruder = 0;  // ExtruderType
    float size = 0.0f;
    float baseSize = 0.0f;
    float thickness = 0.0f;
    float x = 0.0f;  // position on the platform, mm
    float y = 0.0f;
};

// The project information of a project file (66 bytes).
struct ProjectInfo {
    uint32_t dataCount = 0;   // distinct meshes and slice data
    uint32_t modelCount = 0;  // model records
    uint32_t bindCount = 0;   // bound groups
    int32_t frameMode = 0;    // FrameMode
    PrimeTowerRecord towers[2];  // [0] the right extruder's tower, [1] the left one's
};
#pragma pack(pop)
static_assert(sizeof(PrimeTowerRecord) == 25, "tower record is stored as 25 bytes");
static_assert(sizeof(ProjectInfo) == 66, "project information is stored as 66 bytes");

// A project read from a file, on its way from the worker thread to the scene:
// its top-level models (mesh and slice models, bound groups) and information.
class Project {
public:
    std::vector<std::shared_ptr<Model>> models;
    ProjectInfo info;
};

typedef std::shared_ptr<Model> ModelPtr;
typedef std::vector<std::shared_ptr<Model>> ModelPtrs;
typedef std::vector<std::shared_ptr<Support>> SupportPtrs;
typedef std::shared_ptr<Project> ProjectPtr;

// Kind of a G-code preview line; indexes the structure colours.
enum GcodeStructure {
    _GS_SPARSE_INFILL = 0,
    _GS_SOLID_INFILL = 1,
    _GS_BRIDGE_INFILL = 2,
    _GS_INNER_SHELL = 3,
    _GS_OUTER_SHELL = 4,
    _GS_SUPPORT = 5,
    _GS_RAFT = 6,
    _GS_BRIM = 7,
    _GS_WALL = 8,
    _GS_PRIME_TOWER = 9,
    _GS_TRAVEL = 10,
    _GS_RETRACTION = 11,
    _GS_OTHER = 12,
    _GS_COUNT = 13,
};

// The machine's motion-planner parameters for print-time estimates, filled from
// the machine table. Speeds in mm/s, accelerations in mm/s².
struct GTimeParam {
    float minPlannerSpeed = 0;  // speed a block can always decelerate to
    float minFeedrate = 0;      // lowest nominal speed of a move
    float maxFeedrateX = 0;
    float maxFeedrateY = 0;
    float maxFeedrateZ = 0;
    float maxFeedrateE = 0;
    float acceleration = 0;
    float maxAccelX = 0;
    float maxAccelY = 0;
    float maxAccelZ = 0;
    float maxAccelE = 0;
    float maxJerkXY = 0;  // speed change allowed at a junction without slowing down
    float maxJerkZ = 0;
    float maxJerkE = 0;
};

// Which estimate a new G-code preview model takes.
enum CalConsumeType {
    _CCT_HEADER = 0,             // the file header's time and filament; 0 without a header
    _CCT_PLANNED = 1,            // the motion planner's, from the moves
    _CCT_PLANNED_UNLESS_GX = 2,  // the planner's, except for ".gx" files (their header)
};

// Why the last hand placement (a support dragged from a face, a tower clicked
// onto the plate) made nothing.
enum class PlacementRefusal {
    None,
    SupportStartNotDownward,  // neither end on a model face that faces down
    SupportTooSteep,          // the support would lean more than the overhang angle
    SupportTooShort,          // the ends are (nearly) at one height
    SupportNotMade,           // no support fits there: too short for its tips or through the model
    TowerOffPlate,            // the tower's base would cross the plate's edge
    TowerOverModel,           // the tower's base would stand on a model
};

}  // namespace graph

#endif
