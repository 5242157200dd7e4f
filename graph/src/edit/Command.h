#ifndef GRAPH_COMMAND_H
#define GRAPH_COMMAND_H

namespace graph {

// An undoable edit. start() does it (and redoes it), cancel() undoes it; a
// command takes at construction everything both need, so they may alternate
// any number of times, starting with start(). Once handed to the undo manager
// the command is owned there.
class Command {
public:
    virtual ~Command() {}
    virtual void start() = 0;
    virtual void cancel() = 0;
};

}  // namespace graph

#endif
