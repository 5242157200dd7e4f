/*
 * Stores only the scene pointer; colours and position keep their defaults.
 */
#include "Light.h"

namespace graph {

Light::Light(Scene* scene) : m_scene(scene)
{
}

Light::~Light() = default;

}  // namespace graph
