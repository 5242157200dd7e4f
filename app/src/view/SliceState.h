#ifndef APP_SLICESTATE_H
#define APP_SLICESTATE_H

// A slice runs: the worker is busy and its task is a TaskSlice. Model edits in
// the view and the context menu wait for it.
bool isSliceRunning();

#endif
