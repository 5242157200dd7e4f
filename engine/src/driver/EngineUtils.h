#ifndef ENGINE_ENGINEUTILS_H
#define ENGINE_ENGINEUTILS_H

#include <cstdint>
#include <string>

#include <QString>

namespace graph {
struct GTimeParam;
}

namespace engine {

class SliceProfile;

#pragma pack(push, 1)
// The 58-byte ".gx" header, little-endian, written and read as raw bytes.
struct GXFileHeader {
    char magic[16];            // "xgcode 1.0\n" and zeros
    uint32_t thumb0Offset;     // 58
    uint32_t thumb1Offset;     // 58 + first thumbnail size
    uint32_t gcodeOffset;      // second offset + second thumbnail size
    uint32_t printTime;        // seconds
    uint32_t rightLength;      // mm
    uint32_t leftLength;       // mm
    uint16_t flags;            // GHeaderFlags bits
    uint16_t layerHeight;      // µm
    uint16_t infillDensity;    // percent
    uint16_t shellCount;
    uint16_t baseSpeed;
    uint16_t platformTemp;
    uint16_t rightTemp;
    uint16_t leftTemp;
    uint8_t rightMaterialId;
    uint8_t leftMaterialId;
};

// The 28-byte ".svgx" header.
struct DlpFileHeader {
    char magic[16];  // "DLP-II 1.0\n" and zeros
    uint32_t thumb0Offset;
    uint32_t thumb1Offset;
    uint32_t dataOffset;
};
#pragma pack(pop)

static_assert(sizeof(GXFileHeader) == 58, ".gx header is 58 bytes");
static_assert(sizeof(DlpFileHeader) == 28, ".svgx header is 28 bytes");

// Flags of the ".gx" header, in bit order 0 to 5.
struct GHeaderFlags {
    bool rightUsed = false;
    bool leftUsed = false;
    bool raft = false;
    bool support = false;
    bool frameDuplicate = false;  // frame mode 1
    bool frameMirror = false;     // frame mode 2
};

class Utils {
public:
    // All 58 bytes; print time and lengths 0.
    static void makeGxHeader(GXFileHeader& header, const SliceProfile& profile,
                             const QString& thumb0Path, const QString& thumb1Path,
                             unsigned short flags);
    static void makeDlpHeader(DlpFileHeader& header, const QString& thumb0Path,
                              const QString& thumb1Path);
    static unsigned short getGxHeaderFlags(const GHeaderFlags& flags);
    // Patches the time and the two lengths of an existing ".gx" file; true when the 58 bytes
    // were read and written back.
    static bool updatePrintTimeAndMaterial(const QString& gxPath, float minutes,
                                           float rightMetres, float leftMetres);
    // The model manager's estimate of a G-code file; all three 0 when it fails.
    static void getPrintTimeAndMaterial(const QString& gcodePath, float extruderSwitchTime,
                                        const graph::GTimeParam& timeParam, float& minutes,
                                        float& rightMetres, float& leftMetres);
    // Native separators, the file system's encoding, cut at the first zero byte. No Unicode
    // normalisation: on a file system that keeps names as given, a normalised name would be
    // a different (missing) file.
    static std::string toNativeStdFilePath(const QString& path);
    // Size of a thumbnail file as the header counts it: 0 for an empty path or a missing file.
    static uint32_t thumbSize(const QString& path);
    // A float made an unsigned field: non-finite or negative 0, beyond the field its maximum,
    // else truncated toward zero.
    static uint32_t toField(float value, uint32_t max);
};

} // namespace engine

#endif
