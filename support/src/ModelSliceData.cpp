#include "ModelSliceData.h"

namespace support {

void ModelSliceData::clear()
{
    // swap with empty containers so the memory of a large slicing is returned,
    // not only its elements destroyed.
    std::vector<LayerData>().swap(m_sliceData.layers);
    std::vector<AABB2i>().swap(m_layerBoxes);
    std::vector<std::vector<ModelPathPolygons>>().swap(m_modelPolygons);
    std::vector<std::vector<ModelPathPolygons>>().swap(m_expandedPolygons);
    std::vector<MeshInfo>().swap(m_modelInfo.meshes);
    std::vector<SlcInfo>().swap(m_modelInfo.slcs);
}

} // namespace support
