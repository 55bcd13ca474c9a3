#pragma once
// Ring surgery shared by the vertex files: linking and unlinking with the position bytes kept,
// independent of where the vertices were allocated.
#include "model/vertex.h"

namespace vtx_detail {

inline void setFirst(SList* list, Vertex* v) { list->head = v; }
inline void setLast(SList* list, Vertex* v) { list->tail = v; }

// Links a vertex after v (v in the list); appends when v is the last.
void linkAfter(SList* list, Vertex* v, Vertex* fresh);
// Unlinks v from the list without freeing it; returns the vertex that followed it.
Vertex* unlink(SList* list, Vertex* v);
// Sets the position bytes of a ring from first to last.
void setPositions(SList* list);

Vertex* newVertex(int32_t x, int32_t y, uint8_t flag);     // ending allocator
Vertex* newTempVertex(int32_t x, int32_t y, uint8_t flag); // temporary heap; null when short

} // namespace vtx_detail
