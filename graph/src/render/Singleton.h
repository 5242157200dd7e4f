#ifndef GRAPH_SINGLETON_H
#define GRAPH_SINGLETON_H

#include "base/Singleton.h"

namespace graph {

// The library's process-wide single instances (scene, shaders, colours, picks,
// undo stacks, edit data cache).
using zqmesh::Singleton;

}  // namespace graph

#endif
