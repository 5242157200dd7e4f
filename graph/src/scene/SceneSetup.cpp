/*
 * Creates, resizes and tears down the scene's frame, light and camera. initialize builds each of
 * the three only when it is absent, then always resets the light's colours and direction and ends
 * with setFrameSize. setFrameSize returns to the home view, refits the camera and frame matrix,
 * and re-checks both prime towers against the new frame. addFrame and setLight take ownership of
 * the object passed in and point it back at this scene.
 */
#include "Scene.h"

#include <cassert>

#include "BaseFrame.h"
#include "Camera.h"
#include "GcodeModel.h"
#include "Light.h"
#include "PrimeTower.h"

// Lifetime of the scene and ownership of its frame, light and camera. Kept
// apart from Scene.cpp: these need the camera, frame and light bodies and the
// view set-up, which code that only holds models in the scene does not.

namespace graph {

Scene::~Scene()
{
    destroy();
}

void Scene::initialize(const zqmesh::Vector3& frameSize)
{
    if (!m_baseFrame)
        m_baseFrame = std::make_unique<BaseFrame>(frameSize, this);
    if (!m_light)
        m_light = std::make_unique<Light>(nullptr);
    // These values are written every call, so they overwrite a light handed over earlier through
    // setLight.
    const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        m_light->m_diffuse[i] = diffuse[i];
        m_light->m_ambient[i] = ambient[i];
    }
    m_light->m_position = zqmesh::Vector3(1.0f, 1.0f, 1.0f);
    if (!m_camera) {
        m_camera = std::make_unique<Camera>(zqmesh::Vector3(0.0f, 0.0f, 0.0f),
                                            zqmesh::Vector3(0.0f, 0.0f, 0.0f),
                                            zqmesh::Vector3(0.0f, 0.0f, 1.0f));
        m_camera->setPosition(zqmesh::Vector3(0.0f, -1000.0f, 0.0f));
        m_camera->setNear(1.0);
        m_camera->setFar(1000.0);
    }
    setFrameSize(frameSize);
}

void Scene::destroy()
{
    m_camera.reset();
    m_baseFrame.reset();
    clearModel();
    m_light.reset();
    setKeepFrame(false);
}

void Scene::setFrameSize(const zqmesh::Vector3& size)
{
    if (m_baseFrame)
        m_baseFrame->setFrameSize(size);
    setView(_VM_HOME);
    updateCamera();
    updateFrameMatrix();
    m_primeTower->setError(isPrimeTowerOutofFrame(m_primeTower));
    m_secondPrimeTower->setError(isPrimeTowerOutofFrame(m_secondPrimeTower));
}

zqmesh::Vector2 Scene::copyFrameSize() const
{
    assert(m_baseFrame);
    const zqmesh::Vector3 size = m_baseFrame->m_size;
    float width = size.x;
    if (frameMode() == _FM_DUPLICATE || frameMode() == _FM_MIRROR)
        width = (width - frameSpace()) * 0.5f;
    return zqmesh::Vector2(width, size.y);
}

void Scene::addFrame(BaseFrame* frame)
{
    assert(frame);
    // Passing the frame already held must not reset it, since reset would delete the frame it then
    // keeps.
    if (frame != m_baseFrame.get())
        m_baseFrame.reset(frame);
    m_baseFrame->m_scene = this;
    updateFrameMatrix();
}

void Scene::setLight(Light* light)
{
    assert(light);
    if (light != m_light.get())
        m_light.reset(light);
    m_light->m_scene = this;
}

}  // namespace graph
