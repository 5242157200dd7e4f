#include "Scene.h"

// Zoom about the point under the mouse. Apart from SceneView.cpp because it
// converts through the picking side's coordinate conversion.

namespace graph {

void Scene::mouseScale(float factor, float x, float y)
{
    // The point under the mouse at the depth of the view centre, so the zoom
    // keeps that point where it is on screen.
    const float depth = worldToViewport(zqmesh::Vector3(0.0f, 0.0f, 0.0f)).z;
    const zqmesh::Vector3 q = viewportToWorld(static_cast<int>(x), static_cast<int>(y), depth);
    scale(factor, q);
}

}  // namespace graph
