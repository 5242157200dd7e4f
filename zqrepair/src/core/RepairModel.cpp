#include "RepairModel.h"

#include "ModelRepairData.h"

namespace zqrepair {

RepairModel::RepairModel(const _s_mesh_data& mesh)
{
    try {
        m_model = new ModelRepairData(mesh);
    } catch (...) {
        m_model = nullptr;
    }
}

RepairModel::~RepairModel()
{
    delete m_model;
    m_model = nullptr;
}

int RepairModel::repairAuto(_s_mesh_data& result, RepairProgress progress, void* userData)
{
    if (!m_model) return -1;
    ModelRepairData& m = *m_model;
    auto report = [&](int percent) {
        if (progress) progress(percent, userData);
    };
    // Whether a face is live: the first one found settles it (a count would read every face).
    auto anyLive = [&m] {
        for (const Face* f : m.m_faces)
            if (!f->deleted()) return true;
        return false;
    };
    const bool hadFaces = anyLive();
    m_report = RepairReport();
    m.removeIsolateFace(10);
    report(10);
    m.removeEdgeErr4Face();
    report(20);
    m.removeEdgeErr3Face();
    report(30);
    m.removeEdgeErr2Face();
    report(40);
    m.removeHangUpFace();
    report(50);
    m.findHole();
    report(60);
    m.fillHole();
    m_report.nonOrientablePieces = m.orientPieces(&m_report.after);
    report(100);
    // Nothing of the model would be left: it is kept as it was.
    if (hadFaces && !anyLive()) return 1;

    result.vertices.clear();
    result.normals.clear();
    result.indices.clear();
    result.vertices.reserve(m.m_positions.size() * 3);
    for (const Vector3& p : m.m_positions) {
        result.vertices.push_back(p.x);
        result.vertices.push_back(p.y);
        result.vertices.push_back(p.z);
    }
    // Room for every face: the few deleted ones are not worth a count of the live ones.
    result.indices.reserve(m.m_faces.size() * 3);
    result.normals.reserve(m.m_faces.size() * 3);
    for (const Face* f : m.m_faces) {
        if (f->deleted()) continue;
        for (int k = 0; k < 3; ++k) result.indices.push_back(static_cast<uint32_t>(f->vertexIds[k]));
        result.normals.push_back(f->normal.x);
        result.normals.push_back(f->normal.y);
        result.normals.push_back(f->normal.z);
    }
    return 0;
}

bool RepairModel::checkModel(std::vector<float>& segments)
{
    if (!m_model) return false;
    return m_model->checkHole(segments);
}

} // namespace zqrepair
