#ifndef ZQMESH_ZQMESH_H
#define ZQMESH_ZQMESH_H

// The mesh and maths types of the mesh library.
#include "base/AABB.h"
#include "base/Matrix3.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"
#include "base/Plane.h"
#include "base/Progress.h"
#include "base/Triangle.h"
#include "base/Vector.h"

#endif
