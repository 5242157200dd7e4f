#ifndef SUPPORT_SUPPORTPARAM_H
#define SUPPORT_SUPPORTPARAM_H

#include <cstdint>

namespace support {

// Which pipeline builds the supports. The field holds any 32-bit value read
// from a settings block; every value other than Line and Pillar means Tree.
enum SupportType : uint32_t {
    Tree = 0,
    Line = 1,
    Pillar = 2,
};

// Parameters of one support run, copied whole by value. The field order is
// fixed: the scene reads the type first, the fourth switch and the four shape
// sizes after the z offset, and project files store the type and sizes.
// Defaults are the values the editor starts from.
struct SupportParam {
    SupportType type = Tree;
    float overhangAngle = 45.0f;  // degrees
    float pointSpacing = 3.6f;    // mm; for Line the distance between line stations
    float layerHeight = 0.2f;     // mm; layer L lies at L * layerHeight
    bool edgePoints = true;
    bool touchPlatOnly = true;    // keep only supports standing on the plate
    bool linkPillars = false;
    bool sphereContacts = false;  // spheres where a tree or pillar support meets the model
    bool clipAtModelStart = false;
    float zOffset = 0.1f;         // mm added to a model's lowest z for its first layer
    float postSize = 2.0f;        // mm; for Line the side of the square line support
    float tipSize = 0.6f;         // mm, diameter of the contact cone tip
    float sphereSize = 0.8f;      // mm, diameter of a contact sphere
    float baseSize = 3.6f;        // mm, diameter of the foot cone
    int32_t segments = 16;        // sides of the circular template shapes
    int32_t tipLayers = 3;
    int32_t baseLayers = 2;
    float modelLift = 0.0f;       // mm, Pillar only: height the models are raised to
};

} // namespace support

#endif
