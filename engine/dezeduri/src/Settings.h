#ifndef DEZEDURI_SETTINGS_H
#define DEZEDURI_SETTINGS_H

namespace dezeduri {

// The values the slicer works with, named after the configuration keys they come from.
// Defaults are those of the configuration record, so a slice from a default SliceSettings
// equals one from the default configuration file. Lengths in millimetres, speeds in
// millimetres per second, ratios and densities as fractions, fan speeds in percent
// (-1 = full speed).
struct SliceSettings {
    enum StopPos { StopCenter = 0, StopHoming = 1 };
    enum ShellStart { StartClosestPoint = 0, StartConcave = 1, StartConvex = 2,
                      StartConcaveOrConvex = 3, StartRandom = 4 };
    enum ShellPlan { PlanSeam = 0, PlanInnerToOuter = 1, PlanOuterToInner = 2, PlanAD = 3 };
    enum InfillShape { InfillLine = 0, InfillTriangle = 1, InfillHexagon = 2, Infill3d = 3 };
    enum LineSupportShape { SupportPolyline = 0, SupportTriangle = 1 };
    enum FanState { FanAlwaysOn = 0, FanAlwaysOff = 1, FanFirstLayerPrinted = 2,
                    FanPrintingRaftTop = 3 };
    enum TravelLift { LiftAlwaysOn = 0, LiftAlwaysOff = 1, LiftWhenCrossOutline = 2 };

    float precision = 0.1f;
    float filamentDiameter0 = 1.75f;
    float filamentDiameter1 = 1.75f;
    float extrusionRatio = 1.09f;
    float firstExtrusionRatio = 1.09f;
    float layerHeight = 0.18f;
    float firstLayerHeight = 0.27f;
    float pathWidth = 0.4f;
    int baseSpeed = 80;
    int travelSpeed = 120;
    float travelZSpeed = 7.0f;
    int minSpeed = 5;
    int rightTemp = 200;
    int leftTemp = 200;
    int platTemp = 50;
    bool lineNumber = false;
    int lineNumberMod = 0;
    int stopPos = StopHoming;

    struct Platform {
        float sizeX = 100.0f, sizeY = 100.0f, sizeZ = 100.0f;
        float centerX = 0.0f, centerY = 0.0f;
    } platform;

    struct GcodeTransform {
        bool enable = false;
        float transX = 0.0f, transY = 0.0f, transZ = 0.0f;
    } gcodeTransform;

    struct FixOpenPoly {
        bool enable = true;
        float maxGapDist = 10.0f;
        float maxGapRatio = 0.3f;
    } fixOpenPoly;

    struct ModelTransform {
        bool enable = false;
        float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;
    } modelTransform;

    struct Shell {
        int count = 2;
        int outerMaxSpeed = 40;
        float outerSpeedRatio = 0.5f;
        float invisibleInnerMaxSpeed = 200.0f;
        float invisibleInnerSpeedRatio = 1.0f;
        float firstExtrusionRatio = 1.09f;
        int startMode = StartClosestPoint;
        float startClosestX0 = -10000.0f, startClosestY0 = -100.0f;
        float startClosestX1 = -10000.0f, startClosestY1 = -100.0f;
        int shellPlanType = PlanSeam;
    } shell;

    struct Infill {
        int topSolidCnt = 3;
        int bottomSolidCnt = 3;
        float density = 0.15f;
        float solidDensity = 1.0f;
        int shape = InfillHexagon;
        float overlapRatio = 0.15f;
        int startAngle = 45;
        int crossAngle = 90;
        int topMaxSpeed = 70;
        float solidSpeedRatio = 0.7f;
        float sparseSpeedRatio = 1.0f;
        float solidExtrusionRatio = 1.09f;
        float sparseExtrusionRatio = 1.09f;
        float firstExtrusionRatio = 1.09f;
    } infill;

