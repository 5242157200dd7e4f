#ifndef GRAPH_MODEL_H
#define GRAPH_MODEL_H

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "GraphTypes.h"
#include "Object.h"
#include "base/AABB.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "base/Vector.h"

namespace zqmesh {
class Mesh;
}

namespace graph {

class SceneHost;
class Support;

// One placed object on the build plate. A vertex p of the model's own data is
// drawn at transformedMatrix * initMatrix * p; every edit multiplies onto the
// left of the transformed matrix. The model box and the support box are
// cached: translation and scaling keep the model box exact in place, other
// placement changes mark it stale for the kind's aabb() to recompute.
class Model : public Object {
public:
    Model() = default;
    // The copy takes the placement, naming, extruders and cached boxes; it
    // starts outside any scene, group or support list.
    Model(const Model& other);
    Model& operator=(const Model&) = delete;

    ~Model() override;

    // Object hooks: clearing reaches the supports; changes reach the scene.
    void clearDirtyFlag() override;
    void needUpdate() override;
    // Only ever raises the scene's unsaved flag: clearing it is the job of a save,
    // never of a model's change.
    void needResave() override;

    // `box` is the span of graded colours (mode 3); a non-zero `extruder`
    // overrides the model's own extruder for the colour.
    virtual void render(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip,
                        float clipHeight, float alpha, ExtruderType extruder) = 0;
    virtual void renderSupport(ModelRenderMode mode, const zqmesh::AABB& box, ClipType clip,
                               float clipHeight, float alpha, ExtruderType extruder);
    virtual void renderForImage();
    // Corner marks of the box of a picked model.
    virtual void renderAABB();
    virtual void renderSupportForImage();
    virtual bool isUnrenderable() const;

    virtual void setScene(SceneHost* scene);
    virtual SceneHost* scene() const;

    // Cached model box; not recomputed here, kinds recompute it when stale.
    virtual const zqmesh::AABB& aabb() const;
    // Model box merged with the support box.
    virtual zqmesh::AABB allAABB() const;
    // Box of every support, nested ones included; AABB::invalid without supports.
    virtual const zqmesh::AABB& supportAABB() const;
    virtual zqmesh::AABB projectionAABB(const zqmesh::Matrix4& view, const double* projection,
                                        const int* viewport, bool withSupports) const;

    virtual void setLocalFilePath(const QString& path);
    virtual const QString& localFilePath() const;
    virtual void setSequence(int sequence);
    virtual int sequence() const;
    virtual void setName(const std::string& name);
    virtual const std::string& name() const;
    // Name with the sequence number before the extension (cube-2.stl).
    virtual std::string fullName() const;

    // The bound group the model is a member of; empty when none or when the
    // group is gone. The link does not keep the group alive.
    virtual std::shared_ptr<Model> parentModel() const;
    virtual void setParentModel(const std::shared_ptr<Model>& parent);

    virtual void setInitMatrix(const zqmesh::Matrix4& m);
    virtual const zqmesh::Matrix4& initMatrix() const;
    virtual zqmesh::Vector3 initPosition() const;
    virtual zqmesh::Vector3 initScale() const;
    // Axis scaled by the angle in radians.
    virtual zqmesh::Vector3 initRotation() const;

    virtual void translate(const zqmesh::Vector3& offset, bool withSupports);
    virtual void setTranslation(const zqmesh::Vector3& position, bool withSupports);
    virtual zqmesh::Vector3 translation() const;
    // Angle in radians about a unit axis through `centre`.
    virtual void rotate(const zqmesh::Vector3& axis, float angle, const zqmesh::Vector3& centre);
    virtual void rotate(const zqmesh::Matrix3& r, const zqmesh::Vector3& centre);
    virtual void setRotation(const zqmesh::Matrix3& target, const zqmesh::Vector3& centre);
    virtual zqmesh::Matrix3 rotation() const;
    // A negative factor mirrors: the supports are mirrored along, the
    // accumulated scale factors stay.
    virtual void scale(const zqmesh::Vector3& factors, const zqmesh::Vector3& centre);
    virtual void setScale(const zqmesh::Vector3& target, const zqmesh::Vector3& centre);
    virtual zqmesh::Vector3 scaleFactor() const;
    virtual void transform(const zqmesh::Matrix4& m);
    virtual void setTransformedMatrix(const zqmesh::Matrix4& m);
    virtual const zqmesh::Matrix4& transformedMatrix() const;
    virtual void mirror(AxisType axis, const zqmesh::Vector3& centre);
    // transformedMatrix * initMatrix.
    virtual zqmesh::Matrix4 fullTransformedMatrix() const;

