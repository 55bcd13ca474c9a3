#pragma once
// A via: a padstack placed at a point of the board outside any part. Vias are held in counted
// lists {head, tail, count} linked through next: the design container's own via list (vias of no
// net) and the via list of each net. A via is in exactly one list at a time.
#include <cstdint>

#include "model/geom_types.h"
#include "model/list.h"

struct Net;
struct Padstack;
struct Workspace;

constexpr uint8_t kViaHighlight = 0x80;

struct Via {
    int32_t x;
    int32_t y;
    int32_t id;        // 0 none; unique within the design otherwise
    uint8_t flags;     // bit 7 highlighted
    uint8_t stepIndex; // step-and-repeat entry, 0 none
    Padstack* padstack;
    Net* net;
    Via* next;
};

inline Via* Via_First(const SList* list) { return list ? static_cast<Via*>(list->head) : nullptr; }

// Appends a new via with an undo insert.
Via* Pstk_AddVia(Workspace* w, SList* list, int32_t x, int32_t y, Padstack* padstack, Net* net);
// Unlinks the via with an undo removal and frees it unless the journal took it; returns the via
// that followed it. A via that is not in the list changes nothing and gives null.
Via* Pstk_DeleteVia(Workspace* w, SList* list, Via* via);
void Pstk_DeleteAllVias(Workspace* w, SList* list);
// Moves a via between lists without undo; nothing when it is not in `from`.
void Pstk_MoveVia(Via* via, SList* from, SList* to);
// Journal replay (kind 7).
void Pstk_UndoReinsertVia(SList* list, Via* via, Via* predecessor, Via* successor);
void Pstk_UndoUnlinkVia(SList* list, Via* via, Via* predecessor, Via* successor);
void Pstk_FreeVia(Via* via);
void Pstk_GetVia(const Via* via, GeomPoint* location, Padstack** padstack, Net** net);
void Pstk_SetVia(Via* via, int32_t x, int32_t y, Padstack* padstack, Net* net);
// The point held in the first two int32 fields of a record that begins with a location (vias, net
// nodes, placed components); (0, 0) for null.
GeomPoint Pstk_GetLocation(const void* record);
int Pstk_GetViaStepIndex(const Via* via);
void Pstk_SetViaStepIndex(Via* via, int value);
int Pstk_IsViaHighlighted(const Via* via);
void Pstk_HighlightVia(Via* via);
void Pstk_UnhighlightVia(Via* via);
void Pstk_AssignViaId(Workspace* w, Via* via);
void Pstk_RaiseViaId(Workspace* w, int32_t id);
void Pstk_ResetViaIds(Workspace* w);
Via* Pstk_FindViaInList(const SList* list, int32_t id);
Via* Pstk_FindViaById(Workspace* w, int32_t id);
// The design container's own via list.
SList* Via_DesignList(Workspace* w);
// Records a change of the via's padstack (op 4, kind 7) before the caller changes it.
void Via_RecordPadstackUndo(Workspace* w, Via* via);
