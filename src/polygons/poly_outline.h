#pragma once
// Two outline operations of the program's own geometry: the offset of a closed outline with
// rounded convex corners, and the splitting of a region boundary that reaches its holes through
// cut lines (two coincident edges run in opposite directions) into polygons with voids.
#include <cstdint>

struct DrawAttr;
struct SList;
struct Workspace;

// The outline moved to the left of its direction of travel by the distance (a counter-clockwise
// outline shrinks, a clockwise one grows): corners that turn away from the offset side are
// rounded with chords of the workspace's sector angle (a single chord below 0.01 degrees), the
// others meet sharp. The input is closed first when it is not. *out gets a new closed list; 1, or
// 0 (nothing made) for a null list or one of fewer than three distinct points. cornerFlags is
// kept for the callers; every value gives rounded corners.
int Outline_Offset(Workspace* w, SList* list, SList** out, double distance, int cornerFlags);

// The boundary (the list stays the caller's) as polygons with voids in the item list: cut-line
// pairs whose edges lie within the tolerance of each other are split; a loop lying inside
// another becomes its void; a loop that encloses nothing makes nothing. Polygons are made with
// undo (enter: also in the layer's reference list). The number of outer polygons made.
int Region_SplitCutLines(Workspace* w, const DrawAttr* attr, const SList* list, SList* items, double tolerance,
                         int enter);