    virtual void setInitExtruder(ExtruderType e);
    virtual ExtruderType initExtruder() const;
    virtual void setExtruder(ExtruderType e);
    virtual ExtruderType extruder() const;
    // Height below which point picks are ignored.
    virtual void setClipPlane(float height);
    virtual void setDisplayMode(DisplayMode mode);
    virtual DisplayMode getDisplayMode() const;
    virtual void showSteep(bool show);
    virtual void setSteepSinValue(float value);
    virtual void setError(const ErrorFlag& error);
    virtual ErrorFlag getError() const;

    // Top-level supports.
    virtual std::vector<std::shared_ptr<Support>> supports() const;
    // Top-level supports followed by everything nested under each of them.
    virtual std::vector<std::shared_ptr<Support>> allSupports() const;
    virtual int getAllSupportCount() const;
    virtual int getSupportInfo(
        std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>>& out) const;
    virtual void addSupport(std::shared_ptr<Support> s);
    virtual void removeSupport(std::shared_ptr<Support> s);
    virtual void clearSupport();

    // Deep copy; empty here, the kinds provide it.
    virtual std::shared_ptr<Model> duplicate() const;

    virtual void needUpdateAABB();
    virtual void needUpdateSupportAABB();

    virtual bool pointPick(PickInfo& info, const zqmesh::Ray& ray) = 0;
    virtual bool pointPickSupport(PickInfo& info, const zqmesh::Ray& ray) = 0;
    virtual bool rectanglePick(const zqmesh::Vector2& p1, const zqmesh::Vector2& p2,
                               const zqmesh::Matrix4& view, const double* projection,
                               const int* viewport) = 0;
    virtual bool rectanglePickSupport(std::vector<PickInfo>& out, const zqmesh::Vector2& p1,
                                      const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                                      const double* projection, const int* viewport) = 0;

    // Multiplies the current OpenGL matrix by m.
    virtual void glTransform(const zqmesh::Matrix4& m) const;
    virtual zqmesh::Vector3 modelCenter() const = 0;

protected:
    // Shared by the model kinds that carry their own supports.
    // Nearest support hit along the ray; info.support is set when a support itself was hit.
    bool pointPickOwnSupports(PickInfo& info, const zqmesh::Ray& ray);
    // Supports hit whole, or their picked parts, appended to out.
    bool rectanglePickOwnSupports(std::vector<PickInfo>& out, const zqmesh::Vector2& p1,
                                  const zqmesh::Vector2& p2, const zqmesh::Matrix4& view,
                                  const double* projection, const int* viewport);
    void mergeSupportProjections(zqmesh::AABB& box, const zqmesh::Matrix4& view,
                                 const double* projection, const int* viewport) const;
    // Colour of `extruder` (the model's own when none) for the hover and picked
    // state, as far as the scene's highlight style shows model states.
    Color stateColor(ExtruderType extruder) const;
    // The slice band of the model shader: shown while supports are edited.
    bool showSliceBand() const;
    // Runs copyOf, then gives the copy the next sequence number of the name and
    // copies of the supports.
    std::shared_ptr<Model> duplicateWithSupports(
        const std::function<std::shared_ptr<Model>()>& copyOf) const;

    // The boxes are caches that const queries refresh.
    mutable bool m_needUpdateAABB = false;
    mutable bool m_needUpdateSupportAABB = false;
    bool m_showSteep = false;
    int m_sequence = 0;
    float m_clipPlane = FLOAT_MIN;
    float m_steepSinValue = 0.70710677f;
    mutable zqmesh::AABB m_aabb;
    mutable zqmesh::AABB m_supportAABB;
    zqmesh::Matrix4 m_initMatrix;
    zqmesh::Matrix4 m_transformedMatrix;
    zqmesh::Matrix3 m_rotation;
    zqmesh::Vector3 m_translation;
    zqmesh::Vector3 m_scaleFactor = zqmesh::Vector3(1.0f, 1.0f, 1.0f);
    ExtruderType m_initExtruder = _ET_NONE;
    ExtruderType m_extruder = _ET_NONE;
    SceneHost* m_scene = nullptr;
    // Back link to the group; the group holds its members strongly.
    std::weak_ptr<Model> m_parentModel;
    std::vector<std::shared_ptr<Support>> m_supports;
    std::string m_name;
    QString m_localFilePath;
    ErrorFlag m_error = _EF_UNCHECKED;
    DisplayMode m_displayMode = _DISP_SHADED;

private:
    // Replaces translation, scale and rotation by the decomposition of the
    // transformed matrix.
    void decomposeTransformed();
};

}  // namespace graph

#endif
