/*
 * Builds the fixed binary headers of GX and DLP output files. Each header places the first
 * thumbnail right after itself, then the second, then the print data, with each offset derived
 * from the thumbnail files' sizes. Float values enter unsigned fields through toField, which
 * clamps instead of wrapping. updatePrintTimeAndMaterial rewrites an existing GX file's header in
 * place with an estimate like the one getPrintTimeAndMaterial computes from G-code through a model
 * manager.
 */
#include "EngineUtils.h"

#include <cmath>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "EngineSliceProfile.h"
#include "GraphFactory.h"
#include "GraphTypes.h"
#include "ModelManager.h"

namespace engine {

namespace {

// Zeros all 16 bytes and copies the text without its terminator, so the text must be at most 16
// bytes.
void setMagic(char (&magic)[16], const char* text)
{
    std::memset(magic, 0, sizeof(magic));
    std::memcpy(magic, text, std::strlen(text));
}

} // namespace

uint32_t Utils::toField(float value, uint32_t max)
{
    // NaN, infinities, zero and negatives all give 0. With max 65535, 12.7 gives 12 by truncation
    // and 70000 gives 65535.
    if (!std::isfinite(value) || value <= 0.0f)
        return 0;
    // Compared in double: a float cannot hold every 32-bit maximum exactly.
    if (double(value) >= double(max))
        return max;
    return uint32_t(value);
}

uint32_t Utils::thumbSize(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo info(path);
    return info.exists() ? uint32_t(info.size()) : 0;
}

void Utils::makeGxHeader(GXFileHeader& header, const SliceProfile& profile,
                         const QString& thumb0Path, const QString& thumb1Path,
                         unsigned short flags)
{
    std::memset(&header, 0, sizeof(header));
    setMagic(header.magic, "xgcode 1.0\n");
    header.thumb0Offset = sizeof(GXFileHeader);
    // With a 5000-byte first and a 3000-byte second thumbnail, thumb1Offset is the header size
    // plus 5000 and gcodeOffset is the header size plus 8000. A missing thumbnail adds 0.
    header.thumb1Offset = header.thumb0Offset + thumbSize(thumb0Path);
    header.gcodeOffset = header.thumb1Offset + thumbSize(thumb1Path);
    header.flags = flags;
    const dezeduri::duvire_config_t& c = profile.config;
    // The products are taken in single precision as the header always has been.
    const float layerMicrons = c.layerHeight * 1000.0f;
    const float densityPercent = c.infill.density * 100.0f;
    // A layer height of 0.2 gives 200, and an infill density of 0.15 gives 15.
    header.layerHeight = uint16_t(toField(layerMicrons, 0xFFFF));
    header.infillDensity = uint16_t(toField(densityPercent, 0xFFFF));
    header.shellCount = uint16_t(c.shell.count);
    header.baseSpeed = uint16_t(c.baseSpeed);
    header.platformTemp = uint16_t(c.platTemp);
    header.rightTemp = uint16_t(c.rightTemp);
    header.leftTemp = uint16_t(c.leftTemp);
    // The ids are cut to 8 bits: 255 stays 255, -1 also becomes 255, and -2 becomes 254.
    header.rightMaterialId = uint8_t(profile.materialIdR);
    header.leftMaterialId = uint8_t(profile.materialIdL);
}

void Utils::makeDlpHeader(DlpFileHeader& header, const QString& thumb0Path,
                          const QString& thumb1Path)
{
    std::memset(&header, 0, sizeof(header));
    setMagic(header.magic, "DLP-II 1.0\n");
    header.thumb0Offset = sizeof(DlpFileHeader);
    header.thumb1Offset = header.thumb0Offset + thumbSize(thumb0Path);
    header.dataOffset = header.thumb1Offset + thumbSize(thumb1Path);
}

unsigned short Utils::getGxHeaderFlags(const GHeaderFlags& flags)
{
    const bool bits[] = {flags.rightUsed, flags.leftUsed,       flags.raft,
                         flags.support,   flags.frameDuplicate, flags.frameMirror};
    unsigned short word = 0;
    // Flag i sets bit i, from rightUsed at bit 0 to frameMirror at bit 5. rightUsed with support
    // gives 9.
    for (int i = 0; i < 6; ++i) {
        if (bits[i])
            word = static_cast<unsigned short>(word | (1u << i));
    }
    return word;
}

bool Utils::updatePrintTimeAndMaterial(const QString& gxPath, float minutes, float rightMetres,
                                       float leftMetres)
{
    QFile file(gxPath);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    GXFileHeader header;
    // The whole header is read back, so the fields not updated keep their values when it is
    // written again at offset 0.
    if (file.read(reinterpret_cast<char*>(&header), sizeof(header)) != qint64(sizeof(header)))
        return false;
    // Minutes become seconds and metres become millimetres: 90.5 minutes are stored as 5430.
    header.printTime = toField(minutes * 60.0f, 0xFFFFFFFFu);
    header.rightLength = toField(rightMetres * 1000.0f, 0xFFFFFFFFu);
    header.leftLength = toField(leftMetres * 1000.0f, 0xFFFFFFFFu);
    if (!file.seek(0))
        return false;
    if (file.write(reinterpret_cast<const char*>(&header), sizeof(header)) !=
        qint64(sizeof(header)))
        return false;
    if (!file.flush())
        return false;
    // Closing can still fail after a successful flush, so the result is the device's error state
    // after close.
    file.close();
    return file.error() == QFileDevice::NoError;
}

void Utils::getPrintTimeAndMaterial(const QString& gcodePath, float extruderSwitchTime,
                                    const graph::GTimeParam& timeParam, float& minutes,
                                    float& rightMetres, float& leftMetres)
{
    // The outputs are zeroed first, so they read 0 when no model manager can be made.
    minutes = 0.0f;
    rightMetres = 0.0f;
    leftMetres = 0.0f;
    graph::GraphFactory factory;
    graph::ModelManager* manager = factory.createModelManager();
    if (!manager)
        return;
    manager->getPrintTimeAndMaterial(gcodePath, extruderSwitchTime, timeParam, minutes,
                                     rightMetres, leftMetres);
    factory.deleteModelManager(manager);
}

std::string Utils::toNativeStdFilePath(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(QDir::toNativeSeparators(path));
    return std::string(bytes.constData()); // stops at the first zero byte
}

} // namespace engine
