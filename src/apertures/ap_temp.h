#pragma once
#include "core/ws_records.h"
// Temporary apertures: the shapes of objects that have a width but no D-code (a line drawn with a
// width, a clearance ring). A request answers an equal aperture of the list or makes one and puts
// it at the head. The list owns its apertures and keeps them until the design is cleared, so the
// answered pointers stay valid and their caches are built once per size; callers borrow them.
//
// Sizes below 10 units are raised to 10. A missing aperture (memory short) is answered as null;
// an aperture whose node cannot be allocated is still answered but stays out of the list (so it
// is made again on the next request and lives until the program ends).
#include <cstdint>

class Aperture;
struct Workspace;

struct TempApNode {
    TempApNode* next;
    Aperture* aperture;
};

struct TempApList {
    TempApNode* head; // the most recently added
    TempApNode* tail;
    int32_t count;    // shown as "Temp Aps" in the status bar
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotTempApertures{"temporary apertures"};

constexpr int32_t kTempApMinSize = 10;

Aperture* Ap_TempRound(TempApList* list, int32_t width);
Aperture* Ap_TempSquare(TempApList* list, int32_t size, double rotation);
Aperture* Ap_TempRect(TempApList* list, int32_t width, int32_t height, double rotation);
Aperture* Ap_TempOblong(TempApList* list, int32_t width, int32_t height, double rotation);

// The first aperture from the head with the type, sizes and a rotation within 0.001; null when none.
Aperture* TempAp_Find(const TempApList* list, int type, int32_t sizeX, int32_t sizeY, double rotation);
// Puts the aperture at the head; nothing for a null list or aperture or when no node is to be had.
void TempAp_Push(TempApList* list, Aperture* aperture);
// Destroys every aperture, frees every node, leaves the list empty; returns the list.
TempApList* TempAp_FreeAll(TempApList* list);
void TempAp_ReleaseCachedObjects(TempApList* list);

// The workspace's list (the slot service makes it); null without one.
TempApList* TempAp_Of(Workspace* w);
