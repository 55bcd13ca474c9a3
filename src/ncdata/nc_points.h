#pragma once
// NC points in their lists: insertion and deletion with undo (a deleted source takes its pilot
// hole or linked copy with it), partners, the arc that ends at a point kept consistent, the
// closure of a mill path, wrapped neighbours of closed paths and point extents. Null-safe.
#include <cstdint>

#include "model/geom_types.h"

struct NcElement;
struct NcPoint;
struct SList;
struct Workspace;

int Nc_IsArcPoint(const NcPoint* point);    // kinds 2, 6
int Nc_IsPlungePoint(const NcPoint* point); // kinds 5, 6
int Nc_IsPathStart(const NcPoint* point);   // kinds 0, 5

// A new point of the kind linked after `after` (at the head for null), with an undo insertion.
NcPoint* Nc_InsertPointAfter(Workspace* w, SList* list, NcPoint* after, uint8_t kind, int32_t x, int32_t y);
// Appends a linked point (kind 7, 9 or 11) whose partner is `partner`, both linked to each other;
// a linked copy also takes its partner's instance. Null for another kind or a null partner.
NcPoint* Nc_AppendLinkedPoint(Workspace* w, SList* list, uint8_t kind, NcPoint* partner);

// A linked point (kind 7, 9 or 11) that leaves the design for the undo journal (`held` nonzero):
// its source names it no more and keeps it as its held partner, so a rebuild links the source
// anew. Back in the design (`held` 0), the source names it again, unless the source was linked
// anew meanwhile (the point then names no source). Nothing for other kinds.
void Nc_SetPartnerHeld(NcPoint* point, int held);
// The same for every linked point of the element's lists, as the element leaves or comes back.
void Nc_SetElementPartnersHeld(NcElement* element, int held);
// Hands the point's partner, linked or held, to `to`, which takes the point's place; the point is
// left without one.
void Nc_MovePartner(NcPoint* from, NcPoint* to);
// Records the removal of a point already unlinked from `list` (kind 46). 1 when the journal keeps
// it (a linked point's source then names it no more); 0 when the caller frees it.
int Nc_RecordPointRemoved(Workspace* w, SList* list, NcPoint* point, NcPoint* before, NcPoint* next);

// The point before `point` in the list (the list is linked forward only); null for the first.
NcPoint* Nc_GetPrevPoint(const SList* list, const NcPoint* point);
NcPoint* Nc_GetPrevNonTabPoint(const SList* list, const NcPoint* point);
// Closed paths: the next point, except that the list's last point is replaced by the first when
// `point` lies at the first point's position (and is not the first); null then otherwise.
NcPoint* Nc_NextPointWrapped(const SList* list, const NcPoint* point);
// The previous point, except that the first point's is the point before the last when the last
// lies at the first point's position.
NcPoint* Nc_PrevPointWrapped(const SList* list, const NcPoint* point);

// The element of the list whose point list (a mill path's nominal, compensated or output list
// included) is `points`; null when none.
NcElement* Nc_FindListOwner(const SList* elements, const SList* points);

// Unlinks the point and records its deletion (kind 46); a linked point that the journal keeps is
// held (Nc_SetPartnerHeld). When the journal does not keep the point, it is freed at once: a
// plunge, generated tab or symbol drill takes its partner out of the drill paths of `elements`, a
// linked point clears its partner's link, and the element owning the list is flagged for
// regeneration. The pointer becomes null. 1 when deleted, 0 when not in the list.
int Nc_DeletePoint(Workspace* w, SList* elements, SList* list, NcPoint** point);
// Every point in list order; stops at the first failure (0).
int Nc_DeleteAllPoints(Workspace* w, SList* elements, SList* list);
// The same for a list made outside the journal (derived points): points freed at once leave the
// undo journal as it is, where Nc_DeletePoint clears it.
int Nc_DeleteDerivedPoints(Workspace* w, SList* elements, SList* list);

// Re-checks the arc that ends at `point` (the nearest point before it that is not a tab, when an
// arc): a radius 2 or more off the start distance is set to it; ends whose distances from the
// centre differ by 2 or more either move the centre (to the circle intersection of the two ends
// nearest to it, when that is closer than the difference) or move both ends onto the circle.
void Nc_FixArcAfter(SList* list, NcPoint* point);

// 0 open, 1 closed, 2 the start lies on the last segment, 3 the end lies on the first segment,
// within the tolerance, and only when the first and the last segment (lines or circles) meet
// there.
int Nc_MillPathClosure(const NcElement* element, int32_t tolerance);

// The box of a point for a tool of `size`: an arc's box grown by half the size; a TAB the square
// its mill tab needs there; other kinds a square of the size about the position.
Box* Nc_GetPointExtents(Box* out, Workspace* w, const NcPoint* point, const NcElement* element, int32_t size);
