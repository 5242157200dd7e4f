#ifndef GRAPH_PRIMETOWER_H
#define GRAPH_PRIMETOWER_H

#include <memory>

#include "GraphTypes.h"
#include "Object.h"
#include "RenderMesh.h"
#include "base/Vector.h"

namespace graph {

class SceneHost;

// One prime tower: a hollow square tower on a flared base beside the models.
// The scene sets its height and error flag before each draw; the edit manager
// places and sizes it. The mesh is rebuilt lazily at the first draw after a
// size, base size, thickness or height change.
class PrimeTower : public Object {
public:
    // tan(5 degrees): base height per millimetre of difference between base size and size.
    static constexpr float tan5 = 0.08748866f;

    // `scene` may be null: such a tower notifies nobody.
    explicit PrimeTower(SceneHost* scene);
    // The implicit copy is the one wanted: a fresh Object part, every field
    // copied, the source's mesh shared.

    void render(float alpha);
    void updateMesh();
    void beginRender(bool translucent);
    void endRender();
    Color renderColor() const;

    // Showing and hiding both mark the project changed (for a tower in a scene).
    void setVisible(bool visible);
    void setExtruder(ExtruderType extruder);
    ExtruderType extruder() const;
    void setError(bool error);
    bool isError() const;
    void setSize(float size);
    void setBaseSize(float baseSize);
    void setThickness(float thickness);
    // Follows the models; does not mark the project changed.
    void setHeight(float height);
    void setPosition(const zqmesh::Vector2& position);
    float size() const;
    float baseSize() const;
    float thickness() const;
    float height() const;
    zqmesh::Vector2 position() const;
    // The whole state, as the edit cache and the tower commands keep it.
    PrimeTowerData data() const;

    // Raises the rebuild flag and asks for one redraw until the next rebuild.
    void needUpdateMesh();
    void needUpdate() override;
    // Marks the project changed while the tower is visible in a scene.
    void needResave() override;

    std::shared_ptr<PrimeTower> duplicate() const;
    bool pointPick(PickInfo& info, const zqmesh::Ray& ray);

private:
    bool m_needUpdateMesh = true;
    bool m_error = false;
    float m_size = 1.0f;       // outer edge of the tower, mm
    float m_baseSize = 1.0f;   // edge of the base on the plate, mm
    float m_thickness = 0.1f;  // wall, mm
    float m_height = 1.0f;     // mm
    ExtruderType m_extruder = _ET_RIGHT;
    zqmesh::Vector2 m_position;  // centre on the plate
    RenderMesh m_mesh;
    SceneHost* m_scene = nullptr;
};

}  // namespace graph

#endif
