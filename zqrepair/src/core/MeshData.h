#ifndef ZQREPAIR_MESHDATA_H
#define ZQREPAIR_MESHDATA_H

#include <cstdint>
#include <vector>

namespace zqrepair {

// A triangle mesh as three flat lists: the repair library's input and output record.
struct _s_mesh_data {
    std::vector<float> vertices;   // x, y, z per vertex
    std::vector<float> normals;    // x, y, z per face, in face order
    std::vector<uint32_t> indices; // three vertex indices per face, in winding order
};

// The edges a closed, consistently oriented mesh has none of.
struct EdgeErrors {
    uint32_t boundary = 0;    // used by one face
    uint32_t manyFaces = 0;   // used by three faces or more
    uint32_t disagreeing = 0; // two faces that run it the same way
    bool none() const { return boundary == 0 && manyFaces == 0 && disagreeing == 0; }
};

// Progress of a repair: whole percentages and the caller's pointer; null allowed.
typedef void (*RepairProgress)(int percent, void* userData);

} // namespace zqrepair

#endif
