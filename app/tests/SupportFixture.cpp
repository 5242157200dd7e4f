/*
 * Builds a generator-meshed support post under a model, and reads the clip height of the model's
 * scene. The post is a vertical two-point structure whose pieces come from the generator before it
 * is parented and added.
 */
#include "SupportFixture.h"

#include <memory>

#include "Model.h"
#include "Scene.h"
#include "Support.h"
#include "SupportGenerator.h"
#include "SupportParam.h"
#include "SupportStructure.h"

void attachTestSupport(const graph::ModelPtr& model, int type, float x, float y, float top)
{
    support::SupportParam param;
    param.type = static_cast<support::SupportType>(type);
    support::SupportStructure structure;
    structure.topContact = true;
    structure.bottomContact = false;
    // Top point first, then the plate point: for top 12 at (3, 4), the post runs from (3, 4, 12)
    // to (3, 4, 0).
    structure.points = {zqmesh::Vector3(x, y, top), zqmesh::Vector3(x, y, 0.0f)};
    structure.pieces = support::SupportGenerator().getSupportMeshInfo(structure, param);
    auto post = std::make_shared<graph::Support>(structure, param);
    post->setParentModel(model, false);
    model->addSupport(post);
}

float sceneClipHeight(const graph::ModelPtr& model)
{
    // A model's link is the scene it was added to.
    const auto* scene = model ? dynamic_cast<const graph::Scene*>(model->scene()) : nullptr;
    // A null model, or a link that is not a Scene, gives FLOAT_MIN.
    return scene ? scene->m_clipHeight : graph::FLOAT_MIN;
}
