#ifndef APP_SINGLETON_H
#define APP_SINGLETON_H

#include "base/Singleton.h"

// Every application manager is one process-wide instance reached through
// Singleton<T>::instance(), created on first use from any thread and never
// destroyed.
using zqmesh::Singleton;

#endif
