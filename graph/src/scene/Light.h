#ifndef GRAPH_LIGHT_H
#define GRAPH_LIGHT_H

#include "base/Vector.h"

namespace graph {

class Scene;

// Colours and direction of the scene's single light; the scene writes the
// fields directly and hands them to OpenGL light 0.
class Light {
public:
    explicit Light(Scene* scene);
    ~Light();

    float m_ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // unused by the scene
    zqmesh::Vector3 m_position;
    Scene* m_scene = nullptr;
};

}  // namespace graph

#endif
