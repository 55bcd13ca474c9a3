#pragma once
// Nesting of polygon lists: islands removed from a pour, and outlines with their holes built from
// separately drawn outlines and holes. Polygons are taken in the order of their boxes' areas,
// ascending (equal areas keep their order); A lies inside B when A's first vertex and the one
// after it both lie strictly inside B's outline.
struct SList;
struct Workspace;

// Deletes (with undo) every polygon of the list lying inside a larger polygon of it; the list is
// relinked smallest first. The number deleted.
int PolyNest_Clean(Workspace* w, SList* items);
// An importer's list (not in the design, no undo): polygons with an orientation word of 0 or less
// and the voids already attached are holes; each becomes a void of the smallest outline holding
// it, or is freed. An outline inside a larger one becomes a void of the smallest such; the others
// stay, largest first, and the voids of voids follow them as polygons of their own.
void PolyNest_ForImport(Workspace* w, SList* items);
