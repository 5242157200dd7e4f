#ifndef APP_TESTS_SUPPORTFIXTURE_H
#define APP_TESTS_SUPPORTFIXTURE_H

#include "GraphTypes.h"

// Hangs one support post of the given type (0 tree, 1 line, 2 pillar) under
// the model, from its underside at (x, y) down to the plate, as the generator
// would leave it. Only this file sees the scene library's inside.
void attachTestSupport(const graph::ModelPtr& model, int type, float x, float y, float top);

// The height at which the scene of the model clips its models (the lowest
// float: none, or no scene).
float sceneClipHeight(const graph::ModelPtr& model);

#endif
