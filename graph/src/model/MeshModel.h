#ifndef GRAPH_MESHMODEL_H
#define GRAPH_MESHMODEL_H

#include <memory>
#include <vector>

#include "GraphTypes.h"
#include "Model.h"
#include "RenderMesh.h"

namespace graph {

// A model over one shared triangle mesh (STL, OBJ and 3MF files, image reliefs,
// cut halves). Drawn through the scene's shaders in the colour of its extruder
// and selection state; picked by ray against its front faces and by window
// rectangle against its projected triangles.
class MeshModel : public Model, public std::enable_shared_from_this<MeshModel> {
public:
    explicit MeshModel(const std::shared_ptr<zqmesh::Mesh>& mesh);
    // Shares the mesh and its lists; error edges are not copied.
    MeshModel(const MeshModel& other);
    ~MeshModel() override;

    void render(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip, float clipHeight,
                float alpha, ExtruderType extruder) override;
    void renderForImage() override;
    void renderSupportForImage() override;
    bool isUnrenderable() const override;
    const zqmesh::AABB& aabb() const override;
    zqmesh::AABB projectionAABB(const zqmesh::Matrix4& view, const double* projection,
                                const int* viewport, bool withSupports) const override;
    std::shared_ptr<Model> duplicate() const override;
    bool pointPick(PickInfo& info, const zqmesh::Ray& ray) override;
    bool pointPickSupport(PickInfo& info, const zqmesh::Ray& ray) override;
    bool rectanglePick(const zqmesh::Vector2& p1, const zqmesh::Vector2& p2,
                       const zqmesh::Matrix4& view, const double* projection,
                       const int* viewport) override;
    bool rectanglePickSupport(std::vector<PickInfo>& out, const zqmesh::Vector2& p1,
                              const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                              const double* projection, const int* viewport) override;
    // Centre of the mesh's own box, before any placement.
    zqmesh::Vector3 modelCenter() const override;

    void beginRender(ModelRenderMode mode);
    void endRender();
    // Sets the front material for `extruder` (the model's own when 0) and the
    // selection state, and returns the colour.
    Color prepareModelColor(ExtruderType extruder);
    void renderShaderWithOutline(const Color& outline);
    void renderOutline();
    void renderErrorEdge();
    // Pairs of end points in mesh coordinates.
    void setErrorEdges(const std::vector<zqmesh::Vector3>& points);
    void clearErrorEdges();
    // After the mesh's vertices changed: new box and lists.
    void updateMesh();

    RenderMesh m_renderMesh;
    unsigned int m_errorEdgeList = 0;  // 0: none
    std::vector<zqmesh::Vector3> m_errorEdges;

private:
    void releaseErrorEdgeList();
};

}  // namespace graph

#endif
