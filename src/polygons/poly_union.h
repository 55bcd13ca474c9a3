#pragma once
// Boundary-walking union and subtraction of two closed vertex lists, with integer tolerances of
// one unit, for the places that want a single outline directly (a hole cut out of a polygon that
// already has voids) without a round trip through the polygon engine.
//
// Glossary
//   ring navigation  the next vertex of the last but one is the first (the repeated closing
//                    vertex is skipped); the previous of the first is the last but one
//   meeting          a point where the outlines meet, present as a vertex in both lists (flag
//                    bit 2) and recorded in a crossing list (VtxCross: vertexA in A, vertexB in B)
//   walked           flag bit 3, set while tracing; both bits are cleared at the end of a walk
//
// Orientation: a union walks two counter-clockwise lists and answers the counter-clockwise outer
// loop; a subtraction walks a clockwise A and a counter-clockwise B (a polygon outline and a void)
// and gives its pieces as extra loops.
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

struct Box;
struct Item;
struct SList;
struct Workspace;

constexpr uint8_t kUnionMeeting = 4;
constexpr uint8_t kUnionWalked = 8;

// Removes, in place, every vertex lying exactly on the line of its ring neighbours (and exact
// repeats); the list stays closed. Lists of fewer than four vertices are left alone.
void PolyUnion_RemoveCollinear(SList* list);
// The scan of that removal over a ring's places (its vertices but the closing one, `places` of
// them at `at`): drop[i] is set for each place it removes. The buffers are the caller's.
struct PolyUnionScan {
    std::vector<int32_t> next, prev;
    std::vector<uint8_t> drop;
};
void PolyUnion_MarkCollinear(const GeomPoint* at, int32_t places, PolyUnionScan* scan);

// 1 when the outlines meet in at least two points more than 1 unit apart.
int PolyUnion_Crosses(const SList* a, const SList* b);
// 1 when the edges lie on one line within the tolerance: axis-parallel edges within a unit of
// each other's line; slanted ones with slopes alike (ratio in [0.99, 1.01], or both within 0.01
// when their signs differ) and less than 127 units apart.
int PolyUnion_EdgesOverlap(GeomPoint a1, GeomPoint a2, GeomPoint b1, GeomPoint b2);
// Inserts the meeting points into both lists and records them in *records (a new crossing list
// the caller frees with Vtx_CrossFreeList); 1 when at least two records were made.
int PolyUnion_MarkMeetings(SList* a, SList* b, SList** records);
// The outer loop of the union (or, with subtract, the loop the subtraction leaves of A) as a new
// closed list of orientation -1, or null. Extra loops become polygon items (the workspace's
// DrawAttr, fill bit 0, orientation 1, no undo) in the item list when subtract or create is set,
// else they are freed. *changed is set when the result differs from A.
SList* PolyUnion_Walk(Workspace* w, SList* records, SList* a, SList* b, int subtract, SList* items, int* changed,
                      int create);

// Inserts, into the closed list itself, the points where it crosses or touches itself, as vertices
// with flag bit 2; ends of edges lying on another edge go into that edge, and vertices where two
// edges that are not neighbours meet take the flag. 1 when anything was inserted or flagged.
int PolyUnion_InsertSelfCrossings(SList* list);

// The outline of the path stroked with the aperture (index -1: round, of the width) in
// *outline, a new counter-clockwise closed list, and the areas the stroke encloses appended to
// the item list as polygons (unrecorded; the first is the area inside a closed border). Each
// segment's stroke, its points on the 127-unit grid, is united with the strokes before it. With
// a size of 0 the path itself is the outline and its inside the one area. 1 when an outline was
// made.
int PolyUnion_PathOutline(Workspace* w, const SList* path, SList** outline, SList* items, int32_t aperture,
                          int32_t width);

// Cuts the counter-clockwise outline v (its box given) out of the polygon: 1 when the polygon was
// replaced by pieces appended (with undo) to the output list, the caller then deleting it; 0 when
// it is unchanged (v misses it, or lies in one of its voids). A cut-out overlapping voids merges
// with them.
int PolyUnion_CutOut(Workspace* w, Item* polygon, SList* v, Box vbox, SList* out);