    struct Raft {
        bool enable = false;
        int extruderId = 0;
        float margin = 5.0f;
        float liftHeight = 0.2f;
        int aboveCrossAngle = 90;
        int outlineMaxSpeed = 80;
        float bottomHeight = 0.4f, bottomWidth = 2.0f, bottomDensity = 0.5f;
        int bottomLayerCnt = 1, bottomSpeed = 10;
        float bottomAboveHeight = 0.4f, bottomAboveWidth0 = 1.5f;
        int bottomAboveLayerCnt = 0, bottomAboveSpeed = 15;
        float middleHeight = 0.2f, middleWidth = 0.4f, middleDensity = 0.3f;
        int middleLayerCnt = 1, middleSpeed = 60;
        float topHeight = 0.2f, topWidth = 0.4f, topDensity = 0.95f;
        int topCrossAngle = 90, topLayerCnt = 2, topSpeed = 60;
        float topExtrusionRatio = 1.09f;
    } raft;

    struct PreExtrude {
        bool enable = true;
        float margin = 5.0f;
        float length0 = 120.0f, length1 = 120.0f;
        float layerHeight = 0.2f;
        float pathWidth = 1.6f;
        int speed = 20;
    } preExtrude;

    struct Retract {
        float lengthT0 = 1.3f;
        int retractSpeedT0 = 30, extrudeSpeedT0 = 30;
        float overExtrudeT0 = 0.0f;
        float lengthT1 = 1.3f;
        int retractSpeedT1 = 30, extrudeSpeedT1 = 30;
        float overExtrudeT1 = 0.0f;
        float lengthE0 = 1.3f;
        int retractSpeedE0 = 30, extrudeSpeedE0 = 30;
        float lengthE1 = 1.3f;
        int retractSpeedE1 = 30, extrudeSpeedE1 = 30;
        float insideEnableDistRatio = 1.0f;
        float outsideEnableDistRatio = 0.0f;
        bool interiorEnable = true;
        bool changeExtruderEnable = true;
    } retract;

    struct Brim {
        bool enable = false;
        int extruderId = 0;
        float margin = 5.0f;
        float spaceToModel = 0.0f;
        int layerCnt = 1;
        int speed = 60;
        bool genInterior = false;
    } brim;

    struct PrimeTower {
        bool enable = false;
        bool combinedTower = true;
        float posX0 = 50.0f, posY0 = 50.0f, outerSize0 = 20.0f, innerSize0 = 16.0f;
        float posX1 = -50.0f, posY1 = -50.0f, outerSize1 = 20.0f, innerSize1 = 16.0f;
        int speed = 60;
    } primeTower;

    struct LineSupport {
        float speedRatio = 1.0f;
        float deltaXY = 0.35f;
        float pathDensity = 0.2f;
        int pathAngle = 45;
        float extrusionRatio = 0.6f;
        bool outlinePath = false;
        int pathShape = SupportPolyline;
        int topSolidCnt = 0;
        float topSolidDensity = 1.0f;
    } lineSupport;

    struct TreeSupport {
        int maxSpeed = 60;
        float speedRatio = 0.6f;
        float deltaXY = 0.2f;
        int shellCnt = 3;
    } treeSupport;

    struct Speed {
        int firstLayerMax = 20;
        int firstLayerMaxTravel = 70;
        int firstFewLayersCnt = 0;
        int firstFewLayersMax = 20;
    } speed;

    struct Fan {
        int state0 = FanFirstLayerPrinted;
        int speed0 = -1;
        int state1 = FanFirstLayerPrinted;
        int speed1 = -1;
    } fan;

    struct Chamber {
        bool enable = false;
        int temp = 40;
    } chamber;

    struct Travel {
        int travelLift = LiftAlwaysOff;
        float liftHeight = 1.0f;
        float minLiftDist = 10.0f;
    } travel;

    struct DittoPrint {
        bool enable = false;
        bool mirror = true;
    } dittoPrint;
};

// The name the configuration gives an infill shape ("line", "triangle", ...).
const char* infillShapeName(int shape);

} // namespace dezeduri

#endif
