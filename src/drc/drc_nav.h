#pragma once
// Browsing the DRC violations: which of them take part (the browsed check type and the layers
// shown), the current violation, first / next / previous / last, zooming to one or to all,
// deleting, and "find_drcmakelayer@", which copies their objects onto a layer of its own. The
// numbered operations are what the results bar's buttons call, so a recorded macro replays them.
//
// The browsed type and the current violation (an index into the violation list, -1 none) live
// in the workspace's DRC settings; the violation list keeps the index right as it changes.
#include <cstdint>

struct DrcViolation;
struct Workspace;

constexpr int32_t kOpDrcFindType = 10212;  // "find_drctype@" (check kind, 0 all)
constexpr int32_t kOpDrcFirst = 10213;     // "find_drcfirst@"
constexpr int32_t kOpDrcNext = 10214;      // "find_drcnext@"
constexpr int32_t kOpDrcPrev = 10215;      // "find_drcprev@"
constexpr int32_t kOpDrcDelete = 10216;    // "find_drcdelete@"
constexpr int32_t kOpDrcDeleteAll = 10217; // "find_drcdeleteall@"
constexpr int32_t kOpDrcMakeLayer = 10218; // "find_drcmakelayer@" (layer name)
constexpr int32_t kOpDrcZoom = 10219;      // "find_drczoom@"

// Whether the violation takes part in browsing: of the browsed type (any while it is 0) and shown,
// that is its first layer not hidden and, for the checks that compare two layers (drill to mask,
// drill to pad, pad to mask top and bottom), its second layer not hidden either.
bool DrcNav_IsShown(Workspace* w, const DrcViolation& v);
// The same for a given kind (0 any) instead of the browsed one.
bool DrcNav_IsShownOfType(Workspace* w, const DrcViolation& v, int32_t kind);
// Violations of the kind (0 all) that are shown, and all of them shown or not.
int DrcNav_CountShown(Workspace* w, int32_t kind);
int DrcNav_CountOfType(Workspace* w, int32_t kind);

// The browsed type and the marker type become the kind; the current violation's marker is erased
// and there is none.
void DrcNav_SetType(Workspace* w, int32_t kind);
// "find_drctype@": the same when the kind is new, redrawing the markers; then the first violation
// of it zoomed to, or message 358/16 (not while a macro runs) when the kind has none.
void DrcNav_FindTypeOp(Workspace* w, int32_t kind);
// The first / last shown violation becomes current; next and previous wrap round the list.
void DrcNav_FirstOp(Workspace* w);
void DrcNav_Last(Workspace* w);
void DrcNav_NextOp(Workspace* w);
void DrcNav_PrevOp(Workspace* w);
// The view shows the current violation's box grown by half its size each way (nothing without
// one); DrcNav_ZoomAll shows every shown violation and leaves none current.
void DrcNav_ZoomOp(Workspace* w);
void DrcNav_ZoomAll(Workspace* w);
// The current violation is deleted after moving on to the next (none when it was the only one);
// delete all deletes every shown violation.
void DrcNav_DeleteOp(Workspace* w);
void DrcNav_DeleteAllOp(Workspace* w);
// Every layer hidden, then the layers of the kind's violations and the active layer shown.
void DrcNav_ShowViolationLayers(Workspace* w, int32_t kind);
// The current violation is dropped when it no longer takes part.
void DrcNav_ShowCurrent(Workspace* w);
// The current violation (null none) and forgetting it.
const DrcViolation* DrcNav_GetCurrent(Workspace* w);
int32_t DrcNav_CurrentIndex(Workspace* w);
void DrcNav_ClearCurrent(Workspace* w);

// "find_drcmakelayer@": the objects of every violation that takes part are copied onto the layer
// of that name, emptied first when it exists, else a free "Layer_" layer or a new one named so
// with layer type 4; the layer is shown. The copies are one undo step. Nothing (and 1) for a
// blank name; message 358/11 and 0 when no layer can be had; else 1.
int DrcNav_MakeLayerOp(Workspace* w, const char* name);
// Registers the operations (start-up).
void DrcNav_Register();
