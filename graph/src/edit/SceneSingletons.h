#ifndef GRAPH_SCENESINGLETONS_H
#define GRAPH_SCENESINGLETONS_H

#include <memory>
#include <string>

#include "Command.h"
#include "CommandManager.h"
#include "DataCache.h"
#include "PickContainer.h"
#include "Scene.h"
#include "Singleton.h"

namespace graph {

// The single instances the scene's services and edits reach, by short names.
inline Scene* scene()
{
    return Singleton<Scene>::instance();
}

inline PickContainer* picks()
{
    return Singleton<PickContainer>::instance();
}

inline DataCache* dataCache()
{
    return Singleton<DataCache>::instance();
}

inline CommandManager* commands()
{
    return Singleton<CommandManager>::instance();
}

// Applies the command and records it; the history owns it from here on.
inline void execute(std::unique_ptr<Command> command)
{
    commands()->callCommand(std::move(command), true);
}

// The number the next model of this name is shown with.
inline int nextSequence(const std::string& name)
{
    return dataCache()->getModelNameSequence(name);
}

}  // namespace graph

#endif
