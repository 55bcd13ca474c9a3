#pragma once
// The query interface over the design a reader record holds: operations on object references,
// the kinds of objects, the iterators over sets with their utilities, and the design-wide sets
// and counts. Every call takes the reader record first and sets the status it is given last
// (PiStatus). References returned by pointer live in the accessor's own slot until its next call.
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_tech.h"

constexpr int32_t RD_KIND_NONE = 1000;
constexpr int32_t RD_FIRST_KIND = 1001, RD_LAST_KIND = 1143;

// --- references (rd_objref.cpp) ---------------------------------------------------------------
uint16_t Pi_IsValidObject(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_IsNullObject(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_SameObject(PiReader& r, const ObjectRef* a, const ObjectRef* b, int32_t* status);
FdsValue Pi_GetObjectValue(PiReader& r, const ObjectRef* ref, int32_t* status);
int32_t Pi_GetObjectKind(PiReader& r, const ObjectRef* ref, int32_t* status);
int32_t Pi_ClearOuter(PiReader& r, ObjectRef* ref, int32_t* status);
// A copy that stays as it is until released; with keepContainer 0 its container is 0.
ObjectRef* Pi_KeepObject(PiReader& r, const ObjectRef* ref, uint16_t keepContainer, int32_t* status);
int32_t Pi_ReleaseObject(PiReader& r, ObjectRef* kept, int32_t* status);

// The kind of a value; the owner hint names the form it stands in (0: its own owner).
int32_t RdObj_KindOf(PiReader& r, FdsValue v, FdsValue ownerHint, int32_t* status);
// The nearest form enclosing the reference's object whose kind is in the list (ended by the first
// entry outside 1001..1143).
ObjectRef* RdObj_GetOwnerOfKind(PiReader& r, const ObjectRef* ref, const int32_t* kinds, int32_t* status);
uint16_t RdObj_IsShape(PiReader& r, FdsValue v);

// Form-class tests: 1 when the object's form is of the set; no design check, status always 0.
uint16_t Pi_IsCheckable(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_IsDimension(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_IsDimensionTarget(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_IsGroupable(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_IsHatch(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_HasDefinitionName(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_HasAttributes(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_HasName(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_IsRouteTerminal(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_IsSymbolInstance(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_IsText(PiReader& r, const ObjectRef* ref, int32_t* status);
uint16_t Pi_IsSubcircuitMember(PiReader& r, const ObjectRef* ref, int32_t* status);

// --- iterators (rd_iter.cpp) ------------------------------------------------------------------
// 1 with status 15 (no design), 7 (null or released) or 8 (another kind); else 0.
uint16_t Iter_CheckKind(PiReader& r, const IterNode* it, int32_t kind, int32_t* status);
ObjectRef* Iter_Next(PiReader& r, IterNode* it, int32_t kind, int32_t* status);
ObjectRef* Iter_StepBack(PiReader& r, IterNode* it, int32_t kind, int32_t* status);
ObjectRef* Iter_NextLayerReversed(PiReader& r, IterNode* it, int32_t* status);
ObjectRef* Iter_NextPlainComponent(PiReader& r, IterNode* it, int32_t* status);
ObjectRef* Iter_NextComponentOfType(PiReader& r, IterNode* it, int32_t formType, int32_t* status);
ObjectRef* Iter_NextPasteResComponent(PiReader& r, IterNode* it, int32_t* status);
ObjectRef* Iter_NextSubcircuitComponent(PiReader& r, IterNode* it, int32_t* status);
ObjectRef* Iter_NextWireBondComponent(PiReader& r, IterNode* it, int32_t* status);
void Iter_SeekTo(PiReader& r, IterNode* it, const ObjectRef* ref, int32_t kind, int32_t* status);
void Iter_SeekLayer(PiReader& r, IterNode* it, const ObjectRef* layer, int32_t* status);
uint16_t Iter_IsInvalid(PiReader& r, const IterNode* it, int32_t* status);
uint16_t Iter_IsValid(PiReader& r, const IterNode* it, int32_t* status);
void Iter_Rewind(PiReader& r, IterNode* it, int32_t* status);
void Iter_SetFilter(PiReader& r, IterNode* it, AddrFilter filter, int32_t* status);
void Iter_Free(PiReader& r, IterNode* it, int32_t* status);

// The typed steps: one per kind, each Iter_Next with its kind (rd_iter_next.cpp).
#define RD_NEXT_DECL(name, kind) ObjectRef* name(PiReader& r, IterNode* it, int32_t* status);
#include "tessel/rd_iter_kinds.h"
#undef RD_NEXT_DECL

// --- design-wide sets and counts (rd_design_sets.cpp) -----------------------------------------
uint16_t RdDesign_CountFormsIn(PiReader& r, FdsValue form, int32_t formType, int32_t* status);
IterNode* RdDesign_NewSetIterator(PiReader& r, FdsValue form, int32_t kind, int32_t* status);
// The count and the iterator of the design's list of a kind (the kinds of the design-wide lists).
uint16_t RdDesign_CountSet(PiReader& r, int32_t kind, int32_t* status);
IterNode* RdDesign_GetSet(PiReader& r, int32_t kind, int32_t* status);
#define RD_SET_DECL(count, get, kind)                            \
    uint16_t count(PiReader& r, int32_t* status);                \
    IterNode* get(PiReader& r, int32_t* status);
#include "tessel/rd_design_set_list.h"
#undef RD_SET_DECL
