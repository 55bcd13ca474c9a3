#pragma once
// The rule passes of the design rule check: finding, appending, removing, comparing passes, the
// sorted layer lists of layer references, matching references against the design's layers, and
// fitting a pass to the layers that exist. The records are those of drc_data.h; a pass's id is
// always its position in the pass list (removing a pass renumbers the others).
//
// Check bits are numbered 0 to 15 (the check's value is 1 << bit): 0 pad to pad, 1 track to pad,
// 2 track to track, 3 outline, 4 minimum track, 5 minimum pad, 6 redundant pads (check word 1);
// 7 and 8 pad to mask top and bottom, 9 drill to mask, 10 drill to pad (word 2); 11 plated
// drills without pads, 12 pads without drills, 14 plated drills to copper, 15 unplated drills to
// copper (word 3).
#include <cstdint>
#include <vector>

#include "model/drc_data.h"

struct Workspace;
struct Layer;

enum DrcCheckBit : int {
    kDrcPadToPad = 0,
    kDrcTrackToPad = 1,
    kDrcTrackToTrack = 2,
    kDrcOutline = 3,
    kDrcMinTrack = 4,
    kDrcMinPad = 5,
    kDrcRedundantPad = 6,
    kDrcPadMaskTop = 7,
    kDrcPadMaskBottom = 8,
    kDrcDrillMask = 9,
    kDrcDrillPad = 10,
    kDrcDrillsWithoutPads = 11,
    kDrcPadsWithoutDrills = 12,
    kDrcDrillsToCopper = 14,
    kDrcUnplatedToCopper = 15,
};

// How a violation of a check kind (the check's value, 1 << bit) holds its objects. The pair checks
// keep both objects; the size and redundancy checks keep one (bit 13, 8192, is a one-object kind
// no check of this version makes, kept so that stored violations of it stay whole); a drill
// without a pad, or a pad without a drill, keeps its object and names the other layer on the
// otherwise empty second side. Anything else is no check kind and records nothing.
enum class DrcKindSides { kNone, kOne, kTwo, kOneAndLayer };
DrcKindSides DrcData_KindSides(int32_t kind);

constexpr int32_t kDrcGroupFirst = 32; // layer group codes 32 to 40
constexpr int32_t kDrcGroupLast = 40;

// Switches a check on (nonzero) or off; the distance stays.
void DrcData_SwitchCheck(DrcPass* pass, int bit, int32_t on);

// The pass list. DrcData_InitSettings empties it and sets the histogram rows (a new design);
// the two delete flags keep their values.
void DrcData_InitSettings(Workspace* w);
// A pass named "DEFAULT" as the whole list: 0.5 mm in a millimetre design, 5 mil otherwise, in all
// twelve values; no check on; the layer list every shown or dimmed copper, plane or plain layer in
// use. Null when the list is not empty.
DrcPass* DrcData_CreateDefaultPass(Workspace* w);
DrcPass* DrcData_FindPass(DrcSettings* s, int32_t id);                // null for -1 or none
DrcPass* DrcData_FindPassByName(DrcSettings* s, const char* name);   // exact; null for a blank name
DrcPass* DrcData_FindPassByNameNoCase(DrcSettings* s, const char* name);
// Appends a copy of the pass with the id after the last pass's (0 for the first).
DrcPass* DrcData_AppendPass(DrcSettings* s, const DrcPass& pass);
// Removes the pass with that id; the others are renumbered 0, 1, 2, ... Nothing for no pass.
void DrcData_RemovePass(DrcSettings* s, int32_t id);
void DrcData_FreePasses(DrcSettings* s);
// The first pass's clearances, "DEFAULT" made first when there is no pass (0 when there is no
// workspace).
int32_t DrcData_DefaultTrackToTrack(Workspace* w);
int32_t DrcData_DefaultTrackToPad(Workspace* w);
int32_t DrcData_DefaultPadToPad(Workspace* w);

// Passes.
DrcPass DrcPass_New(); // empty name, no checks, values 0, empty filters, layer list and slots
// Ids, check words, values, name, filters and slots equal, and each layer reference of either
// pass has an equal one in the other.
bool DrcPass_Equal(const DrcPass& a, const DrcPass& b);
// Inserts a reference at its sorted place: concrete references first by layer number, then type
// references (groups by code, then layer types in the order of the layer type table, the same
// type by NC kind).
void DrcPass_AddLayerRef(DrcPass* pass, const DrcLayerRef& ref);
const DrcLayerRef* DrcPass_FindLayerRef(const DrcPass* pass, const DrcLayerRef& ref);
void DrcPass_RemoveLayerRef(DrcPass* pass, const DrcLayerRef& ref); // nothing when absent

// Layer references.
bool DrcRef_IsEmpty(const DrcLayerRef& ref);
bool DrcRef_IsType(const DrcLayerRef& ref); // a type or group reference
DrcLayerRef DrcRef_Layer(int32_t number);
DrcLayerRef DrcRef_Type(int32_t type, int32_t kind);
// Whether the layer is of the type (or in the group) with the NC kind.
bool DrcRef_MatchesLayer(const DrcLayerRef& ref, const Layer* layer);
// A concrete reference whose layer is in the current list, a type reference matched by a layer
// of it, or an empty reference.
bool DrcRef_Resolves(Workspace* w, const DrcLayerRef& ref);
// Empties a reference that does not resolve; false then.
bool DrcRef_ResolveOrClear(Workspace* w, DrcLayerRef* ref);
// The layers the references name as concrete references, by ascending layer number, each layer
// once: a concrete reference gives its layer (none when the layer has gone), a type reference
// every layer of the current list that matches it, an empty one nothing. A slot is expanded as a
// list of itself alone.
std::vector<DrcLayerRef> DrcData_ExpandLayerRefs(Workspace* w, const std::vector<DrcLayerRef>& refs);
std::vector<DrcLayerRef> DrcData_ExpandLayerSlot(Workspace* w, const DrcLayerRef& slot);
// The order of type references.
bool DrcRef_TypeLess(const DrcLayerRef& a, const DrcLayerRef& b);

// Fits the pass to the current layer list: references and slots naming no layer go, and the
// checks without the layers they need are switched off. False when a reference or a check had to
// go for want of layers.
bool DrcData_ValidatePass(Workspace* w, DrcPass* pass);
