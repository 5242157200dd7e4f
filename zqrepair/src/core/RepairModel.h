#ifndef ZQREPAIR_REPAIRMODEL_H
#define ZQREPAIR_REPAIRMODEL_H

#include <vector>

#include "MeshData.h"

namespace zqrepair {

class ModelRepairData;

// What an automatic repair left: the edge errors of its result and the pieces that have
// no consistent winding. The repair succeeded only when no edge error is left.
struct RepairReport {
    EdgeErrors after;
    uint32_t nonOrientablePieces = 0;
    bool sound() const { return after.none(); }
};

// The entry of the repair library: builds the repair model from a mesh record and runs the
// automatic repair. No exception leaves the constructor; a model that could not be built
// makes `repairAuto` return -1.
class RepairModel {
public:
    explicit RepairModel(const _s_mesh_data& mesh);
    ~RepairModel();
    RepairModel(const RepairModel&) = delete;
    RepairModel& operator=(const RepairModel&) = delete;

    // Runs the seven stages with progress 10, 20, 30, 40, 50, 60 and 100, makes the winding
    // consistent over each piece and turns closed pieces outward, then writes every input
    // vertex (unchanged, in input order) and every live face into `result`.
    // 0 when written (whether the result is sound says `report()`); -1, `result`
    // untouched, when there is no model; 1, `result` untouched, when the stages would leave
    // no face of a model that had some: nothing was repaired, and the caller keeps the
    // mesh as it was.
    int repairAuto(_s_mesh_data& result, RepairProgress progress, void* userData);
    // The verdict of the last repairAuto that ran the stages.
    const RepairReport& report() const { return m_report; }
    // Whether the mesh has a real boundary loop; its boundary segments go to `segments`.
    bool checkModel(std::vector<float>& segments);

    ModelRepairData* model() const { return m_model; }

    ModelRepairData* m_model = nullptr;

private:
    RepairReport m_report;
};

} // namespace zqrepair

#endif
