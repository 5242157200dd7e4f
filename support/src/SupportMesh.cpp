#include "SupportMesh.h"

#include <algorithm>

#include "base/Mesh.h"

namespace support {

SupportMesh::~SupportMesh()
{
    destory();
}

std::shared_ptr<zqmesh::Mesh> SupportMesh::getData(const SupportDateType& index) const
{
    return m_shapes[index];
}

void SupportMesh::destory()
{
    destoryData(kShapeCount);
    m_segments = 0;
    m_postRadius = 0.0f;
    m_tipRadius = 0.0f;
    m_baseRadius = 0.0f;
    m_angleStep = 0.0f;
    m_cuboidHalfSize = 0.0f;
}

void SupportMesh::destoryData(int count)
{
    const int n = std::max(0, std::min(count, kShapeCount));
    for (int i = 0; i < n; ++i)
        m_shapes[i].reset();
}

} // namespace support
