#include "ConfigLoader.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <memory>
#include <set>

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "ConfigParser.h"
#include "DiskFile.h"
#include "duvire_config.h"

namespace dezeduri {

namespace {

// Keys present in an INI file, as "section.key" (root keys bare).
bool presentKeys(const std::string& path, std::set<std::string>& keys, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open configuration " + path;
        return false;
    }
    boost::property_tree::ptree tree;
    try {
        boost::property_tree::ini_parser::read_ini(in, tree);
    } catch (const std::exception& e) {
        error = "configuration " + path + " is not valid: " + e.what();
        return false;
    }
    for (const auto& top : tree) {
        if (top.second.empty()) {
            keys.insert(top.first);
        } else {
            for (const auto& inner : top.second) keys.insert(top.first + "." + inner.first);
        }
    }
    return true;
}

} // namespace

SliceSettings settingsFromConfig(const duvire_config_t& c, std::vector<std::string>& warnings)
{
    duvire_config_t def;
    ConfigParser::set_default(def);
    // The range rules let NaN through; a NaN height would never end the layer plan.
    auto f = [&](const char* key, float value, float fallback) {
        if (std::isfinite(value)) return value;
        warnings.push_back(std::string("configuration key ") + key +
                           " is not a finite number; using its default");
        return fallback;
    };
#define DZ_F(member) f(#member, c.member, def.member)

    SliceSettings s;
    s.precision = DZ_F(precision);
    s.filamentDiameter0 = DZ_F(filamentDiameter0);
    s.filamentDiameter1 = DZ_F(filamentDiameter1);
    s.extrusionRatio = DZ_F(extrusionRatio);
    s.firstExtrusionRatio = DZ_F(firstExtrusionRatio);
    s.layerHeight = DZ_F(layerHeight);
    s.firstLayerHeight = DZ_F(firstLayerHeight);
    s.pathWidth = DZ_F(pathWidth);
    s.baseSpeed = c.baseSpeed;
    s.travelSpeed = c.travelSpeed;
    s.travelZSpeed = DZ_F(travelZSpeed);
    s.minSpeed = c.minSpeed;
    s.rightTemp = c.rightTemp;
    s.leftTemp = c.leftTemp;
    s.platTemp = c.platTemp;
    s.lineNumber = c.lineNumber;
    s.lineNumberMod = c.lineNumberMod;
    s.stopPos = c.stopPos;

    s.platform.sizeX = DZ_F(platform.sizeX);
    s.platform.sizeY = DZ_F(platform.sizeY);
    s.platform.sizeZ = DZ_F(platform.sizeZ);
    s.platform.centerX = DZ_F(platform.centerX);
    s.platform.centerY = DZ_F(platform.centerY);

    s.gcodeTransform.enable = c.gcodeTransform.enable;
    s.gcodeTransform.transX = DZ_F(gcodeTransform.transX);
    s.gcodeTransform.transY = DZ_F(gcodeTransform.transY);
    s.gcodeTransform.transZ = DZ_F(gcodeTransform.transZ);

    s.fixOpenPoly.enable = c.fixOpenPoly.enable;
    s.fixOpenPoly.maxGapDist = DZ_F(fixOpenPoly.maxGapDist);
    s.fixOpenPoly.maxGapRatio = DZ_F(fixOpenPoly.maxGapRatio);

    s.modelTransform.enable = c.modelTransform.enable;
    s.modelTransform.scaleX = DZ_F(modelTransform.scaleX);
    s.modelTransform.scaleY = DZ_F(modelTransform.scaleY);
    s.modelTransform.scaleZ = DZ_F(modelTransform.scaleZ);

    s.shell.count = c.shell.count;
    s.shell.outerMaxSpeed = c.shell.outerMaxSpeed;
    s.shell.outerSpeedRatio = DZ_F(shell.outerSpeedRatio);
    s.shell.invisibleInnerMaxSpeed = DZ_F(shell.invisibleInnerMaxSpeed);
    s.shell.invisibleInnerSpeedRatio = DZ_F(shell.invisibleInnerSpeedRatio);
    s.shell.firstExtrusionRatio = DZ_F(shell.firstExtrusionRatio);
    s.shell.startMode = c.shell.startMode;
    s.shell.startClosestX0 = DZ_F(shell.startClosestX0);
    s.shell.startClosestY0 = DZ_F(shell.startClosestY0);
    s.shell.startClosestX1 = DZ_F(shell.startClosestX1);
    s.shell.startClosestY1 = DZ_F(shell.startClosestY1);
    s.shell.shellPlanType = c.shell.shellPlanType;

    s.infill.topSolidCnt = c.infill.topSolidCnt;
    s.infill.bottomSolidCnt = c.infill.bottomSolidCnt;
    s.infill.density = DZ_F(infill.density);
    s.infill.solidDensity = DZ_F(infill.solidDensity);
    s.infill.shape = c.infill.shape;
    s.infill.overlapRatio = DZ_F(infill.overlapRatio);
    s.infill.startAngle = c.infill.startAngle;
    s.infill.crossAngle = c.infill.crossAngle;
    s.infill.topMaxSpeed = c.infill.topMaxSpeed;
    s.infill.solidSpeedRatio = DZ_F(infill.solidSpeedRatio);
    s.infill.sparseSpeedRatio = DZ_F(infill.sparseSpeedRatio);
    s.infill.solidExtrusionRatio = DZ_F(infill.solidExtrusionRatio);
    s.infill.sparseExtrusionRatio = DZ_F(infill.sparseExtrusionRatio);
    s.infill.firstExtrusionRatio = DZ_F(infill.firstExtrusionRatio);

    s.raft.enable = c.raft.enable;
    s.raft.extruderId = c.raft.extruderId;
    s.raft.margin = DZ_F(raft.margin);
    s.raft.liftHeight = DZ_F(raft.liftHeight);
    s.raft.aboveCrossAngle = c.raft.aboveCrossAngle;
    s.raft.outlineMaxSpeed = c.raft.outlineMaxSpeed;
    s.raft.bottomHeight = DZ_F(raft.bottomHeight);
    s.raft.bottomWidth = DZ_F(raft.bottomWidth);
    s.raft.bottomDensity = DZ_F(raft.bottomDensity);
    s.raft.bottomLayerCnt = c.raft.bottomLayerCnt;
    s.raft.bottomSpeed = c.raft.bottomSpeed;
    s.raft.bottomAboveHeight = DZ_F(raft.bottomAboveHeight);
    s.raft.bottomAboveWidth0 = DZ_F(raft.bottomAboveWidth0);
    s.raft.bottomAboveLayerCnt = c.raft.bottomAboveLayerCnt;
    s.raft.bottomAboveSpeed = c.raft.bottomAboveSpeed;
    s.raft.middleHeight = DZ_F(raft.middleHeight);
    s.raft.middleWidth = DZ_F(raft.middleWidth);
    s.raft.middleDensity = DZ_F(raft.middleDensity);
    s.raft.middleLayerCnt = c.raft.middleLayerCnt;
    s.raft.middleSpeed = c.raft.middleSpeed;
    s.raft.topHeight = DZ_F(raft.topHeight);
    s.raft.topWidth = DZ_F(raft.topWidth);
    s.raft.topDensity = DZ_F(raft.topDensity);
    s.raft.topCrossAngle = c.raft.topCrossAngle;
    s.raft.topLayerCnt = c.raft.topLayerCnt;
    s.raft.topSpeed = c.raft.topSpeed;
    s.raft.topExtrusionRatio = DZ_F(raft.topExtrusionRatio);

    s.preExtrude.enable = c.preExtrude.enable;
    s.preExtrude.margin = DZ_F(preExtrude.margin);
    s.preExtrude.length0 = DZ_F(preExtrude.length0);
    s.preExtrude.length1 = DZ_F(preExtrude.length1);
    s.preExtrude.layerHeight = DZ_F(preExtrude.layerHeight);
    s.preExtrude.pathWidth = DZ_F(preExtrude.pathWidth);
    s.preExtrude.speed = c.preExtrude.speed;

    s.retract.lengthT0 = DZ_F(retract.lengthT0);
    s.retract.retractSpeedT0 = c.retract.retractSpeedT0;
    s.retract.extrudeSpeedT0 = c.retract.extrudeSpeedT0;
    s.retract.overExtrudeT0 = DZ_F(retract.overExtrudeT0);
    s.retract.lengthT1 = DZ_F(retract.lengthT1);
    s.retract.retractSpeedT1 = c.retract.retractSpeedT1;
    s.retract.extrudeSpeedT1 = c.retract.extrudeSpeedT1;
    s.retract.overExtrudeT1 = DZ_F(retract.overExtrudeT1);
    s.retract.lengthE0 = DZ_F(retract.lengthE0);
    s.retract.retractSpeedE0 = c.retract.retractSpeedE0;
    s.retract.extrudeSpeedE0 = c.retract.extrudeSpeedE0;
    s.retract.lengthE1 = DZ_F(retract.lengthE1);
    s.retract.retractSpeedE1 = c.retract.retractSpeedE1;
    s.retract.extrudeSpeedE1 = c.retract.extrudeSpeedE1;
    s.retract.insideEnableDistRatio = DZ_F(retract.insideEnableDistRatio);
    s.retract.outsideEnableDistRatio = DZ_F(retract.outsideEnableDistRatio);
    s.retract.interiorEnable = c.retract.interiorEnable;
    s.retract.changeExtruderEnable = c.retract.changeExtruderEnable;

    s.brim.enable = c.brim.enable;
    s.brim.extruderId = c.brim.extruderId;
    s.brim.margin = DZ_F(brim.margin);
    s.brim.spaceToModel = DZ_F(brim.spaceToModel);
    s.brim.layerCnt = c.brim.layerCnt;
    s.brim.speed = c.brim.speed;
    s.brim.genInterior = c.brim.genInterior;

    s.primeTower.enable = c.primeTower.enable;
    s.primeTower.combinedTower = c.primeTower.combinedTower;
    s.primeTower.posX0 = DZ_F(primeTower.posX0);
    s.primeTower.posY0 = DZ_F(primeTower.posY0);
    s.primeTower.outerSize0 = DZ_F(primeTower.outerSize0);
    s.primeTower.innerSize0 = DZ_F(primeTower.innerSize0);
    s.primeTower.posX1 = DZ_F(primeTower.posX1);
    s.primeTower.posY1 = DZ_F(primeTower.posY1);
    s.primeTower.outerSize1 = DZ_F(primeTower.outerSize1);
    s.primeTower.innerSize1 = DZ_F(primeTower.innerSize1);
    s.primeTower.speed = c.primeTower.speed;

    s.lineSupport.speedRatio = DZ_F(lineSupport.speedRatio);
    s.lineSupport.deltaXY = DZ_F(lineSupport.deltaXY);
    s.lineSupport.pathDensity = DZ_F(lineSupport.pathDensity);
    s.lineSupport.pathAngle = c.lineSupport.pathAngle;
    s.lineSupport.extrusionRatio = DZ_F(lineSupport.extrusionRatio);
    s.lineSupport.outlinePath = c.lineSupport.outlinePath;
    s.lineSupport.pathShape = c.lineSupport.pathShape;
    s.lineSupport.topSolidCnt = c.lineSupport.topSolidCnt;
    s.lineSupport.topSolidDensity = DZ_F(lineSupport.topSolidDensity);

    s.treeSupport.maxSpeed = c.treeSupport.maxSpeed;
    s.treeSupport.speedRatio = DZ_F(treeSupport.speedRatio);
    s.treeSupport.deltaXY = DZ_F(treeSupport.deltaXY);
    s.treeSupport.shellCnt = c.treeSupport.shellCnt;

    s.speed.firstLayerMax = c.speed.firstLayerMax;
    s.speed.firstLayerMaxTravel = c.speed.firstLayerMaxTravel;
    s.speed.firstFewLayersCnt = c.speed.firstFewLayersCnt;
    s.speed.firstFewLayersMax = c.speed.firstFewLayersMax;

    s.fan.state0 = c.fan.state0;
    s.fan.speed0 = c.fan.speed0;
    s.fan.state1 = c.fan.state1;
    s.fan.speed1 = c.fan.speed1;

    s.chamber.enable = c.chamber.enable;
    s.chamber.temp = c.chamber.temp;

    s.travel.travelLift = c.travel.travelLift;
    s.travel.liftHeight = DZ_F(travel.liftHeight);
    s.travel.minLiftDist = DZ_F(travel.minLiftDist);

    s.dittoPrint.enable = c.dittoPrint.enable;
    s.dittoPrint.mirror = c.dittoPrint.mirror;
#undef DZ_F
    return s;
}

bool loadSettings(const std::string& path, SliceSettings& out, std::string& error,
                  std::vector<std::string>& warnings)
{
    duvire_config_t config;
    try {
        ConfigParser parser;
        parser.load(std::make_shared<DiskFile>(path), config);
    } catch (const std::exception& e) {
        error = "cannot read configuration " + path + ": " + e.what();
        return false;
    }
    std::set<std::string> keys;
    if (!presentKeys(path, keys, error)) return false;
    for (const std::string& key : ConfigParser::file_keys()) {
        // load seeks these under another section name, so the slicer never sees them.
        if (key.rfind("complexSetExtruder.", 0) == 0) continue;
        if (!keys.count(key)) {
            error = "configuration " + path + " is cut short: key " + key + " is missing";
            return false;
        }
    }
    out = settingsFromConfig(config, warnings);
    return true;
}

} // namespace dezeduri
