#ifndef ZQREPAIR_MODELDATA_H
#define ZQREPAIR_MODELDATA_H

#include <cstdint>
#include <string>
#include <vector>

#include "AABB.h"
#include "Matrix4.h"
#include "Ray.h"
#include "Vector3.h"

namespace zqrepair {

class ModelData;

// A model placed by a row-major matrix (translation in the fourth column).
struct ModelDataInfo {
    ModelData* data = nullptr;
    Matrix4 matrix = Matrix4::identity;
};

// A host's model type; the library only asks it for its box.
class FaceModel {
public:
    virtual ~FaceModel() = default;
    virtual AABB getAABB() const = 0;
};

// A triangle mesh as plain arrays with its box, a report text and the OpenGL display lists
// through which a host draws it. Only the display-list operations, `clear` with lists
// present and `getGLError` touch OpenGL, on the thread that owns the current context.
class ModelData {
public:
    ModelData();
    // Virtual: the repair model is destroyed through this base as well.
    virtual ~ModelData();

    virtual bool formNormalDisplayLists();
    virtual bool formNormalOutlineDisplayLists();

    void clear();
    void updateBoundingBox();
    void centerModel();
    void clearNormalDisplayList();
    void clearNormalOutlineDisplayList();
    const std::vector<uint32_t>& getNormalDisplayIndex();
    const std::vector<uint32_t>& getNormalOutlineDisplayIndex();
    static uint32_t getGLError(std::string& text);
    int merge(const ModelDataInfo& info);
    bool pickFace(const Ray& ray, float& distance, Vector3& hitPoint, Vector3& normal) const;

    // Whole triangles only: a trailing partial index triple is not a face.
    size_t faceCount() const { return m_indices.size() / 3; }

    AABB m_aabb;
    std::vector<uint32_t> m_normalDisplayLists;
    std::vector<uint32_t> m_outlineDisplayLists;
    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<uint32_t> m_indices;
    std::string m_message;

private:
    bool faceValid(size_t f) const;
};

} // namespace zqrepair

#endif
