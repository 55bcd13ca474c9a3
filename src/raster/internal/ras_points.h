#pragma once
// A reusable array of world points read from a vertex list or from a walk's current object. It
// only grows: a later, shorter read reuses the storage. Storage comes from Mem_TryAlloc.
#include <cstdint>

#include "raster/internal/ras_array.h"
#include "model/geom_types.h"

struct ObjWalk;
struct SList;

using RasPointArray = RasArray<GeomPoint>;

// Each answers false when memory runs out (the array then holds no points).
bool RasPoints_FromList(RasPointArray* a, const SList* vertices);
// The placed vertices of the walk's current object, or of its current sub-object when `sub`.
bool RasPoints_FromWalk(RasPointArray* a, ObjWalk* walk, bool sub);
void RasPoints_Release(RasPointArray* a);
