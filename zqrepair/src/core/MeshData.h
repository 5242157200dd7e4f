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

// Progress of a repair: whole percentages and the caller's pointer; null allowed.
typedef void (*RepairProgress)(int percent, void* userData);

} // namespace zqrepair

#endif
